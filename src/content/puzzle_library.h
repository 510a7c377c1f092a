#pragma once

#include "content/puzzle.h"

#include <QByteArray>
#include <QDate>
#include <QList>
#include <QMap>
#include <QSet>
#include <QString>

#include <optional>

namespace tolvera {

// Every puzzle the program ships: the trainer list and the lesson puzzles by curriculum theme.
struct PuzzleLibrary {
    QList<Puzzle> trainer;
    QMap<QString, QList<Puzzle>> lessonPuzzles;

    // Built once from the shipped files, on first use; never reloaded.
    [[nodiscard]] static const PuzzleLibrary& shared();

    // A puzzle entry that cannot be read or whose line does not replay is skipped, not the file.
    [[nodiscard]] static PuzzleLibrary load(const QByteArray& trainerJson, const QByteArray& lessonsJson);
    [[nodiscard]] static QList<Puzzle> readPuzzleArray(const QJsonArray& array);

    // One of the six unsolved puzzles nearest to the rating, drawn at random.
    [[nodiscard]] std::optional<Puzzle> nextTrainerPuzzle(int rating, const QSet<QString>& solvedIDs) const;
    // The same puzzles for everybody on the same day.
    [[nodiscard]] QList<Puzzle> dailyPuzzle(int count, QDate date) const;

    // The credits line for the shipped puzzles: our own generated set, not a downloaded database.
    [[nodiscard]] static QString credit();

    static constexpr int dailyMinRating = 800;
    static constexpr int dailyMaxRating = 1500;
    static constexpr std::size_t dailyMaxMoves = 7;
};

} // namespace tolvera
