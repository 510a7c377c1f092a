#pragma once

#include "app/rules/puzzle_session.h"
#include "board/board_model.h"
#include "support/virtual_clock.h"

#include <chrono>

namespace tolvera::test {

// Plays a move with the user's hand, answering the promotion picker when the move promotes.
inline bool playByHand(BoardModel& board, const Move& move)
{
    const bool accepted = board.tryMove(move.from, move.to);
    if (accepted && move.promotion && board.pendingPromotion()) {
        const std::size_t before = board.game().moves().size();
        board.completePromotion(move.promotion);
        return board.game().moves().size() > before;
    }
    return accepted;
}

// Waits out the set-up move, then plays the listed line, waiting for every reply.
inline void solveLoaded(PuzzleSession& session, VirtualClock& clock)
{
    using namespace std::chrono_literals;
    clock.advance(650ms);
    const Puzzle puzzle = session.run()->puzzle();
    for (std::size_t i = 1; i < puzzle.moves.size(); i += 2) {
        if (session.phase() != PuzzleSession::Phase::solving || !playByHand(*session.model(), puzzle.moves[i]))
            return;
        clock.advance(450ms);
    }
}

} // namespace tolvera::test
