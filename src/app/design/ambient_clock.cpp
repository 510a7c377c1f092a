/*
 * Turns a QTimer into a stepping elapsed value. The running flag, visibility and window changes
 * meet in refresh, which begins or ends a run. Each timeout goes to step, which publishes the time
 * or, without an exposed window, has awaitFrame park the timer until a frame is swapped. A valid
 * m_since marks a run in progress, parked or not.
 */
#include "app/design/ambient_clock.h"

#include <QQuickWindow>

namespace tolvera {

AmbientClock::AmbientClock(QQuickItem* parent) : QQuickItem(parent)
{
    m_timer.setInterval(100);
    connect(&m_timer, &QTimer::timeout, this, &AmbientClock::step);
}

void AmbientClock::setRunning(bool running)
{
    if (m_running == running)
        return;
    m_running = running;
    emit runningChanged();
    refresh();
}

void AmbientClock::setInterval(int interval)
{
    if (interval == m_timer.interval())
        return;
    m_timer.setInterval(interval);
    emit intervalChanged();
}

void AmbientClock::itemChange(ItemChange change, const ItemChangeData& value)
{
    QQuickItem::itemChange(change, value);
    if (change == ItemSceneChange || change == ItemVisibleHasChanged)
        refresh();
}

void AmbientClock::refresh()
{
    const bool ticking = m_running && isVisible() && window();
    if (window() != m_window) {
        disconnect(std::exchange(m_frameWait, {}));
        m_window = window();
    }
    // A run in progress is left alone, so a repeated refresh does not restart its count.
    if (ticking && !m_since.isValid()) {
        m_since.start();
        m_timer.start();
        return;
    }
    if (!ticking) {
        m_timer.stop();
        disconnect(std::exchange(m_frameWait, {}));
        m_since.invalidate();
        if (m_elapsed != 0) {
            m_elapsed = 0;
            emit elapsedChanged();
        }
    }
}

void AmbientClock::step()
{
    if (!m_window || !m_window->isExposed())
        return awaitFrame();
    // Read from the clock, not summed from intervals: a tick 130 ms into the run publishes 130,
    // and time spent parked counts too.
    m_elapsed = int(m_since.elapsed());
    emit elapsedChanged();
}

// Hidden, minimised or covered: no step until the window draws again.
void AmbientClock::awaitFrame()
{
    m_timer.stop();
    if (!m_window || m_frameWait)
        return;
    // The frame may be swapped on the render thread: the restart is queued to this one.
    m_frameWait = connect(m_window, &QQuickWindow::frameSwapped, this, [this] {
        disconnect(std::exchange(m_frameWait, {}));
        // A call already queued can arrive after refresh ended the run; the timer must then stay
        // stopped.
        if (m_since.isValid())
            m_timer.start();
    }, Qt::QueuedConnection);
}

} // namespace tolvera

#include "moc_ambient_clock.cpp"
