#include "rules/WindowCaption.h"

QString MainWindowCaption(const QString& appTitle, const QString& fileName, const QString& title,
                          bool unsaved) {
    QString caption = appTitle;
    if (!fileName.isEmpty())
        caption += QStringLiteral(" - ") + fileName + QStringLiteral(" - ") + title;
    if (unsaved)
        caption += u'*';
    return caption;
}
