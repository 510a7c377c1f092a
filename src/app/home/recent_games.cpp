/*
 * Builds the display texts for the newest saved games. recentGameRows() takes the head of the list
 * and fills each row from the other helpers, which keep no state and can be called alone. The
 * current time and zone are passed in, so the same input gives the same age text.
 */
#include "app/home/recent_games.h"

#include "common/language.h"
#include "common/text.h"

#include <QLocale>

namespace tolvera {

namespace {

constexpr std::size_t rowsShown = 5;

QString drawnAsHalves(QString result, const QString& half)
{
    return result.replace(QStringLiteral("1/2-1/2"), half);
}

} // namespace

QString relativeTime(const QDateTime& date, const QDateTime& now, const QTimeZone& zone)
{
    const double seconds = double(date.msecsTo(now)) / 1000.0;
    // A date later than now gives negative seconds and also ends here.
    if (seconds < 60)
        return qtr("hozirgina");
    if (seconds < 3600)
        return qtr("{0} daqiqa oldin", qint64(seconds / 60));
    const QDate day = date.toTimeZone(zone).date();
    const QDate today = now.toTimeZone(zone).date();
    // Calendar days decide, not 24-hour spans: a game at 23:30 seen at 00:45 is 75 minutes old yet
    // already reads "kecha".
    const qint64 days = day.daysTo(today);
    if (days == 0)
        return qtr("{0} soat oldin", qint64(seconds / 3600));
    if (days == 1)
        return qtr("kecha");
    if (days > 6)
        return QLocale(qstr(localeIdentifier(Localizer::language()))).toString(day, QStringLiteral("d MMM"));
    return qtr("{0} kun oldin", days);
}

QString matchupText(const SavedGame& game)
{
    // Without a recorded side there is no opponent to name, so both players appear, white first.
    if (!game.userIsWhite)
        return qtr(stdstr(game.white)) + QStringLiteral(" – ") + qtr(stdstr(game.black));
    return QStringLiteral("vs ") + qtr(stdstr(*game.userIsWhite ? game.black : game.white));
}

QString outcomeBadgeText(const SavedGame& game)
{
    switch (game.outcome()) {
    case SavedGame::Outcome::win:
        return qtr("G");
    case SavedGame::Outcome::loss:
        return qtr("M");
    case SavedGame::Outcome::draw:
        return qtr("D");
    case SavedGame::Outcome::unknown:
        break;
    }
    if (game.result == QStringLiteral("*"))
        return QStringLiteral("—");
    // With no side known, a decided game shows its raw result and only a draw is shortened.
    return drawnAsHalves(game.result, QStringLiteral("½"));
}

QString recentGamesActionTitle(std::size_t gameCount)
{
    return gameCount == 0 ? QString() : qtr("Barchasi ({0})", qint64(gameCount));
}

QList<RecentGameRow> recentGameRows(const std::vector<SavedGame>& games, const QDateTime& now, const QTimeZone& zone)
{
    QList<RecentGameRow> rows;
    for (std::size_t i = 0; i < games.size() && i < rowsShown; ++i) {
        const SavedGame& game = games[i];
        RecentGameRow row;
        row.title = matchupText(game);
        // Plies become full moves rounded up: 41 plies give (41 + 1) / 2 = 21.
        row.detail = qtr("{0} · {1} yurish", game.kindCaption(), (game.moveCount + 1) / 2);
        row.result = drawnAsHalves(game.result, QStringLiteral("½–½"));
        row.age = relativeTime(game.date, now, zone);
        row.badge = outcomeBadgeText(game);
        row.outcome = game.outcome();
        rows.append(row);
    }
    return rows;
}

} // namespace tolvera
