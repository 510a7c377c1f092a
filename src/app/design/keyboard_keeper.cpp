#include "app/design/keyboard_keeper.h"

#include "app/design/focus_trap.h"

#include <QGuiApplication>
#include <QKeyEvent>
#include <QMetaProperty>
#include <QQuickWindow>
#include <QTimer>

#include <algorithm>
#include <vector>

namespace tolvera {

namespace {

bool isLoader(const QQuickItem* item)
{
    return item && item->inherits("QQuickLoader");
}

// The inner screen an item shows in its place, if it names one.
QQuickItem* innerHome(const QQuickItem* item)
{
    return item ? item->property("keyboardHome").value<QQuickItem*>() : nullptr;
}

std::vector<KeyboardKeeper*>& keepers()
{
    static std::vector<KeyboardKeeper*> all;
    return all;
}

} // namespace

KeyboardKeeper::KeyboardKeeper(QObject* parent) : QObject(parent)
{
    keepers().push_back(this);
}

KeyboardKeeper::~KeyboardKeeper()
{
    auto& all = keepers();
    all.erase(std::remove(all.begin(), all.end(), this), all.end());
}

bool KeyboardKeeper::keyboardLedIn(const QQuickWindow* window)
{
    return std::any_of(keepers().begin(), keepers().end(),
                       [window](const KeyboardKeeper* keeper) { return keeper->m_window == window && keeper->m_keyboardLed; });
}

void KeyboardKeeper::setArea(QQuickItem* area)
{
    if (m_area == area)
        return;
    if (m_area)
        disconnect(m_area, nullptr, this, nullptr);
    m_area = area;
    if (m_area)
        connect(m_area, &QQuickItem::windowChanged, this, &KeyboardKeeper::followWindow);
    emit areaChanged();
    followWindow();
}

void KeyboardKeeper::followWindow()
{
    QQuickWindow* window = m_area ? m_area->window() : nullptr;
    if (window == m_window)
        return;
    if (m_window) {
        m_window->removeEventFilter(this);
        disconnect(m_window, nullptr, this, nullptr);
    }
    m_window = window;
    if (!m_window)
        return;
    m_window->installEventFilter(this);
    connect(m_window, &QQuickWindow::activeFocusItemChanged, this, &KeyboardKeeper::focusMoved);
    // A window given back the keyboard by the desktop finds its focus where it left it.
    connect(m_window, &QWindow::activeChanged, this, &KeyboardKeeper::focusMoved);
}

bool KeyboardKeeper::isLost() const
{
    if (!m_window || !m_area)
        return false;
    QQuickItem* focused = m_window->activeFocusItem();
    // A window the desktop took the keyboard from has no focused item, and gets it back as it was.
    if (!focused)
        return m_window->isActive();
    if (focused == m_window->contentItem() || focused->isAncestorOf(m_area) || focused == m_area
        || !focused->isVisible() || !focused->isEnabled())
        return true;
    if (!m_area->isAncestorOf(focused))
        return false;
    const QQuickItem* inner = innerHome(focused);
    return isLoader(focused) || (inner && inner != focused && inner->isVisible());
}

QQuickItem* KeyboardKeeper::lastPlace() const
{
    // A control merely hidden or disabled leaves the choice to the owner.
    if (m_lastControl)
        return nullptr;
    for (const QPointer<QQuickItem>& place : m_lastPlaces) {
        if (place && place->isVisible() && place->window() == m_window)
            return place;
    }
    return nullptr;
}

bool KeyboardKeeper::passEscape(QQuickItem* from) const
{
    if (!m_area || !m_area->isAncestorOf(from))
        return false;
    for (QQuickItem* item = from; item && item != m_area; item = item->parentItem()) {
        QKeyEvent press(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
        QCoreApplication::sendEvent(item, &press);
        if (press.isAccepted())
            return true;
    }
    return false;
}

bool KeyboardKeeper::inCover(const QQuickItem* item) const
{
    const FocusTrap* trap = FocusTrap::holding(m_window);
    return item && trap && trap->cover() && trap->cover()->isAncestorOf(item);
}

void KeyboardKeeper::focusMoved()
{
    // The focused item may be hidden or disabled later without the focus moving.
    QQuickItem* focused = m_window ? m_window->activeFocusItem() : nullptr;
    if (focused != m_watched) {
        if (m_watched)
            disconnect(m_watched, nullptr, this, nullptr);
        m_watched = focused;
        if (m_watched) {
            connect(m_watched, &QQuickItem::visibleChanged, this, &KeyboardKeeper::focusMoved);
            connect(m_watched, &QQuickItem::enabledChanged, this, &KeyboardKeeper::focusMoved);
            // A screen holding the keyboard may open an inner one without the focus moving.
            const QMetaObject* meta = m_watched->metaObject();
            const QMetaProperty home = meta->property(meta->indexOfProperty("keyboardHome"));
            if (home.hasNotifySignal())
                connect(m_watched, home.notifySignal(), this,
                        metaObject()->method(metaObject()->indexOfSlot("focusMoved()")));
            if (m_area && m_area->isAncestorOf(m_watched) && m_watched->activeFocusOnTab()) {
                m_lastControl = m_watched;
                m_lastPlaces.clear();
                for (QQuickItem* item = m_watched->parentItem(); item && item != m_area; item = item->parentItem())
                    m_lastPlaces.push_back(item);
            }
        }
    }
    if (!m_window || m_checkPending)
        return;
    m_checkPending = true;
    // Once what closed has gone and what opens is built: a closing card gives the keyboard back,
    // and a new screen takes it, through calls posted in this same turn, which run first.
    QTimer::singleShot(0, this, [this] { QTimer::singleShot(0, this, [this] { check(); }); });
}

void KeyboardKeeper::check()
{
    m_checkPending = false;
    if (!isLost())
        return;
    // A card up keeps the keyboard on itself.
    if (FocusTrap* trap = FocusTrap::holding(m_window); trap && trap->cover() && trap->cover()->isVisible())
        trap->focusFirst();
    else
        emit lost();
}

void KeyboardKeeper::setKeyboardLed(bool led)
{
    if (m_keyboardLed == led)
        return;
    m_keyboardLed = led;
    emit keyboardLedChanged();
}

bool KeyboardKeeper::eventFilter(QObject* watched, QEvent* event)
{
    if (watched != m_window)
        return false;
    switch (event->type()) {
    case QEvent::KeyPress: {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key != Qt::Key_Shift && key != Qt::Key_Control && key != Qt::Key_Alt && key != Qt::Key_Meta)
            setKeyboardLed(true);
        break;
    }
    case QEvent::MouseButtonPress:
    case QEvent::TouchBegin:
        setKeyboardLed(false);
        break;
    default:
        break;
    }
    return false;
}

} // namespace tolvera

#include "moc_keyboard_keeper.cpp"
