#include "accessibility/FrameAccessible.h"

#include "platform/Frame.h"

FrameAccessible::FrameAccessible(Frame* frame) : QAccessibleWidget(frame, QAccessible::Grouping) {}

QString FrameAccessible::text(QAccessible::Text t) const {
    const QString given = QAccessibleWidget::text(t);
    if (t == QAccessible::Name && given.isEmpty())
        return static_cast<const Frame*>(widget())->caption();
    return given;
}
