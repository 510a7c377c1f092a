/*
 * Drives AccountSync with a clock moved by hand and a local snapshot the tests swap at will, and
 * records each upload it asks for. An upload needs an account, that account's data received first,
 * a snapshot that differs from what the server has, and a quiet wait.
 */
#include "app/account/account_sync.h"

#include "support/virtual_clock.h"

#include <QSignalSpy>

#include <gtest/gtest.h>

using namespace tolvera;

namespace {

// Members are built in order: sync needs the clock, and the spy needs sync. The snapshot is read
// through the callback, so assigning to local is enough to change it.
struct SyncFixture {
    test::VirtualClock clock;
    std::optional<QString> local = u"A-local"_qs;
    AccountSync sync{clock, [this] { return local; }};
    QSignalSpy uploads{&sync, &AccountSync::uploadRequested};

    QStringList sent()
    {
        QStringList texts;
        for (const auto& args : uploads)
            texts.append(args.at(0).toString());
        return texts;
    }
};

} // namespace

TEST(AccountSync, UploadsOnceAfterTheQuietWaitAndNeverEchoesADownload)
{
    SyncFixture f;
    f.sync.setAccount(u"A"_qs);
    f.sync.localChanged();
    f.clock.advance(Millis(5000));
    EXPECT_TRUE(f.sent().isEmpty()) << "nothing goes up before the account's own data came down";

    f.local = u"server"_qs;
    f.sync.dataReceived(u"server"_qs);
    f.clock.advance(Millis(5000));
    EXPECT_TRUE(f.sent().isEmpty()) << "merged state equal to the download is not sent back";

    f.local = u"v2"_qs;
    f.sync.localChanged();
    f.clock.advance(Millis(1000));
    f.sync.localChanged();
    f.clock.advance(Millis(1000));
    EXPECT_TRUE(f.sent().isEmpty());
    // The second change restarted the wait: 2000 ms after the first, only 1000 had passed since
    // the last. At 1600 the upload is due, and goes out once.
    f.clock.advance(Millis(600));
    EXPECT_EQ(f.sent(), QStringList{u"v2"_qs});

    f.sync.localChanged();
    f.clock.advance(Millis(2000));
    EXPECT_EQ(f.sent(), QStringList{u"v2"_qs}) << "unchanged since the last upload";
}

TEST(AccountSync, SigningOutKeepsTheOldAccountsDataFromTheNextAccount)
{
    SyncFixture f;
    f.sync.setAccount(u"A"_qs);
    // No stored data still counts as an answer and opens the way for uploads.
    f.sync.dataReceived(std::nullopt);
    f.sync.localChanged();
    f.sync.setAccount(QString());
    f.clock.advance(Millis(2000));
    EXPECT_TRUE(f.sent().isEmpty()) << "a wait begun for A ends silently after sign-out";

    f.sync.setAccount(u"B"_qs);
    f.sync.localChanged();
    f.clock.advance(Millis(2000));
    EXPECT_TRUE(f.sent().isEmpty()) << "B gets nothing until its own data came down";

    f.local = u"B-merged"_qs;
    // The merge differs from the download, so it goes up without a localChanged() call.
    f.sync.dataReceived(u"B-server"_qs);
    f.clock.advance(Millis(2000));
    EXPECT_EQ(f.sent(), QStringList{u"B-merged"_qs});
}

TEST(AccountSync, NothingWithoutAnAccountOrASnapshot)
{
    SyncFixture f;
    f.sync.localChanged();
    f.sync.dataReceived(u"x"_qs);
    EXPECT_FALSE(f.sync.isUploadPending());
    f.sync.setAccount(u"A"_qs);
    f.sync.dataReceived(std::nullopt);
    // The snapshot disappears during the wait, so there is nothing to send when it ends.
    f.local.reset();
    f.clock.advance(Millis(2000));
    EXPECT_TRUE(f.sent().isEmpty());
}
