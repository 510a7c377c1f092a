#pragma once

#include "app/analysis/analysis_board_controller.h"
#include "app/rules/review_hand_off.h"
#include "content/game_importer.h"

#include <QObject>
#include <QString>
#include <QUrl>
#include <QtQml/qqmlregistration.h>

#include <optional>

namespace tolvera {

// The review mode's import panel: the editor text (PGN or a game link), reading it into the review
// board on every edit, paste and file import, the failure banner, and the hand-off to the engine
// review. A link is fetched only when the review is asked for, and only through the GameImporter.
class GameImportController : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("The analysis screen creates its import panel")

    Q_PROPERTY(tolvera::AnalysisBoardController* board READ board CONSTANT)
    Q_PROPERTY(QString text READ text WRITE setText NOTIFY textChanged)
    Q_PROPERTY(bool hasText READ hasText NOTIFY textChanged)
    Q_PROPERTY(bool isGameLink READ isGameLink NOTIFY textChanged)
    Q_PROPERTY(Phase phase READ phase NOTIFY phaseChanged)
    Q_PROPERTY(bool isLoading READ isLoading NOTIFY phaseChanged)
    Q_PROPERTY(bool hasFailure READ hasFailure NOTIFY phaseChanged)
    Q_PROPERTY(QString failureMessage READ failureMessage NOTIFY phaseChanged)
    Q_PROPERTY(bool canAnalyze READ canAnalyze NOTIFY canAnalyzeChanged)
    Q_PROPERTY(QString analyzeLabel READ analyzeLabel NOTIFY phaseChanged)
    Q_PROPERTY(QString placeholderText READ placeholderText CONSTANT)

public:
    enum class Phase { Idle, Loading, Failed };
    Q_ENUM(Phase)

    // With the program's importer: the shared real clock and the servers of the stored settings.
    explicit GameImportController(AnalysisBoardController* board, QObject* parent = nullptr);
    GameImportController(AnalysisBoardController* board, GameImporter importer, QObject* parent = nullptr);
    ~GameImportController() override;

    [[nodiscard]] AnalysisBoardController* board() const { return m_board; }
    [[nodiscard]] const QString& text() const { return m_text; }
    // A changed text cancels a link import under way and is read at once.
    void setText(const QString& text);
    [[nodiscard]] bool hasText() const { return !m_text.isEmpty(); }
    [[nodiscard]] bool isGameLink() const { return m_isLink; }
    [[nodiscard]] Phase phase() const { return m_phase; }
    [[nodiscard]] bool isLoading() const { return m_phase == Phase::Loading; }
    [[nodiscard]] bool hasFailure() const { return m_phase == Phase::Failed; }
    [[nodiscard]] const QString& failureMessage() const { return m_failure; }
    [[nodiscard]] bool canAnalyze() const;
    [[nodiscard]] QString analyzeLabel() const;
    [[nodiscard]] QString placeholderText() const;
    [[nodiscard]] const GameImporter& importer() const { return m_importer; }

    // Reads text into the board: a link is left for the review to fetch, empty text resets the
    // board, PGN loads or fails with a message; a failure keeps the game loaded before.
    void load(const QString& text);
    // The editor's first value: stored, not read (the screen reads it when first shown).
    void presetText(const QString& text);
    // Shows a failure until the next load (the screen's initial message).
    void showFailure(const QString& message);

    // The clipboard's plain text, as if pasted; nothing when it holds none.
    Q_INVOKABLE void pasteFromClipboard();
    // Text the view got from the clipboard; a refused text (too large, invalid) says why.
    Q_INVOKABLE void pasteText(const QString& text);
    // A local file picked in the view's file dialog; a refused file says why.
    Q_INVOKABLE void openFile(const QUrl& file);
    // Empties the editor, which also forgets the loaded game and resets the board.
    Q_INVOKABLE void clearText();
    // Fetches a link and hands it to the review, or hands over the loaded game or the board's line.
    Q_INVOKABLE void analyze();
    // Drops the answer of a link import under way (the screen is leaving).
    Q_INVOKABLE void cancelImport();

signals:
    void textChanged();
    void phaseChanged();
    void canAnalyzeChanged();
    void reviewRequested(const tolvera::ReviewHandOff& handOff);

private:
    friend struct LinkImport;

    void acceptText(const QString& text);
    void setPhase(Phase phase, const QString& failure = {});
    void finishImport(std::optional<ImportedGame> game, const QString& failure);

    AnalysisBoardController* m_board;
    GameImporter m_importer;
    QString m_text;
    bool m_isLink = false;
    Phase m_phase = Phase::Idle;
    QString m_failure;
    // Each import, edit and cancel moves it on; an answer for an older value is dropped.
    quint64 m_importGeneration = 0;
};

} // namespace tolvera
