#pragma once

#include "app/analysis/analysis_board_controller.h"
#include "app/analysis/game_import_controller.h"
#include "app/analysis/opening_explorer_controller.h"
#include "app/rules/review_hand_off.h"

#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

#include <optional>

namespace tolvera {

// The analysis screen: its mode (game review or opening explorer) and the controllers of both
// modes, which keep their state across mode switches. Every hand-off to the engine review, from
// either mode, leaves through reviewRequested.
class AnalysisScreenController : public QObject {
    Q_OBJECT
    QML_ELEMENT

    Q_PROPERTY(Mode mode READ mode WRITE setMode NOTIFY modeChanged)
    Q_PROPERTY(QString title READ title NOTIFY modeChanged)
    Q_PROPERTY(QString subtitle READ subtitle NOTIFY subtitleChanged)
    Q_PROPERTY(tolvera::OpeningExplorerController* explorer READ explorer CONSTANT)
    Q_PROPERTY(tolvera::AnalysisBoardController* reviewBoard READ reviewBoard CONSTANT)
    Q_PROPERTY(tolvera::GameImportController* importPanel READ importPanel CONSTANT)

public:
    enum class Mode { Review, Explorer };
    Q_ENUM(Mode)

    // The app shell's screen: review mode, empty text, the program's importer and the shipped book.
    explicit AnalysisScreenController(QObject* parent = nullptr);
    // A screen with a given importer, opening mode, editor text and failure message; the text is
    // read when the screen is first shown.
    AnalysisScreenController(GameImporter importer, Mode mode, const QString& text,
                             const std::optional<QString>& failure, QObject* parent = nullptr);
    ~AnalysisScreenController() override;

    [[nodiscard]] Mode mode() const { return m_mode; }
    void setMode(Mode mode);
    // The localised title of the current mode ("O'yin tahlili", "Debyutlar bazasi").
    [[nodiscard]] QString title() const { return modeTitle(m_mode); }
    [[nodiscard]] QString subtitle() const { return modeSubtitle(m_mode); }
    [[nodiscard]] OpeningExplorerController* explorer() const { return m_explorer; }
    [[nodiscard]] AnalysisBoardController* reviewBoard() const { return m_reviewBoard; }
    [[nodiscard]] GameImportController* importPanel() const { return m_importPanel; }

    // For the mode picker's segments and the regular header.
    Q_INVOKABLE QString modeTitle(tolvera::AnalysisScreenController::Mode mode) const;
    Q_INVOKABLE QString modeSubtitle(tolvera::AnalysisScreenController::Mode mode) const;

    // The view appeared: a text given at creation and not loaded yet is read now.
    Q_INVOKABLE void shown();
    // The view went away: a link import under way is dropped.
    Q_INVOKABLE void hidden();

signals:
    void modeChanged();
    void subtitleChanged();
    void reviewRequested(const tolvera::ReviewHandOff& handOff);

private:
    void wire();

    Mode m_mode = Mode::Review;
    OpeningExplorerController* m_explorer;
    AnalysisBoardController* m_reviewBoard;
    GameImportController* m_importPanel;
};

} // namespace tolvera
