/*
 * Exercises the store of reviewed games from both ends: its key and text formats alone, then a
 * cache object over a real JSON file in a temporary folder. Most tests store evaluations for a
 * made-up game and open a second cache on the same path to see what reached the disk. The file is
 * written on another thread, so a test calls waitForWrites or destroys the cache before it reads
 * back what was stored. Later tests damage, block or share the file, or kill a writing process.
 * Those that check the process-wide StorageNotice reset it first, so that what they read comes
 * from their own step.
 */
#include "app/engineservice/review_cache.h"
#include "common/language.h"
#include "common/storage_notice.h"
#include "engine/review_test_support.h"
#include "support/unreadable_file.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QThread>

#include <gtest/gtest.h>

#include <csignal>

using namespace tolvera;
using namespace tolvera::test;

namespace {

// A complete evaluation for every position: enough for the cache to take the game.
std::vector<PositionEvaluation> evalsFor(const Game& game, std::int64_t base = 10)
{
    // One entry per position, the start included, so a game of n plies gives n + 1 entries. Scores
    // rise by one from base: with base 10, entry 3 is 13 centipawns, which lets a test tell
    // entries and stores apart.
    std::vector<PositionEvaluation> out;
    for (std::size_t i = 0; i < game.positions().size(); ++i) {
        // Only a finished position has no legal move. Its entry stays without a best move here,
        // and tests that end in mate or stalemate overwrite it.
        const auto legal = game.positions()[i].legalMoves();
        PositionEvaluation e{EngineScore::makeCentipawns(base + std::int64_t(i)), std::nullopt, cp(3), {}};
        if (!legal.empty())
            e.bestMove = legal[0], e.pv = {legal[0]};
        out.push_back(e);
    }
    return out;
}

// Distinct games for n below 512: each bit picks how far one pawn goes.
Game gameNumber(int n)
{
    // Sixteen plies, a to h: bit k of n sends White's pawn on that file two squares instead of
    // one, and bit 8 does the same for Black's a-pawn. So 257, with bits 0 and 8 set, starts a4 a5
    // b3 b6. Numbers 512 apart give the same game and thus the same cache key.
    Game game;
    for (int k = 0; k < 8; ++k) {
        const std::string file(1, char('a' + k));
        // Shift binds tighter than &, and & tighter than && and ?:, so this reads ((n >> k) & 1),
        // and the next line k == 0 && ((n >> 8) & 1).
        game.playSan(file + (n >> k & 1 ? "4" : "3"));
        game.playSan(file + (k == 0 && n >> 8 & 1 ? "5" : "6"));
    }
    return game;
}

// The folder is declared before the path because the path's initializer asks it for its name. The
// clock starts at a fixed second and reaches a cache only through tick; a cache that is never
// ticked keeps its own clock.
struct CacheTest : ::testing::Test {
    QTemporaryDir dir;
    QString path = dir.filePath("reviews.json");
    QDateTime now = QDateTime::fromSecsSinceEpoch(1'700'000'000, Qt::UTC);
    // Gives the cache a frozen time one second after the last one. Dates are stored in whole
    // seconds, so stores made quickly on a real clock could share a date, and which game is the
    // oldest would be unclear.
    void tick(ReviewCache& cache)
    {
        now = now.addSecs(1);
        cache.setNow([t = now] { return t; });
    }
};

} // namespace

TEST(ReviewCacheKey, KnownKeysDependOnlyOnStartAndMoves)
{
    // Literal keys pin the format: "1." and 24 lower-case hex digits. If the hashing changed,
    // reviews already on disk would no longer be found.
    EXPECT_EQ(ReviewCache::key(Game()), "1.2092750072f75d1a700b6bf9");
    Game game = gameOf("e4 e5");
    EXPECT_EQ(ReviewCache::key(game), "1.a4f527c278a750749185e21a");
    // Resigning changes the outcome but neither the start nor the moves, so the key must stay.
    game.resign(PieceColor::white);
    EXPECT_EQ(ReviewCache::key(game), "1.a4f527c278a750749185e21a");
    EXPECT_TRUE(ReviewCache::isKey(ReviewCache::key(game)));
    // Each text breaks the format in its own way: nothing at all, no digits, another prefix,
    // capitals, 23 digits, 25 digits, and a slash, the character just before '0', which a range
    // check off by one would let through.
    for (const char* bad : {"", "1.", "2.a4f527c278a750749185e21a", "1.A4F527C278A750749185E21A",
                            "1.a4f527c278a750749185e21", "1.a4f527c278a750749185e21aa", "1.a4f527c278a75074918/e21a"})
        EXPECT_FALSE(ReviewCache::isKey(QString::fromLatin1(bad))) << bad;
}

TEST(ReviewCacheText, EvaluationsRoundTripAndBadTextsAreUnreadable)
{
    // The text is score, best move, second-best score, with m before a mate count. The line of
    // play is not in the text: decoding rebuilds it as the best move alone, which is why this one
    // holds just e2e4.
    const PositionEvaluation mate3{mate(3), uci("e2e4"), std::nullopt, {uci("e2e4")}};
    EXPECT_EQ(ReviewCache::decodeEvaluation("m3,e2e4,"), mate3);
    EXPECT_EQ(ReviewCache::encodeEvaluation(mate3), "m3,e2e4,");
    EXPECT_EQ(ReviewCache::decodeEvaluation("-140,,"), (PositionEvaluation{cp(-140), std::nullopt, std::nullopt, {}}));
    EXPECT_EQ(ReviewCache::decodeEvaluation("35,e2e4,12")->secondBest, cp(12));
    EXPECT_EQ(ReviewCache::decodeEvaluation("m-2,,")->best, mate(-2));
    // An empty evaluation is the empty text in both directions, not ",,"; a game ending in
    // stalemate relies on it.
    EXPECT_EQ(ReviewCache::encodeEvaluation(ReviewCache::emptyEvaluation()), "");
    EXPECT_EQ(ReviewCache::decodeEvaluation(""), ReviewCache::emptyEvaluation());
    // These fail on the number of commas, a square off the board, a mate without a count, a
    // leading blank or a fraction. One bad field makes the whole text unreadable.
    for (const char* bad : {"35,e2e4", "35,e2e4,12,7", "x,,", "35,e9e4,", "m,,", "35,e2e4,m", " 35,,", "35,,1.5"})
        EXPECT_FALSE(ReviewCache::decodeEvaluation(QString::fromLatin1(bad))) << bad;
}

TEST_F(CacheTest, StoresOnlyCompleteListsAndReadsThemBack)
{
    ReviewCache cache(path);
    const Game game = gameOf("e4 e5 Bc4 Nc6 Qh5 Nf6 Qxf7#");
    auto evals = evalsFor(game);
    // Seven plies make eight positions; seven entries are one too few, and the list is refused as
    // a whole.
    auto short1 = evals;
    short1.pop_back();
    cache.store(short1, game);
    EXPECT_EQ(cache.count(), 0);
    auto holed = evals;
    // Position 5 has legal moves, so an entry without a best move is a gap, and the seven good
    // entries are not stored either.
    holed[5].bestMove.reset();
    cache.store(holed, game);
    EXPECT_EQ(cache.count(), 0);

    evals.back() = *PositionEvaluation::terminal(game.position()); // mate: no best move needed
    cache.store(evals, game, QStringLiteral("meta"));
    ASSERT_TRUE(cache.evals(game));
    EXPECT_EQ(cache.meta(game), "meta");
    cache.waitForWrites();
    ReviewCache reloaded(path);
    const auto back = reloaded.evals(game);
    ASSERT_TRUE(back);
    EXPECT_EQ((*back)[3].best, evals[3].best);
    // Equal only because evalsFor gives a line of one move: a longer line would come back cut to
    // its first.
    EXPECT_EQ((*back)[3].pv, std::vector<Move>{*evals[3].bestMove});
    EXPECT_EQ(reloaded.meta(game), "meta");
}

TEST_F(CacheTest, StalemateEndStoredAsEmptyText)
{
    ReviewCache cache(path);
    // The queen on c7 takes every square from the king on a8 without giving check, so the game
    // ends and its last position has no score to store.
    const Game game = gameOf("Qc7", "k7/8/1K6/8/8/8/8/2Q5 w - - 0 1");
    ASSERT_TRUE(game.outcome());
    auto evals = evalsFor(game);
    evals.back() = ReviewCache::emptyEvaluation();
    cache.store(evals, game);
    cache.waitForWrites();
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const auto stored = QJsonDocument::fromJson(file.readAll()).object().value(ReviewCache::key(game)).toObject();
    // The empty text must keep its place in the array. Dropped, it would leave one text for two
    // positions, and the list would no longer be complete.
    EXPECT_EQ(stored.value("evals").toArray().last().toString(), "");
    EXPECT_EQ(cache.evals(game)->back(), ReviewCache::emptyEvaluation());
}

TEST_F(CacheTest, KeepsTheNewest150AndRefreshingKeepsAGame)
{
    ReviewCache cache(path);
    // A second apart, the games have a strict age order, with game 0 the oldest and the cache
    // exactly full.
    for (int i = 0; i < 150; ++i) {
        tick(cache);
        cache.store(evalsFor(gameNumber(i)), gameNumber(i));
    }
    ASSERT_EQ(cache.count(), 150);
    // After the refresh game 1 is the oldest, so storing game 150 drops that one and not game 0.
    // Were a refreshed game to keep its first date, game 0 would go instead.
    tick(cache);
    cache.store(evalsFor(gameNumber(0)), gameNumber(0)); // refreshed: now the newest
    tick(cache);
    cache.store(evalsFor(gameNumber(150)), gameNumber(150));
    EXPECT_EQ(cache.count(), 150);
    EXPECT_TRUE(cache.evals(gameNumber(0)));
    EXPECT_FALSE(cache.evals(gameNumber(1)));
    EXPECT_EQ(cache.snapshot().size(), 150);
    cache.waitForWrites();
    EXPECT_EQ(ReviewCache(path).count(), 150);
}

TEST_F(CacheTest, MergeTakesOnlyWellFormedNewGamesAndNeverReplaces)
{
    ReviewCache cache(path);
    const Game local = gameOf("e4 e5");
    cache.store(evalsFor(local), local, QStringLiteral("mine"));
    const QDateTime before = QFileInfo(path).lastModified();
    int changes = 0;
    // Set after the store, which itself calls the handler, so only a call made by merge could
    // raise the count.
    cache.setChangeHandler([&] { ++changes; });

    QHash<QString, QStringList> remote;
    remote.insert(ReviewCache::key(local), {"1,,", "2,,", "3,,"});                  // exists: kept as is
    remote.insert("1.0123456789abcdef01234567", {"35,e2e4,", "-10,e7e5,"});          // good
    remote.insert("2.0123456789abcdef01234567", {"35,e2e4,"});                       // other version
    remote.insert("1.0123456789ABCDEF01234567", {"35,e2e4,"});                       // upper case
    remote.insert("1.0123456789abcdef0123456/", {"35,e2e4,"});                       // not hex
    // This has exactly 24 characters after the prefix, so its length passes and only the check for
    // hex digits refuses it.
    remote.insert("1.../../../etc/passwd00000", {"35,e2e4,"});
    remote.insert("1.1111111111abcdef01234567", {"35,e2e4,", "35,e9e4,"});           // unreadable text
    remote.insert("1.2222222222abcdef01234567", {});                                 // empty
    remote.insert("1.3333333333abcdef01234567", QStringList(ReviewCache::maxEvaluationsPerGame + 1, "1,,"));
    cache.merge(remote);
    // The local game and the one well-formed remote game; one unreadable text is enough to refuse
    // its whole game.
    EXPECT_EQ(cache.count(), 2);
    EXPECT_EQ(cache.meta(local), "mine");
    EXPECT_EQ(cache.evals(local)->size(), 3u);
    EXPECT_EQ(changes, 0);
    cache.waitForWrites();
    EXPECT_TRUE(ReviewCache(path).snapshot().contains("1.0123456789abcdef01234567"));

    // The remote list has one text against the three stored ones. Had it replaced them, the file
    // would be shorter, so an equal size shows the local review stayed.
    const qint64 size = QFileInfo(path).size();
    cache.merge({{ReviewCache::key(local), {"1,,"}}});
    cache.waitForWrites();
    EXPECT_EQ(QFileInfo(path).size(), size);
    Q_UNUSED(before);
}

TEST_F(CacheTest, MergeOfAFullAccountPushesOutOlderLocalGames)
{
    ReviewCache cache(path);
    for (int i = 0; i < 150; ++i) {
        tick(cache);
        cache.store(evalsFor(gameNumber(i)), gameNumber(i));
    }
    // The number is padded to 24 lower-case hex digits, so 10 becomes 23 zeros and an a, and every
    // key is well formed.
    QHash<QString, QStringList> remote;
    for (int i = 0; i < 400; ++i) // more than the cache holds: only 150 are looked at
        remote.insert(QStringLiteral("1.%1").arg(i, 24, 16, QLatin1Char('0')), {"1,,"});
    // Remote games bring no dates. The merge happens one second after the last store, and even
    // game 149, the newest local one, has to give way.
    tick(cache);
    cache.merge(remote);
    EXPECT_EQ(cache.count(), 150);
    EXPECT_FALSE(cache.evals(gameNumber(149)));
}

TEST_F(CacheTest, RemoveAndChangeHandlerRunOutsideTheLock)
{
    ReviewCache cache(path);
    int changes = 0;
    // The handler reads the cache again: under the cache's lock this would deadlock.
    cache.setChangeHandler([&] { changes += cache.count() >= 0 ? 1 : 0; });
    const Game game = gameOf("d4 d5");
    // Removing a game that is not held is no change: the handler stays silent and no file is made.
    cache.remove(game);
    EXPECT_EQ(changes, 0);
    EXPECT_FALSE(QFile::exists(path));
    // One call for the store and one for the removal, both made before the method returns, since
    // nothing is waited for before the count is checked.
    cache.store(evalsFor(game), game);
    cache.remove(game);
    EXPECT_EQ(changes, 2);
    EXPECT_EQ(cache.count(), 0);
}

TEST_F(CacheTest, BrokenFilesStartEmptyAndOversizedFilesLoadWhole)
{
    // The first two texts are not a JSON object. The third has a well-formed key but no readable
    // date, the fourth a good date under a bad key and a number where a text belongs. In all four
    // cases the cache opens with no games instead of failing.
    for (const char* text : {"", "[]", "{\"1.0123456789abcdef01234567\":{\"date\":\"nope\",\"evals\":[]}}",
                             "{\"k\":{\"date\":\"2025-03-01T09:30:00Z\",\"evals\":[1]}}"}) {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(text);
        file.close();
        EXPECT_EQ(ReviewCache(path).count(), 0) << text;
    }
    // The unreadable ones were kept aside before anything could replace them.
    EXPECT_TRUE(QFile::exists(path + ".unreadable.3"));
    // Copies are numbered in turn, so ending at 3 means that three of the four texts were set
    // aside.
    EXPECT_FALSE(QFile::exists(path + ".unreadable.4"));
    // Loading does not apply the limit of 150; the next store does, going from 201 games to 150.
    // The cache is not ticked here because the fixture's clock starts before the dates in this
    // file, which would make the new game the oldest and the first to go.
    QJsonObject big;
    for (int i = 0; i < 200; ++i)
        big.insert(QStringLiteral("1.%1").arg(i, 24, 16, QLatin1Char('0')),
                   QJsonObject{{"date", "2025-03-01T09:30:00Z"}, {"evals", QJsonArray{"1,,"}}});
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(QJsonDocument(big).toJson());
    file.close();
    ReviewCache cache(path);
    EXPECT_EQ(cache.count(), 200);
    cache.store(evalsFor(gameNumber(1)), gameNumber(1));
    EXPECT_EQ(cache.count(), 150);
    EXPECT_TRUE(cache.evals(gameNumber(1)));
}

// Two caches over one file stand for two copies of the program: neither loses the other's reviews.
// A cache damaged at every start keeps only its newest few copies, and each start says so.
TEST_F(CacheTest, AFileDamagedAgainAndAgainKeepsTheNewestCopies)
{
    // The text differs in each round, so each start meets new damage and makes a new copy,
    // numbered by its round.
    for (int start = 1; start <= 12; ++start) {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(QStringLiteral("{broken %1").arg(start).toUtf8());
        file.close();
        StorageNotice::shared().reset();
        EXPECT_EQ(ReviewCache(path).count(), 0);
        EXPECT_TRUE(StorageNotice::shared().text().contains(path + ".unreadable")) << start;
    }
    const QStringList kept = QDir(dir.path()).entryList({"reviews.json.unreadable*"}, QDir::Files);
    // Twelve copies were made and five stay, numbers 8 to 12.
    EXPECT_EQ(kept.size(), 5) << kept.join(u' ').toStdString();
    QFile newest(path + ".unreadable.12");
    ASSERT_TRUE(newest.open(QIODevice::ReadOnly));
    EXPECT_EQ(newest.readAll(), QByteArray("{broken 12"));
    EXPECT_FALSE(QFile::exists(path + ".unreadable.7"));
    EXPECT_TRUE(QFile::exists(path + ".unreadable.8"));

    // The same damage seen again is already kept: no sixth copy, the oldest stays.
    StorageNotice::shared().reset();
    // Nothing was stored since, so the file still holds the twelfth text. A copy made at every
    // start would soon push out the older, different ones; here the notice just names the copy
    // that already exists.
    EXPECT_EQ(ReviewCache(path).count(), 0);
    EXPECT_TRUE(StorageNotice::shared().text().contains(path + ".unreadable.12"));
    EXPECT_TRUE(QFile::exists(path + ".unreadable.8"));
    // The notice outlives the test, so it is left empty for the next one in this process.
    StorageNotice::shared().reset();
}

// A file that cannot be opened is not damaged: nothing of it can be copied, so it is not replaced
// while it stays so, and the player is told it could not be read.
TEST_F(CacheTest, AFileThatCannotBeReadIsToldAndLeftAlone)
{
    const Game first = gameNumber(1), second = gameNumber(2), third = gameNumber(3);
    // The temporary cache is destroyed at the end of this statement, which finishes its write, so
    // the file is complete before it is made unreadable.
    ReviewCache(path).store(evalsFor(first), first);
    const auto fileBytes = [&] {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    };
    const QByteArray before = fileBytes();
    StorageNotice::shared().reset();
    auto unreadable = std::make_unique<test::UnreadableFile>(path);
    if (!unreadable->holds())
        GTEST_SKIP() << "every file opens here";
    ReviewCache cache(path);
    const QString told =
        qtr("Tahlillar faylini o'qib bo'lmadi: u o'zgartirilmaydi, yangi tahlillar ilova yopilguncha saqlanadi.");
    EXPECT_EQ(StorageNotice::shared().text(), told);
    cache.store(evalsFor(second), second);
    // The write is attempted and given up without touching the file. The review stays in memory,
    // and the notice must not change to one about a failed write.
    cache.waitForWrites();
    EXPECT_TRUE(cache.evals(second)) << "held for the session";
    EXPECT_EQ(StorageNotice::shared().text(), told);
    EXPECT_TRUE(QDir(dir.path()).entryList({"reviews.json.unreadable*"}, QDir::Files).isEmpty());
    // The block has to go before the comparison: fileBytes gives empty bytes when it cannot open
    // the file, which would not match.
    unreadable.reset();
    EXPECT_EQ(fileBytes(), before);

    // Readable again: the next write takes in what the file held, and the note goes.
    cache.store(evalsFor(third), third);
    cache.waitForWrites();
    EXPECT_TRUE(StorageNotice::shared().text().isEmpty());
    // The first game comes from the file, the second was held in memory while the file was
    // blocked, and the third set off the write. Writing memory alone would have lost the first.
    const ReviewCache reread(path);
    for (const Game* game : {&first, &second, &third})
        EXPECT_TRUE(reread.evals(*game));
}

TEST_F(CacheTest, TwoCachesOnOneFileKeepEachOthersReviews)
{
    // Both open before the file exists and start empty, so whatever one knows of the other it must
    // have read from the file later.
    ReviewCache a(path);
    ReviewCache b(path);
    // Each step on disk before the other program's next one.
    const auto then = [](ReviewCache& cache) { cache.waitForWrites(); };
    a.store(evalsFor(gameNumber(1)), gameNumber(1));
    then(a);
    b.store(evalsFor(gameNumber(2)), gameNumber(2));
    then(b);
    // The file now holds game 2 only, which this cache never stored itself. When the other one
    // writes next, it must not bring game 1 back.
    a.remove(gameNumber(1));
    then(a);
    b.store(evalsFor(gameNumber(3)), gameNumber(3));
    then(b);
    const ReviewCache reread(path);
    EXPECT_FALSE(reread.evals(gameNumber(1)));
    EXPECT_TRUE(reread.evals(gameNumber(2)));
    EXPECT_TRUE(reread.evals(gameNumber(3)));
    // Games 2 and 3: the removal reached the other cache's memory too, not just the file.
    EXPECT_EQ(b.count(), 2);
}

// The file is written off the caller's thread: the newest state reaches it whole, in the same bytes
// as ever, also when the cache goes away with writes still to do.
TEST_F(CacheTest, WritesOffTheCallerEndWithTheNewestStateInTheSameBytes)
{
    QJsonObject expected;
    {
        // The inner scope stands in place of waitForWrites: destroying the cache must finish the
        // writes still queued.
        ReviewCache cache(path);
        for (int i = 0; i < 40; ++i) {
            tick(cache);
            // Forty stores go to five games, so the last five, 35 to 39, decide the file. Game 1
            // gets a meta at 31 and none at 36, so the later store must also clear the old meta.
            // Game 4 is last stored at 39, hence the score of 39 checked below.
            const Game game = gameNumber(i % 5);
            const auto evals = evalsFor(game, i);
            cache.store(evals, game, i % 2 ? std::optional(QStringLiteral("meta %1").arg(i)) : std::nullopt);
            QJsonArray texts;
            for (const auto& evaluation : evals)
                texts.append(ReviewCache::encodeEvaluation(evaluation));
            QJsonObject value{{"date", now.toString(Qt::ISODate)}, {"evals", texts}};
            if (i % 2)
                value.insert("meta", QStringLiteral("meta %1").arg(i));
            expected.insert(ReviewCache::key(game), value);
        }
    }
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // QJsonObject keeps its keys sorted, so the bytes do not depend on the order of the stores.
    EXPECT_EQ(file.readAll(), QJsonDocument(expected).toJson(QJsonDocument::Compact));
    const ReviewCache reread(path);
    EXPECT_EQ(reread.count(), 5);
    EXPECT_EQ((*reread.evals(gameNumber(4)))[0].best, cp(39));
}

// A write that fails is told as before, now from the writer's thread, and a later good one clears it.
TEST_F(CacheTest, AFailedWriteIsToldUntilALaterOneSucceeds)
{
    // The folder does not exist yet, so the first write has nowhere to go.
    const QString folder = dir.filePath("later");
    ReviewCache cache(QDir(folder).filePath("reviews.json"));
    StorageNotice::shared().reset();
    cache.store(evalsFor(gameNumber(1)), gameNumber(1));
    cache.waitForWrites();
    EXPECT_FALSE(StorageNotice::shared().text().isEmpty());
    ASSERT_TRUE(QDir().mkpath(folder));
    // A write carries the whole state, so this one also brings game 1 to disk, and a fresh cache
    // finds both.
    cache.store(evalsFor(gameNumber(2)), gameNumber(2));
    cache.waitForWrites();
    EXPECT_TRUE(StorageNotice::shared().text().isEmpty());
    EXPECT_EQ(ReviewCache(QDir(folder).filePath("reviews.json")).count(), 2);
}

// Not a test on its own: the child that the kill test starts and kills while it writes.
TEST(ReviewCacheWriter, WritesUntilKilled)
{
    // The child is this same test program, so the path reaches it through the environment. In a
    // normal run the variable is unset and the endless loop below is never entered.
    const QString path = qEnvironmentVariable("TOLVERA_REVIEW_CACHE_WRITER");
    if (path.isEmpty())
        GTEST_SKIP() << "runs only as the kill test's child";
    // Cycling through 300 games, twice what the cache holds, keeps the child dropping old games as
    // well as adding new ones.
    ReviewCache cache(path);
    for (int i = 0;; ++i)
        cache.store(evalsFor(gameNumber(i % 300)), gameNumber(i % 300));
}

TEST_F(CacheTest, FileStaysReadableWhenTheWriterIsKilledAtAnyMoment)
{
    for (int round = 0; round < 12; ++round) {
        QProcess child;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("TOLVERA_REVIEW_CACHE_WRITER", path);
        child.setProcessEnvironment(env);
        // Without the filter the child would run this test too and start children of its own.
        child.start(QCoreApplication::applicationFilePath(), {"--gtest_filter=ReviewCacheWriter.*"});
        ASSERT_TRUE(child.waitForStarted());
        // Between 100 and 399 milliseconds, so the kill lands at a different point of a write each
        // round.
        QThread::msleep(100 + QRandomGenerator::global()->bounded(300));
        ::kill(pid_t(child.processId()), SIGKILL);
        // Until the child is gone it could still be writing while the file is read.
        child.waitForFinished();
        // The child may die before its first write. Once a file exists it stays for the later
        // rounds, whose children load it and write over it.
        if (!QFile::exists(path))
            continue;
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        EXPECT_TRUE(QJsonDocument::fromJson(file.readAll()).isObject()) << "round " << round;
        EXPECT_GT(ReviewCache(path).count(), 0);
    }
}
