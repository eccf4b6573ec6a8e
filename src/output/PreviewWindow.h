#pragma once

#include "output/PreviewPlugin.h"

#include <QString>
#include <QUrl>

class QDialog;
class QWidget;

// The preview window lives in a plugin of its own (libkoropotto_preview.so,
// see FindPreviewLibrary), loaded at the first preview, so the browser engine
// costs nothing until a seller asks for it.

// A new preview window on the file, or nullptr with *error set when the
// plugin cannot be loaded.
QDialog* CreatePreviewWindow(const QString& previewFile, LinkOpener openLink, QWidget* parent,
                             QString* error);

// Opens a link of the preview outside it, when it is an http or https address.
bool OpenLinkOutside(const QUrl& url);
