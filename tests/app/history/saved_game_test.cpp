/*
 * Checks a recorded game from its creation to its uses: PGN text, outcome, translated caption, the
 * two JSON date forms and the request that opens a review. Nearly all tests start from
 * savedGame(), change one field or JSON key and compare the result with the original. Further
 * tests cover the parts a review is built from, which are player tints, replayed copies of a game
 * and imported games. The language is process-wide, so tests that compare translated text hold a
 * LanguageGuard.
 */
#include "app/history/saved_game.h"
#include "content/game_importer.h"
#include "content/import_servers.h"
#include "common/text.h"
#include "core/localizer.h"
#include "core/pgn.h"
#include "history_test_support.h"

#include <QJsonDocument>

#include <gtest/gtest.h>

using namespace tolvera;
using test::gameFromSan;
using test::savedGame;

namespace {

// Sets a language for one scope and puts the earlier one back in the destructor, which also runs
// when a failed ASSERT returns early from the test.
class LanguageGuard {
public:
    // The old language is read in the initializer list, before the body switches it; read any
    // later, it would be the new one.
    explicit LanguageGuard(AppLanguage language) : m_previous(Localizer::language()) { Localizer::setLanguage(language); }
    ~LanguageGuard() { Localizer::setLanguage(m_previous); }

private:
    AppLanguage m_previous;
};

} // namespace

TEST(SavedGameTest, RecordCarriesTheGameAsPgnWithItsFourTags)
{
    const SavedGame game = savedGame();
    EXPECT_EQ(game.moveCount, 4);
    const PGNGame parsed = PGN::parse(stdstr(game.pgn));
    EXPECT_EQ(parsed.tag("White"), "Ali");
    EXPECT_EQ(parsed.tag("Black"), "Vali");
    EXPECT_EQ(parsed.tag("Event"), "Botga qarshi");
    // Compared through pgnDate and not with a fixed text, because the local day of a UTC moment
    // depends on the machine's time zone.
    EXPECT_EQ(parsed.tag("Date"), stdstr(SavedGame::pgnDate(game.date)));
    EXPECT_EQ(parsed.tag("Result"), "0-1");
    EXPECT_EQ(game.game()->moves(), gameFromSan({"f3", "e5", "g4", "Qh4#"}).moves());
    // Each record gets an id of its own, even when all its other content is equal.
    EXPECT_NE(savedGame().id, game.id);
}

TEST(SavedGameTest, PgnDateIsTheLocalDayWithZeroPadding)
{
    // A QDateTime built without a zone is in local time, so the day stays the 5th on any machine.
    EXPECT_EQ(SavedGame::pgnDate(QDateTime(QDate(2025, 3, 5), QTime(12, 0))), QStringLiteral("2025.03.05"));
}

TEST(SavedGameTest, OutcomeFromTheUsersSide)
{
    struct Case {
        const char* result;
        std::optional<bool> userIsWhite;
        SavedGame::Outcome expected;
    };
    // A draw needs no side, a decisive result without one is unknown, and "*" is unknown even when
    // the side is given.
    const Case cases[] = {
        {"1-0", true, SavedGame::Outcome::win},          {"1-0", false, SavedGame::Outcome::loss},
        {"0-1", false, SavedGame::Outcome::win},         {"0-1", true, SavedGame::Outcome::loss},
        {"1/2-1/2", std::nullopt, SavedGame::Outcome::draw}, {"1/2-1/2", true, SavedGame::Outcome::draw},
        {"1-0", std::nullopt, SavedGame::Outcome::unknown}, {"*", true, SavedGame::Outcome::unknown},
        {"*", std::nullopt, SavedGame::Outcome::unknown},
    };
    for (const Case& c : cases) {
        // The moves stay those of a game Black won by mate, so a case such as "1-0" as a win for
        // White shows that the outcome comes from the result field and not from the board.
        SavedGame game = savedGame();
        game.result = QString::fromLatin1(c.result);
        game.userIsWhite = c.userIsWhite;
        EXPECT_EQ(game.outcome(), c.expected) << c.result;
    }
}

TEST(SavedGameTest, KindCaptionTranslatesAndReadsEveryUstozKindAsTheCoach)
{
    const LanguageGuard english(AppLanguage::en);
    SavedGame game = savedGame();
    EXPECT_EQ(game.kindCaption(), QStringLiteral("Against a bot"));
    // The text after the dot does not reach the caption, so a coach game reads the same whatever
    // name follows.
    game.kind = QStringLiteral("Ustoz · Aziz");
    EXPECT_EQ(game.kindCaption(), QStringLiteral("Coach"));
    game.kind = QStringLiteral("Nomaʼlum tur");
    // The expected text goes through the same translate call, so the test holds whatever the
    // translator returns for an unknown kind.
    EXPECT_EQ(game.kindCaption(), qstr(Localizer::translate("Nomaʼlum tur")));
}

TEST(SavedGameTest, FileFormRoundTripsAndLeavesOutAnAbsentSide)
{
    SavedGame game = savedGame(0, std::nullopt);
    const QJsonObject object = game.toJson();
    EXPECT_FALSE(object.contains("userIsWhite"));
    // The fixed moment is given in UTC, so this text is the same in any time zone.
    EXPECT_EQ(object.value("date").toString(), QStringLiteral("2026-03-05T10:00:00Z"));
    EXPECT_EQ(object.value("id").toString(), game.id.toString(QUuid::WithoutBraces).toUpper());
    EXPECT_EQ(SavedGame::fromJson(object), game);

    // Reading is looser than writing: a null side counts as absent, a lower-case id is the same
    // id, and an unknown key is ignored.
    QJsonObject withNull = object;
    withNull.insert("userIsWhite", QJsonValue::Null);
    withNull.insert("id", object.value("id").toString().toLower());
    withNull.insert("extra", 1);
    EXPECT_EQ(SavedGame::fromJson(withNull), game);
}

TEST(SavedGameTest, FractionOfASecondIsDroppedOnWrite)
{
    SavedGame game = savedGame();
    game.date = game.date.addMSecs(250);
    const auto read = SavedGame::fromJson(game.toJson());
    ASSERT_TRUE(read);
    // 10:00:00.250 is written as 10:00:00, so what comes back is 250 ms earlier and no longer
    // equals the original.
    EXPECT_EQ(read->date, game.date.addMSecs(-250));
    EXPECT_NE(*read, game);
}

TEST(SavedGameTest, UnreadableRecords)
{
    const QJsonObject good = savedGame().toJson();
    // Copies the good record and replaces one key, so each case below is refused for that key
    // alone.
    const auto with = [&](const char* key, const QJsonValue& value) {
        QJsonObject object = good;
        object.insert(QString::fromLatin1(key), value);
        return object;
    };
    QJsonObject withoutKind = good;
    withoutKind.remove("kind");
    // The dates fail for a fraction, a space in place of the T, a day February lacks, and a number
    // where text is needed. A rating must be whole, a count must be a number and a side must be a
    // boolean or null.
    const QJsonObject cases[] = {
        with("date", "2026-03-05T10:00:00.500Z"),
        with("date", "2026-03-05 10:00:00Z"),
        with("date", "2026-02-30T10:00:00Z"),
        with("date", 12.0),
        with("id", "not-a-uuid"),
        with("whiteRating", 12.5),
        with("moveCount", "4"),
        with("userIsWhite", "yes"),
        withoutKind,
    };
    for (const QJsonObject& object : cases)
        EXPECT_FALSE(SavedGame::fromJson(object)) << QJsonDocument(object).toJson().toStdString();

    // An offset is accepted and converted: 15:00 at +05:00 is 10:00 UTC, the moment of the
    // original game.
    const auto offset = SavedGame::fromJson(with("date", "2026-03-05T15:00:00+05:00"));
    ASSERT_TRUE(offset);
    EXPECT_EQ(offset->date, savedGame().date);
}

TEST(SavedGameTest, SnapshotFormUsesSecondsSince2001WithFraction)
{
    SavedGame game = savedGame();
    game.date = game.date.addMSecs(500);
    const QJsonObject object = game.toJson(SavedGame::DateForm::referenceSeconds);
    // Converts milliseconds since 1970 to seconds, then subtracts the seconds from 1970 to the
    // start of 2001. The extra 500 ms remain as .5, which a double holds exactly, so the game
    // reads back equal.
    const double expected = double(game.date.toMSecsSinceEpoch()) / 1000.0 - 978307200.0;
    EXPECT_DOUBLE_EQ(object.value("date").toDouble(), expected);
    EXPECT_EQ(SavedGame::fromJson(object, SavedGame::DateForm::referenceSeconds), game);
    // One form writes text and the other a number, and neither reader takes the other's, so the
    // caller must know which form it holds.
    EXPECT_FALSE(SavedGame::fromJson(object, SavedGame::DateForm::iso8601));
    EXPECT_FALSE(SavedGame::fromJson(game.toJson(), SavedGame::DateForm::referenceSeconds));
}

TEST(SavedGameTest, ReviewRequestOfASavedGame)
{
    const LanguageGuard english(AppLanguage::en);
    SavedGame game = savedGame(0, false);
    // The stored name is translated for display, and the tint below follows the translated name,
    // not the stored one.
    game.white = QStringLiteral("Oq");
    const auto first = game.reviewRequest();
    const auto second = game.reviewRequest();
    ASSERT_TRUE(first && second);
    // Every request gets a new id, different from the saved game's too, so opening the same game
    // twice gives two distinct requests.
    EXPECT_NE(first->id, second->id);
    EXPECT_NE(first->id, game.id);
    EXPECT_EQ(first->white.name, QStringLiteral("White"));
    EXPECT_EQ(first->white.tint, PlayerSummary::tintFor(QStringLiteral("White")));
    EXPECT_EQ(first->white.rating, 1200);
    EXPECT_EQ(first->black.rating, 1350);
    EXPECT_TRUE(first->black.flag.isEmpty());
    EXPECT_FALSE(first->black.avatar);
    EXPECT_EQ(first->userColor, PieceColor::black);
    EXPECT_EQ(first->origin, ReviewRequest::Origin::played);
    EXPECT_EQ(first->caption, QStringLiteral("Against a bot"));
    EXPECT_EQ(first->game.moves().size(), 4u);

    // With no side recorded, the review is seen from White.
    game.userIsWhite.reset();
    EXPECT_EQ(game.reviewRequest()->userColor, PieceColor::white);
    game.pgn = QStringLiteral("1. e4 e5 2. Ke3 *");
    EXPECT_FALSE(game.reviewRequest());
    EXPECT_FALSE(game.game());
}

TEST(PlayerSummaryTest, TintFollowsTheNameHashMagnitude)
{
    EXPECT_EQ(PlayerSummary::nameHash(QString()), 5381);
    // Matches starting at 5381 and taking hash * 33 + character: 177670 after "a", 5863208 after
    // "b" and 193485963 after "c".
    EXPECT_EQ(PlayerSummary::nameHash(QStringLiteral("abc")), 193485963);
    // The tint is the hash modulo 8 in the palette below: 5381 gives index 5, and the hash of
    // "abc" gives index 3.
    EXPECT_EQ(PlayerSummary::tintFor(QString()), QColor(0x3F, 0x7C, 0xC4));
    EXPECT_EQ(PlayerSummary::tintFor(QStringLiteral("abc")), QColor(0x8A, 0x63, 0xD2));
    // A long name wraps around to a negative hash; its index comes from the magnitude, which differs
    // from the remainder of the signed value.
    static const QRgb palette[] = {0x4A6283, 0xC2557A, 0x2E8F83, 0x8A63D2, 0xD27A2C, 0x3F7CC4, 0x6B8E3F, 0xB5524C};
    bool checked = false;
    for (int i = 0; i < 1000 && !checked; ++i) {
        const QString name = QStringLiteral("a long player name number %1").arg(i);
        const std::int64_t h = PlayerSummary::nameHash(name);
        // Passes over names that cannot tell the two rules apart. For a hash of -3 the magnitude
        // gives index 3 and the signed remainder, brought into range, gives 5; for remainders 0
        // and 4 both rules agree.
        if (h >= 0 || (-h) % 8 == ((h % 8) + 8) % 8)
            continue;
        EXPECT_EQ(PlayerSummary::tintFor(name), QColor(palette[(-h) % 8]));
        checked = true;
    }
    // Without this, a search that found no suitable name would pass with nothing compared.
    EXPECT_TRUE(checked);
    EXPECT_EQ(PlayerSummary(QStringLiteral("abc"), 0), PlayerSummary(QStringLiteral("abc"), 0, {}, PlayerSummary::tintFor("abc")));
}

TEST(ReplayedGameTest, CopiesThroughAPly)
{
    Game resigned = gameFromSan({"e4", "e5", "Nf3"});
    resigned.resign(PieceColor::black);
    // The second argument is the index of the last move to copy, counted from 0: -1 copies none, 0
    // copies one, and an index past the end copies the whole game.
    EXPECT_TRUE(replayedGame(resigned, -1).moves().empty());
    EXPECT_EQ(replayedGame(resigned, 0).sanMoves(), std::vector<std::string>{"e4"});
    EXPECT_EQ(replayedGame(resigned, 2).moves(), resigned.moves());
    EXPECT_EQ(replayedGame(resigned, 99).moves(), resigned.moves());
    // A resignation is not a move, so the copy has no outcome, while the mate below comes back
    // because replaying its last move produces it.
    EXPECT_FALSE(replayedGame(resigned, 2).outcome());

    const Game mate = gameFromSan({"f3", "e5", "g4", "Qh4#"});
    ASSERT_TRUE(replayedGame(mate, 3).outcome());
    EXPECT_EQ(replayedGame(mate, 3).outcome()->result, GameResult::blackWins);

    // Black is to move here, so index 0 is Black's Kd7. The copy must begin from this position and
    // not from the usual one.
    Game setUp(Position::fromFen("4k3/8/8/8/8/8/4P3/4K3 b - - 0 40"));
    setUp.playSan("Kd7");
    setUp.playSan("e4");
    const Game copy = replayedGame(setUp, 0);
    EXPECT_EQ(copy.startingPosition(), setUp.startingPosition());
    EXPECT_EQ(copy.sanMoves(), std::vector<std::string>{"Kd7"});
}

TEST(ReplayedGameTest, GoesOnPastAnUnclaimedRepetition)
{
    // The knights shuffle into a threefold repetition the players did not claim, then play goes on.
    const PGNGame record = PGN::parse("1. Nf3 Nf6 2. Ng1 Ng8 3. Nf3 Nf6 4. Ng1 Ng8 5. e4 e5 *");
    ASSERT_EQ(record.game.moves().size(), 10u);
    // The starting position stands for the third time after eight half-moves. Index 9 is the last
    // of ten, so a copy that took the repetition as the end would lose e4 and e5.
    const Game copy = replayedGame(record.game, 9);
    EXPECT_EQ(copy.moves(), record.game.moves());
    EXPECT_EQ(copy.position(), record.game.position());
}

TEST(ReviewRequestTest, ImportedGameIsSeenFromWhiteWithBothSidesPractised)
{
    ImportedGame imported{gameFromSan({"e4", "e5"}), {QStringLiteral("Magnus"), 2830}, {QStringLiteral("Hikaru"), std::nullopt},
                          {ImportSource::Kind::lichess, QStringLiteral("abcd1234")}, QStringLiteral("Titled Arena"),
                          std::nullopt};
    const ReviewRequest first = ReviewRequest::fromImported(imported, ImportServers::defaults());
    // The import has no date yet, so the caption is the source alone; once a date is set it
    // follows after a dot. "Titled Arena" appears in neither caption.
    EXPECT_EQ(first.caption, QStringLiteral("Lichess"));
    EXPECT_EQ(first.white.name, QStringLiteral("Magnus"));
    EXPECT_EQ(first.white.rating, 2830);
    // A missing rating becomes 0.
    EXPECT_EQ(first.black.rating, 0);
    EXPECT_EQ(first.userColor, PieceColor::white);
    EXPECT_EQ(first.origin, ReviewRequest::Origin::imported);

    imported.date = QStringLiteral("2024.01.31");
    imported.source = {ImportSource::Kind::pgn, {}};
    const ReviewRequest second = ReviewRequest::fromImported(imported, ImportServers::defaults());
    EXPECT_EQ(second.caption, QStringLiteral("PGN · 2024.01.31"));
    EXPECT_NE(second.id, first.id);
}

TEST(SavedGameTest, EveryDateTheReaderTakesSurvivesASaveAndAReload)
{
    const QJsonObject good = savedGame().toJson();
    const auto with = [&](const QJsonValue& date) {
        QJsonObject object = good;
        object.insert(QStringLiteral("date"), date);
        return object;
    };
    // Seconds since 2001 of 0001-01-01 and of the last second of 9999, both in UTC.
    const double firstSecond = -63113904000.0;
    // The last second of 9999 counted from 1970, moved to the 2001 start by the same subtraction
    // as in the snapshot test.
    const double lastSecond = 253402300799.0 - 978307200.0;
    struct Case {
        const char* name;
        QJsonValue date;
        SavedGame::DateForm form;
        bool read;
    };
    // The limits apply to the UTC moment, not to the written year: 23:30 at -05:00 is 04:30 UTC on
    // the first day of year 10000, and 01:00 at +05:00 is 20:00 UTC on the last day of year 0.
    const Case cases[] = {
        {"first second", "0001-01-01T00:00:00Z", SavedGame::DateForm::iso8601, true},
        {"last second", "9999-12-31T23:59:59Z", SavedGame::DateForm::iso8601, true},
        {"offset into year 10000", "9999-12-31T23:30:00-05:00", SavedGame::DateForm::iso8601, false},
        {"offset into year 0", "0001-01-01T01:00:00+05:00", SavedGame::DateForm::iso8601, false},
        {"snapshot first second", firstSecond, SavedGame::DateForm::referenceSeconds, true},
        {"snapshot last second", lastSecond, SavedGame::DateForm::referenceSeconds, true},
        {"snapshot 10^12 s", 1e12, SavedGame::DateForm::referenceSeconds, false},
        {"snapshot before year 1", firstSecond - 1, SavedGame::DateForm::referenceSeconds, false},
    };
    for (const Case& c : cases) {
        const auto read = SavedGame::fromJson(with(c.date), c.form);
        // A refused date ends its case here; an accepted one must also survive a write and a read
        // in both forms, whichever form it came from.
        ASSERT_EQ(read.has_value(), c.read) << c.name;
        if (!read)
            continue;
        // What the history file then holds reads back the same.
        const QJsonObject written = read->toJson();
        EXPECT_EQ(SavedGame::fromJson(written), read) << c.name << " " << written.value("date").toString().toStdString();
        EXPECT_EQ(SavedGame::fromJson(read->toJson(SavedGame::DateForm::referenceSeconds),
                                      SavedGame::DateForm::referenceSeconds),
                  read)
            << c.name;
    }
}
