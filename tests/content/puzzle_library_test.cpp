/*
 * Checks how puzzles are loaded and chosen, and then the shipped puzzle data itself. Loading takes
 * two JSON texts, an array for the trainer and an object of arrays by theme for the lessons, and
 * skips bad entries one at a time. Small made-up libraries show the rules for the next trainer
 * puzzle and the daily puzzles. The last test reads the data files from the source tree, replays
 * each puzzle through PuzzleRun and compares the counts with the shared library.
 */
#include "content/puzzle_library.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <gtest/gtest.h>

#include <map>
#include <set>

using namespace tolvera;

namespace {

const char* fen = "6k1/p4ppp/8/8/8/8/5PPP/3R2K1 b - - 0 1";

// The defaults form a valid puzzle, so a test changes only the field it is about.
QJsonObject entry(const QString& id, int rating, const QString& moves = QStringLiteral("a7a6 d1d8"))
{
    return QJsonObject{{"i", id}, {"f", fen}, {"m", moves}, {"r", rating}};
}

QByteArray array(const QJsonArray& entries)
{
    return QJsonDocument(entries).toJson();
}

TEST(PuzzleLibrary, BadEntriesCostOnlyThemselves)
{
    // Each bad entry fails at a different stage: a7a6 alone leaves the player no move, 3 is not an
    // object, d1d9 names no square, and h1h8 is well-formed but starts from an empty square. The
    // good ones keep their order.
    QJsonArray entries{entry("a", 1000), entry("one-move", 1000, "a7a6"), entry("b", 1100), QJsonValue(3),
                       entry("illegal", 1000, "a7a6 d1d9"), entry("unplayable", 1000, "a7a6 h1h8")};
    const PuzzleLibrary library = PuzzleLibrary::load(
        array(entries), QJsonDocument(QJsonObject{{"fork", QJsonArray{entry("f", 900), entry("bad", 1, "x")}},
                                                  {"pin", QJsonArray{}}})
                            .toJson());
    ASSERT_EQ(library.trainer.size(), 2);
    EXPECT_EQ(library.trainer[0].id, "a");
    EXPECT_EQ(library.trainer[1].id, "b");
    EXPECT_EQ(library.lessonPuzzles["fork"].size(), 1);
    // A theme whose list is empty keeps its key. Leaving it out of the lessons is the curriculum's
    // task.
    EXPECT_TRUE(library.lessonPuzzles.contains("pin"));
    EXPECT_TRUE(library.lessonPuzzles["pin"].isEmpty());

    // The second text is valid JSON but an array where an object is needed, and it gives an empty
    // result just like the unreadable first one.
    const PuzzleLibrary empty = PuzzleLibrary::load("not json", "[]");
    EXPECT_TRUE(empty.trainer.isEmpty());
    EXPECT_TRUE(empty.lessonPuzzles.isEmpty());
}

TEST(PuzzleLibrary, NextTrainerPuzzleIsOneOfTheSixNearestUnsolved)
{
    QJsonArray entries;
    // The distances from 1000 are 0, 4, 4, 10, 10, 20 and 500, so the six nearest leave out only
    // 1500.
    const int ratings[] = {1000, 1004, 996, 990, 1010, 1020, 1500};
    for (int i = 0; i < 7; ++i)
        entries.append(entry(QString::number(ratings[i]), ratings[i]));
    const PuzzleLibrary library = PuzzleLibrary::load(array(entries), {});
    std::set<QString> seen;
    // The choice is random. If the six are equally likely, the chance that 300 draws miss one of
    // them is below 1 in 10^22, so the test does not fail by chance.
    for (int i = 0; i < 300; ++i)
        seen.insert(library.nextTrainerPuzzle(1000, {})->id);
    EXPECT_EQ(seen, (std::set<QString>{"1000", "1004", "996", "990", "1010", "1020"}));

    const QSet<QString> allButOne{"1000", "1004", "996", "990", "1010", "1020"};
    // Solved puzzles are removed before the nearest are sought, so 1500 is offered in spite of its
    // distance.
    EXPECT_EQ(library.nextTrainerPuzzle(1000, allButOne)->id, "1500");
    EXPECT_EQ(library.nextTrainerPuzzle(1000, allButOne + QSet<QString>{"1500"}), std::nullopt);
}

TEST(PuzzleLibrary, DailyPuzzlesStepThroughTheCandidates)
{
    QJsonArray entries;
    for (int i = 0; i < 10; ++i)
        entries.append(entry(QString::number(i), 1000));
    // Both limits are tried from each side: a rating of 1501 and a line of eight moves are out,
    // while 1500 and seven moves are in. With the ten plain entries that makes 11 candidates, and
    // "edge" has index 10.
    entries.append(entry("too-hard", 1501));
    entries.append(entry("too-long", 1000, "a7a6 d1d7 a6a5 d7d6 a5a4 d6d5 a4a3 d5d8"));
    entries.append(entry("edge", 1500, "a7a6 d1d7 a6a5 d7d6 a5a4 d6d5 a4a3"));
    const PuzzleLibrary library = PuzzleLibrary::load(array(entries), {});
    const QDate date(2026, 12, 5);
    // Days are counted with January 1 of year 1 as day 1, which makes this date day 739955.
    const qint64 day = QDate(1, 1, 1).daysTo(date) + 1;
    const QList<Puzzle> daily = library.dailyPuzzle(3, date);
    ASSERT_EQ(daily.size(), 3);
    const auto candidateId = [](qint64 index) { return index == 10 ? QStringLiteral("edge") : QString::number(index); };
    // Each day takes the next block of three and wraps at the end. Here 3 * 739955 leaves 10 when
    // divided by 11, so the picks are "edge", "0" and "1".
    for (int t = 0; t < 3; ++t)
        EXPECT_EQ(daily[t].id, candidateId((3 * day + t) % 11));
    EXPECT_EQ(library.dailyPuzzle(3, date), daily);

    const PuzzleLibrary two = PuzzleLibrary::load(array({entry("0", 900), entry("1", 900)}), {});
    const QList<Puzzle> few = two.dailyPuzzle(3, date);
    // Two candidates cannot fill three places, and the list is shortened instead of repeating a
    // puzzle.
    ASSERT_EQ(few.size(), 2);
    EXPECT_EQ(few[0].id, QString::number((3 * day) % 2));
    EXPECT_TRUE(PuzzleLibrary().dailyPuzzle(3, date).isEmpty());
}

// Every shipped puzzle: well-formed, and its whole line replays through the rules to a solved run.
TEST(ShippedPuzzles, EveryPuzzleReplaysAndTheSetIsBigEnough)
{
    QFile trainerFile(TOLVERA_SOURCE_DIR "/resources/data/trainer.json");
    QFile lessonsFile(TOLVERA_SOURCE_DIR "/resources/data/lessons.json");
    ASSERT_TRUE(trainerFile.open(QIODevice::ReadOnly));
    ASSERT_TRUE(lessonsFile.open(QIODevice::ReadOnly));
    const QJsonArray trainer = QJsonDocument::fromJson(trainerFile.readAll()).array();
    const QJsonObject lessons = QJsonDocument::fromJson(lessonsFile.readAll()).object();
    const QStringList themes{"mateIn1",          "hangingPiece", "fork",     "pin",        "backRankMate", "skewer",
                             "discoveredAttack", "promotion",    "mateIn2", "deflection", "doubleCheck",  "trappedPiece"};

    // A failed ASSERT leaves only this lambda, so the loops go on and report the other bad puzzles
    // too.
    const auto check = [&](const QJsonValue& value, const QString& where) {
        ASSERT_TRUE(value.isObject()) << where.toStdString();
        const Puzzle puzzle = Puzzle::fromJson(value.toObject());
        const std::string id = puzzle.id.toStdString();
        // The opponent's opening move and the player's last move frame the line, so the number of
        // moves must be even.
        EXPECT_EQ(puzzle.moves.size() % 2, 0u) << id;
        EXPECT_GE(puzzle.rating, 400) << id;
        EXPECT_LE(puzzle.rating, 2600) << id;
        for (const QString& theme : puzzle.themes)
            EXPECT_TRUE(themes.contains(theme)) << id;
        auto run = PuzzleRun::start(puzzle);
        ASSERT_TRUE(run) << id;
        int replies = 0;
        // Each pass submits the move the run expects. The check for Wrong also ends the loop,
        // which would not advance after a refused move.
        while (!run->isSolved()) {
            const auto expected = run->expectedMove();
            ASSERT_TRUE(expected) << id;
            const auto response = run->submit(*expected);
            ASSERT_FALSE(std::holds_alternative<PuzzleRun::Wrong>(response)) << id;
            replies += std::holds_alternative<PuzzleRun::Correct>(response);
        }
        EXPECT_EQ(run->mistakes(), 0) << id;
        // The move that solves the puzzle does not answer Correct, so there is at least one such
        // answer fewer than the player has moves.
        EXPECT_LE(replies, puzzle.solutionLength() - 1) << id;
        // The opening move is not part of the solution, so it is left out of the notation.
        EXPECT_EQ(puzzle.solutionSAN().size(), qsizetype(puzzle.moves.size() - 1)) << id;
    };

    std::set<QString> ids;
    std::map<int, int> byBand;
    std::map<int, std::pair<double, int>> byLength; // solution length -> rating sum, count
    int daily = 0;
    int matesInOne = 0;
    for (const QJsonValue& value : trainer) {
        check(value, "trainer");
        const Puzzle puzzle = Puzzle::fromJson(value.toObject());
        EXPECT_TRUE(ids.insert(puzzle.id).second) << puzzle.id.toStdString();
        byBand[puzzle.rating / 300] += 1;
        // The upper limits are those of the daily choice tested above: at most 1500 and fewer than
        // eight moves.
        daily += puzzle.rating >= 800 && puzzle.rating <= 1500 && puzzle.moves.size() < 8;
        matesInOne += puzzle.themes.contains(u"mateIn1");
        // Solutions of three or more moves share one group, so the longest ones do not form groups
        // too small for a useful average.
        auto& [sum, count] = byLength[std::min(puzzle.solutionLength(), 3)];
        sum += puzzle.rating;
        ++count;
    }
    EXPECT_GE(trainer.size(), 1500);
    // At three a day, 300 candidates last 100 days before the first one returns.
    EXPECT_GE(daily, 300);
    // One-move mates do not swamp the set, and longer lines are rated higher on average.
    EXPECT_LE(matesInOne, trainer.size() * 3 / 10);
    // Compares the average rating of one move with two, then of two with three. A group without
    // puzzles would give 0 divided by 0, which fails the comparison.
    for (int length = 1; length < 3; ++length)
        EXPECT_LT(byLength[length].first / byLength[length].second,
                  byLength[length + 1].first / byLength[length + 1].second) << length;
    for (int band = 2; band <= 7; ++band) // 600 to 2399
        EXPECT_GE(byBand[band], 50) << band * 300;

    for (const QString& theme : themes) {
        const QJsonArray list = lessons.value(theme).toArray();
        EXPECT_GE(list.size(), 20) << theme.toStdString();
        for (const QJsonValue& value : list) {
            check(value, theme);
            // The list a puzzle stands in and its own themes are separate data, and they must
            // agree.
            EXPECT_TRUE(Puzzle::fromJson(value.toObject()).themes.contains(theme)) << theme.toStdString();
        }
    }

    // The resource holds the same files and none of their puzzles is dropped on loading.
    const PuzzleLibrary& shared = PuzzleLibrary::shared();
    EXPECT_EQ(shared.trainer.size(), trainer.size());
    for (const QString& theme : themes)
        EXPECT_EQ(shared.lessonPuzzles.value(theme).size(), lessons.value(theme).toArray().size());
}

} // namespace
