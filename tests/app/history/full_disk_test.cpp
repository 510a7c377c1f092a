// Saved data on a filesystem that runs out of space or cannot be written: each case runs in a child
// of this program on a private 64 KiB tmpfs (support/private_tmpfs.h), so the disk really is full.
#include "app/history/game_history.h"
#include "common/data_file.h"
#include "common/language.h"
#include "common/settings.h"
#include "common/storage_notice.h"
#include "history_test_support.h"
#include "support/private_tmpfs.h"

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

using test::privateTmpfs;
using Filler = test::DiskFiller;

QString tmpfs()
{
    return privateTmpfs();
}

#define TEST_ON_FULL_DISK() TEST_ON_PRIVATE_TMPFS()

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
        // What the result card of the game just recorded says.
        EXPECT_EQ(history.unsavedNotice(),
                  qtr("Oxirgi o'zgarishlar diskka yozilmadi: disk to'lgan yoki papkaga yozib bo'lmaydi. O'yinlar ilova yopilguncha shu yerda turadi."));
        EXPECT_EQ(notices.count(), 1); // told once, not at every failed write
        // A fresh profile on the same full disk writes no empty file.
        GameHistory fresh(QDir(tmpfs()).filePath(QStringLiteral("fresh.json")));
        fresh.record(savedGame(4));
        EXPECT_FALSE(QFile::exists(QDir(tmpfs()).filePath(QStringLiteral("fresh.json"))));
    }
    history.record(savedGame(5));
    EXPECT_FALSE(history.lastSaveFailed());
    EXPECT_TRUE(history.notice().isEmpty());
    EXPECT_TRUE(history.unsavedNotice().isEmpty());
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
        // What the settings screen says at once.
        EXPECT_EQ(notice.settingsText(),
                  qtr("Sozlamalar va o'quv natijalari diskka yozilmadi: disk to'lgan yoki papkaga yozib bo'lmaydi. Ular ilova yopilguncha amal qiladi."));
        EXPECT_TRUE(bytesOf(path).contains("welcome.answer=guest"));
        EXPECT_EQ(settings.text(QStringLiteral("learning.progress.v1")), QString(3000, u'p')); // held in memory
    }
    settings.setText(QStringLiteral("tolvera.guestChosen"), QStringLiteral("true"));
    EXPECT_TRUE(notice.text().isEmpty());
    EXPECT_TRUE(notice.settingsText().isEmpty());
    EXPECT_EQ(Settings(path).text(QStringLiteral("learning.progress.v1")), QString(3000, u'p'));

    // A folder that cannot be written is told at the first change, not found out at the next start.
    Settings readOnly(QDir(tmpfs()).filePath(QStringLiteral("ro/settings.ini")));
    readOnly.setBoolean(QStringLiteral("sounds.enabled"), false);
    EXPECT_FALSE(notice.text().isEmpty());
}
