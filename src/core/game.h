#pragma once

#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "core/errors.h"
#include "core/move.h"
#include "core/piece.h"
#include "core/position.h"

namespace tolvera {

enum class GameResult { whiteWins, blackWins, draw };

enum class GameTermination {
    checkmate,
    resignation,
    timeout,
    stalemate,
    threefoldRepetition,
    fiftyMoveRule,
    insufficientMaterial,
    timeoutVsInsufficientMaterial,
    agreement,
    unspecified,
};

// "1-0", "0-1", "1/2-1/2".
std::string_view toString(GameResult result);
// Exactly those three texts; nothing for anything else (including "*").
std::optional<GameResult> gameResultFromString(std::string_view text);
// The case name, e.g. "threefoldRepetition".
std::string_view toString(GameTermination termination);
std::optional<GameTermination> gameTerminationFromString(std::string_view text);

struct GameOutcome {
    GameResult result = GameResult::draw;
    GameTermination termination = GameTermination::unspecified;

    friend bool operator==(const GameOutcome&, const GameOutcome&) = default;
};

// One game as a plain value: every position reached, the moves with their SAN, repetition counts
// and, once ended, the outcome. The outcome rules run after every move and take-back.
class Game {
public:
    // A game from the standard start position.
    Game();
    explicit Game(const Position& startingPosition);

    const Position& startingPosition() const { return m_positions.front(); }
    const std::vector<Position>& positions() const { return m_positions; }
    const std::vector<Move>& moves() const { return m_moves; }
    const std::vector<std::string>& sanMoves() const { return m_sanMoves; }
    const std::optional<GameOutcome>& outcome() const { return m_outcome; }
    const std::unordered_map<RepetitionKey, int>& repetitionCounts() const { return m_repetitionCounts; }
    const Position& position() const { return m_positions.back(); }
    bool isOver() const { return m_outcome.has_value(); }

    // Throws GameError (gameOver, illegalMove); a refused move leaves the game unchanged.
    void play(const Move& move);
    // Reads SAN against the current position and plays it; throws GameError (gameOver, invalidSAN, illegalMove).
    Move playSan(std::string_view san);
    // A move from the record of a game played elsewhere: only legality counts. Over the board,
    // repetition and fifty-move draws must be claimed, so records go on past them; the outcome is
    // cleared and left to the reader, who settles it once the record ends. Throws GameError (illegalMove).
    void replay(const Move& move);
    // Takes back the last move and decides the outcome afresh; nothing when no move was played.
    std::optional<Move> undoLastMove();

    // Endings without a move; each does nothing once the game is over.
    void resign(PieceColor color);
    void agreeDraw();
    void timeout(PieceColor color);
    void end(const GameOutcome& outcome);

    // What the rules decide for the current position, in their order; nothing while play can go on.
    std::optional<GameOutcome> ruleOutcome() const;

    // Overrides the outcome, for owners that learn the end from elsewhere (a server's record).
    void setOutcome(const std::optional<GameOutcome>& outcome) { m_outcome = outcome; }

    friend bool operator==(const Game& a, const Game& b)
    {
        return a.m_positions == b.m_positions && a.m_moves == b.m_moves && a.m_sanMoves == b.m_sanMoves
            && a.m_outcome == b.m_outcome;
    }

private:
    void append(const Move& move);

    std::vector<Position> m_positions;
    std::vector<Move> m_moves;
    std::vector<std::string> m_sanMoves;
    std::optional<GameOutcome> m_outcome;
    std::unordered_map<RepetitionKey, int> m_repetitionCounts;
};

} // namespace tolvera

template <>
struct std::hash<tolvera::GameOutcome> {
    std::size_t operator()(const tolvera::GameOutcome& o) const noexcept
    {
        return static_cast<std::size_t>(o.result) * 16 + static_cast<std::size_t>(o.termination);
    }
};
