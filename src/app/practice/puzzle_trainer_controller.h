#pragma once

#include "app/practice/puzzle_path_controller.h"
#include "app/rules/puzzle_session.h"
#include "content/puzzle.h"

#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

#include <functional>
#include <memory>
#include <optional>

namespace tolvera {

class BoardSounds;
class Clock;
class ProgressStore;
struct PuzzleLibrary;

// The rated puzzle trainer: switches between the path of stages and the solving view, picks each
// next puzzle by the learner's rating, records every finished one, shows the rating change, moves the
// path forward when the learner comes back to it and raises the stage banner.
class PuzzleTrainerController : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("A PuzzleTrainerModel builds the trainer")

    Q_PROPERTY(tolvera::PuzzleSession* session READ session CONSTANT)
    Q_PROPERTY(tolvera::PuzzlePathController* path READ path CONSTANT)
    Q_PROPERTY(bool solving READ isSolving NOTIFY solvingChanged)
    Q_PROPERTY(int shownSolved READ shownSolved NOTIFY shownSolvedChanged)
    // The header's rating change: "+8", "+0", "−8"; empty when none is shown.
    Q_PROPERTY(bool hasLastChange READ hasLastChange NOTIFY lastChangeChanged)
    Q_PROPERTY(QString lastChangeText READ lastChangeText NOTIFY lastChangeChanged)
    Q_PROPERTY(bool lastChangeIsLoss READ lastChangeIsLoss NOTIFY lastChangeChanged)
    // The stage banner, shown while showsStageUp.
    Q_PROPERTY(bool showsStageUp READ showsStageUp NOTIFY stageUpChanged)
    Q_PROPERTY(int stageUp READ stageUpValue NOTIFY stageUpChanged)
    Q_PROPERTY(int stageUpPiece READ stageUpPiece NOTIFY stageUpChanged)
    Q_PROPERTY(QString stageUpStageTitle READ stageUpStageTitle NOTIFY stageUpChanged)
    Q_PROPERTY(QString stageUpNextText READ stageUpNextText NOTIFY stageUpChanged)
    Q_PROPERTY(QString ratingText READ ratingText NOTIFY progressChanged)
    Q_PROPERTY(QString dailyGoalText READ dailyGoalText NOTIFY progressChanged)
    Q_PROPERTY(bool dailyGoalMet READ dailyGoalMet NOTIFY progressChanged)
    Q_PROPERTY(double dailyProgress READ dailyProgress NOTIFY progressChanged)
    Q_PROPERTY(QString creditText READ creditText CONSTANT)

public:
    // Seconds since 1970 (UTC), for the path's tip of the day.
    using WallClock = std::function<qint64()>;

    static constexpr int catchUpDelayMs = 450;
    static constexpr int stageUpDelayMs = 700;
    static constexpr double stageUpSoundDelay = 0.1;

    PuzzleTrainerController(ProgressStore& store, Clock& clock, std::shared_ptr<BoardSounds> sounds,
                            const PuzzleLibrary& library, std::optional<Puzzle> initialPuzzle = std::nullopt,
                            QObject* parent = nullptr);

    void setWallClock(WallClock wallClock) { m_wallClock = std::move(wallClock); }

    [[nodiscard]] PuzzleSession* session() const { return m_session; }
    [[nodiscard]] PuzzlePathController* path() const { return m_path; }
    [[nodiscard]] bool isSolving() const { return m_solving; }
    [[nodiscard]] int shownSolved() const;
    [[nodiscard]] std::optional<int> lastChange() const { return m_lastChange; }
    [[nodiscard]] bool hasLastChange() const { return m_lastChange.has_value(); }
    [[nodiscard]] QString lastChangeText() const;
    [[nodiscard]] bool lastChangeIsLoss() const { return m_lastChange.value_or(0) < 0; }
    [[nodiscard]] std::optional<int> stageUp() const { return m_stageUp; }
    [[nodiscard]] bool showsStageUp() const { return m_stageUp.has_value(); }
    [[nodiscard]] int stageUpValue() const { return m_stageUp.value_or(-1); }
    [[nodiscard]] int stageUpPiece() const;
    [[nodiscard]] QString stageUpStageTitle() const;
    [[nodiscard]] QString stageUpNextText() const;
    [[nodiscard]] QString ratingText() const;
    [[nodiscard]] QString dailyGoalText() const;
    [[nodiscard]] bool dailyGoalMet() const;
    [[nodiscard]] double dailyProgress() const;
    // What we ship, not the catalogue's older line that names another source.
    [[nodiscard]] static QString creditText();

    // The screen appeared: the path starts from the stored solved count.
    Q_INVOKABLE void screenAppeared();
    // The solving view: the first appearance installs the report handler and loads the first puzzle;
    // later ones load a new puzzle only when the last one is over.
    Q_INVOKABLE void solvingViewAppeared();
    Q_INVOKABLE void solvingViewDisappeared();
    // The path appeared: the tip of the day, then the count catches up with the stored one.
    Q_INVOKABLE void pathAppeared();
    Q_INVOKABLE void openSolving();
    Q_INVOKABLE void backToPath();
    // "Keyingi masala".
    Q_INVOKABLE void loadNextPuzzle();
    Q_INVOKABLE void closeStageUp();

signals:
    void solvingChanged();
    void shownSolvedChanged();
    void lastChangeChanged();
    void stageUpChanged();
    void progressChanged();

private:
    [[nodiscard]] int storedSolved() const;
    void recordResult(const PuzzleRun& run, bool solved);
    void setSolving(bool solving);
    void setShownSolved(int shown);
    void setLastChange(std::optional<int> change);
    void setStageUp(std::optional<int> stage);
    void advanceShownSolved(int newCount, int oldCount);
    void syncPath();

    ProgressStore& m_store;
    Clock& m_clock;
    std::shared_ptr<BoardSounds> m_sounds;
    const PuzzleLibrary& m_library;
    std::optional<Puzzle> m_initialPuzzle;
    PuzzleSession* m_session;
    PuzzlePathController* m_path;
    WallClock m_wallClock;
    std::optional<int> m_lastChange;
    bool m_started = false;
    bool m_solving;
    std::optional<int> m_shownSolved;
    std::optional<int> m_stageUp;
    int m_reportedShown = -1;
};

} // namespace tolvera
