#pragma once

#include "core/move.h"
#include "core/piece.h"
#include "engine/chess_engine.h"
#include "engine/opening_book.h"

#include <array>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tolvera {

enum class MoveClassification {
    brilliant,
    great,
    book,
    forced,
    best,
    excellent,
    good,
    inaccuracy,
    mistake,
    miss,
    blunder,
};

inline constexpr std::array<MoveClassification, 11> allMoveClassifications{
    MoveClassification::brilliant, MoveClassification::great,      MoveClassification::book,
    MoveClassification::forced,    MoveClassification::best,       MoveClassification::excellent,
    MoveClassification::good,      MoveClassification::inaccuracy, MoveClassification::mistake,
    MoveClassification::miss,      MoveClassification::blunder};

// The case name: "brilliant" ... "blunder".
[[nodiscard]] std::string_view toString(MoveClassification classification);
[[nodiscard]] std::optional<MoveClassification> moveClassificationFromString(std::string_view text);

enum class GamePhase { opening, middlegame, endgame };

inline constexpr std::array<GamePhase, 3> allGamePhases{GamePhase::opening, GamePhase::middlegame, GamePhase::endgame};

[[nodiscard]] std::string_view toString(GamePhase phase);
[[nodiscard]] std::optional<GamePhase> gamePhaseFromString(std::string_view text);

// One classified move of a reviewed game. Win percentages are from the mover's view.
struct ReviewedMove {
    int ply = 0;
    Move move;
    std::string san;
    PieceColor color = PieceColor::white;
    MoveClassification classification = MoveClassification::best;
    double winBefore = 50;
    double winAfter = 50;
    double accuracy = 100;
    std::optional<Move> bestMove;
    std::optional<std::string> bestSAN;
    EngineScore whiteScoreAfter;
    std::optional<Opening> opening;
    int centipawnLoss = 0;
    GamePhase phase = GamePhase::opening;

    [[nodiscard]] double winDrop() const { return winBefore > winAfter ? winBefore - winAfter : 0.0; }

    bool operator==(const ReviewedMove&) const = default;
};

// A brilliance verdict supplied by an outside analysis; stored, never computed here.
struct BrillianceNote {
    struct Reason {
        std::string code;
        std::optional<std::int64_t> value;
        bool operator==(const Reason&) const = default;
    };

    std::string verdict;
    std::int64_t given = 0;
    std::vector<Reason> reasons;
    std::optional<EngineScore> evalBefore;
    std::optional<EngineScore> evalAfter;
    std::string line;
    std::optional<std::int64_t> depth;
    std::int64_t confidence = 0;

    bool operator==(const BrillianceNote&) const = default;
};

// The result of a game review and the summaries shown from it.
struct GameReview {
    std::vector<ReviewedMove> moves;
    std::map<int, BrillianceNote> brilliance;
    EngineScore initialWhiteScore;
    std::optional<Opening> opening;

    GameReview() = default;
    GameReview(std::vector<ReviewedMove> moves, EngineScore initialWhiteScore, std::optional<Opening> opening)
        : moves(std::move(moves)), initialWhiteScore(initialWhiteScore), opening(std::move(opening))
    {
    }

    // Mean of a volatility-weighted mean and a harmonic mean of the side's non-forced move accuracies.
    [[nodiscard]] std::optional<double> accuracy(PieceColor side) const;
    [[nodiscard]] double accuracyOrFull(PieceColor side) const { return accuracy(side).value_or(100.0); }
    [[nodiscard]] int count(MoveClassification classification, PieceColor side) const;
    // The side's moves that are neither book nor forced.
    [[nodiscard]] std::vector<ReviewedMove> scoredMoves(PieceColor side) const;
    [[nodiscard]] std::optional<double> phaseAccuracy(PieceColor side, GamePhase phase) const;
    [[nodiscard]] std::optional<double> averageCentipawnLoss(PieceColor side) const;
    [[nodiscard]] std::optional<double> performanceRating(PieceColor side) const;
    // The performance rating, blended toward the result against the opponent when both are known.
    [[nodiscard]] std::optional<int> estimatedRating(PieceColor side, std::optional<int> opponentRating,
                                                     std::optional<double> score) const;
    [[nodiscard]] std::optional<int> estimatedRating(PieceColor side) const
    {
        return estimatedRating(side, std::nullopt, std::nullopt);
    }

    // Population standard deviation of the window ending at index end (inclusive), kept to 0.5 ... 12.
    [[nodiscard]] static double volatilityWeight(const std::vector<double>& series, std::size_t end, std::size_t window);

    bool operator==(const GameReview&) const = default;
};

} // namespace tolvera
