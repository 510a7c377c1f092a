/*
 * Carries a chess game forward and back, decides how it ended, and converts results and
 * terminations to and from text. A move goes through append, which checks legality and extends the
 * records; play then works the outcome out from the rules, while replay clears it. The position
 * list holds one entry more than the move and SAN lists, and its last entry is the current
 * position. The repetition counts have to change in step with that list.
 */
#include "core/game.h"

#include <utility>

namespace tolvera {

std::string_view toString(GameResult result)
{
    switch (result) {
    case GameResult::whiteWins: return "1-0";
    case GameResult::blackWins: return "0-1";
    case GameResult::draw: return "1/2-1/2";
    }
    // Reached only for a value outside the enumerators; gameResultFromString does not read this
    // text back.
    return "*";
}

std::optional<GameResult> gameResultFromString(std::string_view text)
{
    if (text == "1-0")
        return GameResult::whiteWins;
    if (text == "0-1")
        return GameResult::blackWins;
    if (text == "1/2-1/2")
        return GameResult::draw;
    return std::nullopt;
}

namespace {
// One table serves both directions, so a name reads back as the value that printed it. A
// termination without a row here would print as "unspecified".
constexpr std::pair<GameTermination, std::string_view> terminationNames[] = {
    {GameTermination::checkmate, "checkmate"},
    {GameTermination::resignation, "resignation"},
    {GameTermination::timeout, "timeout"},
    {GameTermination::stalemate, "stalemate"},
    {GameTermination::threefoldRepetition, "threefoldRepetition"},
    {GameTermination::fiftyMoveRule, "fiftyMoveRule"},
    {GameTermination::insufficientMaterial, "insufficientMaterial"},
    {GameTermination::timeoutVsInsufficientMaterial, "timeoutVsInsufficientMaterial"},
    {GameTermination::agreement, "agreement"},
    {GameTermination::unspecified, "unspecified"},
};

GameResult winFor(PieceColor color)
{
    return color == PieceColor::white ? GameResult::whiteWins : GameResult::blackWins;
}
} // namespace

std::string_view toString(GameTermination termination)
{
    for (const auto& [t, name] : terminationNames)
        if (t == termination)
            return name;
    return "unspecified";
}

std::optional<GameTermination> gameTerminationFromString(std::string_view text)
{
    for (const auto& [t, name] : terminationNames)
        if (name == text)
            return t;
    return std::nullopt;
}

Game::Game() : Game(Position::start()) { }

Game::Game(const Position& startingPosition)
{
    m_positions.push_back(startingPosition);
    // The starting position counts as its own first occurrence, so returning to it twice makes
    // three.
    m_repetitionCounts.emplace(startingPosition.repetitionKey(), 1);
    m_outcome = ruleOutcome();
}

std::optional<GameOutcome> Game::ruleOutcome() const
{
    const Position& current = position();
    // The order settles which ending is reported when several hold: a mating move that also brings
    // the halfmove clock to 100 is a win, not a draw.
    if (current.isCheckmate())
        return GameOutcome{winFor(opposite(current.sideToMove())), GameTermination::checkmate};
    if (current.isStalemate())
        return GameOutcome{GameResult::draw, GameTermination::stalemate};
    if (current.isInsufficientMaterial())
        return GameOutcome{GameResult::draw, GameTermination::insufficientMaterial};
    const auto it = m_repetitionCounts.find(current.repetitionKey());
    // The count already includes the current occurrence, so 3 is the third time.
    if (it != m_repetitionCounts.end() && it->second > 2)
        return GameOutcome{GameResult::draw, GameTermination::threefoldRepetition};
    // The clock counts single moves by either side, so 100 stands for fifty by each.
    if (current.halfmoveClock() >= 100)
        return GameOutcome{GameResult::draw, GameTermination::fiftyMoveRule};
    return std::nullopt;
}

void Game::play(const Move& move)
{
    if (m_outcome)
        throw GameError::gameOver();
    append(move);
    m_outcome = ruleOutcome();
}

void Game::replay(const Move& move)
{
    append(move);
    m_outcome.reset();
}

void Game::append(const Move& move)
{
    const Position& current = position();
    if (!current.legalMoves(move.from).contains(move))
        throw GameError::illegalMove(move);

    // SAN describes a move from the position before it, so it is taken from current. That
    // reference points into m_positions and must not be used after the reserve calls, which may
    // reallocate.
    std::string san = current.san(move);
    Position next = current;
    next.makeMove(move);
    RepetitionKey key = next.repetitionKey();

    // Everything that can throw (allocation) happens before the first change is kept.
    m_sanMoves.reserve(m_sanMoves.size() + 1);
    m_moves.reserve(m_moves.size() + 1);
    m_positions.reserve(m_positions.size() + 1);
    // A new key starts at 0 and becomes 1. The insertion may allocate, so it comes before the
    // pushes, for which room is already reserved.
    ++m_repetitionCounts[key];
    m_sanMoves.push_back(std::move(san));
    m_moves.push_back(move);
    m_positions.push_back(std::move(next));
}

Move Game::playSan(std::string_view san)
{
    // Tested before the text is read, so a finished game reports gameOver even for unreadable SAN.
    if (m_outcome)
        throw GameError::gameOver();
    Move move;
    try {
        move = position().parseSan(san);
    } catch (const SANError& error) {
        throw GameError::invalidSAN(error);
    }
    play(move);
    return move;
}

std::optional<Move> Game::undoLastMove()
{
    if (m_moves.empty())
        return std::nullopt;
    const Move last = m_moves.back();
    m_moves.pop_back();
    // The key has to be taken before its position is popped. The starting position is never
    // popped, because the moves run out first.
    const RepetitionKey key = m_positions.back().repetitionKey();
    m_positions.pop_back();
    const auto it = m_repetitionCounts.find(key);
    if (it != m_repetitionCounts.end()) {
        // Dropping the key at zero keeps the map to positions that are still in the record.
        if (--it->second <= 0)
            m_repetitionCounts.erase(it);
    }
    m_sanMoves.pop_back();
    // Works from the board alone, so an ending set by resignation, agreement or timeout does not
    // survive a take-back.
    m_outcome = ruleOutcome();
    return last;
}

void Game::resign(PieceColor color)
{
    if (!m_outcome)
        m_outcome = GameOutcome{winFor(opposite(color)), GameTermination::resignation};
}

void Game::agreeDraw()
{
    if (!m_outcome)
        m_outcome = GameOutcome{GameResult::draw, GameTermination::agreement};
}

void Game::timeout(PieceColor color)
{
    if (m_outcome)
        return;
    const PieceColor other = opposite(color);
    // Only a lone king on the other side turns a timeout into a draw; with anything more, that
    // side wins.
    if (position().hasOnlyKing(other))
        m_outcome = GameOutcome{GameResult::draw, GameTermination::timeoutVsInsufficientMaterial};
    else
        m_outcome = GameOutcome{winFor(other), GameTermination::timeout};
}

void Game::end(const GameOutcome& outcome)
{
    if (!m_outcome)
        m_outcome = outcome;
}

} // namespace tolvera
