// The account-data sync of two devices of one account through the stand-in game server, on the
// virtual clock.
#include "app/account/account_data_sync.h"

#include "app/engineservice/review_cache.h"
#include "app/history/game_history.h"
#include "common/settings.h"
#include "content/progress_store.h"
#include "core/game.h"
#include "game_server.h"
#include "online/credential_store.h"
#include "online/online_client.h"
#include "support/server_reads.h"
#include "support/virtual_clock.h"

#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>

using namespace tolvera;

namespace {

// Plays the shortest possible mate, won by Black. The minutes move the game's time on from 10:00
// UTC, so foolsMate(30) is stamped 10:30 and differs from foolsMate(0).
SavedGame foolsMate(int minutes)
{
    Game game;
    for (const auto san : {"f3", "e5", "g4", "Qh4#"})
        game.playSan(san);
    const QDateTime base(QDate(2026, 3, 5), QTime(10, 0), Qt::UTC);
    return SavedGame::make(game, u"Ali"_qs, u"Vali"_qs, 1200, 1350, u"0-1"_qs, u"Botga qarshi"_qs,
                           base.addSecs(qint64(minutes) * 60), true);
}

LearningProgress solved(const QString& puzzle)
{
    LearningProgress progress;
    progress.solvedPuzzleIDs.insert(puzzle);
    return progress;
}

class AccountDataSyncTest : public ::testing::Test {
protected:
    // The member order counts: destruction runs backwards, so the sync ends before the client, and
    // both end before the stores they work on.
    struct Device {
        QTemporaryDir dir;
        Settings settings{dir.filePath(u"s.ini"_qs)};
        // A fixed day keeps the progress independent of the date the test runs on.
        ProgressStore progress{settings, [] { return QDate(2026, 3, 5); }};
        GameHistory history{std::nullopt};
        ReviewCache reviews{QString()};
        MemoryCredentialStore store;
        std::unique_ptr<OnlineClient> client;
        std::unique_ptr<AccountDataSync> sync;
    };

    void SetUp() override { ASSERT_TRUE(server.listen(0)); }
    void TearDown() override
    {
        // Devices go first, while the clock and the server they use still stand. The hour then
        // lets waits left on the clock run out before the fixture itself is destroyed.
        devices.clear();
        clock.advance(std::chrono::hours(1));
    }

    Device& device()
    {
        // Held by pointer, so a reference handed out earlier stays valid when a later device makes
        // the vector grow.
        auto& d = *devices.emplace_back(std::make_unique<Device>());
        d.client = std::make_unique<OnlineClient>(QUrl(u"ws://127.0.0.1:%1"_qs.arg(server.port())), u"Ali"_qs,
                                                  OnlineClient::defaultConnectTimeout, d.store, clock);
        d.sync = std::make_unique<AccountDataSync>(*d.client, d.progress, d.history, d.reviews, clock);
        return d;
    }

    // Signs in and waits for the server's copy to come down (which starts the wait for an upload).
    static void signIn(Device& d, const AuthRequest& auth)
    {
        d.client->signIn(auth, u"Ali"_qs);
        // This waits in real time while the virtual clock stands still, so the upload delay can't
        // run out here. A failed ASSERT leaves only this helper, not the test that called it.
        ASSERT_TRUE(QTest::qWaitFor([&] { return d.client->account() && d.sync->isUploadPending(); }, 30000));
    }

    // Uploads the server has read, once it has read everything the connected devices sent.
    int uploads()
    {
        // A message already sent may still be on its way, and counting too early would miss it.
        // The count runs over the devices together since the start of the test, so tests compare
        // it with an earlier value.
        for (const auto& d : devices) {
            if (d->client->isConnected())
                EXPECT_TRUE(test::serverHasReadAll(server, *d->client));
        }
        return server.received<ClientMessage::SaveData>();
    }

    test::VirtualClock clock;
    GameServer server{clock};
    std::vector<std::unique_ptr<Device>> devices;
    // Both requests carry the same email and password, so the login reaches the account this one
    // creates; a test has to register first.
    const AuthRequest registration{AuthRequest::EmailRegister{u"ali@example.org"_qs, u"12345678"_qs, u"ali"_qs}};
    const AuthRequest login{AuthRequest::EmailLogin{u"ali@example.org"_qs, u"12345678"_qs}};
};

TEST_F(AccountDataSyncTest, OneUploadAfterTheLastChangeReachesTheOtherDeviceWithoutAnEcho)
{
    Device& a = device();
    signIn(a, registration);
    int before = uploads();
    clock.advance(std::chrono::milliseconds(1500));
    EXPECT_EQ(uploads(), before + 1) << "the server had nothing: this device's state goes up";

    before = uploads();
    a.history.record(foolsMate(0));
    clock.advance(std::chrono::milliseconds(1000));
    a.progress.merge(solved(u"p1"_qs));
    // By now 2400 ms have passed since the first change, more than the 1500 ms delay, but only
    // 1400 since the second. The next 100 ms complete the restarted wait: 1000 + 1500 = 2500.
    clock.advance(std::chrono::milliseconds(1400));
    EXPECT_EQ(uploads(), before) << "a change restarts the wait";
    clock.advance(std::chrono::milliseconds(100));
    EXPECT_EQ(uploads(), before + 1) << "one upload for the burst";
    clock.advance(std::chrono::milliseconds(3000));
    EXPECT_EQ(uploads(), before + 1);

    Device& b = device();
    // Recorded before the sign-in, so the download finds a local game it must not replace.
    b.history.record(foolsMate(30));
    signIn(b, login);
    EXPECT_EQ(b.history.count(), 2) << "the server's games are merged, never written over";
    EXPECT_TRUE(b.progress.progress().solvedPuzzleIDs.contains(u"p1"_qs));
    before = uploads();
    clock.advance(std::chrono::milliseconds(1500));
    EXPECT_EQ(uploads(), before + 1) << "the union goes back up";

    // A new device ends up with exactly the server's copy and sends nothing back.
    Device& c = device();
    // signIn() returns only once an upload wait has started, so this device has one too; when it
    // ends there is nothing new for the server, and nothing is sent.
    signIn(c, login);
    EXPECT_EQ(c.history.count(), 2);
    before = uploads();
    clock.advance(std::chrono::milliseconds(3000));
    EXPECT_EQ(uploads(), before) << "no echo of a download";

    // The same copy arriving again adds nothing.
    c.client->disconnect();
    // No request is passed: the client signs in again by itself, and the new upload wait shows
    // that the server's copy has come down once more.
    c.client->ensureConnected();
    ASSERT_TRUE(QTest::qWaitFor([&] { return c.client->isConnected() && c.sync->isUploadPending(); }, 30000));
    EXPECT_EQ(c.history.count(), 2);
    clock.advance(std::chrono::milliseconds(3000));
    EXPECT_EQ(uploads(), before) << "only the resumed sign-in, no upload";
}

TEST_F(AccountDataSyncTest, UnreadableDataMergesNothingAndSigningOutDropsThePendingUpload)
{
    Device& a = device();
    signIn(a, registration);
    // Lets the upload that follows a sign-in go out first, so the counts below concern only later
    // steps.
    clock.advance(std::chrono::milliseconds(1500));

    int before = uploads();
    // Well-formed JSON of the wrong shape: progress is a number. Nothing is merged from it, yet
    // the wait for an upload still starts.
    a.sync->apply(u"{\"progress\": 1}"_qs);
    EXPECT_EQ(a.history.count(), 0);
    clock.advance(std::chrono::milliseconds(1500));
    EXPECT_EQ(uploads(), before + 1) << "the local state goes up over what the server holds";
    a.history.record(foolsMate(0));
    clock.advance(std::chrono::milliseconds(1500));
    EXPECT_EQ(uploads(), before + 2);

    // Signed out during the wait: the change never goes anywhere, not to the next account either.
    a.progress.merge(solved(u"p9"_qs));
    a.client->signOut();
    EXPECT_FALSE(a.sync->isUploadPending());
    a.progress.merge(solved(u"p10"_qs));
    EXPECT_FALSE(a.sync->isUploadPending()) << "nothing is scheduled while signed out";
}

} // namespace
