/*
 * Builds fixed protocol messages for tests, prints them when a check fails, and compares JSON
 * texts by value. Small builders feed larger ones: the minimal snapshot grows into the full one,
 * the league goes into the account, and these end up inside the list of server messages. The list
 * of client messages is written out on its own. Nothing is shared between calls, since each one
 * builds its values anew, so a test may change what it gets. A change in a builder reaches every
 * sample that contains it.
 */
#include "wire_samples.h"

#include <QJsonDocument>

#include <limits>

// Writes the text as UTF-8 between quotes but escapes nothing inside it, so a line break in the
// text breaks the printed line too. A null and an empty QString both print as "".
void PrintTo(const QString& text, std::ostream* os)
{
    *os << '"' << text.toStdString() << '"';
}

namespace tolvera {

// Must stay in the namespace of ClientMessage, because gtest finds it by argument-dependent
// lookup. Encoding may yield no value, and the fallback text then keeps the report of a failed
// check readable.
void PrintTo(const ClientMessage& message, std::ostream* os)
{
    *os << Wire::encode(message).value_or("<unwritable>").toStdString();
}

void PrintTo(const ServerMessage& message, std::ostream* os)
{
    *os << Wire::encode(message).value_or("<unwritable>").toStdString();
}

namespace test {

namespace {

// 9223372036854775807 has no exact double: the nearest one is 2^63, already past the range of
// qint64. A number that passes through a double on its way therefore does not come back the same.
constexpr qint64 maxInt = std::numeric_limits<qint64>::max();
// The other end of the range, -2^63, is an exact double, so this one tests the sign and the limit
// rather than precision.
constexpr qint64 minInt = std::numeric_limits<qint64>::min();

// The flag does two things: it is stored in the value itself, and it decides whether the three
// optional fields are filled. For example, ("a", true) gives the username "a", the name "A" and a
// country, avatar and tier, while ("b", false) leaves those three absent.
FriendInfo friendInfo(const QString& username, bool full)
{
    FriendInfo info{username, username.toUpper(), std::nullopt, full, std::nullopt, std::nullopt};
    if (full) {
        info.country = QStringLiteral("UZ");
        info.avatar = QStringLiteral("/9j/4AAQSkZJRg==");
        info.tier = LeagueTier::rook;
    }
    return info;
}

// Text fields are derived from the rank, so entries with different ranks differ in them too: rank
// 2 gives "u2" and "Player 2". The tier is set either way, queen or king, because only country and
// avatar may be absent here.
LeagueEntry entry(qint64 rank, bool full)
{
    LeagueEntry e{rank, QStringLiteral("u%1").arg(rank), QStringLiteral("Player %1").arg(rank), std::nullopt,
                  std::nullopt, LeagueTier::queen, 3, 0};
    if (full) {
        e.country = QStringLiteral("KZ");
        e.avatar = QStringLiteral("AAAA");
        e.tier = LeagueTier::king;
        e.crowns = 7;
    }
    return e;
}

} // namespace

// Sets only the fields named here and leaves the rest at the defaults of GameSnapshot.
// fullSnapshot() starts from this value, so a field added here appears there as well unless it is
// overwritten.
GameSnapshot minimalSnapshot()
{
    GameSnapshot s;
    s.gameID = QStringLiteral("g7");
    s.whiteName = QStringLiteral("Alisher");
    s.blackName = QStringLiteral("Bobur");
    s.yourSide = Side::black;
    s.time = {180000, 2000};
    // Both clocks stand at the first number of the time setting, and neither side is marked on
    // them.
    s.clocks = {180000, 180000, std::nullopt};
    return s;
}

GameSnapshot fullSnapshot()
{
    GameSnapshot s = minimalSnapshot();
    s.moves = {QStringLiteral("e2e4"), QStringLiteral("e7e5"), QStringLiteral("g1f3")};
    // Replaces the minimal clocks with the largest value and zero, and fills the optional side.
    s.clocks = {maxInt, 0, Side::white};
    s.drawOfferedBy = Side::white;
    s.whiteCountry = QStringLiteral("UZ");
    s.blackCountry = QStringLiteral("RU");
    s.whiteAvatar = QStringLiteral("/9j/4AAQ");
    s.blackAvatar = QString();
    // An ordinary rating whose second number is the sum of the next three: 12 = 6 + 5 + 1.
    s.whiteRating = RatingInfo{1500, 12, 6, 5, 1, 1550};
    // Limits rather than a plausible rating: 9007199254740993 is 2^53 + 1, the first whole number
    // a double cannot hold, and would come back as 9007199254740992. The sum seen in the white
    // rating does not hold here.
    s.blackRating = RatingInfo{9007199254740993, maxInt, 0, 0, 0, minInt};
    s.rated = false;
    s.takebackOfferedBy = Side::black;
    s.whiteTier = LeagueTier::pawn;
    s.blackTier = LeagueTier::king;
    s.whiteUsername = QStringLiteral("alisher_99");
    s.blackUsername = QStringLiteral("Bobur");
    return s;
}

LeagueInfo sampleLeague()
{
    LeagueInfo info;
    info.tier = LeagueTier::bishop;
    // The first opponent has every field and the second lacks the two optional ones. The times
    // differ in kind as well: 1700000000.25 is exact in binary, 0.1 is not.
    info.beaten = {LeagueOpponent{QStringLiteral("u1"), QStringLiteral("Kamola"), QStringLiteral("UZ"),
                                  QStringLiteral("AAAA"), QStringLiteral("g1"), 1700000000.25},
                   LeagueOpponent{QStringLiteral("u2"), QStringLiteral("Nodir"), std::nullopt, std::nullopt,
                                  QStringLiteral("g2"), 0.1}};
    info.crowns = 2;
    // The keys are plain strings, not LeagueTier values. 1.0e-7 is small enough that number
    // writers commonly switch to exponent form, so reading that form is covered too.
    info.reachedAt = {{QStringLiteral("pawn"), 1699999999.5}, {QStringLiteral("knight"), 1.0e-7}};
    return info;
}

AccountInfo fullAccount()
{
    AccountInfo a;
    a.userID = QStringLiteral("user-1");
    // Holds a letter outside Latin-1 and an emoji, which takes two UTF-16 units in a QString and
    // four bytes in UTF-8.
    a.displayName = QString::fromUtf8("Dilshod Ōzbek 🙂");
    a.method = AuthMethod::email;
    a.email = QStringLiteral("d@example.org");
    a.country = QStringLiteral("UZ");
    a.countrySource = CountrySource::player;
    // The token contains a quote, a backslash and a line feed, all of which JSON must escape
    // inside a string.
    a.signInToken = QStringLiteral("tok\"en\\\n");
    // The second rating has six different numbers, so any two fields swapped between writing and
    // reading would show.
    a.ratings = QMap<QString, RatingInfo>{{QStringLiteral("blitz"), RatingInfo{1300, 10, 5, 4, 1, 1400}},
                                          {QStringLiteral("someday"), RatingInfo{1, 2, 3, 4, 5, 6}}};
    a.username = QStringLiteral("Dilshod");
    a.avatar = QStringLiteral("/9j/");
    a.league = sampleLeague();
    a.isAdmin = true;
    return a;
}

FeedbackThread sampleThread()
{
    FeedbackThread t;
    t.userID = QStringLiteral("user-1");
    t.displayName = QStringLiteral("Dilshod");
    t.username = QStringLiteral("dilshod");
    t.method = AuthMethod::telegram;
    // The second message has a smaller time than the first, so the list is not in order of time,
    // and sorting it would change the value.
    t.messages = {FeedbackMessage{QStringLiteral("m1"), false, QStringLiteral("Salom"), 1700000000.0},
                  FeedbackMessage{QStringLiteral("local-1"), true, QString::fromUtf8("Rahmat 🙏"), 1.5}};
    t.unreadByUser = 1;
    t.unreadByAdmin = 0;
    t.updatedAt = 1700000001.75;
    return t;
}

std::vector<ClientMessage> sampleClientMessages()
{
    using M = ClientMessage;
    const TimeSetting time{300000, 3000};
    return {
        M::Hello{QStringLiteral("Player"), std::nullopt},
        M::Hello{QStringLiteral("Player"), QStringLiteral("conn-token")},
        M::FindMatch{time},
        M::CancelSearch{},
        M::CreateInvite{time, ColorPreference::random},
        M::CancelInvite{},
        M::JoinInvite{QStringLiteral("ABC123")},
        M::Move{QStringLiteral("g7"), QStringLiteral("e7e8q")},
        M::Resign{QStringLiteral("g7")},
        M::OfferDraw{QStringLiteral("g7")},
        M::RespondDraw{QStringLiteral("g7"), false},
        M::RequestTakeback{QStringLiteral("g7")},
        M::RespondTakeback{QStringLiteral("g7"), true},
        M::Ping{},
        M::SignIn{AuthRequest::Guest{QStringLiteral("device-1")}, QStringLiteral("Player"), std::nullopt},
        M::SignIn{AuthRequest::Telegram{{{QStringLiteral("id"), QStringLiteral("42")},
                                         {QStringLiteral("hash"), QStringLiteral("ff")}}},
                  QStringLiteral("Player"), QStringLiteral("t")},
        M::SignIn{AuthRequest::EmailRegister{QStringLiteral(" a@b.c "), QStringLiteral("pw"), std::nullopt},
                  QStringLiteral("P"), std::nullopt},
        M::SignIn{AuthRequest::Apple{QStringLiteral("apple-token")}, QStringLiteral("P"), std::nullopt},
        M::SetCountry{QStringLiteral("UZ")},
        M::SaveData{QStringLiteral(R"({"progress":{},"games":[]})")},
        M::DeleteAccount{},
        M::Analyze{QStringLiteral("a1"), QStringLiteral("8/8/8/8/8/8/8/K6k w - - 0 1"), {},
                   EngineRequestLimit::Movetime{500}, 1},
        M::Analyze{QStringLiteral("a2"), QStringLiteral("startpos"), {QStringLiteral("e2e4")},
                   EngineRequestLimit::Depth{18}, maxInt},
        M::StopAnalysis{QStringLiteral("a1")},
        M::SetUsername{QStringLiteral("Rook_99")},
        M::UpdateProfile{std::nullopt, std::nullopt},
        M::UpdateProfile{QStringLiteral("New name"), QString()},
        M::FriendsList{},
        M::FindUser{QStringLiteral("rook")},
        M::SendFriendRequest{QStringLiteral("rook"), std::nullopt},
        M::SendFriendRequest{std::nullopt, QStringLiteral("g7")},
        M::RespondFriendRequest{QStringLiteral("rook"), true},
        M::CancelFriendRequest{QStringLiteral("rook")},
        M::RemoveFriend{QStringLiteral("rook")},
        M::InviteFriend{QStringLiteral("rook"), time, ColorPreference::black},
        M::DeclineGameInvite{QStringLiteral("ABC123")},
        M::FollowGame{QStringLiteral("g7")},
        M::LeagueTable{},
        M::LeagueLeaderboard{},
        M::FeedbackOpen{},
        M::SendFeedback{QString::fromUtf8("Salom, ilova zo‘r!\n\t\"")},
        M::FeedbackInbox{},
        M::FeedbackOpenThread{QStringLiteral("user-1")},
        M::ReplyFeedback{QStringLiteral("user-1"), QStringLiteral("Ok")},
        M::FeedbackTyping{std::nullopt},
        M::FeedbackTyping{QStringLiteral("user-1")},
        M::DeleteFeedbackThread{QStringLiteral("user-1")},
        M::RegisterPush{PushPlatform::apnsSandbox, QStringLiteral("device-token"), QStringLiteral("uz")},
        M::UnregisterPush{QStringLiteral("device-token")},
        M::ReportPlayer{std::nullopt, QStringLiteral("rook"), ReportReason::cheating, std::nullopt},
        M::ReportPlayer{QStringLiteral("g7"), QStringLiteral("rook"), ReportReason::other, QStringLiteral("x")},
        M::BlockPlayer{QStringLiteral("g7"), std::nullopt},
        M::UnblockPlayer{QStringLiteral("user-2")},
        M::BlockedList{},
    };
}

// Kept by hand like the client list. Empty and filled containers both occur: the two
// LeagueLeaderboard samples fill opposite lists, and FeedbackInbox pairs a full thread with a
// default one. The rating in RatingChanged gives five of its six numbers and leaves the last at
// its default.
std::vector<ServerMessage> sampleServerMessages()
{
    using M = ServerMessage;
    // Goes with the MoveMade sample: after White's e2e4 the side named is Black.
    const ClockState clocks{59000, 61000, Side::black};
    // The counterpart of fullAccount(): only four fields are set, so AccountUpdated carries an
    // account with the rest at their defaults.
    AccountInfo bare;
    bare.userID = QStringLiteral("g-1");
    bare.displayName = QStringLiteral("Guest");
    bare.method = AuthMethod::guest;
    bare.signInToken = QStringLiteral("s");
    return {
        M::Welcome{QStringLiteral("p1"), QStringLiteral("conn"), QStringLiteral("Player")},
        M::Searching{},
        M::SearchCancelled{},
        M::InviteCreated{QStringLiteral("ABC123")},
        M::InviteCancelled{},
        M::InviteFailed{QStringLiteral("Kod topilmadi")},
        M::GameStarted{fullSnapshot()},
        M::Resync{minimalSnapshot()},
        M::MoveMade{QStringLiteral("g7"), QStringLiteral("e2e4"), QStringLiteral("e4"), 1, clocks},
        M::DrawOffered{QStringLiteral("g7")},
        M::DrawDeclined{QStringLiteral("g7")},
        M::TakebackRequested{QStringLiteral("g7")},
        M::TakebackDeclined{QStringLiteral("g7")},
        M::OpponentConnection{QStringLiteral("g7"), false, 30},
        M::GameOver{QStringLiteral("g7"), QStringLiteral("1/2-1/2"), EndReason::insufficientMaterial,
                    ClockState{0, 1, std::nullopt}},
        M::Error{QStringLiteral("Xatolik")},
        M::Pong{},
        M::SignedIn{fullAccount()},
        M::AuthFailed{QStringLiteral("Parol noto'g'ri")},
        M::AccountUpdated{bare},
        M::AccountData{std::nullopt},
        M::AccountData{QStringLiteral(R"({"progress":{"rating":1200}})")},
        M::AccountDeleted{},
        M::EngineOutput{QStringLiteral("a1"), QStringLiteral("info depth 1 score cp 20 pv e2e4")},
        M::EngineError{QStringLiteral("a1"), QStringLiteral("busy")},
        M::RatingChanged{QStringLiteral("g7"), RatingCategory::classical, RatingInfo{1208, 1, 1, 0, 0}, 8},
        M::UsernameFailed{QStringLiteral("band")},
        M::ProfileFailed{QStringLiteral("katta")},
        M::Friends{FriendsSnapshot{}},
        M::Friends{FriendsSnapshot{{friendInfo(QStringLiteral("a"), true)},
                                   {friendInfo(QStringLiteral("b"), false)},
                                   {friendInfo(QStringLiteral("c"), true), friendInfo(QStringLiteral("d"), false)}}},
        M::UserFound{friendInfo(QStringLiteral("rook"), true), FriendRelation::requestReceived},
        M::FriendFailed{QStringLiteral("no")},
        M::GameInvite{QStringLiteral("ABC123"), friendInfo(QStringLiteral("rook"), false), TimeSetting{60000, 0}},
        M::GameInviteCancelled{QStringLiteral("ABC123")},
        M::GameInviteDeclined{QStringLiteral("rook")},
        M::LiveGame{std::nullopt},
        M::LiveGame{fullSnapshot()},
        M::LeagueResult{QStringLiteral("g7"), sampleLeague(), false, LeagueSkip::opponentTooLow, false},
        M::LeagueResult{QStringLiteral("g8"), LeagueInfo{}, true, std::nullopt, true},
        M::LeagueTable{{LeagueKing{QStringLiteral("k1"), QStringLiteral("King"), QStringLiteral("UZ"), std::nullopt,
                                   4, 1700000000.5}}},
        M::LeagueLeaderboard{{entry(1, true), entry(2, false)}, {}, std::nullopt},
        M::LeagueLeaderboard{{}, {entry(5, false)}, entry(5, true)},
        M::FeedbackThread{sampleThread()},
        M::FeedbackInbox{{sampleThread(), FeedbackThread{}}},
        M::FeedbackUnread{3},
        M::FeedbackFailed{QStringLiteral("long")},
        M::FeedbackTyping{QStringLiteral("user-1"), true},
        M::PlayerReported{},
        M::BlockedPlayers{{BlockedPlayer{QStringLiteral("u2"), QStringLiteral("Troll"), std::nullopt},
                           BlockedPlayer{QStringLiteral("u3"), QStringLiteral("X"), QStringLiteral("x_1")}}},
        M::ModerationFailed{QStringLiteral("no")},
    };
}

bool sameJson(const QByteArray& a, const QByteArray& b)
{
    const QJsonDocument da = QJsonDocument::fromJson(a);
    const QJsonDocument db = QJsonDocument::fromJson(b);
    // A text that fails to parse gives a null document, and two null documents compare equal.
    // Without the first test, two broken texts such as "{" and "[" would count as the same.
    // Checking one side is enough, since a valid document never equals a null one.
    return !da.isNull() && da == db;
}

} // namespace test
} // namespace tolvera
