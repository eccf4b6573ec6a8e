#include "OpenInBrowser.h"

#include "platform/Platform.h"
#include "shared/TextProcs.h"

bool OpenInBrowser(QWidget* parent, const QUrl& url) {
    if (Platform().openUrl(url))
        return true;
    Platform().warning(parent,
                       QStringLiteral("ブラウザを起動できませんでした。") + CrLf + url.toString(),
                       WarningCaption);
    return false;
}
