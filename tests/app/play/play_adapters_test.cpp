/*
 * Checks the adapters that tie a local game to the rest of the app: the recorder writes into the
 * game history, and the game source passes bot moves, evaluations and reviews on to the engine
 * service. No external engine is offered, so the service answers with its built-in one. Each
 * request is a task that run drives to its end before the answer is looked at.
 */
#include "app/engineservice/engine_service.h"
#include "app/engineservice/review_cache.h"
#include "app/history/game_history.h"
#include "engine/engine_test_support.h"
#include "local_play_adapters.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace tolvera;
using namespace tolvera::test;

namespace {
// No external engine: the built-in one serves.
struct BuiltInOnly : EngineCandidates {
    [[nodiscard]] std::optional<QString> locateExternal() const override { return std::nullopt; }
};

Game playedGame(std::initializer_list<const char*> sans)
{
    Game game;
    for (const char* san : sans)
        game.playSan(san);
    return game;
}
} // namespace

TEST(PlayAdaptersTest, RecordedGameIsInTheHistoryFile)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("history.json");
    const QDateTime date = QDateTime::fromString("2025-03-05T10:00:00Z", Qt::ISODate);
    const GameRecord record = makeGameRecord(playedGame({"f3", "e5", "g4", "Qh4#"}), "Siz", "Bot", 0, 1200,
                                             "Bot bilan o'yin", date, true);
    {
        // The scope ends the first history before the file is read again, so the second one can
        // know the game only from disk.
        GameHistory history(path);
        HistoryGameRecorder recorder(history);
        recorder.record(record);
        ASSERT_EQ(history.count(), 1);
    }
    GameHistory reread(path);
    ASSERT_EQ(reread.count(), 1);
    const SavedGame& saved = reread.games().front();
    EXPECT_EQ(saved.id, record.id);
    EXPECT_EQ(saved.pgn, record.pgn);
    EXPECT_EQ(saved.result, "0-1");
    EXPECT_EQ(saved.black, "Bot");
    EXPECT_EQ(saved.blackRating, 1200);
    EXPECT_EQ(saved.moveCount, 4);
    EXPECT_EQ(saved.userIsWhite, std::optional<bool>(true));
    // The result is 0-1 and the user was White, hence a loss.
    EXPECT_EQ(saved.outcome(), SavedGame::Outcome::loss);
}

TEST(PlayAdaptersTest, BuiltInEngineAnswersBotMovesEvaluationsAndReviews)
{
    QTemporaryDir dir;
    ReviewCache cache(dir.filePath("reviews.json"));
    EngineService service(std::make_shared<BuiltInOnly>(), cache, Clock::system());
    EngineServiceGameSource source(service);
    const Game game = playedGame({"e4", "e5"});

    auto move = run(source.botMove({game, BotLevel::all().front().strength, Millis(0), false}));
    ASSERT_TRUE(move.finished());
    // The outer optional holds the task's result, the inner one the move, which may be missing.
    // Both must be filled before the dereference below.
    ASSERT_TRUE(move.value->has_value() && move.value->value().has_value());
    EXPECT_TRUE(game.position().isLegal(*move.value->value()));
    ChessEngine* first = service.engineInSlot(EngineService::Slot::bot);
    ASSERT_NE(first, nullptr);

    // A request after a failure starts over with a new bot engine.
    auto again = run(source.botMove({game, BotLevel::all().front().strength, Millis(0), true}));
    ASSERT_TRUE(again.finished());
    EXPECT_TRUE(again.value->has_value() && again.value->value().has_value());

    auto evaluation = run(source.evaluate(game, 6));
    ASSERT_TRUE(evaluation.finished());
    EXPECT_TRUE(evaluation.value->has_value() && evaluation.value->value().has_value());

    // The review has seven plies to go through, so it is given 60 s.
    auto review = run(source.review(playedGame({"e4", "e5", "Qh5", "Nc6", "Bc4", "Nf6", "Qxf7#"}), 4), std::chrono::seconds(60));
    ASSERT_TRUE(review.finished());
    EXPECT_TRUE(review.value->has_value() && review.value->value().has_value());
    // Engines are stopped and queued events handled while the service and its cache still exist.
    run(service.shutdownEngines());
    drainEvents();
}
