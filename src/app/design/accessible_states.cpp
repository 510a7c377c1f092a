#include "app/design/accessible_states.h"

#include "app/design/assistive_concealment.h"

#include <QtQuick/private/qaccessiblequickitem_p.h>
#include <QtQuick/private/qquickitem_p.h>

namespace tolvera {

namespace {

class QuickElement : public QAccessibleQuickItem {
public:
    using QAccessibleQuickItem::QAccessibleQuickItem;

    [[nodiscard]] QAccessible::State state() const override
    {
        QAccessible::State state = QAccessibleQuickItem::state();
        // The effective value: under a disabled parent (a card's cover) the item is disabled too.
        if (!item()->isEnabled()) {
            state.disabled = true;
            state.focusable = false;
        }
        return state;
    }
};

// Asked at the object's most derived class, before Qt Quick's factory, which answers the same
// items at the class QQuickItem. A concealed item and a page (Qt's own element) are left to theirs.
QAccessibleInterface* quickElements(const QString&, QObject* object)
{
    auto* item = qobject_cast<QQuickItem*>(object);
    if (!item || !QQuickItemPrivate::get(item)->isAccessible || object->inherits("QQuickPage")
        || isConcealedFromAssistiveTools(item))
        return nullptr;
    return new QuickElement(item);
}

} // namespace

void installAccessibleStates()
{
    static const bool installed = [] {
        QAccessible::installFactory(quickElements);
        return true;
    }();
    (void)installed;
}

} // namespace tolvera
