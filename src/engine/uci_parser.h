#pragma once

#include "engine/chess_engine.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace tolvera {

// One line of UCI engine output, read.
struct UCIMessage {
    enum class Kind { id, uciOK, readyOK, line, bestMove, other };

    Kind kind = Kind::other;
    std::string name;              // id
    EngineLine line;               // line
    std::optional<Move> move;      // bestMove
    std::optional<Move> ponder;    // bestMove

    [[nodiscard]] static UCIMessage makeId(std::string name);
    [[nodiscard]] static UCIMessage makeUciOK();
    [[nodiscard]] static UCIMessage makeReadyOK();
    [[nodiscard]] static UCIMessage makeLine(EngineLine line);
    [[nodiscard]] static UCIMessage makeBestMove(std::optional<Move> move,
                                                 std::optional<Move> ponder = std::nullopt);
    [[nodiscard]] static UCIMessage makeOther();

    bool operator==(const UCIMessage&) const = default;
};

// An "option" line of the handshake: the option's name, type and, for spin options, its range.
struct UCIOption {
    std::string name;
    std::string type;
    std::optional<std::int64_t> min;
    std::optional<std::int64_t> max;

    bool operator==(const UCIOption&) const = default;
};

// Reads UCI engine output. Stateless; callable from any thread; never throws.
struct UCIParser {
    // Scores beyond these are clamped: no engine means them, and the clamp keeps negation safe.
    static constexpr std::int64_t maxCentipawns = 100'000;
    static constexpr std::int64_t maxMateMoves = 10'000;

    // One output line without its line end; surrounding white space does no harm.
    [[nodiscard]] static UCIMessage parse(std::string_view line);
    // The principal variation of an "info" line; nothing for bounds, free text and incomplete lines.
    [[nodiscard]] static std::optional<EngineLine> parseInfo(std::string_view line);
    // An "option name ... type ..." line of the handshake.
    [[nodiscard]] static std::optional<UCIOption> parseOption(std::string_view line);
    // An optional sign and decimal digits that fit 64 bits; nothing else.
    [[nodiscard]] static std::optional<std::int64_t> parseInteger(std::string_view token);
};

} // namespace tolvera
