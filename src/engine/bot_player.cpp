/*
 * Produces a bot's move from one engine search at the requested strength. The engine's options are
 * set first; full and limited strength then take its best move, while the human-like kind gathers
 * several lines and leaves the choice to a weighted draw. Legal moves are computed up front and
 * every engine answer is held against them. Because the engine object can vanish during a wait,
 * its guard is tested again before the next call on it.
 */
#include "engine/bot_player.h"

#include "core/game.h"

#include <QPointer>

#include <algorithm>
#include <cmath>
#include <map>

namespace tolvera {

double BotRandom::unit()
{
    // Some library versions can round up to exactly 1.
    return std::min(m_unit(), std::nextafter(1.0, 0.0));
}

// The draw is scaled and cut to an integer: 0.37 with n = 20 gives 7. The cap at n - 1 covers a
// product that rounds up to n.
std::size_t BotRandom::index(std::size_t n)
{
    return std::min(std::size_t(unit() * double(n)), n - 1);
}

namespace BotMovePicker {

std::optional<Move> pick(const std::vector<EngineLine>& lines, const MoveList& legalMoves, const HumanLikeStyle& style,
                         BotRandom& random)
{
    if (legalMoves.empty())
        return std::nullopt;
    // One number is drawn here even when the chance is 0, which matters for repeating a seeded
    // sequence. As unit() stays below 1, a chance of 1 blunders every time and a chance of 0 never
    // does.
    if (random.unit() < style.blunderChance)
        return legalMoves[random.index(legalMoves.size())];

    struct Candidate {
        Move move;
        double score;
    };
    std::vector<Candidate> candidates;
    for (const EngineLine& line : lines) {
        if (line.moves.empty() || !legalMoves.contains(line.moves.front()))
            continue;
        double score = double(line.score.value);
        // Mates are put on the centipawn scale far outside ordinary scores, quicker wins higher
        // and slower losses higher. Mate in 3 becomes 99970, being mated in 2 becomes -99980 and
        // in 5 -99950.
        if (line.score.isMate())
            score = line.score.value > 0 ? 100000.0 - 10.0 * double(line.score.value)
                                         : -100000.0 - 10.0 * double(line.score.value);
        candidates.push_back({line.moves.front(), score});
    }
    if (candidates.empty())
        return legalMoves[random.index(legalMoves.size())];

    double best = candidates.front().score;
    for (const Candidate& c : candidates)
        best = std::max(best, c.score);

    if (style.depth >= 1) {
        // The threshold admits mates in up to 100 moves (100000 - 1000). The first such line in
        // the given order is taken, not necessarily the quickest.
        for (const Candidate& c : candidates)
            if (c.score >= 99000.0)
                return c.move;
    }

    // The floor of 1 also keeps the division below away from zero.
    const double temperature = std::max(1.0, style.temperature);
    std::vector<double> weights;
    weights.reserve(candidates.size());
    double total = 0;
    for (const Candidate& c : candidates) {
        // Measuring from the best score keeps the exponent at or below 0, so nothing overflows and
        // the best line weighs 1. At temperature 50, scores 30 and -20 weigh 1 and about 0.37,
        // giving the first roughly a 73% chance.
        weights.push_back(std::exp(-(best - c.score) / temperature));
        total += weights.back();
    }
    double r = random.unit() * total;
    for (std::size_t i = 0; i < candidates.size(); ++i) {
        r -= weights[i];
        if (r < 0)
            return candidates[i].move;
    }
    // Reached when rounding leaves r at 0 or slightly above after all weights are subtracted.
    return candidates.back().move;
}

} // namespace BotMovePicker

namespace BotPlayer {

// Game, strength and random are taken by value, so they live in the coroutine's frame across its
// waits.
QCoro::Task<std::optional<Move>> chooseMove(Game game, BotStrength strength, ChessEngine* engine, BotRandom random)
{
    const MoveList legal = game.position().legalMoves();
    if (legal.empty())
        co_return std::nullopt;
    QPointer<ChessEngine> guard(engine);
    // Notices only that the engine object was destroyed; other failures arrive as errors from the
    // engine's own calls.
    const auto alive = [&guard] {
        if (!guard)
            throw EngineError::terminated();
    };
    alive();

    const auto set = [&guard](const char* name, QString value) {
        return guard->setOption(QString::fromLatin1(name), std::move(value));
    };
    // Resetting to full strength: an engine without the option already plays at full strength.
    // A limit it cannot take is another matter, and its unsupportedOption reaches the caller.
    const auto reset = [&guard](const char* name, QString value) -> QCoro::Task<void> {
        try {
            co_await guard->setOption(QString::fromLatin1(name), std::move(value));
        } catch (const EngineError& e) {
            if (e.kind() != EngineError::Kind::unsupportedOption)
                throw;
        }
    };
    // Options stay set in the engine between calls, so each branch also undoes what another kind
    // may have left. The human-like kind runs the engine unrestricted, since its weakness comes
    // from shallow depth and the draw.
    switch (strength.kind) {
    case BotStrength::Kind::humanLike:
        co_await reset("UCI_LimitStrength", QStringLiteral("false"));
        alive();
        co_await reset("Skill Level", QStringLiteral("20"));
        break;
    case BotStrength::Kind::limited:
        co_await reset("Skill Level", QStringLiteral("20"));
        alive();
        co_await set("UCI_LimitStrength", QStringLiteral("true"));
        alive();
        co_await set("UCI_Elo", QString::number(std::clamp(strength.elo, 1320, 3190)));
        break;
    case BotStrength::Kind::full:
        co_await reset("Skill Level", QStringLiteral("20"));
        alive();
        co_await reset("UCI_LimitStrength", QStringLiteral("false"));
        break;
    }
    alive();

    if (strength.kind != BotStrength::Kind::humanLike) {
        const std::optional<Move> move = co_await guard->bestMove(
            SearchRequest(game, SearchLimit::makeMovetime(strength.movetimeMs), 1));
        // A search that ended without a best move gives no move; the caller decides what follows.
        if (!move)
            co_return std::nullopt;
        // The engine's word is checked: a move from a confused engine never reaches the board.
        if (legal.contains(*move))
            co_return move;
        // An illegal answer is replaced by a random legal move, so the game can go on.
        co_return legal[random.index(legal.size())];
    }

    const HumanLikeStyle& style = strength.style;
    // No more lines are asked for than there are moves: 5 candidates with 3 legal moves gives 3.
    const int lines = std::max(1, std::min(style.candidates, int(legal.size())));
    EngineUpdateStreamPtr stream = co_await guard->search(SearchRequest(game, SearchLimit::makeDepth(style.depth), lines));
    std::map<int, EngineLine> byNumber;
    while (auto update = co_await stream->next()) {
        // Later reports overwrite earlier ones with the same number, leaving the last one for each
        // line. The map's key order then gives pick its multipv order.
        if (update->isLine())
            byNumber[update->line.multipv] = update->line;
    }
    std::vector<EngineLine> ordered;
    ordered.reserve(byNumber.size());
    for (auto& [number, line] : byNumber)
        ordered.push_back(std::move(line));
    co_return BotMovePicker::pick(ordered, legal, style, random);
}

} // namespace BotPlayer

} // namespace tolvera
