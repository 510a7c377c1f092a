/*
 * Serves a tiny HTTP exchange on the loopback address to catch one browser redirect. listen() must
 * succeed before redirectUrl() gives a usable address, since the port is known only then. Each
 * accepted socket feeds readRequest() until its header is complete, gets one reply and is closed.
 * The first acceptable request also closes the server and emits redirected().
 */
#include "app/account/loopback_redirect_listener.h"

#include "common/language.h"

#include <QTcpSocket>

namespace tolvera {

namespace {

QByteArray reply(QByteArray status, const QString& text)
{
    const QByteArray body = "<!doctype html><meta charset=\"utf-8\"><title>Tolvera</title><p>"
                            + text.toHtmlEscaped().toUtf8() + "</p>";
    // Content-Length counts the UTF-8 bytes of the body, not its characters. The no-store and
    // no-referrer headers matter because the page's own address carries the redirect's query.
    return "HTTP/1.1 " + status
         + "\r\nContent-Type: text/html; charset=utf-8\r\nCache-Control: no-store\r\nReferrer-Policy: "
           "no-referrer\r\nConnection: close\r\nContent-Length: "
         + QByteArray::number(body.size()) + "\r\n\r\n" + body;
}

} // namespace

bool LoopbackRedirectListener::listen()
{
    // The unique connection keeps a repeated listen() from attaching the slot twice; a server
    // already listening keeps its port.
    connect(&m_server, &QTcpServer::newConnection, this, &LoopbackRedirectListener::acceptConnections,
            Qt::UniqueConnection);
    return m_server.isListening() || m_server.listen(QHostAddress::LocalHost, 0);
}

void LoopbackRedirectListener::close()
{
    m_server.close();
}

QUrl LoopbackRedirectListener::redirectUrl() const
{
    return QUrl(u"http://127.0.0.1:%1/"_qs.arg(m_server.serverPort()));
}

void LoopbackRedirectListener::acceptConnections()
{
    while (QTcpSocket* socket = m_server.nextPendingConnection()) {
        socket->setParent(this);
        // A refused socket is neither counted nor tied to the decrement below, so m_open stays
        // balanced: with 8 open, the ninth is aborted and the count remains 8.
        if (m_open >= maxConnections) {
            socket->abort();
            socket->deleteLater();
            continue;
        }
        ++m_open;
        connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
        connect(socket, &QObject::destroyed, this, [this] { --m_open; });
        connect(socket, &QTcpSocket::readyRead, this, [this, socket] { readRequest(socket); });
    }
}

void LoopbackRedirectListener::readRequest(QTcpSocket* socket)
{
    if (socket->property("answered").toBool())
        return;
    // peek() leaves the bytes buffered, so a header arriving in pieces is read from its start each
    // time. The one extra byte tells a full limit from an exceeded one.
    const QByteArray head = socket->peek(maxRequestBytes + 1);
    const qsizetype end = head.indexOf("\r\n\r\n");
    if (end < 0) {
        if (head.size() > maxRequestBytes)
            socket->abort();
        return;
    }
    socket->setProperty("answered", true);
    const QList<QByteArray> requestLine = head.left(head.indexOf("\r\n")).split(' ');
    auto answer = [socket](const QByteArray& bytes) {
        socket->write(bytes);
        socket->disconnectFromHost();
    };
    if (requestLine.size() != 3 || !requestLine[2].startsWith("HTTP/1.") || !requestLine[1].startsWith('/')) {
        answer(reply("400 Bad Request", {}));
        return;
    }
    if (requestLine[0] != "GET") {
        answer(reply("405 Method Not Allowed", {}));
        return;
    }
    const QUrl url(redirectUrl().toString(QUrl::RemovePath) + QString::fromLatin1(requestLine[1]),
                   QUrl::StrictMode);
    // A connection accepted earlier can still send its request after the server closed; the
    // listening test keeps redirected() from being emitted twice.
    if (!url.isValid() || url.path() != u"/" || !m_server.isListening()) {
        answer(reply("404 Not Found", {}));
        return;
    }
    answer(reply("200 OK", qtr("Kirish yakunlandi. Endi bu oynani yopib, Tolveraga qaytishingiz mumkin.")));
    m_server.close();
    emit redirected(url);
}

} // namespace tolvera

#include "moc_loopback_redirect_listener.cpp"
