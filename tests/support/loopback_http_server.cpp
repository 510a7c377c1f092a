/*
 * Gathers each connection's bytes until the blank line that ends the request head, records the
 * request, then looks up its target and answers, parks or ignores it.
 */
#include "support/loopback_http_server.h"

#include <QPointer>
#include <QTcpSocket>

namespace tolvera::test {

LoopbackHttpServer::LoopbackHttpServer()
{
    m_server.listen(QHostAddress::LocalHost);
    connect(&m_server, &QTcpServer::newConnection, this, [this] {
        while (QTcpSocket* socket = m_server.nextPendingConnection())
            connect(socket, &QTcpSocket::readyRead, socket, [this, socket] { serve(socket); });
    });
}

void LoopbackHttpServer::release()
{
    // Emptying the list first means a request held from here on waits for the next release().
    for (auto& [socket, reply] : std::exchange(m_held, {})) {
        reply.hold = false;
        answer(socket, reply);
    }
}

void LoopbackHttpServer::serve(QTcpSocket* socket)
{
    // A request head may arrive in pieces, so the bytes add up per socket across calls.
    QByteArray& buffer = m_buffers[socket];
    buffer += socket->readAll();
    if (!buffer.contains("\r\n\r\n"))
        return;
    requests << buffer;
    // "GET /a HTTP/1.1" gives "/a".
    const QByteArray target = buffer.split(' ').value(1);
    const auto it = replies.find(target);
    const Reply reply = it == replies.end() ? Reply{404, "missing"} : it->second;
    if (reply.stall)
        return;
    if (reply.hold) {
        m_held.emplace_back(socket, reply);
        return;
    }
    answer(socket, reply);
}

void LoopbackHttpServer::answer(QTcpSocket* socket, const Reply& reply)
{
    if (socket->state() != QAbstractSocket::ConnectedState)
        return;
    socket->write("HTTP/1.1 " + QByteArray::number(reply.status) + " X\r\nContent-Length: "
                  + QByteArray::number(reply.body.size()) + "\r\nConnection: close\r\n\r\n" + reply.body);
    // Qt closes the socket only once the written bytes have gone out.
    socket->disconnectFromHost();
}

} // namespace tolvera::test
