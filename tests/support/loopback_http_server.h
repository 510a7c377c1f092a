#pragma once

#include <QByteArray>
#include <QList>
#include <QObject>
#include <QTcpServer>

#include <map>
#include <vector>

class QTcpSocket;

namespace tolvera::test {

// A loopback HTTP server of our own on 127.0.0.1, port 0: one canned answer per request target
// (404 for the rest). A held answer waits until release(); a stalled one never comes.
class LoopbackHttpServer : public QObject {
public:
    struct Reply {
        int status = 200;
        QByteArray body;
        bool stall = false;
        bool hold = false;
    };

    LoopbackHttpServer();

    [[nodiscard]] int port() const { return m_server.serverPort(); }
    // Answers every held request now.
    void release();
    [[nodiscard]] int heldCount() const { return int(m_held.size()); }

    std::map<QByteArray, Reply> replies;
    QList<QByteArray> requests;

private:
    void serve(QTcpSocket* socket);
    static void answer(QTcpSocket* socket, const Reply& reply);

    QTcpServer m_server;
    std::map<QTcpSocket*, QByteArray> m_buffers;
    std::vector<std::pair<QTcpSocket*, Reply>> m_held;
};

} // namespace tolvera::test
