#pragma once

#include "rules/SitePictureRules.h"

#include <QSize>
#include <QString>

// What the copy command of a slot puts on the clipboard: the picture itself
// when the site takes it as it is, otherwise a copy made for the site.
struct SitePicture {
    enum class Outcome {
        Original,    // path: the picture itself
        Copy,        // path: the copy in the site's folder
        NotAPicture, // path: the picture, which cannot be read; nothing made
        Failed,      // the copy could not be written: why
    };
    Outcome outcome = Outcome::NotAPicture;
    QString path;
    QSize size;           // Copy: its pixels
    SiteChanges changes;  // Copy: what was done
    bool written = false; // Copy: written now; false when the one made before still stands
    QString why;
};

// Finds or makes what the site takes for `source`. The copy goes into
// `folder` (created when missing): a JPEG with the longest side at most
// SiteMaxSide, turned upright, without EXIF, GPS, maker notes or thumbnails
// (a colour profile stays), of at most `maxBytes` (the quality is lowered
// until it fits). It is written atomically, once per source, and again only
// when the source's size or time has changed. The source is only read.
// Takes a while for a large photo: run it off the user interface thread.
SitePicture PrepareSitePicture(const QString& source, const QString& folder,
                               qint64 maxBytes = SiteMaxBytes);
