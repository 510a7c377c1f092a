/*
 * Plays the two outside parties of a sign-in over real loopback sockets: the browser that follows
 * a redirect and the provider's token endpoint. Both run on the test's own thread, so neither may
 * block while the other side has to answer. The endpoint gathers a request until it is complete,
 * records it, and then replies once and closes, or stays silent when stalled.
 */
#include "provider_fixture.h"

#include <QElapsedTimer>
#include <QSignalSpy>

namespace tolvera::test {

QByteArray browserGet(const QUrl& url)
{
    QTcpSocket socket;
    socket.connectToHost(url.host(), quint16(url.port()));
    // Blocking is fine here: the system completes a connection to a listening port before the
    // listener accepts it. An attempt that no longer listens refuses it, and the result is empty.
    if (!socket.waitForConnected(5000))
        return {};
    // The path and query go out in encoded form, so a "%2B" in the test's URL reaches the listener
    // as "%2B".
    const QByteArray target = url.path(QUrl::FullyEncoded).toLatin1()
                            + (url.hasQuery() ? "?" + url.query(QUrl::FullyEncoded).toLatin1() : QByteArray());
    socket.write("GET " + target + " HTTP/1.1\r\nHost: " + url.authority().toLatin1() + "\r\n\r\n");
    QByteArray answer;
    // The listener runs on this thread's event loop, so wait through it rather than blocking.
    QElapsedTimer timer;
    timer.start();
    // Ends when the listener closes the connection, or after 5 seconds. Each short wait runs the
    // event loop, which lets the listener accept, read and answer.
    while (socket.state() == QAbstractSocket::ConnectedState && timer.elapsed() < 5000) {
        QSignalSpy spy(&socket, &QTcpSocket::readyRead);
        spy.wait(50);
        answer += socket.readAll();
    }
    // Picks up bytes that arrived together with the close.
    return answer + socket.readAll();
}

TokenEndpoint::TokenEndpoint()
{
    // Port 0 lets the system choose a free port, which url() then reports.
    m_server.listen(QHostAddress::LocalHost, 0);
    connect(&m_server, &QTcpServer::newConnection, this, [this] {
        while (QTcpSocket* socket = m_server.nextPendingConnection()) {
            socket->setParent(this);
            connect(socket, &QTcpSocket::readyRead, this, [this, socket] { serve(socket); });
        }
    });
}

QUrl TokenEndpoint::url() const
{
    return QUrl(u"http://127.0.0.1:%1/token"_qs.arg(m_server.serverPort()));
}

void TokenEndpoint::serve(QTcpSocket* socket)
{
    // A request may arrive in pieces, so the bytes are only looked at until the head and the
    // announced body are all there. Until then each arrival starts over from the same beginning.
    const QByteArray data = socket->peek(1 << 20);
    const qsizetype headEnd = data.indexOf("\r\n\r\n");
    if (headEnd < 0)
        return;
    const QByteArray head = data.left(headEnd).toLower();
    const qsizetype at = head.indexOf("content-length:");
    // 15 is the length of "content-length:", and the head was lowered so that any spelling
    // matches. Without the header the body counts as empty.
    const int length = at < 0 ? 0 : head.mid(at + 15, head.indexOf("\r\n", at) - at - 15).trimmed().toInt();
    if (data.size() < headEnd + 4 + length)
        return;
    socket->readAll();
    // Recorded before the stall check, so a test can see that the request arrived although no
    // answer follows.
    requests.append(data.left(headEnd + 4 + length));
    if (stalled)
        return;
    socket->write("HTTP/1.1 " + QByteArray::number(status) + " X\r\nContent-Type: application/json\r\nContent-Length: "
                  + QByteArray::number(body.size()) + "\r\nConnection: close\r\n\r\n" + body);
    socket->disconnectFromHost();
}

} // namespace tolvera::test
