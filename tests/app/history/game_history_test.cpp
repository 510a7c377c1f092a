/*
 * Runs GameHistory against real files in a temporary folder and compares three things: the list in
 * memory, the gamesChanged signal and the bytes on disk. Recording puts a game at the front,
 * merging sorts by date, and both save the whole list, so the tests follow order and length
 * through each path. Later cases damage or block the file, or open two stores on it, to show what
 * a write may replace. The file is read back through HistoryFile rather than through the store
 * under test.
 */
#include "app/history/game_history.h"
#include "common/language.h"
#include "history_test_support.h"
#include "support/unreadable_file.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <gtest/gtest.h>


using namespace tolvera;
using test::savedGame;

namespace {

// GoogleTest builds a new fixture for each test, so each starts with an empty folder that is
// deleted afterwards.
class GameHistoryTest : public ::testing::Test {
protected:
    [[nodiscard]] QString path() const { return dir.filePath("history.json"); }

    // A file that is missing or cannot be opened gives empty bytes, just as an empty file does;
    // tests that care about the difference ask QFile::exists.
    [[nodiscard]] QByteArray fileBytes(const QString& name) const
    {
        QFile file(name);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }
    // Replaces the whole content. The file is closed on return, so a store opened next sees all
    // the bytes.
    void writeFile(const QString& name, const QByteArray& bytes) const
    {
        QFile file(name);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }
    [[nodiscard]] std::vector<SavedGame> onDisk() const { return HistoryFile::decode(fileBytes(path())).games; }

    // Dates fall by one minute per game: a count of 3 gives minutes 100000, 99999 and 99998. The
    // list is thus already in the order a merge would produce.
    static std::vector<SavedGame> gamesNewestFirst(int count, int newestMinute = 100000)
    {
        std::vector<SavedGame> games;
        for (int i = 0; i < count; ++i)
            games.push_back(savedGame(newestMinute - i));
        return games;
    }

    QTemporaryDir dir;
};

} // namespace

TEST_F(GameHistoryTest, RecordsSaveTheWholeListAndLoadBackInFileOrder)
{
    const SavedGame older = savedGame(0);
    const SavedGame newer = savedGame(10, std::nullopt);
    {
        GameHistory history(path());
        EXPECT_FALSE(QFile::exists(path())); // loading never writes
        QSignalSpy changed(&history, &GameHistory::gamesChanged);
        history.record(newer);
        history.record(older); // at the front whatever its date
        EXPECT_EQ(changed.count(), 2);
        EXPECT_EQ(history.games(), (std::vector<SavedGame>{older, newer}));
        EXPECT_EQ(onDisk(), history.games());
        EXPECT_FALSE(fileBytes(path()).contains('\n'));
    }
    // The first store is gone by now, so this order comes from the file. The older game stays in
    // front: loading does not sort by date.
    GameHistory reloaded(path());
    EXPECT_EQ(reloaded.games(), (std::vector<SavedGame>{older, newer}));
    EXPECT_EQ(reloaded.count(), 2);
}

TEST_F(GameHistoryTest, RecordingAndMergingCutTheListToTheLimitButLoadingDoesNot)
{
    writeFile(path(), HistoryFile::encode(gamesNewestFirst(350)));
    GameHistory history(path());
    EXPECT_EQ(history.count(), 350);

    // The game at minute 99651. Recording makes 351 games and the cut to 300 goes by place in the
    // list, so this one falls off the end while the new game stays in front despite having the
    // oldest date.
    const SavedGame last = history.games().back();
    const SavedGame fresh = savedGame(-5);
    history.record(fresh);
    ASSERT_EQ(history.count(), GameHistory::limit);
    EXPECT_EQ(history.games().front(), fresh);
    EXPECT_EQ(history.find(last.id), nullptr);
    EXPECT_EQ(onDisk().size(), 300u);

    // A merged game newer than all stays, the oldest beyond 300 go.
    const SavedGame newest = savedGame(200000);
    history.merge({newest});
    EXPECT_EQ(history.count(), GameHistory::limit);
    EXPECT_EQ(history.games().front(), newest);
    EXPECT_EQ(history.find(fresh.id), nullptr); // dated oldest, sorted to the end and cut
}

TEST_F(GameHistoryTest, MergeAddsUnknownGamesSortedByDateAndStable)
{
    GameHistory history(path());
    const SavedGame a = savedGame(30);
    const SavedGame b = savedGame(10);
    history.record(b);
    history.record(a);

    // Same date as b but an id of its own, so the merge treats it as a new game.
    SavedGame sameDateAsB = savedGame(10);
    const SavedGame oldest = savedGame(0);
    QSignalSpy changed(&history, &GameHistory::gamesChanged);
    history.merge({oldest, sameDateAsB, a, sameDateAsB});
    // One signal for the whole batch, although three entries were added and the known game a was
    // skipped.
    EXPECT_EQ(changed.count(), 1);
    // Stored b stays ahead of the incoming game with its date; a repeated new id is taken twice.
    EXPECT_EQ(history.games(), (std::vector<SavedGame>{a, b, sameDateAsB, sameDateAsB, oldest}));
    EXPECT_EQ(onDisk(), history.games());

    // Recording an old game at the front, then merging, sorts the whole list by date.
    const SavedGame ancient = savedGame(-100);
    history.record(ancient);
    history.merge({savedGame(20)});
    EXPECT_EQ(history.games().back(), ancient);
    // Comparing with > lets neighbours of equal date pass, which the three games at minute 10
    // need.
    EXPECT_TRUE(std::is_sorted(history.games().begin(), history.games().end(),
                               [](const SavedGame& x, const SavedGame& y) { return x.date > y.date; }));
}

TEST_F(GameHistoryTest, MergeOfKnownGamesChangesAndWritesNothing)
{
    GameHistory history(path());
    const SavedGame game = savedGame();
    history.record(game);
    // With the file gone, a write would show by bringing it back.
    QFile::remove(path());
    QSignalSpy changed(&history, &GameHistory::gamesChanged);
    history.merge({game, game});
    history.merge({});
    EXPECT_EQ(changed.count(), 0);
    EXPECT_FALSE(QFile::exists(path()));
}

TEST_F(GameHistoryTest, DeleteAndClearAlwaysWrite)
{
    GameHistory history(path());
    const SavedGame game = savedGame();
    history.record(game);
    history.record(game); // the same id twice: both stay, delete removes both
    QSignalSpy changed(&history, &GameHistory::gamesChanged);

    QFile::remove(path());
    // An unknown id still causes a write. Both games return to the new file, so a missing file is
    // not taken to mean that another store deleted them.
    history.remove(QUuid::createUuid());
    EXPECT_EQ(changed.count(), 1); // also when nothing was found
    EXPECT_EQ(onDisk().size(), 2u);

    // The id is passed as text this time, the other form remove accepts.
    history.remove(game.id.toString());
    EXPECT_TRUE(history.isEmpty());
    EXPECT_EQ(changed.count(), 2);

    QFile::remove(path());
    history.clear(); // already empty: nobody is told, the file still gets an empty array
    EXPECT_EQ(changed.count(), 2);
    EXPECT_EQ(fileBytes(path()), QByteArray("[]"));
}

TEST_F(GameHistoryTest, AssigningNotifiesOnlyOnARealChangeAndDoesNotSave)
{
    GameHistory history(path());
    QSignalSpy changed(&history, &GameHistory::gamesChanged);
    const auto games = gamesNewestFirst(3);
    history.setGames(games);
    // An equal list is no change, so the count stays at one.
    history.setGames(games);
    EXPECT_EQ(changed.count(), 1);
    EXPECT_FALSE(QFile::exists(path()));
}

TEST_F(GameHistoryTest, WithoutAFileTheStoreLivesInMemory)
{
    // No path means no file: recording, merging and removing work on the list alone.
    GameHistory history(std::nullopt);
    history.record(savedGame(1));
    history.merge({savedGame(2)});
    history.remove(QUuid::createUuid());
    EXPECT_EQ(history.count(), 2);
    EXPECT_TRUE(QDir(dir.path()).isEmpty());
}

TEST_F(GameHistoryTest, DefaultFileIsInTheApplicationDataFolder)
{
    const auto file = GameHistory::defaultFilePath();
    ASSERT_TRUE(file);
    EXPECT_EQ(QFileInfo(*file).fileName(), QStringLiteral("history.json"));
    EXPECT_EQ(QFileInfo(*file).absolutePath(), QStandardPaths::writableLocation(QStandardPaths::AppDataLocation));
    // The folder must already exist once the path has been handed out.
    EXPECT_TRUE(QFileInfo(QFileInfo(*file).absolutePath()).isDir());
}

TEST_F(GameHistoryTest, ABadRecordCostsThatRecordAndTheFileIsKeptAside)
{
    const auto games = gamesNewestFirst(3);
    QJsonArray array = QJsonDocument::fromJson(HistoryFile::encode(games)).array();
    QJsonObject bad = array[1].toObject();
    // The decoder does not accept half a second in a date, which spoils the middle record and
    // leaves its neighbours intact.
    bad.insert("date", "2026-03-05T10:00:00.5Z");
    array[1] = bad;
    const QByteArray damaged = QJsonDocument(array).toJson(QJsonDocument::Compact);
    writeFile(path(), damaged);

    GameHistory history(path());
    EXPECT_EQ(history.games(), (std::vector<SavedGame>{games[0], games[2]}));
    // Kept aside at once and said, before anything replaces the file.
    EXPECT_EQ(fileBytes(path() + ".unreadable"), damaged);
    // Loading copies the damaged file but leaves the original as it is; the first recording
    // replaces it.
    EXPECT_EQ(fileBytes(path()), damaged);
    EXPECT_TRUE(history.notice().contains(path() + ".unreadable"));

    history.record(savedGame(-1));
    // The two readable games and the new one.
    EXPECT_EQ(onDisk().size(), 3u);
    history.record(savedGame(-2)); // set aside once only
    EXPECT_FALSE(QFile::exists(path() + ".unreadable.2"));
}

TEST_F(GameHistoryTest, UnreadableFilesAreKeptAsideWithoutOverwritingEarlierCopies)
{
    const QByteArray first = "not json";
    const QByteArray second = "{\"an\": \"object, not an array\"}";
    writeFile(path() + ".unreadable", first);

    // Without its last 40 bytes the array is never closed, so no game can be read from it.
    const QByteArray cutInHalf = HistoryFile::encode(gamesNewestFirst(2)).chopped(40);
    // The first and third rounds meet bytes already kept in ".unreadable" and add no copy. The
    // second round creates ".unreadable.2" and the fourth ".unreadable.3".
    for (const QByteArray& bytes : {first, second, first, cutInHalf}) {
        writeFile(path(), bytes);
        GameHistory history(path());
        EXPECT_TRUE(history.isEmpty());
        EXPECT_FALSE(history.notice().isEmpty());
        // Replaces the damaged file with a list of one game, so the rounds do not add up and one
        // game is left at the end.
        history.record(savedGame());
    }
    EXPECT_EQ(fileBytes(path() + ".unreadable.3"), cutInHalf);
    EXPECT_EQ(fileBytes(path() + ".unreadable"), first);
    EXPECT_EQ(fileBytes(path() + ".unreadable.2"), second);
    EXPECT_FALSE(QFile::exists(path() + ".unreadable.4")); // the same bytes are not kept twice
    EXPECT_EQ(onDisk().size(), 1u);
}

// Two stores over one file stand for two copies of the program sharing a data folder: each write
// takes in the other's new games and drops what the other deleted, never bringing a game back.
TEST_F(GameHistoryTest, TwoStoresOnOneFileKeepEachOthersGamesAndDeletions)
{
    GameHistory a(path());
    GameHistory b(path());
    const SavedGame g1 = savedGame(1), g2 = savedGame(2), g3 = savedGame(3), g4 = savedGame(4), g5 = savedGame(5);
    a.record(g1);
    // Attached before b has written anything, so it also counts the change that brings in g1 from
    // the file.
    QSignalSpy bChanged(&b, &GameHistory::gamesChanged);
    b.record(g2);
    EXPECT_EQ(onDisk(), (std::vector<SavedGame>{g2, g1}));
    EXPECT_EQ(b.games(), onDisk());
    EXPECT_EQ(bChanged.count(), 2); // the recording, then the other's game
    a.record(g3);
    EXPECT_EQ(onDisk(), (std::vector<SavedGame>{g3, g2, g1}));
    a.remove(g2.id);
    // b still holds g2, which was in the file at b's last write and is missing now. That marks it
    // as deleted, so b drops it, while g3, new to b, is taken in.
    b.record(g4);
    EXPECT_EQ(onDisk(), (std::vector<SavedGame>{g4, g3, g1}));
    EXPECT_EQ(b.games(), onDisk());
    b.clear();
    // a still holds g3 and g1, but the file b cleared no longer has them, so g5 is written alone.
    a.record(g5);
    EXPECT_EQ(onDisk(), std::vector<SavedGame>{g5});
    // A damaged file says nothing about deletions: what the store holds stays, the bytes go aside.
    writeFile(path(), "[{\"cut");
    // g1 was deleted earlier but comes in as a new recording, and g5 stays because the damaged
    // file cannot show that it was removed.
    a.record(g1);
    EXPECT_EQ(onDisk(), (std::vector<SavedGame>{g1, g5}));
    EXPECT_EQ(fileBytes(path() + ".unreadable"), "[{\"cut");
    // The lock taken around a write must not outlive it.
    EXPECT_FALSE(QFile::exists(path() + ".lock"));
}

TEST_F(GameHistoryTest, AFileThatCannotBeOpenedIsNeverReplaced)
{
    writeFile(path(), HistoryFile::encode(gamesNewestFirst(2)));
    {
        test::UnreadableFile unreadable(path());
        // Where the file opens regardless, this situation cannot be staged, so the test is skipped
        // rather than failed.
        if (!unreadable.holds())
            GTEST_SKIP() << "every file opens here";
        GameHistory history(path());
        history.record(savedGame());
        EXPECT_EQ(history.notice(),
                  qtr("Saqlangan o'yinlar faylini ochib bo'lmadi: u o'zgartirilmaydi va yangi o'yinlar unga yozilmaydi."));
    }
    // Read after the block has made the file accessible again: the two original games are there
    // and the recorded one is not.
    EXPECT_EQ(onDisk().size(), 2u);
    // Bytes that could not be read cannot be copied, so no file is set aside.
    EXPECT_TRUE(QDir(dir.path()).entryList({"history.json.unreadable*"}, QDir::Files).isEmpty());
}
