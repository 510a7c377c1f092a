#pragma once

#include "core/game.h"

#include <random>

namespace tolvera::bench {

// A game of random legal moves from the start, up to plies long (shorter when it ends first).
inline Game randomGame(std::mt19937& random, int plies)
{
    Game game;
    for (int i = 0; i < plies && !game.isOver(); ++i) {
        const auto moves = game.position().legalMoves();
        if (moves.size() == 0)
            break;
        game.play(moves[std::uniform_int_distribution<std::size_t>(0, moves.size() - 1)(random)]);
    }
    return game;
}

} // namespace tolvera::bench
