/*
 * Follows one pointer press from first contact to release and turns it into a tap or a drop on the
 * model, while a second set of methods does the same for the keyboard. A press first only
 * remembers its square; enough travel lifts the piece, and the release hands over the drop or
 * sends the piece flying home. Model signals come back through followModel, which ends or returns
 * a drag the position has overtaken, and followGame, which collects moves to be spoken. Flags mark
 * a press whose drag is over and a drop in progress, so that these two directions do not disturb
 * each other.
 */
#include "board_interaction.h"

#include "board/board_model.h"
#include "board/outcome_text.h"
#include "common/clock.h"

#include <QLineF>

namespace tolvera {

BoardInteraction::BoardInteraction(QObject* parent) : QObject(parent), m_clock(&Clock::system()) {}

void BoardInteraction::setModel(BoardModel* model)
{
    if (m_model == model)
        return;
    // Drops the old model's connections to this object; otherwise its changes would still move the
    // drag and the announcements.
    if (m_model)
        disconnect(m_model, nullptr, this, nullptr);
    m_model = model;
    m_pressLost = false;
    setDrag(std::nullopt);
    if (m_model) {
        connect(m_model, &BoardModel::piecesChanged, this, &BoardInteraction::followModel);
        connect(m_model, &BoardModel::selectedSquareChanged, this, &BoardInteraction::followModel);
        connect(m_model, &BoardModel::gameChanged, this, &BoardInteraction::followGame);
        // The bottom-left corner as seen by the player: a1 (0) for White, h8 (63) for Black.
        setFocusSquare(m_model->orientation() == PieceColor::white ? Square(0) : Square(63));
    }
    // Moves already in the game count as heard, so attaching a model in mid-game announces
    // nothing.
    m_movesSeen = m_model ? m_model->game().moves().size() : 0;
    setAnnounced({});
    emit modelChanged();
}

void BoardInteraction::setCell(double cell)
{
    if (m_cell == cell)
        return;
    m_cell = cell;
    emit cellChanged();
}

BoardLayout BoardInteraction::layout() const
{
    return {m_cell, m_model ? m_model->orientation() : PieceColor::white};
}

void BoardInteraction::pointerChanged(QPointF start, QPointF current)
{
    if (!m_model || m_pressLost)
        return;
    const BoardLayout board = layout();
    // The first change of a press records the square where it began, with nothing lifted yet. A
    // press that begins off the board starts no drag.
    if (!m_drag) {
        const auto from = board.square(start);
        if (!from)
            return;
        setDrag(DragState{*from, false, std::nullopt});
        setReturning(false);
    }
    setLocation(current);
    setHovered(board.square(current));
    // With a cell of 60 the piece lifts after more than 7.2 units of travel. If the model refuses,
    // the state stays unlifted and the next change asks again.
    if (m_drag && !m_drag->isDragging && QLineF(start, current).length() > dragThreshold * m_cell) {
        if (m_model->beginDrag(m_drag->from))
            setDrag(DragState{m_drag->from, true, placedAt(m_drag->from)});
    }
}

void BoardInteraction::pointerEnded(QPointF start, QPointF end)
{
    // The release closes a press whose drag the model already ended. Clearing the flag here lets
    // the next press work.
    if (m_pressLost) {
        m_pressLost = false;
        return;
    }
    if (!m_drag || !m_model)
        return;
    const DragState drag = *m_drag;
    if (drag.isDragging) {
        if (const auto target = layout().square(end)) {
            // Stays on until the drag is cleared, so an accepted piece appears on its new square
            // without animation. Meanwhile m_dropping keeps followModel from taking the drop's own
            // changes for an outside move.
            setInstant(true);
            m_dropping = true;
            const bool accepted = m_model->handleDrop(drag.from, *target);
            m_dropping = false;
            if (accepted)
                setDrag(std::nullopt);
            setInstant(false);
            if (accepted)
                return;
        }
        // Reached when the release was off the board or the model refused the drop.
        flyBack();
        return;
    }
    // The tap goes to the square where the press began, even if the pointer slipped onto a
    // neighbour. With a cell of 60, 18 units of travel or more without a lifted piece does
    // nothing.
    if (QLineF(start, end).length() < tapLimit * m_cell)
        m_model->handleTap(drag.from);
    setDrag(std::nullopt);
}

// Needs a current drag. The drag stays set during the flight so that the piece is still shown as
// lifted, and the timer ends it after returnMillis.
void BoardInteraction::flyBack()
{
    const Square from = m_drag->from;
    // The marker goes with the drop; it would point at a square the piece is not going to.
    setHovered(std::nullopt);
    setReturning(true);
    setLocation(layout().center(from));
    m_clock->singleShot(Millis(returnMillis), this, [this, from] {
        // The drag may have ended during the flight, or another may have begun elsewhere; that one
        // must not be cut short.
        if (!m_drag || m_drag->from != from)
            return;
        setInstant(true);
        setDrag(std::nullopt);
        setInstant(false);
    });
}

const PlacedPiece* BoardInteraction::lifted() const
{
    // Points into m_drag, so the result holds only until the drag is next changed.
    return m_drag && m_drag->isDragging && m_drag->lifted ? &*m_drag->lifted : nullptr;
}

std::optional<PlacedPiece> BoardInteraction::placedAt(Square square) const
{
    for (const PlacedPiece& p : m_model->pieces())
        if (p.square == square)
            return p;
    return std::nullopt;
}

void BoardInteraction::followModel()
{
    if (!m_model || m_dropping || !lifted())
        return;
    const Square from = m_drag->from;
    const bool stillThere = placedAt(from) == m_drag->lifted;
    // A flight home goes on while its piece is still there. A held piece must also still be
    // selected, because losing the selection means it may no longer be moved.
    if (stillThere && (m_returning || m_model->selectedSquare() == from))
        return;
    // After a release only the flight home is left; otherwise the pointer is still down.
    const bool pressed = !m_returning;
    if (stillThere) {
        flyBack();
    } else {
        // Announced before the drag is cleared, so the view knows which piece not to draw again by
        // the time it stops being lifted.
        if (m_takenPiece != m_drag->lifted->id) {
            m_takenPiece = m_drag->lifted->id;
            emit takenPieceChanged();
        }
        setHovered(std::nullopt);
        setInstant(true);
        setDrag(std::nullopt);
        setInstant(false);
    }
    // Uses the value read before flyBack, which sets m_returning itself. If the pointer was still
    // down, the rest of the press is ignored up to its release.
    m_pressLost = pressed;
}

void BoardInteraction::setDrag(std::optional<DragState> drag)
{
    if (m_drag == drag)
        return;
    m_drag = drag;
    emit dragChanged();
}

void BoardInteraction::setLocation(QPointF location)
{
    if (m_location == location)
        return;
    m_location = location;
    emit locationChanged();
}

void BoardInteraction::setHovered(std::optional<Square> square)
{
    if (m_hovered == square)
        return;
    m_hovered = square;
    emit hoveredChanged();
}

void BoardInteraction::setReturning(bool returning)
{
    if (m_returning == returning)
        return;
    m_returning = returning;
    emit returningChanged();
}

void BoardInteraction::setInstant(bool instant)
{
    if (m_instant == instant)
        return;
    m_instant = instant;
    emit instantChanged();
}

QRectF BoardInteraction::squareRect(int square, double cell, int orientation, double turn)
{
    const auto s = Square::fromIndex(square);
    if (!s)
        return {};
    // A number that stands for no colour is read as White.
    return BoardLayout{cell, pieceColorFromRaw(orientation).value_or(PieceColor::white), turn}.rect(*s);
}

QPointF BoardInteraction::promotionChoiceCenter(int index, int to, double cell, int orientation)
{
    const auto s = Square::fromIndex(to);
    if (!s)
        return {};
    return PromotionChoices::center(index, *s, {cell, pieceColorFromRaw(orientation).value_or(PieceColor::white)});
}

int BoardInteraction::promotionChoiceKind(int index)
{
    if (index < 0 || index >= int(PromotionChoices::kinds.size()))
        return -1;
    return int(PromotionChoices::kinds[std::size_t(index)]);
}

QRectF BoardInteraction::boardFrame(double width, double height)
{
    return BoardFrame::fitting({width, height}).board;
}

int BoardInteraction::pieceColorAt(int square) const
{
    const auto s = Square::fromIndex(square);
    if (!s || !m_model)
        return -1;
    const auto piece = m_model->position().piece(*s);
    return piece ? int(piece->color) : -1;
}

int BoardInteraction::pieceKindAt(int square) const
{
    const auto s = Square::fromIndex(square);
    if (!s || !m_model)
        return -1;
    const auto piece = m_model->position().piece(*s);
    return piece ? int(piece->kind) : -1;
}

QString BoardInteraction::accessibleName(int square) const
{
    const auto s = Square::fromIndex(square);
    if (!s || !m_model)
        return {};
    return accessibilityText(*s, m_model->position().piece(*s));
}

void BoardInteraction::moveFocus(int right, int up)
{
    // Turns screen directions into board ones. With Black at the bottom, right from h8 (63) is one
    // file down, to g8 (62).
    const int sign = m_model && m_model->orientation() == PieceColor::black ? -1 : 1;
    // Cleared even when the focus is at the edge and cannot move, since the announcement covers
    // moves since the last key press.
    setAnnounced({});
    if (const auto next = m_focus.offset(sign * right, sign * up))
        setFocusSquare(*next);
}

void BoardInteraction::activateFocus()
{
    if (!m_model)
        return;
    setAnnounced({});
    if (m_model->pendingPromotion())
        return;
    m_model->handleTap(m_focus);
}

void BoardInteraction::cancelSelection()
{
    if (!m_model)
        return;
    if (m_model->pendingPromotion())
        m_model->cancelPromotion();
    else if (const auto selected = m_model->selectedSquare())
        m_model->handleTap(*selected);
}

// Keeps the last two moves: the player's and the reply.
void BoardInteraction::followGame()
{
    const auto& moves = m_model->game().moves();
    // A shorter list means moves were taken back, and a jump of more than two is no move and
    // reply. With 10 seen, 11 or 12 moves are announced, while 9 or 13 only reset the count.
    if (moves.size() < m_movesSeen || moves.size() > m_movesSeen + 2) {
        m_movesSeen = moves.size();
        setAnnounced({});
        return;
    }
    if (moves.size() == m_movesSeen)
        return;
    QStringList announced = m_announced;
    // Only the newest move's piece stands where the position says; older ones are named by their squares.
    for (std::size_t i = m_movesSeen; i < moves.size(); ++i) {
        const Move& move = moves[i];
        const QString from = QString::fromStdString(move.from.name());
        announced.append(i + 1 == moves.size()
                             ? from + QStringLiteral("–") + accessibilityText(move.to, m_model->position().piece(move.to))
                             : from + QStringLiteral("–") + QString::fromStdString(move.to.name()));
    }
    m_movesSeen = moves.size();
    // Entries from earlier calls are kept: one already held plus two new ones makes three, and the
    // oldest goes.
    while (announced.size() > 2)
        announced.removeFirst();
    setAnnounced(announced);
}

void BoardInteraction::setFocusSquare(Square square)
{
    if (m_focus == square)
        return;
    m_focus = square;
    emit focusSquareChanged();
}

void BoardInteraction::setAnnounced(QStringList announced)
{
    if (m_announced == announced)
        return;
    m_announced = std::move(announced);
    emit announcementChanged();
}

} // namespace tolvera

#include "moc_board_interaction.cpp"
