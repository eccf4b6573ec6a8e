#include "PreviewNavigation.h"

PreviewNavigation DecideNavigation(const QUrl& url, NavigationCause cause, bool mainFrame,
                                   const QUrl& previewPage) {
    if (cause == NavigationCause::LinkClicked)
        return PreviewNavigation::OpenOutside;
    if (mainFrame) {
        // The window's own load of the page, or the seller reloading it.
        const bool own = cause == NavigationCause::Typed || cause == NavigationCause::Reload;
        return own && !previewPage.isEmpty() && url == previewPage ? PreviewNavigation::Load
                                                                   : PreviewNavigation::Refuse;
    }
    return PreviewNavigation::Refuse; // a frame
}
