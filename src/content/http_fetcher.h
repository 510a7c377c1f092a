#pragma once

#include <QByteArray>
#include <QCoroTask>
#include <QPointer>
#include <QString>
#include <QUrl>

#include <memory>
#include <optional>
#include <stdexcept>

class QNetworkAccessManager;

namespace tolvera {

class Clock;

struct HttpResponse {
    QByteArray body;
    int status = 0; // 0 when the answer was not HTTP
};

// A failed request; message is already in the interface language.
class FetchError : public std::runtime_error {
public:
    explicit FetchError(QString message) : std::runtime_error("fetch failed"), m_message(std::move(message)) {}
    [[nodiscard]] const QString& message() const { return m_message; }

private:
    QString m_message;
};

// One GET for the importer; throws FetchError. Tests substitute their own.
class HTTPFetching {
public:
    virtual ~HTTPFetching() = default;
    virtual QCoro::Task<HttpResponse> fetch(QUrl url, std::optional<QString> accept) = 0;
};

// The program's fetcher: HTTPS only (plain HTTP to loopback for test fixtures), no redirects, a body
// cap and a time-out on the injected clock.
class URLSessionFetcher final : public HTTPFetching {
public:
    static constexpr std::chrono::milliseconds timeout{20'000};
    static constexpr qint64 defaultMaxBody = 8 * 1024 * 1024;
    static inline const QByteArray userAgent = "Tolvera/0.1 (chess analysis app)";

    explicit URLSessionFetcher(Clock& clock, qint64 maxBody = defaultMaxBody);
    ~URLSessionFetcher() override;

    QCoro::Task<HttpResponse> fetch(QUrl url, std::optional<QString> accept) override;

    // Throws the GameImportError for any status outside 200-299.
    static void checkStatus(int status);

private:
    Clock& m_clock;
    qint64 m_maxBody;
    std::unique_ptr<QNetworkAccessManager> m_network;
};

} // namespace tolvera
