#pragma once

#include "content/puzzle.h"
#include "content/puzzle_library.h"

#include <QList>
#include <QString>
#include <QStringList>

namespace tolvera {

// One lesson: a curriculum theme with its texts in the current language and its puzzles.
struct Lesson {
    QString id;
    QString title;
    QString summary;
    QString explanation;
    QStringList tips;
    QString systemImage;
    QList<Puzzle> puzzles;

    bool operator==(const Lesson&) const = default;
    [[nodiscard]] int puzzleCount() const { return int(puzzles.size()); }
};

namespace Curriculum {

struct Entry {
    QString theme;
    QString title;
    QString summary;
    QString explanation;
    QStringList tips;
    QString systemImage;
    bool operator==(const Entry&) const = default;
};

// The twelve themes in teaching order, translated now (so a language change shows next time).
[[nodiscard]] QList<Entry> entries();
// One lesson per theme that has puzzles in the library, in curriculum order.
[[nodiscard]] QList<Lesson> lessons(const PuzzleLibrary& library = PuzzleLibrary::shared());

} // namespace Curriculum

} // namespace tolvera
