// Compiled into each executable that links the preview plugin in (the tests):
// registers it with Qt, so CreatePreviewWindow finds it among the linked
// plugins and loads no file.
#include <QtPlugin>

Q_IMPORT_PLUGIN(frmBrowserPlugin)
