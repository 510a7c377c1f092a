/*
 * Runs whole imports, from pasted text to parsed game or error, over real HTTP to two servers on
 * the loopback interface. The fixture writes the servers' addresses into temporary settings, and
 * import() builds an importer from them, starts a coroutine and pumps the Qt event loop until it
 * reports the end. Replies must be registered under their exact path before import() is called.
 * Time for the fetcher's timeout comes from a virtual clock, so a stalled reply fails without a
 * real wait.
 */
#include "common/settings.h"
#include "content/game_importer.h"
#include "support/loopback_http_server.h"
#include "support/virtual_clock.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QPointer>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <map>

using namespace tolvera;
using Kind = GameImportError::Kind;

namespace {

using FakeServer = test::LoopbackHttpServer;

// At most one of game and error is set. The done flag is separate, so that a run which never ended
// can be told from one that did.
struct Outcome {
    std::optional<ImportedGame> game;
    std::optional<GameImportError> error;
    bool done = false;
};

// The parameters are taken by value because the coroutine can suspend and go on after the caller's
// expression has ended, when references to temporaries would dangle. Only GameImportError is
// caught: any other exception would skip the done flag and leave the caller waiting until its time
// limit.
QCoro::Task<void> runImport(GameImporter importer, QString text, std::shared_ptr<Outcome> outcome)
{
    try {
        outcome->game = co_await importer.importGame(text);
    } catch (const GameImportError& error) {
        outcome->error = error;
    }
    outcome->done = true;
}

const QByteArray pgn = "[Event \"Casual\"]\n[White \"Ann\"]\n[Black \"Bo\"]\n\n1. e4 e5 2. Nf3 *\n";
// The query is part of the key, so a change in the export options the importer asks for makes
// these tests miss their reply.
const QByteArray lichessPath = "/game/export/AbCd1234?clocks=false&evals=false&opening=false&literate=false";

class GameImportHttpTest : public ::testing::Test {
protected:
    // The servers are declared after the settings but are already constructed when this body runs,
    // so their ports can be read here. The ports are known only at run time, which is why the
    // addresses go through settings.
    GameImportHttpTest() : settings(dir.filePath("settings.ini"))
    {
        for (const char* server : {"import.lichess", "import.other"}) {
            settings.setText(QString(server) + ".host", "127.0.0.1");
            settings.setText(QString(server) + ".scheme", "http");
            settings.setInteger(QString(server) + ".port", (QString(server) == "import.lichess" ? lichess : other).port());
        }
        settings.setText("import.other.domain", "games.example.test");
        settings.setText("import.other.name", "Games Example");
    }

    // Blocks until the import ends and returns a copy of its outcome. A smaller maxBody lets a
    // test reach the size limit with a short reply.
    Outcome import(const QString& text, qint64 maxBody = URLSessionFetcher::defaultMaxBody)
    {
        const GameImporter importer(std::make_shared<URLSessionFetcher>(clock, maxBody), ImportServers::fromSettings(settings));
        // Shared with the coroutine, so its target stays valid even if the loop below gives up
        // first.
        auto outcome = std::make_shared<Outcome>();
        auto task = runImport(importer, text, outcome);
        QElapsedTimer waited;
        waited.start();
        // The limit of ten seconds is real time and only keeps a hanging import from blocking the
        // test run. Fetcher timeouts follow the virtual clock instead.
        while (!outcome->done && waited.elapsed() < 10'000) {
            QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
            // The clock moves only once a server has received a request, so that the timeout
            // strikes a request in flight and not one still connecting.
            if (stallSeen())
                clock.advance(URLSessionFetcher::timeout);
        }
        EXPECT_TRUE(outcome->done);
        return *outcome;
    }

    // True when a server has a reply marked as stalled and has received some request. The
    // request's path is not compared, so a stalled reply should be the only one a test is waiting
    // for.
    bool stallSeen()
    {
        for (FakeServer* server : {&lichess, &other})
            for (const auto& [path, reply] : server->replies)
                if (reply.stall && !server->requests.isEmpty())
                    return true;
        return false;
    }

    // Must stay declared before settings, whose constructor takes a path inside this directory.
    QTemporaryDir dir;
    Settings settings;
    test::VirtualClock clock;
    FakeServer lichess;
    FakeServer other;
};

TEST_F(GameImportHttpTest, LichessGameIsFetchedFromOurOwnUrl)
{
    // The link carries outer spaces, a twelve-character id and a fragment. Only the first eight
    // characters, AbCd1234, may reach the request, which is built from the id and not copied from
    // the link.
    lichess.replies[lichessPath] = {200, pgn};
    const Outcome outcome = import("  https://lichess.org/AbCd1234wxyz#12  ");
    ASSERT_TRUE(outcome.game) << (outcome.error ? outcome.error->description().toStdString() : "");
    EXPECT_EQ(outcome.game->white.name, "Ann");
    EXPECT_EQ(outcome.game->source, (ImportSource{ImportSource::Kind::lichess, "AbCd1234"}));
    EXPECT_EQ(outcome.game->game.moves().size(), 3u);
    ASSERT_EQ(lichess.requests.size(), 1);
    const QByteArray request = lichess.requests.front();
    EXPECT_TRUE(request.startsWith("GET " + lichessPath + " HTTP/1.1")) << request.toStdString();
    EXPECT_TRUE(request.contains("User-Agent: Tolvera/0.1 (chess analysis app)"));
    EXPECT_TRUE(request.contains("Accept: application/x-chess-pgn"));
}

TEST_F(GameImportHttpTest, StatusCodesBecomeImportErrors)
{
    struct Case {
        int status;
        GameImportError expected;
    };
    // A 404 and a 403 have kinds of their own, while the others become network errors told apart
    // by their detail text. A 302 is reported like the 500, as a plain status.
    for (const Case& c : {Case{404, GameImportError(Kind::notFound)}, Case{403, GameImportError(Kind::unavailable)},
                          Case{429, GameImportError(Kind::network, "sörovlar juda köp, birozdan keyin qayta urinib köring")},
                          Case{500, GameImportError(Kind::network, "server javobi 500")},
                          Case{302, GameImportError(Kind::network, "server javobi 302")}}) {
        lichess.replies[lichessPath] = {c.status, "x"};
        const Outcome outcome = import("lichess.org/AbCd1234");
        EXPECT_EQ(outcome.error, c.expected) << c.status;
    }
    EXPECT_EQ(GameImportError(Kind::network, "sörovlar juda köp, birozdan keyin qayta urinib köring").description(),
              "Internetga ulanib bölmadi: sörovlar juda köp, birozdan keyin qayta urinib köring");
}

TEST_F(GameImportHttpTest, BadBodiesStalledAndOversizedRepliesFail)
{
    // The bytes ff and fe cannot occur in UTF-8. The transfer itself succeeds, so the error
    // concerns the content and is not a network error.
    lichess.replies[lichessPath] = {200, "[White \"\xff\xfe\"]\n\n1. e4 *"};
    EXPECT_EQ(import("lichess.org/AbCd1234").error, GameImportError(Kind::invalidMoves));

    // 4096 bytes against a limit of 1024: the oversized body ends as a network error and is never
    // judged as PGN.
    lichess.replies[lichessPath] = {200, QByteArray(4096, 'x')};
    const Outcome big = import("lichess.org/AbCd1234", 1024);
    ASSERT_TRUE(big.error);
    EXPECT_EQ(big.error->kind(), Kind::network);

    // The third field marks the reply as stalled, which makes import() advance the virtual clock
    // by the fetcher's timeout.
    lichess.replies[lichessPath] = {200, {}, true};
    const Outcome stalled = import("lichess.org/AbCd1234");
    ASSERT_TRUE(stalled.error);
    EXPECT_EQ(stalled.error->kind(), Kind::network);
}

TEST_F(GameImportHttpTest, SecondServerRecordIsFetchedAndRead)
{
    // The id from the pasted link is put into a different path, and the answer is JSON instead of
    // PGN. Its four move characters stand for e2e4 and e7e5.
    other.replies["/callback/live/game/123456"] = {
        200, R"({"game":{"moveList":"mC0K","pgnHeaders":{"White":"Ann","Black":"Bo","BlackElo":1400,"Result":"1-0"}}})"};
    const Outcome outcome = import("https://games.example.test/game/live/123456");
    ASSERT_TRUE(outcome.game) << (outcome.error ? outcome.error->description().toStdString() : "");
    EXPECT_EQ(outcome.game->black, (PlayerInfo{"Bo", 1400}));
    EXPECT_EQ(outcome.game->source.label(ImportServers::fromSettings(settings)), "Games Example");
    EXPECT_TRUE(other.requests.front().contains("Accept: application/json"));

    other.replies["/callback/live/game/123456"] = {200, "\xff\xfe not json"};
    EXPECT_EQ(import("https://games.example.test/game/live/123456").error, GameImportError(Kind::invalidMoves));
    // No reply is registered for this id, so the server's answer for unknown paths must come out
    // as notFound.
    EXPECT_EQ(import("https://games.example.test/game/live/999999").error, GameImportError(Kind::notFound));
    EXPECT_EQ(import(" \n ").error, GameImportError(Kind::empty));
}

TEST_F(GameImportHttpTest, PlainHttpOnlyReachesLoopbackHosts)
{
    // For a host that is not loopback the configured http is raised to https, so a settings
    // mistake cannot send requests in plain text. The loopback address keeps both its scheme and
    // its port, which the fixture relies on.
    ServerAddress remote{"lichess.org", "http", 8080};
    EXPECT_EQ(remote.url("/x").scheme(), "https");
    ServerAddress local{"127.0.0.1", "http", 1234};
    EXPECT_EQ(local.url("/x").toString(), "http://127.0.0.1:1234/x");
    EXPECT_EQ(ImportServers::defaults().lichess.url("/game/export/a").toString(), "https://lichess.org/game/export/a");
}

} // namespace
