#include "engine/native/searcher.h"

#include <gtest/gtest.h>

#include <cctype>
#include <string>
#include <vector>

using namespace tolvera;

namespace {

int evaluate(std::string_view fen)
{
    Searcher s;
    EXPECT_TRUE(s.load(fen, {})) << fen;
    return s.evaluate();
}

} // namespace

// Expected figures are worked out by hand from the value and square tables.
TEST(NativeEvaluation, HandWorkedPositions)
{
    struct Case {
        const char* what;
        std::string_view fen;
        int score;
    };
    const Case cases[] = {
        {"start: only the tempo", "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1", 10},
        {"start, black to move", "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR b KQkq - 0 1", 10},
        // King and pawn: phase 0, endgame values; e2 is passed (+10) and isolated (-15).
        {"lone passed pawn", "4k3/8/8/8/8/8/4P3/4K3 w - - 0 1", 130},
        {"lone passed pawn, black to move", "4k3/8/8/8/8/8/4P3/4K3 b - - 0 1", -110},
        // e5 faces a black pawn on d6 (higher rank, adjacent file): neither pawn is passed.
        {"blocked by a pawn ahead on the next file", "4k3/8/3p4/4P3/8/8/8/4K3 w - - 0 1", 30},
        // With the black pawn on d5 (same rank) both pawns are passed: +45 and +25.
        {"pawns side by side are both passed", "4k3/8/8/3pP3/8/8/8/4K3 w - - 0 1", 40},
        // c2 and c3: passed (+10, +15), both isolated (-15 each) and doubled (-20).
        {"doubled isolated pawns", "4k3/8/8/8/8/2P5/2P5/4K3 w - - 0 1", 240},
        // Two bishops on dark squares still make a pair (+30 / +50); phase 2.
        {"bishop pair on one colour", "4k3/8/8/8/8/4B3/8/2B1K3 w - - 0 1", 700},
        // An extra queen on d4 lifts the phase to 28, counted as 24: pure middlegame, 900 + 5.
        {"phase never above full", "rnbqkbnr/pppppppp/8/8/3Q4/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1", 915},
    };
    for (const Case& c : cases)
        EXPECT_EQ(evaluate(c.fen), c.score) << c.what;
}

TEST(NativeEvaluation, SingleBishopHasNoPairBonus)
{
    // Knight-free, pawn-free: phase 1; the bishop on e3 alone is worth 340 / 330.
    EXPECT_EQ(evaluate("4k3/8/8/8/8/4B3/8/4K3 w - - 0 1"), (340 * 1 + 330 * 23) / 24 + 10);
}

// The same position with colours swapped and the board turned upside down.
std::string mirrored(std::string_view fen)
{
    std::vector<std::string> fields;
    std::string field;
    for (const char c : std::string(fen) + ' ') {
        if (c == ' ') {
            if (!field.empty())
                fields.push_back(field);
            field.clear();
        } else {
            field += c;
        }
    }
    auto swapCase = [](std::string text) {
        for (char& c : text)
            c = static_cast<char>(std::isupper(static_cast<unsigned char>(c)) ? std::tolower(c) : std::toupper(c));
        return text;
    };
    std::vector<std::string> ranks;
    std::string rank;
    for (const char c : fields[0] + '/') {
        if (c == '/') {
            ranks.insert(ranks.begin(), swapCase(rank));
            rank.clear();
        } else {
            rank += c;
        }
    }
    std::string out;
    for (const auto& r : ranks)
        out += (out.empty() ? "" : "/") + r;
    out += fields[1] == "w" ? " b " : " w ";
    out += fields[2] == "-" ? "-" : swapCase(fields[2]);
    return out + " - 0 1";
}

TEST(NativeEvaluation, MirroredPositionsScoreAlikeForTheSideToMove)
{
    const std::string_view positions[] = {
        "r1bqkb1r/pppp1ppp/2n2n2/4p3/2B1P3/5N2/PPPP1PPP/RNBQK2R w KQkq - 4 4",
        "8/5pk1/6p1/8/3P4/8/5PPP/6K1 w - - 0 1",
        "r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R w KQkq - 0 1",
        "8/2p5/3p4/KP5r/1R3p1k/8/4P1P1/8 b - - 0 1",
    };
    for (const auto fen : positions)
        EXPECT_EQ(evaluate(fen), evaluate(mirrored(fen))) << fen << " / " << mirrored(fen);
}
