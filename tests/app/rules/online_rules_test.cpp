/*
 * Pins down how typed or received values turn into what the player sees: time control labels,
 * initials and tints, server addresses, names, and the endings of online games. Most tests walk a
 * local table of inputs and expected results, so a new case is usually a new row. The tests of
 * match endings share one helper that builds an online match, which then goes through the outcome,
 * text and finished game functions. Expected texts mostly go through qtr, as the code's own do, so
 * they follow the current language.
 */
#include "app/history/player_summary.h"
#include "app/rules/online_rules.h"
#include "app/rules/time_control.h"
#include "common/language.h"
#include "core/move.h"

#include <gtest/gtest.h>

namespace tolvera {
namespace {

TEST(TimeControlRules, PresetsLabelsAndCategoriesFollowTheFortyMoveEstimate)
{
    // The category comes from the minutes plus forty increments: 2+1 gives 120 + 40 = 160 seconds
    // and is bullet, 3+0 gives 180 and is blitz, 15+10 gives 900 + 400 = 1300 and is still rapid,
    // 30+0 gives 1800 and is classical.
    const struct {
        TimeControl control;
        const char* label;
        RatingCategory category;
    } cases[] = {
        {{1, 0}, "1+0", RatingCategory::bullet},   {{2, 1}, "2+1", RatingCategory::bullet},
        {{3, 0}, "3+0", RatingCategory::blitz},    {{3, 2}, "3+2", RatingCategory::blitz},
        {{5, 0}, "5+0", RatingCategory::blitz},    {{10, 0}, "10+0", RatingCategory::rapid},
        {{15, 10}, "15+10", RatingCategory::rapid}, {{30, 0}, "30+0", RatingCategory::classical},
    };
    const auto& presets = TimeControl::presets();
    // Rows are matched to presets by index, so reordering the presets means reordering the table.
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        EXPECT_EQ(presets[i], cases[i].control);
        EXPECT_EQ(cases[i].control.label(), QString::fromLatin1(cases[i].label));
        EXPECT_EQ(cases[i].control.category(), cases[i].category) << cases[i].label;
    }
}

TEST(PlayerSummaryRules, HashTintAndInitials)
{
    EXPECT_EQ(PlayerSummary::nameHash(QString()), 5381);
    // Each step multiplies by 33 and adds the character, starting from 5381: 177670 after 'a',
    // 5863208 after 'b', 193485963 after 'c'.
    EXPECT_EQ(PlayerSummary::nameHash(QStringLiteral("abc")), 193485963);
    EXPECT_EQ(PlayerSummary::tintFor(QString()), QColor(0x3F7CC4));
    EXPECT_EQ(PlayerSummary::tintFor(QStringLiteral("abc")), QColor(0x8A63D2));
    // Without a tint argument the summary takes the one derived from its name, so both forms
    // compare equal.
    EXPECT_EQ(PlayerSummary(QStringLiteral("abc"), 0), PlayerSummary(QStringLiteral("abc"), 0, {}, PlayerSummary::tintFor("abc")));
    EXPECT_NE(PlayerSummary(QStringLiteral("abc"), 0), PlayerSummary(QStringLiteral("abc"), 1));

    // Initials come from the first two words that start with a letter, split at spaces but not
    // tabs, and are uppercased beyond ASCII too. With no such word the first character of the
    // untrimmed name stands in: "42" gives "4" and three spaces give one space.
    const struct {
        const char16_t* name;
        const char16_t* initials;
    } cases[] = {
        {u"blue sky", u"BS"}, {u"blue sky rain", u"BS"}, {u"  blue  ", u"B"}, {u"7 seas", u"S"},
        {u"42", u"4"},        {u"", u""},                {u"blue\tsky", u"B"}, {u"   ", u" "},
        {u"\u00e7ay \u00f6t", u"\u00c7\u00d6"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(PlayerSummary(QString::fromUtf16(c.name), 0).initials(), QString::fromUtf16(c.initials))
            << QString::fromUtf16(c.name).toStdString();
}

TEST(OnlineRules, ServerAddressesBecomeWebSocketUrlsOrAreRefused)
{
    // A missing scheme or http becomes ws, and https becomes wss. Port 8765 is filled in only for
    // ws addresses that name none; a given port, path and query are kept. Unencrypted addresses
    // pass here only for the local machine, so a private network address is refused as well.
    const struct {
        const char* typed;
        const char* url; // nullptr: refused
    } cases[] = {
        {" \n localhost \n", "ws://localhost:8765"},
        {"127.0.0.1", "ws://127.0.0.1:8765"},
        {"localhost:9000", "ws://localhost:9000"},
        {"http://127.0.0.1", "ws://127.0.0.1:8765"},
        {"https://chess.example.org", "wss://chess.example.org"},
        {"wss://chess.example.org:443/play?room=1", "wss://chess.example.org:443/play?room=1"},
        {"[::1]:9000", "ws://[::1]:9000"},
        {"ws://[::1]/socket", "ws://[::1]:8765/socket"},
        {"", nullptr},
        {"  \t ", nullptr},
        {"ws://", nullptr},
        {"ftp://chess.example.org", nullptr},
        {"file:///etc/passwd", nullptr},
        // Sign-in tokens must not cross the network in the clear.
        {"192.168.1.10", nullptr},
        {"http://chess.example.org", nullptr},
        {"ws://chess.example.org:8765", nullptr},
    };
    for (const auto& c : cases) {
        const auto url = onlineServerUrl(QString::fromUtf8(c.typed));
        if (c.url) {
            // Must be an ASSERT, since the next line dereferences the optional.
            ASSERT_TRUE(url) << c.typed;
            EXPECT_EQ(url->toString(), QString::fromUtf8(c.url)) << c.typed;
        } else {
            // The message is evaluated only on failure, which is exactly when url holds a value to
            // print.
            EXPECT_FALSE(url) << c.typed << " gave " << url->toString().toStdString();
        }
    }
}

TEST(OnlineRules, PlayerNamesAreTrimmedOfSpacesAndTabsOnly)
{
    EXPECT_EQ(onlinePlayerName(QStringLiteral(" \tAli \t")), QStringLiteral("Ali"));
    EXPECT_EQ(onlinePlayerName(QString()), qtr("O'yinchi"));
    EXPECT_EQ(onlinePlayerName(QStringLiteral("   ")), qtr("O'yinchi"));
    // Newlines are neither trimmed nor counted as blank, so the default name does not replace
    // them.
    EXPECT_EQ(onlinePlayerName(QStringLiteral("\n\n")), QStringLiteral("\n\n"));
}

// Moves are UCI strings played in order from the starting position; each must parse, because the
// result is dereferenced unchecked. A null result leaves the match running, and the reason is then
// ignored.
OnlineMatch endedMatch(Side side, const char* result, EndReason reason, std::vector<const char*> moves = {})
{
    OnlineMatch m;
    m.id = QStringLiteral("g1");
    m.side = side;
    m.whiteName = QStringLiteral("W");
    m.blackName = QStringLiteral("B");
    for (const char* uci : moves)
        m.game.play(*Move::fromUci(uci));
    if (result)
        m.result = OnlineMatch::Result{QString::fromLatin1(result), reason};
    return m;
}

TEST(OnlineRules, OutcomeAndResultLineForEveryEnding)
{
    using O = SavedGame::Outcome;
    const QString dot = QStringLiteral(" \u00B7 ");
    // The outcome is seen from the user's side, so "1-0" is a loss for black. An aborted game is
    // unknown whatever its score, and its text names no winner. A "*" score is also unknown, yet
    // its text reads as a draw.
    const struct {
        Side side;
        const char* result;
        EndReason reason;
        O outcome;
        QString text;
    } cases[] = {
        {Side::white, "1-0", EndReason::checkmate, O::win, qtr("Oq yutdi") + dot + QStringLiteral("mat")},
        {Side::black, "1-0", EndReason::resignation, O::loss, qtr("Oq yutdi") + dot + qtr("taslim bo'ldi")},
        {Side::black, "0-1", EndReason::timeout, O::win, qtr("Qora yutdi") + dot + qtr("vaqt tugadi")},
        {Side::white, "0-1", EndReason::abandonment, O::loss, qtr("Qora yutdi") + dot + qtr("bekor qilindi")},
        {Side::white, "1/2-1/2", EndReason::stalemate, O::draw, qtr("Durang") + dot + QStringLiteral("pat")},
        {Side::white, "1/2-1/2", EndReason::agreement, O::draw, qtr("Durang") + dot + qtr("kelishuv")},
        {Side::white, "1/2-1/2", EndReason::threefoldRepetition, O::draw, qtr("Durang") + dot + qtr("uch marta takror")},
        {Side::white, "1/2-1/2", EndReason::fiftyMoveRule, O::draw, qtr("Durang") + dot + qtr("50 yurish qoidasi")},
        {Side::white, "1/2-1/2", EndReason::insufficientMaterial, O::draw, qtr("Durang") + dot + qtr("material yetarli emas")},
        {Side::white, "1-0", EndReason::aborted, O::unknown, qtr("O'yin bekor qilindi")},
        {Side::white, "*", EndReason::agreement, O::unknown, qtr("Durang") + dot + qtr("kelishuv")},
    };
    for (const auto& c : cases) {
        const OnlineMatch m = endedMatch(c.side, c.result, c.reason);
        EXPECT_EQ(outcomeForUser(m), c.outcome) << c.result << int(c.reason);
        EXPECT_EQ(resultText(m), c.text);
    }
    const OnlineMatch running = endedMatch(Side::white, nullptr, EndReason::checkmate);
    EXPECT_EQ(outcomeForUser(running), O::unknown);
    EXPECT_TRUE(resultText(running).isEmpty());
}

TEST(OnlineRules, FinishedGameTakesTheServersResultUnlessThePositionEndedIt)
{
    // After e2e4 the position is still open, so the server's timeout win is what the finished game
    // records.
    const auto onTime = finishedGame(endedMatch(Side::white, "1-0", EndReason::timeout, {"e2e4"}));
    ASSERT_TRUE(onTime.outcome());
    EXPECT_EQ(*onTime.outcome(), (GameOutcome{GameResult::whiteWins, GameTermination::timeout}));

    // Fool's mate: the game's own outcome stays even when the server calls it something else.
    const auto mated = finishedGame(endedMatch(Side::white, "0-1", EndReason::resignation,
                                               {"f2f3", "e7e5", "g2g4", "d8h4"}));
    EXPECT_EQ(*mated.outcome(), (GameOutcome{GameResult::blackWins, GameTermination::checkmate}));

    // Aborting keeps the score but has no termination of its own, hence unspecified.
    const auto aborted = finishedGame(endedMatch(Side::white, "1/2-1/2", EndReason::aborted));
    EXPECT_EQ(*aborted.outcome(), (GameOutcome{GameResult::draw, GameTermination::unspecified}));
    // A "*" score sets no outcome, even when a reason comes with it.
    EXPECT_FALSE(finishedGame(endedMatch(Side::white, "*", EndReason::timeout)).outcome());
}

} // namespace
} // namespace tolvera
