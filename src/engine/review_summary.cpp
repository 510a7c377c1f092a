/*
 * Condenses the reviewed moves of a game into figures for one side: accuracy, average centipawn
 * loss and a rating. Each figure is computed afresh from moves, and performanceRating joins
 * accuracy and loss before estimatedRating blends in the game's result. Forced moves stay out of
 * these figures; book moves count towards accuracy but not towards loss or the number of scored
 * moves. The figures are empty when too few moves qualify. The rest converts classifications and
 * phases to text and back.
 */
#include "engine/review_summary.h"

#include <algorithm>
#include <cmath>

namespace tolvera {

namespace {

// Indexed by enum value one way and matched by position with allMoveClassifications the other, so
// all three orders must agree.
constexpr std::array<std::string_view, 11> classificationNames{
    "brilliant", "great", "book", "forced", "best", "excellent", "good", "inaccuracy", "mistake", "miss", "blunder"};
constexpr std::array<std::string_view, 3> phaseNames{"opening", "middlegame", "endgame"};

bool isScored(const ReviewedMove& m)
{
    return m.classification != MoveClassification::book && m.classification != MoveClassification::forced;
}

} // namespace

std::string_view toString(MoveClassification classification)
{
    return classificationNames[std::size_t(classification)];
}

std::optional<MoveClassification> moveClassificationFromString(std::string_view text)
{
    for (std::size_t i = 0; i < classificationNames.size(); ++i)
        if (classificationNames[i] == text)
            return allMoveClassifications[i];
    return std::nullopt;
}

std::string_view toString(GamePhase phase)
{
    return phaseNames[std::size_t(phase)];
}

std::optional<GamePhase> gamePhaseFromString(std::string_view text)
{
    for (std::size_t i = 0; i < phaseNames.size(); ++i)
        if (phaseNames[i] == text)
            return allGamePhases[i];
    return std::nullopt;
}

// Standard deviation of the window values that end at end, held within 0.5 and 12. Values 50 and
// 60 give 5. The caller must ensure end + 1 >= window and end < series.size(), or the index wraps
// or overruns.
double GameReview::volatilityWeight(const std::vector<double>& series, std::size_t end, std::size_t window)
{
    const std::size_t first = end + 1 - window;
    double mean = 0;
    for (std::size_t i = first; i <= end; ++i)
        mean += series[i];
    mean /= double(window);
    double variance = 0;
    for (std::size_t i = first; i <= end; ++i)
        variance += (series[i] - mean) * (series[i] - mean);
    variance /= double(window);
    return std::clamp(std::sqrt(variance), 0.5, 12.0);
}

std::optional<double> GameReview::accuracy(PieceColor side) const
{
    if (moves.empty())
        return std::nullopt;
    // Puts both sides' win figures on White's scale, so a steady game gives a flat series: 40 for
    // Black becomes 60.
    const auto white = [](const ReviewedMove& m, double win) { return m.color == PieceColor::white ? win : 100.0 - win; };
    std::vector<double> series;
    series.reserve(moves.size() + 1);
    series.push_back(white(moves.front(), moves.front().winBefore));
    for (const ReviewedMove& m : moves)
        series.push_back(white(m, m.winAfter));

    // 60 moves give 6; fewer than 30 give 2, and 80 or more give 8. Even a single move makes a
    // series of two values, enough for the smallest window.
    const std::size_t window = std::clamp<std::size_t>(moves.size() / 10, 2, 8);
    double weighted = 0;
    double weights = 0;
    double reciprocals = 0;
    int counted = 0;
    // series[j + 1] is the position after move j. The first moves share the window at the start:
    // with a window of 6, moves 0 to 4 all use values 0 to 5.
    for (std::size_t j = 0; j < moves.size(); ++j) {
        const ReviewedMove& m = moves[j];
        if (m.color != side || m.classification == MoveClassification::forced)
            continue;
        // The window never reaches past the series: it holds at most n / 10 values of n + 1.
        const double weight = volatilityWeight(series, std::max(j + 1, window - 1), window);
        weighted += weight * m.accuracy;
        weights += weight;
        // The floor of 1 keeps the reciprocal finite for a move of accuracy 0.
        reciprocals += 1.0 / std::max(m.accuracy, 1.0);
        ++counted;
    }
    if (counted == 0)
        return std::nullopt;
    // Mean of the weighted and the harmonic average, the latter pulled down by poor moves.
    // Accuracies 100 and 50 with equal weights give 75 and 66.7, so about 70.8. The weights cannot
    // sum to zero, as each is at least 0.5.
    return (weighted / weights + double(counted) / reciprocals) / 2.0;
}

int GameReview::count(MoveClassification classification, PieceColor side) const
{
    return int(std::count_if(moves.begin(), moves.end(),
                             [&](const ReviewedMove& m) { return m.color == side && m.classification == classification; }));
}

std::vector<ReviewedMove> GameReview::scoredMoves(PieceColor side) const
{
    std::vector<ReviewedMove> out;
    for (const ReviewedMove& m : moves)
        if (m.color == side && isScored(m))
            out.push_back(m);
    return out;
}

std::optional<double> GameReview::phaseAccuracy(PieceColor side, GamePhase phase) const
{
    double sum = 0;
    int n = 0;
    for (const ReviewedMove& m : moves) {
        if (m.color == side && m.phase == phase && m.classification != MoveClassification::forced) {
            sum += m.accuracy;
            ++n;
        }
    }
    if (n == 0)
        return std::nullopt;
    return sum / n;
}

std::optional<double> GameReview::averageCentipawnLoss(PieceColor side) const
{
    double sum = 0;
    int n = 0;
    for (const ReviewedMove& m : moves) {
        if (m.color == side && isScored(m)) {
            sum += m.centipawnLoss;
            ++n;
        }
    }
    if (n == 0)
        return std::nullopt;
    return sum / n;
}

std::optional<double> GameReview::performanceRating(PieceColor side) const
{
    int scored = 0;
    for (const ReviewedMove& m : moves)
        if (m.color == side && isScored(m))
            ++scored;
    if (scored < 5)
        return std::nullopt;
    const auto acl = averageCentipawnLoss(side);
    const auto acc = accuracy(side);
    if (!acl || !acc)
        return std::nullopt;
    // Averages a rating from accuracy and one from loss. Accuracy 90 and loss 20 give about 2068
    // and 2538, so about 2303.
    const double rating = (std::pow(*acc / 100.0, 4) * 3000.0 + 100.0 + std::exp(-0.01 * *acl) * 3100.0) / 2.0;
    return std::clamp(rating, 100.0, 3200.0);
}

std::optional<int> GameReview::estimatedRating(PieceColor side, std::optional<int> opponentRating,
                                               std::optional<double> score) const
{
    const auto performance = performanceRating(side);
    if (!performance)
        return std::nullopt;
    double r = *performance;
    if (opponentRating && *opponentRating > 0 && score) {
        int n = 0;
        for (const ReviewedMove& m : moves)
            if (m.color == side && isScored(m))
                ++n;
        // The more scored moves, the less the result counts. With 15 moves the weight is one half:
        // performance 2300 and a win against 1500, worth 1900, give 2100.
        const double weight = double(n) / (15.0 + double(n));
        r = r * weight + (1.0 - weight) * ((*score - 0.5) * 800.0 + double(*opponentRating));
    }
    if (r <= 100.0)
        return 100;
    return int(std::round(std::min(r, 3200.0)));
}

} // namespace tolvera
