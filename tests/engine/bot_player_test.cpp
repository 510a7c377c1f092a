/*
 * Tests how a bot arrives at its move. BotMovePicker turns engine lines into a move with random
 * draws, and BotPlayer surrounds it: it sets the strength options, sends one search and checks the
 * answer against the legal moves. Picker tests feed in fixed draws, so each random step can be
 * worked out by hand; the first draw decides on a blunder and the second chooses the move. Player
 * tests use a scripted engine that records options and requests and plays back a prepared reply.
 */
#include "engine/bot_player.h"
#include "engine_test_support.h"
#include "review_test_support.h"

#include <gtest/gtest.h>

#include <map>
#include <random>

using namespace tolvera;
using namespace tolvera::test;

namespace {

// A generator that replays fixed unit draws, to steer the picker exactly.
struct Draws {
    // Handed out in order. A draw past the end makes at() throw, so a test also fails when the
    // picker draws more often than planned.
    std::vector<double> values;
    std::size_t next = 0;
    int used = 0;
    BotRandom random();
    using result_type = std::uint64_t;
    // The limits, result_type and the call operator make this a standard random bit generator over
    // the full 64-bit range.
    static constexpr result_type min() { return 0; }
    static constexpr result_type max() { return ~result_type(0); }
    result_type operator()()
    {
        ++used;
        const double v = values.at(next++);
        // The factor is 2^64 - 2048, the largest double below 2^64. Even a value of 1 then fits
        // the result type, where scaling by 2^64 would be undefined on conversion.
        return result_type(v * 18446744073709549568.0);
    }
};

// The returned object draws through this one, as the counts checked afterwards show, so it must
// not outlive it.
BotRandom Draws::random()
{
    return BotRandom(*this);
}

MoveList legalAt(const Game& game)
{
    return game.position().legalMoves();
}

HumanLikeStyle style(int depth, int candidates, double temperature, double blunderChance)
{
    return {depth, candidates, temperature, blunderChance};
}

} // namespace

TEST(BotMovePickerTest, BlunderDrawAndFallbacks)
{
    const MoveList legal = Position().legalMoves();
    const std::vector<EngineLine> lines{line(1, cp(30), {uci("e2e4")})};

    // With chance 0 even a first draw of 0.999 is no blunder, and the second draw has one line to
    // choose from.
    Draws never{{0.999, 0.5}};
    auto r1 = never.random();
    EXPECT_EQ(BotMovePicker::pick(lines, legal, style(1, 3, 1, 0), r1), uci("e2e4"));

    // Chance 1: the second draw picks legal move floor(0.51 * 20) = 10.
    Draws always{{0.0, 0.51}};
    auto r2 = always.random();
    EXPECT_EQ(BotMovePicker::pick(lines, legal, style(1, 3, 1, 1), r2), legal[10]);
    EXPECT_EQ(always.used, 2);

    // No usable line: empty, illegal or unknown first moves give a random legal move.
    const std::vector<EngineLine> unusable{line(1, cp(900), {}), line(2, cp(800), {uci("e2e5")})};
    // 0.9 is not below the chance of 0.5, so this is no blunder. The second draw is used for the
    // fallback instead, and 0.0 gives the first legal move.
    Draws draws{{0.9, 0.0}};
    auto r3 = draws.random();
    EXPECT_EQ(BotMovePicker::pick(unusable, legal, style(1, 3, 1, 0.5), r3), legal[0]);

    MoveList none;
    // No draws are supplied: without legal moves the picker must return before it asks for one.
    Draws unused{{}};
    auto r4 = unused.random();
    EXPECT_FALSE(BotMovePicker::pick(lines, none, style(1, 3, 1, 1), r4));
    EXPECT_EQ(unused.used, 0);
}

TEST(BotMovePickerTest, WeightedChoice)
{
    const MoveList legal = Position().legalMoves();
    const std::vector<EngineLine> lines{line(1, cp(50), {uci("e2e4")}), line(2, cp(50), {uci("d2d4")}),
                                        line(3, cp(-50), {uci("g1f3")})};
    // Temperature 100: weights 1, 1, e^-1 (total 2.3679); the draw times the total walks the list.
    const double total = 2 + std::exp(-1.0);
    // The draws sit just beside the borders: a product of 0.99 is still in the first line, 1.01 in
    // the second and 2.01 in the third.
    const std::vector<std::pair<double, const char*>> cases{
        {0.0, "e2e4"}, {0.99 / total, "e2e4"}, {1.01 / total, "d2d4"}, {2.01 / total, "g1f3"}, {0.9999, "g1f3"}};
    for (const auto& [u, expected] : cases) {
        // The first draw, 0.5, is above the blunder chance of 0.1, so u alone decides between the
        // lines.
        Draws d{{0.5, u}};
        auto r = d.random();
        EXPECT_EQ(BotMovePicker::pick(lines, legal, style(2, 3, 100, 0.1), r), uci(expected)) << u;
    }
    // Temperature below 1 acts as 1: a line 100 cp worse is practically never played.
    for (const double t : {0.0, 0.5, 1.0}) {
        // At temperature 1 the worse line weighs e^-100, too little to change a total of 1, so
        // even a draw this close to the end stays on the first line. Without the floor,
        // temperature 0 would divide by zero.
        Draws d{{0.5, 0.999999}};
        auto r = d.random();
        EXPECT_EQ(BotMovePicker::pick({line(1, cp(100), {uci("e2e4")}), line(2, cp(0), {uci("d2d4")})}, legal,
                                      style(2, 3, t, 0), r),
                  uci("e2e4"))
            << t;
    }
}

TEST(BotMovePickerTest, MateShortcut)
{
    const MoveList legal = Position().legalMoves();
    const std::vector<EngineLine> lines{line(1, cp(50), {uci("e2e4")}), line(2, mate(3), {uci("d2d4")}),
                                        line(3, mate(1), {uci("g1f3")})};
    Draws d{{0.5}};
    auto r = d.random();
    EXPECT_EQ(BotMovePicker::pick(lines, legal, style(1, 3, 1, 0), r), uci("d2d4"));
    EXPECT_EQ(d.used, 1); // no second draw

    // Depth 0 skips the shortcut; being mated weighs nearly nothing.
    Draws d0{{0.5, 0.0}};
    auto r0 = d0.random();
    EXPECT_EQ(BotMovePicker::pick({line(1, mate(0), {uci("g1f3")}), line(2, cp(0), {uci("e2e4")})}, legal,
                                  style(0, 3, 1, 0), r0),
              uci("e2e4"));
}

TEST(BotMovePickerTest, SeededChoicesRepeat)
{
    const MoveList legal = Position().legalMoves();
    const std::vector<EngineLine> lines{line(1, cp(20), {uci("e2e4")}), line(2, cp(10), {uci("d2d4")}),
                                        line(3, cp(0), {uci("c2c4")})};
    // Each call starts a new generator from the seed and passes it through 50 picks, so the result
    // depends on the seed and on how many draws each pick uses.
    const auto run = [&](unsigned seed) {
        std::mt19937_64 generator(seed);
        BotRandom random(generator);
        std::vector<Move> out;
        for (int i = 0; i < 50; ++i)
            out.push_back(*BotMovePicker::pick(lines, legal, style(4, 3, 30, 0.2), random));
        return out;
    };
    EXPECT_EQ(run(7), run(7));
    // The seeds are fixed, so this comparison gives the same answer on each run and cannot fail
    // now and then by chance.
    EXPECT_NE(run(7), run(8));
}

TEST(BotPlayerTest, OptionsAndRequests)
{
    const Game game = gameOf("e4 e5");
    // The generator lives on this lambda's stack, which is enough because run takes the search to
    // its end before returning.
    const auto play = [&](BotStrength strength, ScriptedEngine& engine) {
        std::mt19937_64 generator(1);
        return run(BotPlayer::chooseMove(game, strength, &engine, BotRandom(generator)));
    };
    using Options = std::vector<std::pair<QString, QString>>;
    // Ratings are held between 1320 and 3190: 1000 is raised, 3500 is lowered and 2000 passes
    // unchanged.
    const std::vector<std::pair<int, QString>> elos{{1000, "1320"}, {3500, "3190"}, {2000, "2000"}};
    for (const auto& [elo, sent] : elos) {
        ScriptedEngine engine([](EngineUpdateStream& s, const SearchRequest&) {
            s.push(EngineUpdate::makeBestMove(uci("g1f3")));
        });
        const auto out = play(BotStrength::makeLimited(elo, 300), engine);
        ASSERT_TRUE(out.finished());
        EXPECT_EQ(*out.value, uci("g1f3"));
        // The order counts as well as the values. The skill level is put back to 20 first, so a
        // level left in the engine cannot weaken it on top of the rating limit.
        EXPECT_EQ(engine.options, (Options{{"Skill Level", "20"}, {"UCI_LimitStrength", "true"}, {"UCI_Elo", sent}}));
        ASSERT_EQ(engine.requests.size(), 1u);
        EXPECT_EQ(engine.requests[0], SearchRequest(game, SearchLimit::makeMovetime(300), 1));
    }

    ScriptedEngine full([](EngineUpdateStream& s, const SearchRequest&) { s.push(EngineUpdate::makeBestMove(uci("g1f3"))); });
    EXPECT_EQ(*play(BotStrength::makeFull(150), full).value, uci("g1f3"));
    EXPECT_EQ(full.options, (Options{{"Skill Level", "20"}, {"UCI_LimitStrength", "false"}}));

    ScriptedEngine human([](EngineUpdateStream& s, const SearchRequest&) { s.push(EngineUpdate::makeBestMove(uci("g1f3"))); });
    (void)play(BotStrength::makeHumanLike(style(3, 20, 1, 0)), human);
    EXPECT_EQ(human.options, (Options{{"UCI_LimitStrength", "false"}, {"Skill Level", "20"}}));
    // The position has more than 20 legal moves, so the 20 candidates are requested unchanged.
    // This style searches to a depth and not for a time.
    EXPECT_EQ(human.requests.at(0), SearchRequest(game, SearchLimit::makeDepth(3), 20));

    // Never more lines than legal moves, never fewer than one.
    ScriptedEngine few;
    // The engine reports no lines and no best move, because these two runs are about the requests
    // alone.
    few.answer = [](EngineUpdateStream& s, const SearchRequest&) { s.push(EngineUpdate::makeBestMove(std::nullopt)); };
    std::mt19937_64 g(3);
    (void)run(BotPlayer::chooseMove(gameOf("", "k7/8/8/8/8/8/8/K6r w - - 0 1"), BotStrength::makeHumanLike(style(2, 20, 1, 0)),
                                    &few, BotRandom(g)));
    (void)run(BotPlayer::chooseMove(game, BotStrength::makeHumanLike(style(2, 0, 1, 0)), &few, BotRandom(g)));
    ASSERT_EQ(few.requests.size(), 2u);
    EXPECT_EQ(few.requests[0].multiPV, 2); // Ka2 and Kb2
    // A candidate count of 0 is raised to 1.
    EXPECT_EQ(few.requests[1].multiPV, 1);
}

TEST(BotPlayerTest, StrengthLimitTheEngineLacksIsAnError)
{
    const Game game = gameOf("e4 e5");
    using Options = std::vector<std::pair<QString, QString>>;
    // The engine is returned with the outcome so that the options and requests it recorded can be
    // examined after the run.
    const auto play = [&](BotStrength strength, std::vector<QString> missing) {
        auto engine = std::make_unique<ScriptedEngine>(
            [](EngineUpdateStream& s, const SearchRequest&) { s.push(EngineUpdate::makeBestMove(uci("g1f3"))); });
        engine->missingOptions = std::move(missing);
        std::mt19937_64 generator(1);
        auto out = run(BotPlayer::chooseMove(game, strength, engine.get(), BotRandom(generator)));
        return std::pair{out, std::move(engine)};
    };
    // Lists the options to be missing, so an engine given this vector supports none of the three.
    const std::vector<QString> none{"Skill Level", "UCI_LimitStrength", "UCI_Elo"};

    // Full strength and the human-like bots only reset options: missing ones are already at full.
    for (const BotStrength& strength : {BotStrength::makeFull(100), BotStrength::makeHumanLike(style(2, 1, 1, 0))}) {
        const auto [out, engine] = play(strength, none);
        ASSERT_TRUE(out.finished() && !*out.error);
        // The result is nested: the outer optional is set once the task has delivered, and the
        // inner one is empty when there is no move to play.
        ASSERT_TRUE(**out.value);
        EXPECT_TRUE(legalAt(game).contains(***out.value));
        EXPECT_TRUE(engine->options.empty());
        EXPECT_EQ(engine->requests.size(), 1u);
    }

    // A limit the engine cannot take stops the bot with the option's name; it never plays unlimited.
    struct Case {
        std::vector<QString> missing;
        const char* refused;
        Options taken;
    };
    // Without any options the run stops at UCI_LimitStrength, although Skill Level is missing too:
    // that one is a mere reset and may be skipped. In the second case two options are already set
    // when UCI_Elo is refused, and they stay recorded.
    for (const Case& c : {Case{none, "UCI_LimitStrength", {}},
                          Case{{"UCI_Elo"}, "UCI_Elo", {{"Skill Level", "20"}, {"UCI_LimitStrength", "true"}}}}) {
        const auto [out, engine] = play(BotStrength::makeLimited(1500, 100), c.missing);
        ASSERT_TRUE(out.failed(EngineError::Kind::unsupportedOption));
        EXPECT_EQ((*out.error)->text(), c.refused);
        EXPECT_EQ(engine->options, c.taken);
        // The refusal comes before the search, so no request may reach the engine.
        EXPECT_TRUE(engine->requests.empty());
    }
}

TEST(BotPlayerTest, HumanLikeUsesTheLatestReportOfEachLine)
{
    const Game game;
    ScriptedEngine engine([](EngineUpdateStream& s, const SearchRequest&) {
        s.push(EngineUpdate::makeLine(line(1, cp(500), {uci("e2e4")}, 5)));
        s.push(EngineUpdate::makeLine(line(2, cp(0), {uci("d2d4")}, 5)));
        s.push(EngineUpdate::makeLine(line(1, cp(-500), {uci("e2e4")}, 6)));
        s.push(EngineUpdate::makeBestMove(uci("e2e4")));
    });
    std::mt19937_64 generator(11);
    const auto out = run(BotPlayer::chooseMove(game, BotStrength::makeHumanLike(style(6, 2, 1, 0)), &engine,
                                               BotRandom(generator)));
    EXPECT_EQ(*out.value, uci("d2d4"));
}

TEST(BotPlayerTest, EngineMovesAreChecked)
{
    // A legal answer is played, an illegal one is replaced by a legal move, and a search that ends
    // without a best move gives no move.
    const Game game = gameOf("e4 e5");
    const MoveList legal = legalAt(game);
    // After e4 e5 the square e2 is empty and the rook on a1 is blocked, so the second and third
    // answers are illegal here.
    for (const std::optional<Move> answer :
         {std::optional(uci("g1f3")), std::optional(uci("e2e4")), std::optional(uci("a1a8")), std::optional<Move>()}) {
        ScriptedEngine engine([answer](EngineUpdateStream& s, const SearchRequest&) {
            s.push(EngineUpdate::makeBestMove(answer));
        });
        std::mt19937_64 generator(5);
        const auto out = run(BotPlayer::chooseMove(game, BotStrength::makeFull(100), &engine, BotRandom(generator)));
        ASSERT_TRUE(out.finished());
        ASSERT_TRUE(*out.value);
        // A missing best move is passed on as no move; the random replacement is for illegal
        // answers.
        if (!answer) {
            EXPECT_FALSE(**out.value);
            continue;
        }
        ASSERT_TRUE(**out.value);
        EXPECT_TRUE(legal.contains(***out.value));
        // A replacement is random, so the exact move can be checked just for the legal answer.
        if (answer == uci("g1f3")) {
            EXPECT_EQ(***out.value, uci("g1f3"));
        }
    }
}

TEST(BotPlayerTest, NoLegalMoveAndErrors)
{
    const Game mated = gameOf("f3 e5 g4 Qh4#");
    ScriptedEngine engine;
    std::mt19937_64 generator(2);
    // White is mated, so the task finishes without a move and without an error, and the engine
    // gets neither options nor a search.
    const auto none = run(BotPlayer::chooseMove(mated, BotStrength::makeFull(100), &engine, BotRandom(generator)));
    ASSERT_TRUE(none.finished());
    EXPECT_FALSE(**none.value);
    EXPECT_TRUE(engine.options.empty());
    EXPECT_TRUE(engine.requests.empty());

    ScriptedEngine broken;
    // A failure while setting options is passed on even at full strength, unlike an option that is
    // merely missing.
    broken.failOptions = EngineError::terminated();
    EXPECT_TRUE(run(BotPlayer::chooseMove(Game(), BotStrength::makeFull(100), &broken, BotRandom(generator)))
                    .failed(EngineError::Kind::terminated));

    // Here the search itself fails. The human-like bot must report that and not hide it behind a
    // random legal move.
    ScriptedEngine failing([](EngineUpdateStream& s, const SearchRequest&) {
        s.fail(EngineError::failedToLaunch("invalid position"));
    });
    EXPECT_TRUE(run(BotPlayer::chooseMove(Game(), BotStrength::makeHumanLike(style(2, 2, 1, 0)), &failing,
                                          BotRandom(generator)))
                    .failed(EngineError::Kind::failedToLaunch));
}

TEST(BotStrengthTest, EqualityAndHash)
{
    EXPECT_EQ(BotStrength::makeLimited(1500, 100), BotStrength::makeLimited(1500, 100));
    // The shared 100 does not make them equal, because the kind of strength is compared too.
    EXPECT_NE(BotStrength::makeLimited(1500, 100), BotStrength::makeFull(100));
    EXPECT_NE(BotStrength::makeHumanLike(style(1, 2, 3, 0.1)), BotStrength::makeHumanLike(style(1, 2, 3, 0.2)));
    // Equal strengths must hash alike for use as keys in unordered containers.
    EXPECT_EQ(std::hash<BotStrength>{}(BotStrength::makeFull(100)), std::hash<BotStrength>{}(BotStrength::makeFull(100)));
}
