// The account screens' controllers over the real online client and the stand-in game server.
#include "app/account/account_card_controller.h"
#include "app/rules/country_list.h"
#include "app/account/online_account_client.h"
#include "app/account/sign_in_panel_controller.h"
#include "app/rules/online_rules.h"

#include "common/language.h"
#include "common/settings.h"
#include "game_server.h"
#include "online/credential_store.h"
#include "online/online_client.h"
#include "support/virtual_clock.h"

#include <QScopeGuard>
#include <QTcpServer>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <memory>

using namespace tolvera;

namespace {

// Devices of one test share a server and a virtual clock, but each has its own settings and
// credential store, so one device can learn of another's account only through the server.
class AccountServerTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(server.listen(0)); }
    void TearDown() override
    {
        // The controllers and clients have to go before the clock and the server. Advancing
        // afterwards ends timed waits they left behind, while the clock still exists.
        devices.clear();
        clock.advance(std::chrono::hours(1));
    }

    // Declared from the bottom layer up: the card and the panel are destroyed before the client
    // they read, and that one before the online client beneath it.
    struct Device {
        QTemporaryDir dir;
        Settings settings{dir.filePath(u"s.ini"_qs)};
        MemoryCredentialStore store;
        std::unique_ptr<OnlineClient> online;
        std::unique_ptr<OnlineAccountClient> client;
        std::unique_ptr<SignInPanelController> panel;
        std::unique_ptr<AccountCardController> card;
    };

    [[nodiscard]] QString address() const { return u"ws://127.0.0.1:%1"_qs.arg(server.port()); }

    // A device whose sign-in panel points at the given address (the stand-in by default).
    Device& device(const QString& server = {})
    {
        auto& d = *devices.emplace_back(std::make_unique<Device>());
        // Built without an address or a name: the panel supplies both when a sign-in begins.
        d.online = std::make_unique<OnlineClient>(QUrl(), QString(), OnlineClient::defaultConnectTimeout, d.store, clock);
        d.client = std::make_unique<OnlineAccountClient>(*d.online);
        // The panel gets the application's own address parser here. The factory yields no provider
        // attempt, so tests on this fixture can sign in only as a guest or by email.
        d.panel = std::make_unique<SignInPanelController>(
            *d.client, d.settings, [](const QString& typed) { return onlineServerUrl(typed); },
            [](SignInProvider, QObject*) -> ProviderSignIn* { return nullptr; });
        // The parameter hides the server member in this function; address() still reads the
        // member, so the default needs the server to be listening already.
        d.panel->setServer(server.isEmpty() ? address() : server);
        d.card = std::make_unique<AccountCardController>(*d.client);
        return d;
    }

    // Fills the form without submitting it, so a test can check canSubmit() first. Login calls
    // leave the user name blank, as only registration needs one.
    static void fillEmail(Device& d, SignInPanelController::EmailMode mode, const QString& email,
                          const QString& password, const QString& username = {})
    {
        d.panel->setShowsEmail(true);
        d.panel->setEmailMode(mode);
        d.panel->setName(u"Ali Valiyev"_qs);
        d.panel->setUsername(username);
        d.panel->setEmail(email);
        d.panel->setPassword(password);
    }

    // Runs the event loop in real time for up to 30 seconds. The virtual clock doesn't move
    // meanwhile, so a timeout on that clock can't end the attempt being waited for.
    static bool waitFor(const std::function<bool()>& condition) { return QTest::qWaitFor(condition, 30000); }

    test::VirtualClock clock;
    GameServer server{clock};
    std::vector<std::unique_ptr<Device>> devices;
};

TEST_F(AccountServerTest, GuestSignsInAndTheCardShowsTheGuestAccount)
{
    Device& d = device();
    d.panel->continueAsGuest();
    // The server's answer can be handled only once the event loop runs, so the attempt is sure to
    // be still open here.
    EXPECT_TRUE(d.panel->isSigningIn());
    ASSERT_TRUE(waitFor([&] { return d.client->account().has_value(); }));
    EXPECT_FALSE(d.panel->isSigningIn());
    EXPECT_TRUE(d.panel->errorText().isEmpty());
    EXPECT_EQ(d.card->methodLabel(), qtr("Mehmon hisob"));
    EXPECT_EQ(d.card->methodMark(), u"guest"_qs);
    EXPECT_FALSE(d.card->showsUsernameRow());
    EXPECT_EQ(d.card->subtitle(), qtr("Serverga ulangan"));

    // Signing out takes effect at once on this side: the checks below run without waiting for the
    // server.
    d.card->signOut();
    EXPECT_FALSE(d.card->hasAccount());
    EXPECT_FALSE(d.card->showsForgetSignIn()) << "signing out forgets the stored sign-in";
    EXPECT_EQ(d.card->subtitle(), qtr("Multiplayer uchun"));
}

TEST_F(AccountServerTest, RegisteredAccountLogsInOnAnotherDeviceAndAWrongPasswordIsRefused)
{
    Device& first = device();
    fillEmail(first, SignInPanelController::EmailMode::registration, u"ali@example.org"_qs, u"12345678"_qs,
              u"ali_77"_qs);
    ASSERT_TRUE(first.panel->canSubmit());
    first.panel->submitEmail();
    ASSERT_TRUE(waitFor([&] { return first.client->account().has_value(); }));
    EXPECT_EQ(first.client->account()->username, u"ali_77"_qs);
    EXPECT_EQ(first.settings.text(u"online.name"_qs, {}), u"Ali Valiyev"_qs);
    EXPECT_EQ(first.card->methodLabel(), u"ali@example.org"_qs);
    // The account holds the bare user name; the card puts the "@" in front.
    EXPECT_EQ(first.card->usernameText(), u"@ali_77"_qs);

    Device& wrong = device();
    fillEmail(wrong, SignInPanelController::EmailMode::login, u"ali@example.org"_qs, u"not-the-password"_qs);
    wrong.panel->submitEmail();
    // Waits for the attempt to end rather than for an account, since a refused login never brings
    // one.
    ASSERT_TRUE(waitFor([&] { return !wrong.panel->isSigningIn(); }));
    EXPECT_FALSE(wrong.client->account());
    EXPECT_EQ(wrong.panel->errorText(), qtr("Email yoki parol noto'g'ri."));
    EXPECT_EQ(wrong.panel->password(), u"not-the-password"_qs) << "a failed attempt keeps what was typed";

    // Only the password is replaced: the mode and the email of the failed attempt have to be still
    // in place for the form to be submittable.
    wrong.panel->setPassword(u"12345678"_qs);
    ASSERT_TRUE(wrong.panel->canSubmit());
    wrong.panel->submitEmail();
    ASSERT_TRUE(waitFor([&] { return wrong.client->account().has_value(); }));
    // The same id shows that the login reached the registered account and did not create a second
    // one.
    EXPECT_EQ(wrong.client->account()->userID, first.client->account()->userID);
    EXPECT_TRUE(wrong.panel->errorText().isEmpty());
}

TEST_F(AccountServerTest, AnUnreachableServerEndsTheSignInWithAnError)
{
    // A port bound but never listening: the connection is refused at once, and no other test's
    // server can take the port meanwhile (a port merely freed again can be handed out anew).
    const int held = ::socket(AF_INET, SOCK_STREAM, 0);
    ASSERT_GE(held, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // The port was left at zero, so the system picks a free one; getsockname() below tells which.
    ASSERT_EQ(::bind(held, reinterpret_cast<const sockaddr*>(&address), sizeof address), 0);
    // Passed in as the size of the buffer and overwritten with the size of the address returned.
    socklen_t length = sizeof address;
    ASSERT_EQ(::getsockname(held, reinterpret_cast<sockaddr*>(&address), &length), 0);
    // The socket address holds the port in network byte order, so it is converted before it goes
    // into the URL text.
    const quint16 closedPort = ntohs(address.sin_port);
    // Holds the port until the test ends, also when an ASSERT below returns early.
    const auto release = qScopeGuard([held] { ::close(held); });

    Device& d = device(u"ws://127.0.0.1:%1"_qs.arg(closedPort));
    d.panel->continueAsGuest();
    // The refusal comes from the network, so it ends the attempt without the clock being advanced.
    ASSERT_TRUE(waitFor([&] { return !d.panel->isSigningIn(); }));
    EXPECT_FALSE(d.client->account());
    EXPECT_FALSE(d.panel->errorText().isEmpty());

    // A server that never opens the socket: the connect timeout on the clock ends it.
    QTcpServer silent;
    // The system completes the TCP connection for a listening socket, but nobody answers the
    // WebSocket handshake, so the attempt hangs instead of failing.
    ASSERT_TRUE(silent.listen(QHostAddress::LocalHost, 0));
    Device& quiet = device(u"ws://127.0.0.1:%1"_qs.arg(silent.serverPort()));
    quiet.panel->continueAsGuest();
    // Real time for the connection to be made; the attempt must outlast it, as no virtual time has
    // passed.
    QTest::qWait(50);
    EXPECT_TRUE(quiet.panel->isSigningIn());
    // Exactly the timeout is enough, and its effect is there when advance() returns: the checks
    // below don't run the event loop.
    clock.advance(OnlineClient::defaultConnectTimeout);
    EXPECT_FALSE(quiet.panel->isSigningIn());
    EXPECT_EQ(quiet.panel->errorText(), qtr("Serverga ulanib bo'lmadi. Server manzilini tekshiring."));
}

TEST_F(AccountServerTest, BackDuringSignInLeavesNothingSigningInAndNoLateAccount)
{
    Device& d = device();
    fillEmail(d, SignInPanelController::EmailMode::registration, u"vali@example.org"_qs, u"12345678"_qs, u"vali"_qs);
    d.panel->submitEmail();
    // Without an open attempt, back() would have nothing to abandon and the rest would prove
    // nothing.
    ASSERT_TRUE(d.panel->isSigningIn());
    ASSERT_FALSE(d.panel->canSubmit());
    d.panel->back();
    EXPECT_FALSE(d.panel->isSigningIn());
    EXPECT_TRUE(d.panel->canSubmit()) << "the form is usable again";
    // A late answer could come over the network, which needs real time, or from a wait on the
    // clock, which needs virtual time. Both are let pass, then the network once more for whatever
    // the clock set off.
    QTest::qWait(200);
    clock.advance(std::chrono::seconds(10));
    QTest::qWait(50);
    EXPECT_FALSE(d.client->account()) << "the abandoned sign-in never completes";
    EXPECT_FALSE(d.panel->isSigningIn());
}

TEST_F(AccountServerTest, ChosenCountryArrivesWithTheUpdatedAccount)
{
    Device& d = device();
    fillEmail(d, SignInPanelController::EmailMode::registration, u"olim@example.org"_qs, u"12345678"_qs, u"olim"_qs);
    d.panel->submitEmail();
    ASSERT_TRUE(waitFor([&] { return d.client->account().has_value(); }));
    EXPECT_FALSE(d.client->account()->country) << "the stand-in cannot place a loopback address";
    EXPECT_EQ(d.card->countryText(), qtr("Mamlakat tanlanmagan"));

    d.card->setPickingCountry(true);
    // The picker closes before the server has answered; the account still has its old country at
    // this point.
    d.card->applyCountry(u"UZ"_qs);
    EXPECT_FALSE(d.card->pickingCountry()) << "the sheet closes at once";
    // The country starts out absent, which compares unequal to "UZ", so the wait ends only when
    // the updated account has arrived.
    ASSERT_TRUE(waitFor([&] { return d.client->account()->country == u"UZ"_qs; }));
    EXPECT_EQ(d.card->countryText(), CountryList::name(u"UZ"_qs));
    EXPECT_FALSE(d.card->countryFlag().isEmpty());
}

} // namespace
