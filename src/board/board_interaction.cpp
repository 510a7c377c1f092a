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
    m_model = model;
    setDrag(std::nullopt);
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
    if (!m_model)
        return;
    const BoardLayout board = layout();
    if (!m_drag) {
        const auto from = board.square(start);
        if (!from)
            return;
        setDrag(DragState{*from, false});
        setReturning(false);
    }
    setLocation(current);
    setHovered(board.square(current));
    if (m_drag && !m_drag->isDragging && QLineF(start, current).length() > dragThreshold * m_cell) {
        if (m_model->beginDrag(m_drag->from))
            setDrag(DragState{m_drag->from, true});
    }
}

void BoardInteraction::pointerEnded(QPointF start, QPointF end)
{
    if (!m_drag || !m_model)
        return;
    const DragState drag = *m_drag;
    if (drag.isDragging) {
        if (const auto target = layout().square(end)) {
            setInstant(true);
            const bool accepted = m_model->handleDrop(drag.from, *target);
            if (accepted)
                setDrag(std::nullopt);
            setInstant(false);
            if (accepted)
                return;
        }
        flyBack();
        return;
    }
    if (QLineF(start, end).length() < tapLimit * m_cell)
        m_model->handleTap(drag.from);
    setDrag(std::nullopt);
}

void BoardInteraction::flyBack()
{
    const Square from = m_drag->from;
    setReturning(true);
    setLocation(layout().center(from));
    m_clock->singleShot(Millis(returnMillis), this, [this, from] {
        if (!m_drag || m_drag->from != from)
            return;
        setInstant(true);
        setDrag(std::nullopt);
        setInstant(false);
    });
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

QRectF BoardInteraction::squareRect(int square, double cell, int orientation)
{
    const auto s = Square::fromIndex(square);
    if (!s)
        return {};
    return BoardLayout{cell, pieceColorFromRaw(orientation).value_or(PieceColor::white)}.rect(*s);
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

} // namespace tolvera
