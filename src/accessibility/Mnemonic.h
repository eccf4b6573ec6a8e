#pragma once

#include <QString>

// A caption as it is read: "ﾊﾞｰｼﾞｮﾝ情報(&A)" reads "ﾊﾞｰｼﾞｮﾝ情報(A)", and "&&"
// is one "&".
QString WithoutMnemonic(const QString& text);
