#pragma once

#include "board/board_model.h"
#include "content/game_importer.h"

#include <QObject>
#include <QString>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>

#include <optional>

namespace tolvera {

// The review mode's board: the game last loaded (if any), the ply shown of it, the player rows and
// the step controls. Without a loaded game the board's own line, which the user may play by hand,
// is what the steps walk through.
class AnalysisBoardController : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("The analysis screen creates its review board")

    Q_PROPERTY(tolvera::BoardModel* board READ board CONSTANT)
    Q_PROPERTY(bool hasLoadedGame READ hasLoadedGame NOTIFY loadedGameChanged)
    Q_PROPERTY(QString whiteName READ whiteName NOTIFY loadedGameChanged)
    Q_PROPERTY(QString blackName READ blackName NOTIFY loadedGameChanged)
    // The rows' avatars: {name, rating, tint, initials}, the picture drawn from the name.
    Q_PROPERTY(QVariantMap whitePlayer READ whitePlayer NOTIFY loadedGameChanged)
    Q_PROPERTY(QVariantMap blackPlayer READ blackPlayer NOTIFY loadedGameChanged)
    Q_PROPERTY(bool hasWhiteRating READ hasWhiteRating NOTIFY loadedGameChanged)
    Q_PROPERTY(bool hasBlackRating READ hasBlackRating NOTIFY loadedGameChanged)
    Q_PROPERTY(int whiteRating READ whiteRating NOTIFY loadedGameChanged)
    Q_PROPERTY(int blackRating READ blackRating NOTIFY loadedGameChanged)
    Q_PROPERTY(QString resultText READ resultText NOTIFY loadedGameChanged)
    Q_PROPERTY(int loadedMoveCount READ loadedMoveCount NOTIFY loadedGameChanged)
    Q_PROPERTY(QString loadedEvent READ loadedEvent NOTIFY loadedGameChanged)
    Q_PROPERTY(int currentPly READ currentPly NOTIFY plyChanged)
    Q_PROPERTY(int lastPly READ lastPly NOTIFY plyChanged)
    Q_PROPERTY(QString plyLabel READ plyLabel NOTIFY plyChanged)
    Q_PROPERTY(bool canGoBack READ canGoBack NOTIFY plyChanged)
    Q_PROPERTY(bool canGoForward READ canGoForward NOTIFY plyChanged)

public:
    explicit AnalysisBoardController(QObject* parent = nullptr);
    ~AnalysisBoardController() override;

    [[nodiscard]] BoardModel* board() const { return m_board; }
    [[nodiscard]] const std::optional<ImportedGame>& loadedGame() const { return m_loaded; }
    [[nodiscard]] bool hasLoadedGame() const { return m_loaded.has_value(); }
    // The loaded player, else "Oq" / "Qora" in the current language.
    [[nodiscard]] QString whiteName() const;
    [[nodiscard]] QVariantMap whitePlayer() const;
    [[nodiscard]] QVariantMap blackPlayer() const;
    [[nodiscard]] QString blackName() const;
    [[nodiscard]] bool hasWhiteRating() const { return m_loaded && m_loaded->white.rating; }
    [[nodiscard]] bool hasBlackRating() const { return m_loaded && m_loaded->black.rating; }
    // 0 without a rating.
    [[nodiscard]] int whiteRating() const { return hasWhiteRating() ? *m_loaded->white.rating : 0; }
    [[nodiscard]] int blackRating() const { return hasBlackRating() ? *m_loaded->black.rating : 0; }
    // "1-0", "0-1", "1/2-1/2" when the loaded game has an outcome; empty otherwise.
    [[nodiscard]] QString resultText() const;
    [[nodiscard]] int loadedMoveCount() const { return m_loaded ? int(m_loaded->game.moves().size()) : 0; }
    // The loaded game's event; empty when it has none.
    [[nodiscard]] QString loadedEvent() const { return m_loaded ? m_loaded->event.value_or(QString()) : QString(); }
    [[nodiscard]] int currentPly() const { return m_currentPly; }
    // Moves of the source game: the loaded one, else the board's own line.
    [[nodiscard]] int lastPly() const;
    [[nodiscard]] QString plyLabel() const;
    [[nodiscard]] bool canGoBack() const { return m_currentPly > 0; }
    [[nodiscard]] bool canGoForward() const { return m_currentPly < lastPly(); }

    // Shows a loaded game at its last position.
    void showGame(ImportedGame game);
    // Forgets the loaded game and puts the board back to the start.
    void resetToStart();
    // Forgets the loaded game and leaves the board as it is (a link was typed).
    void forgetLoadedGame();

    // Rebuilds the board at a ply of the source game, clamped to its moves; nothing on an empty
    // board without a loaded game.
    Q_INVOKABLE void goToPly(int ply);
    Q_INVOKABLE void goToStart() { goToPly(0); }
    Q_INVOKABLE void stepBack() { goToPly(m_currentPly - 1); }
    Q_INVOKABLE void stepForward() { goToPly(m_currentPly + 1); }
    Q_INVOKABLE void goToEnd() { goToPly(lastPly()); }
    // Shown as the board turning.
    Q_INVOKABLE void flip();

signals:
    void loadedGameChanged();
    void plyChanged();

private:
    void setCurrentPly(int ply);

    BoardModel* m_board;
    std::optional<ImportedGame> m_loaded;
    int m_currentPly = 0;
};

} // namespace tolvera
