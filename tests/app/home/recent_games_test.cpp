/*
 * Checks the texts of the recent-games list: how long ago a game was played, who played whom, the
 * outcome badge and the details of a row. The helpers build dates in March 2026 in the Berlin zone
 * and games between the same two players. The current time and the zone are passed in, so the
 * results do not depend on the clock of the machine.
 */
#include "app/home/recent_games.h"

#include "common/language.h"

#include <gtest/gtest.h>

namespace tolvera {
namespace {

const QTimeZone berlin("Europe/Berlin");

QDateTime at(int day, int hour, int minute = 0)
{
    return QDateTime(QDate(2026, 3, day), QTime(hour, minute), berlin);
}

SavedGame game(const char* result, std::optional<bool> userIsWhite, int plies = 40)
{
    SavedGame g;
    g.white = QStringLiteral("Ali");
    g.black = QStringLiteral("Vali");
    g.result = QString::fromLatin1(result);
    g.userIsWhite = userIsWhite;
    g.moveCount = plies;
    g.kind = QStringLiteral("Ustoz Kamola bilan");
    g.date = at(10, 12);
    return g;
}

TEST(RecentGames, RelativeTimes)
{
    const QDateTime now = at(10, 12);
    EXPECT_EQ(relativeTime(now.addSecs(-30), now, berlin), QStringLiteral("hozirgina"));
    EXPECT_EQ(relativeTime(now.addSecs(30), now, berlin), QStringLiteral("hozirgina"));
    EXPECT_EQ(relativeTime(now.addSecs(-59 * 60), now, berlin), qtr("{0} daqiqa oldin", 59));
    EXPECT_EQ(relativeTime(now.addSecs(-3 * 3600), now, berlin), qtr("{0} soat oldin", 3));
    EXPECT_EQ(relativeTime(at(9, 23, 50), at(10, 0, 20), berlin), qtr("{0} daqiqa oldin", 30));
    // From 22:00 to 1:00 is three hours, the same span as in the hours case above, but it crosses
    // midnight and so reads as yesterday. Half an hour across midnight, in the line before, still
    // counts in minutes.
    EXPECT_EQ(relativeTime(at(9, 22), at(10, 1), berlin), qtr("kecha"));
    EXPECT_EQ(relativeTime(at(7, 12), now, berlin), qtr("{0} kun oldin", 3));
    EXPECT_EQ(relativeTime(at(1, 12), now, berlin), QStringLiteral("1 mar"));
    // Dates follow the interface language, not the system's.
    struct Case {
        AppLanguage language;
        QString day;
        QString justNow;
    };
    for (const Case& c : {Case{AppLanguage::ru, u"1 мар."_qs, u"только что"_qs}, Case{AppLanguage::en, u"1 Mar"_qs, u"just now"_qs}}) {
        Localizer::setLanguage(c.language);
        EXPECT_EQ(relativeTime(at(1, 12), now, berlin), c.day);
        EXPECT_EQ(relativeTime(now.addSecs(-30), now, berlin), c.justNow);
    }
    // The language is shared by the process, so it is put back for the tests that follow.
    Localizer::setLanguage(AppLanguage::uz);
}

TEST(RecentGames, RowsBadgesAndTitles)
{
    EXPECT_EQ(matchupText(game("1-0", true)), QStringLiteral("vs ") + qtr("Vali"));
    EXPECT_EQ(matchupText(game("1-0", false)), QStringLiteral("vs ") + qtr("Ali"));
    EXPECT_EQ(matchupText(game("1-0", std::nullopt)), qtr("Ali") + QStringLiteral(" – ") + qtr("Vali"));
    // Without a recorded side a decisive result is shown as it is, while a draw still gets its
    // letter.
    EXPECT_EQ(outcomeBadgeText(game("1-0", std::nullopt)), QStringLiteral("1-0"));
    EXPECT_EQ(outcomeBadgeText(game("1/2-1/2", std::nullopt)), qtr("D"));
    EXPECT_EQ(outcomeBadgeText(game("*", true)), QStringLiteral("—"));
    EXPECT_EQ(outcomeBadgeText(game("0-1", true)), qtr("M"));

    std::vector<SavedGame> games;
    for (int i = 0; i < 8; ++i)
        games.push_back(game(i == 0 ? "1/2-1/2" : "1-0", true, 41));
    // Eight games give five rows. 41 plies round up to 21 moves, and the 40 plies set further down
    // give 20.
    const auto rows = recentGameRows(games, at(10, 12), berlin);
    ASSERT_EQ(rows.size(), 5);
    EXPECT_EQ(rows[0].result, QStringLiteral("½–½"));
    EXPECT_EQ(rows[0].badge, qtr("D"));
    EXPECT_EQ(rows[1].detail, qtr("{0} · {1} yurish", qtr("Ustoz"), 21));
    EXPECT_EQ(recentGamesActionTitle(8), qtr("Barchasi ({0})", 8));
    EXPECT_TRUE(recentGamesActionTitle(0).isEmpty());
    games[0].moveCount = 40;
    EXPECT_EQ(recentGameRows(games, at(10, 12), berlin)[0].detail, qtr("{0} · {1} yurish", qtr("Ustoz"), 20));
}

} // namespace
} // namespace tolvera
