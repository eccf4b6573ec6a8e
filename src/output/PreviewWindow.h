#pragma once

#include <QString>
#include <QUrl>

#include <functional>

class QDialog;
class QWidget;

// The preview window lives in a library of its own (libkoropotto_preview.so,
// see FindPreviewLibrary), loaded at the first preview, so the browser engine
// costs nothing until a seller asks for it.
using LinkOpener = std::function<void(const QUrl&)>;

// A new preview window on the file, or nullptr with *error set when the
// library cannot be loaded.
QDialog* CreatePreviewWindow(const QString& previewFile, LinkOpener openLink, QWidget* parent,
                             QString* error);

// The entry point the library exports.
extern "C" QDialog* koropotto_create_preview(const QString& previewFile, LinkOpener openLink,
                                             QWidget* parent);

// Opens a link of the preview outside it, when it is an http or https address.
bool OpenLinkOutside(const QUrl& url);
