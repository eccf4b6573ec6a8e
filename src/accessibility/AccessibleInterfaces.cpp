#include "accessibility/AccessibleInterfaces.h"

#include "accessibility/ComboBoxAccessible.h"
#include "accessibility/FrameAccessible.h"
#include "accessibility/LabelAccessible.h"
#include "accessibility/MenuEntryAccessible.h"
#include "accessibility/PopupMenuAccessible.h"
#include "accessibility/PressableAccessible.h"
#include "editor/ColorSwatch.h"
#include "editor/GazouSlot.h"
#include "platform/Frame.h"

#include <QAction>
#include <QComboBox>
#include <QLabel>
#include <QMenu>

namespace {

QMenu* MenuHolding(QAction* action) {
    for (QObject* o : action->associatedObjects())
        if (auto* menu = qobject_cast<QMenu*>(o))
            return menu;
    return nullptr;
}

// Called for each class of an object, most derived first; nullptr leaves the
// class to the next factory or to the base class.
QAccessibleInterface* Factory(const QString& className, QObject* object) {
    if (className == QLatin1String("ColorSwatch")) {
        auto* swatch = static_cast<ColorSwatch*>(object);
        return new PressableAccessible(swatch, [swatch] { Q_EMIT swatch->Click(); });
    }
    if (className == QLatin1String("GazouSlot")) {
        auto* slot = static_cast<GazouSlot*>(object);
        return new PressableAccessible(slot, [slot] { Q_EMIT slot->MouseUp(1); });
    }
    if (className == QLatin1String("Frame"))
        return new FrameAccessible(static_cast<Frame*>(object));
    if (className == QLatin1String("QComboBox"))
        return new ComboBoxAccessible(static_cast<QComboBox*>(object));
    if (className == QLatin1String("QLabel"))
        return new LabelAccessible(static_cast<QLabel*>(object));
    if (className == QLatin1String("QMenu"))
        return new PopupMenuAccessible(static_cast<QMenu*>(object));
    if (className == QLatin1String("QAction")) {
        auto* action = static_cast<QAction*>(object);
        // The menu bar's own entries stay Qt's.
        if (QMenu* menu = MenuHolding(action))
            return new MenuEntryAccessible(menu, action);
    }
    return nullptr;
}

} // namespace

void InstallAccessibleInterfaces() {
    QAccessible::removeFactory(Factory);
    QAccessible::installFactory(Factory);
}
