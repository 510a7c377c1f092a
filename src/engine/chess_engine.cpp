/*
 * Writes searches as UCI commands, renders scores, and carries a search's updates from its
 * producer to one reader. A stream combines a queue, an open flag and a slot for one suspended
 * reader. The producer's calls change the queue or the flag first and then wake the reader through
 * the event loop, where next() looks at the state again and hands over what it finds. bestMove is
 * a simple reader built on the same path.
 */
#include "engine/chess_engine.h"

#include "core/game.h"
#include "core/position.h"

#include <QPointer>

#include <cinttypes>
#include <climits>
#include <cmath>
#include <cstdio>

namespace tolvera {

namespace {

constexpr const char* minusSign = "\xE2\x88\x92"; // U+2212

} // namespace

std::string SearchLimit::goText() const
{
    switch (kind) {
    case Kind::depth:
        return "go depth " + std::to_string(depth);
    case Kind::movetime:
        return "go movetime " + std::to_string(milliseconds);
    case Kind::depthWithin:
        return "go depth " + std::to_string(depth) + " movetime " + std::to_string(milliseconds);
    case Kind::nodes:
        return "go nodes " + std::to_string(nodes);
    case Kind::infinite:
        // Leaves the switch for the return at the end, which also covers a value outside the enum.
        break;
    }
    return "go infinite";
}

// Parameters hide the members of the same name, so any code added to the body would see the
// moved-from strings and lists.
SearchRequest::SearchRequest(std::string startFEN, std::vector<Move> moves, SearchLimit limit, int multiPV)
    : startFEN(std::move(startFEN)), moves(std::move(moves)), limit(limit), multiPV(std::max(multiPV, 1))
{
}

// Delegating keeps the lower bound on multiPV in one place.
SearchRequest::SearchRequest(const Game& game, SearchLimit limit, int multiPV)
    : SearchRequest(game.startingPosition().fen(), game.moves(), limit, multiPV)
{
}

// The moves are appended as given, without being tried on the position.
std::string SearchRequest::positionText() const
{
    std::string text = "position fen " + Position::fromFen(startFEN).fen();
    if (!moves.empty()) {
        text += " moves";
        for (const Move& m : moves) {
            text += ' ';
            text += m.uci();
        }
    }
    return text;
}

double EngineScore::winPercent() const
{
    if (kind == Kind::mate)
        return value > 0 ? 100.0 : 0.0;
    // A logistic curve around 50: a score of 0 gives 50, +100 about 59.1 and -100 about 40.9.
    return 50.0 + 50.0 * (2.0 / (1.0 + std::exp(-0.00368208 * double(value))) - 1.0);
}

std::string EngineScore::text() const
{
    // A mate value of 0 means being mated and takes the minus, while 0 centipawns is shown as
    // "+0.00".
    const bool negative = kind == Kind::mate ? value <= 0 : value < 0;
    std::string out = negative ? minusSign : (kind == Kind::mate ? "" : "+");
    char buffer[48];
    if (kind == Kind::mate) {
        // Negation is done unsigned because the lowest int64 has no positive counterpart.
        const std::uint64_t magnitude =
            value < 0 ? std::uint64_t(0) - std::uint64_t(value) : std::uint64_t(value);
        std::snprintf(buffer, sizeof buffer, "M%" PRIu64, magnitude);
    } else {
        std::snprintf(buffer, sizeof buffer, "%.2f", std::fabs(double(value)) / 100.0);
    }
    return out + buffer;
}

EngineScore EngineScore::negated() const
{
    return {kind, value == INT64_MIN ? INT64_MAX : -value};
}

// The message is built here so that what() can return a pointer without allocating. It uses m_text
// because the parameter has already been moved from.
EngineError::EngineError(Kind kind, std::string text) : m_kind(kind), m_text(std::move(text))
{
    switch (kind) {
    case Kind::failedToLaunch:
        m_what = "engine failed to launch: " + m_text;
        break;
    case Kind::notFound:
        m_what = "engine not found";
        break;
    case Kind::terminated:
        m_what = "engine terminated";
        break;
    case Kind::unsupportedPlatform:
        m_what = "engine unsupported on this platform";
        break;
    case Kind::unsupportedOption:
        m_what = "engine has no option " + m_text;
        break;
    case Kind::invalidBestMove:
        m_what = "engine named no legal move: " + m_text;
        break;
    }
}

EngineUpdateStream::EngineUpdateStream(QObject* parent) : QObject(parent) {}

EngineUpdateStream::~EngineUpdateStream()
{
    if (m_open && m_onCancel) {
        // Closing the stream and moving the handler out first means that a push, finish or fail
        // made by the handler does nothing.
        m_open = false;
        auto handler = std::move(m_onCancel);
        handler();
    }
}

// Parks the reader by storing its handle. There is one slot, so a second waiting reader would
// displace the first.
struct EngineUpdateStream::Wake {
    EngineUpdateStream* stream;
    bool await_ready() const noexcept { return false; }
    void await_suspend(std::coroutine_handle<> handle) noexcept { stream->m_reader = handle; }
    void await_resume() const noexcept {}
};

QCoro::Task<std::optional<EngineUpdate>> EngineUpdateStream::next()
{
    // A loop, because tryNext() may empty the queue between the wake-up being queued and the
    // reader running.
    while (m_queue.empty() && m_open)
        co_await Wake{this};
    co_return tryNext();
}

void EngineUpdateStream::wakeReader()
{
    // Taking the handle out of the slot ensures one resume per wait, even if several updates
    // arrive before the event loop runs. The queued call belongs to this object, so Qt drops it if
    // the stream is destroyed first.
    if (auto reader = std::exchange(m_reader, {}))
        QMetaObject::invokeMethod(this, [reader] { reader.resume(); }, Qt::QueuedConnection);
    emit updatesAvailable();
}

std::optional<EngineUpdate> EngineUpdateStream::tryNext()
{
    if (!m_queue.empty()) {
        EngineUpdate u = std::move(m_queue.front());
        m_queue.pop_front();
        return u;
    }
    // Checked after the queue, so earlier updates are still delivered. The error is kept and
    // thrown again on later calls.
    if (!m_open && m_error)
        throw *m_error;
    return std::nullopt;
}

bool EngineUpdateStream::atEnd() const
{
    return !m_open && m_queue.empty();
}

void EngineUpdateStream::push(EngineUpdate update)
{
    if (!m_open)
        return;
    // Read before the update is moved into the queue.
    const bool last = update.isBestMove();
    m_queue.push_back(std::move(update));
    if (last)
        m_open = false;
    wakeReader();
}

void EngineUpdateStream::finish()
{
    if (!m_open)
        return;
    m_open = false;
    wakeReader();
}

void EngineUpdateStream::fail(const EngineError& error)
{
    if (!m_open)
        return;
    m_open = false;
    // Stored before waking, since a slot on updatesAvailable() may call tryNext() at once.
    m_error = error;
    wakeReader();
}

QCoro::Task<std::optional<Move>> ChessEngine::bestMove(SearchRequest request)
{
    EngineUpdateStreamPtr stream = co_await search(std::move(request));
    while (auto update = co_await stream->next()) {
        // push() has already closed the stream by the time this update is read, so destroying it
        // on return does not call the cancel handler.
        if (update->isBestMove())
            co_return update->move;
    }
    co_return std::nullopt;
}

} // namespace tolvera

#include "moc_chess_engine.cpp"
