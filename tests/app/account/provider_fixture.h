#pragma once

#include "app/account/browser_launcher.h"

#include <QByteArray>
#include <QList>
#include <QObject>
#include <QTcpServer>
#include <QTcpSocket>
#include <QUrl>

#include <functional>

namespace tolvera::test {

// Stands in for the browser: remembers the pages it was asked to open.
class FakeBrowser final : public BrowserLauncher {
public:
    bool open(const QUrl& url) override
    {
        opened.append(url);
        return works;
    }
    QList<QUrl> opened;
    bool works = true;
};

// What the browser does when the provider redirects it: one GET of the URL on the loopback listener.
// Returns the raw answer, or empty when nothing listened.
QByteArray browserGet(const QUrl& url);

// A token endpoint on 127.0.0.1: records each request's body and answers with the set status and
// body, or never answers while stalled.
class TokenEndpoint : public QObject {
    Q_OBJECT
public:
    TokenEndpoint();
    [[nodiscard]] QUrl url() const;

    int status = 200;
    QByteArray body = R"({"id_token":"id-token-1"})";
    bool stalled = false;
    QList<QByteArray> requests;

private:
    void serve(QTcpSocket* socket);
    QTcpServer m_server;
};

} // namespace tolvera::test
