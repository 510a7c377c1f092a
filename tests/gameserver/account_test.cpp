/*
 * Drives account handling through real sockets: the first handshake, signing in as a guest, by
 * e-mail or with a token, profile changes, saved data and deletion. A test opens connections from
 * the fixture's server, sends one request at a time and takes the answer it expects from that
 * client. Several sockets often belong to one account, since much of what is checked is what a
 * second connection sees after the first has acted. Accounts live in the server of the running
 * test, so names such as ann can be used again in the next one.
 */
#include "client_connection.h"
#include "game_server_fixture.h"

#include "core/localizer.h"

#include <QTest>

namespace tolvera::test {
namespace {

using Auth = AuthRequest;

// The name comes back trimmed, "  Ali  " as "Ali", and the token in the welcome is what ties a
// later connection to the same playerID.
TEST_F(GameServerTest, HelloGreetsAndItsTokenResumesTheSamePlayer)
{
    auto first = connect();
    first->send(ClientMessage::Hello{QStringLiteral("  Ali  "), std::nullopt});
    const auto welcome = first->take<ServerMessage::Welcome>();
    ASSERT_TRUE(welcome);
    EXPECT_EQ(welcome->name, QStringLiteral("Ali"));
    EXPECT_FALSE(welcome->token.isEmpty());

    // The first socket is still open here, so the token is accepted while its player is connected.
    auto again = connect();
    again->send(ClientMessage::Hello{QStringLiteral("Ali"), welcome->token});
    const auto second = again->take<ServerMessage::Welcome>();
    ASSERT_TRUE(second);
    EXPECT_EQ(second->playerID, welcome->playerID);

    // Anything but a handshake first is refused; so is a second handshake.
    auto rude = connect();
    rude->send(ClientMessage::Ping{});
    EXPECT_TRUE(rude->take<ServerMessage::Error>());
    // This socket was greeted above, so a further hello is an error even though it is well formed.
    // The ping after it shows that the refusal leaves the connection usable.
    again->send(ClientMessage::Hello{QStringLiteral("Ali"), std::nullopt});
    EXPECT_TRUE(again->take<ServerMessage::Error>());
    again->send(ClientMessage::Ping{});
    EXPECT_TRUE(again->take<ServerMessage::Pong>());
}

TEST_F(GameServerTest, GuestSignInResumesByTokenAndByDevice)
{
    // The local variable hides the fixture's method of the same name within its own initialiser,
    // hence the explicit this.
    Session guest = this->guest(QStringLiteral("device-1"), QStringLiteral("Vali"));
    EXPECT_EQ(guest.account.method, AuthMethod::guest);
    EXPECT_EQ(guest.account.displayName, QStringLiteral("Vali"));
    EXPECT_FALSE(guest.account.signInToken.isEmpty());
    // signIn() has already taken SignedIn and Welcome; these two messages reach a signed-in client
    // without being asked for.
    EXPECT_TRUE(guest->take<ServerMessage::AccountData>());
    EXPECT_TRUE(guest->take<ServerMessage::FeedbackUnread>());

    // Resuming hands back the same token instead of issuing another, so a client can keep the one
    // it stored.
    auto resumed = connect();
    const auto byToken = signIn(*resumed, Auth(Auth::Resume{guest.account.signInToken}));
    ASSERT_TRUE(byToken);
    EXPECT_EQ(byToken->userID, guest.account.userID);
    EXPECT_EQ(byToken->signInToken, guest.account.signInToken);

    // No token is sent here and the name is the default "Player": the device string alone leads
    // back to the account made for "device-1".
    auto sameDevice = connect();
    const auto byDevice = signIn(*sameDevice, Auth(Auth::Guest{QStringLiteral("device-1")}));
    ASSERT_TRUE(byDevice);
    EXPECT_EQ(byDevice->userID, guest.account.userID);

    // Sent directly and not through signIn(), because the failure message itself is wanted. An
    // unknown token must not fall back to a new account or a welcome.
    auto stale = connect();
    stale->send(ClientMessage::SignIn{Auth(Auth::Resume{QStringLiteral("made-up")}), QStringLiteral("x"), std::nullopt});
    EXPECT_TRUE(stale->take<ServerMessage::AuthFailed>());
    EXPECT_FALSE(stale->holds<ServerMessage::Welcome>());
}

TEST_F(GameServerTest, EmailRegisterLoginAndRefusals)
{
    auto first = connect();
    const auto registered = signIn(*first, Auth(Auth::EmailRegister{QStringLiteral("Ann@Example.org "),
                                                                     QStringLiteral("correct horse"), std::nullopt}),
                                   QStringLiteral("Ann"));
    ASSERT_TRUE(registered);
    EXPECT_EQ(registered->method, AuthMethod::email);
    EXPECT_EQ(registered->email, QStringLiteral("ann@example.org"));
    // The flag is optional, and an absent value counts as not being an administrator.
    EXPECT_FALSE(registered->isAdmin.value_or(false));

    auto login = connect();
    const auto loggedIn = signIn(*login, Auth(Auth::EmailLogin{QStringLiteral("ann@example.org"),
                                                                QStringLiteral("correct horse")}));
    ASSERT_TRUE(loggedIn);
    EXPECT_EQ(loggedIn->userID, registered->userID);
    // Unlike a resume, a login with the password issues a token of its own, so two devices that
    // logged in hold different ones.
    EXPECT_NE(loggedIn->signInToken, registered->signInToken);

    struct Case
    {
        // Printed when a check fails, and compared below to pick out the two answers that must
        // match.
        const char* what;
        Auth auth;
    };
    const Case refused[] = {
        {"wrong password", Auth(Auth::EmailLogin{QStringLiteral("ann@example.org"), QStringLiteral("wrong")})},
        {"unknown address", Auth(Auth::EmailLogin{QStringLiteral("bob@example.org"), QStringLiteral("whatever")})},
        {"address taken", Auth(Auth::EmailRegister{QStringLiteral("ann@example.org"), QStringLiteral("123456789"), std::nullopt})},
        // Seven characters: the client's registration form asks for eight too.
        {"short password", Auth(Auth::EmailRegister{QStringLiteral("cy@example.org"), QStringLiteral("1234567"), std::nullopt})},
        {"no address", Auth(Auth::EmailRegister{QStringLiteral("cy"), QStringLiteral("123456789"), std::nullopt})},
        {"bad user name", Auth(Auth::EmailRegister{QStringLiteral("cy@example.org"), QStringLiteral("123456789"), QStringLiteral("9x")})},
        {"unchecked provider", Auth(Auth::Google{QStringLiteral("eyJ.forged.token")})},
    };
    QString unknownAddress, wrongPassword;
    // A new connection for each case keeps one refusal from influencing the next.
    for (const Case& c : refused) {
        auto client = connect();
        client->send(ClientMessage::SignIn{c.auth, QStringLiteral("x"), std::nullopt});
        const auto failed = client->take<ServerMessage::AuthFailed>();
        ASSERT_TRUE(failed) << c.what;
        EXPECT_FALSE(failed->reason.isEmpty()) << c.what;
        EXPECT_TRUE(Localizer::catalogueValue(failed->reason.toStdString())) << c.what << ": a reason the client can show";
        // The string_view makes this a comparison of text; two const char pointers would be
        // compared by address.
        if (std::string_view(c.what) == "wrong password")
            wrongPassword = failed->reason;
        if (std::string_view(c.what) == "unknown address")
            unknownAddress = failed->reason;
    }
    // Nobody learns from the answer which addresses are registered.
    EXPECT_EQ(unknownAddress, wrongPassword);
}

TEST_F(GameServerTest, AccountUpdatesFollowTheRules)
{
    // Two accounts are needed, because a name can be taken only if somebody else holds it.
    Session ann = registered(QStringLiteral("ann"));
    Session bob = registered(QStringLiteral("bob"));

    struct Case
    {
        const char* what;
        QString username;
        bool accepted;
    };
    // The cases run in order against the same account. "BOB" collides with bob although the case
    // differs, and the leading @ of "@Ann_2" is dropped before the name is stored. The accepted
    // case comes last, so the refused ones are tried while the account still has its first name.
    const Case cases[] = {{"too short", QStringLiteral("ab"), false},
                          {"digit first", QStringLiteral("1abc"), false},
                          {"taken, other letter case", QStringLiteral("BOB"), false},
                          {"own, new letter case", QStringLiteral("@Ann_2"), true}};
    for (const Case& c : cases) {
        ann->send(ClientMessage::SetUsername{c.username});
        if (c.accepted) {
            const auto updated = ann->take<ServerMessage::AccountUpdated>();
            ASSERT_TRUE(updated) << c.what;
            EXPECT_EQ(updated->account.username, QStringLiteral("Ann_2"));
        } else {
            EXPECT_TRUE(ann->take<ServerMessage::UsernameFailed>()) << c.what;
        }
    }

    // The code is stored in capitals, "uz" as "UZ", and the source records that the player chose
    // it.
    ann->send(ClientMessage::SetCountry{QStringLiteral("uz")});
    const auto country = ann->take<ServerMessage::AccountUpdated>();
    ASSERT_TRUE(country);
    EXPECT_EQ(country->account.country, QStringLiteral("UZ"));
    EXPECT_EQ(country->account.countrySource, CountrySource::player);
    // Three characters are no country code. This request has no failure message of its own in the
    // test, so the general error is expected.
    ann->send(ClientMessage::SetCountry{QStringLiteral("XX1")});
    EXPECT_TRUE(ann->take<ServerMessage::Error>());

    // The avatar travels as base64 text; spaces and an exclamation mark are outside that alphabet.
    // The valid text below comes back unchanged.
    ann->send(ClientMessage::UpdateProfile{QStringLiteral("Anna"), QStringLiteral("not base64!")});
    EXPECT_TRUE(ann->take<ServerMessage::ProfileFailed>());
    ann->send(ClientMessage::UpdateProfile{QStringLiteral("Anna"), QStringLiteral("aGVsbG8=")});
    const auto profile = ann->take<ServerMessage::AccountUpdated>();
    ASSERT_TRUE(profile);
    EXPECT_EQ(profile->account.displayName, QStringLiteral("Anna"));
    EXPECT_EQ(profile->account.avatar, QStringLiteral("aGVsbG8="));
}

TEST_F(GameServerTest, AccountDataComesBackAndDeletionEndsTheAccount)
{
    Session ann = registered(QStringLiteral("ann"));
    // Saving is not confirmed by a message. The pong shows that the server has got past the save,
    // so the second device cannot sign in too early and read older data.
    ann->send(ClientMessage::SaveData{QStringLiteral("{\"progress\":{}}")});
    ann->send(ClientMessage::Ping{});
    ASSERT_TRUE(ann->take<ServerMessage::Pong>());

    auto other = connect();
    ASSERT_TRUE(signIn(*other, AuthRequest(AuthRequest::Resume{ann.account.signInToken})));
    const auto data = other->take<ServerMessage::AccountData>();
    ASSERT_TRUE(data);
    EXPECT_EQ(data->json, QStringLiteral("{\"progress\":{}}"));

    // Both sockets are signed in to the account, and the one that did not ask must hear of the
    // deletion too.
    other->send(ClientMessage::DeleteAccount{});
    EXPECT_TRUE(other->take<ServerMessage::AccountDeleted>());
    EXPECT_TRUE(ann->take<ServerMessage::AccountDeleted>());

    // The token dies with the account, so a device that stored it cannot bring the account back.
    auto after = connect();
    after->send(ClientMessage::SignIn{AuthRequest(AuthRequest::Resume{ann.account.signInToken}), QStringLiteral("x"),
                                      std::nullopt});
    EXPECT_TRUE(after->take<ServerMessage::AuthFailed>());
    // The socket outlives the account but has lost its standing: it gets the general error here,
    // where a greeted visitor without an account gets FriendFailed.
    other->send(ClientMessage::FriendsList{});
    EXPECT_TRUE(other->take<ServerMessage::Error>());
}

// What a connection without an account asks gets the failure its request names, not a general
// error; a name that is too long is refused rather than cut; asking oneself as a friend says so;
// a socket that never says hello is closed.
TEST_F(GameServerTest, RefusalsUseTheMessagesOfTheirRequests)
{
    // A hello alone gives a name and a welcome but no account, which is the state the following
    // requests are tried in.
    auto visitor = connect();
    visitor->send(ClientMessage::Hello{QStringLiteral("Visitor"), std::nullopt});
    ASSERT_TRUE(visitor->take<ServerMessage::Welcome>());
    visitor->send(ClientMessage::FindUser{QStringLiteral("ann")});
    EXPECT_TRUE(visitor->take<ServerMessage::FriendFailed>());
    visitor->send(ClientMessage::FriendsList{});
    EXPECT_TRUE(visitor->take<ServerMessage::FriendFailed>());
    visitor->send(ClientMessage::SendFriendRequest{QStringLiteral("ann"), std::nullopt});
    EXPECT_TRUE(visitor->take<ServerMessage::FriendFailed>());
    visitor->send(ClientMessage::SetUsername{QStringLiteral("visitor")});
    EXPECT_TRUE(visitor->take<ServerMessage::UsernameFailed>());
    visitor->send(ClientMessage::UpdateProfile{QStringLiteral("V"), std::nullopt});
    EXPECT_TRUE(visitor->take<ServerMessage::ProfileFailed>());
    visitor->send(ClientMessage::FeedbackOpen{});
    EXPECT_TRUE(visitor->take<ServerMessage::FeedbackFailed>());
    visitor->send(ClientMessage::BlockedList{});
    EXPECT_TRUE(visitor->take<ServerMessage::ModerationFailed>());

    Session ann = registered(QStringLiteral("ann"));
    // The limit for a display name lies between these two calls: 41 characters are refused and 40
    // accepted.
    ann->send(ClientMessage::UpdateProfile{QString(41, QLatin1Char('a')), std::nullopt});
    EXPECT_TRUE(ann->take<ServerMessage::ProfileFailed>()) << "refused, not cut";
    ann->send(ClientMessage::UpdateProfile{QString(40, QLatin1Char('a')), std::nullopt});
    EXPECT_TRUE(ann->take<ServerMessage::AccountUpdated>());
    // User names match without regard to case, so "ANN" is ann herself. The reason is compared
    // word for word; a new wording on the server needs a change here.
    ann->send(ClientMessage::SendFriendRequest{QStringLiteral("ANN"), std::nullopt});
    const auto self = ann->take<ServerMessage::FriendFailed>();
    ASSERT_TRUE(self);
    EXPECT_EQ(self->reason, QStringLiteral("Bu sizning o'z username'ingiz: o'zingizga taklif yubora olmaysiz."));

    // The hello timeout starts when the server takes the socket: the clock moves after that.
    const int connectionsBefore = server.connectionCount();
    // The visitor and ann are counted already, so the test waits for the number to grow and not
    // for a fixed value.
    auto silent = connect();
    ASSERT_TRUE(QTest::qWaitFor([&] { return server.connectionCount() > connectionsBefore; }, 30000));
    clock.advance(ClientConnection::helloTimeout);
    EXPECT_TRUE(silent->waitDisconnected());
    EXPECT_TRUE(ann->isConnected()) << "a greeted socket stays";
}

} // namespace
} // namespace tolvera::test
