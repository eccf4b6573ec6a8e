#include "accessibility/ReadOnlyTextAccessible.h"

QString ReadOnlyTextAccessible::text(int startOffset, int endOffset) const {
    const QString t = shownText();
    if (endOffset < 0 || endOffset > t.size())
        endOffset = int(t.size());
    if (startOffset < 0 || startOffset > endOffset)
        return {};
    return t.mid(startOffset, endOffset - startOffset);
}

int ReadOnlyTextAccessible::characterCount() const {
    return int(shownText().size());
}

void* ReadOnlyTextAccessible::interface_cast(QAccessible::InterfaceType t) {
    if (t == QAccessible::TextInterface)
        return static_cast<QAccessibleTextInterface*>(this);
    return QAccessibleWidget::interface_cast(t);
}

void ReadOnlyTextAccessible::selection(int, int* startOffset, int* endOffset) const {
    *startOffset = *endOffset = 0;
}

QString ReadOnlyTextAccessible::attributes(int, int* startOffset, int* endOffset) const {
    // One run without attributes over the whole text.
    *startOffset = 0;
    *endOffset = characterCount();
    return {};
}
