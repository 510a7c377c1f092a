#include "app/account/push_registrar.h"
#include "app/design/design_fonts.h"
#include "app/play/local_game_controller.h"
#include "app/services/app_services.h"
#include "app/shell/app_shell.h"
#include "app/shell/renderer_choice.h"
#include "app/shell/single_instance.h"
#include "app/shell/window_placement.h"
#include "app/social/avatar_cache.h"
#include "board/artwork_cache.h"
#include "board/board_model.h"
#include "board/brand_images.h"
#include "common/language.h"
#include "common/settings.h"

#include <QElapsedTimer>
#include <QGuiApplication>
#include <QPointer>
#include <QScreen>
#include <QThreadPool>
#include <QTimer>
#include <QQmlApplicationEngine>
#include <QQuickStyle>
#include <QQuickWindow>
#include <QSGRendererInterface>
#include <QtQml/qqmlextensionplugin.h>

#include <cstdio>
#include <functional>
#include <malloc.h>
#include <memory>

Q_IMPORT_QML_PLUGIN(Tolvera_CommonPlugin)
Q_IMPORT_QML_PLUGIN(Tolvera_BoardPlugin)
Q_IMPORT_QML_PLUGIN(Tolvera_DesignNativePlugin)
Q_IMPORT_QML_PLUGIN(Tolvera_DesignPlugin)
Q_IMPORT_QML_PLUGIN(Tolvera_AppPlugin)

namespace {
QQuickWindow* mainWindow(const QQmlApplicationEngine& engine)
{
    const auto roots = engine.rootObjects();
    return roots.isEmpty() ? nullptr : qobject_cast<QQuickWindow*>(roots.constFirst());
}

// A second start leaves silently, unless the running window is out of sight on another display or
// screen: then it says where.
void reportRunningWindow(const tolvera::SingleInstance& instance, const tolvera::WindowPlace& here)
{
    if (!instance.runningPlace())
        return;
    const tolvera::Settings settings;
    tolvera::loadAppLanguage(settings);
    if (const auto notice = tolvera::SingleInstance::elsewhereNotice(here, *instance.runningPlace())) {
        std::fputs(notice->toUtf8().append('\n').constData(), stdout);
        std::fflush(stdout);
    }
}

// What a later start is told about this process's window.
void answerWithWindowPlace(tolvera::SingleInstance& instance, QQuickWindow* window)
{
    instance.setPlaceOfWindow([window = QPointer<QQuickWindow>(window)] {
        tolvera::WindowPlace place{tolvera::SingleInstance::currentPlace().display, {}};
        if (window && window->screen())
            place.screen = window->screen()->name();
        return place;
    });
}

// For the memory benchmark, after the sections: a bot game in which the user plays a few moves and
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

// For the memory benchmark: every section through the shell's own actions, 2 s each (so each screen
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

// The window is built hidden, then sized to the screen it opens on (or its last place) and shown.
void loadFittedWindow(QQmlApplicationEngine& engine, tolvera::Settings& settings)
{
    engine.setInitialProperties({{QStringLiteral("visible"), false}});
    engine.load(QUrl(QStringLiteral("qrc:/Tolvera/App/shell/Main.qml")));
    if (auto* window = mainWindow(engine)) {
        tolvera::restoreWindowPlacement(*window, settings);
        window->show();
    }
}
} // namespace

int main(int argc, char* argv[])
{
#ifdef __GLIBC__
    // Large blocks (pictures, parsed files, compiled QML) go back to the system when freed;
    // glibc's sliding threshold would otherwise keep them in the heap after the start-up.
    mallopt(M_MMAP_THRESHOLD, 128 * 1024);
#endif
    tolvera::prepareGraphics();
    // File dialogs: the desktop's own through its portal, in the desktop's language and look; where
    // no portal answers, Qt's own dialog, in the interface language. A theme the user chose stays.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORMTHEME"))
        qputenv("QT_QPA_PLATFORMTHEME", "xdgdesktopportal");
    QGuiApplication app(argc, argv);
    QGuiApplication::setApplicationName(QStringLiteral("Tolvera"));
    QGuiApplication::setOrganizationName(QStringLiteral("Tolvera"));
    QGuiApplication::setDesktopFileName(tolvera::PushRegistrar::desktopEntry.toString());
    QQuickStyle::setStyle(QStringLiteral("Basic"));

    // A second start shows the running window instead of opening the stores a second time.
    tolvera::SingleInstance instance;
    if (const tolvera::WindowPlace here = tolvera::SingleInstance::currentPlace(); !instance.claim(here)) {
        reportRunningWindow(instance, here);
        return 0;
    }

    // The font database is read and the shipped fonts added on a worker while the rest is made
    // ready; the first text of the window waits for them only if it gets there first.
    QThreadPool::globalInstance()->start([] { tolvera::loadDesignFonts(); });
    tolvera::Settings settings;
    tolvera::loadAppLanguage(settings);
    tolvera::AppServices::install();

    QQmlApplicationEngine engine;
    engine.addImportPath(QStringLiteral("qrc:/"));
    // Other players' pictures, decoded with caps; the engine owns the provider.
    engine.addImageProvider(QString::fromLatin1(tolvera::AvatarCache::providerId), new tolvera::AvatarImageProvider);
    QObject::connect(&engine, &QQmlApplicationEngine::objectCreationFailed, &app,
                     [] { QCoreApplication::exit(1); }, Qt::QueuedConnection);
    loadFittedWindow(engine, settings);
    answerWithWindowPlace(instance, mainWindow(engine));
    // What can wait (the window icon, the keychain, a stored sign-in's connection) starts once
    // the window is up.
    if (auto* window = mainWindow(engine))
        QObject::connect(window, &QQuickWindow::frameSwapped, &app, [&settings, &engine] {
            if (qEnvironmentVariableIsSet("TOLVERA_MARK_FIRST_FRAME")) {
                // With the renderer it drew with, so the benchmark compares like with like.
                const auto* window = mainWindow(engine);
                std::fputs(window && window->rendererInterface()->graphicsApi() == QSGRendererInterface::Software
                               ? "first-frame software\n"
                               : "first-frame opengl\n",
                           stdout);
                std::fflush(stdout);
            }
            if (const int delay = qEnvironmentVariableIntValue("TOLVERA_TOUR_SECTIONS"); delay > 0)
                if (auto* window = mainWindow(engine))
                    tourSections(window, delay);
            // For the benchmark of a screen at rest: that section, once the intro has gone.
            if (const QString section = qEnvironmentVariable("TOLVERA_REST_SECTION"); !section.isEmpty())
                if (auto* window = mainWindow(engine))
                    if (auto* shell = window->findChild<tolvera::AppShell*>())
                        QTimer::singleShot(2500, shell, [shell, section] { shell->selectRow(section); });
            tolvera::installAppIcon();
            tolvera::AppServices::launch();
            // The first board draws from a warm cache: the stored set on the stored board, baked
            // off the main thread.
            tolvera::PieceImageCache::shared().prewarm(settings);
        }, Qt::SingleShotConnection);
    QObject::connect(&instance, &tolvera::SingleInstance::activationRequested, &engine, [&engine] {
        if (auto* window = mainWindow(engine)) {
            window->show();
            window->raise();
            window->requestActivate();
        }
    });
    return QGuiApplication::exec();
}
