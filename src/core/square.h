#pragma once

#include <array>
#include <compare>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace tolvera {

// A board square: a1 = 0, b1 = 1, ..., h8 = 63 (file = index % 8, rank = index / 8).
class Square {
public:
    constexpr Square() = default;
    // Unchecked: the caller keeps the index in 0..63. Outside values go through the from* readers.
    constexpr explicit Square(int index) : m_index(static_cast<std::int8_t>(index)) {}

    static constexpr std::optional<Square> fromIndex(int index)
    {
        if (index < 0 || index > 63)
            return std::nullopt;
        return Square(index);
    }
    static constexpr std::optional<Square> fromFileRank(int file, int rank)
    {
        if (file < 0 || file > 7 || rank < 0 || rank > 7)
            return std::nullopt;
        return Square(file + 8 * rank);
    }
    // "e4" -> e4; anything but a lower-case file letter and a rank digit gives nothing.
    static constexpr std::optional<Square> fromName(std::string_view name)
    {
        if (name.size() != 2)
            return std::nullopt;
        const char f = name[0];
        const char r = name[1];
        if (f < 'a' || f > 'h' || r < '1' || r > '8')
            return std::nullopt;
        return Square((f - 'a') + 8 * (r - '1'));
    }
    // The 64 squares in index order.
    static const std::array<Square, 64>& all();

    constexpr int index() const { return m_index; }
    constexpr int file() const { return m_index & 7; }
    constexpr int rank() const { return m_index >> 3; }
    constexpr std::optional<Square> offset(int fileDelta, int rankDelta) const
    {
        return fromFileRank(file() + fileDelta, rank() + rankDelta);
    }
    constexpr char fileCharacter() const { return static_cast<char>('a' + file()); }
    constexpr char rankCharacter() const { return static_cast<char>('1' + rank()); }
    std::string name() const { return {fileCharacter(), rankCharacter()}; }
    // a1 is dark, h1 and a8 are light.
    constexpr bool isLight() const { return ((file() + rank()) & 1) != 0; }

    friend constexpr bool operator==(Square, Square) = default;
    friend constexpr auto operator<=>(Square, Square) = default;

private:
    std::int8_t m_index = 0;
};

namespace detail {
constexpr std::array<Square, 64> makeAllSquares()
{
    std::array<Square, 64> squares{};
    for (int i = 0; i < 64; ++i)
        squares[static_cast<std::size_t>(i)] = Square(i);
    return squares;
}
inline constexpr std::array<Square, 64> allSquares = makeAllSquares();
} // namespace detail

inline const std::array<Square, 64>& Square::all() { return detail::allSquares; }

} // namespace tolvera

template <>
struct std::hash<tolvera::Square> {
    std::size_t operator()(tolvera::Square s) const noexcept { return std::hash<int>{}(s.index()); }
};
