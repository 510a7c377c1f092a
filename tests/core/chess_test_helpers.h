/*
 * Short builders for chess tests that turn text into squares and moves, and move lists back into
 * text.
 */
#pragma once

#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "core/move.h"
#include "core/position.h"
#include "core/square.h"

namespace tolvera::test {

inline Square sq(std::string_view name)
{
    // A mistyped name throws with the text in the message, instead of passing an empty optional
    // on.
    const auto s = Square::fromName(name);
    if (!s)
        throw std::invalid_argument("bad square " + std::string(name));
    return *s;
}

inline Move mv(std::string_view uci)
{
    const auto m = Move::fromUci(uci);
    if (!m)
        throw std::invalid_argument("bad move " + std::string(uci));
    return *m;
}

// Keeps the order of the list.
inline std::vector<std::string> ucis(const MoveList& moves)
{
    std::vector<std::string> out;
    for (const Move& m : moves)
        out.push_back(m.uci());
    return out;
}

} // namespace tolvera::test
