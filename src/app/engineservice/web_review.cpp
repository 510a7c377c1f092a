/*
 * Translates between a game and the JSON texts of the page's batch reviewer. job() writes the
 * moves and, when cached, the evaluations; parse() checks the reply against the same game and
 * rebuilds a review from it. The classification is computed locally from the returned evaluations,
 * and applyVerdict() then lets the reviewer's kinds change it only where brilliance is concerned.
 * Structural mismatches reject the whole reply, while a single unusable evaluation or note is
 * replaced or skipped.
 */
#include "app/engineservice/web_review.h"

#include "app/engineservice/review_cache.h"
#include "common/text.h"
#include "core/integer_text.h"

#include <QJsonArray>
#include <QJsonDocument>

#include <algorithm>
#include <climits>

namespace tolvera::WebReview {

namespace {

// Nothing for a value that is not a JSON number, so missing keys and strings fall out here.
// Fractions are cut toward zero: 3.7 gives 3 and -3.7 gives -3.
std::optional<std::int64_t> integerOf(const QJsonValue& value)
{
    if (!value.isDouble())
        return std::nullopt;
    return std::int64_t(value.toDouble());
}

} // namespace

QJsonValue scoreJSON(const EngineScore& score)
{
    // The key carries the kind of score, so 35 centipawns become {"cp":35}; parseScore() reads the
    // same shape.
    return QJsonObject{{score.isMate() ? QStringLiteral("mate") : QStringLiteral("cp"), double(score.value)}};
}

// Only the best score, best move and second score are written. The pv is left out, and
// parseEvaluation() restores just its first move.
QJsonObject evaluationJSON(const PositionEvaluation& evaluation)
{
    QJsonObject object{{QStringLiteral("best"), scoreJSON(evaluation.best)}};
    if (evaluation.bestMove)
        object.insert(QStringLiteral("bestMove"), qstr(evaluation.bestMove->uci()));
    if (evaluation.secondBest)
        object.insert(QStringLiteral("second"), scoreJSON(*evaluation.secondBest));
    return object;
}

std::optional<EngineScore> parseScore(const QJsonValue& value)
{
    if (!value.isObject())
        return std::nullopt;
    const QJsonObject object = value.toObject();
    // Mate is tried first and wins when both keys hold numbers.
    if (const auto mate = integerOf(object.value(QLatin1String("mate"))))
        return EngineScore::makeMate(*mate);
    if (const auto cp = integerOf(object.value(QLatin1String("cp"))))
        return EngineScore::makeCentipawns(*cp);
    return std::nullopt;
}

std::optional<PositionEvaluation> parseEvaluation(const QJsonObject& object)
{
    // The best score is the one required part; without it the evaluation counts as unreadable.
    const auto best = parseScore(object.value(QLatin1String("best")));
    if (!best)
        return std::nullopt;
    PositionEvaluation evaluation;
    evaluation.best = *best;
    const QJsonValue move = object.value(QLatin1String("bestMove"));
    if (move.isString())
        evaluation.bestMove = Move::fromUci(stdstr(move.toString()));
    if (evaluation.bestMove)
        evaluation.pv = {*evaluation.bestMove};
    evaluation.secondBest = parseScore(object.value(QLatin1String("second")));
    return evaluation;
}

BrillianceNote::Reason parseReason(const QJsonObject& object)
{
    BrillianceNote::Reason reason;
    reason.code = stdstr(object.value(QLatin1String("code")).toString());
    // The presence of "n" decides, not its type: if "n" is there but is no number, the value stays
    // empty even when "loss" holds one.
    reason.value = integerOf(object.contains(QLatin1String("n")) ? object.value(QLatin1String("n"))
                                                                  : object.value(QLatin1String("loss")));
    return reason;
}

// Missing fields do not fail the note: given and confidence fall back to 0, texts to empty, and
// the scores and depth stay unset.
BrillianceNote parseBrilliance(const QJsonObject& object)
{
    BrillianceNote note;
    note.verdict = stdstr(object.value(QLatin1String("verdict")).toString());
    note.given = integerOf(object.value(QLatin1String("given"))).value_or(0);
    const QJsonValue reasons = object.value(QLatin1String("reasons"));
    if (reasons.isArray()) {
        const QJsonArray array = reasons.toArray();
        // All or nothing: a single entry that is not an object leaves the whole reasons list
        // empty.
        if (std::all_of(array.begin(), array.end(), [](const QJsonValue& v) { return v.isObject(); }))
            for (const QJsonValue v : array)
                note.reasons.push_back(parseReason(v.toObject()));
    }
    note.evalBefore = parseScore(object.value(QLatin1String("evalBefore")));
    note.evalAfter = parseScore(object.value(QLatin1String("evalAfter")));
    note.line = stdstr(object.value(QLatin1String("line")).toString());
    note.depth = integerOf(object.value(QLatin1String("depth")));
    note.confidence = integerOf(object.value(QLatin1String("confidence"))).value_or(0);
    return note;
}

int workerCount(int activeProcessors)
{
    // One processor is left out, within 1 to 4 workers: 1 processor gives 1, 4 give 3, and 16 give
    // 4.
    return std::min(std::max(activeProcessors - 1, 1), 4);
}

QString job(const Game& game, const QString& mode, int workers,
            const std::optional<std::vector<PositionEvaluation>>& cached, const std::optional<QString>& meta)
{
    QJsonArray moves;
    for (const Move& move : game.moves())
        moves.append(qstr(move.uci()));
    QJsonObject object{{QStringLiteral("fen"), qstr(game.startingPosition().fen())},
                       {QStringLiteral("moves"), moves},
                       {QStringLiteral("mode"), mode},
                       {QStringLiteral("workers"), workers}};
    // Evaluations and meta travel together; with only one of them the job goes out as a fresh one.
    if (cached && meta) {
        QJsonArray evals;
        // An empty evaluation is sent as null to keep its place in the list. parse() turns a null
        // back into an empty evaluation.
        for (const auto& evaluation : *cached)
            evals.append(evaluation == ReviewCache::emptyEvaluation() ? QJsonValue(QJsonValue::Null)
                                                                       : QJsonValue(evaluationJSON(evaluation)));
        object.insert(QStringLiteral("evals"), evals);
        object.insert(QStringLiteral("meta"), *meta);
    }
    return QString::fromUtf8(QJsonDocument(object).toJson(QJsonDocument::Compact));
}

ReviewedMove applyVerdict(const ReviewedMove& move, const QStringList& kinds)
{
    // The ply is the index into kinds; a move outside the list keeps its local classification.
    if (move.ply < 0 || move.ply >= kinds.size())
        return move;
    const QString& kind = kinds[move.ply];
    // If neither side says brilliant, the local classification stands even when the two differ. A
    // locally brilliant move takes the reviewer's kind, and any move can be raised to brilliant.
    if (kind != QLatin1String("brilliant") && move.classification != MoveClassification::brilliant)
        return move;
    // A kind that names no known classification changes nothing.
    const auto classification = moveClassificationFromString(stdstr(kind));
    if (!classification || *classification == move.classification)
        return move;
    ReviewedMove changed = move;
    changed.classification = *classification;
    return changed;
}

std::optional<Result> parse(const std::optional<QString>& text, const Game& game)
{
    if (!text)
        return std::nullopt;
    const QJsonDocument document = QJsonDocument::fromJson(text->toUtf8());
    if (!document.isObject())
        return std::nullopt;
    const QJsonObject root = document.object();
    const QJsonValue evals = root.value(QLatin1String("evals"));
    const QJsonValue kinds = root.value(QLatin1String("kinds"));
    // Evaluations and kinds are matched by index, so a wrong count would attach them to the wrong
    // positions or moves.
    if (!evals.isArray() || std::size_t(evals.toArray().size()) != game.positions().size())
        return std::nullopt;
    if (!kinds.isArray() || std::size_t(kinds.toArray().size()) != game.moves().size())
        return std::nullopt;
    QStringList kindTexts;
    for (const QJsonValue kind : kinds.toArray()) {
        if (!kind.isString())
            return std::nullopt;
        kindTexts.append(kind.toString());
    }

    Result result;
    if (const QJsonValue stats = root.value(QLatin1String("stats")); stats.isObject())
        result.stats = stats.toObject();
    for (const QJsonValue value : evals.toArray()) {
        std::optional<PositionEvaluation> evaluation;
        if (value.isObject())
            evaluation = parseEvaluation(value.toObject());
        // An unreadable entry becomes an empty evaluation instead of being skipped, which would
        // shift those after it.
        result.evaluations.push_back(evaluation.value_or(ReviewCache::emptyEvaluation()));
    }
    // Classified here from the evaluations; the reviewer's kinds are laid over the result
    // afterwards.
    const GameReview local = MoveClassifier::classify(game, result.evaluations, MoveClassifier::Thresholds::standard());
    std::vector<ReviewedMove> moves;
    for (const auto& move : local.moves)
        moves.push_back(applyVerdict(move, kindTexts));
    result.review = GameReview(std::move(moves), local.initialWhiteScore, local.opening);

    if (const QJsonValue brilliance = root.value(QLatin1String("brilliance")); brilliance.isObject()) {
        const QJsonObject notes = brilliance.toObject();
        for (auto it = notes.begin(); it != notes.end(); ++it) {
            // Keys are plies in text form, with one leading plus allowed: "+12" and "12" both mean
            // 12, while "++12" still starts with a plus after the cut and is skipped.
            QString key = it.key();
            if (key.startsWith(u'+'))
                key = key.mid(1);
            // The notes are keyed by int, so a number outside its range is skipped before the cast
            // could change it.
            const auto ply = parseInteger(stdstr(key));
            if (!ply || key.startsWith(u'+') || !it.value().isObject() || *ply < INT_MIN || *ply > INT_MAX)
                continue;
            result.review.brilliance[int(*ply)] = parseBrilliance(it.value().toObject());
        }
    }
    if (const QJsonValue meta = root.value(QLatin1String("meta")); meta.isString())
        result.meta = meta.toString();
    return result;
}

} // namespace tolvera::WebReview
