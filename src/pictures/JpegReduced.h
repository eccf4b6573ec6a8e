#pragma once

#include <QByteArray>
#include <QImage>
#include <QSize>

class QIODevice;

// Decodes a JPEG from `device` (positioned at its start) straight to
// `target`, in the orientation it is stored: libjpeg reduces it by 1/2, 1/4
// or 1/8 while decoding, and the decoded rows are averaged into the target
// one at a time (AreaReducer), so that nothing larger than the target and a
// few rows is ever held. The colour profile it carries goes to `icc` when
// asked for. A null image for anything this does not take (CMYK, a damaged or
// truncated file, a target larger than the picture): the caller then reads
// it the general way.
QImage DecodeJpegScaled(QIODevice& device, QSize target, QByteArray* icc = nullptr);
