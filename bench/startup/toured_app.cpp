// The app with a tour for the memory benchmark (bench_startup --sections): after its first frame and
// TOLVERA_TOUR_SECTIONS milliseconds it visits every section, plays a bot game and prints "toured".
#include "app/app_entry.h"
#include "app/play/local_game_controller.h"
#include "app/shell/app_shell.h"
#include "board/board_model.h"

#include <QElapsedTimer>
#include <QPointer>
#include <QQuickWindow>
#include <QTimer>

#include <cstdio>
#include <functional>
#include <memory>

namespace {

// After the sections: a bot game in which the user plays a few moves and
// resigns, its result card with the quick review, then the review screen; done() once that has
// been shown a while (or the game could not be played within a minute).
void tourGame(QQuickWindow* window, tolvera::AppShell* shell, std::function<void()> done)
{
    struct Walk {
        int stage = 0; // 0 playing, 1 quick review, 2 review screen
        int userMoves = 0;
        QElapsedTimer sinceStart;
        QElapsedTimer sinceStage;
    };
    auto walk = std::make_shared<Walk>();
    walk->sinceStart.start();
    walk->sinceStage.start();
    shell->startBotGame(QStringLiteral("club"), 0, 5, 0);
    auto* tick = new QTimer(shell);
    QObject::connect(tick, &QTimer::timeout, shell, [window = QPointer<QQuickWindow>(window), walk, tick, done] {
        tolvera::LocalGameController* game = window ? window->findChild<tolvera::LocalGameController*>() : nullptr;
        const auto finish = [tick, done] {
            tick->stop();
            tick->deleteLater();
            done();
        };
        if (walk->sinceStart.hasExpired(60'000))
            return finish();
        if (walk->stage == 2) {
            if (walk->sinceStage.hasExpired(3000))
                finish();
            return;
        }
        if (!game)
            return;
        if (walk->stage == 1) {
            // The result card shows the quick review's counts; then on to the review screen.
            if (!game->isReviewing() && walk->sinceStage.hasExpired(2000)) {
                game->openReview();
                walk->stage = 2;
                walk->sinceStage.restart();
            }
            return;
        }
        if (!game->isUserTurn() || game->hasProcessedGameOver())
            return;
        if (walk->userMoves >= 8) {
            game->resign();
            walk->stage = 1;
            walk->sinceStage.restart();
            return;
        }
        tolvera::BoardModel* board = game->model();
        const auto legal = board->position().legalMoves();
        for (std::size_t i = 0; i < legal.size(); ++i) {
            const tolvera::Move& move = legal[(std::size_t(walk->userMoves) * 7 + i) % legal.size()];
            if (!move.promotion && board->handleDrop(move.from, move.to)) {
                ++walk->userMoves;
                break;
            }
        }
    });
    tick->start(250);
}

// Every section through the shell's own actions, 2 s each (so each screen
// is built in full and the one left is given back, as on a real visit), a finished bot game with its
// quick review and review screen, then home again; prints "toured" once home has been reached.
void tourSections(QQuickWindow* window, int delayMs)
{
    auto* shell = window->findChild<tolvera::AppShell*>();
    if (!shell)
        return;
    const QList<std::pair<const char*, QString>> visits{
        {"selectRow", QStringLiteral("play")},         {"selectRow", QStringLiteral("league")},
        {"selectTab", QStringLiteral("practice")},     {"selectRow", QStringLiteral("puzzles")},
        {"selectRow", QStringLiteral("learn")},        {"selectRow", QStringLiteral("analysis")},
        {"selectRow", QStringLiteral("friends")},      {"openMenuPage", QStringLiteral("stats")},
        {"openMenuPage", QStringLiteral("notifications")}, {"openMenuPage", QStringLiteral("account")},
        {"selectRow", QStringLiteral("feedback")},     {"selectRow", QStringLiteral("settings")}};
    constexpr int stepMs = 2000;
    for (qsizetype i = 0; i < visits.size(); ++i)
        QTimer::singleShot(delayMs + int(i) * stepMs, shell, [shell, visit = visits[i]] {
            QMetaObject::invokeMethod(shell, visit.first, Q_ARG(QString, visit.second));
        });
    QTimer::singleShot(delayMs + int(visits.size()) * stepMs, shell, [shell, window = QPointer<QQuickWindow>(window)] {
        if (!window)
            return;
        tourGame(window, shell, [shell] {
            shell->selectRow(QStringLiteral("home"));
            std::fputs("toured\n", stdout);
            std::fflush(stdout);
        });
    });
}

} // namespace

int main(int argc, char* argv[])
{
    return tolvera::runApplication(argc, argv, [](QQuickWindow& window) {
        if (const int delay = qEnvironmentVariableIntValue("TOLVERA_TOUR_SECTIONS"); delay > 0)
            tourSections(&window, delay);
    });
}
