/*
 * Runs the hidden web page and carries text both ways: commands go in as small scripts, and the
 * page answers with JSON text over the web channel, which handle sorts into ready, review and
 * worker messages. createWorker and review both await load, which builds the profile once and a
 * page whenever there is none. Workers and reviews sit in hashes under numbers that only grow, so
 * a late message for an ended one finds nothing. When the page's process ends, all of them are
 * ended and the next load builds a new page on the same profile.
 */
#include "app/engineservice/web/web_engine_host.h"

#include "app/engineservice/engine_log.h"
#include "app/engineservice/web/engine_files.h"

#include <QCoroSignal>
#include <QFile>
#include <QJsonDocument>
#include <QWebChannel>
#include <QWebEnginePage>
#include <QWebEngineProfile>
#include <QWebEngineScript>
#include <QWebEngineScriptCollection>
#include <QWebEngineSettings>
#include <QWebEngineUrlRequestInfo>
#include <QWebEngineUrlRequestInterceptor>
#include <QWebEngineUrlRequestJob>
#include <QWebEngineUrlScheme>
#include <QWebEngineUrlSchemeHandler>

#include <unistd.h>

namespace tolvera {

// Serves the engine folder, nothing else.
class EngineSchemeHandler : public QWebEngineUrlSchemeHandler {
public:
    EngineSchemeHandler(QString directory, QObject* parent) : QWebEngineUrlSchemeHandler(parent), m_directory(std::move(directory)) {}

    void requestStarted(QWebEngineUrlRequestJob* job) override
    {
        const auto path = EngineFiles::resolve(job->requestUrl(), m_directory);
        // The job owns the file, so the device lives as long as the reply reads from it and goes
        // with the job, also when the request fails. Without a path there is no file, and the
        // check below returns before the path is used.
        auto* file = path ? new QFile(*path, job) : nullptr;
        if (job->requestMethod() != "GET" || !file || !file->open(QIODevice::ReadOnly)) {
            job->fail(QWebEngineUrlRequestJob::UrlNotFound);
            return;
        }
        job->reply(EngineFiles::contentType(*path), file);
    }

private:
    QString m_directory;
};

// The page may load its own files and nothing else, whatever a script in it tries.
class EngineRequestFilter : public QWebEngineUrlRequestInterceptor {
public:
    using QWebEngineUrlRequestInterceptor::QWebEngineUrlRequestInterceptor;
    // Sees requests of other schemes too, which never reach the scheme handler.
    void interceptRequest(QWebEngineUrlRequestInfo& info) override
    {
        const QUrl url = info.requestUrl();
        if (url.scheme() != QLatin1String(EngineFiles::scheme) || url.host() != QLatin1String(EngineFiles::host))
            info.block(true);
    }
};

class EnginePage : public QWebEnginePage {
public:
    using QWebEnginePage::QWebEnginePage;

protected:
    bool acceptNavigationRequest(const QUrl& url, NavigationType, bool isMainFrame) override
    {
        // The match is on the whole URL, so the host page with a query or fragment added is
        // refused, and so is any subframe.
        return isMainFrame && url == hostPage();
    }
    // Null means no window is opened.
    QWebEnginePage* createWindow(WebWindowType) override { return nullptr; }
    void javaScriptConsoleMessage(JavaScriptConsoleMessageLevel level, const QString& message, int line,
                                  const QString& source) override
    {
        if (level == ErrorMessageLevel)
            qCDebug(lcEngine) << "engine page:" << message << source << line;
    }

public:
    static QUrl hostPage() { return QUrl(QStringLiteral("tolvera-engine://engine/host.html")); }
};

// The page's only way to speak to us.
class EngineBridge : public QObject {
    Q_OBJECT
public:
    explicit EngineBridge(WebEngineHost* host) : QObject(host), m_host(host) {}

public slots:
    void post(const QString& text)
    {
        // Text that is not a JSON object becomes an empty object, in which handle finds no known
        // key and does nothing.
        const QJsonDocument document = QJsonDocument::fromJson(text.toUtf8());
        m_host->handle(document.isObject() ? document.object() : QJsonObject());
    }

private:
    WebEngineHost* m_host;
};

// The state of one review, shared by the coroutine that waits in review() and the m_reviews entry
// that messages reach. Shared ownership lets endReview drop the entry while the waiter still reads
// the outcome.
class PendingWebReview : public QObject {
    Q_OBJECT
public:
    std::function<void(double)> progress;
    // The time of the start or of the latest progress message; watchReviews measures the silence
    // from here.
    Millis lastActivity{0};
    std::optional<QString> result;
    bool unsupported = false;
    // Set before finished goes out, so that review() can skip a wait for a signal that has already
    // been sent.
    bool done = false;

signals:
    void finished();
};

WebEngineHost::WebEngineHost(QString engineDirectory, Clock& clock, QObject* parent)
    : QObject(parent), m_directory(std::move(engineDirectory)), m_clock(&clock)
{
}

WebEngineHost::~WebEngineHost()
{
    // The page goes before the profile it was made with.
    delete m_page;
}

void WebEngineHost::prepareProcess()
{
    // Late enough for the module to load on demand: the scheme only has to be known before the
    // first web object exists.
    static const bool prepared = [] {
        QWebEngineUrlScheme scheme(EngineFiles::scheme);
        // Addresses hold a host but no port or user name, which agrees with what
        // EngineFiles::resolve accepts.
        scheme.setSyntax(QWebEngineUrlScheme::Syntax::Host);
        // A real origin of its own (workers need one); no access to other schemes.
        scheme.setFlags(QWebEngineUrlScheme::SecureScheme | QWebEngineUrlScheme::CorsEnabled);
        QWebEngineUrlScheme::registerScheme(scheme);
        // Chromium refuses to start its sandbox as root (containers, CI); only then run without it.
        if (::geteuid() == 0 && qEnvironmentVariableIsEmpty("QTWEBENGINE_DISABLE_SANDBOX"))
            qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
        return true;
    }();
    Q_UNUSED(prepared)
}

bool WebEngineHost::isAvailable() const
{
    // Looks at the disk on each call, so an engine installed while the app runs is found by the
    // next one.
    return EngineFiles::isInstalled(m_directory);
}

void WebEngineHost::buildPage()
{
    if (!m_profile)
        buildProfile();
    // The page has no parent because its end is set by hand: the destructor deletes it ahead of
    // the profile, and contentProcessTerminated drops it while the profile stays for the next
    // page.
    m_page = new EnginePage(m_profile, nullptr);
    configurePage();
}

void WebEngineHost::buildProfile()
{
    prepareProcess();
    m_profile = new QWebEngineProfile(this); // off the record: nothing kept on disk
    m_profile->setHttpCacheType(QWebEngineProfile::MemoryHttpCache);
    // The profile does not take ownership of the handler or the filter, so the host is their
    // parent.
    m_schemes = new EngineSchemeHandler(m_directory, this);
    m_profile->installUrlSchemeHandler(EngineFiles::scheme, m_schemes);
    m_filter = new EngineRequestFilter(this);
    m_profile->setUrlRequestInterceptor(m_filter);

    QFile channelScript(QStringLiteral(":/qtwebchannel/qwebchannel.js"));
    if (channelScript.open(QIODevice::ReadOnly)) {
        QWebEngineScript script;
        script.setName(QStringLiteral("qwebchannel"));
        script.setSourceCode(QString::fromUtf8(channelScript.readAll()));
        // Creation time and the main world together put QWebChannel in place before the page's own
        // scripts run, where they can see it.
        script.setInjectionPoint(QWebEngineScript::DocumentCreation);
        script.setWorldId(QWebEngineScript::MainWorld);
        m_profile->scripts()->insert(script);
    }
}

void WebEngineHost::configurePage()
{
    QWebEngineSettings* settings = m_page->settings();
    settings->setAttribute(QWebEngineSettings::JavascriptCanOpenWindows, false);
    settings->setAttribute(QWebEngineSettings::LocalContentCanAccessRemoteUrls, false);
    settings->setAttribute(QWebEngineSettings::LocalContentCanAccessFileUrls, false);
    settings->setAttribute(QWebEngineSettings::PluginsEnabled, false);
    settings->setAttribute(QWebEngineSettings::AutoLoadImages, false);
    settings->setAttribute(QWebEngineSettings::LocalStorageEnabled, false);

    // The bridge is kept from page to page, while each page gets a new channel.
    if (!m_bridge)
        m_bridge = new EngineBridge(this);
    m_channel = new QWebChannel(this);
    m_channel->registerObject(QStringLiteral("bridge"), m_bridge);
    m_page->setWebChannel(m_channel);
    connect(m_page, &QWebEnginePage::renderProcessTerminated, this, [this] { contentProcessTerminated(); });
    // A failed load is only logged here; whoever waits in load() gets the answer from the timer
    // started there.
    connect(m_page, &QWebEnginePage::loadFinished, this, [](bool ok) {
        if (!ok)
            qCWarning(lcEngine) << "Tolvera: engine host page did not load";
    });
    m_page->load(EnginePage::hostPage());
    // The page request itself may take up to a minute before it counts as failed.
    m_clock->singleShot(pageRequestTimeout, m_page, [this] {
        if (!m_loaded && m_page)
            m_page->triggerAction(QWebEnginePage::Stop);
    });
}

QCoro::Task<bool> WebEngineHost::load()
{
    if (m_loaded)
        co_return true;
    if (!isAvailable())
        co_return false;
    QPointer<WebEngineHost> self(this);
    if (!m_page)
        buildPage();
    // The wait is shorter than the minute the page request is given. A page that reports ready
    // after, say, 20 s comes too late for this caller but still sets m_loaded, so the next call
    // returns at once.
    m_clock->singleShot(loadTimeout, this, [this] { finishLoad(false); });
    const bool loaded = co_await qCoro(this, &WebEngineHost::pageReady);
    // The host may have been destroyed during the wait, which also counts as not loaded.
    co_return self && loaded;
}

void WebEngineHost::finishLoad(bool loaded)
{
    // False leaves m_loaded as it is: the timer from load() is not stopped when the page becomes
    // ready, and it still ends up here later.
    if (loaded)
        m_loaded = true;
    emit pageReady(loaded);
}

QCoro::Task<std::optional<qint64>> WebEngineHost::createWorker(std::function<void(const QString&)> onLine,
                                                               std::function<void()> onEnd)
{
    QPointer<WebEngineHost> self(this);
    const bool loaded = co_await load();
    if (!self || !loaded) {
        qCWarning(lcEngine) << "Tolvera: engine host page did not load";
        co_return std::nullopt;
    }
    const qint64 id = ++m_nextWorker;
    // Stored before the script runs, because a slot on scriptRun may answer through handle at once
    // and must find the callbacks.
    m_workers.insert(id, Worker{std::move(onLine), std::move(onEnd)});
    runScript(QStringLiteral("Host.create(%1)").arg(id));
    co_return id;
}

void WebEngineHost::send(qint64 worker, const QString& line)
{
    // A line for a worker that has ended or was terminated is dropped.
    if (m_workers.contains(worker))
        runScript(QStringLiteral("Host.send(%1, %2)").arg(worker).arg(scriptString(line)));
}

void WebEngineHost::terminate(qint64 worker)
{
    // Removed first, so lines still on their way are ignored. onEnd is not called, since the
    // caller asked for this end.
    m_workers.remove(worker);
    runScript(QStringLiteral("Host.terminate(%1)").arg(worker));
}

void WebEngineHost::runScript(const QString& script)
{
    // Sent even when there is no page, so a listener sees what would have run.
    emit scriptRun(script);
    if (m_page)
        m_page->runJavaScript(script);
}

QString WebEngineHost::scriptString(const QString& text)
{
    QString out = QStringLiteral("\"");
    for (const QChar c : text) {
        switch (c.unicode()) {
        case u'"': out += QLatin1String("\\\""); break;
        case u'\\': out += QLatin1String("\\\\"); break;
        case u'\n': out += QLatin1String("\\n"); break;
        case u'\r': out += QLatin1String("\\r"); break;
        case u'\t': out += QLatin1String("\\t"); break;
        default:
            // Control characters, line separators and angle brackets travel as escapes.
            if (c.unicode() < 0x20 || c.unicode() == 0x7f || c.unicode() == 0x2028 || c.unicode() == 0x2029
                || c == u'<' || c == u'>')
                out += QStringLiteral("\\u%1").arg(c.unicode(), 4, 16, QLatin1Char('0'));
            else
                out += c;
        }
    }
    out += u'"';
    return out;
}

QCoro::Task<WebEngineRoute::ReviewOutcome> WebEngineHost::review(QString job, std::function<void(double)> progress,
                                                                 std::shared_ptr<WebReviewCancellation> cancellation)
{
    QPointer<WebEngineHost> self(this);
    const bool loaded = co_await load();
    // Checked after the wait, since the review may have been cancelled while the page was loading.
    if (!self || !loaded || (cancellation && cancellation->isCancelled()))
        co_return {};
    // keys() is a copy, which allows cancelReview to take entries out of the hash during the loop.
    for (const qint64 id : m_reviews.keys())
        cancelReview(id);
    const qint64 id = ++m_nextReview;
    auto pending = std::make_shared<PendingWebReview>();
    pending->progress = std::move(progress);
    pending->lastActivity = m_clock->now();
    m_reviews.insert(id, pending);
    // The handler keeps a guarded pointer and the number, not the review itself, so a cancel after
    // the host has gone or the review has ended does no harm to either.
    if (cancellation)
        cancellation->setHandler([self, id] {
            if (self)
                self->cancelReview(id);
        });
    if (!m_watchdog) {
        m_watchdog = m_clock->createTimer(this);
        connect(m_watchdog, &ClockTimer::timeout, this, &WebEngineHost::watchReviews);
    }
    // watchReviews stops the timer when no review is left, so each new review may have to start it
    // again.
    if (!m_watchdog->isActive())
        m_watchdog->start(watchdogInterval);

    // The job goes in as a string the page parses, never as script text.
    const QString script = QStringLiteral("typeof Host.review === 'function' ? (Host.review(%1, %2), 1) : 0")
                               .arg(id)
                               .arg(scriptString(job));
    // Does not go through runScript, because the script's answer is needed here.
    emit scriptRun(script);
    if (m_page)
        m_page->runJavaScript(script, [self, id](const QVariant& answer) {
            // The script yields 1 when the page has Host.review and 0 when it has not. A script
            // that fails gives no number, which reads as 0, so that review also ends as
            // unsupported. If it has already ended, endReview finds no entry.
            if (self && answer.toInt() != 1)
                self->endReview(id, std::nullopt, true);
        });
    // The review can end before this point, for example from a slot on scriptRun; waiting then
    // would miss the signal.
    if (!pending->done)
        co_await qCoro(pending.get(), &PendingWebReview::finished);
    if (cancellation)
        cancellation->setHandler({});
    co_return WebEngineRoute::ReviewOutcome{pending->result, pending->unsupported};
}

void WebEngineHost::endReview(qint64 id, std::optional<QString> result, bool unsupported)
{
    // Taking the entry out makes the first end count: a later result, cancel or stall for the same
    // number gets null and returns.
    const auto pending = m_reviews.take(id);
    if (!pending)
        return;
    pending->done = true;
    pending->result = std::move(result);
    pending->unsupported = unsupported;
    // Comes last because the waiter may resume inside the emit and read the outcome at once.
    emit pending->finished();
}

void WebEngineHost::cancelReview(qint64 id)
{
    // The waiter is released without waiting for the page to agree. When the page later reports
    // "cancelled", the entry is gone and the message changes nothing.
    endReview(id, std::nullopt);
    runScript(QStringLiteral("typeof Host.cancel === 'function' ? Host.cancel(%1) : 0").arg(id));
}

void WebEngineHost::watchReviews()
{
    const Millis now = m_clock->now();
    for (auto it = m_reviews.cbegin(); it != m_reviews.cend(); ++it) {
        // Checked every 5 s against a limit of 60 s, so a silent review ends roughly 60 to 65 s
        // after its last progress.
        if (now - it.value()->lastActivity > reviewStall) {
            const qint64 id = it.key();
            qCWarning(lcEngine, "Tolvera review %lld stalled; cancelling", static_cast<long long>(id));
            cancelReview(id);
            // cancelReview has changed the hash, so the iterator must not be used again; another
            // stalled review waits for the next tick.
            break;
        }
    }
    if (m_reviews.isEmpty() && m_watchdog)
        m_watchdog->stop();
}

void WebEngineHost::handle(const QJsonObject& message)
{
    // The key alone counts, whatever its value.
    if (message.contains(QLatin1String("loaded"))) {
        finishLoad(true);
        return;
    }
    // JSON numbers arrive as doubles, which hold whole numbers exactly up to 2^53, so the counters
    // come back unchanged.
    if (const QJsonValue review = message.value(QLatin1String("reviewId")); review.isDouble()) {
        const qint64 id = qint64(review.toDouble());
        const QJsonValue progress = message.value(QLatin1String("progress"));
        if (progress.isDouble()) {
            // The local copy keeps the review alive even if its progress callback ends it.
            if (const auto pending = m_reviews.value(id)) {
                pending->lastActivity = m_clock->now();
                if (pending->progress)
                    pending->progress(progress.toDouble());
            }
        } else if (message.contains(QLatin1String("cancelled"))) {
            endReview(id, std::nullopt);
        } else {
            const QJsonValue result = message.value(QLatin1String("result"));
            // A message with neither progress, "cancelled" nor a text result still ends the
            // review, with nothing as its result.
            endReview(id, result.isString() ? std::optional(result.toString()) : std::nullopt);
        }
        return;
    }
    // Logged even when no worker is named; only a message with a numeric "id" goes on to a worker.
    if (message.contains(QLatin1String("error")))
        qCWarning(lcEngine).noquote() << "Tolvera engine error:"
                                      << QJsonDocument(message).toJson(QJsonDocument::Compact);
    const QJsonValue worker = message.value(QLatin1String("id"));
    if (!worker.isDouble())
        return;
    const qint64 id = qint64(worker.toDouble());
    const QJsonValue line = message.value(QLatin1String("line"));
    if (line.isString()) {
        if (const auto it = m_workers.constFind(id); it != m_workers.cend() && it->onLine)
            it->onLine(line.toString());
    } else if (message.contains(QLatin1String("error"))) {
        // A failed worker is gone for good: it is forgotten and its engine told once.
        const Worker ended = m_workers.take(id);
        // An unknown number takes out an empty Worker without onEnd, so a second error for the
        // same worker tells nobody.
        if (ended.onEnd)
            ended.onEnd();
    }
}

void WebEngineHost::contentProcessTerminated()
{
    // The hash is emptied before any callback runs, so an onEnd that adds or terminates workers
    // cannot disturb the loop below.
    const auto workers = std::exchange(m_workers, {});
    // endReview and not cancelReview, because no process is left to run the cancel script.
    for (const qint64 id : m_reviews.keys())
        endReview(id, std::nullopt);
    m_loaded = false;
    if (m_page) {
        // Deleted later because this runs from the page's own signal. The pointer is cleared at
        // once, so runScript skips the dying page and load() builds another.
        m_page->deleteLater();
        m_page = nullptr;
    }
    if (m_channel) {
        m_channel->deleteLater();
        m_channel = nullptr;
    }
    // Anyone still waiting for the page gets its answer now, not after the timeout.
    emit pageReady(false);
    // Told last, when the page and the loaded flag are already reset, so an onEnd that asks for a
    // new worker gets a new page.
    for (const Worker& worker : workers)
        if (worker.onEnd)
            worker.onEnd();
}

} // namespace tolvera

#include "web_engine_host.moc"

#include "moc_web_engine_host.cpp"
