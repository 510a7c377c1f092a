/*
 * Drives the list model that turns recorded games into rows. Each test records games into a
 * GameHistory built without a file path, attaches it with setHistory, then reads roles through
 * cell() or watches the model's signals with QSignalSpy. The interface language is shared by the
 * whole process and decides badges, captions and dates, so the tests that compare such text set it
 * first.
 */
#include "app/history/history_list_model.h"
#include "common/language.h"
#include "common/text.h"
#include "core/localizer.h"
#include "history_test_support.h"

#include <QSignalSpy>

#include <gtest/gtest.h>

using namespace tolvera;
using test::savedGame;

namespace {

// Translates into whatever language is current at the call, so it gives the expected text only
// while the test has that language set.
QString uz(std::string_view text)
{
    return qstr(Localizer::translate(text));
}

QVariant cell(const HistoryListModel& model, int row, HistoryListModel::Role role)
{
    return model.data(model.index(row), role);
}

} // namespace

TEST(HistoryListModelTest, RowsShowNamesKindMovesAndTheResultBadge)
{
    Localizer::setLanguage(AppLanguage::uz);
    struct Case {
        const char* result;
        std::optional<bool> userIsWhite;
        QString badge;
        const char* outcome;
    };
    // The same result reads differently by side: "0-1" is a win when userIsWhite is false and a
    // loss when it is true. A draw needs no side, while "1-0" without one stays unknown and shows
    // the bare result.
    const Case cases[] = {
        {"0-1", false, uz("G"), "win"},         {"0-1", true, uz("M"), "loss"},
        {"1/2-1/2", std::nullopt, uz("D"), "draw"}, {"1-0", std::nullopt, QStringLiteral("1-0"), "unknown"},
        {"*", true, QStringLiteral("—"), "unknown"},
    };
    GameHistory history(std::nullopt);
    for (const Case& c : cases) {
        SavedGame game = savedGame(0, c.userIsWhite);
        game.result = QString::fromLatin1(c.result);
        history.record(game);
    }
    HistoryListModel model;
    model.setHistory(&history);
    ASSERT_EQ(model.rowCount(), 5);
    for (int row = 0; row < 5; ++row) {
        // Row 0 reads cases[4], the "*" game recorded last, and row 4 reads cases[0].
        const Case& c = cases[4 - row]; // newest first
        EXPECT_EQ(cell(model, row, HistoryListModel::BadgeTextRole).toString(), c.badge) << c.result;
        EXPECT_EQ(cell(model, row, HistoryListModel::OutcomeRole).toString(), QString::fromLatin1(c.outcome));
        EXPECT_EQ(cell(model, row, HistoryListModel::BadgeIsResultRole).toBool(), std::string(c.outcome) == "unknown");
    }
    EXPECT_EQ(cell(model, 0, HistoryListModel::TitleRole).toString(), QStringLiteral("Ali – Vali"));
    const QString subtitle = cell(model, 0, HistoryListModel::SubtitleRole).toString();
    // The 4 counts half-moves: f3, e5, g4 and Qh4# are two moves by each side.
    EXPECT_EQ(subtitle, qstr(Localizer::translate("{0} · {1} yurish · {2}",
                                                  {stdstr(uz("Botga qarshi")), 4,
                                                   stdstr(HistoryListModel::dateText(savedGame().date))})));
    EXPECT_FALSE(HistoryListModel::dateText(savedGame().date).contains(QStringLiteral("2026")));
    // Hour and minute, never seconds, whatever the locale's short time holds.
    const QString withSeconds = HistoryListModel::dateText(QDateTime(QDate(2025, 3, 5), QTime(14, 30, 47)));
    // No other part of this date or time is 30 or 47, so finding either number in the text can
    // only come from the minute or the second.
    EXPECT_TRUE(withSeconds.contains(QStringLiteral("30"))) << withSeconds.toStdString();
    EXPECT_FALSE(withSeconds.contains(QStringLiteral("47"))) << withSeconds.toStdString();
}

TEST(HistoryListModelTest, FollowsTheStoreAndOpensReviews)
{
    GameHistory history(std::nullopt);
    HistoryListModel model;
    model.setHistory(&history);
    // The spies are attached after setHistory, so the single reset counted below belongs to the
    // record call.
    QSignalSpy reset(&model, &QAbstractItemModel::modelReset);
    QSignalSpy requested(&model, &HistoryListModel::reviewRequested);

    const SavedGame game = savedGame();
    history.record(game);
    EXPECT_EQ(reset.count(), 1);
    model.review(0);
    ASSERT_EQ(requested.count(), 1);

    SavedGame broken = savedGame();
    // The king cannot go from e1 to e3, so this text fails on its third half-move. The game is
    // still recorded and takes row 0.
    broken.pgn = QStringLiteral("1. e4 e5 2. Ke3 *");
    history.record(broken);
    model.review(0); // a PGN that no longer reads opens nothing
    EXPECT_EQ(requested.count(), 1);

    // The first call removes the broken game, which moves the older one up to row 0 for the second
    // call.
    model.remove(0);
    model.remove(0);
    EXPECT_EQ(model.rowCount(), 0);
    EXPECT_TRUE(history.isEmpty());
}

TEST(HistoryListModelTest, DatesAndCaptionsFollowALiveLanguageSwitch)
{
    Settings settings;
    setCurrentAppLanguage(settings, AppLanguage::uz);
    GameHistory history(std::nullopt);
    history.record(savedGame());
    HistoryListModel model;
    model.setHistory(&history);
    QSignalSpy changed(&model, &QAbstractItemModel::dataChanged);

    // The month of the 5th of March as each interface language writes it.
    const std::pair<AppLanguage, QString> cases[] = {
        {AppLanguage::ru, QStringLiteral("мар")}, {AppLanguage::en, QStringLiteral("Mar")},
        {AppLanguage::uz, QStringLiteral("mar")}};
    // The order matters: starting from uz, the steps ru, en and uz are each a real change, so each
    // must emit dataChanged for the row already shown.
    for (const auto& [language, month] : cases) {
        const int before = changed.count();
        setCurrentAppLanguage(settings, language);
        EXPECT_GT(changed.count(), before) << rawValue(language);
        const QString subtitle = cell(model, 0, HistoryListModel::SubtitleRole).toString();
        EXPECT_TRUE(subtitle.contains(month)) << rawValue(language) << ": " << stdstr(subtitle);
    }
    // The comparison is case-sensitive, so "mar" passes while an English "Mar" left over from the
    // previous step would fail.
    EXPECT_FALSE(cell(model, 0, HistoryListModel::SubtitleRole).toString().contains(QStringLiteral("Mar")));
    setCurrentAppLanguage(settings, AppLanguage::uz);
}
