/*
 * Loads the trainer and lesson puzzles from the program's resources and picks which to offer. load
 * passes each JSON array through readPuzzleArray, which keeps only entries that can be both read
 * and played, and shared holds the one result. nextTrainerPuzzle draws at random near a rating,
 * whereas dailyPuzzle depends only on the count, the date and the order of the trainer list.
 */
#include "puzzle_library.h"

#include "common/language.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRandomGenerator>

#include <algorithm>
#include <cstdlib>

namespace tolvera {

namespace {

// A file that cannot be opened gives empty bytes, which load parses to a null document and so to
// no puzzles.
QByteArray readResource(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return file.readAll();
}

} // namespace

const PuzzleLibrary& PuzzleLibrary::shared()
{
    // Function-local statics are built once even when first asked for from several threads.
    static const PuzzleLibrary library = load(readResource(QStringLiteral(":/content/trainer.json")),
                                              readResource(QStringLiteral(":/content/lessons.json")));
    return library;
}

QList<Puzzle> PuzzleLibrary::readPuzzleArray(const QJsonArray& array)
{
    QList<Puzzle> puzzles;
    puzzles.reserve(array.size());
    for (const QJsonValue& value : array) {
        if (!value.isObject())
            continue;
        try {
            Puzzle puzzle = Puzzle::fromJson(value.toObject());
            // The run is thrown away; starting it proves that the FEN and every listed move can be
            // played.
            if (PuzzleRun::start(puzzle))
                puzzles.push_back(std::move(puzzle));
        } catch (const PuzzleError&) {
            // One damaged entry costs that puzzle only.
        }
    }
    return puzzles;
}

QString PuzzleLibrary::credit()
{
    return qtr("Masalalar: Tolvera töplami, Stockfish bilan tekshirilgan (GPLv3)");
}

PuzzleLibrary PuzzleLibrary::load(const QByteArray& trainerJson, const QByteArray& lessonsJson)
{
    PuzzleLibrary library;
    const QJsonDocument trainer = QJsonDocument::fromJson(trainerJson);
    if (trainer.isArray())
        library.trainer = readPuzzleArray(trainer.array());
    const QJsonDocument lessons = QJsonDocument::fromJson(lessonsJson);
    if (lessons.isObject()) {
        const QJsonObject map = lessons.object();
        for (auto it = map.begin(); it != map.end(); ++it)
            if (it.value().isArray())
                library.lessonPuzzles.insert(it.key(), readPuzzleArray(it.value().toArray()));
    }
    return library;
}

std::optional<Puzzle> PuzzleLibrary::nextTrainerPuzzle(int rating, const QSet<QString>& solvedIDs) const
{
    // Pointers into trainer spare copying puzzles during the sort; only the chosen one is copied
    // out.
    QList<const Puzzle*> candidates;
    for (const Puzzle& puzzle : trainer)
        if (!solvedIDs.contains(puzzle.id))
            candidates.push_back(&puzzle);
    if (candidates.isEmpty())
        return std::nullopt;
    // Widening to 64 bits keeps the subtraction from overflowing. Ties keep file order: for a
    // rating of 1000, 990 and 1010 are equally near.
    std::stable_sort(candidates.begin(), candidates.end(), [rating](const Puzzle* a, const Puzzle* b) {
        return std::abs(qint64(a->rating) - rating) < std::abs(qint64(b->rating) - rating);
    });
    const int k = int(std::min<qsizetype>(6, candidates.size()));
    // bounded(k) gives 0 to k - 1, and k is at least 1 because an empty list returned above.
    return *candidates[QRandomGenerator::global()->bounded(k)];
}

QList<Puzzle> PuzzleLibrary::dailyPuzzle(int count, QDate date) const
{
    QList<const Puzzle*> candidates;
    for (const Puzzle& puzzle : trainer)
        if (puzzle.rating >= dailyMinRating && puzzle.rating <= dailyMaxRating && puzzle.moves.size() <= dailyMaxMoves)
            candidates.push_back(&puzzle);
    QList<Puzzle> daily;
    const qint64 n = candidates.size();
    if (n == 0 || count <= 0)
        return daily;
    // Day number within the era: 1 for the first of January of year 1.
    const qint64 day = date.isValid() ? QDate(1, 1, 1).daysTo(date) + 1 : 0;
    // Capping at n keeps any candidate from being taken twice in one day.
    const qint64 taken = std::min<qint64>(count, n);
    for (qint64 t = 0; t < taken; ++t) {
        // Each day takes the next block of the list, wrapping at its end: with count 3 and n 10,
        // day 5 takes 5, 6, 7 and day 6 takes 8, 9, 0. Adding n before the second remainder keeps
        // the index from going negative for dates before year 1.
        const qint64 index = ((qint64(count) * day + t) % n + n) % n;
        daily.push_back(*candidates[index]);
    }
    return daily;
}

} // namespace tolvera
