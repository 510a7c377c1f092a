// Saved data on a filesystem that runs out of space or cannot be written: each case runs in a child
// of this program with a private mount namespace holding a 64 KiB tmpfs (root, or an unprivileged
// user namespace), so the disk really is full.
#include "app/history/game_history.h"
#include "common/data_file.h"
#include "common/settings.h"
#include "common/storage_notice.h"
#include "history_test_support.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <unistd.h>

using namespace tolvera;
using test::savedGame;

namespace {

constexpr int skipCode = 77;

QString tmpfs()
{
    return qEnvironmentVariable("TOLVERA_TMPFS");
}

// Runs the current test again in a child whose TOLVERA_TMPFS is a fresh 64 KiB tmpfs with a
// read-only tmpfs at "ro" inside it, and takes over the child's verdict.
void runInTmpfs()
{
    const QString unshare = QStandardPaths::findExecutable(QStringLiteral("unshare"));
    if (unshare.isEmpty())
        GTEST_SKIP() << "no unshare (util-linux) here";
    QTemporaryDir mount;
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    const QString filter = QStringLiteral("--gtest_filter=%1.%2").arg(info->test_suite_name(), info->name());
    QProcess child;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("TOLVERA_TMPFS"), mount.path());
    child.setProcessEnvironment(env);
    child.setProcessChannelMode(QProcess::MergedChannels);
    const QString script = QStringLiteral(
        "mount -t tmpfs -o size=64k tmpfs \"$1\" && mkdir \"$1/ro\" && mount -t tmpfs -o ro,size=4k tmpfs \"$1/ro\" "
        "|| exit %1; shift; exec \"$@\"").arg(skipCode);
    child.start(unshare, {geteuid() == 0 ? QStringLiteral("-m") : QStringLiteral("-rm"), QStringLiteral("sh"),
                          QStringLiteral("-c"), script, QStringLiteral("sh"), mount.path(),
                          QCoreApplication::applicationFilePath(), filter});
    if (!child.waitForFinished(60000))
        ADD_FAILURE() << "the child did not finish";
    const QByteArray output = child.readAll();
    if (child.exitCode() == skipCode || output.contains("Operation not permitted"))
        GTEST_SKIP() << "no private tmpfs here: " << output.constData();
    EXPECT_EQ(child.exitCode(), 0) << output.constData();
    EXPECT_TRUE(output.contains("[  PASSED  ] 1 test")) << output.constData();
}

#define TEST_ON_FULL_DISK()   \
    if (tmpfs().isEmpty()) {  \
        runInTmpfs();         \
        return;               \
    }

// Takes every free byte of the tmpfs.
class Filler {
public:
    Filler() : m_file(QDir(tmpfs()).filePath(QStringLiteral("filler")))
    {
        m_file.open(QIODevice::WriteOnly);
        const QByteArray block(512, 'x');
        while (m_file.write(block) == block.size() && m_file.flush()) {
        }
        m_file.close();
    }
    ~Filler() { m_file.remove(); }
    Filler(const Filler&) = delete;
    Filler& operator=(const Filler&) = delete;

private:
    QFile m_file;
};

QByteArray bytesOf(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

std::vector<SavedGame> gamesOnDisk(const QString& path)
{
    return HistoryFile::decode(bytesOf(path)).games;
}

} // namespace

TEST(FullDisk, AFailedWriteKeepsTheOldFileAndSaysSo)
{
    TEST_ON_FULL_DISK();
    const QString path = QDir(tmpfs()).filePath(QStringLiteral("data.json"));
    ASSERT_TRUE(writeWholeFile(path, "old"));
    {
        Filler full;
        EXPECT_FALSE(writeWholeFile(path, QByteArray(3000, 'n')));
        EXPECT_FALSE(writeWholeFile(path, "new")); // small enough to sit in a buffer until commit
        EXPECT_EQ(bytesOf(path), "old");
        EXPECT_FALSE(writeWholeFile(QDir(tmpfs()).filePath(QStringLiteral("fresh.json")), "new"));
        EXPECT_FALSE(QFile::exists(QDir(tmpfs()).filePath(QStringLiteral("fresh.json"))));
    }
    EXPECT_TRUE(writeWholeFile(path, "new"));
    EXPECT_EQ(bytesOf(path), "new");
    // Nothing left behind: no temporary files, no lock files.
    EXPECT_EQ(QDir(tmpfs()).entryList(QDir::Files), QStringList{QStringLiteral("data.json")});
}

TEST(FullDisk, SavedGamesSurviveAndComeBackWhenThereIsSpace)
{
    TEST_ON_FULL_DISK();
    const QString path = QDir(tmpfs()).filePath(QStringLiteral("history.json"));
    GameHistory history(path);
    const SavedGame first = savedGame(1);
    history.record(first);
    ASSERT_EQ(gamesOnDisk(path).size(), 1u);
    {
        Filler full;
        QSignalSpy notices(&history, &GameHistory::noticeChanged);
        history.record(savedGame(2));
        history.record(savedGame(3));
        EXPECT_EQ(gamesOnDisk(path), std::vector<SavedGame>{first});
        EXPECT_EQ(history.count(), 3);
        EXPECT_TRUE(history.lastSaveFailed());
        EXPECT_FALSE(history.notice().isEmpty());
        EXPECT_EQ(notices.count(), 1); // told once, not at every failed write
        // A fresh profile on the same full disk writes no empty file.
        GameHistory fresh(QDir(tmpfs()).filePath(QStringLiteral("fresh.json")));
        fresh.record(savedGame(4));
        EXPECT_FALSE(QFile::exists(QDir(tmpfs()).filePath(QStringLiteral("fresh.json"))));
    }
    history.record(savedGame(5));
    EXPECT_FALSE(history.lastSaveFailed());
    EXPECT_TRUE(history.notice().isEmpty());
    EXPECT_EQ(GameHistory(path).count(), 4);
}

TEST(FullDisk, SettingsKeepTheirFileAndValuesAndTellTheFailure)
{
    TEST_ON_FULL_DISK();
    StorageNotice& notice = StorageNotice::shared();
    const QString path = QDir(tmpfs()).filePath(QStringLiteral("settings.ini"));
    Settings settings(path);
    settings.setText(QStringLiteral("welcome.answer"), QStringLiteral("guest"));
    ASSERT_TRUE(notice.text().isEmpty());
    {
        Filler full;
        settings.setText(QStringLiteral("learning.progress.v1"), QString(3000, u'p'));
        EXPECT_FALSE(notice.text().isEmpty());
        EXPECT_TRUE(bytesOf(path).contains("welcome.answer=guest"));
        EXPECT_EQ(settings.text(QStringLiteral("learning.progress.v1")), QString(3000, u'p')); // held in memory
    }
    settings.setText(QStringLiteral("tolvera.guestChosen"), QStringLiteral("true"));
    EXPECT_TRUE(notice.text().isEmpty());
    EXPECT_EQ(Settings(path).text(QStringLiteral("learning.progress.v1")), QString(3000, u'p'));

    // A folder that cannot be written is told at the first change, not found out at the next start.
    Settings readOnly(QDir(tmpfs()).filePath(QStringLiteral("ro/settings.ini")));
    readOnly.setBoolean(QStringLiteral("sounds.enabled"), false);
    EXPECT_FALSE(notice.text().isEmpty());
}
