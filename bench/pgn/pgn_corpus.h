#pragma once

#include <cstdint>
#include <string>

namespace tolvera::bench {

// Seeded random legal games of minPlies..maxPlies plies each, written as one PGN text. The same
// seed always gives the same text.
std::string randomPgnCorpus(int games, int minPlies, int maxPlies, std::uint32_t seed);

} // namespace tolvera::bench
