#pragma once

#include <QLocalServer>
#include <QObject>
#include <QString>

#include <functional>
#include <optional>

namespace tolvera {

// Where a window is: the display server connection and the screen on it.
struct WindowPlace {
    QString display;
    QString screen;

    bool operator==(const WindowPlace&) const = default;
};

// One process per user: the first start listens on a per-user local socket; a later start finds
// it, asks it to bring its window to the front and leaves without opening any store.
class SingleInstance : public QObject {
    Q_OBJECT

public:
    // The socket for this user: "tolvera" in the user's runtime folder.
    [[nodiscard]] static QString defaultName();
    // This process's display and the screen under the pointer.
    [[nodiscard]] static WindowPlace currentPlace();

    explicit SingleInstance(QString name = defaultName(), QObject* parent = nullptr);

    // The place this process's window is in, sent back to a later start.
    void setPlaceOfWindow(std::function<WindowPlace()> place) { m_placeOfWindow = std::move(place); }

    // True when this process is the first: it now listens. False when another one answered and
    // has been asked to show itself; `here` is sent along.
    bool claim(const WindowPlace& here = {});

    // After a failed claim: where the running window is, as it answered (nothing from an older
    // process that does not say).
    [[nodiscard]] const std::optional<WindowPlace>& runningPlace() const { return m_runningPlace; }

    // The line a later start prints when the running window is on another display or screen.
    [[nodiscard]] static std::optional<QString> elsewhereNotice(const WindowPlace& here, const WindowPlace& running);

signals:
    // Another start asked this process to show its window.
    void activationRequested();

private:
    bool askRunning(const WindowPlace& here);

    QString m_name;
    QLocalServer m_server{this}; // a child, so that it moves with this object between threads
    std::function<WindowPlace()> m_placeOfWindow;
    std::optional<WindowPlace> m_runningPlace;
};

} // namespace tolvera
