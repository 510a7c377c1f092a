#pragma once

#include <QHostAddress>
#include <QList>
#include <QPointer>
#include <QTcpServer>
#include <QTcpSocket>

namespace tolvera::test {

// A TCP relay on 127.0.0.1 between clients and the server: passes bytes both ways until cut()
// drops every connection at once, as a network that goes away would.
class SocketRelay final : public QObject {
public:
    explicit SocketRelay(quint16 target) : m_target(target)
    {
        QObject::connect(&m_listener, &QTcpServer::newConnection, this, [this] { accept(); });
    }
    bool listen() { return m_listener.listen(QHostAddress::LocalHost, 0); }
    [[nodiscard]] quint16 port() const { return m_listener.serverPort(); }
    // Later connections go to another server: with cut(), a server restart behind the same address.
    void retarget(quint16 target) { m_target = target; }

    void cut()
    {
        for (const auto& [client, server] : std::exchange(m_pairs, {})) {
            if (client)
                client->abort();
            if (server)
                server->abort();
        }
    }

private:
    void accept()
    {
        while (QTcpSocket* client = m_listener.nextPendingConnection()) {
            auto* server = new QTcpSocket(client);
            const auto pipe = [](QTcpSocket* from, QTcpSocket* to) {
                QObject::connect(from, &QTcpSocket::readyRead, to, [from, to] {
                    if (to->state() == QAbstractSocket::ConnectedState)
                        to->write(from->readAll());
                });
                QObject::connect(from, &QTcpSocket::disconnected, to, [to] { to->disconnectFromHost(); });
            };
            // Bytes the client sends before the server side is up wait in the client socket.
            QObject::connect(server, &QTcpSocket::connected, client, [client, server] {
                server->write(client->readAll());
            });
            pipe(client, server);
            pipe(server, client);
            QObject::connect(client, &QTcpSocket::disconnected, client, &QObject::deleteLater);
            server->connectToHost(QHostAddress::LocalHost, m_target);
            m_pairs.append(std::pair(QPointer(client), QPointer(server)));
        }
    }

    QTcpServer m_listener;
    quint16 m_target;
    QList<std::pair<QPointer<QTcpSocket>, QPointer<QTcpSocket>>> m_pairs;
};

} // namespace tolvera::test
