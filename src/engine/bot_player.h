#pragma once

#include "core/move.h"
#include "engine/chess_engine.h"

#include <QCoroTask>

#include <concepts>
#include <cstddef>
#include <functional>
#include <optional>
#include <random>
#include <variant>
#include <vector>

namespace tolvera {

class Game;

// A bot that searches shallowly, asks for several lines and picks one at random, better ones likelier.
struct HumanLikeStyle {
    int depth = 1;
    int candidates = 1;
    double temperature = 1;   // centipawns; below 1 acts as 1
    double blunderChance = 0; // 0 ... 1: chance of a uniformly random legal move instead

    bool operator==(const HumanLikeStyle&) const = default;
};

struct BotStrength {
    enum class Kind { humanLike, limited, full };

    Kind kind = Kind::full;
    HumanLikeStyle style;  // humanLike
    int elo = 0;           // limited
    int movetimeMs = 0;    // limited, full

    [[nodiscard]] static BotStrength makeHumanLike(HumanLikeStyle style) { return {Kind::humanLike, style, 0, 0}; }
    [[nodiscard]] static BotStrength makeLimited(int elo, int movetimeMs) { return {Kind::limited, {}, elo, movetimeMs}; }
    [[nodiscard]] static BotStrength makeFull(int movetimeMs) { return {Kind::full, {}, 0, movetimeMs}; }

    bool operator==(const BotStrength& other) const
    {
        if (kind != other.kind)
            return false;
        switch (kind) {
        case Kind::humanLike: return style == other.style;
        case Kind::limited: return elo == other.elo && movetimeMs == other.movetimeMs;
        case Kind::full: return movetimeMs == other.movetimeMs;
        }
        return false;
    }
};

// The random draws of a bot, over any standard generator the caller owns and keeps alive: the
// system generator in the app, a seeded one where choices must repeat.
class BotRandom {
public:
    template <std::uniform_random_bit_generator G>
    explicit BotRandom(G& generator)
        : m_unit([&generator] { return std::generate_canonical<double, 53>(generator); })
    {
    }

    // Uniform in [0, 1).
    double unit();
    // Uniform in [0, n); n must be positive.
    std::size_t index(std::size_t n);

private:
    std::function<double()> m_unit;
};

namespace BotMovePicker {

// Picks among the candidate lines (ordered by multipv): a random legal move with the blunder
// chance, a found mate at once, otherwise a weighted draw. Nothing only when there is no legal move.
[[nodiscard]] std::optional<Move> pick(const std::vector<EngineLine>& lines, const MoveList& legalMoves,
                                       const HumanLikeStyle& style, BotRandom& random);

} // namespace BotMovePicker

namespace BotPlayer {

// Sets the engine up for the strength, searches the game and answers the bot's move; nothing when
// the side to move has no legal move. Engine errors pass through, among them unsupportedOption from
// an engine that cannot limit its strength (options that only restore full strength may be missing).
// The engine must outlive the call.
QCoro::Task<std::optional<Move>> chooseMove(Game game, BotStrength strength, ChessEngine* engine, BotRandom random);

} // namespace BotPlayer

} // namespace tolvera

template <>
struct std::hash<tolvera::HumanLikeStyle> {
    std::size_t operator()(const tolvera::HumanLikeStyle& s) const noexcept
    {
        std::size_t h = std::hash<int>{}(s.depth);
        tolvera::detail::hashCombine(h, std::hash<int>{}(s.candidates));
        tolvera::detail::hashCombine(h, std::hash<double>{}(s.temperature));
        tolvera::detail::hashCombine(h, std::hash<double>{}(s.blunderChance));
        return h;
    }
};

template <>
struct std::hash<tolvera::BotStrength> {
    std::size_t operator()(const tolvera::BotStrength& s) const noexcept
    {
        std::size_t h = std::size_t(s.kind);
        switch (s.kind) {
        case tolvera::BotStrength::Kind::humanLike:
            tolvera::detail::hashCombine(h, std::hash<tolvera::HumanLikeStyle>{}(s.style));
            break;
        case tolvera::BotStrength::Kind::limited:
            tolvera::detail::hashCombine(h, std::hash<int>{}(s.elo));
            [[fallthrough]];
        case tolvera::BotStrength::Kind::full:
            tolvera::detail::hashCombine(h, std::hash<int>{}(s.movetimeMs));
            break;
        }
        return h;
    }
};
