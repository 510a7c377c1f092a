#pragma once

#include "content/puzzle.h"

#include <QJsonObject>

namespace tolvera::test {

inline Puzzle makePuzzle(const QString& id, const QString& fen, const QString& moves, int rating = 1200)
{
    return Puzzle::fromJson(QJsonObject{{"i", id}, {"f", fen}, {"m", moves}, {"r", rating}});
}

// Black's king takes the rook, then White mates in two: Qxg8 (c3) Qg6#.
inline Puzzle mateInTwo(const QString& id = QStringLiteral("m2"))
{
    return makePuzzle(id, QStringLiteral("6r1/7k/7R/1p2pP2/p1p1P1Q1/P5P1/1P4K1/8 b - - 0 47"),
                      QStringLiteral("h7h6 g4g8 c4c3 g8g6"), 1509);
}

// After a7-a6 both Re8# (the listed move) and Qd8# mate.
inline Puzzle twoMates(const QString& id = QStringLiteral("m1"))
{
    return makePuzzle(id, QStringLiteral("7k/p5pp/8/8/8/8/6PP/3QR1K1 b - - 0 1"), QStringLiteral("a7a6 e1e8"), 900);
}

inline Move uci(const char* text)
{
    return *Move::fromUci(text);
}

inline Square sq(const char* name)
{
    return *Square::fromName(name);
}

} // namespace tolvera::test
