/*
 * Runs one GET as a coroutine and reports how it ended. fetch refuses unsuitable URLs before any
 * traffic, then gathers the body in a readyRead handler while a clock callback limits the time.
 * Either handler can abort the reply, leaving its reason in a shared flag that is read after the
 * reply finishes. The status code is returned unjudged; checkStatus turns it into an import error
 * as a separate step.
 */
#include "http_fetcher.h"

#include "common/clock.h"
#include "common/language.h"
#include "game_import_error.h"

#include <QCoroSignal>
#include <QHostAddress>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>

namespace tolvera {

namespace {

bool isLoopbackHost(const QString& host)
{
    if (host.compare(u"localhost", Qt::CaseInsensitive) == 0)
        return true;
    const QHostAddress address(host);
    return !address.isNull() && address.isLoopback();
}

enum class Abort { none, timedOut, tooLarge };

// The manager may go first and take its replies with it; otherwise the reply goes with this frame.
struct ReplyGuard {
    QPointer<QNetworkReply> reply;
    ~ReplyGuard()
    {
        if (reply)
            reply->deleteLater();
    }
};

} // namespace

URLSessionFetcher::URLSessionFetcher(Clock& clock, qint64 maxBody)
    : m_clock(clock), m_maxBody(maxBody), m_network(std::make_unique<QNetworkAccessManager>())
{
    m_network->setRedirectPolicy(QNetworkRequest::ManualRedirectPolicy);
}

URLSessionFetcher::~URLSessionFetcher() = default;

QCoro::Task<HttpResponse> URLSessionFetcher::fetch(QUrl url, std::optional<QString> accept)
{
    const bool secure = url.scheme() == u"https" || (url.scheme() == u"http" && isLoopbackHost(url.host()));
    if (!url.isValid() || !secure || url.host().isEmpty())
        throw FetchError(qtr("xavfsiz bölmagan manzil"));

    QNetworkRequest request(url);
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::ManualRedirectPolicy);
    request.setRawHeader("User-Agent", userAgent);
    if (accept)
        request.setRawHeader("Accept", accept->toUtf8());

    QNetworkReply* reply = m_network->get(request);
    const ReplyGuard guard{reply};
    auto abort = std::make_shared<Abort>(Abort::none);
    auto body = std::make_shared<QByteArray>();
    const qint64 maxBody = m_maxBody;

    QObject::connect(reply, &QNetworkReply::readyRead, reply, [reply, abort, body, maxBody] {
        body->append(reply->readAll());
        // A body of exactly maxBody bytes passes; one more byte aborts. The flag is set before
        // abort(), because abort() itself emits finished and the code after the wait reads the
        // flag.
        if (body->size() > maxBody && *abort == Abort::none) {
            *abort = Abort::tooLarge;
            reply->abort();
        }
    });
    m_clock.singleShot(timeout, reply, [reply, abort] {
        if (*abort == Abort::none && reply->isRunning()) {
            *abort = Abort::timedOut;
            reply->abort();
        }
    });

    // A reply that has already finished does not emit finished again, so waiting on it would never
    // end.
    if (!reply->isFinished())
        co_await qCoro(reply, &QNetworkReply::finished);

    if (*abort == Abort::timedOut)
        throw FetchError(qtr("javob kutiş vaqti tugadi"));
    if (*abort == Abort::tooLarge)
        throw FetchError(qtr("javob juda katta"));
    // Collects bytes still buffered in the reply; the size is checked again below because this
    // read can pass the cap too.
    if (*abort == Abort::none && body->size() <= maxBody)
        body->append(reply->readAll());
    if (body->size() > maxBody)
        throw FetchError(qtr("javob juda katta"));

    const QVariant status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
    // An HTTP error status still carries a usable answer; only transport failures are thrown.
    if (!status.isValid()) {
        if (reply->error() != QNetworkReply::NoError)
            throw FetchError(reply->errorString());
        co_return HttpResponse{*body, 0};
    }
    co_return HttpResponse{*body, status.toInt()};
}

void URLSessionFetcher::checkStatus(int status)
{
    using Kind = GameImportError::Kind;
    if (status >= 200 && status <= 299)
        return;
    if (status == 401 || status == 403)
        throw GameImportError(Kind::unavailable);
    if (status == 404)
        throw GameImportError(Kind::notFound);
    if (status == 429)
        throw GameImportError(Kind::network, qtr("sörovlar juda köp, birozdan keyin qayta urinib köring"));
    // Redirects are not followed, so a 302 arrives here unchanged and becomes a network error, as
    // does status 0.
    throw GameImportError(Kind::network, qtr("server javobi {0}", status));
}

} // namespace tolvera
