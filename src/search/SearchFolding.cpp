#include "SearchFolding.h"

namespace {

char16_t KanaAsHiragana(char16_t c) {
    // ァ to ヶ, and the iteration marks ヽ ヾ, have hiragana 0x60 below.
    if ((c >= 0x30A1 && c <= 0x30F6) || c == 0x30FD || c == 0x30FE)
        return char16_t(c - 0x60);
    return c;
}

// The fold of one character that folds on its own, or 0 when the character
// needs the general path: one that normalisation changes into more than one
// character, or that may combine with its neighbours. The ranges are those
// where both are known not to happen; FoldForSearchInFull is the reference.
char16_t QuickFold(char16_t c) {
    if (c < 0x80)
        return (c >= u'A' && c <= u'Z') ? char16_t(c + 0x20) : c;
    if (c >= 0xFF01 && c <= 0xFF5E) { // full-width ASCII
        const char16_t a = char16_t(c - 0xFEE0);
        return (a >= u'A' && a <= u'Z') ? char16_t(a + 0x20) : a;
    }
    if (c == 0x3000)
        return u' ';
    if ((c >= 0x3001 && c <= 0x3029) || // CJK punctuation 、。「」【】
        (c >= 0x3041 && c <= 0x3096) || // hiragana
        c == 0x309D || c == 0x309E ||   // ゝ ゞ
        (c >= 0x30A1 && c <= 0x30FE) || // katakana, ・ ー ヽ ヾ
        (c >= 0x4E00 && c <= 0x9FFF) || // kanji
        c == 0x203B ||                  // ※
        (c >= 0x25A0 && c <= 0x25FF) || // ■ ◆ ● ○
        (c >= 0x2600 && c <= 0x266F))   // ★ ☆ ♪
        return KanaAsHiragana(c);
    return 0;
}

} // namespace

QString FoldForSearchInFull(QStringView text) {
    QString folded = text.toString().normalized(QString::NormalizationForm_KC).toCaseFolded();
    for (QChar& c : folded)
        c = QChar(KanaAsHiragana(c.unicode()));
    return folded;
}

void FoldForSearch(QStringView text, QString& into) {
    into.resize(text.size());
    char16_t* out = reinterpret_cast<char16_t*>(into.data());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t f = QuickFold(text[i].unicode());
        if (f == 0) {
            into = FoldForSearchInFull(text);
            return;
        }
        out[i] = f;
    }
}

QString FoldForSearch(QStringView text) {
    QString folded;
    FoldForSearch(text, folded);
    return folded;
}
