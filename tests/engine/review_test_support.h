/*
 * Gives tests a chess engine that runs in-process from a script, with shorthand for building
 * lines, moves, scores and games. A search first checks for a planned failure, then records the
 * request, wires a cancel counter to a new stream and lets the test's callback write to it before
 * the caller receives it. Tests steer the engine through its public fields and read the recorded
 * calls and counters back from the same object.
 */
#pragma once

#include "core/game.h"
#include "engine/chess_engine.h"

#include <QPointer>

#include <algorithm>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace tolvera::test {

// An engine whose answers the test writes: each search hands its stream to `answer`, which may
// push updates at once, keep the stream to feed later, or leave it hanging.
class ScriptedEngine final : public ChessEngine {
public:
    using Answer = std::function<void(EngineUpdateStream& stream, const SearchRequest& request)>;

    explicit ScriptedEngine(Answer answer = {}) : answer(std::move(answer)) {}

    Answer answer;
    std::vector<std::pair<QString, QString>> options;
    std::vector<SearchRequest> requests;
    std::optional<EngineError> failOptions;
    std::vector<QString> missingOptions; // refused as an engine without them would
    std::optional<EngineError> failSearch;
    int stops = 0;
    int cancels = 0;
    // Weak pointers, because the caller of search owns the stream; an entry turns null once its
    // stream is destroyed.
    std::vector<QPointer<EngineUpdateStream>> streams;

    [[nodiscard]] QString name() const override { return QStringLiteral("Scripted"); }
    QCoro::Task<void> start() override { co_return; }
    QCoro::Task<void> setOption(QString name, QString value) override
    {
        if (failOptions)
            throw *failOptions;
        // Both refusals come before the option is recorded, so the options list holds accepted
        // settings only.
        if (std::find(missingOptions.begin(), missingOptions.end(), name) != missingOptions.end())
            throw EngineError::unsupportedOption(name.toStdString());
        options.emplace_back(std::move(name), std::move(value));
        co_return;
    }
    QCoro::Task<EngineUpdateStreamPtr> search(SearchRequest request) override
    {
        if (failSearch)
            throw *failSearch;
        requests.push_back(request);
        auto stream = std::make_unique<EngineUpdateStream>();
        // The stream may outlive the engine, so the handler checks a weak pointer before counting.
        stream->setCancelHandler([self = QPointer<ScriptedEngine>(this)] {
            if (self)
                ++self->cancels;
        });
        streams.emplace_back(stream.get());
        if (answer)
            answer(*stream, request);
        co_return stream;
    }
    QCoro::Task<void> stop() override
    {
        ++stops;
        co_return;
    }
    QCoro::Task<void> shutdown() override { co_return; }
};

inline EngineLine line(int multipv, EngineScore score, std::vector<Move> moves, int depth = 10)
{
    EngineLine l;
    l.multipv = multipv;
    l.depth = depth;
    l.score = score;
    l.moves = std::move(moves);
    return l;
}

inline Move uci(const char* text)
{
    // The text must be a valid move, since the result is dereferenced unchecked.
    return *Move::fromUci(text);
}

inline EngineScore cp(std::int64_t c)
{
    return EngineScore::makeCentipawns(c);
}

inline EngineScore mate(std::int64_t n)
{
    return EngineScore::makeMate(n);
}

// A game from SAN moves separated by blanks.
inline Game gameOf(const std::string& sans, const std::string& fen = {})
{
    Game game = fen.empty() ? Game() : Game(Position::fromFen(fen));
    std::size_t i = 0;
    while (i < sans.size()) {
        // The min turns "not found" into the end of the text, so the last move needs no trailing
        // blank. For "e4 e5" the ends are 2 and 5; doubled blanks give an empty word, which is
        // skipped.
        const std::size_t end = std::min(sans.find(' ', i), sans.size());
        if (end > i)
            game.playSan(sans.substr(i, end - i));
        i = end + 1;
    }
    return game;
}

} // namespace tolvera::test
