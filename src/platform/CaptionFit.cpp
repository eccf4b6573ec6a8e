#include "CaptionFit.h"

#include <QAbstractButton>
#include <QLabel>
#include <QStyle>
#include <QStyleOptionButton>

#include <algorithm>

namespace {

constexpr int MinStretch = 75; // narrower than this reads badly
constexpr double MinPoints = 6.0;

int Advance(const QFont& f, const QString& text) {
    return QFontMetrics(f).horizontalAdvance(text);
}

// Narrows, then shrinks, the widget's font until text fits in room pixels.
void Condense(QWidget* w, const QString& text, int room) {
    QFont f = w->font();
    const int full = Advance(f, text);
    if (full <= room || room <= 0)
        return;
    for (int s = std::min(99, 100 * room / full); s >= MinStretch; --s) {
        f.setStretch(s);
        if (Advance(f, text) <= room) {
            w->setFont(f);
            return;
        }
    }
    f.setStretch(MinStretch);
    while (f.pointSizeF() - 0.25 >= MinPoints && Advance(f, text) > room)
        f.setPointSizeF(f.pointSizeF() - 0.25);
    w->setFont(f);
}

// Pixels from the label's left edge to the nearest sibling on its right
// that shares some of its height, or to the edge of its parent.
int RoomRightOf(const QWidget* label) {
    const QWidget* parent = label->parentWidget();
    const QRect g = label->geometry();
    int right = parent->width();
    for (const QWidget* s : parent->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
        if (s == label || s->isWindow())
            continue;
        const QRect o = s->geometry();
        if (o.left() > g.left() && o.top() <= g.bottom() && o.bottom() >= g.top())
            right = std::min(right, o.left());
    }
    return right - g.left();
}

// Pixels from the label's top edge to the nearest sibling below it that
// shares some of its width; a tall font's line must not reach under it.
int RoomBelow(const QWidget* label) {
    const QWidget* parent = label->parentWidget();
    const QRect g = label->geometry();
    int bottom = parent->height();
    for (const QWidget* s : parent->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
        if (s == label || s->isWindow())
            continue;
        const QRect o = s->geometry();
        if (o.top() > g.top() && o.left() <= g.right() && o.right() >= g.left())
            bottom = std::min(bottom, o.top());
    }
    return bottom - g.top();
}

void FitLabel(QLabel* l) {
    const int room = RoomRightOf(l);
    const int frame = l->width() - l->contentsRect().width();
    Condense(l, l->text(), room - frame);
    l->resize(std::min(l->sizeHint().width(), room), l->sizeHint().height());
    // Narrowed to its text, the label may now clear what lies below it; a
    // font whose glyphs then still reach under it is set smaller.
    const int h = std::min(l->height(), RoomBelow(l));
    auto inkFits = [&](const QFont& f) {
        const QFontMetrics fm(f);
        const int baseline = (h - fm.height()) / 2 + fm.ascent(); // centred, as drawn
        const QRect ink = fm.tightBoundingRect(l->text()).translated(0, baseline);
        return QRect(0, 0, l->width(), h).contains(ink);
    };
    QFont f = l->font();
    while (!inkFits(f) && f.pointSizeF() - 0.25 >= MinPoints)
        f.setPointSizeF(f.pointSizeF() - 0.25);
    if (f != l->font())
        l->setFont(f);
    l->resize(std::min(l->sizeHint().width(), room), h);
}

void FitButton(QAbstractButton* b) {
    QStyleOptionButton o;
    o.initFrom(b);
    o.text = b->text();
    const QRect inside = b->style()->subElementRect(QStyle::SE_PushButtonContents, &o, b);
    Condense(b, b->text(), inside.width());
}

} // namespace

void FitCaptions(QWidget* root) {
    for (QLabel* l : root->findChildren<QLabel*>())
        if (!l->text().isEmpty() && l->parentWidget())
            FitLabel(l);
    for (QAbstractButton* b : root->findChildren<QAbstractButton*>())
        if (!b->text().isEmpty())
            FitButton(b);
}
