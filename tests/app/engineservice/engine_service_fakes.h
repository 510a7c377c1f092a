#pragma once

#include "app/engineservice/engine_service.h"
#include "app/engineservice/server_analysis_source.h"
#include "app/engineservice/web_engine_route.h"
#include "engine/review_test_support.h"

#include <QCoroTimer>
#include <QTimer>

#include <deque>
#include <functional>

namespace tolvera::test {

// Candidates without the machine's own engines unless a test names one.
struct TestCandidates : EngineCandidates {
    std::optional<QString> external;
    int processors = 8;
    [[nodiscard]] std::optional<QString> locateExternal() const override { return external; }
    [[nodiscard]] int activeProcessorCount() const override { return processors; }
};

// A WebAssembly engine whose answers the test writes.
class FakeWebEngine final : public WebEngine {
    Q_OBJECT
public:
    using Answer = ScriptedEngine::Answer;
    explicit FakeWebEngine(Answer answer, bool failStart) : answer(std::move(answer)), failStart(failStart) {}

    Answer answer;
    bool failStart = false;
    bool terminated = false;
    bool shutDown = false;
    std::vector<SearchRequest> requests;
    std::vector<SearchRequest>* log = nullptr;
    int* shutdownTally = nullptr; // the route's count, which outlives engines the service deletes

    [[nodiscard]] bool isTerminated() const override { return terminated; }
    [[nodiscard]] QString name() const override { return QStringLiteral("Stockfish 19"); }
    QCoro::Task<void> start() override
    {
        co_await QCoro::sleepFor(std::chrono::milliseconds(1)); // a start takes a turn of the event loop
        if (failStart) {
            terminated = true;
            throw EngineError::terminated();
        }
        co_return;
    }
    QCoro::Task<void> setOption(QString, QString) override { co_return; }
    QCoro::Task<EngineUpdateStreamPtr> search(SearchRequest request) override
    {
        if (terminated)
            throw EngineError::terminated();
        requests.push_back(request);
        if (log)
            log->push_back(request);
        auto stream = std::make_unique<EngineUpdateStream>();
        if (answer)
            answer(*stream, request);
        co_return stream;
    }
    QCoro::Task<void> stop() override { co_return; }
    QCoro::Task<void> shutdown() override
    {
        shutDown = true;
        if (shutdownTally)
            ++*shutdownTally;
        co_return;
    }
};

// Answers every search at once with one line (the first legal move) and that move.
inline void answerFirstLegal(EngineUpdateStream& stream, const SearchRequest& request)
{
    Position position = Position::fromFen(request.startFEN);
    for (const Move& m : request.moves)
        position = position.applying(m);
    const auto legal = position.legalMoves();
    if (legal.empty()) {
        stream.push(EngineUpdate::makeBestMove(std::nullopt));
        return;
    }
    for (int pv = 1; pv <= request.multiPV; ++pv)
        stream.push(EngineUpdate::makeLine(line(pv, cp(30 - pv), {legal[std::size_t(pv - 1) % legal.size()]})));
    stream.push(EngineUpdate::makeBestMove(legal[0]));
}

// A web route whose engines and batch reviewer the test controls.
struct FakeWebRoute : WebEngineRoute {
    bool available = true;
    int failingStarts = 0;
    std::vector<QPointer<FakeWebEngine>> made;
    int shutdowns = 0; // of every engine made
    std::vector<QString> jobs;
    std::vector<SearchRequest> searches; // of every engine made
    std::function<ReviewOutcome(const QString& job)> reviewer = [](const QString&) {
        return ReviewOutcome{std::nullopt, true};
    };

    [[nodiscard]] bool isAvailable() const override { return available; }
    std::unique_ptr<WebEngine> createEngine(const QString&) override
    {
        auto engine = std::make_unique<FakeWebEngine>(answerFirstLegal, failingStarts > 0);
        if (failingStarts > 0)
            --failingStarts;
        engine->log = &searches;
        engine->shutdownTally = &shutdowns;
        made.emplace_back(engine.get());
        return engine;
    }
    QCoro::Task<ReviewOutcome> review(QString job, std::function<void(double)> progress,
                                      std::shared_ptr<WebReviewCancellation>) override
    {
        jobs.push_back(job);
        if (progress)
            progress(0.5);
        co_return reviewer(job);
    }
};

// The online client as the server-first engine sees it: lines scripted per request.
struct FakeServerSource : ServerAnalysisSource {
    bool usable = true;
    struct Request {
        QString fen;
        QStringList moves;
        EngineRequestLimit limit;
        int multiPV;
    };
    std::vector<Request> requests;
    int stops = 0;
    // What the server does with a new stream.
    std::function<void(ServerLineStream&)> serve;

    [[nodiscard]] bool canUseServerEngine() const override { return usable; }
    ServerLineStreamPtr analyze(const QString& fen, const QStringList& moves, const EngineRequestLimit& limit,
                                int multiPV) override
    {
        if (!usable)
            return nullptr;
        requests.push_back({fen, moves, limit, multiPV});
        auto stream = std::make_unique<ServerLineStream>();
        stream->setCancelHandler([this] { ++stops; });
        if (serve)
            serve(*stream);
        return stream;
    }
};

} // namespace tolvera::test
