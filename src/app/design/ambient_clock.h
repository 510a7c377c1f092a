#pragma once

#include <QElapsedTimer>
#include <QPointer>
#include <QQuickItem>
#include <QTimer>
#include <QtQml/qqmlregistration.h>

namespace tolvera {

// The time base of a small endless animation (a pulse, a bob) that should cost only its own few
// pixels. Qt Quick's animations redraw the window at the display's rate; this clock steps `elapsed`
// every `interval` ms, so the window draws that often and only the moved pixels change. It steps only
// while `running`, shown and its window exposed: a window that stops drawing stops it, and the
// window's next frame starts it again.
class AmbientClock : public QQuickItem {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(bool running READ running WRITE setRunning NOTIFY runningChanged)
    Q_PROPERTY(int interval READ interval WRITE setInterval NOTIFY intervalChanged)
    // Milliseconds since it started running; 0 while stopped.
    Q_PROPERTY(int elapsed READ elapsed NOTIFY elapsedChanged)

public:
    explicit AmbientClock(QQuickItem* parent = nullptr);

    [[nodiscard]] bool running() const { return m_running; }
    void setRunning(bool running);
    [[nodiscard]] int interval() const { return m_timer.interval(); }
    void setInterval(int interval);
    [[nodiscard]] int elapsed() const { return m_elapsed; }

signals:
    void runningChanged();
    void intervalChanged();
    void elapsedChanged();

protected:
    void itemChange(ItemChange change, const ItemChangeData& value) override;

private:
    void refresh();
    void step();
    void awaitFrame();

    bool m_running = false;
    int m_elapsed = 0;
    QTimer m_timer;
    QElapsedTimer m_since;
    QPointer<QQuickWindow> m_window;
    QMetaObject::Connection m_frameWait;
};

} // namespace tolvera
