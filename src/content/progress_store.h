#pragma once

#include "content/curriculum.h"
#include "content/learning_progress.h"
#include "content/puzzle.h"

#include <QDate>
#include <QList>
#include <QObject>

#include <array>
#include <functional>
#include <optional>

namespace tolvera {

class Settings;

// The window's one writer of the learner's progress: answers the screens' questions, records results
// and writes the whole record to the user defaults after every change, first taking in what another
// copy of the program stored meanwhile.
class ProgressStore : public QObject {
    Q_OBJECT
    Q_PROPERTY(int puzzleRating READ puzzleRating NOTIFY progressChanged)
    Q_PROPERTY(bool hasPuzzleRating READ hasPuzzleRating NOTIFY progressChanged)
    Q_PROPERTY(QString puzzleRatingText READ puzzleRatingText NOTIFY progressChanged)
    Q_PROPERTY(int puzzlesSolvedToday READ puzzlesSolvedToday NOTIFY progressChanged)
    Q_PROPERTY(int currentStreak READ currentStreak NOTIFY progressChanged)

public:
    using Today = std::function<QDate()>;

    static constexpr int startingRating = 1000;
    static constexpr int dailyGoal = 10;
    static inline const QString key = QStringLiteral("learning.progress.v1");
    // Where a stored record we could not read is kept before the fresh one replaces it.
    static inline const QString unreadableKey = QStringLiteral("learning.progress.v1.unreadable");

    struct WeekActivity {
        std::array<bool, 7> days{}; // Monday first
        int todayIndex = 0;
        bool operator==(const WeekActivity&) const = default;
    };

    ProgressStore(Settings& defaults, Today today, QObject* parent = nullptr);

    [[nodiscard]] const LearningProgress& progress() const { return m_progress; }

    [[nodiscard]] int puzzleRating() const;
    [[nodiscard]] bool hasPuzzleRating() const;
    [[nodiscard]] QString puzzleRatingText() const;
    [[nodiscard]] int puzzlesSolvedToday() const;
    [[nodiscard]] int solvedCount(const Lesson& lesson) const;
    [[nodiscard]] bool isSolved(const Puzzle& puzzle, const Lesson& lesson) const;
    [[nodiscard]] std::optional<Puzzle> nextPuzzle(const Lesson& lesson) const;
    [[nodiscard]] std::optional<Lesson> nextLesson(const QList<Lesson>& lessons) const;
    [[nodiscard]] int currentStreak() const;
    [[nodiscard]] WeekActivity weekActivity() const;

    // Returns the rating change (new minus old).
    int recordTrainerPuzzle(const PuzzleRun& run, bool solved);
    void recordLessonPuzzle(const Lesson& lesson, const Puzzle& puzzle);
    void merge(const LearningProgress& incoming);

signals:
    void progressChanged();

private:
    void rollOverDay(bool store = true);
    void save();
    void setProgress(LearningProgress progress);
    void keepUnreadable(const QByteArray& data);

    Settings& m_defaults;
    Today m_today;
    LearningProgress m_progress;
    // The record as this store last read or wrote it: anything else under the key came from
    // another copy of the program.
    QByteArray m_stored;
};

} // namespace tolvera
