#include "Description.h"

namespace DescriptionKey {

QString TwoDigits(int n) { return QStringLiteral("%1").arg(n, 2, 10, QLatin1Char('0')); }
QString Gazou(int slot) { return QStringLiteral("画像") + TwoDigits(slot); }
QString Koumoku(int r) { return QStringLiteral("項目") + TwoDigits(r); }
QString Naiyou(int r) { return QStringLiteral("内容") + TwoDigits(r); }
QString KoumokuColor(int r) { return QStringLiteral("項目色") + TwoDigits(r); }
QString NaiyouColor(int r) { return QStringLiteral("内容色") + TwoDigits(r); }

} // namespace DescriptionKey
