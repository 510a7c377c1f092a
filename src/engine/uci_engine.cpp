#include "engine/uci_engine.h"

#include "common/text.h"
#include "core/errors.h"
#include "engine/uci_parser.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QProcess>

#include <algorithm>
#include <csignal>

namespace tolvera {

struct UCIEngine::Waiter {
    std::coroutine_handle<> handle;
    std::optional<WaitResult> result;
    QPointer<ClockTimer> timer;
};

bool UCIEngine::WaitAwaiter::await_ready() const noexcept
{
    return waiter->result.has_value();
}

void UCIEngine::WaitAwaiter::await_suspend(std::coroutine_handle<> handle) noexcept
{
    waiter->handle = handle;
}

UCIEngine::WaitResult UCIEngine::WaitAwaiter::await_resume() const noexcept
{
    return *waiter->result;
}

namespace {

bool isExecutableFile(const QString& path)
{
    const QFileInfo info(path);
    return info.isFile() && info.isExecutable();
}

// Option texts go into one command line: anything that could end it or confuse a reader is refused.
bool isSafeOptionText(const QString& text)
{
    for (const QChar c : text) {
        if (c.category() == QChar::Other_Control || c == QChar::LineSeparator ||
            c == QChar::ParagraphSeparator)
            return false;
    }
    return true;
}

QString optionKey(const QString& name)
{
    return name.simplified().toLower();
}

bool isSafeOptionName(const QString& name)
{
    if (!isSafeOptionText(name) || name.trimmed().isEmpty())
        return false;
    // A "value" word inside the name would move where the engine reads the value from.
    return !name.split(QChar(' '), Qt::SkipEmptyParts).contains(QStringLiteral("value"));
}

// Ends a search with a best move that is legal in its position, or with an error saying why not.
void deliverBestMove(EngineUpdateStream& stream, const std::optional<Position>& position,
                     std::optional<Move> answer, std::optional<Move> mainLineMove, const QString& answerText)
{
    if (!position) {
        stream.fail(EngineError::invalidBestMove(stdstr(answerText)));
        return;
    }
    // With no legal move the answer is known; engines differ in what they print here.
    if (position->legalMoves().empty()) {
        stream.push(EngineUpdate::makeBestMove(std::nullopt));
        return;
    }
    if (answer && position->isLegal(*answer)) {
        stream.push(EngineUpdate::makeBestMove(answer));
        return;
    }
    // No move, or a move of another position: the engine's own main line is the next best word.
    if (mainLineMove && position->isLegal(*mainLineMove)) {
        stream.push(EngineUpdate::makeBestMove(mainLineMove));
        return;
    }
    stream.fail(EngineError::invalidBestMove(stdstr(answerText)));
}

} // namespace

UCIEngine::UCIEngine(QString executablePath, QObject* parent)
    : ChessEngine(parent), m_executablePath(std::move(executablePath))
{
}

UCIEngine::UCIEngine(QIODevice* device, QObject* parent) : ChessEngine(parent), m_device(device) {}

UCIEngine::~UCIEngine()
{
    if (m_device)
        m_device->disconnect(this);
    // Callers still waiting learn that the engine is gone; a running search's reader too.
    resolveAll(m_launchWaiters, WaitResult::terminated);
    resolveAll(m_uciWaiters, WaitResult::terminated);
    resolveAll(m_readyWaiters, WaitResult::terminated);
    resolveAll(m_searchDoneWaiters, WaitResult::done);
    if (m_activeStream)
        m_activeStream->fail(EngineError::terminated());
    // Never leave a process behind. It is killed and reaped in the background, without a wait.
    for (QProcess* process : findChildren<QProcess*>(Qt::FindDirectChildrenOnly)) {
        process->disconnect(this);
        if (process->state() == QProcess::NotRunning)
            continue;
        process->setParent(nullptr);
        connect(process, &QProcess::finished, process, &QObject::deleteLater);
        process->kill();
    }
}

std::optional<Millis> UCIEngine::searchBudget(const SearchLimit& limit)
{
    // Room for a slow start on a busy machine; nothing is allowed to run for more than a day.
    constexpr std::int64_t slack = 10'000;
    constexpr std::int64_t day = 86'400'000;
    const auto within = [](std::int64_t v, std::int64_t most) { return std::clamp<std::int64_t>(v, 0, most); };
    std::int64_t ms = 0;
    switch (limit.kind) {
    case SearchLimit::Kind::movetime:
    case SearchLimit::Kind::depthWithin:
        ms = slack + 2 * within(limit.milliseconds, day);
        break;
    case SearchLimit::Kind::nodes:
        // At least ten thousand nodes a second, a pace even a weak engine on a loaded machine keeps.
        ms = slack + within(limit.nodes, day * 10) / 10;
        break;
    case SearchLimit::Kind::depth:
        ms = slack + 10'000 * within(limit.depth, 1'000);
        break;
    case SearchLimit::Kind::infinite:
        return std::nullopt;
    }
    return Millis(std::min(ms, day));
}

std::optional<QString> UCIEngine::locateExecutable()
{
    return locateExecutable(QProcessEnvironment::systemEnvironment(), {QStringLiteral("/usr/games")});
}

std::optional<QString> UCIEngine::locateExecutable(const QProcessEnvironment& environment,
                                                   const QStringList& fallbackDirectories)
{
    QStringList candidates;
    if (environment.contains(QStringLiteral("STOCKFISH_PATH"))) {
        const QString path = environment.value(QStringLiteral("STOCKFISH_PATH"));
        if (QDir::isAbsolutePath(path))
            candidates.append(path);
    }
    // A relative PATH entry would run whatever the working directory holds.
    const QStringList entries =
        environment.value(QStringLiteral("PATH")).split(QChar(':'), Qt::SkipEmptyParts);
    for (const QString& entry : entries)
        if (QDir::isAbsolutePath(entry))
            candidates.append(entry + QStringLiteral("/stockfish"));
    for (const QString& dir : fallbackDirectories)
        candidates.append(dir + QStringLiteral("/stockfish"));
    for (const QString& path : candidates)
        if (isExecutableFile(path))
            return path;
    return std::nullopt;
}

UCIEngine::WaitAwaiter UCIEngine::enqueue(std::vector<WaiterPtr>& list, bool bounded)
{
    auto waiter = std::make_shared<Waiter>();
    list.push_back(waiter);
    if (bounded) {
        ClockTimer* timer = m_clock->createTimer(this);
        timer->setSingleShot(true);
        waiter->timer = timer;
        std::weak_ptr<Waiter> weak = waiter;
        connect(timer, &ClockTimer::timeout, this, [this, weak] {
            if (auto w = weak.lock()) {
                std::erase(m_uciWaiters, w);
                std::erase(m_readyWaiters, w);
                std::erase(m_searchDoneWaiters, w);
                resolve(w, WaitResult::timedOut);
            }
        });
        timer->start(m_replyTimeout);
    }
    return WaitAwaiter{waiter};
}

void UCIEngine::resolve(const WaiterPtr& waiter, WaitResult result)
{
    if (waiter->result)
        return;
    waiter->result = result;
    if (waiter->timer) {
        waiter->timer->stop();
        waiter->timer->deleteLater();
    }
    // Resumed from the event loop, never inside the handler that resolved it, so a waking caller
    // cannot re-enter line handling.
    if (auto handle = std::exchange(waiter->handle, {}))
        QMetaObject::invokeMethod(
            QCoreApplication::instance(), [handle] { handle.resume(); }, Qt::QueuedConnection);
}

void UCIEngine::resolveAll(std::vector<WaiterPtr>& list, WaitResult result)
{
    const auto waiters = std::exchange(list, {});
    for (const auto& w : waiters)
        resolve(w, result);
}

QCoro::Task<void> UCIEngine::start()
{
    QPointer<UCIEngine> self(this);
    if (m_launched)
        co_return;
    if (m_terminated)
        throw EngineError::terminated();
    m_launched = true;

    if (!m_device) {
        // Writing to an engine that has gone must fail with an error, not end the program.
        std::signal(SIGPIPE, SIG_IGN);
        auto* process = new QProcess(this);
        process->setProgram(m_executablePath);
        process->setStandardErrorFile(QProcess::nullDevice());
        auto launched = enqueue(m_launchWaiters, false);
        connect(process, &QProcess::started, this,
                [this, w = launched.waiter] { resolve(w, WaitResult::done); });
        connect(process, &QProcess::errorOccurred, this,
                [this, w = launched.waiter](QProcess::ProcessError error) {
                    if (error == QProcess::FailedToStart) resolve(w, WaitResult::terminated);
                });
        process->start(QIODevice::ReadWrite);
        const WaitResult result = co_await launched;
        if (!self)
            throw EngineError::terminated();
        std::erase(m_launchWaiters, launched.waiter);
        if (result != WaitResult::done) {
            const QString why = process->errorString();
            process->disconnect(this);
            process->deleteLater();
            m_launched = false;
            throw EngineError::failedToLaunch(stdstr(why));
        }
        m_process = process;
        connect(process, &QProcess::finished, this, &UCIEngine::handleTermination);
        attach(process);
    } else {
        attach(m_device);
    }
    m_inputOpen = true;

    auto uciOk = enqueue(m_uciWaiters, true);
    send(QStringLiteral("uci"));
    WaitResult result = co_await uciOk;
    if (result == WaitResult::done) {
        if (!self)
            throw EngineError::terminated();
        result = co_await waitReady();
    }
    if (!self)
        throw EngineError::terminated();
    if (result != WaitResult::done) {
        // A failed handshake leaves a dead engine; a later start must not look like a success.
        m_launched = false;
        if (result == WaitResult::timedOut) {
            kill();
            throw EngineError::failedToLaunch("the engine did not answer the UCI handshake");
        }
        throw EngineError::terminated();
    }
}

void UCIEngine::attach(QIODevice* device)
{
    m_device = device;
    connect(device, &QIODevice::readyRead, this, &UCIEngine::readAvailable);
    if (!qobject_cast<QProcess*>(device)) {
        connect(device, &QIODevice::readChannelFinished, this, &UCIEngine::handleTermination);
        connect(device, &QIODevice::aboutToClose, this, &UCIEngine::handleTermination);
    }
    if (device->bytesAvailable() > 0)
        QMetaObject::invokeMethod(this, &UCIEngine::readAvailable, Qt::QueuedConnection);
}

void UCIEngine::readAvailable()
{
    QPointer<UCIEngine> self(this);
    while (self && m_device && m_device->bytesAvailable() > 0) {
        const QByteArray chunk = m_device->read(64 * 1024);
        if (chunk.isEmpty())
            break;
        for (const QString& line : m_lineBuffer.append(chunk)) {
            if (!self)
                return;
            handleLine(line);
        }
    }
}

void UCIEngine::handleLine(const QString& line)
{
    QPointer<UCIEngine> self(this);
    emit lineReceived(line);
    if (!self)
        return;
    const std::string text = stdstr(line);
    UCIMessage message = UCIParser::parse(text);
    if (m_searchActive && !m_searchHeardFrom) {
        m_searchHeardFrom = true;
        if (std::exchange(m_stopPending, false) && message.kind != UCIMessage::Kind::bestMove)
            send(QStringLiteral("stop"));
    }
    switch (message.kind) {
    case UCIMessage::Kind::id: {
        const QString name = qstr(message.name);
        if (name != m_name) {
            m_name = name;
            emit nameChanged();
        }
        break;
    }
    case UCIMessage::Kind::uciOK:
        resolveAll(m_uciWaiters, WaitResult::done);
        break;
    case UCIMessage::Kind::readyOK:
        resolveAll(m_readyWaiters, WaitResult::done);
        break;
    case UCIMessage::Kind::line:
        if (!m_searchActive)
            break;
        if (message.line.multipv == 1 && !message.line.moves.empty())
            m_lastMainLineMove = message.line.moves.front();
        if (m_activeStream && isUsable(message.line))
            m_activeStream->push(EngineUpdate::makeLine(std::move(message.line)));
        break;
    case UCIMessage::Kind::bestMove: {
        QPointer<EngineUpdateStream> stream = m_searchActive ? m_activeStream : nullptr;
        // Taken before anything is delivered: a reader may start the next search at once.
        const std::optional<Position> position = std::exchange(m_searchPosition, std::nullopt);
        const std::optional<Move> mainLineMove = std::exchange(m_lastMainLineMove, std::nullopt);
        m_searchActive = false;
        m_activeStream = nullptr;
        disarmWatchdog();
        resolveAll(m_searchDoneWaiters, WaitResult::done);
        if (stream)
            deliverBestMove(*stream, position, message.move, mainLineMove, line);
        break;
    }
    case UCIMessage::Kind::other:
        if (auto option = UCIParser::parseOption(text)) {
            AdvertisedOption advertised{qstr(option->name), std::nullopt};
            if (option->type == "spin" && option->min && option->max && *option->min <= *option->max)
                advertised.range = SpinRange{*option->min, *option->max};
            m_advertised.insert(optionKey(advertised.name), advertised);
        }
        break;
    }
}

bool UCIEngine::isUsable(const EngineLine& line) const
{
    if (!m_searchPosition)
        return false;
    // An engine replaying an earlier search must not pass off its lines as this position's.
    if (line.moves.empty())
        return m_searchPosition->legalMoves().empty();
    return m_searchPosition->isLegal(line.moves.front());
}

void UCIEngine::armWatchdog(const SearchLimit& limit, std::uint64_t searchID)
{
    disarmWatchdog();
    const std::optional<Millis> budget = searchBudget(limit);
    if (!budget)
        return;
    ClockTimer* timer = m_clock->createTimer(this);
    timer->setSingleShot(true);
    connect(timer, &ClockTimer::timeout, this, [this, searchID] { overrun(searchID); });
    m_watchdog = timer;
    timer->start(*budget);
}

void UCIEngine::overrun(std::uint64_t searchID)
{
    if (!m_searchActive || m_activeSearchID != searchID)
        return;
    if (!m_watchdogStopSent) {
        // The engine ignores its limit: its best move so far is the answer.
        m_watchdogStopSent = true;
        requestStop();
        if (m_watchdog)
            m_watchdog->start(m_replyTimeout);
        return;
    }
    kill();
}

void UCIEngine::requestStop()
{
    if (!m_searchActive)
        return;
    // Some engines lose a "stop" that arrives before their search has begun, and then never answer
    // again; the first line of the search shows it has begun.
    if (m_searchHeardFrom) {
        send(QStringLiteral("stop"));
        return;
    }
    if (std::exchange(m_stopPending, true))
        return;
    m_clock->singleShot(silentSearchStopDelay, this, [this, id = m_activeSearchID] {
        if (m_searchActive && m_activeSearchID == id && std::exchange(m_stopPending, false))
            send(QStringLiteral("stop"));
    });
}

void UCIEngine::disarmWatchdog()
{
    if (m_watchdog) {
        m_watchdog->stop();
        m_watchdog->deleteLater();
    }
    m_watchdog = nullptr;
    m_watchdogStopSent = false;
}

void UCIEngine::handleTermination()
{
    if (m_device)
        m_device->disconnect(this);
    m_terminated = true;
    m_inputOpen = false;
    resolveAll(m_uciWaiters, WaitResult::terminated);
    resolveAll(m_readyWaiters, WaitResult::terminated);
    QPointer<EngineUpdateStream> stream = m_searchActive ? m_activeStream : nullptr;
    m_searchActive = false;
    m_activeStream = nullptr;
    m_searchPosition.reset();
    m_lastMainLineMove.reset();
    disarmWatchdog();
    resolveAll(m_searchDoneWaiters, WaitResult::done);
    if (stream)
        stream->fail(EngineError::terminated());
}

void UCIEngine::send(const QString& command)
{
    if (!m_inputOpen || !m_device || !m_device->isWritable())
        return;
    // Every command is built here from checked parts; a line break would smuggle in another.
    if (command.contains(QChar('\n')) || command.contains(QChar('\r')))
        return;
    emit commandSent(command);
    if (m_device)
        m_device->write(command.toUtf8() + '\n');
}

void UCIEngine::kill()
{
    if (m_process && m_process->state() != QProcess::NotRunning)
        m_process->kill();
    else if (m_device)
        m_device->close();
    handleTermination();
}

QCoro::Task<UCIEngine::WaitResult> UCIEngine::waitReady()
{
    if (m_terminated)
        co_return WaitResult::terminated;
    auto ready = enqueue(m_readyWaiters, true);
    send(QStringLiteral("isready"));
    co_return co_await ready;
}

QCoro::Task<void> UCIEngine::synchronize()
{
    QPointer<UCIEngine> self(this);
    const WaitResult result = co_await waitReady();
    if (!self || result == WaitResult::terminated)
        throw EngineError::terminated();
    if (result == WaitResult::timedOut) {
        kill();
        throw EngineError::terminated();
    }
}

QString UCIEngine::clampToRange(const AdvertisedOption& option, const QString& value)
{
    if (!option.range)
        return value;
    const auto number = UCIParser::parseInteger(stdstr(value));
    if (!number)
        return value;
    return QString::number(std::clamp(*number, option.range->min, option.range->max));
}

bool UCIEngine::advertises(const QString& name) const
{
    return m_advertised.contains(optionKey(name));
}

QCoro::Task<void> UCIEngine::setOption(QString name, QString value)
{
    QPointer<UCIEngine> self(this);
    if (!isSafeOptionName(name) || !isSafeOptionText(value))
        throw EngineError::failedToLaunch("invalid option text");
    // An option the engine never offered would be ignored by it, and a caller relying on it (a
    // strength limit) would never learn; it must hear so now.
    const auto advertised = m_advertised.constFind(optionKey(name));
    if (advertised == m_advertised.cend()) {
        if (m_terminated)
            throw EngineError::terminated();
        throw EngineError::unsupportedOption(stdstr(name));
    }
    name = advertised->name;
    value = clampToRange(*advertised, value);
    if (const auto it = m_options.constFind(name); it != m_options.cend() && *it == value)
        co_return;
    co_await stop();
    if (!self)
        throw EngineError::terminated();
    send(QStringLiteral("setoption name ") + name + QStringLiteral(" value ") + value);
    m_options.insert(name, value);
    co_await synchronize();
}

QCoro::Task<EngineUpdateStreamPtr> UCIEngine::search(SearchRequest request)
{
    QPointer<UCIEngine> self(this);
    if (m_terminated || !m_launched)
        throw EngineError::terminated();

    // The position is played out here, so every answer can be checked against it.
    std::optional<Position> searched;
    std::optional<QString> position;
    try {
        Position p = Position::fromFen(request.startFEN);
        for (const Move& m : request.moves)
            p = p.applying(m);
        position = qstr(request.positionText());
        searched = std::move(p);
    } catch (const FENError&) {
        // Reported on the stream, as an engine rejecting the position would.
    } catch (const MoveError&) {
    }

    co_await stop();
    if (!self)
        throw EngineError::terminated();
    // An engine without the option reports one line; callers take the lines that come (a review
    // then goes without second-best scores) rather than lose the search.
    if (advertises(QStringLiteral("MultiPV"))) {
        co_await setOption(QStringLiteral("MultiPV"), QString::number(request.multiPV));
        if (!self)
            throw EngineError::terminated();
    }
    // Another caller may have started a search while this one waited.
    while (m_searchActive) {
        auto done = enqueue(m_searchDoneWaiters, true);
        requestStop();
        const WaitResult result = co_await done;
        if (!self)
            throw EngineError::terminated();
        if (result == WaitResult::timedOut)
            kill();
    }
    if (m_terminated)
        throw EngineError::terminated();

    auto stream = std::make_unique<EngineUpdateStream>();
    if (!position) {
        stream->fail(EngineError::failedToLaunch("invalid position"));
        co_return stream;
    }
    const std::uint64_t id = ++m_activeSearchID;
    m_searchActive = true;
    m_activeStream = stream.get();
    m_searchPosition = std::move(searched);
    m_lastMainLineMove.reset();
    m_searchHeardFrom = false;
    m_stopPending = false;
    stream->setCancelHandler([self, id] {
        if (self && self->m_searchActive && self->m_activeSearchID == id)
            self->requestStop();
    });
    send(*position);
    send(qstr(request.limit.goText()));
    armWatchdog(request.limit, id);
    co_return stream;
}

QCoro::Task<void> UCIEngine::stop()
{
    QPointer<UCIEngine> self(this);
    if (!m_searchActive)
        co_return;
    auto done = enqueue(m_searchDoneWaiters, true);
    requestStop();
    const WaitResult result = co_await done;
    if (self && result == WaitResult::timedOut)
        kill();
}

QCoro::Task<void> UCIEngine::shutdown()
{
    QPointer<UCIEngine> self(this);
    co_await stop();
    if (!self)
        co_return;
    send(QStringLiteral("quit"));
    m_inputOpen = false;
    QPointer<QProcess> process = m_process;
    m_process = nullptr;
    m_launched = false;
    if (process && process->state() != QProcess::NotRunning) {
        Clock* clock = m_clock;
        co_await clock->sleep(quitGrace);
        if (process && process->state() != QProcess::NotRunning) {
            process->terminate();
            co_await clock->sleep(terminateGrace);
            if (process && process->state() != QProcess::NotRunning)
                process->kill();
        }
    }
}

} // namespace tolvera

#include "moc_uci_engine.cpp"
