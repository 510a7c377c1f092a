#pragma once

#include "core/game.h"
#include "engine/review_summary.h"

#include <QString>
#include <QStringList>

#include <optional>

namespace tolvera {

enum class CoachTone { praise, info, warning, hint };

// What the coach says about one user move.
struct CoachComment {
    QString text;
    CoachTone tone = CoachTone::info;
    bool offersTakeback = false;

    friend bool operator==(const CoachComment&, const CoachComment&) = default;
};

namespace CoachFeedback {

// The comment on a classified move, or nothing: brilliant and great moves always, book moves on
// every fourth user move, ordinary good moves on the first and then every fourth, and weak moves
// from the profile's minimum severity up (with the best move when it differs from the one played).
// userMoves counts the user's moves, 1 for the first.
[[nodiscard]] std::optional<CoachComment> message(MoveClassification classification,
                                                  const std::optional<QString>& bestSAN, int minSeverity,
                                                  int userMoves);

// The closing words: a win, a draw, or otherwise a loss (also without a result).
[[nodiscard]] QString gameOverMessage(std::optional<GameResult> result, PieceColor userColor);

// The four praise texts, translated on every call.
[[nodiscard]] QStringList praise();

} // namespace CoachFeedback

} // namespace tolvera
