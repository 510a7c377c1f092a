#pragma once

#include "app/rules/puzzle_session.h"
#include "content/curriculum.h"

#include <QObject>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QtQml/qqmlregistration.h>

#include <memory>
#include <optional>

namespace tolvera {

class BoardSounds;
class Clock;
class ProgressStore;

// One lesson: its introduction, then its puzzles one after another on a puzzle session, each solved
// one recorded in the learner's progress, with the coach's line and the lesson's progress beside.
class LessonPracticeController : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("The lesson list opens lessons")

    Q_PROPERTY(tolvera::PuzzleSession* session READ session CONSTANT)
    Q_PROPERTY(QString lessonId READ lessonId CONSTANT)
    Q_PROPERTY(QString title READ title CONSTANT)
    Q_PROPERTY(QString summary READ summary CONSTANT)
    Q_PROPERTY(QString explanation READ explanation CONSTANT)
    Q_PROPERTY(QStringList tips READ tips CONSTANT)
    Q_PROPERTY(QString systemImage READ systemImage CONSTANT)
    Q_PROPERTY(bool practicing READ isPracticing NOTIFY practicingChanged)
    Q_PROPERTY(int solvedCount READ solvedCount NOTIFY progressChanged)
    Q_PROPERTY(int puzzleCount READ puzzleCount CONSTANT)
    // solvedCount / puzzleCount, never above 1.
    Q_PROPERTY(double progress READ progress NOTIFY progressChanged)
    // "3 / 10 masala" on the progress card, "3 / 10 masala yechilgan" under the start button.
    Q_PROPERTY(QString countText READ countText NOTIFY progressChanged)
    Q_PROPERTY(QString solvedCountText READ solvedCountText NOTIFY progressChanged)
    Q_PROPERTY(QString startTitle READ startTitle NOTIFY progressChanged)
    Q_PROPERTY(bool isComplete READ isComplete NOTIFY stateChanged)
    Q_PROPERTY(QString statusText READ statusText NOTIFY stateChanged)
    Q_PROPERTY(QString coachMessage READ coachMessage NOTIFY stateChanged)
    Q_PROPERTY(int cleanStreak READ cleanStreak NOTIFY stateChanged)

public:
    LessonPracticeController(ProgressStore& store, Clock& clock, std::shared_ptr<BoardSounds> sounds, Lesson lesson,
                             bool practicing, QObject* parent = nullptr);

    [[nodiscard]] PuzzleSession* session() const { return m_session; }
    [[nodiscard]] const Lesson& lesson() const { return m_lesson; }
    [[nodiscard]] QString lessonId() const { return m_lesson.id; }
    [[nodiscard]] QString title() const { return m_lesson.title; }
    [[nodiscard]] QString summary() const { return m_lesson.summary; }
    [[nodiscard]] QString explanation() const { return m_lesson.explanation; }
    [[nodiscard]] QStringList tips() const { return m_lesson.tips; }
    [[nodiscard]] QString systemImage() const { return m_lesson.systemImage; }
    [[nodiscard]] bool isPracticing() const { return m_practicing; }
    [[nodiscard]] int solvedCount() const;
    [[nodiscard]] int puzzleCount() const { return m_lesson.puzzleCount(); }
    [[nodiscard]] double progress() const;
    [[nodiscard]] QString countText() const;
    [[nodiscard]] QString solvedCountText() const;
    [[nodiscard]] QString startTitle() const;
    [[nodiscard]] bool isComplete() const;
    [[nodiscard]] QString statusText() const;
    [[nodiscard]] QString coachMessage() const;
    [[nodiscard]] int cleanStreak() const { return m_cleanStreak; }
    [[nodiscard]] const QSet<QString>& skipped() const { return m_skipped; }

    // The puzzle to practise next. Revealed puzzles wait until only they are left; once every puzzle
    // is solved, practising again goes through the lesson from its first puzzle.
    [[nodiscard]] std::optional<Puzzle> nextPuzzle();

    // Sets practice up once: the report handler, then the first puzzle.
    Q_INVOKABLE void beginIfNeeded();
    // The start button of the introduction.
    Q_INVOKABLE void startPractice();
    // "Keyingi masala".
    Q_INVOKABLE void loadNextPuzzle();
    Q_INVOKABLE void appeared();
    Q_INVOKABLE void disappeared();
    // The back buttons and "Darslar ro'yxati".
    Q_INVOKABLE void back() { emit backRequested(); }

signals:
    void practicingChanged();
    void progressChanged();
    void stateChanged();
    void backRequested();

private:
    void puzzleFinished(const PuzzleRun& run, bool solved);
    [[nodiscard]] bool againRoundDone() const;

    ProgressStore& m_store;
    Lesson m_lesson;
    PuzzleSession* m_session;
    bool m_practicing;
    bool m_started = false;
    QSet<QString> m_skipped;
    int m_cleanStreak = 0;
    // Practising a finished lesson again: the puzzles done in this round.
    bool m_practisingAgain = false;
    QSet<QString> m_doneAgain;
};

} // namespace tolvera
