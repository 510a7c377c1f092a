#include "app/design/focus_trap.h"

#include "app/design/assistive_concealment.h"
#include "app/design/keyboard_keeper.h"

#include <QKeyEvent>
#include <QQuickWindow>
#include <QTimer>

#include <algorithm>
#include <vector>

namespace tolvera {

namespace {

// The traps entered, oldest first: the last one of a window holds its keyboard.
std::vector<FocusTrap*>& entered()
{
    static std::vector<FocusTrap*> traps;
    return traps;
}

// The Tab chain of a window is short; the bound only guards against a chain that never closes.
constexpr int chainLimit = 4000;

} // namespace

FocusTrap::FocusTrap(QObject* parent)
    : QObject(parent)
{
}

FocusTrap::~FocusTrap()
{
    leave(false);
}

void FocusTrap::setCover(QQuickItem* cover)
{
    if (m_cover == cover)
        return;
    leave(false);
    if (m_cover)
        disconnect(m_cover, nullptr, this, nullptr);
    m_cover = cover;
    if (m_cover)
        connect(m_cover, &QQuickItem::windowChanged, this, &FocusTrap::update);
    emit coverChanged();
    update();
}

void FocusTrap::setActive(bool active)
{
    if (m_active == active)
        return;
    m_active = active;
    emit activeChanged();
    update();
}

void FocusTrap::update()
{
    const bool wanted = m_active && m_cover && m_cover->window();
    if (wanted && m_entered && m_window != m_cover->window())
        leave(false);
    if (wanted && !m_entered)
        enter();
    else if (!wanted && m_entered)
        leave(true);
}

void FocusTrap::enter()
{
    m_entered = true;
    m_window = m_cover->window();
    // A cover that took the keyboard itself has nothing to give it back to.
    m_returnTo = m_window->activeFocusItem();
    if (holds(m_returnTo))
        m_returnTo = nullptr;
    // A card that rises after a key (a move on the board, a confirmation) shows its ring too.
    m_keyboardLed = (m_returnTo && m_returnTo->property("visualFocus").toBool())
        || KeyboardKeeper::keyboardLedIn(m_window);
    entered().push_back(this);
    m_window->installEventFilter(this);
    // Once the cover's content is built and shown.
    QTimer::singleShot(0, this, [this] {
        if (m_entered && isTop() && !holds(m_window->activeFocusItem()))
            focusFirst();
    });
}

void FocusTrap::leave(bool restore)
{
    if (!m_entered)
        return;
    m_entered = false;
    auto& traps = entered();
    traps.erase(std::remove(traps.begin(), traps.end(), this), traps.end());
    if (m_window)
        m_window->removeEventFilter(this);
    // Back where the keyboard was, once what the cover held is given back, unless something else
    // took the keyboard meanwhile.
    if (restore && m_returnTo && m_window) {
        QTimer::singleShot(0, m_returnTo, [window = m_window, item = m_returnTo, cover = m_cover,
                                           reason = m_keyboardLed ? Qt::TabFocusReason : Qt::OtherFocusReason] {
            QQuickItem* focused = window ? window->activeFocusItem() : nullptr;
            // The keyboard is still in the cover, or fell back to what holds it; a cover torn down
            // with its screen leaves the keyboard to the screen that follows.
            const bool free = cover && (!focused || focused == cover || cover->isAncestorOf(focused)
                                        || focused->isAncestorOf(cover));
            // Only to a control: a screen that merely held the keyboard (it opened under an intro)
            // has the shell hand it to its first control once the cover has gone.
            if (free && item && item->window() == window && item->isVisible() && item->isEnabled()
                && item->activeFocusOnTab())
                item->forceActiveFocus(reason);
        });
    }
    m_returnTo = nullptr;
    m_window = nullptr;
}

void FocusTrap::focusFirst()
{
    if (!m_cover)
        return;
    if (QQuickItem* first = nextInside(m_cover, true))
        first->forceActiveFocus(m_keyboardLed ? Qt::TabFocusReason : Qt::OtherFocusReason);
    else
        m_cover->forceActiveFocus(Qt::OtherFocusReason);
}

void FocusTrap::conceal(QQuickItem* item)
{
    concealFromAssistiveTools(item);
}

void FocusTrap::reveal(QQuickItem* item)
{
    revealToAssistiveTools(item);
}

bool FocusTrap::holds(const QQuickItem* item) const
{
    return item && m_cover && (item == m_cover || m_cover->isAncestorOf(item));
}

FocusTrap* FocusTrap::holding(const QQuickWindow* window)
{
    const auto& traps = entered();
    for (auto it = traps.rbegin(); it != traps.rend(); ++it) {
        if ((*it)->m_window == window)
            return *it;
    }
    return nullptr;
}

bool FocusTrap::isTop() const
{
    const auto& traps = entered();
    for (auto it = traps.rbegin(); it != traps.rend(); ++it) {
        if ((*it)->m_window == m_window)
            return *it == this;
    }
    return false;
}

QQuickItem* FocusTrap::nextInside(QQuickItem* from, bool forward) const
{
    QQuickItem* item = from;
    QQuickItem* firstSeen = nullptr;
    for (int i = 0; i < chainLimit && item; ++i) {
        item = item->nextItemInFocusChain(forward);
        if (!item || item == from || item == firstSeen)
            return nullptr;
        if (!firstSeen)
            firstSeen = item;
        if (item != m_cover && holds(item) && item->isVisible() && item->isEnabled())
            return item;
    }
    return nullptr;
}

bool FocusTrap::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() != QEvent::KeyPress || watched != m_window || !isTop())
        return false;
    const auto* key = static_cast<QKeyEvent*>(event);
    if (key->modifiers() & (Qt::ControlModifier | Qt::AltModifier))
        return false;
    const bool backward = key->key() == Qt::Key_Backtab
        || (key->key() == Qt::Key_Tab && (key->modifiers() & Qt::ShiftModifier));
    if (key->key() != Qt::Key_Tab && !backward)
        return false;
    QQuickItem* focused = m_window->activeFocusItem();
    // What lies above the cover (a gate over a sheet) walks its own chain.
    if (focused && focused != m_window->contentItem() && !holds(focused))
        return false;
    if (QQuickItem* next = nextInside(focused ? focused : m_cover.data(), !backward))
        next->forceActiveFocus(backward ? Qt::BacktabFocusReason : Qt::TabFocusReason);
    return true;
}

} // namespace tolvera

#include "moc_focus_trap.cpp"
