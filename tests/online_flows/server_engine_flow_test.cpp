/*
 * Drives the analysis slot of an engine service whose first choice is the Stockfish run by the
 * test server. A registered player's client is wrapped in an OnlineAnalysisSource; one test
 * searches through the service's engine, the other calls the source directly and watches which
 * messages reach the server. The fixture keeps the service between the test body and TearDown,
 * where its engines are shut down before it is destroyed.
 */
#include "flow_fixture.h"

#include "app/engineservice/engine_service.h"
#include "app/engineservice/online_analysis_source.h"
#include "app/engineservice/remote_engine.h"
#include "app/engineservice/review_cache.h"
#include "engine/engine_test_support.h"
#include "engine/review_test_support.h"
#include "engine/uci_engine.h"

#include <QTemporaryDir>

namespace tolvera::test {
namespace {

// With no external engine to find, a search the server cannot take has to fall to the built-in
// engine, whatever is installed on the machine.
struct NoExternalEngine : EngineCandidates {
    [[nodiscard]] std::optional<QString> locateExternal() const override { return std::nullopt; }
    [[nodiscard]] int activeProcessorCount() const override { return 2; }
};

class ServerEngineFlowTest : public FlowTest {
protected:
    void TearDown() override
    {
        // Shutdown is asynchronous, so it is driven to its end before reset destroys the service.
        // A test that skipped or never asked for an engine has no service here.
        if (service)
            run(service->shutdownEngines());
        service.reset();
        drainEvents();
        FlowTest::TearDown();
    }

    // The source is set before the engine is requested. Only its address is passed on, so the
    // caller keeps the source alive while it uses the engine.
    ChessEngine& analysisEngine(OnlineAnalysisSource& source)
    {
        service = std::make_unique<EngineService>(std::make_shared<NoExternalEngine>(), cache, Clock::system());
        service->setServerEngineClient(&source);
        auto out = run(service->engine(EngineService::Slot::analysis));
        EXPECT_TRUE(out.finished());
        return *out.value->value();
    }

    QTemporaryDir dir;
    // Members are built in declaration order, so dir must stay above cache, which takes its path
    // from it.
    ReviewCache cache{dir.filePath(QStringLiteral("reviews.json"))};
    std::unique_ptr<EngineService> service;
};

TEST_F(ServerEngineFlowTest, ServerFirstEngineAnswersFromTheServersStockfish)
{
    if (!UCIEngine::locateExecutable())
        GTEST_SKIP() << "no stockfish";
    Player& ali = registered(QStringLiteral("ali"));
    OnlineAnalysisSource source(*ali);
    ASSERT_TRUE(source.canUseServerEngine());
    auto* engine = qobject_cast<RemoteFirstEngine*>(&analysisEngine(source));
    ASSERT_TRUE(engine);

    // Scholar's mate is one move away: the server's stockfish finds Qxf7#.
    const Game game = gameOf("e4 e5 Bc4 Nc6 Qh5 Nf6");
    // The last argument asks for two lines; the multipv check below depends on it.
    auto out = run(engine->search(SearchRequest(game, SearchLimit::makeDepth(8), 2)));
    ASSERT_TRUE(out.finished());
    auto stream = std::move(*out.value).value();
    const Collected collected = collect(*stream);
    ASSERT_FALSE(collected.error);
    ASSERT_TRUE(collected.last() && collected.last()->isBestMove());
    EXPECT_EQ(collected.last()->move->uci(), "h5f7");
    const auto lines = collected.lines();
    ASSERT_FALSE(lines.empty());
    EXPECT_TRUE(std::any_of(lines.begin(), lines.end(), [](const EngineLine& l) { return l.multipv == 2; }));

    // Signed out, the same engine answers from the built-in one.
    ali->disconnect();
    EXPECT_FALSE(source.canUseServerEngine());
    // The same engine object is searched again, so the choice between server and built-in engine
    // has to be made per search.
    auto local = run(engine->search(SearchRequest(game, SearchLimit::makeDepth(4), 1)));
    ASSERT_TRUE(local.finished());
    auto localStream = std::move(*local.value).value();
    const Collected fallback = collect(*localStream);
    EXPECT_TRUE(fallback.last() && fallback.last()->isBestMove());
}

TEST_F(ServerEngineFlowTest, DroppingTheStreamStopsTheServersAnalysis)
{
    if (!UCIEngine::locateExecutable())
        GTEST_SKIP() << "no stockfish";
    Player& ali = registered(QStringLiteral("ali"));
    OnlineAnalysisSource source(*ali);
    // Three seconds of thinking time leave the analysis running when the stream is dropped.
    auto stream = source.analyze(QString::fromStdString(Position::start().fen()), {},
                                 EngineRequestLimit::Movetime{3000}, 1);
    ASSERT_TRUE(stream);
    // Counting first means that only a stop sent after this point satisfies the wait.
    const int stopsBefore = server.received<ClientMessage::StopAnalysis>();
    stream.reset();
    ASSERT_TRUE(until([&] { return server.received<ClientMessage::StopAnalysis>() > stopsBefore; }));
    // A new request right after is served: the stopped one no longer counts against the cap.
    auto again = source.analyze(QString::fromStdString(Position::start().fen()), {}, EngineRequestLimit::Depth{4}, 1);
    ASSERT_TRUE(again);
    auto third = source.analyze(QString::fromStdString(Position::start().fen()), {}, EngineRequestLimit::Depth{4}, 1);
    ASSERT_TRUE(third);
    // The stream is a parameter because parameters are copied into the coroutine frame, while a
    // capture lives only as long as the lambda object. A server error becomes a line, so the
    // failed check can print its reason.
    auto lines = run([](ServerLineStream* s) -> QCoro::Task<QStringList> {
        QStringList out;
        try {
            while (auto line = co_await s->next())
                out.append(*line);
        } catch (const ServerAnalysisError& e) {
            out.append(QStringLiteral("error: ") + e.reason());
        }
        co_return out;
    }(third.get()));
    ASSERT_TRUE(lines.finished());
    ASSERT_FALSE(lines.value->value().isEmpty());
    EXPECT_FALSE(lines.value->value().first().startsWith(QStringLiteral("error"))) << lines.value->value().first().toStdString();
    EXPECT_TRUE(lines.value->value().last().startsWith(QStringLiteral("bestmove")));
}

} // namespace
} // namespace tolvera::test
