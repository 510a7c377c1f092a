/*
 * Lets board tests write squares, moves and games as short text. Text that does not parse is
 * reported as a failed expectation and replaced by a default value, so the test goes on to its
 * other checks. Games are built by playing the moves one after another from a FEN position.
 */
#pragma once

#include "board/board_feedback.h"
#include "board/square_set.h"
#include "core/game.h"
#include "core/move.h"
#include "core/position.h"
#include "core/square.h"

#include <gtest/gtest.h>

#include <string_view>
#include <vector>

namespace tolvera::test {

inline Square sq(std::string_view name)
{
    const auto s = Square::fromName(name);
    EXPECT_TRUE(s.has_value()) << name;
    return s.value_or(Square());
}

inline Move mv(std::string_view uci)
{
    const auto m = Move::fromUci(uci);
    EXPECT_TRUE(m.has_value()) << uci;
    return m.value_or(Move{});
}

inline SquareSet squares(std::initializer_list<std::string_view> names)
{
    SquareSet set;
    for (auto n : names)
        set.insert(sq(n));
    return set;
}

// A game from fen with the given UCI moves played.
inline Game gameFrom(std::string_view fen, std::initializer_list<std::string_view> moves = {})
{
    Game game(Position::fromFen(fen));
    for (auto m : moves)
        game.play(mv(m));
    return game;
}

inline Game startWith(std::initializer_list<std::string_view> moves)
{
    // Two moves such as e2e4 and e7e5 leave White to move, three leave Black.
    return gameFrom(Position::startFEN, moves);
}

// Collects what a board reports, in order.
class RecordingFeedback final : public BoardFeedback {
public:
    void handle(BoardEvent event) override { events.push_back(event); }
    std::vector<BoardEvent> events;
};

} // namespace tolvera::test
