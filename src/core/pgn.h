#pragma once

#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/errors.h"
#include "core/game.h"

namespace tolvera {

struct PGNTag {
    std::string name;
    std::string value; // unescaped

    friend bool operator==(const PGNTag&, const PGNTag&) = default;
};

struct PGNGame {
    std::vector<PGNTag> tags; // in the order read
    Game game;

    // The value of the first tag with exactly this name.
    std::optional<std::string> tag(std::string_view name) const;

    friend bool operator==(const PGNGame&, const PGNGame&) = default;
};

namespace PGN {

// Seven-tag roster (caller's values or defaults), SetUp/FEN for a non-standard start, the caller's
// other tags in order, then the movetext in lines of at most 80 characters. Never fails.
std::string exportGame(const Game& game, const std::vector<PGNTag>& tags);
std::string exportGame(const PGNGame& pgnGame);

// Reads the first game of the text through full legality; throws PGNError, never a partial game.
// Every legal move is replayed, also past repetition and fifty-move draws; the outcome is settled
// at the last position from the rules and the recorded result.
PGNGame parse(std::string_view text);

} // namespace PGN

} // namespace tolvera

template <>
struct std::hash<tolvera::PGNTag> {
    std::size_t operator()(const tolvera::PGNTag& t) const noexcept
    {
        const std::size_t h = std::hash<std::string>{}(t.name);
        return h ^ (std::hash<std::string>{}(t.value) + 0x9e3779b97f4a7c15ULL + (h << 6) + (h >> 2));
    }
};
