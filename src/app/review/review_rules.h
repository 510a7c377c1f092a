#pragma once

#include "app/history/review_request.h"
#include "engine/review_summary.h"

#include <QColor>
#include <QPolygonF>
#include <QString>
#include <QStringList>

#include <optional>
#include <vector>

namespace tolvera {

// One line of the brilliance details: its text, and whether it is drawn bold in the verdict colour
// or in the secondary text colour.
struct BrillianceLine {
    enum class Style { verdict, plain, secondary };
    QString text;
    Style style = Style::plain;
    QColor color; // the verdict's colour; invalid: the secondary text colour

    bool operator==(const BrillianceLine&) const = default;
};

// The pure rules of the review screen, kept apart from its state so they are tested on their own.
namespace ReviewRules {

// "12." for a White move, "12…" for a Black one, counted from the game's starting position.
[[nodiscard]] QString moveNumberText(const ReviewedMove& move, const Position& start);

// The moves the practice replays: mistakes, misses and blunders that have a best move, of the
// user's side (both sides for an imported game), in game order.
[[nodiscard]] std::vector<int> retryPlies(const GameReview& review, PieceColor userColor, ReviewRequest::Origin origin);

// The first brilliant, great, mistaken, missed or blundered move after ply; nothing past the last.
[[nodiscard]] std::optional<int> nextKeyMoment(const GameReview& review, int ply);

// The bar's score from White's side: the start's score at ply -1, else the shown move's.
[[nodiscard]] std::optional<EngineScore> evalScore(const GameReview* review, int ply);

// The shown move's better move, when it differs and the classification does not already say it.
[[nodiscard]] std::optional<Move> bestMoveArrow(const ReviewedMove& move);
[[nodiscard]] bool showsBestLine(const ReviewedMove& move);

// "Mat" after a mating move, else the score after the move from White's side.
[[nodiscard]] QString moveScoreText(const ReviewedMove& move);
// ECO and name of a book move's opening, else the classification's explanation.
[[nodiscard]] QString moveDetailText(const ReviewedMove& move);

// "#" for none, "+M3" / "-M2", "+1.35" / "-0.40" (ASCII signs).
[[nodiscard]] QString noteScoreText(const std::optional<EngineScore>& score);
[[nodiscard]] QString verdictTitle(const std::string& verdict);
// Invalid colour: the secondary text colour.
[[nodiscard]] QColor verdictColor(const std::string& verdict);
[[nodiscard]] QString reasonText(const BrillianceNote::Reason& reason);
[[nodiscard]] std::vector<BrillianceLine> brillianceLines(const BrillianceNote& note);

// The grade badge of a phase accuracy: best from 95, excellent from 88, ... blunder below 50.
[[nodiscard]] MoveClassification phaseGrade(double accuracy);
// The estimated rating of a side's play, against the other side's rating and the game's result.
[[nodiscard]] std::optional<int> performanceRating(const ReviewRequest& request, const GameReview& review,
                                                   PieceColor side);

// White's winning chances before the first move and after every move, 0 ... 100.
[[nodiscard]] std::vector<double> graphValues(const GameReview& review);
// The closed outline of White's area in a width x height graph: bottom left, every value, bottom right.
[[nodiscard]] QPolygonF graphArea(const GameReview& review, double width, double height);
// The move index under a tap at x in a graph of that width (-1: the starting position).
[[nodiscard]] int graphPlyAt(const GameReview& review, double x, double width);
// The moves that get a dot: brilliant, great, mistake, miss and blunder.
[[nodiscard]] bool hasGraphDot(MoveClassification classification);

// Opening (or the caption before the review names one) and the game's result, joined by " · ".
[[nodiscard]] QString subtitle(const ReviewRequest& request, const GameReview* review);

} // namespace ReviewRules

} // namespace tolvera
