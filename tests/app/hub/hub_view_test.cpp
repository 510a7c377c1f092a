#include "app/history/game_history.h"
#include "app/services/app_services.h"
#include "app/shell/app_shell.h"
#include "board/board_themes.h"
#include "common/desktop_portal.h"
#include "common/language.h"
#include "common/settings.h"
#include "core/move.h"
#include "game_server.h"
#include "online/credential_store.h"
#include "online/online_client.h"
#include "support/guest_shell.h"
#include "support/shell_screens.h"
#include "support/view_harness.h"
#include "support/virtual_clock.h"

#include <QTemporaryDir>
#include <QTest>
#include <QtQml/QQmlExtensionPlugin>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

Q_IMPORT_QML_PLUGIN(Tolvera_DesignNativePlugin)
Q_IMPORT_QML_PLUGIN(Tolvera_DesignPlugin)
Q_IMPORT_QML_PLUGIN(Tolvera_AppPlugin)

using namespace tolvera;
using tolvera::test::ViewHarness;

[[maybe_unused]] static auto* const guestChosen = ::testing::AddGlobalTestEnvironment(new tolvera::test::GuestChosen);

namespace {

bool shown(ViewHarness& harness, const char* name)
{
    QQuickItem* item = harness.findItem(QString::fromLatin1(name));
    if (!item)
        return false;
    for (QQuickItem* up = item; up; up = up->parentItem())
        if (!up->isVisible() || up->opacity() == 0)
            return false;
    return true;
}

// The stand-in server on 127.0.0.1 and the app's services pointed at it; one fresh app client and
// history per test, a scripted opponent on a client of its own.
class HubViewTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(server.listen(0));
        qputenv("TOLVERA_SERVER_URL", QStringLiteral("ws://127.0.0.1:%1").arg(server.port()).toUtf8());
        AppServices::install(std::make_unique<Settings>(dir.filePath("settings.ini")), dir.filePath("history.json"));
    }

    void TearDown() override { opponent.reset(); }

    void load(QSize size)
    {
        harness.reset();
        harness = std::make_unique<ViewHarness>(size);
        QQuickItem* view = harness->load(test::shellQml());
        ASSERT_NE(view, nullptr) << harness->warnings().join(QLatin1Char('\n')).toStdString();
        shell = view->property("appShell").value<AppShell*>();
        ASSERT_NE(shell, nullptr);
    }

    // A guest, or with a user name a registered account (which the league counts).
    void signInOpponent(const QString& name, const QString& username = {})
    {
        opponent = std::make_unique<OnlineClient>(QUrl(QStringLiteral("ws://127.0.0.1:%1").arg(server.port())), name,
                                                  OnlineClient::defaultConnectTimeout, opponentStore, Clock::system());
        if (username.isEmpty())
            opponent->signInAsGuest(name);
        else
            opponent->signIn(AuthRequest(AuthRequest::EmailRegister{username + QStringLiteral("@example.org"),
                                                                    QStringLiteral("secret-pass"), username}),
                             name);
        ASSERT_TRUE(harness->waitUntil([&] { return opponent->account().has_value(); }));
    }

    // Play section, online tile, the sign-in panel's guest button, 3+2, search; the opponent
    // searches too.
    void matchFromTheHub(const QString& opponentUsername = {})
    {
        shell->selectRow(QStringLiteral("play"));
        harness->settle(60);
        harness->clickNamed("tile-online");
        if (!AppServices::online().account()) {
            ASSERT_TRUE(shown(*harness, "hubSignInPanel"));
            harness->clickNamed("guestSignIn");
            ASSERT_TRUE(harness->waitUntil([] { return AppServices::online().account().has_value(); }));
        }
        ASSERT_TRUE(harness->waitUntil([&] { return shown(*harness, "onlinePanel"); }));
        harness->clickNamed("chip-3+2");
        harness->clickNamed("startSearch");
        ASSERT_TRUE(harness->waitUntil([&] { return shown(*harness, "waitingCard"); }))
            << int(AppServices::online().lobby().state) << " "
            << AppServices::online().lastError().value_or(QString()).toStdString() << " "
            << harness->findItem("onlinePanel")->property("panel").value<QObject*>()->property("timeIndex").toInt() << " conn " << int(AppServices::online().connection().state)
            << " " << harness->findItem("startSearch")->mapToScene(QPointF(0, 0)).y() << " " << harness->findItem("startSearch")->isVisible();
        EXPECT_EQ(harness->findItem("waitingLine")->property("text").toString(),
                  QStringLiteral("3+2 \u00B7 ") + qtr("Blits"));

        signInOpponent(QStringLiteral("Vali"), opponentUsername);
        opponent->findMatch(TimeSetting{180000, 2000});
        ASSERT_TRUE(harness->waitUntil([&] { return shell->mainContentRaw() == u"onlineGame"; }));
        ASSERT_TRUE(harness->waitUntil([&] { return harness->findItem("onlineBoard") != nullptr; }));
        // The game screen fades in.
        harness->waitUntil([&] { return ViewHarness::fullyOpaque(harness->findItem("onlineBoard")); });
        if (shown(*harness, "versusIntro"))
            harness->clickNamed("versusIntro");
    }

    [[nodiscard]] bool userIsWhite() const { return AppServices::online().match()->side == Side::white; }
    [[nodiscard]] static std::size_t plies(const OnlineClient& client)
    {
        return client.match() ? client.match()->game.moves().size() : 0;
    }

    // The user's move by two taps on the board; the opponent's through its client.
    void userMove(int from, int to)
    {
        QQuickItem* board = harness->findItem("onlineBoard");
        const std::size_t before = plies(*opponent);
        harness->tapSquare(board, from);
        harness->settle(30);
        harness->tapSquare(board, to);
        ASSERT_TRUE(harness->waitUntil([&] { return plies(*opponent) == before + 1; }));
    }
    void opponentMove(const char* uci)
    {
        const std::size_t before = plies(AppServices::online());
        ASSERT_TRUE(opponent->sendMove(*Move::fromUci(uci))) << uci;
        ASSERT_TRUE(harness->waitUntil([&] { return plies(AppServices::online()) == before + 1; }));
    }
    // One full move from the side to move first.
    void playOpening()
    {
        if (userIsWhite()) {
            userMove(12, 28); // e2e4
            opponentMove("e7e5");
            userMove(6, 21); // g1f3
            opponentMove("b8c6");
        } else {
            opponentMove("e2e4");
            userMove(52, 36); // e7e5
            opponentMove("g1f3");
            userMove(57, 42); // b8c6
        }
    }

    QTemporaryDir dir;
    test::VirtualClock serverClock;
    GameServer server{serverClock};
    MemoryCredentialStore opponentStore;
    std::unique_ptr<OnlineClient> opponent;
    std::unique_ptr<ViewHarness> harness;
    AppShell* shell = nullptr;
};

} // namespace

// From the hub's matchmaking to a finished rated game through the screens, wide and compact: the
// moves on the board, a declined draw offer, an accepted takeback, the opponent dropping out,
// resigning after the question, the result bar and the game saved once.
TEST_F(HubViewTest, RatedGameFromTheHubToTheHistory)
{
    for (const QSize size : {QSize(700, 900), QSize(1440, 900)}) {
        SCOPED_TRACE(size.width());
        load(size);
        AppServices::history().clear();
        matchFromTheHub();
        if (HasFatalFailure())
            return;
        EXPECT_TRUE(AppServices::online().match()->isRated) << AppServices::online().match()->whiteName.toStdString() << " " << AppServices::online().match()->blackName.toStdString();
        playOpening();
        EXPECT_EQ(plies(AppServices::online()), 4u);

        opponent->offerDraw();
        ASSERT_TRUE(harness->waitUntil([&] { return shown(*harness, "drawOffer"); }));
        harness->waitUntil([&] { return ViewHarness::fullyOpaque(harness->findItem("declineDraw")); });
        ASSERT_TRUE(harness->waitUntilStill(harness->findItem("declineDraw")));
        harness->clickNamed("declineDraw");
        EXPECT_TRUE(harness->waitUntil([&] { return !shown(*harness, "drawOffer"); }));
        // The card's room goes, and the board may slide back under it: the next move waits for it.
        ASSERT_TRUE(harness->waitUntilStill(harness->findItem("onlineBoard")));

        // The user asks to take the last move back; the opponent agrees; both boards go back a ply.
        if (userIsWhite())
            userMove(11, 19); // d2d3
        else
            opponentMove("d2d3");
        const std::size_t before = plies(AppServices::online());
        harness->clickNamed("onlineTakeback");
        if (userIsWhite()) {
            ASSERT_TRUE(harness->waitUntil([&] { return opponent->match()->hasOpponentTakebackRequest(); }));
            opponent->respondToTakeback(true);
            ASSERT_TRUE(harness->waitUntil([&] { return plies(AppServices::online()) == before - 1; }));
        } else {
            // On the user's turn a takeback of the opponent's last move is not the user's to ask.
            ASSERT_TRUE(harness->waitUntil([&] { return opponent->match()->hasOpponentTakebackRequest(); }));
            opponent->respondToTakeback(true);
            ASSERT_TRUE(harness->waitUntil([&] { return plies(AppServices::online()) == before - 2; }));
        }

        opponent->disconnect();
        ASSERT_TRUE(harness->waitUntil([&] { return shown(*harness, "opponentOffline"); }));

        harness->clickNamed("onlineResign");
        ASSERT_TRUE(shown(*harness, "confirmOnlineResign"));
        harness->clickNamed("confirmOnlineResign-confirm");
        ASSERT_TRUE(harness->waitUntil([&] { return shown(*harness, "resultBanner"); }));
        EXPECT_FALSE(shown(*harness, "opponentOffline"));
        EXPECT_TRUE(harness->waitUntil([&] { return shown(*harness, "resultModal"); }));
        EXPECT_EQ(harness->findItem("resultLine")->property("text").toString(),
                  qtr(userIsWhite() ? "Qora yutdi" : "Oq yutdi") + QStringLiteral(" \u00B7 ") + qtr("taslim böldi"));
        ASSERT_EQ(AppServices::history().games().size(), 1u);
        EXPECT_EQ(AppServices::history().games().front().kind, QStringLiteral("Onlayn"));

        harness->clickNamed("closeResult");
        EXPECT_TRUE(harness->waitUntil([&] { return !shown(*harness, "resultModal"); }));
        harness->clickNamed("showResultModal");
        EXPECT_TRUE(harness->waitUntil([&] { return shown(*harness, "resultModal"); }));
        harness->clickNamed("closeResult");
        harness->clickNamed("resultNewGame");
        ASSERT_TRUE(harness->waitUntil([&] { return shell->mainContentRaw() == u"section"; }));
        EXPECT_EQ(shell->section(), QStringLiteral("play"));
        EXPECT_EQ(AppServices::history().games().size(), 1u);
        harness->checkWarnings();
    }
}

// Another screen asks for a 3+2 search: the hub opens on the online panel, which starts it once
// and tells the shell; the header's back cancels it and returns to the menu.
TEST_F(HubViewTest, PendingSearchStartsOnceAndBackCancelsIt)
{
    load(QSize(1440, 900));
    AppServices::online().signInAsGuest(QStringLiteral("Ali"));
    ASSERT_TRUE(harness->waitUntil([] { return AppServices::online().account().has_value(); }));
    shell->searchOnline(3, 2);
    ASSERT_TRUE(harness->waitUntil([&] { return shown(*harness, "waitingCard"); }));
    EXPECT_FALSE(shell->onlineSearchTime().isValid());
    EXPECT_EQ(harness->findItem("waitingLine")->property("text").toString(), QStringLiteral("3+2 \u00B7 ") + qtr("Blits"));

    harness->clickNamed("panelBack");
    EXPECT_EQ(AppServices::online().lobby().state, OnlineLobby::State::idle);
    EXPECT_TRUE(shown(*harness, "playMenu"));
    harness->checkWarnings();
}

// Started from the keyboard, a search leaves it on the button that cancels the search, and an
// invitation on the buttons of its code; cancelling the search gives it back to the search button;
// Escape then leaves the page.
TEST_F(HubViewTest, TheKeyboardGoesOnToWhatItStarted)
{
    load(QSize(1440, 900));
    AppServices::online().signInAsGuest(QStringLiteral("Ali"));
    ASSERT_TRUE(harness->waitUntil([] { return AppServices::online().account().has_value(); }));
    shell->selectRow(QStringLiteral("play"));
    harness->settle(60);
    const auto focusedName = [&] {
        QQuickItem* focused = harness->window().activeFocusItem();
        return focused ? focused->objectName() : QString();
    };
    const struct {
        const char* tile;
        const char* start;
        const char* next;
        bool cancelled;
    } pages[] = {{"tile-online", "startSearch", "cancelSearch", true}, {"tile-friend", "createInvite", "copyCode", false}};
    for (const auto& page : pages) {
        SCOPED_TRACE(page.start);
        harness->clickNamed(page.tile);
        ASSERT_TRUE(harness->waitUntil([&] { return shown(*harness, page.start); }));
        harness->findItem(QString::fromLatin1(page.start))->forceActiveFocus(Qt::TabFocusReason);
        QTest::keyClick(&harness->window(), Qt::Key_Return);
        EXPECT_TRUE(harness->waitUntil([&] { return focusedName() == QLatin1String(page.next); }))
            << "the keyboard is on " << focusedName().toStdString();
        if (page.cancelled) {
            QTest::keyClick(&harness->window(), Qt::Key_Return);
            EXPECT_TRUE(harness->waitUntil([&] { return focusedName() == QLatin1String(page.start); }))
                << "the keyboard is on " << focusedName().toStdString();
            EXPECT_TRUE(harness->window().activeFocusItem()->property("visualFocus").toBool());
        }
        QTest::keyClick(&harness->window(), Qt::Key_Escape);
        ASSERT_TRUE(harness->waitUntil([&] { return shown(*harness, "playMenu"); }));
    }
    harness->checkWarnings();
}

// Signed out, the two online routes show the account's sign-in panel with the guest button; only
// the friend route offers a game on one board, which the shell starts. Back leaves the client
// disconnected.
TEST_F(HubViewTest, SignedOutRoutesShowTheSignInPanel)
{
    load(QSize(700, 900));
    shell->selectRow(QStringLiteral("play"));
    harness->settle(60);
    harness->clickNamed("tile-online");
    EXPECT_TRUE(shown(*harness, "hubSignInPanel"));
    EXPECT_TRUE(shown(*harness, "guestSignIn"));
    EXPECT_TRUE(shown(*harness, "telegramButton"));
    EXPECT_FALSE(shown(*harness, "signInLocal"));
    EXPECT_FALSE(shown(*harness, "onlinePanel"));
    harness->clickNamed("panelBack");
    EXPECT_TRUE(shown(*harness, "playMenu"));
    EXPECT_EQ(AppServices::online().connection().state, OnlineConnection::State::disconnected);

    harness->clickNamed("tile-friend");
    EXPECT_TRUE(shown(*harness, "hubSignInPanel"));
    EXPECT_TRUE(shown(*harness, "guestSignIn"));
    EXPECT_TRUE(shown(*harness, "signInLocal"));
    harness->clickNamed("signInLocal");
    EXPECT_EQ(shell->mainContentRaw(), QStringLiteral("localGame"));
    harness->checkWarnings();
}

// The sign-in panel's guest button on the friend route: the panel gives way to the friend panel
// without leaving the route. Beside the preview board the route's column starts level with the
// board.
TEST_F(HubViewTest, GuestSignInOnTheFriendRouteOpensTheFriendPanel)
{
    load(QSize(1440, 900));
    shell->selectRow(QStringLiteral("play"));
    harness->settle(60);
    harness->clickNamed("tile-friend");
    const auto top = [&](const char* name) { return harness->findItem(name)->mapToScene(QPointF(0, 0)).y(); };
    EXPECT_DOUBLE_EQ(top("hubSignIn"), top("previewBoard"));
    harness->clickNamed("guestSignIn");
    ASSERT_TRUE(harness->waitUntil([&] { return shown(*harness, "friendPanel"); }));
    EXPECT_FALSE(shown(*harness, "hubSignIn"));
    ASSERT_TRUE(AppServices::online().account().has_value());
    EXPECT_EQ(AppServices::online().account()->method, AuthMethod::guest);
    harness->checkWarnings();
}

// "Taklif yaratish" pressed while the server is away: the panel says the invitation waits for the
// connection, then for the server, then shows the code; when the queue holding it is given up, it
// says that the invitation was not made and the button works again.
TEST_F(HubViewTest, AnInviteAskedForOfflineWaitsVisiblyThenShowsItsCode)
{
    load(QSize(1440, 900));
    OnlineClient& client = AppServices::online();
    client.signInAsGuest(QStringLiteral("Ali"));
    ASSERT_TRUE(harness->waitUntil([&] { return client.account().has_value(); }));
    shell->selectRow(QStringLiteral("play"));
    harness->settle(60);
    harness->clickNamed("tile-friend");
    ASSERT_TRUE(harness->waitUntil([&] { return shown(*harness, "friendPanel"); }));
    const auto waitingText = [&] { return harness->findItem("inviteWaitingText")->property("text").toString(); };

    // The server answers only when the test lets its time pass.
    client.disconnect();
    ServerFaults slow;
    slow.delay = std::chrono::milliseconds(500);
    server.setFaults(slow);
    const auto handshakes = [&] { return server.received<ClientMessage::Hello>() + server.received<ClientMessage::SignIn>(); };
    const int handshakesBefore = handshakes();
    const int invitesBefore = server.received<ClientMessage::CreateInvite>();
    harness->clickNamed("createInvite");
    ASSERT_TRUE(shown(*harness, "inviteWaiting"));
    EXPECT_TRUE(shown(*harness, "inviteWaitingSpinner"));
    EXPECT_EQ(waitingText(), qtr("Taklif server bilan aloqa tiklanganda yaratiladi."));
    EXPECT_FALSE(harness->findItem("createInvite")->isEnabled()) << "one press, one invitation";
    // The server's time runs from the handshake it holds; advanced before it arrives, it never answers.
    ASSERT_TRUE(harness->waitUntil([&] { return handshakes() > handshakesBefore; }));
    serverClock.advance(std::chrono::milliseconds(500));
    ASSERT_TRUE(harness->waitUntil([&] { return client.isConnected() && !client.inviteQueued(); }));
    EXPECT_TRUE(shown(*harness, "inviteWaiting"));
    EXPECT_EQ(waitingText(), qtr("Taklif yaratilmoqda…"));
    // The request has reached the server; its answer comes with its time.
    ASSERT_TRUE(harness->waitUntil([&] { return server.received<ClientMessage::CreateInvite>() > invitesBefore; }));
    serverClock.advance(std::chrono::milliseconds(500));
    ASSERT_TRUE(harness->waitUntil([&] { return shown(*harness, "hostingCard"); }));
    EXPECT_EQ(harness->findItem("hostCode")->property("text").toString(), client.lobby().code);
    EXPECT_FALSE(client.lobby().code.isEmpty());
    EXPECT_FALSE(shown(*harness, "inviteWaiting"));
    EXPECT_FALSE(shown(*harness, "inviteNotCreated"));

    // A server that never answers: the connect time-out gives the queue up.
    harness->clickNamed("cancelInvite");
    ASSERT_TRUE(harness->waitUntil([&] { return shown(*harness, "createInvite"); }));
    client.disconnect();
    ServerFaults silent;
    silent.silent = true;
    server.setFaults(silent);
    harness->clickNamed("createInvite");
    ASSERT_TRUE(shown(*harness, "inviteWaiting"));
    ASSERT_TRUE(harness->waitUntil([&] { return shown(*harness, "inviteNotCreated"); }));
    EXPECT_FALSE(shown(*harness, "inviteWaiting"));
    EXPECT_TRUE(shown(*harness, "connectionError"));
    EXPECT_TRUE(harness->findItem("createInvite")->isEnabled());
    server.setFaults({});
    harness->checkWarnings();
}

// The matchmaking panel carries the account's ratings card; in the game the registered opponent's
// row shows its league badge (a guest has none), and the opponent's moderation menu opens from
// the header, wide and compact.
TEST_F(HubViewTest, RatingsCardLeagueBadgeAndModerationMenu)
{
    for (const QSize size : {QSize(1440, 900), QSize(700, 900)}) {
        SCOPED_TRACE(size.width());
        load(size);
        shell->selectRow(QStringLiteral("play"));
        harness->settle(60);
        harness->clickNamed("tile-online");
        if (!AppServices::online().account()) {
            harness->clickNamed("guestSignIn");
            ASSERT_TRUE(harness->waitUntil([&] { return shown(*harness, "onlinePanel"); }));
        }
        ASSERT_TRUE(harness->waitUntil([&] { return shown(*harness, "ratingsCard"); }));
        const RatingInfo blitz = AppServices::online().account()->rating(RatingCategory::blitz);
        EXPECT_EQ(harness->findItem("ratingValue-blitz")->property("text").toString(),
                  QString::number(blitz.rating) + (blitz.games < RatingInfo::provisionalGames ? QStringLiteral("?") : QString()));
        EXPECT_FALSE(shown(*harness, "ratingsRegister"));
        harness->clickNamed("panelBack");

        const QString username = QStringLiteral("vali_%1").arg(size.width());
        matchFromTheHub(username);
        if (HasFatalFailure())
            return;
        const int user = userIsWhite() ? 0 : 1;
        EXPECT_TRUE(shown(*harness, QStringLiteral("onlineTier-%1").arg(1 - user).toLatin1().constData()));
        EXPECT_FALSE(shown(*harness, QStringLiteral("onlineTier-%1").arg(user).toLatin1().constData()));

        QQuickItem* menuButton = harness->findItem("opponentMenu");
        ASSERT_NE(menuButton, nullptr);
        EXPECT_EQ(menuButton->property("username").toString(), username);
        EXPECT_EQ(menuButton->property("gameID").toString(), AppServices::online().match()->id);
        auto* menu = menuButton->property("menu").value<QObject*>();
        ASSERT_NE(menu, nullptr);
        EXPECT_FALSE(menu->property("opened").toBool());
        harness->clickNamed("opponentMenu");
        EXPECT_TRUE(harness->waitUntil([&] { return menu->property("opened").toBool(); }));
        auto* moderation = menuButton->property("controller").value<QObject*>();
        ASSERT_NE(moderation, nullptr);
        EXPECT_EQ(moderation->property("name").toString(), QStringLiteral("Vali"));
        QMetaObject::invokeMethod(menu, "close");
        harness->waitUntil([&] { return !menu->property("visible").toBool(); });

        AppServices::online().resign();
        ASSERT_TRUE(harness->waitUntil([&] { return AppServices::online().match()->result.has_value(); }));
        AppServices::online().closeMatch();
        ASSERT_TRUE(harness->waitUntil([&] { return shell->mainContentRaw() == u"section"; }));
        harness->checkWarnings();
    }
}

// Under reduced motion a route's page is there at once and the coach's level list closes at once.
TEST_F(HubViewTest, ReducedMotionShowsChangesAtOnce)
{
    Settings settings;
    DesktopPortal::shared().overrideReducedMotion(true);
    load(QSize(1440, 900));
    shell->selectRow(QStringLiteral("play"));
    harness->settle(60);
    harness->clickNamed("tile-online");
    QQuickItem* signIn = harness->findItem("hubSignIn");
    ASSERT_NE(signIn, nullptr);
    EXPECT_EQ(signIn->parentItem()->opacity(), 1.0);
    harness->clickNamed("panelBack");
    harness->clickNamed("tile-coach");
    ASSERT_TRUE(shown(*harness, "coachLevels"));
    harness->clickNamed("toggleLevels");
    EXPECT_FALSE(shown(*harness, "coachLevels"));
    DesktopPortal::shared().overrideReducedMotion(std::nullopt);
    harness->checkWarnings();
}

// The coach's greeting is quoted once in every language: the Russian text brings its own «».
TEST_F(HubViewTest, TheCoachGreetingIsQuotedOnce)
{
    load(QSize(1440, 900));
    shell->selectRow(QStringLiteral("play"));
    harness->settle(60);
    harness->clickNamed("tile-coach");
    ASSERT_TRUE(harness->waitUntil([&] { return shown(*harness, "coachGreeting"); }));
    Settings settings;
    for (const auto& [language, greeting] :
         {std::pair{AppLanguage::ru, u"«Здравствуйте! Давайте вместе сыграем новую партию.»"_qs},
          std::pair{AppLanguage::en, u"\"Hello! Let's play a new game together.\""_qs},
          std::pair{AppLanguage::uz, QString()}}) {
        setCurrentAppLanguage(settings, language);
        const QString expected = language == AppLanguage::uz
            ? u"\""_qs + qtr("Assalomu alaykum! Keling, birgalikda yangi o'yin boshlaymiz.") + u"\""_qs
            : greeting;
        harness->settle(60);
        if (!shown(*harness, "coachGreeting"))
            harness->clickNamed("tile-coach");
        ASSERT_TRUE(harness->waitUntil([&] { return shown(*harness, "coachGreeting"); }));
        QQuickItem* text = harness->findItem("coachGreeting");
        EXPECT_EQ(text->property("text").toString(), expected) << rawValue(language);
    }
    harness->checkWarnings();
}

