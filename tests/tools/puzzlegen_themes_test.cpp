// The lesson themes the generator reads from a line, on lines from played games whose theme was checked by hand.
#include "themes.h"

#include <gtest/gtest.h>

using namespace tolvera;
using namespace puzzlegen;

namespace {

// Turns a space-separated list of UCI moves into a line and tags it from the given position. Each
// move has to be valid UCI, since the parsed result is dereferenced without a check.
QStringList themesOf(const char* fen, const char* uci)
{
    std::vector<Move> line;
    for (const QString& move : QString::fromLatin1(uci).split(u' ', Qt::SkipEmptyParts))
        line.push_back(*Move::fromUci(move.toStdString()));
    return tagThemes(Position::fromFen(fen), line);
}

TEST(PuzzleThemes, EachThemeIsWhatWinsNotWhatTheLinePassesOn)
{
    struct Case {
        const char* what;
        const char* fen;
        // The side to move in fen plays first and is the one that loses out; the solver has the
        // second and fourth moves. So "f3d2 d7d2" is a mate in one, and a line of four moves can
        // be a mate in two.
        const char* line;
        // Compared as a list, so the order of the themes counts too.
        QStringList themes;
    };
    const Case cases[] = {
        {"a queen check that mates while it also hits a piece is a mate, not a fork",
         "1nkr1b1r/pppq3p/5p1n/1P6/Q1P4P/P3PNP1/1B1p1P2/R3KB1R w KQ - 0 16", "f3d2 d7d2", {"mateIn1"}},
        {"a check on king and knight that then takes the knight is a fork",
         "r2qk2r/1p1bb1pp/p1n1p1B1/2Pp4/P5n1/2P1BN2/1PQ1NPPP/R4RK1 b kq - 4 15", "h7g6 c2g6 e8f8 g6g4", {"fork"}},
        {"taking an undefended bishop that happens to stand in front of the rook is no pin",
         "5r2/pq1r3k/4ppb1/np1pQ1P1/3PN3/1P2P3/P3KP2/7R b - - 1 29", "g6h5 h1h5", {"hangingPiece"}},
        {"the rook takes the queen because the bishop that guards it is pinned to its king",
         "3q2k1/5Rb1/1n4Q1/1p1p4/pP1P4/P3P1p1/3r4/6K1 b - - 3 60", "d8f6 f7f6", {"pin"}},
        {"the pinned pawn takes back and the rook behind it falls",
         "r1r3k1/1p1b1ppp/3n4/q2Pp3/8/P5P1/1Q2PNBP/R1B1K2R w KQ - 3 20", "b2b4 a5b4 a3b4 a8a1", {"pin"}},
        {"a pin on the way to a back-rank mate is the mate's lesson, not a pin or a trapped piece",
         "1R3b1k/5Q1p/8/5p2/8/6P1/B1N2PKP/3q4 b - - 2 46", "d1f3 g2f3 f5f4 b8f8", {"backRankMate", "mateIn2"}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(themesOf(c.fen, c.line), c.themes) << c.what;
}

} // namespace
