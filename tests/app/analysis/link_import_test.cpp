/*
 * Runs link imports from the panel to the review request over a real local HTTP connection, with
 * the fetcher's timeout driven by a virtual clock. The server can hold its answers back, which
 * lets a test edit the text, hide the screen or destroy it while an import is under way and then
 * release the answer. What counts is whether the request signal fires and for which game. Nothing
 * arrives unless the event loop runs, so each step is followed by waitFor or settle.
 */
#include "app/analysis/analysis_screen_controller.h"
#include "common/language.h"
#include "common/settings.h"
#include "support/loopback_http_server.h"
#include "support/virtual_clock.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QSignalSpy>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

using namespace tolvera;
using Phase = GameImportController::Phase;
using Kind = GameImportError::Kind;

namespace {

const QByteArray pgn = "[Event \"Casual\"]\n[White \"Ann\"]\n[Black \"Bo\"]\n[Date \"2024.05.01\"]\n\n1. e4 e5 2. Nf3 *\n";
const QByteArray otherPgn = "[White \"Cy\"]\n[Black \"Di\"]\n\n1. d4 d5 *\n";
// The server looks replies up by path and query together, so a request with other parameters would
// find none and get a 404.
const QByteArray query = "?clocks=false&evals=false&opening=false&literate=false";
const QByteArray firstPath = "/game/export/AbCd1234" + query;
const QByteArray secondPath = "/game/export/EfGh5678" + query;

// The import panel against a Lichess stand-in on 127.0.0.1, fetched through the program's own
// fetcher on a virtual clock.
class LinkImportTest : public ::testing::Test {
protected:
    // The settings must be written before fromSettings reads them. The server is already listening
    // by then, since members are built before this body runs and its port can be asked for.
    LinkImportTest() : settings(dir.filePath("settings.ini"))
    {
        settings.setText("import.lichess.host", "127.0.0.1");
        settings.setText("import.lichess.scheme", "http");
        settings.setInteger("import.lichess.port", lichess.port());
        screen = std::make_unique<AnalysisScreenController>(
            GameImporter(std::make_shared<URLSessionFetcher>(clock), ImportServers::fromSettings(settings)),
            AnalysisScreenController::Mode::Review, QString(), std::nullopt);
        requests = std::make_unique<QSignalSpy>(screen.get(), &AnalysisScreenController::reviewRequested);
    }

    GameImportController& panel() { return *screen->importPanel(); }

    // Runs the event loop until the condition holds (or ten seconds pass).
    bool waitFor(const std::function<bool()>& done)
    {
        // This limit runs on real time and not on the virtual clock, so a wait that never succeeds
        // ends as a failed check instead of hanging.
        QElapsedTimer waited;
        waited.start();
        while (!done() && waited.elapsed() < 10'000)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        // Asks once more, so a condition met during the last round still counts.
        return done();
    }

    // Lets every answer that is on its way arrive.
    void settle()
    {
        // For checks that nothing happens, where there is no condition to wait for: up to 20
        // rounds of at most 10 ms each.
        for (int i = 0; i < 20; ++i)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    }

    // The order matters: settings takes its path from dir, and destruction runs backwards, so the
    // spy and the screen go before the server and the clock they use.
    QTemporaryDir dir;
    Settings settings;
    test::VirtualClock clock;
    test::LoopbackHttpServer lichess;
    std::unique_ptr<AnalysisScreenController> screen;
    std::unique_ptr<QSignalSpy> requests;
};

TEST_F(LinkImportTest, ASlowLinkShowsLoadingThenOpensTheReview)
{
    // The last flag makes the server hold this answer until release() is called, which keeps the
    // panel in its loading phase long enough to be checked.
    lichess.replies[firstPath] = {200, pgn, false, true};
    panel().setText("https://lichess.org/AbCd1234");
    EXPECT_TRUE(panel().canAnalyze());
    panel().analyze();
    EXPECT_EQ(panel().phase(), Phase::Loading);
    EXPECT_FALSE(panel().canAnalyze());
    EXPECT_EQ(panel().analyzeLabel(), qtr("Yuklanmoqda…"));
    ASSERT_TRUE(waitFor([&] { return lichess.heldCount() == 1; }));
    panel().analyze(); // disabled while loading
    EXPECT_EQ(lichess.requests.size(), 1);

    lichess.release();
    ASSERT_TRUE(waitFor([&] { return requests->count() == 1; }));
    const auto handOff = requests->takeFirst().at(0).value<ReviewHandOff>();
    EXPECT_EQ(handOff.caption, QString::fromUtf8("Lichess \u00B7 2024.05.01"));
    EXPECT_EQ(handOff.white.name, "Ann");
    EXPECT_EQ(handOff.game.moves().size(), 3u);
    ASSERT_TRUE(handOff.imported);
    EXPECT_EQ(handOff.imported->source, (ImportSource{ImportSource::Kind::lichess, "AbCd1234"}));
    EXPECT_EQ(panel().phase(), Phase::Idle);
    // The fetched game goes straight to the review: the panel keeps the link and loads nothing.
    EXPECT_FALSE(screen->reviewBoard()->hasLoadedGame());
    EXPECT_EQ(panel().text(), "https://lichess.org/AbCd1234");
}

TEST_F(LinkImportTest, FailuresShowTheImportersMessage)
{
    panel().setText("https://lichess.org/AbCd1234"); // no reply configured: 404
    panel().analyze();
    ASSERT_TRUE(waitFor([&] { return panel().phase() != Phase::Loading; }));
    EXPECT_EQ(panel().failureMessage(), GameImportError(Kind::notFound).description());
    EXPECT_EQ(panel().text(), "https://lichess.org/AbCd1234");

    panel().setText("http://example.com/x");
    panel().analyze();
    ASSERT_TRUE(waitFor([&] { return panel().phase() != Phase::Loading; }));
    EXPECT_EQ(panel().failureMessage(), GameImportError(Kind::unrecognizedLink).description());

    lichess.replies[firstPath] = {200, {}, true};
    panel().setText("lichess.org/AbCd1234");
    panel().analyze();
    // Two requests are the 404 above and this one; the unknown host was refused without asking the
    // server. The clock may only be advanced once the request is under way, or the timeout would
    // have nothing to end.
    ASSERT_TRUE(waitFor([&] { return !lichess.requests.isEmpty() && lichess.requests.size() == 2; }));
    clock.advance(URLSessionFetcher::timeout);
    ASSERT_TRUE(waitFor([&] { return panel().phase() != Phase::Loading; }));
    EXPECT_EQ(panel().phase(), Phase::Failed);
    // Only the first ten characters are compared, because the rest of a network message may carry
    // a detail of the failure.
    EXPECT_TRUE(panel().failureMessage().startsWith(GameImportError(Kind::network, {}).description().left(10)));
    EXPECT_EQ(requests->count(), 0);
}

TEST_F(LinkImportTest, EditingTheTextDropsTheAnswerOfTheImportUnderWay)
{
    lichess.replies[firstPath] = {200, pgn, false, true};
    lichess.replies[secondPath] = {200, otherPgn, false, true};
    panel().setText("https://lichess.org/AbCd1234");
    panel().analyze();
    ASSERT_TRUE(waitFor([&] { return lichess.heldCount() == 1; }));

    // Changing the text frees the panel at once, without waiting for the first answer, so a second
    // import can start beside it.
    panel().setText("https://lichess.org/EfGh5678");
    EXPECT_EQ(panel().phase(), Phase::Idle);
    EXPECT_TRUE(panel().canAnalyze());
    panel().analyze();
    ASSERT_TRUE(waitFor([&] { return lichess.heldCount() == 2; }));

    // Both answers go out together. Settling after the first signal gives the dropped one time to
    // show up wrongly as a second, and the name Cy tells which one got through.
    lichess.release();
    ASSERT_TRUE(waitFor([&] { return requests->count() == 1; }));
    settle();
    ASSERT_EQ(requests->count(), 1);
    EXPECT_EQ(requests->takeFirst().at(0).value<ReviewHandOff>().white.name, "Cy");

    // An import whose text was then edited into PGN changes nothing when it answers.
    panel().setText("https://lichess.org/AbCd1234");
    panel().analyze();
    ASSERT_TRUE(waitFor([&] { return lichess.heldCount() == 1; }));
    panel().setText(QString::fromLatin1(otherPgn));
    lichess.release();
    settle();
    EXPECT_EQ(requests->count(), 0);
    EXPECT_EQ(panel().phase(), Phase::Idle);
    // This name comes from the PGN typed in, which loads by itself. The late answer would have
    // brought Ann.
    EXPECT_EQ(screen->reviewBoard()->whiteName(), "Cy");
}

TEST_F(LinkImportTest, AnAnswerAfterTheScreenLeftOrWentAwayIsDropped)
{
    lichess.replies[firstPath] = {200, pgn, false, true};
    panel().setText("https://lichess.org/AbCd1234");
    panel().analyze();
    ASSERT_TRUE(waitFor([&] { return lichess.heldCount() == 1; }));
    // Hiding the screen drops the import but keeps the link, so the same text can be analysed
    // again below.
    screen->hidden();
    EXPECT_EQ(panel().phase(), Phase::Idle);
    lichess.release();
    settle();
    EXPECT_EQ(requests->count(), 0);

    panel().analyze();
    ASSERT_TRUE(waitFor([&] { return lichess.heldCount() == 1; }));
    // The spy watches the screen and goes first. The answer then arrives with no screen left, and
    // getting past settle() without a crash is the whole check.
    requests.reset();
    screen.reset();
    lichess.release();
    settle();
    SUCCEED();
}

} // namespace
