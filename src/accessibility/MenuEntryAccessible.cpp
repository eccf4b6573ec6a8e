#include "accessibility/MenuEntryAccessible.h"

#include "accessibility/Mnemonic.h"

#include <QAction>
#include <QMenu>
#include <QWindow>

MenuEntryAccessible::MenuEntryAccessible(QMenu* menu, QAction* action)
    : menu_(menu), action_(action) {
    QObject::connect(action, &QAction::toggled, action, [action] {
        QAccessible::State changed;
        changed.checked = true;
        QAccessibleStateChangeEvent e(action, changed);
        QAccessible::updateAccessibility(&e);
    });
}

bool MenuEntryAccessible::isValid() const {
    return menu_ && action_;
}

QObject* MenuEntryAccessible::object() const {
    return action_;
}

QWindow* MenuEntryAccessible::window() const {
    return menu_ ? menu_->windowHandle() : nullptr;
}

QAccessibleInterface* MenuEntryAccessible::parent() const {
    return QAccessible::queryAccessibleInterface(menu_);
}

int MenuEntryAccessible::childCount() const {
    return action_->menu() ? 1 : 0;
}

QAccessibleInterface* MenuEntryAccessible::child(int index) const {
    return index == 0 && action_->menu() ? QAccessible::queryAccessibleInterface(action_->menu())
                                         : nullptr;
}

int MenuEntryAccessible::indexOfChild(const QAccessibleInterface* child) const {
    return child && action_->menu() && child->object() == action_->menu() ? 0 : -1;
}

QAccessibleInterface* MenuEntryAccessible::childAt(int x, int y) const {
    QAccessibleInterface* sub = child(0);
    return sub && sub->rect().contains(x, y) ? sub : nullptr;
}

QString MenuEntryAccessible::text(QAccessible::Text t) const {
    switch (t) {
    case QAccessible::Name:
        return WithoutMnemonic(action_->text());
    case QAccessible::Accelerator:
        return action_->shortcut().toString(QKeySequence::NativeText);
    default:
        return {};
    }
}

QRect MenuEntryAccessible::rect() const {
    const QRect r = menu_->actionGeometry(action_);
    return r.isValid() ? r.translated(menu_->mapToGlobal(QPoint(0, 0))) : QRect();
}

QAccessible::Role MenuEntryAccessible::role() const {
    if (action_->isSeparator())
        return QAccessible::Separator;
    return action_->isCheckable() ? QAccessible::CheckBox : QAccessible::MenuItem;
}

QAccessible::State MenuEntryAccessible::state() const {
    QAccessible::State s;
    s.invisible = !menu_->isVisible() || !action_->isVisible();
    s.focusable = !action_->isSeparator();
    s.focused = menu_->activeAction() == action_;
    s.disabled = action_->isSeparator() || !action_->isEnabled();
    s.checkable = action_->isCheckable();
    s.checked = action_->isChecked();
    s.hasPopup = action_->menu() != nullptr;
    return s;
}

void* MenuEntryAccessible::interface_cast(QAccessible::InterfaceType t) {
    return t == QAccessible::ActionInterface ? static_cast<QAccessibleActionInterface*>(this)
                                             : nullptr;
}

QStringList MenuEntryAccessible::actionNames() const {
    if (action_->isSeparator())
        return {};
    return {action_->menu() ? showMenuAction() : pressAction()};
}

void MenuEntryAccessible::doAction(const QString& actionName) {
    if (!action_->isEnabled())
        return;
    if (actionName == pressAction()) {
        // Queued: the version window opens modally, and the reader's call
        // must return first.
        QMetaObject::invokeMethod(action_.data(), &QAction::trigger, Qt::QueuedConnection);
    } else if (actionName == showMenuAction() && action_->menu()) {
        if (action_->menu()->isVisible())
            action_->menu()->hide();
        else
            menu_->setActiveAction(action_);
    }
}

QStringList MenuEntryAccessible::keyBindingsForAction(const QString& actionName) const {
    if (actionName == pressAction() && !action_->shortcut().isEmpty())
        return {action_->shortcut().toString(QKeySequence::NativeText)};
    return {};
}
