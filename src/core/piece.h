#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string_view>

namespace tolvera {

enum class PieceColor : std::uint8_t { white = 0, black = 1 };

enum class PieceKind : std::uint8_t { pawn = 0, knight = 1, bishop = 2, rook = 3, queen = 4, king = 5 };

inline constexpr std::array<PieceColor, 2> allPieceColors{PieceColor::white, PieceColor::black};
inline constexpr std::array<PieceKind, 6> allPieceKinds{PieceKind::pawn, PieceKind::knight, PieceKind::bishop,
                                                        PieceKind::rook, PieceKind::queen, PieceKind::king};
// Also the order in which one pawn move's promotions are generated.
inline constexpr std::array<PieceKind, 4> promotionKinds{PieceKind::queen, PieceKind::rook, PieceKind::bishop,
                                                         PieceKind::knight};

constexpr PieceColor opposite(PieceColor c)
{
    return c == PieceColor::white ? PieceColor::black : PieceColor::white;
}

constexpr std::optional<PieceColor> pieceColorFromRaw(int raw)
{
    if (raw < 0 || raw > 1)
        return std::nullopt;
    return static_cast<PieceColor>(raw);
}

constexpr std::optional<PieceKind> pieceKindFromRaw(int raw)
{
    if (raw < 0 || raw > 5)
        return std::nullopt;
    return static_cast<PieceKind>(raw);
}

// "white" / "black": the case names, used as keys by the artwork caches.
constexpr std::string_view toString(PieceColor c) { return c == PieceColor::white ? "white" : "black"; }

// "pawn" ... "king".
constexpr std::string_view toString(PieceKind k)
{
    constexpr std::array<std::string_view, 6> names{"pawn", "knight", "bishop", "rook", "queen", "king"};
    return names[static_cast<std::size_t>(k)];
}

// FEN and UCI letter, lower case: p n b r q k.
constexpr char letter(PieceKind k)
{
    constexpr std::array<char, 6> letters{'p', 'n', 'b', 'r', 'q', 'k'};
    return letters[static_cast<std::size_t>(k)];
}

// "p", "n", "b", "r", "q", "k" in either case.
constexpr std::optional<PieceKind> pieceKindFromLetter(char c)
{
    switch (c) {
    case 'p': case 'P': return PieceKind::pawn;
    case 'n': case 'N': return PieceKind::knight;
    case 'b': case 'B': return PieceKind::bishop;
    case 'r': case 'R': return PieceKind::rook;
    case 'q': case 'Q': return PieceKind::queen;
    case 'k': case 'K': return PieceKind::king;
    default: return std::nullopt;
    }
}

// "N", "B", "R", "Q", "K"; empty for a pawn.
constexpr std::string_view sanLetter(PieceKind k)
{
    constexpr std::array<std::string_view, 6> letters{"", "N", "B", "R", "Q", "K"};
    return letters[static_cast<std::size_t>(k)];
}

// Material value: 1, 3, 3, 5, 9 and 0 for the king.
constexpr int value(PieceKind k)
{
    constexpr std::array<int, 6> values{1, 3, 3, 5, 9, 0};
    return values[static_cast<std::size_t>(k)];
}

struct Piece {
    PieceColor color = PieceColor::white;
    PieceKind kind = PieceKind::pawn;

    // Upper case is white; nothing when the letter names no kind.
    static constexpr std::optional<Piece> fromFenLetter(char c)
    {
        const auto kind = pieceKindFromLetter(c);
        if (!kind)
            return std::nullopt;
        return Piece{(c >= 'A' && c <= 'Z') ? PieceColor::white : PieceColor::black, *kind};
    }
    constexpr char fenLetter() const
    {
        const char l = letter(kind);
        return color == PieceColor::white ? static_cast<char>(l - 'a' + 'A') : l;
    }

    friend constexpr bool operator==(Piece, Piece) = default;
};

} // namespace tolvera

template <>
struct std::hash<tolvera::Piece> {
    std::size_t operator()(tolvera::Piece p) const noexcept
    {
        return static_cast<std::size_t>(p.color) * 6 + static_cast<std::size_t>(p.kind);
    }
};
