/*
 * Turns a finished game's result, termination and move classifications into what the result modal
 * shows. The text functions are plain mappings to translated strings, while statItems picks the
 * tiles in order of priority and statItemList repackages that choice for QML. Nothing is stored
 * between calls.
 */
#include "app/rules/game_over_summary.h"

#include "common/language.h"

#include <QVariantMap>

#include <algorithm>

namespace tolvera {

PlayerOutcome playerOutcome(const GameOutcome& outcome, PieceColor userColor)
{
    switch (outcome.result) {
    case GameResult::draw: return PlayerOutcome::draw;
    case GameResult::whiteWins: return userColor == PieceColor::white ? PlayerOutcome::win : PlayerOutcome::loss;
    case GameResult::blackWins: return userColor == PieceColor::black ? PlayerOutcome::win : PlayerOutcome::loss;
    }
    // Reached when the result holds a value outside the enumerators; it then counts as a draw.
    return PlayerOutcome::draw;
}

namespace GameOverSummary {

QString title(GameResult result)
{
    switch (result) {
    case GameResult::whiteWins: return qtr("Oq yutdi");
    case GameResult::blackWins: return qtr("Qora yutdi");
    case GameResult::draw: return qtr("Durang");
    }
    return {};
}

QString terminationText(GameTermination termination)
{
    switch (termination) {
    case GameTermination::checkmate: return qtr("Mat bilan");
    case GameTermination::resignation: return qtr("Taslim bo'lish bo'yicha");
    case GameTermination::timeout: return qtr("Vaqt tugashi bo'yicha");
    case GameTermination::stalemate: return qtr("Pat bo'yicha");
    case GameTermination::threefoldRepetition: return qtr("3 marta takrorlanish bo'yicha");
    case GameTermination::fiftyMoveRule: return qtr("50 ta yurish qoidasi bo'yicha");
    case GameTermination::insufficientMaterial: return qtr("Yetarsiz donalar bo'yicha");
    case GameTermination::timeoutVsInsufficientMaterial: return qtr("Vaqt tugadi va yetarsiz donalar");
    case GameTermination::agreement: return qtr("Kelishuv bo'yicha");
    case GameTermination::unspecified: return qtr("Bekor qilish bo'yicha");
    }
    return {};
}

QString newGameTitle(const std::optional<QString>& timeLabel)
{
    if (timeLabel && !timeLabel->isEmpty())
        return qtr("Yangi {0}", *timeLabel);
    return qtr("Yangi o'yin");
}

std::vector<GameOverStatItem> statItems(const ClassificationCounts& counts)
{
    // A classification missing from the map counts as zero, and the lookup does not insert it.
    const auto count = [&counts](MoveClassification c) {
        const auto it = counts.find(c);
        return it == counts.end() ? 0 : it->second;
    };
    using C = MoveClassification;
    std::vector<GameOverStatItem> items;
    for (C c : {C::brilliant, C::great})
        if (count(c) > 0)
            items.push_back({c, count(c), true});
    // Recorded before the best tile is added, since the list is never empty after that. It later
    // decides whether there is room for a second error tile.
    const bool highlights = !items.empty();
    items.push_back({C::best, count(C::best), false});
    if (count(C::blunder) > 0 && count(C::miss) > 0) {
        // The more frequent error goes first and a tie goes to the blunder. With 2 blunders and 3
        // misses the tiles are best, miss, blunder; if there is also a brilliant move they are
        // brilliant, best, miss.
        const bool blunderFirst = count(C::blunder) >= count(C::miss);
        const C first = blunderFirst ? C::blunder : C::miss;
        const C second = blunderFirst ? C::miss : C::blunder;
        items.push_back({first, count(first), false});
        if (!highlights)
            items.push_back({second, count(second), false});
    } else {
        // At most one of the two graver errors is present here, so the first non-zero entry is
        // taken and a mistake shows when there is neither.
        for (C c : {C::blunder, C::miss, C::mistake})
            if (count(c) > 0) {
                items.push_back({c, count(c), false});
                break;
            }
    }
    // A game without highlights or errors has just the best tile so far, so it is filled up with
    // excellent and then a miss tile, even at zero.
    if (items.size() < 3)
        items.push_back({C::excellent, count(C::excellent), false});
    const auto has = [&items](C c) {
        return std::any_of(items.begin(), items.end(), [c](const auto& item) { return item.classification == c; });
    };
    if (items.size() < 3 && !has(C::miss) && !has(C::blunder))
        items.push_back({C::miss, count(C::miss), false});
    // When brilliant and great are both present, an error tile comes fourth and is dropped here.
    if (items.size() > 3)
        items.resize(3);
    return items;
}

QVariantList statItemList(const ClassificationCounts& counts)
{
    QVariantList list;
    for (const auto& item : statItems(counts))
        list.append(QVariantMap{{QStringLiteral("classification"), qstr(toString(item.classification))},
                                {QStringLiteral("count"), item.count},
                                {QStringLiteral("isAnimated"), item.isAnimated}});
    return list;
}

} // namespace GameOverSummary

} // namespace tolvera
