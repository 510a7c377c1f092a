#include "app/app_entry.h"

#include "app/account/push_registrar.h"
#include "app/design/design_fonts.h"
#include "app/services/app_services.h"
#include "app/shell/app_shell.h"
#include "app/shell/crash_log.h"
#include "app/shell/desktop_file_dialogs.h"
#include "app/shell/renderer_choice.h"
#include "app/shell/single_instance.h"
#include "app/shell/window_placement.h"
#include "app/social/avatar_cache.h"
#include "board/artwork_cache.h"
#include "board/brand_images.h"
#include "common/desktop_portal.h"
#include "common/language.h"
#include "common/settings.h"
#include "common/thread_handover.h"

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
#include <malloc.h>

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

int tolvera::runApplication(int argc, char* argv[], const AfterFirstFrame& afterFirstFrame)
{
#ifdef __GLIBC__
    // Large blocks (pictures, parsed files, compiled QML) go back to the system when freed;
    // glibc's sliding threshold would otherwise keep them in the heap after the start-up.
    mallopt(M_MMAP_THRESHOLD, 128 * 1024);
#endif
    tolvera::prepareGraphics();
    QGuiApplication app(argc, argv);
    QGuiApplication::setApplicationName(QStringLiteral("Tolvera"));
    QGuiApplication::setOrganizationName(QStringLiteral("Tolvera"));
    QGuiApplication::setDesktopFileName(tolvera::PushRegistrar::desktopEntry.toString());
    // A crash leaves its stack in the state folder, so one seen once can be read afterwards.
    tolvera::CrashLog::install();
    QQuickStyle::setStyle(QStringLiteral("Basic"));

    // A second start shows the running window instead of opening the stores a second time.
    tolvera::SingleInstance instance;
    if (const tolvera::WindowPlace here = tolvera::SingleInstance::currentPlace(); !instance.claim(here)) {
        reportRunningWindow(instance, here);
        return 0;
    }
    tolvera::useDesktopFileDialogs(tolvera::DesktopPortal::shared());

    // The font database is read and the shipped fonts added on a worker while the rest is made
    // ready; the first text of the window waits for them only if it gets there first.
    QThreadPool::globalInstance()->start(tolvera::handedOver([] { tolvera::loadDesignFonts(); }));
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
        QObject::connect(window, &QQuickWindow::frameSwapped, &app, [&settings, &engine, &afterFirstFrame] {
            if (qEnvironmentVariableIsSet("TOLVERA_MARK_FIRST_FRAME")) {
                // With the renderer it drew with, so the benchmark compares like with like.
                const auto* window = mainWindow(engine);
                std::fputs(window && window->rendererInterface()->graphicsApi() == QSGRendererInterface::Software
                               ? "first-frame software\n"
                               : "first-frame opengl\n",
                           stdout);
                std::fflush(stdout);
            }
            if (afterFirstFrame)
                if (auto* window = mainWindow(engine))
                    afterFirstFrame(*window);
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
