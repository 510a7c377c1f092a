/*
 * Turns squares, an offered size and loosely typed arrow values into board geometry. Two helpers
 * give a square's column and row from the top-left corner; rect() scales them by the cell and
 * blends in a turn, and the centres, arrow shapes and promotion choices are built on it. The way
 * back from a point to a square ignores the turn.
 */
#include "board_layout.h"

#include "common/text.h"

#include <QLineF>

#include <cmath>

namespace tolvera {

namespace {

int columnOf(Square square, PieceColor orientation)
{
    return orientation == PieceColor::white ? square.file() : 7 - square.file();
}

// Rows count downwards but ranks upwards, so white needs the flip here and black needs it in
// columnOf(): e2 (file 4, rank 1) is column 4, row 6 for white and column 3, row 1 for black.
int rowOf(Square square, PieceColor orientation)
{
    return orientation == PieceColor::white ? 7 - square.rank() : square.rank();
}

std::optional<Square> squareFromVariant(const QVariant& value)
{
    // Strings are tested first, so a text such as "12" is read as a square name and not as an
    // index.
    if (value.typeId() == QMetaType::QString)
        return Square::fromName(stdstr(value.toString()));
    bool ok = false;
    const int index = value.toInt(&ok);
    return ok ? Square::fromIndex(index) : std::nullopt;
}

} // namespace

QRectF BoardLayout::rect(Square square) const
{
    const QPointF at(columnOf(square, orientation) * cell, rowOf(square, orientation) * cell);
    if (turn == 0)
        return {at, QSizeF(cell, cell)};
    // With cell 10, white at the bottom and turn 0.25, a1 rests at (0, 70), comes from (70, 0) and
    // is placed at (17.5, 52.5).
    const PieceColor other = opposite(orientation);
    const QPointF from(columnOf(square, other) * cell, rowOf(square, other) * cell);
    return {at + (from - at) * turn, QSizeF(cell, cell)};
}

QPointF BoardLayout::center(Square square) const
{
    return rect(square).center();
}

std::optional<Square> BoardLayout::square(QPointF point) const
{
    if (!(cell > 0) || point.x() < 0 || point.y() < 0)
        return std::nullopt;
    const double columnValue = std::floor(point.x() / cell);
    const double rowValue = std::floor(point.y() / cell);
    // Range is checked before the casts, since converting a double that does not fit an int is
    // undefined.
    if (!std::isfinite(columnValue) || !std::isfinite(rowValue) || columnValue >= 8 || rowValue >= 8)
        return std::nullopt;
    const int column = int(columnValue);
    const int row = int(rowValue);
    return orientation == PieceColor::white ? Square((7 - row) * 8 + column) : Square(row * 8 + (7 - column));
}

bool BoardLayout::isBottomRow(Square square) const
{
    return rowOf(square, orientation) == 7;
}

bool BoardLayout::isLeftColumn(Square square) const
{
    return columnOf(square, orientation) == 0;
}

BoardFrame BoardFrame::fitting(QSizeF offered)
{
    // An offer of 500 by 400 gives side 400, cell 50 and a board at (50, 0); a negative size gives
    // side 0.
    const double side = std::max(0.0, std::min(offered.width(), offered.height()));
    const double cell = side * 0.125;
    return {QRectF((offered.width() - side) / 2, (offered.height() - side) / 2, side, side), cell, 0.08 * cell};
}

std::optional<BoardArrow> BoardArrow::fromVariant(const QVariant& value)
{
    if (value.metaType() == QMetaType::fromType<BoardArrow>())
        return value.value<BoardArrow>();
    const QVariantMap map = value.toMap();
    const auto from = squareFromVariant(map.value(QStringLiteral("from")));
    const auto to = squareFromVariant(map.value(QStringLiteral("to")));
    if (!from || !to)
        return std::nullopt;
    BoardArrow arrow{*from, *to, QColor(255, 170, 0, 204), 1};
    if (const QVariant color = map.value(QStringLiteral("color")); color.isValid()) {
        const QColor c = color.value<QColor>();
        if (c.isValid())
            arrow.color = c;
    }
    bool ok = false;
    if (const double weight = map.value(QStringLiteral("weight")).toDouble(&ok); ok && weight > 0)
        arrow.weight = weight;
    return arrow;
}

std::optional<ArrowShape> ArrowShape::of(const BoardArrow& arrow, const BoardLayout& layout)
{
    const QPointF start = layout.center(arrow.from);
    const QPointF end = layout.center(arrow.to);
    const QPointF d = end - start;
    const double length = std::hypot(d.x(), d.y());
    if (!(length > 0))
        return std::nullopt;
    const QPointF u = d / length;
    const double cell = layout.cell;
    ArrowShape shape;
    // With cell 100, weight 1 and centres 100 apart, the tail lies 28 along, the base 48 and the
    // tip 90; more weight moves only the base back.
    shape.tail = start + u * 0.28 * cell;
    shape.tip = end - u * 0.1 * cell;
    const double head = 0.42 * cell * arrow.weight;
    shape.base = shape.tip - u * head;
    const QPointF p(-u.y(), u.x());
    shape.head = {shape.tip, shape.base + p * head / 2, shape.base - p * head / 2};
    shape.shaftWidth = 0.17 * cell * arrow.weight;
    return shape;
}

QPointF PromotionChoices::center(int index, Square to, const BoardLayout& layout)
{
    const QPointF c = layout.center(to);
    // The choices run away from the nearer edge: from row 0 their centres lie 0.5 to 3.5 cells
    // down.
    const double direction = c.y() < 4 * layout.cell ? 1 : -1;
    return {c.x(), c.y() + direction * layout.cell * index};
}

} // namespace tolvera
