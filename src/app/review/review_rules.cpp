/*
 * Derives what is displayed about a reviewed game from the review itself: labels, colours, key
 * moves, the brilliance note, ratings and the evaluation graph. These are free functions that keep
 * no state, so they can be called in any order and each result depends on the arguments alone.
 * Positions are addressed by ply, where 0 is the first move and a negative ply is the start
 * position. The graph functions shift this by one, because their first point is the start. Missing
 * data comes back as an empty optional, an invalid colour or a fallback text.
 */
#include "app/review/review_rules.h"

#include "app/design/classification_style.h"
#include "board/outcome_text.h"
#include "common/language.h"
#include "common/text.h"

#include <cmath>

namespace tolvera::ReviewRules {

namespace {

bool isOneOf(MoveClassification c, std::initializer_list<MoveClassification> list)
{
    return std::find(list.begin(), list.end(), c) != list.end();
}

} // namespace

// The halving pairs the two plies of one full move, and the offset keeps that pairing right when
// Black moves first. From a start with Black to move at move 10, ply 0 gives (0 + 1) / 2 + 10 =
// "10…" and ply 1 gives (1 + 1) / 2 + 10 = "11.". The suffix comes from the move's own colour, not
// from the ply.
QString moveNumberText(const ReviewedMove& move, const Position& start)
{
    const int offset = start.sideToMove() == PieceColor::black ? 1 : 0;
    const int number = (move.ply + offset) / 2 + start.fullmoveNumber();
    return QString::number(number) + (move.color == PieceColor::white ? QStringLiteral(".") : QStringLiteral("…"));
}

std::vector<int> retryPlies(const GameReview& review, PieceColor userColor, ReviewRequest::Origin origin)
{
    std::vector<int> plies;
    for (const ReviewedMove& move : review.moves) {
        const bool bad = isOneOf(move.classification,
                                 {MoveClassification::mistake, MoveClassification::miss, MoveClassification::blunder});
        // An imported game offers both sides' errors, so userColor has no effect there.
        const bool ours = origin == ReviewRequest::Origin::imported || move.color == userColor;
        // A move without a known best move is left out, whatever its class.
        if (bad && ours && move.bestMove)
            plies.push_back(move.ply);
    }
    return plies;
}

// The comparison is strict, so passing the returned ply back in moves on to the next moment, and
// -1 lets ply 0 qualify. The first match in list order wins, which relies on the moves being
// stored in ply order. There is no wrap to the beginning: after the last moment the result is
// empty.
std::optional<int> nextKeyMoment(const GameReview& review, int ply)
{
    for (const ReviewedMove& move : review.moves)
        if (move.ply > ply
            && isOneOf(move.classification, {MoveClassification::brilliant, MoveClassification::great,
                                             MoveClassification::mistake, MoveClassification::blunder,
                                             MoveClassification::miss}))
            return move.ply;
    return std::nullopt;
}

std::optional<EngineScore> evalScore(const GameReview* review, int ply)
{
    if (!review)
        return std::nullopt;
    // Handled before the cast to an unsigned index, which would turn a negative ply into a huge
    // number and lose the start score.
    if (ply < 0)
        return review->initialWhiteScore;
    if (std::size_t(ply) >= review->moves.size())
        return std::nullopt;
    return review->moves[std::size_t(ply)].whiteScoreAfter;
}

// Empty when the played move is already the best one or its class needs no correction. A good or
// inaccurate move that differs from the best still gets an arrow. The class list matches the one
// in showsBestLine; a class added to only one of them would show an arrow without its line, or the
// reverse.
std::optional<Move> bestMoveArrow(const ReviewedMove& move)
{
    if (!move.bestMove || *move.bestMove == move.move)
        return std::nullopt;
    if (isOneOf(move.classification, {MoveClassification::brilliant, MoveClassification::great,
                                      MoveClassification::book, MoveClassification::forced, MoveClassification::best}))
        return std::nullopt;
    return move.bestMove;
}

bool showsBestLine(const ReviewedMove& move)
{
    // The notation is what is required here. If it is present but the best move itself is not, the
    // equality test is skipped and the class alone decides.
    if (!move.bestSAN || (move.bestMove && *move.bestMove == move.move))
        return false;
    return !isOneOf(move.classification, {MoveClassification::best, MoveClassification::book,
                                          MoveClassification::forced, MoveClassification::brilliant,
                                          MoveClassification::great});
}

QString moveScoreText(const ReviewedMove& move)
{
    // A trailing # in the notation marks checkmate on the board, which takes precedence over the
    // engine score.
    if (move.san.ends_with('#'))
        return QStringLiteral("Mat");
    return qstr(move.whiteScoreAfter.text());
}

QString moveDetailText(const ReviewedMove& move)
{
    // A book move with no named opening falls through to the general explanation of its class.
    if (move.classification == MoveClassification::book && move.opening)
        return qstr(move.opening->displayName());
    return ClassificationStyle::explanation(move.classification);
}

// Mate scores print their distance, so 3 becomes "+M3" and -2 becomes "-M2"; zero takes the
// negative branch as "-M0". Other scores are divided by 100: 135 gives "+1.35" and -40 gives
// "-0.40". Only the plus sign is written by hand, since formatting supplies the minus.
QString noteScoreText(const std::optional<EngineScore>& score)
{
    if (!score)
        return QStringLiteral("#");
    if (score->isMate())
        return score->value > 0 ? QStringLiteral("+M") + QString::number(score->value)
                                : QStringLiteral("-M") + QString::number(score->value < 0 ? -score->value : 0);
    return QString::asprintf(score->value >= 0 ? "+%.2f" : "%.2f", double(score->value) / 100.0);
}

QString verdictTitle(const std::string& verdict)
{
    if (verdict == "brilliant")
        return qtr("Brilliant (obyektiv)");
    if (verdict == "practical")
        return qtr("Amalda Brilliant");
    if (verdict == "speculative")
        return qtr("Tavakkal qurbonlik");
    if (verdict == "ordinary")
        return qtr("Kuchli, lekin oddiy");
    return qtr("Tasdiqlanmagan qurbonlik");
}

// Verdicts not listed here return an invalid colour, meaning no tint of their own.
QColor verdictColor(const std::string& verdict)
{
    if (verdict == "brilliant" || verdict == "practical")
        return ClassificationStyle::color(MoveClassification::brilliant);
    if (verdict == "speculative")
        return ClassificationStyle::color(MoveClassification::mistake);
    return {};
}

// Only "mate" and "unsound" read the value: a mate distance that is absent or below 2 gives the
// plain text, and an absent percentage shows as 0. An unlisted code ends at the last text, so a
// new code needs its own branch.
QString reasonText(const BrillianceNote::Reason& reason)
{
    const std::string& code = reason.code;
    if (code == "mate") {
        if (!reason.value || *reason.value < 2)
            return qtr("Mat");
        return qtrPlural("{0} yurishda majburiy mot", *reason.value);
    }
    if (code == "decisive")
        return qtr("Hal qiluvchi ustunlik beradi");
    if (code == "save")
        return qtr("Yutqazilgan pozitsiyani saqlab qoladi");
    if (code == "compensation")
        return qtr("Material uchun to'liq kompensatsiya");
    if (code == "only")
        return qtr("Yagona yaxshi yurish");
    if (code == "acceptLoses")
        return qtr("Qurbonlikni olish yutqazadi");
    if (code == "hidden")
        return qtr("Tez qidiruv buni topmadi");
    if (code == "unsound")
        return qtr("Chuqur tekshiruvda o'zini oqlamaydi (−{0}%)", qint64(reason.value.value_or(0)));
    if (code == "winning")
        return qtr("Busiz ham yutuq edi");
    if (code == "givesBack")
        return qtr("Ortiqcha materialni qaytarish");
    if (code == "pawnOnly")
        return qtr("Faqat piyoda qurbon qilinadi");
    if (code == "noSacrifice")
        return qtr("Haqiqiy qurbonlik emas");
    if (code == "notBest")
        return qtr("Eng yaxshi yurish emas");
    if (code == "unstable")
        return qtr("Baho chuqur tekshiruvda o'zgarib turadi");
    if (code == "budget")
        return qtr("Chuqur tekshiruvga vaqt yetmadi");
    return qtr("Kerakli chuqurlikka yetilmadi");
}

// The verdict and score lines come first and the search line last, in every note; the lines
// between them appear only when they have content.
std::vector<BrillianceLine> brillianceLines(const BrillianceNote& note)
{
    std::vector<BrillianceLine> lines;
    lines.push_back({verdictTitle(note.verdict), BrillianceLine::Style::verdict, verdictColor(note.verdict)});
    lines.push_back({qtr("Baho: {0}", noteScoreText(note.evalBefore) + QStringLiteral(" → ")
                                          + noteScoreText(note.evalAfter)),
                     BrillianceLine::Style::plain, {}});
    if (note.given > 0)
        lines.push_back({qtrPlural("Qurbonlik: {0} piyoda", note.given), BrillianceLine::Style::plain, {}});
    if (!note.reasons.empty()) {
        QStringList reasons;
        for (const auto& reason : note.reasons)
            reasons << reasonText(reason);
        lines.push_back({reasons.join(QStringLiteral(" · ")), BrillianceLine::Style::plain, {}});
    }
    // Text without a space is at most a single word, so there is no continuation to show.
    if (note.line.find(' ') != std::string::npos)
        lines.push_back({qtr("Davomi: {0}", qstr(note.line)), BrillianceLine::Style::secondary, {}});
    QStringList search;
    if (note.depth)
        search << qtr("Chuqurlik {0}", qint64(*note.depth));
    // Added unconditionally, so the last line has text even when the depth is absent.
    search << qtr("Ishonch {0}%", qint64(note.confidence));
    lines.push_back({search.join(QStringLiteral(" · ")), BrillianceLine::Style::secondary, {}});
    return lines;
}

// Lower bounds are inclusive and tested from the top down, so 88 is excellent while 87.9 is good.
// The order of the tests matters, because each one relies on the higher grades having been ruled
// out.
MoveClassification phaseGrade(double accuracy)
{
    if (accuracy >= 95)
        return MoveClassification::best;
    if (accuracy >= 88)
        return MoveClassification::excellent;
    if (accuracy >= 78)
        return MoveClassification::good;
    if (accuracy >= 65)
        return MoveClassification::inaccuracy;
    if (accuracy >= 50)
        return MoveClassification::mistake;
    return MoveClassification::blunder;
}

std::optional<int> performanceRating(const ReviewRequest& request, const GameReview& review, PieceColor side)
{
    const PlayerSummary& opponent = side == PieceColor::white ? request.black : request.white;
    // A rating of zero or less counts as unknown.
    const std::optional<int> opponentRating = opponent.rating > 0 ? std::optional(int(opponent.rating)) : std::nullopt;
    // Stays empty for a game without an outcome, which keeps it distinct from a loss at 0.0.
    std::optional<double> score;
    if (const auto& outcome = request.game.outcome()) {
        if (outcome->result == GameResult::draw)
            score = 0.5;
        else
            score = (outcome->result == GameResult::whiteWins) == (side == PieceColor::white) ? 1.0 : 0.0;
    }
    return review.estimatedRating(side, opponentRating, score);
}

// White's win percentage after each move, preceded by that of the start. The list is one longer
// than the moves, and ply p sits at index p + 1.
std::vector<double> graphValues(const GameReview& review)
{
    std::vector<double> values;
    values.reserve(review.moves.size() + 1);
    values.push_back(review.initialWhiteScore.winPercent());
    for (const ReviewedMove& move : review.moves)
        values.push_back(move.whiteScoreAfter.winPercent());
    return values;
}

QPolygonF graphArea(const GameReview& review, double width, double height)
{
    const std::vector<double> values = graphValues(review);
    // Treating the count as at least 2 avoids a division by zero when there are no moves.
    const double step = width / double(std::max<std::size_t>(values.size(), 2) - 1);
    QPolygonF area;
    area.reserve(qsizetype(values.size()) + 3);
    area << QPointF(0, height);
    // The y axis points down, so the percentage is inverted. With 4 moves, width 200 and height
    // 100, the step is 50 and a value of 75 at index 2 lands at (100, 25).
    for (std::size_t i = 0; i < values.size(); ++i)
        area << QPointF(double(i) * step, (1.0 - values[i] / 100.0) * height);
    area << QPointF(width, height) << QPointF(0, height);
    return area;
}

// The inverse of the x spacing in graphArea, rounded to the nearest point. With 4 moves and width
// 200, x = 120 gives 2.4, rounded to index 2, hence ply 1. Positions outside the graph clamp to -1
// on the left and to the last ply on the right.
int graphPlyAt(const GameReview& review, double x, double width)
{
    const std::size_t count = review.moves.size() + 1;
    const double step = width / double(std::max<std::size_t>(count, 2) - 1);
    // Kept when the width is not positive; the final minimum lowers it to -1 for a game without
    // moves.
    int choice = 0;
    if (step > 0)
        choice = std::max(-1, int(std::round(x / step)) - 1);
    return std::min(choice, int(review.moves.size()) - 1);
}

// The same five classes that nextKeyMoment stops at, so dots and key moments agree as long as both
// lists change together.
bool hasGraphDot(MoveClassification classification)
{
    return isOneOf(classification, {MoveClassification::brilliant, MoveClassification::great,
                                    MoveClassification::mistake, MoveClassification::miss,
                                    MoveClassification::blunder});
}

QString subtitle(const ReviewRequest& request, const GameReview* review)
{
    QStringList parts;
    // A recognised opening replaces the caption; the two are not shown together.
    if (review && review->opening)
        parts << qstr(review->opening->displayName());
    else if (request.caption)
        parts << *request.caption;
    if (const auto& outcome = request.game.outcome())
        parts << localizedSentence(*outcome);
    // Removes empty parts so that joining leaves no stray separator.
    parts.removeAll(QString());
    return parts.join(QStringLiteral(" · "));
}

} // namespace tolvera::ReviewRules
