#pragma once

#include "core/move.h"
#include "engine/native/stop_flag.h"

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

namespace tolvera {

// Move code bit fields: from 0-5, to 6-11, promotion type 12-15, then the flags below.
namespace movecode {
inline constexpr std::int32_t captureFlag = 1 << 16;
inline constexpr std::int32_t enPassantFlag = 1 << 17;
inline constexpr std::int32_t castlingFlag = 1 << 18;
inline constexpr std::int32_t doubleStepFlag = 1 << 19;

constexpr int from(std::int32_t m) { return m & 63; }
constexpr int to(std::int32_t m) { return (m >> 6) & 63; }
constexpr int promotion(std::int32_t m) { return (m >> 12) & 15; }
constexpr std::int32_t make(int from, int to, int promotion = 0, std::int32_t flags = 0)
{
    return from | (to << 6) | (promotion << 12) | flags;
}
} // namespace movecode

// Fixed-capacity move list: move generation fills it in place and never allocates. At most 16
// pieces reach any one of at most 63 target squares, plus three extra promotions for a few pawns,
// so no board, however odd, yields more; a further move would be dropped, never written past the end.
struct MoveCodeList {
    static constexpr int capacity = 63 * 25;
    std::array<std::int32_t, capacity> codes;
    int size = 0;

    void push(std::int32_t code) noexcept
    {
        if (size < capacity)
            codes[static_cast<std::size_t>(size++)] = code;
    }
    [[nodiscard]] std::int32_t operator[](int i) const noexcept { return codes[static_cast<std::size_t>(i)]; }
    [[nodiscard]] const std::int32_t* begin() const noexcept { return codes.data(); }
    [[nodiscard]] const std::int32_t* end() const noexcept { return codes.data() + size; }
};

// The built-in engine's own compact board and its alpha-beta search. One search at a time; nothing
// here is safe to call from two threads at once.
class Searcher {
public:
    struct Limits {
        int maxDepth = 96;
        std::optional<std::int64_t> hardMs;
        std::optional<std::int64_t> softMs;
        std::optional<std::int64_t> maxNodes;
        friend bool operator==(const Limits&, const Limits&) = default;
    };

    // One principal variation of a completed depth, in the searcher's own terms.
    struct Line {
        int multipv = 1;
        int depth = 0;
        int score = 0; // centipawns, or 30000 - ply style mate scores
        std::vector<std::int32_t> moves;
        std::int64_t nodes = 0;
        std::int64_t nps = 0;
    };
    using Report = std::function<void(const Line&)>;
    // Monotonic time in nanoseconds.
    using TimeSource = std::function<std::int64_t()>;

    struct Undo {
        std::int32_t move;
        std::int8_t captured;
        int castling;
        int enPassant;
        int halfmove;
        std::uint64_t hash;
    };

    struct TTEntry {
        std::uint64_t key;
        std::int32_t move;
        std::int16_t score;
        std::int8_t depth;
        std::int8_t bound;
    };

    static constexpr int infinity = 32000;
    static constexpr int mateScore = 30000;
    static constexpr int mateBound = 29000;
    static constexpr int maxPly = 98;
    static constexpr int tableRows = 102;
    static constexpr int ttSize = 1 << 19;
    static constexpr int nodeCheckInterval = 2048;

    Searcher();
    ~Searcher();
    Searcher(const Searcher&) = delete;
    Searcher& operator=(const Searcher&) = delete;

    // Board, hashing and move generation.
    bool setPosition(std::string_view fen);
    // The position to search: the FEN must pass the strict chess-core reader (so the board never
    // holds what it cannot handle, such as a missing king or a pawn on a back rank), then the moves
    // are replayed, each matched against the legal moves. False when either is rejected.
    bool load(std::string_view fen, std::span<const Move> moves);
    static std::optional<Move> toMove(std::int32_t code);
    void legalMoves(MoveCodeList& out);
    void generateMoves(MoveCodeList& out, bool capturesOnly) const;
    bool makeMove(std::int32_t move);
    void unmakeMove();
    void makeNullMove();
    void unmakeNullMove();
    [[nodiscard]] bool isAttacked(int square, int byColor) const;
    [[nodiscard]] bool inCheck() const { return isAttacked(m_kingSquare[static_cast<std::size_t>(m_side)], m_side ^ 1); }
    [[nodiscard]] bool isRepetition() const;
    [[nodiscard]] bool isInsufficientMaterial() const;
    [[nodiscard]] std::uint64_t computeHash() const;
    [[nodiscard]] int evaluate() const;

    // Search.
    std::int32_t iterativeDeepening(const Limits& limits, int multiPV, std::shared_ptr<StopFlag> stop,
                                    const Report& report);
    void setTimeSource(TimeSource source) { m_now = std::move(source); }

    [[nodiscard]] int pieceAt(int square) const { return m_board[static_cast<std::size_t>(square)]; }
    [[nodiscard]] int side() const { return m_side; }
    [[nodiscard]] int castling() const { return m_castling; }
    [[nodiscard]] int enPassant() const { return m_enPassant; }
    [[nodiscard]] int halfmove() const { return m_halfmove; }
    [[nodiscard]] std::uint64_t hash() const { return m_hash; }
    [[nodiscard]] int kingSquare(int color) const { return m_kingSquare[static_cast<std::size_t>(color)]; }
    [[nodiscard]] std::int64_t nodes() const { return m_nodes; }
    [[nodiscard]] int historyScore(int from, int to) const { return m_historyScores[static_cast<std::size_t>(from * 64 + to)]; }
    [[nodiscard]] std::int32_t killer(int ply, int slot) const { return m_killers[static_cast<std::size_t>(ply * 2 + slot)]; }

    static std::uint64_t zobristKey(int index);
    // nodes * 1e9 / elapsed, computed wide enough that no search length can overflow it.
    static std::int64_t nodesPerSecond(std::int64_t nodes, std::int64_t elapsedNs);

private:
    void putPiece(int square, int code);
    void removePiece(int square);
    bool checkTime();
    int alphaBeta(int depth, int alpha, int beta, int ply, bool allowNull);
    int quiescence(int alpha, int beta, int ply);
    // The captures-only search of a node that is already counted (alphaBeta at depth 0 hands over).
    int quiescenceNode(int alpha, int beta, int ply);
    [[nodiscard]] int scoreMove(std::int32_t move, std::int32_t ttMove, int ply) const;
    void updatePV(int ply, std::int32_t move);
    [[nodiscard]] bool sideHasPieces(int color) const;
    [[nodiscard]] std::int64_t nowNs() const;

    std::array<std::int8_t, 64> m_board{};
    int m_side = 0;
    int m_castling = 0;
    int m_enPassant = -1;
    int m_halfmove = 0;
    std::uint64_t m_hash = 0;
    std::array<int, 2> m_kingSquare{4, 60};
    std::vector<std::uint64_t> m_hashHistory;
    std::vector<Undo> m_undoStack;
    // Occupancy per colour mirrors m_board so that square walks skip empty squares.
    std::array<std::uint64_t, 2> m_occupied{};

    std::unique_ptr<TTEntry[]> m_tt;
    std::unique_ptr<std::int32_t[]> m_historyScores;
    std::array<std::int32_t, tableRows * 2> m_killers{};
    std::unique_ptr<std::int32_t[]> m_pvTable;
    std::array<int, tableRows> m_pvLength{};
    // At most a handful of root moves are excluded (one per earlier line).
    MoveCodeList m_excludedRootMoves;
    // Move and ordering-score lists per ply, allocated with the searcher so nodes never allocate.
    struct PlyLists {
        MoveCodeList moves;
        std::array<int, MoveCodeList::capacity> scores;
    };
    std::unique_ptr<PlyLists[]> m_plyLists;
    std::int64_t m_nodes = 0;
    bool m_stopped = false;
    std::shared_ptr<StopFlag> m_stopFlag;
    std::optional<std::int64_t> m_hardDeadline;
    std::optional<std::int64_t> m_nodeLimit;
    TimeSource m_now;
};

} // namespace tolvera
