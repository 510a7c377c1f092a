/*
 * Pins down the small value types that messages are built from: time settings, snapshots,
 * enumerations, leagues, ratings, accounts and social records. The JSON checks follow one pattern:
 * decode gives an empty optional for a missing required key or a value of the wrong type, while
 * absent optional keys stay absent when written again. The rest checks arithmetic through tables
 * of inputs and results, including numbers at the ends of the 64-bit range.
 */
#include "wire_samples.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QLocale>

#include <gtest/gtest.h>

#include <clocale>

namespace tolvera {
namespace {

// Sorting makes the result independent of the order in which keys were written. Text that does not
// parse to an object gives an empty list.
QStringList keysOf(const QByteArray& json)
{
    QStringList keys = QJsonDocument::fromJson(json).object().keys();
    keys.sort();
    return keys;
}

TEST(TimeSetting, label)
{
    // The base is shown in minutes, with one decimal unless it is whole: 100000 ms is 1.67 minutes
    // and gives 1.7. An exact tie goes to the even digit, so 0.25 gives 0.2 and 0.75 gives 0.8;
    // 0.35 gives 0.3 because its double lies just below the tie. The increment is cut to whole
    // seconds, so 1500 ms gives 1 and 999 ms gives 0.
    const struct
    {
        qint64 baseMs, incrementMs;
        const char* label;
    } cases[] = {
        {180000, 2000, "3+2"}, {60000, 0, "1+0"},   {30000, 0, "0.5+0"},  {90000, 0, "1.5+0"},
        {100000, 0, "1.7+0"},  {15000, 0, "0.2+0"}, {45000, 0, "0.8+0"},  {21000, 0, "0.3+0"},
        {0, 0, "0+0"},         {60000, 1500, "1+1"}, {600000, 999, "10+0"}, {1800000, 0, "30+0"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(TimeSetting({c.baseMs, c.incrementMs}).label(), QLatin1StringView(c.label)) << c.label;
}

TEST(TimeSetting, labelIgnoresTheNumberLocale)
{
    // Both the C library's and Qt's idea of the locale use a decimal comma here, where installed.
    const char* previous = std::setlocale(LC_NUMERIC, nullptr);
    // Copied because a later setlocale call may overwrite the text behind the returned pointer.
    const std::string saved = previous ? previous : "C";
    // The first installed locale is taken. If none is, the C library keeps its setting and only
    // Qt's default locale is put to the test.
    for (const char* name : {"de_DE.UTF-8", "ru_RU.UTF-8", "uz_UZ.UTF-8"}) {
        if (std::setlocale(LC_NUMERIC, name))
            break;
    }
    QLocale::setDefault(QLocale(QLocale::German));
    // These are EXPECT checks, so a failure still reaches the two lines that restore the
    // process-wide locales for later tests.
    EXPECT_EQ(TimeSetting({30000, 0}).label(), "0.5+0");
    EXPECT_EQ(TimeSetting({100000, 1000}).label(), "1.7+1");
    QLocale::setDefault(QLocale::c());
    std::setlocale(LC_NUMERIC, saved.c_str());
}

TEST(TimeSetting, fromMinutesAndClockLookup)
{
    EXPECT_EQ(TimeSetting::fromMinutes(3, 2), (TimeSetting{180000, 2000}));
    const ClockState clocks{1000, 2000, std::nullopt};
    EXPECT_EQ(clocks.milliseconds(Side::white), 1000);
    EXPECT_EQ(clocks.milliseconds(Side::black), 2000);
}

TEST(GameSnapshot, requiredAndOptionalKeys)
{
    const QByteArray minimal = *Wire::encode(test::minimalSnapshot());
    // The seven required keys, in sorted order. Optional fields without a value leave no key,
    // while an empty move list is still written.
    EXPECT_EQ(keysOf(minimal),
              QStringList({"blackName", "clocks", "gameID", "moves", "time", "whiteName", "yourSide"}));
    EXPECT_TRUE(minimal.contains(R"("moves":[])"));
    EXPECT_EQ(Wire::decode<GameSnapshot>(minimal), test::minimalSnapshot());
    EXPECT_EQ(keysOf(*Wire::encode(test::fullSnapshot())).size(), 20);

    QJsonObject object = QJsonDocument::fromJson(minimal).object();
    // A missing move list is an error; it is not read as an empty one.
    object.remove("moves");
    EXPECT_FALSE(Wire::decode<GameSnapshot>(QJsonDocument(object).toJson()));

    object = QJsonDocument::fromJson(minimal).object();
    // Side texts are case-sensitive, and a bad value in an optional field fails the whole snapshot
    // instead of counting as absent.
    object.insert("drawOfferedBy", "White");
    EXPECT_FALSE(Wire::decode<GameSnapshot>(QJsonDocument(object).toJson()));
    // An explicit null reads as absent and an unknown key is ignored, so a peer may send fields
    // this client does not know.
    object.insert("drawOfferedBy", QJsonValue::Null);
    object.insert("somethingNew", QJsonObject{{"a", 1}});
    EXPECT_EQ(Wire::decode<GameSnapshot>(QJsonDocument(object).toJson()), test::minimalSnapshot());
}

TEST(GameSnapshot, clockStateRunningSide)
{
    EXPECT_EQ(Wire::decode<ClockState>(R"({"whiteMs":1,"blackMs":2})")->running, std::nullopt);
    EXPECT_EQ(Wire::decode<ClockState>(R"({"whiteMs":1,"blackMs":2,"running":null,"x":0})")->running, std::nullopt);
    EXPECT_EQ(Wire::decode<ClockState>(R"({"whiteMs":1,"blackMs":2,"running":"white"})")->running, Side::white);
    // A fraction in an integer field is refused, not rounded.
    EXPECT_FALSE(Wire::decode<ClockState>(R"({"whiteMs":1.5,"blackMs":2})"));
}

// The texts travel in messages, so a different case or an added underscore must not match.
TEST(PlainEnumerations, rawTextsAreExact)
{
    EXPECT_EQ(fromRawText<EndReason>(u"insufficientMaterial"), EndReason::insufficientMaterial);
    EXPECT_EQ(fromRawText<EndReason>(u"insufficient_material"), std::nullopt);
    EXPECT_EQ(fromRawText<EndReason>(u"Timeout"), std::nullopt);
    EXPECT_EQ(rawText(EndReason::aborted), "aborted");
    EXPECT_EQ(fromRawText<PushPlatform>(u"APNS"), std::nullopt);
    EXPECT_EQ(fromRawText<PushPlatform>(u"apns_sandbox"), std::nullopt);
    EXPECT_EQ(fromRawText<PushPlatform>(u"apnsSandbox"), PushPlatform::apnsSandbox);
    EXPECT_EQ(fromRawText<LeagueTier>(u"Pawn"), std::nullopt);
    EXPECT_EQ(fromRawText<FriendRelation>(u"none"), FriendRelation::none);
    EXPECT_EQ(fromRawText<CountrySource>(u"ipAddress"), CountrySource::ipAddress);
    // The list follows a fixed order, which the front and back checks below rely on too.
    EXPECT_EQ(allCases<ReportReason>(),
              (std::array{ReportReason::name, ReportReason::photo, ReportReason::cheating, ReportReason::other}));
    EXPECT_EQ(allCases<RatingCategory>().front(), RatingCategory::bullet);
    EXPECT_EQ(allCases<RatingCategory>().back(), RatingCategory::classical);
}

TEST(League, tiers)
{
    EXPECT_EQ(nextTier(LeagueTier::pawn), LeagueTier::knight);
    EXPECT_EQ(nextTier(LeagueTier::queen), LeagueTier::king);
    EXPECT_EQ(nextTier(LeagueTier::king), std::nullopt);
    // Indexes count from zero: pawn 0, knight 1, bishop 2.
    EXPECT_EQ(tierIndex(LeagueTier::bishop), 2);
    EXPECT_EQ(orderedLeagueTiers, allCases<LeagueTier>());
    EXPECT_EQ(orderedLeagueTiers.front(), LeagueTier::pawn);
    EXPECT_EQ(orderedLeagueTiers.back(), LeagueTier::king);
    for (LeagueTier tier : orderedLeagueTiers) {
        // Comparing a tier with itself guards against an ordering that is not strict.
        EXPECT_FALSE(tier < tier);
        EXPECT_FALSE(tier > tier);
        if (tier != LeagueTier::king) {
            EXPECT_LT(tier, LeagueTier::king);
        }
        if (tier != LeagueTier::pawn) {
            EXPECT_GT(tier, LeagueTier::pawn);
        }
    }
}

TEST(League, progressAndRules)
{
    LeagueInfo info;
    EXPECT_EQ(info.progress(), 0);
    EXPECT_FALSE(info.hasBeaten("u1"));
    info = test::sampleLeague();
    info.beaten.append(info.beaten.front());
    EXPECT_EQ(info.progress(), 3);
    EXPECT_TRUE(info.hasBeaten("u2"));
    // User IDs are compared with their case.
    EXPECT_FALSE(info.hasBeaten("U2"));

    // The third value is how many tiers the first argument may lie below the second; lying above
    // is allowed. With a gap of 1 against a rook (3), a bishop (2) passes and a knight (1) does
    // not.
    const LeagueRules gap1{5, 20, 1};
    EXPECT_TRUE(gap1.allowsOpponent(LeagueTier::bishop, LeagueTier::rook));
    EXPECT_FALSE(gap1.allowsOpponent(LeagueTier::knight, LeagueTier::rook));
    EXPECT_TRUE(gap1.allowsOpponent(LeagueTier::king, LeagueTier::rook));
    const LeagueRules gap0{5, 20, 0};
    EXPECT_TRUE(gap0.allowsOpponent(LeagueTier::rook, LeagueTier::rook));
    EXPECT_FALSE(gap0.allowsOpponent(LeagueTier::bishop, LeagueTier::rook));
    const LeagueRules gap5{5, 20, 5};
    // King is 5, so a gap of 5 reaches down to pawn at 0.
    for (LeagueTier tier : orderedLeagueTiers)
        EXPECT_TRUE(gap5.allowsOpponent(tier, LeagueTier::king));
    EXPECT_TRUE((LeagueRules{0, 0, std::numeric_limits<qint64>::max()}).allowsOpponent(LeagueTier::pawn, LeagueTier::king));
    // Subtracting the smallest qint64 from a tier index would overflow. The answer still has to be
    // no, even for two kings.
    EXPECT_FALSE((LeagueRules{0, 0, std::numeric_limits<qint64>::min()}).allowsOpponent(LeagueTier::king, LeagueTier::king));
}

TEST(League, reading)
{
    const auto info = Wire::decode<LeagueInfo>(
        R"({"tier":"rook","beaten":[],"crowns":0,"reachedAt":{"pawn":1.5,"knight":2,"elsewhere":3}})");
    ASSERT_TRUE(info);
    // The map keeps a key that names no tier, here elsewhere, and a whole number reads as a
    // double.
    EXPECT_EQ(info->reachedAt.size(), 3);
    EXPECT_EQ(info->reachedAt.value("knight"), 2.0);
    // One defect per text: no beaten list, no reachedAt, a tier in the wrong case, and a time that
    // is a string.
    EXPECT_FALSE(Wire::decode<LeagueInfo>(R"({"tier":"rook","crowns":0,"reachedAt":{}})"));
    EXPECT_FALSE(Wire::decode<LeagueInfo>(R"({"tier":"rook","beaten":[],"crowns":0})"));
    EXPECT_FALSE(Wire::decode<LeagueInfo>(R"({"tier":"Pawn","beaten":[],"crowns":0,"reachedAt":{}})"));
    EXPECT_FALSE(Wire::decode<LeagueInfo>(R"({"tier":"pawn","beaten":[],"crowns":0,"reachedAt":{"pawn":"x"}})"));

    const LeagueEntry bare{1, "u", "U", std::nullopt, std::nullopt, LeagueTier::pawn, 0, 0};
    const QByteArray written = *Wire::encode(bare);
    EXPECT_FALSE(written.contains("country"));
    EXPECT_FALSE(written.contains("avatar"));
    EXPECT_EQ(Wire::decode<LeagueEntry>(written), bare);
}

TEST(Ratings, categories)
{
    // The rows sit on the edges: 479999 ms is still blitz and 480000 ms is rapid. Zero and
    // negative times fall into bullet.
    const struct
    {
        qint64 baseMs, incrementMs;
        RatingCategory category;
    } cases[] = {
        {60000, 0, RatingCategory::bullet},     {120000, 1000, RatingCategory::bullet},
        {180000, 0, RatingCategory::blitz},     {180000, 2000, RatingCategory::blitz},
        {300000, 0, RatingCategory::blitz},     {479999, 0, RatingCategory::blitz},
        {480000, 0, RatingCategory::rapid},     {600000, 0, RatingCategory::rapid},
        {900000, 10000, RatingCategory::rapid}, {1500000, 0, RatingCategory::classical},
        {1800000, 0, RatingCategory::classical}, {0, 0, RatingCategory::bullet},
        {-5, -5, RatingCategory::bullet},
        {std::numeric_limits<qint64>::max(), std::numeric_limits<qint64>::max(), RatingCategory::classical},
    };
    // In the last row the sum of base and increment does not fit in 64 bits; a wrapped, negative
    // result would land in bullet instead of classical.
    for (const auto& c : cases)
        EXPECT_EQ(ratingCategory(c.baseMs, c.incrementMs), c.category) << c.baseMs << "+" << c.incrementMs;
}

// The Elo formula, 1 / (1 + 10^((opponent - own) / 400)). An opponent 400 points stronger gives 1
// / (1 + 10) = 1/11, and one 400 weaker gives 10/11. The last two allow for rounding in the power.
TEST(Ratings, expectedScore)
{
    const RatingInfo player{1500, 0, 0, 0, 0};
    EXPECT_EQ(player.expectedScore(1500), 0.5);
    EXPECT_DOUBLE_EQ(player.expectedScore(1900), 1.0 / 11.0);
    EXPECT_DOUBLE_EQ(player.expectedScore(1100), 10.0 / 11.0);
}

TEST(Ratings, update)
{
    // The step is 16 times score minus expected score, rounded: equals move by 8, and 1500 beating
    // 1400 gains 16 * 0.36 = 5.76, so 6. A win or loss moves at least one point: 2000 beating 1200
    // would gain 0.16 and gets 1. A draw changes nothing, even against 2000.
    const struct
    {
        qint64 rating, peak, opponent;
        double score;
        qint64 newRating, change;
    } cases[] = {
        {1200, 1200, 1200, 1.0, 1208, 8},    {1200, 1200, 1200, 0.0, 1192, -8}, {1200, 1200, 1200, 0.5, 1200, 0},
        {2000, 2000, 1200, 1.0, 2001, 1},    {2000, 2000, 1200, 0.0, 1984, -16},
        {1200, 1200, 2000, 1.0, 1216, 16},   {1200, 1200, 2000, 0.0, 1199, -1},
        {1500, 1500, 1400, 1.0, 1506, 6},    {1500, 1500, 1400, 0.0, 1490, -10}, {1400, 1400, 1500, 1.0, 1410, 10},
        {1200, 1200, 2000, 0.5, 1200, 0},    {105, 105, 105, 0.0, 100, -5},
        {90, 90, 90, 1.0, 100, 10},          {90, 90, 90, 0.0, 100, 10},         {90, 90, 90, 0.5, 100, 10},
    };
    for (const auto& c : cases) {
        // Three games, one of each result, so a single update must raise games to 4 and exactly
        // one of the counters to 2.
        const RatingInfo before{c.rating, 3, 1, 1, 1, c.peak};
        const RatingUpdate update = before.updated(c.opponent, c.score);
        EXPECT_EQ(update.record.rating, c.newRating) << c.rating << " vs " << c.opponent << " scoring " << c.score;
        // The change is new rating minus old, after the floor of 100. A player at 105 who loses 8
        // would drop to 97, stops at 100 and reports -5; one at 90 is lifted to 100 and reports
        // +10 even after a loss.
        EXPECT_EQ(update.change, c.change) << c.rating << " vs " << c.opponent << " scoring " << c.score;
        EXPECT_EQ(update.record.games, 4);
        EXPECT_EQ(update.record.wins, c.score >= 1 ? 2 : 1);
        EXPECT_EQ(update.record.losses, c.score <= 0 ? 2 : 1);
        EXPECT_EQ(update.record.draws, c.score > 0 && c.score < 1 ? 2 : 1);
    }

    // A win between equals adds 8. The result, 1308, stays below a peak of 1400, which is kept,
    // but passes a peak of 1305, which moves up to it.
    const RatingUpdate kept = RatingInfo{1300, 10, 5, 5, 0, 1400}.updated(1300, 1.0);
    EXPECT_EQ(kept.record.rating, 1308);
    EXPECT_EQ(kept.record.peak, 1400);
    EXPECT_EQ(RatingInfo(1300, 10, 5, 5, 0, 1305).updated(1300, 1.0).record.peak, 1308);

    // Absurd numbers from a server saturate instead of overflowing.
    const qint64 max = std::numeric_limits<qint64>::max();
    EXPECT_EQ(RatingInfo(max, max, max, 0, 0).updated(max, 1.0).record.rating, max);
    // The distance between these two ratings does not fit in qint64, and the floor of 100 must
    // hold all the same.
    EXPECT_GE(RatingInfo(max, 0, 0, 0, 0).updated(std::numeric_limits<qint64>::min(), 0.0).record.rating, 100);
}

TEST(Ratings, recordBasics)
{
    // Without a sixth argument the peak starts at the rating itself.
    EXPECT_EQ(RatingInfo(1350, 0, 0, 0, 0).peak, 1350);
    // Four games are still provisional, five no longer are.
    EXPECT_TRUE(RatingInfo(1200, 4, 0, 0, 0).isProvisional());
    EXPECT_FALSE(RatingInfo(1200, 5, 0, 0, 0).isProvisional());
    // The constructor can fill in the peak, but in JSON the key is required.
    EXPECT_FALSE(Wire::decode<RatingInfo>(R"({"rating":1,"games":1,"wins":1,"losses":1,"draws":1})"));
    EXPECT_FALSE(Wire::decode<RatingInfo>(R"({"rating":1.5,"games":1,"wins":1,"losses":1,"draws":1,"peak":1})"));
}

TEST(Account, ratingLookup)
{
    AccountInfo account;
    for (RatingCategory category : allCases<RatingCategory>()) {
        const RatingInfo r = account.rating(category);
        // An account without ratings answers with a fresh record of 1200 and no games, so callers
        // need no check of their own.
        EXPECT_EQ(r, (RatingInfo{1200, 0, 0, 0, 0, 1200}));
    }
    // A map that is present but empty gives the same default, and so does a category missing from
    // a filled one. Entries are keyed by the category's raw text.
    account.ratings = QMap<QString, RatingInfo>{};
    EXPECT_EQ(account.rating(RatingCategory::blitz).rating, 1200);
    const RatingInfo blitz{1444, 20, 10, 9, 1, 1500};
    account.ratings->insert("blitz", blitz);
    EXPECT_EQ(account.rating(RatingCategory::blitz), blitz);
    EXPECT_EQ(account.rating(RatingCategory::bullet).rating, 1200);
    EXPECT_EQ(account.rating(RatingCategory::classical).games, 0);
}

TEST(Account, readingAndWriting)
{
    const char* bare = R"({"userID":"u","displayName":"D","method":"apple","signInToken":"t"})";
    const auto account = Wire::decode<AccountInfo>(bare);
    ASSERT_TRUE(account);
    // Absent stays distinct from false, which is read as false further down.
    EXPECT_EQ(account->isAdmin, std::nullopt);
    EXPECT_TRUE(account->needsCountry());
    EXPECT_TRUE(account->needsUsername());
    EXPECT_EQ(keysOf(*Wire::encode(*account)), QStringList({"displayName", "method", "signInToken", "userID"}));

    AccountInfo guest = *account;
    // Only the method changes, so being a guest is by itself enough to drop both demands.
    guest.method = AuthMethod::guest;
    EXPECT_FALSE(guest.needsCountry());
    EXPECT_FALSE(guest.needsUsername());

    // In turn: no token, no method, an unknown method, an unknown country source, and a rating
    // without its fields. A bad optional or nested value is enough to refuse the account.
    for (const char* json : {R"({"userID":"u","displayName":"D","method":"apple"})",
                             R"({"userID":"u","displayName":"D","signInToken":"t"})",
                             R"({"userID":"u","displayName":"D","method":"facebook","signInToken":"t"})",
                             R"({"userID":"u","displayName":"D","method":"apple","signInToken":"t","countrySource":"ip"})",
                             R"({"userID":"u","displayName":"D","method":"apple","signInToken":"t","ratings":{"blitz":{}}})"})
        EXPECT_FALSE(Wire::decode<AccountInfo>(QByteArrayView(json))) << json;

    EXPECT_EQ(Wire::decode<AccountInfo>(
                  R"({"userID":"u","displayName":"D","method":"apple","signInToken":"t","isAdmin":false})")
                  ->isAdmin,
              false);
    EXPECT_EQ(Wire::decode<AccountInfo>(*Wire::encode(test::fullAccount())), test::fullAccount());
}

TEST(Account, authRequestAndLimit)
{
    const AuthRequest request = AuthRequest::EmailRegister{"a@b.c", "pw", std::nullopt};
    const QByteArray written = *Wire::encode(request);
    // The case name wraps an object of its fields, and the absent third field leaves no key.
    EXPECT_EQ(written, R"({"emailRegister":{"email":"a@b.c","password":"pw"}})");
    EXPECT_EQ(Wire::decode<AuthRequest>(written), request);
    EXPECT_EQ(Wire::decode<AuthRequest>(R"({"resume":{"signInToken":"s"}})"),
              AuthRequest(AuthRequest::Resume{"s"}));
    // The index is the position in the variant, so reordering the alternatives breaks this check.
    EXPECT_EQ(Wire::decode<AuthRequest>(R"({"telegram":{"fields":{"id":"1","a":"b"}}})")
                  ->value.index(),
              2u);
    // The fields map text to text; a numeric id is not converted.
    EXPECT_FALSE(Wire::decode<AuthRequest>(R"({"telegram":{"fields":{"id":1}}})"));

    // The unnamed payload sits under the key _0. The object wrapper and that exact key are both
    // required, as the refused texts show.
    EXPECT_EQ(Wire::decode<EngineRequestLimit>(R"({"depth":{"_0":12}})"),
              EngineRequestLimit(EngineRequestLimit::Depth{12}));
    for (const char* json : {R"({"depth":{"depth":12}})", R"({"depth":12})", R"({"movetime":{"ms":500}})",
                             R"({"depth":{"0":12}})"})
        EXPECT_FALSE(Wire::decode<EngineRequestLimit>(QByteArrayView(json))) << json;
}

TEST(Social, friendsAndBlockedPlayers)
{
    // Empty lists are written out because reading requires all three keys.
    EXPECT_EQ(*Wire::encode(FriendsSnapshot{}), R"({"friends":[],"incoming":[],"outgoing":[]})");
    EXPECT_FALSE(Wire::decode<FriendsSnapshot>(R"({"friends":[],"outgoing":[]})"));
    EXPECT_FALSE(Wire::decode<FriendInfo>(R"({"username":"a","displayName":"A"})"));
    const auto info = Wire::decode<FriendInfo>(R"({"username":"a","displayName":"A","online":true})");
    ASSERT_TRUE(info);
    // The optional fields stay empty, while the missing online flag above was an error.
    EXPECT_FALSE(info->country || info->avatar || info->tier);

    const BlockedPlayer blocked{"u2", "Troll", std::nullopt};
    const QByteArray written = *Wire::encode(blocked);
    EXPECT_FALSE(written.contains("username"));
    EXPECT_EQ(Wire::decode<BlockedPlayer>(written), blocked);
}

TEST(Social, feedback)
{
    const auto message = Wire::decode<FeedbackMessage>(R"({"id":"m","fromAdmin":false,"text":"t","sentAt":1700000000})");
    ASSERT_TRUE(message);
    // A whole number in the JSON is accepted for a time held as a double.
    EXPECT_EQ(message->sentAt, 1700000000.0);
    EXPECT_FALSE(Wire::decode<FeedbackMessage>(R"({"id":"m","text":"t","sentAt":1})"));

    QJsonObject thread = QJsonDocument::fromJson(*Wire::encode(test::sampleThread())).object();
    // The method may be missing, but an unknown one fails the whole thread. Removing the key makes
    // the same thread readable again.
    thread.insert("method", "github");
    EXPECT_FALSE(Wire::decode<FeedbackThread>(QJsonDocument(thread).toJson()));
    thread.remove("method");
    thread.remove("username");
    const auto read = Wire::decode<FeedbackThread>(QJsonDocument(thread).toJson());
    ASSERT_TRUE(read);
    EXPECT_FALSE(read->method || read->username);
    EXPECT_EQ(Feedback::maxLength, 2000);
}

} // namespace
} // namespace tolvera
