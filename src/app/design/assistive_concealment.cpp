#include "app/design/assistive_concealment.h"

#include "app/design/accessible_states.h"

#include <QAccessible>
#include <QAccessibleObject>
#include <QHash>
#include <QList>
#include <QPointer>
#include <QSet>
#include <QQuickItem>
#include <QQuickWindow>

namespace tolvera {

namespace {

struct Concealment {
    // The items covers hold, with how many hold each.
    struct Held {
        int count = 0;
        QMetaObject::Connection gone;
    };
    QHash<const QQuickItem*, Held> held;
    // The objects whose accessible element is a stand-in made here.
    QList<QPointer<QObject>> standIns;
    bool factoryInstalled = false;
};

Concealment& concealment()
{
    static Concealment instance;
    return instance;
}

bool underHeld(const QQuickItem* item)
{
    const auto& held = concealment().held;
    for (; item; item = item->parentItem()) {
        if (held.contains(item))
            return true;
    }
    return false;
}

// What assistive tools meet in place of a concealed element: hidden, with nothing inside to read
// or to enter. Qt Quick tells them only about shown items, so this is what a hidden item looks like.
class ConcealedElement : public QAccessibleObject {
public:
    explicit ConcealedElement(QQuickItem* item)
        : QAccessibleObject(item)
    {
    }

    [[nodiscard]] QWindow* window() const override { return item() ? item()->window() : nullptr; }
    [[nodiscard]] QAccessibleInterface* parent() const override
    {
        QQuickItem* self = item();
        QQuickWindow* window = self ? self->window() : nullptr;
        for (QQuickItem* up = self ? self->parentItem() : nullptr; up; up = up->parentItem()) {
            if (window && up == window->contentItem())
                return QAccessible::queryAccessibleInterface(window);
            if (QAccessibleInterface* element = QAccessible::queryAccessibleInterface(up))
                return element;
        }
        return nullptr;
    }
    [[nodiscard]] QAccessibleInterface* child(int) const override { return nullptr; }
    [[nodiscard]] int childCount() const override { return 0; }
    [[nodiscard]] int indexOfChild(const QAccessibleInterface*) const override { return -1; }
    [[nodiscard]] QString text(QAccessible::Text) const override { return {}; }
    [[nodiscard]] QRect rect() const override { return {}; }
    [[nodiscard]] QAccessible::Role role() const override { return QAccessible::Client; }
    [[nodiscard]] QAccessible::State state() const override
    {
        QAccessible::State state;
        state.invisible = true;
        state.disabled = true;
        return state;
    }

private:
    [[nodiscard]] QQuickItem* item() const { return qobject_cast<QQuickItem*>(object()); }
};

// Asked before Qt Quick's own factory, which answers only for the class QQuickItem itself, while
// this one answers at the object's most derived class.
QAccessibleInterface* concealedElements(const QString&, QObject* object)
{
    auto* item = qobject_cast<QQuickItem*>(object);
    if (!item || !underHeld(item))
        return nullptr;
    concealment().standIns.push_back(object);
    return new ConcealedElement(item);
}

// Drops the element the object has now, so the next question about it builds one afresh.
void forgetElement(QObject* object)
{
    if (QAccessibleInterface* element = QAccessible::queryAccessibleInterface(object))
        QAccessible::deleteAccessibleInterface(QAccessible::uniqueId(element));
}

void forgetSubtree(QQuickItem* item)
{
    forgetElement(item);
    const QList<QQuickItem*> children = item->childItems();
    for (QQuickItem* child : children)
        forgetSubtree(child);
}

void announce(QQuickItem* item, QAccessible::Event type)
{
    if (!QAccessible::isActive() || !QAccessible::queryAccessibleInterface(item))
        return;
    QAccessibleEvent event(item, type);
    QAccessible::updateAccessibility(&event);
}

} // namespace

void concealFromAssistiveTools(QQuickItem* item)
{
    if (!item)
        return;
    Concealment& c = concealment();
    if (!c.factoryInstalled) {
        // Its factory answers first for what is not concealed.
        installAccessibleStates();
        QAccessible::installFactory(concealedElements);
        c.factoryInstalled = true;
    }
    if (const auto found = c.held.find(item); found != c.held.end()) {
        ++found->count;
        return;
    }
    // Elements already made stay cached (Qt Quick makes some for its own events even while no tool
    // listens): they are dropped first, so the next question meets a stand-in.
    forgetSubtree(item);
    Concealment::Held held;
    held.count = 1;
    held.gone = QObject::connect(item, &QObject::destroyed, [item] { concealment().held.remove(item); });
    c.held.insert(item, held);
    announce(item, QAccessible::ObjectHide);
}

void revealToAssistiveTools(QQuickItem* item)
{
    Concealment& c = concealment();
    const auto found = c.held.find(item);
    if (found == c.held.end() || --found->count > 0)
        return;
    QObject::disconnect(found->gone);
    c.held.erase(found);
    QList<QPointer<QObject>> kept;
    QSet<const QObject*> seen;
    for (const QPointer<QObject>& object : std::as_const(c.standIns)) {
        if (!object || seen.contains(object.data()))
            continue;
        seen.insert(object.data());
        if (underHeld(qobject_cast<QQuickItem*>(object.data())))
            kept.push_back(object);
        else
            forgetElement(object);
    }
    c.standIns = kept;
    announce(item, QAccessible::ObjectShow);
}

bool isConcealedFromAssistiveTools(const QQuickItem* item)
{
    return underHeld(item);
}

} // namespace tolvera
