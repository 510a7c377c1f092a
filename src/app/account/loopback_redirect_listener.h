#pragma once

#include <QObject>
#include <QTcpServer>
#include <QUrl>

namespace tolvera {

// The one-shot receiver of a provider's browser redirect (RFC 8252): listens on 127.0.0.1 only,
// answers the first GET of "/" with a short page telling the user to return to the program, reports
// that request's URL and stops listening. Other paths get 404 and do not end it; oversized or
// malformed requests are dropped.
class LoopbackRedirectListener : public QObject {
    Q_OBJECT
public:
    static constexpr qsizetype maxRequestBytes = 16 * 1024;
    static constexpr int maxConnections = 8;

    using QObject::QObject;

    // Binds a free port; false when no port could be bound.
    bool listen();
    void close();
    [[nodiscard]] bool isListening() const { return m_server.isListening(); }
    // "http://127.0.0.1:<port>/", valid while listening.
    [[nodiscard]] QUrl redirectUrl() const;

signals:
    void redirected(const QUrl& url);

private:
    void acceptConnections();
    void readRequest(class QTcpSocket* socket);

    QTcpServer m_server;
    int m_open = 0;
};

} // namespace tolvera
