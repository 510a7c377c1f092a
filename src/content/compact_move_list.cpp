/*
 * Decodes two characters per ply into moves through a lookup table built on first use; one bad
 * pair rejects the whole list.
 */
#include "compact_move_list.h"

namespace tolvera::CompactMoveList {

const std::array<int, 128>& indexMap()
{
    static const std::array<int, 128> map = [] {
        std::array<int, 128> m{};
        m.fill(-1);
        for (std::size_t i = 0; i < alphabet.size(); ++i) {
            const auto c = static_cast<unsigned char>(alphabet[i]);
            // '+' stands in the alphabet at 82 and 83; the map keeps 82.
            if (m[c] < 0)
                m[c] = int(i);
        }
        return m;
    }();
    return map;
}

std::optional<std::vector<Move>> decode(const QString& text)
{
    if (text.size() % 2 != 0)
        return std::nullopt;
    const auto& map = indexMap();
    const auto indexOf = [&](QChar c) { return c.unicode() < 128 ? map[c.unicode()] : -1; };
    static constexpr std::array<PieceKind, 4> promotions{PieceKind::queen, PieceKind::knight, PieceKind::rook,
                                                         PieceKind::bishop};
    std::vector<Move> moves;
    moves.reserve(std::size_t(text.size() / 2));
    for (qsizetype i = 0; i < text.size(); i += 2) {
        const int first = indexOf(text[i]);
        const int second = indexOf(text[i + 1]);
        if (first < 0 || second < 0 || first >= 64 || second >= 76)
            return std::nullopt;
        const Square from(first);
        if (second < 64) {
            moves.push_back(Move{from, Square(second), std::nullopt});
            continue;
        }
        // Codes 64 to 75 hold the piece in n / 3 and the file step in n % 3 - 1. For '^', 68, n is
        // 4: a knight, straight ahead.
        const int n = second - 64;
        // Ranks count from 0, so a pawn on rank index 6 promotes on 7; any other from-square is
        // taken to promote on 0.
        const int rank = from.rank() == 6 ? 7 : 0;
        const auto to = Square::fromFileRank(from.file() + n % 3 - 1, rank);
        // A step beyond the first or last file has no square.
        if (!to)
            return std::nullopt;
        moves.push_back(Move{from, *to, promotions[std::size_t(n / 3)]});
    }
    return moves;
}

} // namespace tolvera::CompactMoveList
