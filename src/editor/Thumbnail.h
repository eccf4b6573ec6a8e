#pragma once

#include <QImage>
#include <QString>

// A picture read for an image slot, already at the size it is drawn.
struct Thumbnail {
    enum class Status {
        Shown,      // image holds the thumbnail
        Missing,    // nothing at the path, or a folder
        Unreadable, // a special file, or no picture the decoders read
    };
    Status status = Status::Missing;
    QImage image;
};

// Reads `path` as a thumbnail for a slot of boxW x boxH twips whose border is
// borderPx wide. Only regular files (after following links) are opened, and
// they are decoded straight at the reduced size: a JPEG of tens of megapixels
// costs little more memory than its thumbnail. On a screen of more than one
// device pixel a point (dpr), a reduced picture is decoded at device pixels,
// as many as the picture has, and carries that ratio, so that it is drawn
// sharp at the same size in points.
Thumbnail ReadThumbnail(const QString& path, int boxW, int boxH, int borderPx, qreal dpr = 1.0);
