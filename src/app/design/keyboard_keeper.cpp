#include "app/design/keyboard_keeper.h"

#include "app/design/focus_trap.h"

#include <QGuiApplication>
#include <QKeyEvent>
#include <QQuickWindow>
#include <QTimer>

namespace tolvera {

namespace {

bool isLoader(const QQuickItem* item)
{
    return item && item->inherits("QQuickLoader");
}

} // namespace

KeyboardKeeper::KeyboardKeeper(QObject* parent) : QObject(parent) {}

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
    return isLoader(focused) && m_area->isAncestorOf(focused);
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
