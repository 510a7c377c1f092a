#pragma once

#include <QObject>
#include <QString>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

#include <optional>

namespace tolvera {

class ProgressStore;

// What the trainer's path of stages shows: the stops of the shown stage with their states, the
// stage panel and the tip of the day. It changes no stored progress; starting a puzzle is asked of
// the trainer through solveRequested.
class PuzzlePathController : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("The puzzle trainer owns its path")

    Q_PROPERTY(int shownSolved READ shownSolved NOTIFY shownSolvedChanged)
    Q_PROPERTY(int stage READ stage NOTIFY shownSolvedChanged)
    Q_PROPERTY(QString stageTitle READ stageTitle NOTIFY shownSolvedChanged)
    // One map per row, top first: kind ("step"/"trophy"), scrollId, height; a step adds number,
    // status ("done"/"current"/"locked"), markerOnLeft, preview (drawn at half opacity) and
    // accessibleName; a trophy adds stage, piece (kind 0..5), earned and title. Every row has
    // decorationPiece (kind, -1 for none), decorationWhite and decorationSide (-1 left, 1 right).
    Q_PROPERTY(QVariantList stops READ stops NOTIFY shownSolvedChanged)
    Q_PROPERTY(int currentScrollId READ currentScrollId NOTIFY shownSolvedChanged)
    Q_PROPERTY(int stagePiece READ stagePiece NOTIFY shownSolvedChanged)
    Q_PROPERTY(double stageFraction READ stageFraction NOTIFY shownSolvedChanged)
    Q_PROPERTY(QString stageCountText READ stageCountText NOTIFY shownSolvedChanged)
    // Empty when there is no change to show (none, or 0).
    Q_PROPERTY(QString lastChangeText READ lastChangeText NOTIFY lastChangeChanged)
    Q_PROPERTY(bool lastChangeIsLoss READ lastChangeIsLoss NOTIFY lastChangeChanged)
    Q_PROPERTY(QString ratingText READ ratingText NOTIFY progressChanged)
    Q_PROPERTY(QString streakText READ streakText NOTIFY progressChanged)
    Q_PROPERTY(QString dailyCountText READ dailyCountText NOTIFY progressChanged)
    Q_PROPERTY(int tipIndex READ tipIndex NOTIFY tipChanged)
    Q_PROPERTY(QString tipText READ tipText NOTIFY tipChanged)

public:
    PuzzlePathController(ProgressStore& store, QObject* parent = nullptr);

    [[nodiscard]] int shownSolved() const { return m_shownSolved; }
    void setShownSolved(int shownSolved);
    void setLastChange(std::optional<int> change);
    // The day's tip, for a path shown now (seconds since 1970, UTC).
    void resetTip(qint64 secondsSinceEpoch);

    Q_INVOKABLE void advanceTip();
    // Only the current step starts a puzzle; done and locked steps do nothing.
    Q_INVOKABLE void pressStep(int number);
    // The start button "Masala yechish" and the Return key.
    Q_INVOKABLE void start() { emit solveRequested(); }
    Q_INVOKABLE static double stepOffset(int number, double pathWidth);
    Q_INVOKABLE static double pathWidth(double availableWidth);
    // Narrow paths leave the decorations out.
    Q_INVOKABLE static bool showsDecorations(double pathWidth);

    [[nodiscard]] int stage() const;
    [[nodiscard]] QString stageTitle() const;
    [[nodiscard]] QVariantList stops() const;
    [[nodiscard]] int currentScrollId() const { return m_shownSolved + 1; }
    [[nodiscard]] int stagePiece() const;
    [[nodiscard]] double stageFraction() const;
    [[nodiscard]] QString stageCountText() const;
    [[nodiscard]] QString lastChangeText() const;
    [[nodiscard]] bool lastChangeIsLoss() const { return m_lastChange.value_or(0) < 0; }
    [[nodiscard]] QString ratingText() const;
    [[nodiscard]] QString streakText() const;
    [[nodiscard]] QString dailyCountText() const;
    [[nodiscard]] int tipIndex() const { return m_tipIndex; }
    [[nodiscard]] QString tipText() const;

signals:
    void shownSolvedChanged();
    void lastChangeChanged();
    void progressChanged();
    void tipChanged();
    void solveRequested();

private:
    ProgressStore& m_store;
    int m_shownSolved = 0;
    std::optional<int> m_lastChange;
    int m_tipIndex = 0;
};

} // namespace tolvera
