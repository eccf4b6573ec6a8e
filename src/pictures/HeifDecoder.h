#pragma once

#include "pictures/PictureDecoder.h"

// Decodes a HEIC, HEIF or AVIF picture with libheif: the primary image,
// turned and mirrored as the file says, or the file's own thumbnail when it
// is at least as large as the target on both sides. `kind` is what the file
// was told to be; it names the picture when no decoder here takes it.
DecodedPicture DecodeHeif(QIODevice& file, const QString& kind, const TargetFor& target);

// Whether libheif here has a decoder for pictures of this kind (HEIC: HEVC,
// AVIF: AV1; HEIF may hold either and is decided when it is read).
bool HeifDecodes(const QString& kind);
