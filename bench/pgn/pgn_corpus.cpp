/*
 * Plays random legal moves from one seeded generator and exports each accepted game as PGN, joined
 * into one text. A game that ends before minPlies is dropped and drawn again, so the result holds
 * exactly the requested number of games.
 */
#include "pgn_corpus.h"

#include <random>

#include "core/pgn.h"

namespace tolvera::bench {

std::string randomPgnCorpus(int games, int minPlies, int maxPlies, std::uint32_t seed)
{
    std::mt19937 rng(seed);
    std::string text;
    int written = 0;
    while (written < games) {
        // Both ends are included: for 60 and 120 the modulus is 61, so a remainder of 25 gives 85
        // plies.
        const int plies = minPlies + static_cast<int>(rng() % static_cast<std::uint32_t>(maxPlies - minPlies + 1));
        Game game;
        for (int i = 0; i < plies && !game.isOver(); ++i) {
            const MoveList moves = game.position().legalMoves();
            game.play(moves[rng() % moves.size()]);
        }
        // Games the rules ended early are not the length we asked for: draw again.
        if (static_cast<int>(game.moves().size()) < minPlies)
            continue;
        ++written;
        text += PGN::exportGame(game, {{"Event", "Bench " + std::to_string(written)},
                                       {"Site", "Tolvera"},
                                       {"Date", "2026.01.01"},
                                       {"Round", std::to_string(written)},
                                       {"White", "Random A"},
                                       {"Black", "Random B"}});
        text += '\n';
    }
    return text;
}

} // namespace tolvera::bench
