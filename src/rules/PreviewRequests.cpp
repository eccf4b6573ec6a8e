#include "PreviewRequests.h"

namespace {

// A picture from the web, from the seller's disk, or written into the markup.
bool IsPictureSource(const QUrl& url) {
    const QString scheme = url.scheme();
    return scheme == QLatin1String("https") || scheme == QLatin1String("http") ||
           scheme == QLatin1String("file") || scheme == QLatin1String("data");
}

} // namespace

bool MayFetch(PreviewResource resource, const QUrl& url, const QUrl& page) {
    switch (resource) {
    case PreviewResource::MainFrame:
        return !page.isEmpty() && url.adjusted(QUrl::RemoveFragment) == page;
    case PreviewResource::Picture:
        return IsPictureSource(url);
    default:
        return false;
    }
}
