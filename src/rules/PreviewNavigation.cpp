#include "PreviewNavigation.h"

PreviewNavigation DecideNavigation(const QUrl& url, bool typed, bool linkClicked, bool mainFrame,
                                   const QUrl& previewFile) {
    if (typed || (url == previewFile && !linkClicked))
        return PreviewNavigation::Load;
    if (mainFrame || linkClicked)
        return PreviewNavigation::OpenOutside;
    return url.isLocalFile() ? PreviewNavigation::Load : PreviewNavigation::Refuse;
}
