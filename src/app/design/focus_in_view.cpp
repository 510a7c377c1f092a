#include "app/design/focus_in_view.h"

#include <QKeyEvent>
#include <QQuickWindow>

#include <algorithm>

namespace tolvera {

namespace {

// Room kept between the focused item and the area's edge, so its focus ring shows too.
constexpr double edgeRoom = 16;
constexpr double arrowStep = 48;

bool isFlickable(const QQuickItem* item)
{
    return item && item->inherits("QQuickFlickable");
}

// The scrolled offset along one axis that shows [low, high] (in the area's coordinates) with room.
double offsetShowing(double offset, double low, double high, double extent)
{
    const double room = std::min(edgeRoom, std::max(0.0, (extent - (high - low)) / 2));
    if (high - low > extent - 2 * room || low < room)
        return offset + low - room;
    if (high > extent - room)
        return offset + high - (extent - room);
    return offset;
}

struct Axis {
    const char* position;
    const char* origin;
    const char* size;
    const char* leading;
    const char* trailing;
};
constexpr Axis vertical{"contentY", "originY", "contentHeight", "topMargin", "bottomMargin"};
constexpr Axis horizontal{"contentX", "originX", "contentWidth", "leftMargin", "rightMargin"};

double lowest(const QQuickItem* area, const Axis& axis)
{
    return area->property(axis.origin).toDouble() - area->property(axis.leading).toDouble();
}

double highest(const QQuickItem* area, const Axis& axis, double extent)
{
    const double end = area->property(axis.origin).toDouble() + area->property(axis.size).toDouble()
                       + area->property(axis.trailing).toDouble() - extent;
    return std::max(lowest(area, axis), end);
}

// Moves the area along one axis by `delta`, within its content; says whether it moved.
bool scrollBy(QQuickItem* area, const Axis& axis, double extent, double delta)
{
    const double now = area->property(axis.position).toDouble();
    const double target = std::clamp(now + delta, lowest(area, axis), highest(area, axis, extent));
    if (std::abs(target - now) < 0.5)
        return false;
    area->setProperty(axis.position, target);
    return true;
}

} // namespace

FocusInView::FocusInView(QObject* parent) : QObject(parent) {}

void FocusInView::setItem(QQuickItem* item)
{
    if (m_item == item)
        return;
    if (m_item)
        disconnect(m_item, nullptr, this, nullptr);
    m_item = item;
    if (m_item)
        connect(m_item, &QQuickItem::windowChanged, this, &FocusInView::followWindow);
    emit itemChanged();
    followWindow();
}

void FocusInView::followWindow()
{
    QQuickWindow* window = m_item ? m_item->window() : nullptr;
    if (window == m_window)
        return;
    if (m_window)
        disconnect(m_window, nullptr, this, nullptr);
    m_window = window;
    if (m_window)
        connect(m_window, &QQuickWindow::activeFocusItemChanged, this, &FocusInView::focusMoved);
}

void FocusInView::focusMoved()
{
    QQuickItem* focused = m_window ? m_window->activeFocusItem() : nullptr;
    if (!focused)
        return;
    bringIntoView(focused);
    // The areas around the focus learn the page keys that reach them.
    for (QQuickItem* up = focused; up; up = up->parentItem()) {
        if (!isFlickable(up) || m_watched.contains(up))
            continue;
        m_watched.insert(up);
        up->installEventFilter(this);
        connect(up, &QObject::destroyed, this, [this, up] { m_watched.remove(up); });
    }
}

void FocusInView::bringIntoView(QQuickItem* focused)
{
    if (!focused || focused->width() <= 0 || focused->height() <= 0)
        return;
    for (QQuickItem* area = focused->parentItem(); area; area = area->parentItem()) {
        if (!isFlickable(area))
            continue;
        // The item's own rectangle: a text field's bounding rectangle is its text's, only the
        // caret's line while it is empty.
        const QRectF box = focused->mapRectToItem(area, QRectF(0, 0, focused->width(), focused->height()));
        const double height = area->height();
        const double width = area->width();
        if (area->property(vertical.size).toDouble() > height) {
            const double now = area->property(vertical.position).toDouble();
            scrollBy(area, vertical, height, offsetShowing(now, box.top(), box.bottom(), height) - now);
        }
        if (area->property(horizontal.size).toDouble() > width) {
            const double now = area->property(horizontal.position).toDouble();
            scrollBy(area, horizontal, width, offsetShowing(now, box.left(), box.right(), width) - now);
        }
    }
}

bool FocusInView::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() != QEvent::KeyPress)
        return false;
    auto* area = qobject_cast<QQuickItem*>(watched);
    // A list that has the focus itself walks its items with the arrows.
    if (!area || (m_window && m_window->activeFocusItem() == area))
        return false;
    const auto* key = static_cast<QKeyEvent*>(event);
    if (key->modifiers() & ~(Qt::KeypadModifier))
        return false;
    const double height = area->height();
    double delta = 0;
    switch (key->key()) {
    case Qt::Key_PageDown: delta = 0.9 * height; break;
    case Qt::Key_PageUp: delta = -0.9 * height; break;
    case Qt::Key_Down: delta = arrowStep; break;
    case Qt::Key_Up: delta = -arrowStep; break;
    default: return false;
    }
    if (area->property(vertical.size).toDouble() <= height)
        return false;
    // At its end the key goes on to an area around this one.
    if (!scrollBy(area, vertical, height, delta))
        return false;
    event->accept();
    return true;
}

} // namespace tolvera
