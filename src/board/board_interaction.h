#pragma once

#include "board/board_model.h"
#include "board/board_layout.h"
#include "board/placed_piece.h"

#include <QObject>
#include <QPointF>
#include <QPointer>
#include <QRectF>
#include <QString>
#include <QStringList>
#include <QtQml/qqmlregistration.h>

#include <optional>

namespace tolvera {


class Clock;

// The pointer half of a board view: turns presses, drags and releases into the model's input verbs
// and keeps what the view shows meanwhile (the lifted piece's place, the hovered square, a refused
// piece flying back). Squares reach QML as indexes, -1 for none. A drag follows the model: when the
// position changes under it, a lifted piece that is gone ends the drag at once (the rest of the
// press does nothing), one that may no longer be held flies home, and any other drag goes on.
class BoardInteraction : public QObject {
    Q_OBJECT
    QML_ELEMENT

    Q_PROPERTY(tolvera::BoardModel* model READ model WRITE setModel NOTIFY modelChanged)
    Q_PROPERTY(double cell READ cell WRITE setCell NOTIFY cellChanged)
    Q_PROPERTY(int dragFrom READ dragFrom NOTIFY dragChanged)
    Q_PROPERTY(bool isDragging READ isDragging NOTIFY dragChanged)
    // The lifted piece: its identity, colour and kind; -1 while no piece is lifted.
    Q_PROPERTY(int liftedPiece READ liftedPiece NOTIFY dragChanged)
    Q_PROPERTY(int liftedColor READ liftedColor NOTIFY dragChanged)
    Q_PROPERTY(int liftedKind READ liftedKind NOTIFY dragChanged)
    // The identity of the last lifted piece the position took away; it leaves without being drawn
    // again on its square.
    Q_PROPERTY(int takenPiece READ takenPiece NOTIFY takenPieceChanged)
    Q_PROPERTY(QPointF location READ location NOTIFY locationChanged)
    Q_PROPERTY(int hovered READ hovered NOTIFY hoveredChanged)
    Q_PROPERTY(bool returning READ returning NOTIFY returningChanged)
    // True while the model changes in a way the view must show at once, without animation.
    Q_PROPERTY(bool instant READ instant NOTIFY instantChanged)
    // The square the keyboard is on, and the moves played since the keyboard last moved, spoken
    // with it: the player's own and the opponent's reply.
    Q_PROPERTY(int focusSquare READ focusSquare NOTIFY focusSquareChanged)
    Q_PROPERTY(QString announcement READ announcement NOTIFY announcementChanged)

public:
    static constexpr double dragThreshold = 0.12; // of a cell: travel that lifts a piece
    static constexpr double tapLimit = 0.3;       // of a cell: a shorter press is a tap
    static constexpr int returnMillis = 200;

    explicit BoardInteraction(QObject* parent = nullptr);

    [[nodiscard]] BoardModel* model() const { return m_model; }
    void setModel(BoardModel* model);
    [[nodiscard]] double cell() const { return m_cell; }
    void setCell(double cell);
    // Real time unless a test hands in its own clock.
    void setClock(Clock& clock) { m_clock = &clock; }

    [[nodiscard]] BoardLayout layout() const;
    [[nodiscard]] int dragFrom() const { return m_drag ? m_drag->from.index() : -1; }
    [[nodiscard]] bool isDragging() const { return m_drag && m_drag->isDragging; }
    [[nodiscard]] int liftedPiece() const { return lifted() ? lifted()->id : -1; }
    [[nodiscard]] int liftedColor() const { return lifted() ? int(lifted()->piece.color) : -1; }
    [[nodiscard]] int liftedKind() const { return lifted() ? int(lifted()->piece.kind) : -1; }
    [[nodiscard]] int takenPiece() const { return m_takenPiece; }
    [[nodiscard]] QPointF location() const { return m_location; }
    [[nodiscard]] int hovered() const { return m_hovered ? m_hovered->index() : -1; }
    [[nodiscard]] bool returning() const { return m_returning; }
    [[nodiscard]] bool instant() const { return m_instant; }
    [[nodiscard]] int focusSquare() const { return m_focus.index(); }
    [[nodiscard]] QString announcement() const { return m_announced.join(QStringLiteral(". ")); }

    // The keyboard: moves the focus by squares as the board is seen (right and up on the screen),
    // stopping at the edge; activation is a tap on the focused square.
    Q_INVOKABLE void moveFocus(int right, int up);
    Q_INVOKABLE void activateFocus();
    // Drops a pending promotion, else the selection.
    Q_INVOKABLE void cancelSelection();

    // One change of the press in progress: where it began and where the pointer is now, in board
    // coordinates.
    Q_INVOKABLE void pointerChanged(QPointF start, QPointF current);
    // The end of the press.
    Q_INVOKABLE void pointerEnded(QPointF start, QPointF end);

    // Geometry for the view; every input is an argument so that bindings follow them. Turn is
    // BoardLayout's: how far a square still is from where the board turned to puts it.
    Q_INVOKABLE static QRectF squareRect(int square, double cell, int orientation, double turn = 0);
    Q_INVOKABLE static QPointF promotionChoiceCenter(int index, int to, double cell, int orientation);
    Q_INVOKABLE static int promotionChoiceKind(int index);
    Q_INVOKABLE static QRectF boardFrame(double width, double height);
    // The piece on a square of the current position: its colour and kind, -1 when empty.
    Q_INVOKABLE int pieceColorAt(int square) const;
    Q_INVOKABLE int pieceKindAt(int square) const;
    // The spoken text of a square and its piece in the model's current position.
    Q_INVOKABLE QString accessibleName(int square) const;

signals:
    void modelChanged();
    void cellChanged();
    void dragChanged();
    void locationChanged();
    void hoveredChanged();
    void returningChanged();
    void instantChanged();
    void takenPieceChanged();
    void focusSquareChanged();
    void announcementChanged();

private:
    struct DragState {
        Square from;
        bool isDragging = false;
        std::optional<PlacedPiece> lifted;
        friend bool operator==(const DragState&, const DragState&) = default;
    };

    void setDrag(std::optional<DragState> drag);
    void setLocation(QPointF location);
    void setHovered(std::optional<Square> square);
    void setReturning(bool returning);
    void setInstant(bool instant);
    void flyBack();
    [[nodiscard]] const PlacedPiece* lifted() const;
    [[nodiscard]] std::optional<PlacedPiece> placedAt(Square square) const;
    void followModel();
    void followGame();
    void setFocusSquare(Square square);
    void setAnnounced(QStringList announced);

    QPointer<BoardModel> m_model;
    Clock* m_clock;
    double m_cell = 0;
    std::optional<DragState> m_drag;
    QPointF m_location;
    std::optional<Square> m_hovered;
    bool m_returning = false;
    bool m_instant = false;
    // The press goes on after its drag was ended by the model; it does nothing until released.
    bool m_pressLost = false;
    // A drop is being handed to the model; its changes are the drop's own.
    bool m_dropping = false;
    int m_takenPiece = -1;
    // The keyboard starts on the user's bottom-left corner.
    Square m_focus = Square(0);
    QStringList m_announced;
    std::size_t m_movesSeen = 0;
};

} // namespace tolvera
