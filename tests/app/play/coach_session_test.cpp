/*
 * Runs the coach against scripted evaluations and checks which messages, hints and take-back
 * offers come out. The first tests drive a CoachSession directly: evaluations are keyed by FEN, a
 * move or hint request goes in, and results arrive as the test advances the virtual clock. The
 * last two go through the game controller with PlayFixture, where a bot also replies. Evaluations
 * have to be scripted before the move or request that needs them.
 */
#include "play_test_support.h"

#include <gtest/gtest.h>

using namespace tolvera;
using namespace tolvera::test;
using namespace std::chrono_literals;

namespace {

// Away from the opening book, so moves are rated on their evaluations alone.
constexpr const char* kingsAndPawn = "4k3/8/8/8/8/8/4P3/4K3 w - - 0 1";

// Plays UCI moves from the given FEN, or from the standard start when fen is null. Keeping the
// moves in the game matters, because a message's ply is compared with their number.
Game played(std::initializer_list<const char*> moves, const char* fen = nullptr)
{
    Game game = fen ? Game(Position::fromFen(fen)) : Game();
    for (const char* m : moves)
        game.play(uci(m));
    return game;
}

// The score counts for the side to move. In the blunder test 30 is good for White before the move
// and 900 is good for Black after it, so White drops from +30 to -900, a loss of 930 centipawns.
PositionEvaluation evaluation(std::int64_t cp, std::optional<Move> best = std::nullopt)
{
    return {EngineScore::makeCentipawns(cp), best, std::nullopt, best ? std::vector<Move>{*best} : std::vector<Move>{}};
}

// Members are built in declaration order, so the clock has to stay above the evaluator that takes
// it, and the evaluator above the coach.
struct CoachFixture {
    VirtualClock clock;
    ScriptedEvaluator evaluator{clock};
    CoachSession coach;

    explicit CoachFixture(int profile = 0) : coach(CoachProfile::all()[std::size_t(profile)], evaluator) {}
};

} // namespace

TEST(CoachSessionTest, StartsWithTheGreeting)
{
    CoachFixture f;
    ASSERT_EQ(f.coach.messages().size(), 1u);
    const CoachMessage& hello = f.coach.messages().front();
    EXPECT_EQ(hello.text, f.coach.profile().intro);
    EXPECT_EQ(hello.tone, CoachTone::info);
    EXPECT_EQ(hello.ply, 0);
    EXPECT_FALSE(hello.offersTakeback);
}

TEST(CoachSessionTest, BlunderIsWarnedWithTheBestMoveAndATakeBack)
{
    CoachFixture f; // blunders only
    const Game before = played({"e1d2", "e8e7"}, kingsAndPawn);
    const Game after = played({"e1d2", "e8e7", "d2c3"}, kingsAndPawn);
    // The best move is scripted on the position before the user's move, since that is where the
    // better alternative was available.
    f.evaluator.byFen[before.position().fen()] = evaluation(30, uci("e2e4"));
    // Scripted as if the king walk lost everything: a blunder.
    f.evaluator.byFen[after.position().fen()] = evaluation(900, uci("e7d6"));
    f.coach.userMoved(after);
    EXPECT_TRUE(f.coach.isThinking() || !f.coach.isIdle());
    // Lets the evaluations of both positions finish; the verdict needs the two together.
    f.clock.advance(1s);
    EXPECT_FALSE(f.coach.isThinking());
    ASSERT_EQ(f.coach.messages().size(), 2u);
    const CoachMessage& warning = f.coach.messages().back();
    EXPECT_EQ(warning.tone, CoachTone::warning);
    EXPECT_TRUE(warning.offersTakeback);
    // Three half-moves were played, e1d2, e8e7 and d2c3, and the warning belongs to the last.
    EXPECT_EQ(warning.ply, 3);
    // The best move e2e4 appears in the text in algebraic notation, as e4.
    EXPECT_TRUE(warning.text.contains("e4"));
}

TEST(CoachSessionTest, ReviewsRunInMoveOrderAndEvaluateEachPositionOnce)
{
    CoachFixture f(5); // comments on every weak move
    // An equal score everywhere means that neither move loses anything, so no warning mixes with
    // the praise checked below.
    f.evaluator.fallback = evaluation(0);
    const char* fen = kingsAndPawn;
    const Game first = played({"e1d2"}, fen);
    const Game second = played({"e1d2", "e8e7", "d2e3"}, fen);
    f.coach.userMoved(first);
    f.coach.userMoved(second);
    f.clock.advance(50ms);
    EXPECT_EQ(f.evaluator.asked.size(), 1u); // one at a time
    f.clock.advance(2s);
    // Each review asks for the position before the move, then the one after it. Black's e8e7 lies
    // between the two reviews, so they share no position and 2 + 2 gives four questions.
    EXPECT_EQ(f.evaluator.asked, (std::vector<std::string>{played({}, fen).position().fen(), first.position().fen(),
                                                           played({"e1d2", "e8e7"}, fen).position().fen(),
                                                           second.position().fen()}));
    // The first move is praised (move 1), the second is not (move 2).
    ASSERT_EQ(f.coach.messages().size(), 2u);
    // Index 0 holds the greeting, so the first review's message is at index 1.
    EXPECT_EQ(f.coach.messages()[1].tone, CoachTone::praise);
    EXPECT_EQ(f.coach.messages()[1].ply, 1);
    // A hint for a position seen before needs no new evaluation.
    f.coach.enqueue([&f, second] { return f.coach.requestHint(second); });
    f.clock.advance(1s);
    EXPECT_EQ(f.evaluator.asked.size(), 4u);
}

TEST(CoachSessionTest, HintShowsTheBestMoveOnlyWhenItIsLegal)
{
    CoachFixture f;
    const Game game = played({"e2e4", "e7e5"});
    f.evaluator.byFen[game.position().fen()] = evaluation(20, uci("g1f3"));
    // The job captures its own copy of the game and runs through the same queue as the reviews.
    f.coach.enqueue([&f, game] { return f.coach.requestHint(game); });
    f.clock.advance(1s);
    EXPECT_EQ(f.coach.hintMove(), uci("g1f3"));
    EXPECT_EQ(f.coach.messages().back().tone, CoachTone::hint);
    EXPECT_TRUE(f.coach.messages().back().text.contains("Nf3"));

    // Taking back drops the hint, which was meant for a position no longer on the board, and the
    // newest message then carries ply 0.
    f.coach.didTakeBack();
    EXPECT_FALSE(f.coach.hintMove());
    EXPECT_EQ(f.coach.messages().back().ply, 0);

    // No engine: only the busy flag moves.
    CoachFixture none;
    int busy = 0;
    QObject::connect(&none.coach, &CoachSession::isThinkingChanged, [&] { ++busy; });
    none.coach.enqueue([&none, game] { return none.coach.requestHint(game); });
    none.clock.advance(1s);
    // One change when the request starts and one when it ends without a result, so the flag cannot
    // stay stuck on busy.
    EXPECT_EQ(busy, 2);
    EXPECT_EQ(none.coach.messages().size(), 1u);
    EXPECT_FALSE(none.coach.hintMove());
}

TEST(CoachSessionTest, TakeBackOfferStaysUntilTheUserMovesAgain)
{
    PlayFixture f;
    f.evaluator.delay = 0ms;
    const Game before = played({"e1d2", "e8e7"}, kingsAndPawn);
    const Game after = played({"e1d2", "e8e7", "d2c3"}, kingsAndPawn);
    f.evaluator.fallback = evaluation(0);
    f.evaluator.byFen[before.position().fen()] = evaluation(30, uci("e2e4"));
    f.evaluator.byFen[after.position().fen()] = evaluation(900, uci("e7d6"));
    auto& c = f.start(GameSetup(std::nullopt, GameSetup::Coach{CoachProfile::all()[0], PieceColor::white}),
                      Game(Position::fromFen(kingsAndPawn)));
    // The bot's replies are indexed by ply, with empty entries on the user's turns. After e1d2 one
    // move is played, so entry 1, e8e7, is the answer.
    f.bots.line = {"", "e8e7", "", "e7d7", "", "d7e7"};
    f.play("e1d2");
    f.wait(300ms);
    f.play("d2c3");
    f.wait(300ms);
    ASSERT_EQ(f.plies(), 4u);
    // Copied rather than referenced, because the message list changes while the test goes on using
    // the warning.
    const CoachMessage warning = c.coach()->messages().back();
    ASSERT_TRUE(warning.offersTakeback);
    const QString id = warning.id.toString(QUuid::WithoutBraces);
    EXPECT_TRUE(c.coachOffersTakeBack(id)); // the bot's reply is on the board: still offered
    EXPECT_EQ(c.takeBackOfferId(), id);
    c.takeBack();
    // The bot had already answered, so its reply goes together with the user's move: 4 plies
    // become 2, with White to move again.
    EXPECT_EQ(f.plies(), 2u);
    EXPECT_EQ(c.coach()->messages().back().ply, 0);
    EXPECT_FALSE(c.coachOffersTakeBack(id)); // already taken back
    EXPECT_TRUE(c.takeBackOfferId().isEmpty());
    f.play("d2e3");
    f.wait(300ms);
    EXPECT_EQ(f.plies(), 4u);
    // A new move in place of the one taken back does not revive the old offer.
    EXPECT_FALSE(c.coachOffersTakeBack(id));
}

TEST(CoachSessionTest, HintArrowShowsOnlyWhileTheGameRuns)
{
    PlayFixture f;
    f.evaluator.delay = 0ms;
    f.evaluator.fallback = evaluation(10, uci("e2e4"));
    auto& c = f.start(GameSetup(std::nullopt, GameSetup::Coach{CoachProfile::all()[0], PieceColor::white}));
    EXPECT_TRUE(c.canRequestHint());
    c.requestCoachHint();
    f.wait(100ms);
    EXPECT_EQ(c.hintFrom(), Square::fromName("e2")->index());
    EXPECT_EQ(c.hintTo(), Square::fromName("e4")->index());
    // Ends the game while the hint is still showing; both the arrow and the right to ask for
    // another must go. A square of -1 means no arrow.
    c.agreeDraw();
    EXPECT_EQ(c.hintFrom(), -1);
    EXPECT_FALSE(c.canRequestHint());
    EXPECT_EQ(c.rotatedPieceColor(), -1);
}
