#pragma once

#include "core/piece.h"

#include <QString>

#include <array>
#include <vector>

namespace tolvera::PuzzlePath {

// The trainer climbs in stages of ten puzzles; the six pieces name the stages, round after round.
inline constexpr int stageSize = 10;
inline constexpr int tipCount = 7;
inline constexpr double rowHeight = 92;
inline constexpr double trophyRowHeight = rowHeight + 30;
inline constexpr std::array<PieceKind, 6> stagePieces{PieceKind::pawn,  PieceKind::knight, PieceKind::bishop,
                                                      PieceKind::rook,  PieceKind::queen,  PieceKind::king};
inline constexpr std::array<PieceKind, 6> decorationPieces{PieceKind::knight, PieceKind::rook,
                                                           PieceKind::bishop, PieceKind::queen,
                                                           PieceKind::pawn,   PieceKind::king};

[[nodiscard]] constexpr int stageOf(int solved) { return solved / stageSize; }
[[nodiscard]] constexpr PieceKind stagePiece(int stage) { return stagePieces[std::size_t(stage % 6)]; }

struct Stop {
    enum class Kind { step, trophy };
    Kind kind = Kind::step;
    int value = 0; // the puzzle number of a step, the stage of a trophy

    static constexpr Stop step(int number) { return {Kind::step, number}; }
    static constexpr Stop trophy(int stage) { return {Kind::trophy, stage}; }
    // Steps by their number, trophies by the complement of their stage, so the two never meet.
    [[nodiscard]] constexpr int scrollId() const { return kind == Kind::step ? value : ~value; }
    [[nodiscard]] constexpr double height() const { return kind == Kind::step ? rowHeight : trophyRowHeight; }
    bool operator==(const Stop&) const = default;
};

enum class StepStatus { done, current, locked };

[[nodiscard]] QString pieceName(PieceKind kind);
[[nodiscard]] QString stageTitle(int stage);
// Top of the path first: the next stage's first three steps, the stage's trophy, its ten steps and
// the trophy of the stage below.
[[nodiscard]] std::vector<Stop> stops(int stage);
[[nodiscard]] StepStatus stepStatus(int number, int shownSolved);
[[nodiscard]] QString stepStatusName(StepStatus status);
[[nodiscard]] bool isTrophyEarned(int stage, int shownSolved);
// The tip of the day: whole UTC days since 1970, modulo the tip count.
[[nodiscard]] int tipIndex(qint64 secondsSinceEpoch);
[[nodiscard]] QString tip(int index);
// "+8", "+0" or "−8" (with the minus sign).
[[nodiscard]] QString ratingChangeText(int change);
// "7/10"; more than the goal still reads 10/10.
[[nodiscard]] QString dailyCountText(int solvedToday);
[[nodiscard]] QString stageCountText(int shownSolved);

// Path geometry: the path is at most 620 wide and swings sideways by sin(0.9 n).
[[nodiscard]] double pathWidth(double availableWidth);
[[nodiscard]] double swing(double width);
[[nodiscard]] double stepOffset(int number, double width);
[[nodiscard]] bool markerOnLeft(int number);

} // namespace tolvera::PuzzlePath
