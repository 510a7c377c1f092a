#pragma once

#include "stockfish.h"

#include "core/position.h"

#include <cstddef>
#include <random>
#include <string>
#include <vector>

namespace puzzlegen {

// Where a puzzle's position comes from: a game played from the start position, or a composed study.
enum class Source { play, composed };

struct SourceCounts {
    int play = 0;
    int composed = 0;
    int total() const { return play + composed; }
    double playShare() const { return total() ? double(play) / double(total()) : 0.0; }
};

SourceCounts countSources(const std::vector<Source>& sources);
std::string describe(const SourceCounts& counts);

// Pieces beyond the starting set (two knights, one bishop per square colour, two rooks, one queen), each
// of which only a promoted pawn can explain.
int promotionsNeeded(const tolvera::Position& position, tolvera::PieceColor color);

// The material of both sides can come out of a game: every extra piece is paid for by a missing pawn.
bool isReachableMaterial(const tolvera::Position& position);

bool isWinningMate(const Line& line, int maxMoves = 99);
double winPercent(const Line& line);

// The best move is the only one that keeps the win: the second-best move must not win clearly too. In a
// mating line the fastest mate is the answer: beside a mate in one any other move goes (the trainer takes
// every mate), and a slower mate beside a longer one is allowed when it takes at least two moves more; a
// mate just one move slower is too close to call at a fixed search budget, and drops the line.
bool isOnlyWin(const Analysis& analysis, bool mateMode);

// A simulated player of the given rating: the skill level (0 to 20) its rating stands for, the depth it
// looks ahead and its seeded choice among the engine's best lines, weaker players drifting further from
// the best move.
int skillLevel(int elo);
int skillDepth(int level);
std::size_t pickSkillMove(const std::vector<Line>& lines, int level, std::mt19937& rng);

// Keeps every played puzzle and only as many composed ones (the first, in order) as makes them at most
// `share` of the result; returns the indexes kept, in order.
std::vector<std::size_t> capComposed(const std::vector<Source>& sources, double share);

} // namespace puzzlegen
