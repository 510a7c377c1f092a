// The WebAssembly route beside a real window: the process starts as the app does (its renderer
// choice and attributes) on the xcb platform of a private X server, shows a Qt Quick window, and
// the bot answers the first move through the web engine. Run once per renderer:
//   web_window_test --renderer=software|opengl
#include "app/engineservice/engine_service.h"
#include "app/engineservice/review_cache.h"
#include "app/engineservice/web/engine_files.h"
#include "app/engineservice/web/web_module_route.h"
#include "app/engineservice/web/web_uci_engine.h"
#include "app/shell/renderer_choice.h"
#include "engine/engine_test_support.h"
#include "../engine_service_fakes.h"
#include "support/private_home.h"
#include "support/x_server.h"

#include <QDeadlineTimer>
#include <QEventLoop>
#include <QTimer>
#include <QGuiApplication>
#include <QMutex>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <functional>

using namespace tolvera;
using namespace tolvera::test;

namespace {

bool expectSoftware = true;

QMutex warningsLock;
QStringList warnings;

// Runs the event loop until done() holds or the time is up; says whether it holds.
bool waitFor(const std::function<bool()>& done, int millis)
{
    QEventLoop loop;
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, &loop, [&] {
        if (done())
            loop.quit();
    });
    poll.start(10);
    QTimer::singleShot(millis, &loop, &QEventLoop::quit);
    if (!done())
        loop.exec();
    return done();
}

void collect(QtMsgType type, const QMessageLogContext&, const QString& message)
{
    if (type == QtWarningMsg || type == QtCriticalMsg || type == QtFatalMsg) {
        QMutexLocker lock(&warningsLock);
        warnings.push_back(message);
    }
    std::fprintf(stderr, "%s\n", qPrintable(message));
}

} // namespace

// The app's own start: the renderer follows the machine's facts (here: a GPU render node or none),
// and the web engine, loaded long after the window is up, plays the first bot move.
TEST(WebWindowTest, BotAnswersTheFirstMoveBesideARealWindow)
{
    if (!EngineFiles::isInstalled(EngineFiles::defaultDirectory()))
        FAIL() << "the WebAssembly engine is not installed (scripts/setup)";
    EXPECT_EQ(QGuiApplication::platformName(), QStringLiteral("xcb"));

    QQmlEngine qml;
    QQmlComponent component(&qml);
    component.setData("import QtQuick\nWindow { width: 480; height: 320; visible: true\n"
                      " Rectangle { anchors.fill: parent; color: \"#2b5d3a\"\n"
                      "  Rectangle { width: 40; height: 40; color: \"#f0d9b5\"\n"
                      "   NumberAnimation on x { from: 0; to: 400; duration: 800; loops: Animation.Infinite } } } }\n",
                      QUrl());
    std::unique_ptr<QObject> root(component.create());
    ASSERT_TRUE(root) << qPrintable(component.errorString());
    auto* window = qobject_cast<QQuickWindow*>(root.get());
    ASSERT_NE(window, nullptr);
    int frames = 0;
    QObject::connect(window, &QQuickWindow::frameSwapped, [&frames] { ++frames; });
    ASSERT_TRUE(waitFor([&] { return window->isExposed() && frames > 0; }, 30'000)) << "the window never drew";
    EXPECT_EQ(window->rendererInterface()->graphicsApi() == QSGRendererInterface::Software, expectSoftware);

    QTemporaryDir dir;
    ReviewCache cache(dir.filePath("reviews.json"));
    auto candidates = std::make_shared<TestCandidates>(); // as on a machine without a system engine
    WebModuleRoute route;
    EngineService service(candidates, cache, Clock::system());
    service.setWebRoute(&route);

    const Game opened = gameOf("e4");
    const auto levels = BotLevel::all();
    auto move = run(service.botMove(opened, levels.front(), Millis(0)), std::chrono::seconds(90));
    ASSERT_TRUE(move.finished()) << "no answer within 90 s";
    ASSERT_TRUE(move.value->value()) << "the bot did not move";
    EXPECT_TRUE(opened.position().isLegal(*move.value->value()));
    EXPECT_TRUE(qobject_cast<WebEngine*>(service.engineInSlot(EngineService::Slot::bot)))
        << "the WebAssembly route did not serve";
    const int before = frames;
    EXPECT_TRUE(waitFor([&] { return frames > before; }, 30'000)) << "the window stopped drawing";
    run(service.shutdownEngines(), std::chrono::seconds(20));

    QMutexLocker lock(&warningsLock);
    for (const QString& warning : std::as_const(warnings))
        EXPECT_FALSE(warning.contains(u"Qt WebEngine")) << qPrintable(warning);
}

int main(int argc, char** argv)
{
    std::string renderer = "software";
    for (int i = 1; i < argc; ++i)
        if (std::strncmp(argv[i], "--renderer=", 11) == 0)
            renderer = argv[i] + 11;
    if (renderer != "software" && renderer != "opengl") {
        std::fprintf(stderr, "usage: web_window_test --renderer=software|opengl\n");
        return 2;
    }
    expectSoftware = renderer == "software";

    XServer server;
    const std::string display = server.start();
    if (display.starts_with('!')) {
        std::fprintf(stderr, "%s\n", display.c_str() + 1);
        return 1;
    }
    qputenv("DISPLAY", QByteArray::fromStdString(display));
    qputenv("QT_QPA_PLATFORM", "xcb");
    qunsetenv("QT_QUICK_BACKEND");
    qunsetenv("LIBGL_ALWAYS_SOFTWARE");
    QTemporaryDir home;
    if (!usePrivateHome(home))
        return 1;

    // The machine's facts as the app reads them, but for the render node: the renderer under test.
    RendererFacts facts = rendererFacts();
    facts.hasRenderNode = !expectSoftware;
    prepareGraphics(facts);
    qInstallMessageHandler(collect);
    QGuiApplication app(argc, argv);
    QGuiApplication::setOrganizationName("TolveraTests");
    QGuiApplication::setApplicationName("tolvera-tests");
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
