/*
 * Checks the text layer of the UCI protocol in both directions, without a running engine. Incoming
 * bytes are cut into lines, and a line is parsed into a message or an option description. Outgoing
 * searches are written as position and go commands, and scores are turned into text and win
 * percentages. The tests share no state; most compare whole values, many from tables that print
 * the input when a case fails.
 */
#include "core/errors.h"
#include "core/game.h"
#include "core/position.h"
#include "engine/chess_engine.h"
#include "engine/line_buffer.h"
#include "engine/uci_parser.h"

#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <unordered_set>

using namespace tolvera;

namespace {

Move mv(std::string_view uci)
{
    return Move::fromUci(uci).value();
}

std::vector<Move> mvs(std::initializer_list<std::string_view> ucis)
{
    std::vector<Move> out;
    for (auto u : ucis)
        out.push_back(mv(u));
    return out;
}

// Takes the fields in the order of EngineLine. Nodes and nps default to absent, which is not the
// same as a reported zero.
EngineLine line(int multipv, int depth, EngineScore score, std::vector<Move> moves,
                std::optional<std::int64_t> nodes = std::nullopt,
                std::optional<std::int64_t> nps = std::nullopt)
{
    return EngineLine{multipv, depth, score, std::move(moves), nodes, nps};
}

// Pointers to the factory functions, so the tables can write cp(20) or mate(2).
const auto cp = EngineScore::makeCentipawns;
const auto mate = EngineScore::makeMate;

// The whole message is compared, so a field filled in by mistake fails a case just as a missing
// one does.
struct ParseCase {
    std::string text;
    UCIMessage expected;
};

} // namespace

TEST(UCIParser, ReadsEachKindOfLine)
{
    // Words are split at blanks, tabs and no-break spaces, and a run of blanks in a name becomes
    // one. Keywords must be in lower case, and extra words after uciok do no harm. The best move
    // and the ponder move are read separately: "bestmove xx ponder e7e5" loses the first and keeps
    // the second. Option lines count as other here, since parseOption reads them.
    const std::vector<ParseCase> cases = {
        {"", UCIMessage::makeOther()},
        {"   \t ", UCIMessage::makeOther()},
        {"uciok", UCIMessage::makeUciOK()},
        {"  uciok  ", UCIMessage::makeUciOK()},
        {"uciok\r", UCIMessage::makeUciOK()},
        {"uciok extra", UCIMessage::makeUciOK()},
        {"UCIOK", UCIMessage::makeOther()},
        {"readyok", UCIMessage::makeReadyOK()},
        {"id name Stockfish  17.1", UCIMessage::makeId("Stockfish 17.1")},
        {"id\tname\u00a0Toga II 3.0", UCIMessage::makeId("Toga II 3.0")},
        {"id name", UCIMessage::makeOther()},
        {"id author the developers", UCIMessage::makeOther()},
        {"bestmove (none)", UCIMessage::makeBestMove(std::nullopt)},
        {"bestmove", UCIMessage::makeBestMove(std::nullopt)},
        {"bestmove e2e4 ponder e7e5", UCIMessage::makeBestMove(mv("e2e4"), mv("e7e5"))},
        {"bestmove e2e4 ponder", UCIMessage::makeBestMove(mv("e2e4"))},
        {"bestmove e7e8q ponder zz", UCIMessage::makeBestMove(mv("e7e8q"))},
        {"bestmove xx ponder e7e5", UCIMessage::makeBestMove(std::nullopt, mv("e7e5"))},
        {"option name Hash type spin default 16 min 1 max 33554432", UCIMessage::makeOther()},
        {"Stockfish 15.1 by the Stockfish developers", UCIMessage::makeOther()},
        {"info string NNUE evaluation enabled", UCIMessage::makeOther()},
    };
    for (const auto& c : cases)
        EXPECT_EQ(UCIParser::parse(c.text), c.expected) << c.text;
}

TEST(UCIParser, ReadsInfoLines)
{
    // Depth and score are required, and a line without either is dropped; multipv falls back to 1
    // and an unreadable node count is left out. Bounds are dropped because they are not exact
    // scores. An unreadable word among the moves is skipped, so "e2e4 zz e7e5" gives two moves. A
    // line without moves is dropped at depth 9 but kept at depth 0 if it has a score.
    const std::vector<ParseCase> cases = {
        {"info depth 12 seldepth 18 multipv 2 score cp -35 nodes 640 nps 320 time 133 pv e2e4 e7e5",
         UCIMessage::makeLine(line(2, 12, cp(-35), mvs({"e2e4", "e7e5"}), 640, 320))},
        {"info depth 3 score mate 2 pv h5f7", UCIMessage::makeLine(line(1, 3, mate(2), mvs({"h5f7"})))},
        {"info depth 20 score cp 15 lowerbound nodes 900 pv e2e4", UCIMessage::makeOther()},
        {"info depth 20 score cp 15 upperbound nodes 900 pv e2e4", UCIMessage::makeOther()},
        {"info string depth 3 score cp 1 pv e2e4", UCIMessage::makeOther()},
        {"info depth 5 currmove e2e4 currmovenumber 1", UCIMessage::makeOther()},
        {"info score cp 10 pv e2e4", UCIMessage::makeOther()},
        {"info depth x score cp 10 pv e2e4", UCIMessage::makeOther()},
        {"info depth 4 multipv x score cp 1 pv e2e4", UCIMessage::makeLine(line(1, 4, cp(1), mvs({"e2e4"})))},
        {"info depth 4 score cp pv e2e4", UCIMessage::makeOther()},
        {"info depth 4 score cp", UCIMessage::makeOther()},
        {"info depth 9 score cp 20 pv e2e4 zz e7e5",
         UCIMessage::makeLine(line(1, 9, cp(20), mvs({"e2e4", "e7e5"})))},
        {"info depth 9 score cp 20 pv", UCIMessage::makeOther()},
        // A position without legal moves: nothing to search, but the score stands.
        {"info depth 0 score mate 0", UCIMessage::makeLine(line(1, 0, mate(0), {}))},
        {"info depth 0 score cp 0", UCIMessage::makeLine(line(1, 0, cp(0), {}))},
        {"info depth 0 currmove e2e4", UCIMessage::makeOther()},
        {"info depth 9 score cp +20 pv e2e4", UCIMessage::makeLine(line(1, 9, cp(20), mvs({"e2e4"})))},
        {"info", UCIMessage::makeOther()},
        // Toga writes the fields in another order and adds its own.
        {"info multipv 1 depth 3 seldepth 8 score cp 34 time 1 nodes 286 pv d2d4 d7d5 g1f3",
         UCIMessage::makeLine(line(1, 3, cp(34), mvs({"d2d4", "d7d5", "g1f3"}), 286))},
        {"info depth 10 score wdl 1 pv e2e4", UCIMessage::makeLine(line(1, 10, cp(1), mvs({"e2e4"})))},
        {"info depth 2 score cp 5 nodes 12x pv e2e4", UCIMessage::makeLine(line(1, 2, cp(5), mvs({"e2e4"})))},
    };
    for (const auto& c : cases)
        EXPECT_EQ(UCIParser::parse(c.text), c.expected) << c.text;
}

// A number that fits 64 bits but is too large is pinned to a limit and the line is kept. The
// limits are symmetric, so a pinned score can change sign without overflow, which the lowest
// 64-bit value could not.
TEST(UCIParser, ClampsOutOfRangeNumbers)
{
    // Values an engine could print that would overflow later arithmetic are pinned.
    EXPECT_EQ(UCIParser::parse("info depth 1 score cp -9223372036854775808 pv e2e4").line.score,
              cp(-UCIParser::maxCentipawns));
    EXPECT_EQ(UCIParser::parse("info depth 1 score cp 9223372036854775807 pv e2e4").line.score,
              cp(UCIParser::maxCentipawns));
    EXPECT_EQ(UCIParser::parse("info depth 1 score mate -9223372036854775808 pv e2e4").line.score,
              mate(-UCIParser::maxMateMoves));
    // Depth is an int, so 99999999999 becomes the largest int instead of wrapping around.
    EXPECT_EQ(UCIParser::parse("info depth 99999999999 score cp 1 pv e2e4").line.depth, INT_MAX);
    // Beyond 64 bits is not an integer at all.
    EXPECT_EQ(UCIParser::parse("info depth 1 score cp 9223372036854775808 pv e2e4"), UCIMessage::makeOther());
}

TEST(UCIParser, ReadsIntegersStrictly)
{
    EXPECT_EQ(UCIParser::parseInteger("0"), 0);
    EXPECT_EQ(UCIParser::parseInteger("+17"), 17);
    EXPECT_EQ(UCIParser::parseInteger("-17"), -17);
    EXPECT_EQ(UCIParser::parseInteger("9223372036854775807"), INT64_MAX);
    EXPECT_EQ(UCIParser::parseInteger("-9223372036854775808"), INT64_MIN);
    // The whole text must be the number, so blanks, fractions and hex prefixes are refused. The
    // two long values lie one past each end of the 64-bit range, and the last entry is a
    // full-width digit, which is not ASCII.
    for (const char* bad :
         {"", "+", "-", "1.5", " 1", "1 ", "0x10", "9223372036854775808", "-9223372036854775809", "１"})
        EXPECT_EQ(UCIParser::parseInteger(bad), std::nullopt) << bad;
}

TEST(UCIParser, ReadsOptionLines)
{
    // The result holds name, type, minimum and maximum; the default is read past.
    EXPECT_EQ(UCIParser::parseOption("option name UCI_Elo type spin default 1350 min 1350 max 2850"),
              (UCIOption{"UCI_Elo", "spin", 1350, 2850}));
    // The name runs up to the word "type", so it may contain blanks.
    EXPECT_EQ(UCIParser::parseOption("option name Skill Level type spin default 20 min 0 max 20"),
              (UCIOption{"Skill Level", "spin", 0, 20}));
    // Without min and max the bounds stay absent, not zero.
    EXPECT_EQ(UCIParser::parseOption("option name Ponder type check default false"),
              (UCIOption{"Ponder", "check", std::nullopt, std::nullopt}));
    // An option needs both a name and a type, so this line and the next give nothing.
    EXPECT_EQ(UCIParser::parseOption("option name type spin"), std::nullopt);
    EXPECT_EQ(UCIParser::parseOption("option name Hash"), std::nullopt);
    EXPECT_EQ(UCIParser::parseOption("info depth 1"), std::nullopt);
}

TEST(EngineScore, WinPercentTextAndNegation)
{
    // Percentages mirror around 50: +1.00 gives 59.1026 and -1.00 gives 40.8974, which add up to
    // 100. Any mate for the side is 100 and any mate against it is 0. Mate 0 means the side is
    // already mated, so it counts as lost and carries the minus sign. That sign is U+2212, not the
    // ASCII hyphen.
    struct Case {
        EngineScore score;
        double win;
        std::string text;
    };
    const std::vector<Case> cases = {
        {cp(0), 50.0, "+0.00"},
        {cp(35), 53.2174, "+0.35"},
        {cp(100), 59.1026, "+1.00"},
        {cp(-100), 40.8974, "\u2212" "1.00"},
        {cp(300), 75.1126, "+3.00"},
        {cp(-250), 28.4852, "\u2212" "2.50"},
        {mate(3), 100.0, "M3"},
        {mate(-2), 0.0, "\u2212M2"},
        {mate(0), 0.0, "\u2212M0"},
    };
    for (const auto& c : cases) {
        EXPECT_NEAR(c.score.winPercent(), c.win, 1e-3) << c.text;
        EXPECT_EQ(c.score.text(), c.text);
    }
    EXPECT_EQ(cp(35).negated(), cp(-35));
    EXPECT_EQ(mate(2).negated(), mate(-2));
    // Zero has no sign to turn, so mate 0 stays as it is when negated.
    EXPECT_EQ(mate(0).negated(), mate(0));
    // Built by hand rather than parsed: negation must still not overflow.
    EXPECT_EQ(cp(INT64_MIN).negated(), cp(INT64_MAX));
    // The number printed is one more than the largest 64-bit integer, so the text cannot be made
    // by negating the stored value.
    EXPECT_EQ(mate(INT64_MIN).text(), "\u2212M9223372036854775808");
}

TEST(SearchRequest, WritesGoAndPositionCommands)
{
    EXPECT_EQ(SearchLimit::makeDepth(18).goText(), "go depth 18");
    EXPECT_EQ(SearchLimit::makeMovetime(350).goText(), "go movetime 350");
    // Both limits go into one command, so the engine ends at whichever it reaches first.
    EXPECT_EQ(SearchLimit::makeDepthWithin(18, 4000).goText(), "go depth 18 movetime 4000");
    EXPECT_EQ(SearchLimit::makeNodes(1000).goText(), "go nodes 1000");
    EXPECT_EQ(SearchLimit::makeInfinite().goText(), "go infinite");
    // The limit is written as given; no range is applied here.
    EXPECT_EQ(SearchLimit::makeDepth(-3).goText(), "go depth -3");

    const std::string start(Position::startFEN);
    EXPECT_EQ(SearchRequest(start, {}, SearchLimit::makeDepth(1)).positionText(), "position fen " + start);
    EXPECT_EQ(SearchRequest(start, mvs({"e2e4", "e7e5"}), SearchLimit::makeDepth(1)).positionText(),
              "position fen " + start + " moves e2e4 e7e5");
    // The promotion piece has to follow the squares, or the engine could not tell which piece was
    // chosen.
    const std::string promo = "8/4P3/8/8/8/8/k7/7K w - - 0 1";
    EXPECT_EQ(SearchRequest(promo, mvs({"e7e8q"}), SearchLimit::makeDepth(1)).positionText(),
              "position fen " + promo + " moves e7e8q");
}

TEST(SearchRequest, PositionIsRewrittenNotCopied)
{
    // Text after the FEN cannot reach the engine: the FEN is read and written again.
    const std::string start(Position::startFEN);
    EXPECT_THROW((void)SearchRequest(start + "\ngo infinite", {}, SearchLimit::makeDepth(1)).positionText(),
                 FENError);
    // A text that cannot be read as a position throws, so no command is produced from it. The
    // four-field case below lacks the two move counters; they are filled in as 0 and 1, which
    // makes the output equal to the full starting FEN.
    EXPECT_THROW((void)SearchRequest("not a fen", {}, SearchLimit::makeDepth(1)).positionText(), FENError);
    // A four-field FEN comes out whole.
    EXPECT_EQ(
        SearchRequest("rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq -", {}, SearchLimit::makeDepth(1))
            .positionText(),
        "position fen " + start);
}

TEST(SearchRequest, RaisesMultiPVAndComparesByContent)
{
    const std::string start(Position::startFEN);
    // The constructor raises counts below 1 to 1, so 0 and -3 both become 1.
    EXPECT_EQ(SearchRequest(start, {}, SearchLimit::makeDepth(1), 0).multiPV, 1);
    EXPECT_EQ(SearchRequest(start, {}, SearchLimit::makeDepth(1), -3).multiPV, 1);
    EXPECT_EQ(SearchRequest(start, {}, SearchLimit::makeDepth(1), 3).multiPV, 3);
    SearchRequest assigned(start, {}, SearchLimit::makeDepth(1));
    // The field itself is plain: a value assigned later is kept unchecked, so the lower bound
    // holds only at construction.
    assigned.multiPV = 0;
    EXPECT_EQ(assigned.multiPV, 0);

    const SearchRequest a(start, mvs({"e2e4"}), SearchLimit::makeDepthWithin(8, 100), 2);
    const SearchRequest b(start, mvs({"e2e4"}), SearchLimit::makeDepthWithin(8, 100), 2);
    EXPECT_EQ(a, b);
    // Equal requests must hash alike, or the set below would keep both a and b.
    EXPECT_EQ(std::hash<SearchRequest>{}(a), std::hash<SearchRequest>{}(b));
    EXPECT_NE(SearchLimit::makeDepthWithin(8, 100), SearchLimit::makeDepth(8));
    EXPECT_NE(a, SearchRequest(start, mvs({"e2e4"}), SearchLimit::makeDepth(8), 2));
    EXPECT_NE(a, SearchRequest(start, mvs({"d2d4"}), SearchLimit::makeDepthWithin(8, 100), 2));
    // Three requests go in and two remain, because a and b have the same content.
    std::unordered_set<SearchRequest> set{a, b, SearchRequest(start, {}, SearchLimit::makeInfinite())};
    EXPECT_EQ(set.size(), 2u);

    Game game;
    game.play(mv("e2e4"));
    game.play(mv("c7c5"));
    // Built from a game, a request carries the starting position and the moves played from it, and
    // the count of 0 is raised to 1 here as well.
    const SearchRequest fromGame(game, SearchLimit::makeNodes(10), 0);
    EXPECT_EQ(fromGame, SearchRequest(start, mvs({"e2e4", "c7c5"}), SearchLimit::makeNodes(10), 1));
}

TEST(LineBuffer, CutsTrimsAndDropsBadLines)
{
    LineBuffer buffer;
    // Without a line end nothing is returned; the piece is held until the next chunk completes it.
    EXPECT_TRUE(buffer.append("bestm").isEmpty());
    EXPECT_EQ(buffer.append("ove e2e4\r\n"), QStringList{"bestmove e2e4"});
    // Blanks and carriage returns around a line are trimmed, while an empty line is still
    // returned, as an empty string.
    EXPECT_EQ(buffer.append("  uciok \r\n\r\nreadyok\nlast"), (QStringList{"uciok", "", "readyok"}));
    // The four bytes of "last" wait for their line end, which opens the next chunk.
    EXPECT_EQ(buffer.pendingSize(), 4);
    // Not UTF-8: that line alone is dropped.
    EXPECT_EQ(buffer.append("\nid name \xff\xfe\nid name Motor \xc3\xa4\n"),
              (QStringList{"last", "id name Motor \u00e4"}));
}

TEST(LineBuffer, DropsOverlongLinesWithoutHoldingThem)
{
    LineBuffer buffer;
    // Forty chunks of 16 KiB make 640 KiB without a line end, yet the buffer must not hold more
    // than one line of the allowed length.
    const QByteArray chunk(16 * 1024, 'x');
    for (int i = 0; i < 40; ++i)
        EXPECT_TRUE(buffer.append(chunk).isEmpty());
    EXPECT_LE(buffer.pendingSize(), LineBuffer::maxLineLength);
    // The rest of the runaway line is dropped too; the next line is whole.
    EXPECT_EQ(buffer.append(chunk + "\nreadyok\n"), QStringList{"readyok"});
    // A long line arriving in one chunk with its end.
    EXPECT_EQ(buffer.append(QByteArray(LineBuffer::maxLineLength + 1, 'y') + "\nuciok\n"),
              QStringList{"uciok"});
    // Exactly at the bound is still a line.
    EXPECT_EQ(buffer.append(QByteArray(LineBuffer::maxLineLength, 'z') + "\n").size(), 1);
}
