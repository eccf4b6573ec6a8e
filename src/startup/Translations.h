#pragma once

// Qt's own texts (standard buttons, colour and file dialogs) in Japanese,
// whatever the locale, as every other text of the program is. False when the
// translations are not installed; the texts then stay in English.
bool InstallQtTranslations();
