/*
 * Drives the host's end of the page bridge with no page behind it. Scripts the host wants to run
 * are collected from its scriptRun signal, and the page's answers are passed to handle as JSON. A
 * call goes out as text such as Host.create(1), and its answers carry the same number as id or
 * reviewId. Workers and reviews are numbered separately from 1 in each host, so tests can write
 * the numbers out in advance. Time comes from a virtual clock, so a minute of silence takes no
 * waiting.
 */
#include "app/engineservice/web/web_engine_host.h"
#include "engine/engine_test_support.h"
#include "support/virtual_clock.h"

#include <QJsonObject>
#include <QSignalSpy>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace tolvera;
using namespace tolvera::test;

namespace {

// The host's bridge without a page: the test speaks for the page.
struct HostTest : ::testing::Test {
    QTemporaryDir dir;
    // Declared before the host that is built on it, so it is also destroyed after it.
    VirtualClock clock;
    WebEngineHost host{dir.path(), clock};
    QStringList scripts;

    void SetUp() override
    {
        QObject::connect(&host, &WebEngineHost::scriptRun, [this](const QString& s) { scripts.append(s); });
        // This message marks the page as loaded. Without it the host would try to load one from
        // the empty folder, and no worker could be made.
        host.handle(QJsonObject{{"loaded", true}});
    }
    // Returns at once with a handle to settle later, so a test can speak for the page in between.
    // The progress vector must outlive the review, which writes through the pointer.
    auto startReview(const QString& job, std::vector<double>* progress = nullptr,
                     std::shared_ptr<WebReviewCancellation> cancel = {})
    {
        return follow(host.review(job, [progress](double p) {
            if (progress)
                progress->push_back(p);
        }, std::move(cancel)));
    }
};

} // namespace

TEST_F(HostTest, WithoutTheEngineFolderNothingLoads)
{
    QTemporaryDir empty;
    WebEngineHost bare(empty.path(), clock);
    EXPECT_FALSE(bare.isAvailable());
    auto loaded = run(bare.load());
    EXPECT_FALSE(loaded.value->value());
    EXPECT_FALSE(bare.hasPage());
    EXPECT_FALSE(run(bare.createWorker({}, {})).value->value());
}

TEST_F(HostTest, WorkersGetTheirLinesAndOneEnd)
{
    QStringList lines;
    int ends = 0;
    const auto id = run(host.createWorker([&](const QString& l) { lines.append(l); }, [&] { ++ends; }));
    ASSERT_EQ(*id.value, 1);
    EXPECT_EQ(scripts.last(), "Host.create(1)");
    host.handle({{"id", 1}, {"line", "uciok"}});
    // An id must be a number: the text "1" does not reach worker 1, and number 2 belongs to
    // nobody.
    host.handle({{"id", "1"}, {"line", "ignored: id as text"}});
    host.handle({{"id", 2}, {"line", "another worker"}});
    EXPECT_EQ(lines, QStringList{"uciok"});
    host.send(1, "position fen \"x\"");
    EXPECT_EQ(scripts.last(), "Host.send(1, \"position fen \\\"x\\\"\")");

    // The first error ends the worker and forgets it, so the second error and the later line find
    // no one, and the end is told once.
    host.handle({{"id", 1}, {"error", "boom"}});
    host.handle({{"id", 1}, {"error", "again"}});
    host.handle({{"id", 1}, {"line", "after the end"}});
    EXPECT_EQ(ends, 1);
    EXPECT_EQ(lines.size(), 1);
    const auto count = scripts.size();
    host.send(1, "uci"); // forgotten: nothing goes out
    EXPECT_EQ(scripts.size(), count);
}

TEST_F(HostTest, OneReviewAtATimeWithProgressAndResult)
{
    std::vector<double> progress;
    // Starting the second review ends the first with an empty result and tells the page to cancel
    // it, so one runs at a time.
    auto first = startReview("{\"fen\":\"x\"}");
    auto second = startReview("{\"a\":\"'); evil(); ('\"}", &progress);
    ASSERT_TRUE(settle(first));
    EXPECT_FALSE(first.value->value().result);
    // The typeof test makes a page without this function answer 0 instead of throwing.
    EXPECT_TRUE(scripts.contains("typeof Host.cancel === 'function' ? Host.cancel(1) : 0"));
    const QString reviewScript = scripts.filter("Host.review(2, ").value(0);
    // The job is a string literal the page parses, whatever it holds.
    EXPECT_EQ(reviewScript, "typeof Host.review === 'function' ? (Host.review(2, "
                            "\"{\\\"a\\\":\\\"'); evil(); ('\\\"}\"), 1) : 0");
    host.handle({{"reviewId", 2}, {"progress", 0.25}});
    host.handle({{"reviewId", 2}, {"progress", "0.5"}}); // progress as text is no progress: the review ends empty
    ASSERT_TRUE(settle(second));
    EXPECT_EQ(progress, std::vector<double>{0.25});
    EXPECT_FALSE(second.value->value().result);

    // Numbers are not used again after a review ends, so a late message for number 2 could not
    // reach this one.
    auto third = startReview("{}");
    host.handle({{"reviewId", 3}, {"result", "{\"evals\":[]}"}});
    ASSERT_TRUE(settle(third));
    EXPECT_EQ(third.value->value().result, "{\"evals\":[]}");
    host.handle({{"reviewId", 3}, {"result", "late"}}); // no longer pending: nothing happens
}

TEST_F(HostTest, ReviewEndsOnCancelErrorOrCancellation)
{
    auto a = startReview("{}");
    host.handle({{"reviewId", 1}, {"cancelled", true}});
    ASSERT_TRUE(settle(a));
    EXPECT_FALSE(a.value->value().result);

    auto b = startReview("{}");
    host.handle({{"reviewId", 2}, {"error", "x"}});
    ASSERT_TRUE(settle(b));
    EXPECT_FALSE(b.value->value().result);

    // Here the caller gives up, not the page, so the page has to be told as well.
    auto cancel = std::make_shared<WebReviewCancellation>();
    auto c = startReview("{}", nullptr, cancel);
    cancel->cancel();
    ASSERT_TRUE(settle(c));
    EXPECT_FALSE(c.value->value().result);
    EXPECT_TRUE(scripts.last().contains("Host.cancel(3)"));
}

TEST_F(HostTest, SilentReviewIsCancelledAfterAMinuteAndTalkativeOneNever)
{
    std::vector<double> progress;
    auto talkative = startReview("{}", &progress);
    // Five minutes in all, but never more than 50 seconds without a word: each progress message
    // starts the wait again.
    for (int i = 0; i < 6; ++i) {
        clock.advance(Millis(50000));
        host.handle({{"reviewId", 1}, {"progress", i / 10.0}});
    }
    EXPECT_FALSE(talkative.finished());
    host.handle({{"reviewId", 1}, {"result", "done"}});
    ASSERT_TRUE(settle(talkative));

    auto silent = startReview("{}");
    // At exactly 60 seconds the review must still run. Draining the events first makes sure that
    // an end already on its way would be seen.
    clock.advance(Millis(60000));
    drainEvents();
    EXPECT_FALSE(silent.finished());
    // At 65 seconds the silence is over the limit: the review ends empty and the page is told.
    clock.advance(Millis(5000));
    ASSERT_TRUE(settle(silent));
    EXPECT_FALSE(silent.value->value().result);
    EXPECT_TRUE(scripts.last().contains("Host.cancel(2)"));
}

TEST_F(HostTest, PageProcessEndEndsWorkersAndReviews)
{
    int ends = 0;
    run(host.createWorker({}, [&] { ++ends; }));
    run(host.createWorker({}, [&] { ++ends; }));
    auto review = startReview("{}");
    // When the page's process ends, no answer can come any more, so both workers get their end and
    // the review its empty result at once.
    host.contentProcessTerminated();
    ASSERT_TRUE(settle(review));
    EXPECT_FALSE(review.value->value().result);
    EXPECT_EQ(ends, 2);
    EXPECT_FALSE(host.isLoaded());
    // No engine installed in this folder: the next worker cannot be made, and nobody waits.
    EXPECT_FALSE(run(host.createWorker({}, {})).value->value());
}
