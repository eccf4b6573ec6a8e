#pragma once

#include <QUrl>

// What the preview page fetches by itself, before any click: its own document
// and the pictures it shows (img elements, CSS images, a video's poster), from
// the web or from the seller's disk. Nothing else: no frame, style sheet,
// font, script, media, prefetch or icon, whatever the markup names and
// whatever a <base href> puts in front of it. A description is pasted from
// anywhere, and any such fetch could tell a stranger each time the seller
// looks, or show a local file as part of the listing.
enum class PreviewResource {
    MainFrame,
    SubFrame,
    Picture,
    StyleSheet,
    Script,
    Font,
    Media,
    Object,
    Prefetch,
    Favicon,
    Ping,
    Other // anything else the engine fetches
};

// page: the preview page the window shows.
bool MayFetch(PreviewResource resource, const QUrl& url, const QUrl& page);
