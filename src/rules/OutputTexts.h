#pragma once

#include "shared/TextProcs.h"

#include <QString>

// The paste hint that follows every copy notice: five lines, no break after
// the last.
inline QString PasteHelpText() {
    return QStringLiteral("　　＜＜　貼り付け方　＞＞") + CrLf +
           QStringLiteral("貼り付ける場所をクリックし、以下の方法で貼り付きます。") + CrLf +
           QStringLiteral("方法①：マウス右ボタンメニューで「貼り付け」選択") + CrLf +
           QStringLiteral("方法②：Ctrl + v") + CrLf +
           QStringLiteral("※この「OK」ボタンを押した後でもできます。");
}
