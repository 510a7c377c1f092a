#include "app/engineservice/web/engine_files.h"
#include "app/engineservice/web/web_module_route.h"
#include "common/clock.h"
#include "engine/engine_test_support.h"
#include "engine/review_test_support.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace tolvera;
using namespace tolvera::test;

namespace {

// Whether Chromium's Qt library is mapped into this process.
bool webEngineLoaded()
{
    QFile maps(QStringLiteral("/proc/self/maps"));
    return maps.open(QIODevice::ReadOnly) && maps.readAll().contains("libQt6WebEngineCore");
}

} // namespace

// A module that is not there, or not a module, leaves the route unavailable and its engines failing
// to start, never crashing.
TEST(WebModuleRouteTest, MissingOrBrokenModuleMeansUnavailable)
{
    QTemporaryDir dir;
    QFile garbage(dir.filePath("libbroken.so"));
    ASSERT_TRUE(garbage.open(QIODevice::WriteOnly));
    garbage.write("not a shared object");
    garbage.close();

    for (const QString& module : {dir.filePath("libmissing.so"), garbage.fileName(), QString()}) {
        SCOPED_TRACE(module.toStdString());
        WebModuleRoute route(EngineFiles::defaultDirectory(), module, Clock::system());
        EXPECT_FALSE(route.isAvailable());
        auto engine = route.createEngine("Stockfish 19");
        ASSERT_TRUE(engine);
        auto start = run(engine->start());
        ASSERT_TRUE(start.finished());
        EXPECT_TRUE(start.failed(EngineError::Kind::failedToLaunch));
        auto review = run(route.review("{}", {}, nullptr));
        ASSERT_TRUE(review.finished());
        EXPECT_FALSE(review.value->value().result);
    }
    EXPECT_FALSE(webEngineLoaded());
}

// Without the engine files the module is not even loaded.
TEST(WebModuleRouteTest, NoEngineFilesMeansUnavailableWithoutLoading)
{
    QTemporaryDir empty;
    WebModuleRoute route(empty.path(), WebModuleRoute::defaultModulePath(), Clock::system());
    EXPECT_FALSE(route.isAvailable());
    EXPECT_FALSE(webEngineLoaded());
}

// The default route finds the build tree's module only when first asked, and the real engine plays
// through it: the page's scheme is registered well after the application object exists.
TEST(WebModuleRouteTest, LoadsTheModuleOnFirstNeedAndPlays)
{
    if (!EngineFiles::isInstalled(EngineFiles::defaultDirectory()))
        GTEST_SKIP() << "the WebAssembly engine is not installed (scripts/setup)";
    WebModuleRoute route;
    EXPECT_FALSE(webEngineLoaded());
    ASSERT_TRUE(route.isAvailable());
    EXPECT_TRUE(webEngineLoaded());

    auto engine = route.createEngine("Stockfish 19");
    auto started = run(engine->start(), std::chrono::seconds(60));
    ASSERT_TRUE(started.finished());
    ASSERT_FALSE(*started.error) << started.error->value().what();
    auto stream = run(engine->search(SearchRequest(gameOf("e4 e5 Nf3"), SearchLimit::makeDepth(6), 1)));
    const Collected got = collect(*stream.value->value(), std::chrono::seconds(60));
    EXPECT_FALSE(got.error);
    ASSERT_TRUE(got.last() && got.last()->move);
    EXPECT_TRUE(gameOf("e4 e5 Nf3").position().isLegal(*got.last()->move));
    run(engine->shutdown());
}
