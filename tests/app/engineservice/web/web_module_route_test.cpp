#include "app/engineservice/engine_service.h"
#include "app/engineservice/review_cache.h"
#include "app/engineservice/web/engine_files.h"
#include "app/engineservice/web/web_module_route.h"
#include "common/clock.h"
#include "engine/engine_test_support.h"
#include "engine/review_test_support.h"

#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace tolvera;
using namespace tolvera::test;

namespace {

// Whether Chromium's Qt library, or the module that links it, is mapped into this process.
bool webEngineLoaded()
{
    QFile maps(QStringLiteral("/proc/self/maps"));
    if (!maps.open(QIODevice::ReadOnly))
        return false;
    const QByteArray mapped = maps.readAll();
    return mapped.contains("libQt6WebEngineCore")
           || mapped.contains(QFileInfo(WebModuleRoute::defaultModulePath()).fileName().toUtf8());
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

// With an external engine at hand the web engine stays unloaded through a whole review, a second
// ask answered from the cache, and the engine's name for the fallback; it costs the app its memory
// for good once loaded.
TEST(WebModuleRouteTest, ReviewOnAnExternalEngineNeverLoadsTheModule)
{
    if (!EngineFiles::isInstalled(EngineFiles::defaultDirectory()))
        GTEST_SKIP() << "the WebAssembly engine is not installed (scripts/setup)";
    auto candidates = std::make_shared<EngineCandidates>();
    if (!candidates->locateExternal())
        GTEST_SKIP() << "no stockfish";
    QTemporaryDir dir;
    ReviewCache cache(dir.filePath("reviews.json"));
    WebModuleRoute route;
    ASSERT_TRUE(route.isInstalled());
    auto service = std::make_unique<EngineService>(candidates, cache, Clock::system());
    service->setWebRoute(&route);
    service->setReviewModeReader([] { return QStringLiteral("fast"); });

    const Game game = gameOf("e4 e5 Nf3 Nc6 Bb5 a6 Ba4 Nf6 O-O Be7");
    for (int ask = 0; ask < 2; ++ask) {
        SCOPED_TRACE(ask);
        auto review = run(service->review(game, 8), std::chrono::seconds(90));
        ASSERT_TRUE(review.finished());
        ASSERT_TRUE(review.value->value());
        EXPECT_EQ(review.value->value()->moves.size(), game.moves().size());
    }
    EXPECT_EQ(service->fallbackEngineName(), QString::fromLatin1(EngineService::webEngineName));
    EXPECT_FALSE(qobject_cast<WebEngine*>(service->engineInSlot(EngineService::Slot::analysis)));
    EXPECT_FALSE(webEngineLoaded());
    run(service->shutdownEngines());
}
