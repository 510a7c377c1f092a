/*
 * Checks the writing and reading of chess games as PGN text. Export puts tags in a fixed order,
 * escapes their values and wraps the moves; parse skips comments and variations, plays the moves
 * from the start or FEN position and settles the outcome at the end. Helpers supply the error
 * raised by a bad text and random games that repeat for a seed. The last tests read back what was
 * written, then damaged copies of it.
 */
#include <gtest/gtest.h>

#include <random>

#include "chess_test_helpers.h"
#include "core/pgn.h"

namespace tolvera {
namespace {

using test::mv;

// Gives the error that parse throws, so that tests can compare it whole. If the text is accepted,
// the test is marked failed but runs on, and the returned error is just a filler.
PGNError pgnErrorOf(std::string_view text)
{
    try {
        (void)PGN::parse(text);
    } catch (const PGNError& e) {
        return e;
    }
    ADD_FAILURE() << "accepted: " << text;
    return PGNError::malformedTag("");
}

// The same seed gives the same game: the C++ standard fixes the mt19937 sequence, and a plain
// modulo, unlike the standard distributions, does not vary between libraries. The game may end
// before the given number of plies.
Game randomGame(std::uint32_t seed, int plies)
{
    std::mt19937 rng(seed);
    Game g;
    // The isOver check also guards the modulo below, since a mated or stalemated side has no moves
    // and the divisor would be 0.
    for (int i = 0; i < plies && !g.isOver(); ++i) {
        const MoveList moves = g.position().legalMoves();
        g.play(moves[rng() % moves.size()]);
    }
    return g;
}

TEST(PGNExport, EmptyGame)
{
    EXPECT_EQ(PGN::exportGame(Game(), {}),
              "[Event \"?\"]\n[Site \"?\"]\n[Date \"????.??.??\"]\n[Round \"?\"]\n[White \"?\"]\n[Black \"?\"]\n"
              "[Result \"*\"]\n\n*\n");
}

TEST(PGNExport, SetUpBlackToMoveAndTagOrder)
{
    Game g(Position::fromFen("4k3/4p3/8/8/8/8/8/4K3 b - - 0 12"));
    g.playSan("e5");
    g.playSan("Kd2");
    // The first Event wins over the second, Result and FEN come from the game and not from these
    // entries, and both Annotator tags follow the fixed ones in their given order. Missing fixed
    // tags show question marks.
    const std::vector<PGNTag> tags = {{"Annotator", "A"}, {"Event", "First"}, {"Result", "1-0"},
                                      {"Event", "Second"}, {"FEN", "x"},      {"Annotator", "B"},
                                      {"White", "Ann"}};
    const std::string text = PGN::exportGame(g, tags);
    EXPECT_EQ(text,
              "[Event \"First\"]\n[Site \"?\"]\n[Date \"????.??.??\"]\n[Round \"?\"]\n[White \"Ann\"]\n"
              "[Black \"?\"]\n[Result \"*\"]\n[SetUp \"1\"]\n[FEN \"4k3/4p3/8/8/8/8/8/4K3 b - - 0 12\"]\n"
              "[Annotator \"A\"]\n[Annotator \"B\"]\n\n12... e5 13. Kd2 *\n");
    EXPECT_EQ(PGN::exportGame(PGNGame{tags, g}), text);
}

TEST(PGNExport, TagValuesAreEscapedAndReadBack)
{
    // Each quote and backslash gets a backslash in front. The value ends in a backslash, which
    // unescaped would swallow the closing quote.
    const std::string awkward = "Dr. \"Q\" \\ [Back]slash \\\" end\\";
    Game g;
    g.playSan("e4");
    const std::string text = PGN::exportGame(g, {{"White", awkward}, {"Black", "Ольга ]"}, {"Event", ""}});
    EXPECT_NE(text.find("[White \"Dr. \\\"Q\\\" \\\\ [Back]slash \\\\\\\" end\\\\\"]"), std::string::npos) << text;
    const PGNGame back = PGN::parse(text);
    EXPECT_EQ(back.tag("White"), awkward);
    EXPECT_EQ(back.tag("Black"), "Ольга ]");
    EXPECT_EQ(back.tag("Event"), "");
    EXPECT_EQ(back.game.moves(), g.moves());
}

TEST(PGNExport, ControlCharactersInTagValuesBecomeSpaces)
{
    Game g;
    g.playSan("e4");
    // Each control character becomes one space, and so does the two-byte U+0085, while the
    // no-break space C2 A0 is kept. So CR, LF and tab between a and b read back as three spaces.
    const std::string text = PGN::exportGame(
        g, {{"White", "Ann\nLee"}, {"Black", "a\r\n\tb\x01\x7F"}, {"Event", "C1 \xC2\x85 kept \xC2\xA0"}});
    EXPECT_NE(text.find("[White \"Ann Lee\"]\n"), std::string::npos) << text;
    // The cast matters where char is signed: UTF-8 bytes would be negative there and fail the
    // comparison.
    for (const char c : text)
        EXPECT_TRUE(c == '\n' || static_cast<unsigned char>(c) >= 0x20) << int(c);
    const PGNGame back = PGN::parse(text);
    EXPECT_EQ(back.tag("White"), "Ann Lee");
    EXPECT_EQ(back.tag("Black"), "a   b  ");
    EXPECT_EQ(back.tag("Event"), "C1   kept \xC2\xA0");
    EXPECT_EQ(back.game.moves(), g.moves());
}

TEST(PGNExport, LongGamesWrapAtEightyColumns)
{
    const Game g = randomGame(11, 200);
    const std::string text = PGN::exportGame(g, {});
    const std::string movetext = text.substr(text.find("\n\n") + 2);
    std::size_t start = 0;
    int lines = 0;
    while (start < movetext.size()) {
        const std::size_t end = movetext.find('\n', start);
        // This must stop the test: npos + 1 wraps to 0, and the loop would start over without end.
        ASSERT_NE(end, std::string::npos);
        EXPECT_LE(end - start, 80u);
        start = end + 1;
        ++lines;
    }
    EXPECT_GT(lines, 3);
    // Searching from size - 2 skips the final newline and finds the one before the last line.
    const std::string lastLine = movetext.substr(movetext.rfind('\n', movetext.size() - 2) + 1);
    const std::string result = g.outcome() ? std::string(toString(g.outcome()->result)) : "*";
    EXPECT_EQ(lastLine.substr(lastLine.size() - result.size() - 1), result + "\n");
}

TEST(PGNParse, CommentsVariationsGlyphsAndResult)
{
    // The result token ends the game, so the 3. Nc3 after 1-0 is not played.
    const PGNGame p = PGN::parse("1.e4 {comment (with brackets)} e5 (1...c5 2.Nf3) 2.Nf3 $1 1-0 3. Nc3");
    EXPECT_EQ(p.game.moves(), (std::vector<Move>{mv("e2e4"), mv("e7e5"), mv("g1f3")}));
    EXPECT_EQ(p.game.outcome(), (GameOutcome{GameResult::whiteWins, GameTermination::unspecified}));
    // The semicolon hides the first bracket up to the line end, and the braces hide a closing one,
    // so the two real closings match the two nested openings.
    const PGNGame nested = PGN::parse("1. d4 ; rest of line (\n d5 (1... Nf6 (1... e6 {)} 2. c4)) 2. c4! e6?? *");
    EXPECT_EQ(nested.game.sanMoves(), (std::vector<std::string>{"d4", "d5", "c4", "e6"}));
    EXPECT_FALSE(nested.game.outcome());
    const PGNGame numbered = PGN::parse("1.e4 1...Nf6 2. Nc3");
    EXPECT_EQ(numbered.game.sanMoves(), (std::vector<std::string>{"e4", "Nf6", "Nc3"}));
}

TEST(PGNParse, ImportFormsOfCommentsNumbersAndEscapes)
{
    struct Case {
        const char* text;
        std::vector<std::string> moves;
    };
    // A bracket inside a comment or an escaped line must not change the variation depth. A percent
    // sign starts an escape at the beginning of a line, also right after a byte order mark.
    const Case cases[] = {
        {"1. e4 (1. d4 ; a ) here\n d5) e5 *", {"e4", "e5"}},
        {"1. e4 (1. d4 ; ( or { here\n d5) e5 *", {"e4", "e5"}},
        {"1. e4 (1. d4\n% ) escaped\nd5) e5 *", {"e4", "e5"}},
        {"1 e4 e5 2 Nf3 *", {"e4", "e5", "Nf3"}},
        {"1 . e4 1 ... e5 2.Nf3 *", {"e4", "e5", "Nf3"}},
        {"% first line\n[Event \"x\"]\n% [Site \"y\"]\n\n1. e4\n% e5 ( junk\ne5 *", {"e4", "e5"}},
        {"\xEF\xBB\xBF% after a byte order mark\n1. e4 *", {"e4"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const PGNGame p = PGN::parse(c.text);
        EXPECT_EQ(p.game.sanMoves(), c.moves);
        EXPECT_EQ(p.tag("Site"), std::nullopt);
    }
}

TEST(PGNParse, RecordsGoOnPastClaimableDrawsAndTheOutcomeIsSettledAtTheEnd)
{
    // The knights go out and back twice, so the start position stands for the third time after 8
    // plies. The rook ending begins with a half-move clock of 99, which 80. Ra2 brings to 100.
    // King and knight against king is dead material from the start.
    const std::string knights = "1. Nf3 Nf6 2. Ng1 Ng8 3. Nf3 Nf6 4. Ng1 Ng8 ";
    const std::string rookEnding = "[FEN \"7k/8/6K1/8/8/8/8/R7 w - - 99 80\"]\n\n80. Ra2 Kg8 ";
    const std::string deadStart = "[FEN \"4k3/8/8/8/8/8/8/4KN2 w - - 0 1\"]\n\n1. Ng3 Kd7 ";
    const auto won = [](GameResult r) { return std::optional(GameOutcome{r, GameTermination::unspecified}); };
    const auto drawn = [](GameTermination t) { return std::optional(GameOutcome{GameResult::draw, t}); };
    struct Case {
        std::string text;
        std::size_t moves;
        std::optional<GameOutcome> outcome;
    };
    // The board comes first: mate or dead material overrides the recorded result. Otherwise a
    // recorded win stands, and a draw or missing result takes the drawing rule that holds in the
    // final position.
    const Case cases[] = {
        // Past a repetition nobody claimed: the record's result stands.
        {knights + "5. e4 e5 1-0", 10, won(GameResult::whiteWins)},
        {knights + "5. e4 e5 6. Qh5 Nc6 7. Bc4 Nf6 8. Qxf7# 1/2-1/2", 15,
         GameOutcome{GameResult::whiteWins, GameTermination::checkmate}},
        {knights + "5. e4 e5 *", 10, std::nullopt},
        {"[Result \"0-1\"]\n\n" + knights + "5. Nf3", 9, won(GameResult::blackWins)},
        // Ending on the repeated position: a recorded draw keeps the rule, no result lets the rule decide.
        {knights + "5. Nf3 Nf6 6. Ng1 Ng8 1/2-1/2", 12, drawn(GameTermination::threefoldRepetition)},
        {knights + "*", 8, drawn(GameTermination::threefoldRepetition)},
        {knights + "0-1", 8, won(GameResult::blackWins)},
        // Past the fifty-move mark.
        {rookEnding + "81. Rb2 Kh8 82. Rb8# 0-1", 5, GameOutcome{GameResult::whiteWins, GameTermination::checkmate}},
        {rookEnding + "81. Rb2 Kh8 1-0", 4, won(GameResult::whiteWins)},
        {rookEnding + "81. Rb2 Kh8 1/2-1/2", 4, drawn(GameTermination::fiftyMoveRule)},
        {rookEnding + "81. Rb2", 3, drawn(GameTermination::fiftyMoveRule)},
        {"[FEN \"7k/8/6K1/8/8/8/8/R7 w - - 100 80\"]\n\n80. Ra2 Kg8 1-0", 2, won(GameResult::whiteWins)},
        // Dead material ends the game whatever was recorded.
        {deadStart + "1-0", 2, drawn(GameTermination::insufficientMaterial)},
        {deadStart + "*", 2, drawn(GameTermination::insufficientMaterial)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const PGNGame p = PGN::parse(c.text);
        EXPECT_EQ(p.game.moves().size(), c.moves);
        EXPECT_EQ(p.game.outcome(), c.outcome);
    }
    // Plies count from 0 and go on past the repetition: 8 knight moves are 0 to 7, then e4, e5,
    // Ke2 and Ke7 are 8 to 11, so the second Ke2 is 12.
    EXPECT_EQ(pgnErrorOf(knights + "5. e4 e5 6. Ke2 Ke7 7. Ke2"), PGNError::invalidMove(12, "Ke2"));
}

TEST(PGNParse, ResultFromTagWhenTheTokenIsMissing)
{
    EXPECT_EQ(PGN::parse("[Result \"0-1\"]\n\n1. e4 e5").game.outcome(),
              (GameOutcome{GameResult::blackWins, GameTermination::unspecified}));
    EXPECT_FALSE(PGN::parse("[Result \"*\"]\n\n1. e4 e5").game.outcome());
}

TEST(PGNParse, MateStaysMateAndMovesAfterItFail)
{
    const PGNGame mate = PGN::parse("1. f3 e5 2. g4 Qh4# 0-1");
    EXPECT_EQ(mate.game.outcome()->termination, GameTermination::checkmate);
    const PGNGame whiteClaim = PGN::parse("1. f3 e5 2. g4 Qh4# 1-0");
    EXPECT_EQ(whiteClaim.game.outcome(), (GameOutcome{GameResult::blackWins, GameTermination::checkmate}));
    const PGNError after = pgnErrorOf("1. f3 e5 2. g4 Qh4# 3. a3");
    EXPECT_EQ(after.kind(), PGNError::Kind::invalidMove);
    EXPECT_EQ(after.ply(), 4);
    EXPECT_EQ(after.text(), "a3");
}

TEST(PGNParse, PastedLongFormsAndTheEnPassantMarkImportAsStandardMoves)
{
    struct Case {
        const char* text;
        std::vector<std::string> moves;
    };
    // Dashes, full start squares and the e.p. mark, joined or apart, are accepted, yet the game
    // gives the short form: "e5xf6 e.p." becomes exf6.
    const Case cases[] = {
        {"1. e2-e4 e7-e5 2. Ng1-f3 Nb8-c6 3. Bf1-b5+ *", {"e4", "e5", "Nf3", "Nc6", "Bb5"}},
        {"1. e4 d5 2. e5 f5 3. exf6 e.p. *", {"e4", "d5", "e5", "f5", "exf6"}},
        {"1. e4 d5 2. e5 f5 3. exf6e.p.+!? *", {"e4", "d5", "e5", "f5", "exf6"}},
        {"1. e4 d5 2. e5 f5 3. e5xf6 e.p. *", {"e4", "d5", "e5", "f5", "exf6"}},
        {"[FEN \"8/4P3/8/8/8/8/k7/4K3 w - - 0 1\"]\n1. e7-e8=Q Kb2 *", {"e8=Q", "Kb2"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const PGNGame p = PGN::parse(c.text);
        EXPECT_EQ(p.game.sanMoves(), c.moves);
        // The writer keeps to standard SAN.
        EXPECT_EQ(PGN::parse(PGN::exportGame(p)).game.sanMoves(), c.moves);
    }
    // The mended text must still name one legal move; errors name the text as it was given.
    EXPECT_EQ(pgnErrorOf("1. e2-e5"), PGNError::invalidMove(0, "e2-e5"));
    EXPECT_EQ(pgnErrorOf("1. Nb1-d2"), PGNError::invalidMove(0, "Nb1-d2"));
    EXPECT_EQ(pgnErrorOf("1. e2--e4"), PGNError::invalidMove(0, "e2--e4"));
}

TEST(PGNParse, ErrorTable)
{
    const PGNError illegal = pgnErrorOf("1. e4 e5 2. Ke3");
    EXPECT_EQ(illegal, PGNError::invalidMove(2, "Ke3"));
    EXPECT_EQ(pgnErrorOf("1. e4 e5 2.Qxf9"), PGNError::invalidMove(2, "Qxf9"));
    // In the middle of a line the percent sign is part of the move text, not an escape.
    EXPECT_EQ(pgnErrorOf("1. e4 %e5"), PGNError::invalidMove(1, "%e5"));
    // The error carries the text between the brackets, or everything up to the end when nothing
    // closes the tag.
    EXPECT_EQ(pgnErrorOf("[Event Casual]\n1. e4"), PGNError::malformedTag("Event Casual"));
    EXPECT_EQ(pgnErrorOf("[Event \"x\"]\n[Site \"never closed"), PGNError::malformedTag("Site \"never closed"));
    EXPECT_EQ(pgnErrorOf("[ \"x\"]"), PGNError::malformedTag(" \"x\""));
    // A bracket inside an open quote does not close the tag, so it stays in the error text.
    EXPECT_EQ(pgnErrorOf("[Event \"x]"), PGNError::malformedTag("Event \"x]"));
    const PGNError fen = pgnErrorOf("[FEN \"8/8/8/8/8/8/8/8 w - - 0 1\"]\n1. e4");
    EXPECT_EQ(fen.kind(), PGNError::Kind::invalidFEN);
    ASSERT_TRUE(fen.fenError());
    EXPECT_EQ(fen.fenError()->kind(), FENError::Kind::invalidKings);
}

TEST(PGNParse, SkipsAByteOrderMarkAndCarriageReturns)
{
    // The line comment ends at the newline after the carriage return, so e5 is still read.
    const PGNGame p = PGN::parse("\xEF\xBB\xBF[Event \"A\"]\r\n\r\n1. e4 ; note\r\ne5 *\r\n");
    EXPECT_EQ(p.tag("Event"), "A");
    EXPECT_EQ(p.game.moves().size(), 2u);
}

TEST(PGNParse, StopsAtTheSecondGame)
{
    // A tag after the moves marks the next game. Ke2 and Ke7 would be legal after 1. e4 e5, so
    // reading on would show as four moves.
    const PGNGame first = PGN::parse("[Event \"A\"]\n\n1. e4 e5\n\n[Event \"B\"]\n\n1. Ke2 Ke7 *");
    EXPECT_EQ(first.game.moves().size(), 2u);
    EXPECT_EQ(first.tags.size(), 1u);
    EXPECT_EQ(first.tag("Event"), "A");
    EXPECT_FALSE(first.tag("event"));
}

TEST(PGNParse, FenTagStartsTheGameAndTagsAreKeptAsRead)
{
    const PGNGame p = PGN::parse("[SetUp \"1\"]\n[FEN \"4k3/8/8/8/8/8/4P3/4K3 w - - 0 30\"]\n[Result \"*\"]\n\n30. e4 *");
    EXPECT_EQ(p.game.startingPosition().fullmoveNumber(), 30);
    EXPECT_EQ(p.game.moves(), (std::vector<Move>{mv("e2e4")}));
    EXPECT_EQ(p.tags.size(), 3u);
    EXPECT_EQ(p.tags[0], (PGNTag{"SetUp", "1"}));
}

TEST(PGNRoundTrip, RandomGamesReadBackIntoTheSameGame)
{
    for (std::uint32_t seed = 1; seed <= 40; ++seed) {
        const Game g = randomGame(seed, 60 + static_cast<int>(seed % 60));
        const std::string text = PGN::exportGame(g, {{"White", "W " + std::to_string(seed)}, {"Date", "2026.01.02"}});
        const PGNGame back = PGN::parse(text);
        EXPECT_EQ(back.game.moves(), g.moves()) << text;
        EXPECT_EQ(back.game.sanMoves(), g.sanMoves());
        if (g.outcome()) {
            EXPECT_EQ(back.game.outcome(), g.outcome());
        }
        EXPECT_EQ(back.tag("White"), "W " + std::to_string(seed));
        EXPECT_EQ(PGN::exportGame(back), PGN::exportGame(g, back.tags));
    }
    // Black moves first at move 17, then each side castles; comparing positions and not just moves
    // also covers the state that each move leaves behind.
    const Game fromFen(Position::fromFen("r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R b KQkq - 3 17"));
    Game g = fromFen;
    g.playSan("O-O-O");
    g.playSan("O-O");
    const PGNGame back = PGN::parse(PGN::exportGame(g, {}));
    EXPECT_EQ(back.game.positions(), g.positions());
}

TEST(PGNParse, DamagedTextNeverCrashes)
{
    const Game g = randomGame(3, 80);
    const std::string text = PGN::exportGame(g, {{"Event", "Cup \"x\""}, {"Annotator", "z"}});
    // Fixed seeds make the 400 damaged texts the same on each run, so a failure can be repeated.
    std::mt19937 rng(5);
    for (int i = 0; i < 400; ++i) {
        std::string damaged = text;
        const int edits = 1 + static_cast<int>(rng() % 4);
        for (int e = 0; e < edits; ++e) {
            const std::size_t at = rng() % damaged.size();
            switch (rng() % 3) {
            case 0: damaged.erase(at, 1 + rng() % 8); break;
            // The modulus 18 is the length of this literal and must change with it.
            case 1: damaged.insert(at, 1, "[]{}()\";$\\ .1O-x=Q"[rng() % 18]); break;
            default: damaged[at] = static_cast<char>(rng() % 256); break;
            }
            // The next edit takes a remainder by the size, so the text must not be empty.
            if (damaged.empty())
                damaged.push_back('[');
        }
        // Acceptance and PGNError both pass; another exception type leaves the test body and fails
        // it.
        try {
            (void)PGN::parse(damaged);
        } catch (const PGNError&) {
        }
    }
}

} // namespace
} // namespace tolvera
