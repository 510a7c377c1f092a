// Local play through the shell: the bot picker, the versus intro's last frame, a coach game under
// way, the game's settings sheet, the promotion picker and the result modal for a win, a loss and a
// draw; wide and compact, light and dark, Uzbek and Russian.
#include "app/design/appearance.h"
#include "app/design/appearance_mode.h"
#include "app/design/design_fonts.h"
#include "app/rules/game_clock.h"
#include "app/services/app_services.h"
#include "app/shell/app_shell.h"
#include "common/language.h"
#include "common/settings.h"
#include "renderer.h"

#include <QTemporaryDir>

#include <functional>

using namespace tolvera;
using snapshots::shellOf;
using snapshots::shellQml;

namespace {



// Drives local games through the shell and renders each state to PNG files. renderPlay holds a
// table of names and functions, and forEachVariant runs the whole table for each language,
// appearance and size, with a new shell per picture. A function starts a game through the shell,
// rests until the screen is there, then fetches the game object with gameOf and works it through
// named properties and methods. Those names are resolved at run time, so renaming one in the app
// or its QML does not break the build here.
QQuickItem* find(QQuickItem& view, const char* name)
{
    return view.findChild<QQuickItem*>(QString::fromLatin1(name));
}

// Gives null while no game screen exists, so callers start a game and rest before asking.
QObject* gameOf(QQuickItem& view)
{
    QQuickItem* screen = find(view, "gameScreen");
    return screen ? screen->property("game").value<QObject*>() : nullptr;
}

// The fixed wait covers changes driven by time, which settle does not watch; callers lengthen it
// where a reply or a modal has to appear.
void rest(QQuickItem& view, int millis = 700)
{
    QTest::qWait(millis);
    snapshots::Renderer::settle(view);
}

// Plays moves given as square pairs on the game's board, both sides.
void play(QObject* game, std::initializer_list<std::pair<int, int>> moves)
{
    // Squares count from a1 = 0 along the ranks: e2 is 1 * 8 + 4 = 12 and e4 is 3 * 8 + 4 = 28.
    auto* board = game->property("model").value<QObject*>();
    for (const auto& [from, to] : moves)
        QMetaObject::invokeMethod(board, "handleDrop", Q_ARG(int, from), Q_ARG(int, to));
}

void startLocal(QQuickItem& view)
{
    shellOf(view)->startLocalGame(10, 0);
    rest(view, 100);
}

} // namespace

int renderPlay(const QString& folder)
{
    loadDesignFonts();
    QTemporaryDir dir;
    AppServices::install(std::make_unique<Settings>(dir.filePath("settings.ini")), dir.filePath("history.json"));
    snapshots::Renderer renderer(folder);
    Settings settings;
    settings.setBoolean(AppShell::guestChosenKey, true);
    using Act = std::function<void(QQuickItem&)>;
    const std::vector<std::pair<QString, Act>> states{
        {"bot-picker", [](QQuickItem& view) {
             shellOf(view)->select(QStringLiteral("play"));
             rest(view, 100);
             // The picker is a property of the hub object behind the page, so the page must be
             // loaded first.
             find(view, "playHub")->property("hub").value<QObject*>()->setProperty("showBotPicker", true);
             rest(view);
         }},
        {"versus-end", [](QQuickItem& view) {
             shellOf(view)->startBotGame(QStringLiteral("club"), 0, 5, 0);
             QTest::qWait(50);
             // The intro has to be caught while it is still up, hence only 50 ms before the
             // lookup; if it is not found, the picture is taken without the hold.
             if (QQuickItem* intro = find(view, "versusIntro")) {
                 intro->setProperty("holdLastFrame", true);
             }
             rest(view, 300);
         }},
        {"coach-game", [](QQuickItem& view) {
             shellOf(view)->startGame({{"mode", "coach"}, {"color", 0}});
             rest(view, 100);
             QObject* game = gameOf(view);
             // Puts the versus intro away so that the board is in view for the move.
             game->setProperty("showVersus", false);
             play(game, {{12, 28}});
             // Longer than usual, to leave time for an answer to e2-e4.
             rest(view, 2500);
         }},
        {"coach-over", [](QQuickItem& view) {
             shellOf(view)->startGame({{"mode", "coach"}, {"color", 0}});
             rest(view, 100);
             QObject* game = gameOf(view);
             game->setProperty("showVersus", false);
             play(game, {{12, 28}});
             rest(view, 2500);
             // The modal needs time to come up after the resignation before it can be dismissed;
             // the picture then shows the finished game behind it.
             QMetaObject::invokeMethod(game, "resign");
             rest(view, 1500);
             QMetaObject::invokeMethod(game, "dismissGameOverModal");
             rest(view);
         }},
        // Two on one board, 1+0: captures on both sides and White's clock running low.
        {"one-board", [](QQuickItem& view) {
             shellOf(view)->startLocalGame(1, 0);
             rest(view, 100);
             QObject* game = gameOf(view);
             // 1. e4 d5 2. exd5 Qxd5 3. Nc3 Qa5 4. d4 Nf6 5. Nf3 Bg4 6. h3 Bxf3 7. Qxf3 Nc6. White
             // has taken a pawn and a bishop, Black a pawn and a knight, and White is to move.
             play(game, {{12, 28}, {51, 35}, {28, 35}, {59, 35}, {1, 18}, {35, 32}, {11, 27}, {62, 45}, {6, 21},
                         {58, 30}, {15, 23}, {30, 21}, {3, 21}, {57, 42}});
             // adjust takes a difference, so subtracting the present reading lands on 12.4 however
             // much time has run: from 59.9 it adds -47.5.
             if (auto* clock = game->property("clock").value<GameClock*>())
                 clock->adjust(PieceColor::white, 12.4 - clock->white());
             rest(view);
         }},
        {"settings-sheet", [](QQuickItem& view) {
             startLocal(view);
             gameOf(view)->setProperty("showSettings", true);
             rest(view);
         }},
        {"promotion", [](QQuickItem& view) {
             startLocal(view);
             // The a-pawn goes a4, xb5, xa6, xb7 and takes on a8. No piece is chosen after that
             // last drop, so the picker stays open for the picture.
             play(gameOf(view), {{8, 24}, {49, 33}, {24, 33}, {48, 40}, {33, 40}, {58, 49}, {40, 49}, {57, 42}, {49, 56}});
             rest(view);
         }},
        {"result-win", [](QQuickItem& view) {
             startLocal(view);
             play(gameOf(view), {{12, 28}});
             // Only White has moved, so it is Black's turn when the game is resigned.
             QMetaObject::invokeMethod(gameOf(view), "resign");
             rest(view, 1500);
         }},
        {"result-loss", [](QQuickItem& view) {
             shellOf(view)->startBotGame(QStringLiteral("beginner"), 0, -1, 0);
             rest(view, 100);
             QObject* game = gameOf(view);
             game->setProperty("showVersus", false);
             play(game, {{12, 28}});
             // Leaves the bot time to answer before the user resigns.
             rest(view, 1500);
             QMetaObject::invokeMethod(game, "resign");
             rest(view, 1500);
         }},
        {"result-closed", [](QQuickItem& view) {
             startLocal(view);
             play(gameOf(view), {{12, 28}, {52, 36}});
             QMetaObject::invokeMethod(gameOf(view), "agreeDraw");
             // Just long enough for the modal to be raised; the result-draw state waits 1500
             // instead and keeps it open.
             rest(view, 300);
             QMetaObject::invokeMethod(gameOf(view), "dismissGameOverModal");
             rest(view);
         }},
        {"settings-tab", [](QQuickItem& view) {
             startLocal(view);
             gameOf(view)->setProperty("panelTab", 1);
             rest(view);
         }},
        {"result-draw", [](QQuickItem& view) {
             startLocal(view);
             play(gameOf(view), {{12, 28}, {52, 36}});
             QMetaObject::invokeMethod(gameOf(view), "agreeDraw");
             rest(view, 1500);
         }},
    };
    // The prefix already ends in a dash, so the state's name is simply appended to it.
    snapshots::forEachVariant(settings, "play", [&](const QString& prefix, QSize size) {
        for (const auto& [name, act] : states)
            renderer.render(prefix + name, shellQml, {}, size,
                            [act = act](QQuickWindow&, QQuickItem& view) { act(view); }, snapshots::appImports);
    });
    return snapshots::finish(settings);
}
