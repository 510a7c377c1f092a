/*
 * Screens puzzle candidates and weakens engine play through free functions that keep no state
 * between calls; what carries over is the random generator the caller passes in. Uniqueness and
 * the weakened move choice both read an analysis by position in its list, so they depend on lines
 * ordered best first. Material checks look at piece counts alone, and the cap on composed puzzles
 * works on source labels and returns indexes.
 */
#include "selection.h"

#include "engine/chess_engine.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace puzzlegen {

using namespace tolvera;

SourceCounts countSources(const std::vector<Source>& sources)
{
    SourceCounts counts;
    for (const Source source : sources)
        ++(source == Source::play ? counts.play : counts.composed);
    return counts;
}

std::string describe(const SourceCounts& counts)
{
    // Rounds to tenths of a percent before printing: a share of 2/3 becomes 667, then 66.7, and
    // the erase below cuts "66.700000" after its first decimal.
    const double percent = std::round(counts.playShare() * 1000) / 10;
    std::string share = std::to_string(percent);
    share.erase(share.find('.') + 2);
    return std::to_string(counts.total()) + " puzzles: " + std::to_string(counts.play) + " from play (" + share
           + " %), " + std::to_string(counts.composed) + " composed";
}

int promotionsNeeded(const Position& position, PieceColor color)
{
    // pawns, knights, light bishops, dark bishops, rooks, queens
    std::array<int, 6> count{};
    for (const Square square : Square::all()) {
        const auto piece = position.piece(square);
        if (!piece || piece->color != color)
            continue;
        switch (piece->kind) {
        case PieceKind::pawn: ++count[0]; break;
        case PieceKind::knight: ++count[1]; break;
        // File plus rank is even on a1 and the other dark squares, so an odd sum counts as a light
        // bishop.
        case PieceKind::bishop: ++count[(square.file() + square.rank()) % 2 ? 2 : 3]; break;
        case PieceKind::rook: ++count[4]; break;
        case PieceKind::queen: ++count[5]; break;
        case PieceKind::king: break;
        }
    }
    static constexpr std::array<int, 6> start{8, 2, 1, 1, 2, 1};
    int extra = 0;
    // Starts at 1 because surplus pawns are no promotions. Each kind is compared alone, so a third
    // knight counts as one even when the queen is gone.
    for (std::size_t i = 1; i < start.size(); ++i)
        extra += std::max(0, count[i] - start[i]);
    return extra;
}

bool isReachableMaterial(const Position& position)
{
    for (const PieceColor color : {PieceColor::white, PieceColor::black}) {
        int pawns = 0;
        for (const Square square : Square::all())
            if (const auto piece = position.piece(square); piece && piece->color == color && piece->kind == PieceKind::pawn)
                ++pawns;
        // With seven pawns left one promotion is possible, so a second queen passes; with eight it
        // fails.
        if (promotionsNeeded(position, color) > 8 - pawns)
            return false;
    }
    return true;
}

bool isWinningMate(const Line& line, int maxMoves)
{
    return line.isMate && line.score > 0 && line.score <= maxMoves;
}

double winPercent(const Line& line)
{
    return (line.isMate ? EngineScore::makeMate(line.score) : EngineScore::makeCentipawns(line.score)).winPercent();
}

bool isOnlyWin(const Analysis& analysis, bool mateMode)
{
    if (analysis.lines.empty())
        return false;
    const Line& best = analysis.lines[0];
    if (mateMode && !isWinningMate(best))
        return false;
    if (!mateMode && (best.isMate || best.score < 200))
        return false;
    if (mateMode && best.score == 1)
        return true;
    if (analysis.lines.size() < 2)
        return true;
    const Line& second = analysis.lines[1];
    // Two winning mates are compared by length alone: mate in 3 beside mate in 5 passes, beside
    // mate in 4 it fails.
    if (mateMode && second.isMate && second.score > 0)
        return second.score >= best.score + 2;
    if (isWinningMate(second))
        return false;
    // A second move that still wins clearly (about four pawns up) makes the puzzle ambiguous.
    if (winPercent(second) >= 80)
        return false;
    return mateMode || winPercent(best) - winPercent(second) >= 25;
}

int skillLevel(int elo)
{
    // The clamp to zero keeps a negative base out of the fractional power, which would give NaN. A
    // rating of 2000 gives about 6.56, cut to level 6.
    const double level = std::pow(std::max(0.0, (double(elo) - 1346.6) / 143.4), 1 / 0.806);
    return int(std::clamp(level, 0.0, 20.0));
}

int skillDepth(int level)
{
    // Deeper than eight plies costs far more than it changes in the games played.
    return std::min(1 + level, 8);
}

std::size_t pickSkillMove(const std::vector<Line>& lines, int level, std::mt19937& rng)
{
    if (lines.size() < 2)
        return 0;
    const auto score = [](const Line& line) {
        if (!line.isMate)
            return line.score;
        // Puts mates on the centipawn scale: mate in 3 is 29997, being mated in 2 is -29998, so
        // faster wins and slower losses rank higher.
        return line.score > 0 ? 30000 - line.score : -30000 - line.score;
    };
    const int top = score(lines[0]);
    const int delta = std::min(top - score(lines.back()), 100);
    const int weakness = 120 - 2 * level;
    std::size_t chosen = 0;
    int chosenScore = std::numeric_limits<int>::min();
    for (std::size_t i = 0; i < lines.size(); ++i) {
        // Level 0 with scores 50 and 20 has weakness 120 and delta 30: the second move gets a push
        // of 28 to 55 and the first 0 to 27, so either can win. One random number is drawn per
        // line, so the line count affects later draws from the same seed.
        const int push = (weakness * (top - score(lines[i])) + delta * int(rng() % unsigned(weakness))) / 128;
        if (score(lines[i]) + push >= chosenScore) {
            chosenScore = score(lines[i]) + push;
            chosen = i;
        }
    }
    return chosen;
}

std::vector<std::size_t> capComposed(const std::vector<Source>& sources, double share)
{
    const SourceCounts counts = countSources(sources);
    const double clamped = std::clamp(share, 0.0, 0.95);
    // Solves composed / (play + composed) = share: 60 played at 0.25 allow 20. The 0.95 limit
    // avoids dividing by zero, and the tiny addition keeps a whole result from being floored one
    // too low.
    const auto allowed = std::size_t(std::floor(double(counts.play) * clamped / (1 - clamped) + 1e-9));
    std::vector<std::size_t> kept;
    std::size_t composed = 0;
    for (std::size_t i = 0; i < sources.size(); ++i) {
        if (sources[i] == Source::composed && composed++ >= allowed)
            continue;
        kept.push_back(i);
    }
    return kept;
}

} // namespace puzzlegen
