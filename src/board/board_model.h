#pragma once

#include "board/board_feedback.h"
#include "board/placed_piece.h"
#include "board/square_set.h"
#include "core/game.h"

#include <QList>
#include <QObject>
#include <QVariant>
#include <QtQml/qqmlregistration.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace tolvera {

class Settings;
class ThemeSettings;

// A pawn move to the last rank waiting for the user's choice of piece.
struct PendingPromotion {
    Q_GADGET
    Q_PROPERTY(int from READ fromIndex CONSTANT)
    Q_PROPERTY(int to READ toIndex CONSTANT)
    Q_PROPERTY(int color READ colorValue CONSTANT)

public:
    Square from;
    Square to;
    // The promoting side, whose pieces the picker shows.
    PieceColor color = PieceColor::white;

    [[nodiscard]] int fromIndex() const { return from.index(); }
    [[nodiscard]] int toIndex() const { return to.index(); }
    [[nodiscard]] int colorValue() const { return int(color); }
    friend bool operator==(const PendingPromotion&, const PendingPromotion&) = default;
};

// A move stored while the opponent is to move, played right after the opponent's next move.
struct Premove {
    Q_GADGET
    Q_PROPERTY(int from READ fromIndex CONSTANT)
    Q_PROPERTY(int to READ toIndex CONSTANT)
    Q_PROPERTY(int promotion READ promotionValue CONSTANT)

public:
    Square from;
    Square to;
    std::optional<PieceKind> promotion;

    [[nodiscard]] int fromIndex() const { return from.index(); }
    [[nodiscard]] int toIndex() const { return to.index(); }
    // -1 when the move does not promote.
    [[nodiscard]] int promotionValue() const { return promotion ? int(*promotion) : -1; }
    friend bool operator==(const Premove&, const Premove&) = default;
};

// The observable state of one interactive board: its game, the placed pieces, the user's selection,
// a pending promotion and a stored premove. Main thread only. Every field notifies only when its
// value really changes, except the game, which notifies on every change.
//
// Squares, colours and piece kinds reach QML as integers (square index 0..63, colour 0 white 1 black,
// kind 0 pawn .. 5 king, -1 for none); interactiveSides as bits (1 white, 2 black).
// Not final: Qt 6.4 registers a default-constructible QML type by deriving from it.
class BoardModel : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("A board model is created by the screen that shows it")

    Q_PROPERTY(QVariantList pieces READ pieceList NOTIFY piecesChanged)
    Q_PROPERTY(int selectedSquare READ selectedSquareIndex NOTIFY selectedSquareChanged)
    Q_PROPERTY(QVariant pendingPromotion READ pendingPromotionValue NOTIFY pendingPromotionChanged)
    Q_PROPERTY(QVariant premove READ premoveValue NOTIFY premoveChanged)
    Q_PROPERTY(int orientation READ orientationValue WRITE setOrientationValue NOTIFY orientationChanged)
    Q_PROPERTY(int interactiveSides READ interactiveSidesBits WRITE setInteractiveSidesBits NOTIFY
                   interactiveSidesChanged)
    Q_PROPERTY(bool showsLegalMoves READ showsLegalMoves WRITE setShowsLegalMoves NOTIFY showsLegalMovesChanged)
    Q_PROPERTY(bool isPremoveEnabled READ isPremoveEnabled WRITE setPremoveEnabled NOTIFY isPremoveEnabledChanged)
    Q_PROPERTY(int lastMoveFrom READ lastMoveFrom NOTIFY gameChanged)
    Q_PROPERTY(int lastMoveTo READ lastMoveTo NOTIFY gameChanged)
    Q_PROPERTY(int checkedKingSquare READ checkedKingSquareIndex NOTIFY gameChanged)
    Q_PROPERTY(bool isWaitingForOpponent READ isWaitingForOpponent NOTIFY isWaitingForOpponentChanged)
    Q_PROPERTY(QList<int> targets READ targetList NOTIFY targetsChanged)

public:
    using MoveFilter = std::function<bool(const Move&)>;
    using MoveHook = std::function<void(const Move&, const std::string& san)>;

    // Starts with the stored board settings for legal-move hints and premoves, read once here.
    explicit BoardModel(Game game = Game(), QObject* parent = nullptr);
    BoardModel(Game game, const ThemeSettings& settings, QObject* parent = nullptr);
    BoardModel(Game game, bool showsLegalMoves, bool isPremoveEnabled, QObject* parent = nullptr);
    ~BoardModel() override;

    // Fields.
    [[nodiscard]] const Game& game() const { return m_game; }
    [[nodiscard]] const std::vector<PlacedPiece>& pieces() const { return m_pieces; }
    [[nodiscard]] std::optional<Square> selectedSquare() const { return m_selectedSquare; }
    [[nodiscard]] std::optional<PendingPromotion> pendingPromotion() const { return m_pendingPromotion; }
    [[nodiscard]] std::optional<Premove> premove() const { return m_premove; }
    [[nodiscard]] PieceColor orientation() const { return m_orientation; }
    void setOrientation(PieceColor orientation);
    [[nodiscard]] PieceColorSet interactiveSides() const { return m_interactiveSides; }
    void setInteractiveSides(PieceColorSet sides);
    [[nodiscard]] bool showsLegalMoves() const { return m_showsLegalMoves; }
    void setShowsLegalMoves(bool shows);
    [[nodiscard]] bool isPremoveEnabled() const { return m_isPremoveEnabled; }
    void setPremoveEnabled(bool enabled);
    // Held weakly: the board never keeps its receiver alive.
    void setFeedback(std::weak_ptr<BoardFeedback> feedback) { m_feedback = std::move(feedback); }
    // Consulted before every move the user makes on the board; false refuses it.
    void setMoveFilter(MoveFilter filter) { m_moveFilter = std::move(filter); }
    // Called after every move the board plays, the user's and outside ones.
    void setOnMove(MoveHook hook) { m_onMove = std::move(hook); }
    [[nodiscard]] int nextPieceId() const { return m_nextPieceId; }
    // The identity of the placed piece on a square; none when the square is empty.
    [[nodiscard]] std::optional<int> pieceIdAt(Square square) const;

    // Derived values, computed on every read.
    [[nodiscard]] const Position& position() const { return m_game.position(); }
    [[nodiscard]] std::optional<Move> lastMove() const;
    [[nodiscard]] std::optional<Square> checkedKingSquare() const;
    // The game is on and the user may move only the side that is not to move: the premove window.
    [[nodiscard]] bool isWaitingForOpponent() const;
    // Where the selected piece may go (or be premoved to).
    [[nodiscard]] SquareSet targets() const;

    // Game operations.
    // Plays a move the caller found legal; a move the game refuses is silently not played.
    void apply(const Move& move);
    // A move from outside the board (engine, server, script). Throws GameError::illegalMove when
    // it is not legal here; then plays a stored premove if one is due.
    void applyExternalMove(const Move& move);
    Q_INVOKABLE void undo();
    void setGame(Game game);
    // Animated asks the views to show the board turning rather than at once.
    Q_INVOKABLE void flip(bool animated = false);
    void resign(PieceColor color);
    Q_INVOKABLE void agreeDraw();
    void flagTimeout(PieceColor color);

    // Input rules.
    [[nodiscard]] bool canSelect(Square square) const;
    [[nodiscard]] bool canSelectForPremove(Square square) const;
    void handleTap(Square square);
    bool beginDrag(Square square);
    bool handleDrop(Square from, Square to);
    bool tryMove(Square from, Square to);
    // No kind cancels the promotion.
    void completePromotion(std::optional<PieceKind> kind);
    void setPremove(Square from, Square to, std::optional<PieceKind> kind = std::nullopt);
    Q_INVOKABLE void clearPremove();
    void executePremove();

    // The same input for the view, with squares and kinds as integers; out-of-range values do nothing.
    Q_INVOKABLE bool canSelect(int square) const;
    Q_INVOKABLE bool canSelectForPremove(int square) const;
    Q_INVOKABLE void handleTap(int square);
    Q_INVOKABLE bool beginDrag(int square);
    Q_INVOKABLE bool handleDrop(int from, int to);
    Q_INVOKABLE void completePromotion(int kind);
    // The picker was dismissed without a choice.
    Q_INVOKABLE void cancelPromotion() { completePromotion(std::nullopt); }

signals:
    void gameChanged();
    void piecesChanged();
    void selectedSquareChanged();
    void pendingPromotionChanged();
    void premoveChanged();
    void orientationChanged();
    // Sent just before an animated flip changes the orientation.
    void turnAnimationRequested();
    void interactiveSidesChanged();
    void showsLegalMovesChanged();
    void isPremoveEnabledChanged();
    void isWaitingForOpponentChanged();
    void targetsChanged();

private:
    BoardModel(Game game, Settings&& settings, QObject* parent);

    [[nodiscard]] QVariantList pieceList() const;
    [[nodiscard]] int selectedSquareIndex() const { return m_selectedSquare ? m_selectedSquare->index() : -1; }
    [[nodiscard]] QVariant pendingPromotionValue() const;
    [[nodiscard]] QVariant premoveValue() const;
    [[nodiscard]] int orientationValue() const { return int(m_orientation); }
    void setOrientationValue(int color);
    [[nodiscard]] int interactiveSidesBits() const { return m_interactiveSides.bits(); }
    void setInteractiveSidesBits(int bits) { setInteractiveSides(PieceColorSet::fromBits(bits)); }
    [[nodiscard]] int lastMoveFrom() const;
    [[nodiscard]] int lastMoveTo() const;
    [[nodiscard]] int checkedKingSquareIndex() const;
    [[nodiscard]] QList<int> targetList() const { return targets().indexes(); }

    [[nodiscard]] bool isPremoveMode() const { return isWaitingForOpponent() && m_isPremoveEnabled; }
    void setSelectedSquare(std::optional<Square> square);
    void setPendingPromotion(std::optional<PendingPromotion> promotion);
    void setPremoveValue(std::optional<Premove> premove);
    [[nodiscard]] std::optional<int> selectedPieceId() const;
    // After the position changed: the selection stays while the piece it picked (by identity)
    // stands on its square and may still be picked up, so a held piece survives a move elsewhere.
    void settleSelection(std::optional<int> selectedId);
    void rebuildPieces();
    void send(BoardEvent event);
    void endGame(const std::function<void(Game&)>& change);

    Game m_game;
    std::vector<PlacedPiece> m_pieces;
    std::optional<Square> m_selectedSquare;
    std::optional<PendingPromotion> m_pendingPromotion;
    std::optional<Premove> m_premove;
    PieceColor m_orientation = PieceColor::white;
    PieceColorSet m_interactiveSides = PieceColorSet::both();
    bool m_showsLegalMoves = true;
    bool m_isPremoveEnabled = true;
    std::weak_ptr<BoardFeedback> m_feedback;
    MoveFilter m_moveFilter;
    MoveHook m_onMove;
    int m_nextPieceId = 0;
};

} // namespace tolvera

Q_DECLARE_METATYPE(tolvera::PendingPromotion)
Q_DECLARE_METATYPE(tolvera::Premove)
