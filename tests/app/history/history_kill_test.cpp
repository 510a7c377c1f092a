#include "app/history/history_file.h"

#include <QProcess>
#include <QRandomGenerator>
#include <QSet>
#include <QTemporaryDir>
#include <QThread>

#include <gtest/gtest.h>

using namespace tolvera;

namespace {

// The last count the writer reported as saved before it died.
int lastReported(const QByteArray& output)
{
    int last = 0;
    // Only whole lines: a line cut by the kill was never finished.
    const QList<QByteArray> lines = output.split('\n');
    for (qsizetype i = 0; i + 1 < lines.size(); ++i)
        last = lines[i].toInt();
    return last;
}

} // namespace

// A writer killed at any moment leaves a readable file holding at least what its last finished
// save wrote, never a cut or empty one.
TEST(HistoryKillTest, AKilledWriterNeverLeavesAShorterOrBrokenFile)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("history.json");
    QRandomGenerator random(20261216);
    int floor = 0;
    for (int round = 0; round < 40; ++round) {
        QProcess writer;
        writer.start(QStringLiteral(TOLVERA_HISTORY_WRITER), {path});
        ASSERT_TRUE(writer.waitForStarted());
        ASSERT_TRUE(writer.waitForReadyRead(10000));
        QThread::usleep(random.bounded(1, 30000));
        writer.kill();
        ASSERT_TRUE(writer.waitForFinished(10000));
        const int reported = lastReported(writer.readAllStandardOutput());
        ASSERT_GT(reported, 0);

        const HistoryFile::Loaded loaded = HistoryFile::read(path);
        ASSERT_FALSE(loaded.contents.damaged) << "round " << round;
        const int stored = int(loaded.contents.games.size());
        EXPECT_GE(stored, reported) << "round " << round;
        EXPECT_GE(stored, floor) << "round " << round;
        floor = stored;
    }
    EXPECT_FALSE(QFile::exists(path + ".unreadable"));
}

// Two copies of the program sharing one data folder, both recording at once: every game of each
// ends up in the file, once.
TEST(HistoryKillTest, TwoWritersAtOnceKeepEveryGame)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("history.json");
    constexpr int each = 60;
    QProcess first;
    QProcess second;
    first.start(QStringLiteral(TOLVERA_HISTORY_WRITER), {path, QString::number(each)});
    second.start(QStringLiteral(TOLVERA_HISTORY_WRITER), {path, QString::number(each)});
    for (QProcess* writer : {&first, &second}) {
        ASSERT_TRUE(writer->waitForFinished(60000));
        EXPECT_EQ(writer->exitCode(), 0);
    }
    const HistoryFile::Loaded loaded = HistoryFile::read(path);
    ASSERT_FALSE(loaded.contents.damaged);
    QSet<QUuid> ids;
    for (const SavedGame& game : loaded.contents.games)
        ids.insert(game.id);
    EXPECT_EQ(loaded.contents.games.size(), std::size_t(2 * each));
    EXPECT_EQ(ids.size(), 2 * each);
}
