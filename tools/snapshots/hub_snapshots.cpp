// The play hub and the online game through the shell, against the stand-in server on 127.0.0.1:
// the sign-in panel of the online routes, the menu, the matchmaking panel with an error and while
// searching, the friend and coach panels, a game with a draw offer, with the opponent gone, its
// result card and result bar, and the live-game card; wide and compact, light and dark, Uzbek and
// Russian.
#include "app/design/appearance.h"
#include "app/design/appearance_mode.h"
#include "app/design/design_fonts.h"
#include "app/services/app_services.h"
#include "app/shell/app_shell.h"
#include "common/language.h"
#include "common/settings.h"
#include "core/move.h"
#include "game_server.h"
#include "online/credential_store.h"
#include "online/online_client.h"
#include "protocol/server_message.h"
#include "renderer.h"

#include <QTemporaryDir>

#include <functional>

using namespace tolvera;
using snapshots::shellOf;
using snapshots::shellQml;

namespace {



// Finds an item by its object name and returns the object held in one of its properties, which is
// how the steps reach the controllers behind the panels. Null if the item is missing or the
// property holds no object.
QObject* named(QQuickItem& view, const char* name, const char* property)
{
    auto* item = view.findChild<QQuickItem*>(QString::fromLatin1(name));
    return item ? item->property(property).value<QObject*>() : nullptr;
}

// The default suits a finished picture; steps on the way to one pass a shorter time.
void rest(QQuickItem& view, int millis = 700)
{
    QTest::qWait(millis);
    snapshots::Renderer::settle(view);
}

// Runs the event loop until the condition holds, for at most 10 seconds. A timeout is recorded as
// a warning and returned as false, so one missing answer does not end the whole run.
bool wait(const std::function<bool()>& done)
{
    if (!QTest::qWaitFor(done, 10'000)) {
        snapshots::collect(QtWarningMsg, {}, QStringLiteral("a hub snapshot waited in vain"));
        return false;
    }
    return true;
}

// The Play section on one of its routes.
void openRoute(QQuickItem& view, const char* route)
{
    // The hub can be found only after its section has been selected and laid out, so there is a
    // short rest before the lookup. Its route is then changed by invoking "go" by name.
    shellOf(view)->selectRow(QStringLiteral("play"));
    rest(view, 100);
    if (QObject* hub = named(view, "playHub", "hub"))
        QMetaObject::invokeMethod(hub, "go", Q_ARG(QString, QString::fromLatin1(route)));
    rest(view, 300);
}

// The opponent: a second, registered account (so the league badge shows) on its own client.
struct Opponent {
    // Declared before the client, so it is destroyed after it.
    MemoryCredentialStore store;
    std::unique_ptr<OnlineClient> client;
    bool registered = false;

    // Builds a new client each time. The first call registers the account and later calls log in
    // to it, because the server keeps the account for the whole run and would refuse the same
    // e-mail a second time.
    void signIn(quint16 port)
    {
        client = std::make_unique<OnlineClient>(QUrl(QStringLiteral("ws://127.0.0.1:%1").arg(port)),
                                                QStringLiteral("Vali"), OnlineClient::defaultConnectTimeout, store,
                                                Clock::system());
        const QString email = QStringLiteral("vali@example.org");
        const QString password = QStringLiteral("secret-pass");
        if (registered)
            client->signIn(AuthRequest(AuthRequest::EmailLogin{email, password}), QStringLiteral("Vali"));
        else
            client->signIn(AuthRequest(AuthRequest::EmailRegister{email, password, QStringLiteral("vali")}),
                           QStringLiteral("Vali"));
        // Once true it stays true, so a login that times out does not send the next call back to
        // registration. The wait stands on the left of the || so that it runs in either case.
        registered = wait([this] { return client->account().has_value(); }) || registered;
    }
};

// Back to no match and no search, with the opponent connected.
void reset(Opponent& opponent, quint16 port)
{
    // Each kind of leftover is cleared in turn: a search is cancelled, a running match is resigned
    // and its result awaited, and only then is the match closed. The opponent signs in again if an
    // earlier picture disconnected it; if it stayed connected, it may still hold its last match.
    OnlineClient& app = AppServices::online();
    app.cancelSearch();
    if (app.match() && !app.match()->result) {
        app.resign();
        wait([&] { return app.match() && app.match()->result; });
    }
    app.closeMatch();
    if (!opponent.client || !opponent.client->isConnected())
        opponent.signIn(port);
    if (opponent.client->match())
        opponent.client->closeMatch();
}

void startGame(QQuickItem& view, Opponent& opponent)
{
    OnlineClient& app = AppServices::online();
    // Both sides ask for the same time setting so that the server can pair them with each other.
    app.findMatch(TimeSetting{300000, 0});
    opponent.client->findMatch(TimeSetting{300000, 0});
    wait([&] { return app.match() && opponent.client->match(); });
    // The sides are known only once the match exists, so they are read from it. Comparing
    // addresses then gives Black to whichever client is not White.
    OnlineClient& white = app.match()->side == Side::white ? app : *opponent.client;
    OnlineClient& black = &white == &app ? *opponent.client : app;
    // Three moves each: 1. e4 e5 2. Nf3 Nc6 3. Bc4 Nf6.
    for (const auto& [mover, uci] : {std::pair{&white, "e2e4"}, {&black, "e7e5"}, {&white, "g1f3"}, {&black, "b8c6"},
                                     {&white, "f1c4"}, {&black, "g8f6"}}) {
        // The next move is sent only when both clients have one ply more than before, from 0 to 1
        // for the first. Otherwise the next player could move before the opponent's move had
        // reached it.
        const auto plies = app.match()->game.moves().size();
        mover->sendMove(*Move::fromUci(uci));
        wait([&] { return app.match()->game.moves().size() == plies + 1
                          && opponent.client->match()->game.moves().size() == plies + 1; });
    }
    rest(view, 300);
}

} // namespace

int renderHub(const QString& folder)
{
    loadDesignFonts();
    QTemporaryDir dir;
    GameServer server;
    if (!server.listen(0)) {
        std::fprintf(stderr, "the stand-in server did not start\n");
        return 1;
    }
    const quint16 port = server.port();
    qputenv("TOLVERA_SERVER_URL", QStringLiteral("ws://127.0.0.1:%1").arg(port).toUtf8());
    // Settings and history for the services go into the temporary directory, which is removed with
    // its contents when the function returns.
    AppServices::install(std::make_unique<Settings>(dir.filePath("settings.ini")), dir.filePath("history.json"));
    snapshots::Renderer renderer(folder);
    Settings settings;
    settings.setBoolean(AppShell::guestChosenKey, true);

    // The sign-in panel of the two online routes, before any account.
    snapshots::forEachVariant(settings, "hub", [&](const QString& prefix, QSize size) {
        // These pictures depend on there being no account, so they are taken in all variants
        // before the sign-in below.
        for (const char* route : {"online", "friend"})
            renderer.render(prefix + QString::fromLatin1(route) + QStringLiteral("-signin"), shellQml, {}, size,
                            [route](QQuickWindow&, QQuickItem& view) { openRoute(view, route); },
                            snapshots::appImports);
    });
    OnlineClient& app = AppServices::online();
    app.configure(AppServices::serverUrl(), QStringLiteral("Ali"));
    app.signInAsGuest(QStringLiteral("Ali"));
    wait([&] { return app.account().has_value(); });
    Opponent opponent;

    using Act = std::function<void(QQuickItem&)>;
    // The states are played in this order against one shared client, and several build on the one
    // before. The search left running by online-searching is cancelled by friend. The game begun
    // for game-draw-offer is the one the opponent leaves, the one resigned for the result card and
    // the one still on show in the result bar. Moving or dropping one of them changes those after
    // it.
    const std::vector<std::pair<QString, Act>> states{
        {"menu", [](QQuickItem& view) { openRoute(view, "menu"); }},
        {"online-error", [](QQuickItem& view) {
             openRoute(view, "online");
             QObject* panel = named(view, "onlinePanel", "panel");
             // An ftp address is no use for a WebSocket connection, so starting the search shows
             // the panel's error.
             panel->setProperty("server", QStringLiteral("ftp://chess.example.org"));
             QMetaObject::invokeMethod(panel, "startSearch");
             rest(view, 300);
         }},
        {"online-searching", [](QQuickItem& view) {
             openRoute(view, "online");
             QMetaObject::invokeMethod(named(view, "onlinePanel", "panel"), "startSearch");
             wait([] { return AppServices::online().lobby().state == OnlineLobby::State::searching; });
             rest(view, 300);
         }},
        {"friend", [](QQuickItem& view) {
             AppServices::online().cancelSearch();
             openRoute(view, "friend");
         }},
        {"coach", [](QQuickItem& view) { openRoute(view, "coach"); }},
        {"history", [](QQuickItem& view) { openRoute(view, "history"); }},
        {"game-draw-offer", [&opponent](QQuickItem& view) {
             startGame(view, opponent);
             opponent.client->offerDraw();
             // The offer travels from the opponent through the server, so the app has to be given
             // time to receive it.
             wait([] { return AppServices::online().match()->hasOpponentDrawOffer(); });
             rest(view);
         }},
        {"game-opponent-offline", [&opponent](QQuickItem& view) {
             // The server holds the game for graceSeconds, 60 by default, before the absent player
             // loses it, which leaves it running for the next state to resign.
             opponent.client->disconnect();
             wait([] { return !AppServices::online().match()->opponentConnected; });
             rest(view);
         }},
        {"game-result-card", [](QQuickItem& view) {
             AppServices::online().resign();
             wait([] { return AppServices::online().match()->result.has_value(); });
             // A longer rest than usual, to let the result card finish appearing.
             rest(view, 1200);
         }},
        {"game-result-bar", [](QQuickItem& view) { rest(view); }},
    };
    // The loops are written out here because the match has to be reset before each size and the
    // live-game card is drawn once per appearance. That makes 8 passes of 10 states and 4 cards.
    for (const AppLanguage language : {AppLanguage::uz, AppLanguage::ru}) {
        setCurrentAppLanguage(settings, language);
        for (const AppearanceMode mode : {AppearanceMode::light, AppearanceMode::dark}) {
            storeAppearance(settings, mode);
            // The new mode is stored first and then read back, so that the next picture is drawn
            // with it.
            Appearance::reloadStored();
            for (const QSize size : {QSize(1440, 900), QSize(700, 900)}) {
                const QString prefix = QStringLiteral("hub-%1-%2-%3-").arg(qstr(rawValue(language)), rawValue(mode),
                                                                           size.width() < 720 ? "compact" : "wide");
                // The pass before ended with a finished match on show and the opponent
                // disconnected; both are put right before the states are played again.
                reset(opponent, port);
                for (const auto& [name, act] : states)
                    renderer.render(prefix + name, shellQml, {}, size,
                                    [act = act](QQuickWindow&, QQuickItem& view) { act(view); }, snapshots::appImports);
            }
            // A game of this account on another device, as the home screen shows it.
            GameSnapshot live;
            live.gameID = QStringLiteral("elsewhere");
            live.whiteName = QStringLiteral("Ali");
            live.blackName = QStringLiteral("Dilnoza");
            live.yourSide = Side::white;
            live.time = TimeSetting{600000, 5000};
            live.moves = {QStringLiteral("e2e4"), QStringLiteral("c7c5"), QStringLiteral("g1f3")};
            // The snapshot is handed to the client as if the server had sent it. The server has no
            // such game, so the card is only looked at and never opened.
            app.handle(ServerMessage(ServerMessage::LiveGame{live}));
            // Draws the card alone, without the shell. The width of 608 is the card's 560 plus a
            // margin of 24 on either side.
            renderer.render(QStringLiteral("hub-%1-%2-live-game-card").arg(qstr(rawValue(language)), rawValue(mode)),
                            "Rectangle { color: DS.Palette.background; LiveGameCard { x: 24; y: 24; width: 560 } }\n", {},
                            QSize(608, 200), {}, "import QtQuick\nimport Tolvera.App\nimport Tolvera.Design as DS\n");
        }
    }
    // Closes the last match and brings the opponent back once more, so nothing is still being
    // played when the run is finished.
    reset(opponent, port);
    return snapshots::finish(settings);
}
