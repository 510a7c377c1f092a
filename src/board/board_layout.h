#pragma once

#include "core/piece.h"
#include "core/square.h"

#include <QColor>
#include <QMetaType>
#include <QPointF>
#include <QRectF>
#include <QSizeF>
#include <QVariant>

#include <array>
#include <optional>
#include <vector>

namespace tolvera {

// Where squares sit on a board of a given cell size, with `orientation` at the bottom; y grows
// downwards from the board's top-left corner.
struct BoardLayout {
    double cell = 0;
    PieceColor orientation = PieceColor::white;
    // While the board turns to `orientation`: the share of the way each square still has to go from
    // where the other orientation puts it (1 as the turn starts, 0 at rest).
    double turn = 0;

    [[nodiscard]] QRectF rect(Square square) const;
    [[nodiscard]] QPointF center(Square square) const;
    // The exact inverse of rect() at rest: a point on a shared edge belongs to the square right of it
    // or below. The pointer meets the board as it will stand, so a turn in progress is ignored.
    [[nodiscard]] std::optional<Square> square(QPointF point) const;
    // The square in the bottom row or the left column of the screen, as the coordinates are printed.
    [[nodiscard]] bool isBottomRow(Square square) const;
    [[nodiscard]] bool isLeftColumn(Square square) const;

    friend bool operator==(const BoardLayout&, const BoardLayout&) = default;
};

// The board square inside the space a board is offered: the largest square that fits, centred.
struct BoardFrame {
    QRectF board;
    double cell = 0;
    double cornerRadius = 0;

    [[nodiscard]] static BoardFrame fitting(QSizeF offered);
    friend bool operator==(const BoardFrame&, const BoardFrame&) = default;
};

// An arrow over the board; weight scales its shaft and head (1 for a normal arrow).
struct BoardArrow {
    Square from;
    Square to;
    QColor color;
    double weight = 1;

    // A BoardArrow, or a map {from, to, color, weight} whose squares are indexes or names such as
    // "e2"; nothing when the squares cannot be read. Missing colour and weight fall back to a
    // translucent orange and 1.
    [[nodiscard]] static std::optional<BoardArrow> fromVariant(const QVariant& value);
    friend bool operator==(const BoardArrow&, const BoardArrow&) = default;
};

// The drawn parts of one arrow: a round-capped shaft from tail to base and a head triangle whose
// length equals its width.
struct ArrowShape {
    QPointF tail;
    QPointF base;
    QPointF tip;
    std::array<QPointF, 3> head;
    double shaftWidth = 0;

    // Nothing for an arrow from a square to itself.
    [[nodiscard]] static std::optional<ArrowShape> of(const BoardArrow& arrow, const BoardLayout& layout);
};

namespace PromotionChoices {
// Queen, knight, rook, bishop: the order the picker offers them.
inline constexpr std::array<PieceKind, 4> kinds{PieceKind::queen, PieceKind::knight, PieceKind::rook,
                                                PieceKind::bishop};
// Centre of choice i: the queen on the promotion square, the others following it towards the
// middle of the board.
[[nodiscard]] QPointF center(int index, Square to, const BoardLayout& layout);
} // namespace PromotionChoices

} // namespace tolvera

Q_DECLARE_METATYPE(tolvera::BoardArrow)
