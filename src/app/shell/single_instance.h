#pragma once

#include <QLocalServer>
#include <QObject>
#include <QString>

namespace tolvera {

// One process per user: the first start listens on a per-user local socket; a later start finds
// it, asks it to bring its window to the front and leaves without opening any store.
class SingleInstance : public QObject {
    Q_OBJECT

public:
    // The socket for this user: "tolvera" in the user's runtime folder.
    [[nodiscard]] static QString defaultName();

    explicit SingleInstance(QString name = defaultName(), QObject* parent = nullptr);

    // True when this process is the first: it now listens. False when another one answered and
    // has been asked to show itself.
    bool claim();

signals:
    // Another start asked this process to show its window.
    void activationRequested();

private:
    bool askRunning();

    QString m_name;
    QLocalServer m_server;
};

} // namespace tolvera
