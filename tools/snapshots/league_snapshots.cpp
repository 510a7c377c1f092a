// The home, league and statistics screens over the stand-in game server and a filled history:
// signed out and empty, then one account climbing (pawn, rook one win short, crowned king), with the
// rules, tier and leaderboard sheets, the promotion's end frame and the home screen with a game running
// on another device; wide and compact, light and dark.
#include "app/design/appearance.h"
#include "app/design/appearance_mode.h"
#include "app/design/design_fonts.h"
#include "app/history/game_history.h"
#include "app/league/league_climb.h"
#include "app/services/app_services.h"
#include "app/shell/app_shell.h"
#include "common/language.h"
#include "common/settings.h"
#include "core/game.h"
#include "online/online_client.h"
#include "protocol/server_message.h"
#include "renderer.h"

#include <QTemporaryDir>
#include <QtQml/QQmlExtensionPlugin>

// Renders the shell's screens to PNG files while one signed-in account and one game history grow
// between the pictures. renderLeague starts a game server in the same process, installs the app
// services on a temporary folder, then alternates between changing that shared state and calling
// its shoot helper. shoot loads a fresh shell for each variant and lets a small function steer it
// to the wanted screen. The order of the calls is part of the result: a picture moved past
// fillHistory or past a climb shows something else. Failures along the way are added to
// snapshots::warnings, which decides the exit code at the end.
Q_IMPORT_QML_PLUGIN(Tolvera_DesignNativePlugin)
Q_IMPORT_QML_PLUGIN(Tolvera_DesignPlugin)
Q_IMPORT_QML_PLUGIN(Tolvera_AppPlugin)

using namespace tolvera;
using snapshots::shellOf;
using snapshots::named;
using snapshots::shellQml;

namespace {

// settle polls only images and pieces, so anything that moves by time alone needs this fixed wait
// first.
void rest(QQuickItem& view)
{
    QTest::qWait(900);
    snapshots::Renderer::settle(view);
}

void fillHistory(GameHistory& history)
{
    // userIsWhite is empty when the user played neither side, as in the game of Aziz against
    // Dilnoza.
    struct Row { const char* white; const char* black; const char* result; const char* kind; int minutesAgo; std::optional<bool> userIsWhite; int plies; };
    const Row rows[] = {
        {"Siz", "Bot Bobur", "1-0", "Botga qarshi", 2, true, 41},
        {"Jasur", "Siz", "1/2-1/2", "Onlayn", 95, false, 80},
        {"Siz", "Ustoz Kamola", "0-1", "Ustoz Kamola", 60 * 26, true, 33},
        {"Aziz", "Dilnoza", "1-0", "Bir taxtada", 60 * 24 * 3, std::nullopt, 57},
        {"Siz", "Bot Madina", "1-0", "Botga qarshi", 60 * 24 * 5, true, 23},
        {"Bot Temur", "Siz", "1-0", "Botga qarshi", 60 * 24 * 12, false, 64},
        {"Siz", "Nodir", "1-0", "Onlayn", 60 * 24 * 20, true, 45},
    };
    const char* line[] = {"e4", "e5", "Nf3", "Nc6", "Bb5", "a6", "Ba4", "Nf6", "O-O", "Be7", "Re1", "b5",
                          "Bb3", "d6", "c3", "O-O", "h3", "Nb8", "d4", "Nbd7"};
    // The history puts each record on top: the oldest goes in first.
    for (auto it = std::rbegin(rows); it != std::rend(rows); ++it) {
        const Row& row = *it;
        Game game;
        // The bound must match the length of line, which holds twenty half-moves; every row gets
        // this same game.
        for (int i = 0; i < 20; ++i)
            game.playSan(line[i]);
        // Times count back from now, so the row with 95 minutes becomes a game 5700 seconds old
        // whenever the tool runs.
        SavedGame saved = SavedGame::make(game, QString::fromUtf8(row.white), QString::fromUtf8(row.black), 1200, 1180,
                                          QString::fromLatin1(row.result), QString::fromUtf8(row.kind),
                                          QDateTime::currentDateTime().addSecs(-60 * row.minutesAgo), row.userIsWhite);
        // Overrides the count so that the rows differ although their moves do not: the first row
        // says 41 while its game holds 20 half-moves.
        saved.moveCount = row.plies;
        history.record(saved);
    }
}

} // namespace

// Returns 1 when the server cannot listen; otherwise the result comes from finish, after all
// pictures have been tried.
int renderLeague(const QString& folder)
{
    loadDesignFonts();
    // Keeps the snapshot accounts out of the desktop's keyring.
    qputenv("DBUS_SESSION_BUS_ADDRESS", "disabled:");
    GameServer server;
    if (!server.listen(0)) {
        std::fprintf(stderr, "the stand-in server did not start\n");
        return 1;
    }
    test::LeagueClimb climb(server, Clock::system());
    // Set before the services are installed, so an online client created there or later finds the
    // local server's address in the environment.
    qputenv("TOLVERA_SERVER_URL", climb.url().toString().toUtf8());
    // The folder is deleted when this object goes out of scope, so it has to live until the last
    // picture is taken.
    QTemporaryDir data;
    AppServices::install(std::make_unique<Settings>(data.filePath(QStringLiteral("settings.ini"))),
                         data.filePath(QStringLiteral("history.json")));
    snapshots::Renderer renderer(folder);
    Settings settings;
    settings.setBoolean(AppShell::guestChosenKey, true);
    setCurrentAppLanguage(settings, AppLanguage::uz);

    // Takes one state in two appearances and two sizes: four pictures in Uzbek, or eight when
    // Russian is asked for too. The sizes are 1440 and 700 wide, and only the second is below 720
    // and named compact.
    const auto shoot = [&](const QString& state, const std::function<void(AppShell&, QQuickItem&)>& act,
                           bool bothLanguages = false) {
        for (const AppLanguage language : {AppLanguage::uz, AppLanguage::ru}) {
            if (language == AppLanguage::ru && !bothLanguages)
                continue;
            setCurrentAppLanguage(settings, language);
            for (const AppearanceMode mode : {AppearanceMode::light, AppearanceMode::dark}) {
                storeAppearance(settings, mode);
                Appearance::reloadStored();
                for (const QSize size : {QSize(1440, 900), QSize(700, 900)}) {
                    const QString name = QStringLiteral("%1-%2-%3-%4").arg(state, qstr(rawValue(language)), rawValue(mode),
                                                                           size.width() < 720 ? "compact" : "wide");
                    // render calls this only once the component has loaded and settled; a
                    // component that fails to load leaves a warning and no picture, and act never
                    // runs.
                    renderer.render(name, shellQml, {}, size, [&](QQuickWindow&, QQuickItem& view) {
                        act(*shellOf(view), view);
                        rest(view);
                    }, snapshots::appImports);
                }
            }
        }
        // With both languages the loop ends on Russian, so Uzbek is put back for the code that
        // runs between two shoots.
        setCurrentAppLanguage(settings, AppLanguage::uz);
    };
    // The returned function keeps only the pointer, so name must outlive it; a string literal
    // does.
    const auto section = [](const char* name) {
        return [name](AppShell& shell, QQuickItem&) { shell.select(QString::fromLatin1(name)); };
    };

    // These three need an empty history and no account, so they come before fillHistory and
    // signUp.
    shoot("home-empty", section("home"));
    shoot("league-signed-out", section("league"));
    shoot("stats-empty", section("stats"));

    fillHistory(AppServices::history());
    OnlineClient& me = AppServices::online();
    // A failed step is only noted: the remaining pictures are still taken, and the warning makes
    // the run end with 1.
    if (!climb.signUp(me, QStringLiteral("Madina Yusupova"), QStringLiteral("UZ")))
        snapshots::warnings.push_back(QStringLiteral("the snapshot account could not sign up"));
    shoot("league-pawn", section("league"));

    const QStringList beaten{QStringLiteral("Jasur Karimov"), QStringLiteral("  Dilnoza  Rahimova"),
                             QStringLiteral("Aziz"), QStringLiteral("Nodira Sobirova"), QStringLiteral("Temur"),
                             QStringLiteral("Kamola Aliyeva"), QStringLiteral("Bobur"), QStringLiteral("Sardor"),
                             QStringLiteral("Laylo")};
    if (!climb.reach(me, LeagueTier::rook, 0, beaten))
        snapshots::warnings.push_back(QStringLiteral("the snapshot account did not reach the rook tier"));
    shoot("home-full", section("home"), true);
    shoot("league-mid", section("league"), true);
    shoot("stats-full", section("stats"));
    shoot("rules-sheet", [](AppShell& shell, QQuickItem& view) {
        shell.select(QStringLiteral("league"));
        // The page has to exist before it can be looked up by name, hence the short wait after
        // selecting it.
        QTest::qWait(100);
        named(view, QStringLiteral("page-league"))->setProperty("showsRules", true);
    }, true);
    // Taken while the account stands at rook, so the king tier is still ahead of it.
    shoot("tier-sheet", [](AppShell& shell, QQuickItem& view) {
        shell.select(QStringLiteral("league"));
        QTest::qWait(100);
        named(view, QStringLiteral("page-league"))->setProperty("lockedTier", int(LeagueTier::king));
    });
    shoot("leaderboard-sheet", [](AppShell& shell, QQuickItem& view) {
        shell.select(QStringLiteral("league"));
        QTest::qWait(300);
        named(view, QStringLiteral("page-league"))->setProperty("showsFullBoard", true);
    });
    shoot("promotion-knight", [](AppShell& shell, QQuickItem&) {
        // Hands the shell a made-up result instead of playing a game; the account itself stays at
        // its tier.
        shell.leagueResultChanged(QVariantMap{{"promoted", true}, {"league", QVariantMap{{"tier", "knight"}}}});
        // Counts from the shell's own delay, so the picture still falls two seconds after the
        // promotion is due if that delay changes.
        QTest::qWait(AppShell::promotionDelayMs + 2000);
    });

    // The same account climbs on from rook, so every picture of the middle state must be taken
    // above.
    if (!climb.reach(me, LeagueTier::king, 2, {QStringLiteral("Ulug'bek"), QStringLiteral("Shahzoda Qodirova")}))
        snapshots::warnings.push_back(QStringLiteral("the snapshot account did not reach the king tier"));
    shoot("league-king", section("league"));
    shoot("promotion-crown", [](AppShell& shell, QQuickItem&) {
        shell.leagueResultChanged(
            QVariantMap{{"promoted", true}, {"league", QVariantMap{{"tier", "king"}, {"crowns", 2}}}});
        QTest::qWait(AppShell::promotionDelayMs + 2000);
    });

    // A game of this account on another device, with its card on top of the home screen.
    GameSnapshot live;
    live.gameID = QStringLiteral("elsewhere");
    live.whiteName = QStringLiteral("Madina Yusupova");
    live.blackName = QStringLiteral("Jasur Karimov");
    live.yourSide = Side::white;
    live.time = TimeSetting{180000, 2000};
    // Four half-moves leave White to move, which is the account's own side.
    live.moves = {QStringLiteral("e2e4"), QStringLiteral("c7c5"), QStringLiteral("g1f3"), QStringLiteral("d7d6")};
    // Given straight to the client, as if the server had sent it. It comes last because the client
    // belongs to the services, not to one shell, and earlier pictures should not have this game.
    me.handle(ServerMessage(ServerMessage::LiveGame{live}));
    shoot("home-live", section("home"), true);

    return snapshots::finish(settings);
}
