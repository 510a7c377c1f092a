#pragma once

#include "core/piece.h"
#include "core/position.h"
#include "core/square.h"

#include <QMetaType>

#include <vector>

namespace tolvera {

// A piece standing on the board with an identity that stays with it while it moves, so the view
// can animate the same piece instead of fading one out and another in.
struct PlacedPiece {
    Q_GADGET
    Q_PROPERTY(int id MEMBER id CONSTANT)
    Q_PROPERTY(int square READ squareIndex CONSTANT)
    Q_PROPERTY(int color READ colorValue CONSTANT)
    Q_PROPERTY(int kind READ kindValue CONSTANT)
    Q_PROPERTY(QString fenLetter READ fenLetterText CONSTANT)

public:
    int id = 0;
    Piece piece;
    Square square;

    [[nodiscard]] int squareIndex() const { return square.index(); }
    [[nodiscard]] int colorValue() const { return int(piece.color); }
    [[nodiscard]] int kindValue() const { return int(piece.kind); }
    [[nodiscard]] QString fenLetterText() const { return QString(QChar::fromLatin1(piece.fenLetter())); }

    friend bool operator==(const PlacedPiece&, const PlacedPiece&) = default;
};

namespace PiecePlacement {

// The placed pieces of position, matched to the old ones so that identities survive moves,
// castling, promotions and their take-back. nextId is the board's counter of fresh identities and
// only grows. The result is sorted by id.
[[nodiscard]] std::vector<PlacedPiece> update(const std::vector<PlacedPiece>& old, const Position& position,
                                              int& nextId);

} // namespace PiecePlacement

} // namespace tolvera

template <>
struct std::hash<tolvera::PlacedPiece> {
    std::size_t operator()(const tolvera::PlacedPiece& p) const noexcept
    {
        return std::hash<int>{}(p.id) ^ (std::hash<tolvera::Piece>{}(p.piece) << 6)
            ^ (std::hash<tolvera::Square>{}(p.square) << 10);
    }
};

Q_DECLARE_METATYPE(tolvera::PlacedPiece)
