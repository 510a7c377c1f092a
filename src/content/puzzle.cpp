/*
 * Reads puzzles from JSON and judges a learner's moves against the stored line. Puzzle::fromJson
 * checks the members and the move text, but not whether the moves are legal; PuzzleRun::start does
 * that by replaying the whole line from the FEN. A run begins after the opponent's first move, so
 * odd indexes in moves belong to the learner and even ones are replies that submit plays itself.
 * Bad positions and illegal moves become empty optionals here, while an unreadable entry throws
 * PuzzleError.
 */
#include "puzzle.h"

#include "common/text.h"

#include <QJsonArray>

namespace tolvera {

namespace {

std::optional<Position> readFen(const QString& fen)
{
    try {
        return Position::fromFen(stdstr(fen));
    } catch (const FENError&) {
        return std::nullopt;
    }
}

// Gives the position after the move, or nothing when the move is illegal or applying it throws, so
// callers can replay a line step by step and stop at the first empty result.
std::optional<Position> play(const Position& position, const Move& move)
{
    if (!position.isLegal(move))
        return std::nullopt;
    try {
        return position.applying(move);
    } catch (const MoveError&) {
        return std::nullopt;
    }
}

// Only the space separates; a tab or line break stays inside a piece and fails it.
std::optional<std::vector<Move>> parseMoveList(const QString& text)
{
    std::vector<Move> moves;
    for (const QString& piece : text.split(u' ', Qt::SkipEmptyParts)) {
        const auto move = Move::fromUci(stdstr(piece));
        if (!move)
            return std::nullopt;
        moves.push_back(*move);
    }
    // A line needs the opponent's move and at least one answer, so "e2e4" alone is refused.
    if (moves.size() < 2)
        return std::nullopt;
    return moves;
}

} // namespace

PuzzleError::PuzzleError(Kind kind, QString text)
    : std::runtime_error("unreadable puzzle"), m_kind(kind), m_text(std::move(text))
{
}

QString PuzzleError::description() const
{
    switch (m_kind) {
    case Kind::missingMember:
        return QStringLiteral("missing member ") + m_text;
    case Kind::wrongType:
        return QStringLiteral("wrong type of member ") + m_text;
    case Kind::badMoveList:
        return QStringLiteral("bad move list ") + m_text;
    }
    return {};
}

std::optional<PieceColor> Puzzle::playerColor() const
{
    const auto position = readFen(fen);
    if (!position)
        return std::nullopt;
    // The side to move in the FEN plays the first listed move, so the learner has the other
    // colour: white to move there means the learner plays black.
    return opposite(position->sideToMove());
}

QStringList Puzzle::solutionSAN() const
{
    QStringList sans;
    auto position = readFen(fen);
    if (!position || moves.empty())
        return sans;
    // The opponent's move is played but not listed. If it is illegal, position becomes empty and
    // the loop never runs.
    position = play(*position, moves.front());
    for (std::size_t i = 1; position && i < moves.size(); ++i) {
        if (!position->isLegal(moves[i]))
            break;
        // SAN has to be taken before the move is played, since it is written from the position the
        // move starts in.
        sans << qstr(position->san(moves[i]));
        position = play(*position, moves[i]);
    }
    return sans;
}

Puzzle Puzzle::fromJson(const QJsonObject& object)
{
    using Kind = PuzzleError::Kind;
    const auto text = [&](const QString& name) {
        const QJsonValue value = object.value(name);
        if (value.isUndefined() || value.isNull())
            throw PuzzleError(Kind::missingMember, name);
        if (!value.isString())
            throw PuzzleError(Kind::wrongType, name);
        return value.toString();
    };
    Puzzle puzzle;
    puzzle.id = text(QStringLiteral("i"));
    puzzle.fen = text(QStringLiteral("f"));
    const QJsonValue rating = object.value(u"r");
    if (rating.isUndefined() || rating.isNull())
        throw PuzzleError(Kind::missingMember, QStringLiteral("r"));
    // toInt() falls back to 0 for a number that is not whole or does not fit an int, so 1200.5 is
    // compared with 0 and refused, while 1200.0 passes.
    if (!rating.isDouble() || rating.toDouble() != double(rating.toInt()))
        throw PuzzleError(Kind::wrongType, QStringLiteral("r"));
    puzzle.rating = rating.toInt();
    const QJsonValue themes = object.value(u"t");
    // Themes may be absent or null, which leaves the list empty, but a single entry that is not a
    // string refuses the whole puzzle.
    if (themes.isArray()) {
        for (const QJsonValue& theme : themes.toArray()) {
            if (!theme.isString())
                throw PuzzleError(Kind::wrongType, QStringLiteral("t"));
            puzzle.themes << theme.toString();
        }
    } else if (!themes.isUndefined() && !themes.isNull()) {
        throw PuzzleError(Kind::wrongType, QStringLiteral("t"));
    }
    const QString moveText = text(QStringLiteral("m"));
    auto moves = parseMoveList(moveText);
    // Unlike the other errors, this one carries the move text itself, not the member's name.
    if (!moves)
        throw PuzzleError(Kind::badMoveList, moveText);
    puzzle.moves = std::move(*moves);
    return puzzle;
}

QJsonObject Puzzle::toJson() const
{
    QStringList uci;
    for (const Move& move : moves)
        uci << qstr(move.uci());
    return QJsonObject{{"i", id},
                       {"f", fen},
                       {"r", rating},
                       {"t", QJsonArray::fromStringList(themes)},
                       {"m", uci.join(u' ')}};
}

PuzzleRun::PuzzleRun(Puzzle puzzle, Position position) : m_puzzle(std::move(puzzle)), m_position(std::move(position))
{
}

std::optional<PuzzleRun> PuzzleRun::start(const Puzzle& puzzle)
{
    auto position = readFen(puzzle.fen);
    if (!position || puzzle.moves.size() < 2)
        return std::nullopt;
    auto line = play(*position, puzzle.firstMove());
    if (!line)
        return std::nullopt;
    const Position afterFirst = *line;
    // These positions serve only as a check; the run keeps the one after the first move, where the
    // learner begins.
    for (std::size_t i = 1; i < puzzle.moves.size(); ++i) {
        line = play(*line, puzzle.moves[i]);
        if (!line)
            return std::nullopt;
    }
    return PuzzleRun(puzzle, afterFirst);
}

std::optional<Move> PuzzleRun::expectedMove() const
{
    if (m_isSolved || m_index >= int(m_puzzle.moves.size()))
        return std::nullopt;
    return m_puzzle.moves[std::size_t(m_index)];
}

std::optional<Square> PuzzleRun::useHint()
{
    const auto expected = expectedMove();
    if (!expected)
        return std::nullopt;
    ++m_hintsUsed;
    return expected->from;
}

PuzzleRun::Response PuzzleRun::submit(const Move& move)
{
    const int count = int(m_puzzle.moves.size());
    // Once the run has ended, every further move counts as a mistake, whatever it is.
    if (m_isSolved || m_index >= count) {
        ++m_mistakes;
        return Wrong{};
    }
    const Move& expected = m_puzzle.moves[std::size_t(m_index)];
    const auto after = play(m_position, move);
    // A mating move is accepted even when the line lists another. Any other departure is a mistake
    // and leaves position and index alone, so the learner can try again.
    if (!after || !(move == expected || after->isCheckmate())) {
        ++m_mistakes;
        return Wrong{};
    }
    m_position = *after;
    // With four moves the learner answers at indexes 1 and 3: after 1 the reply at 2 is played and
    // the index becomes 3, and after 3 the line is used up. An early mate ends it at once.
    if (m_position.isCheckmate() || m_index + 1 >= count) {
        m_isSolved = true;
        m_index = count;
        return Solved{};
    }
    // Only the listed move gets this far, since a different one must have been mate, so the listed
    // reply belongs to this position.
    const Move reply = m_puzzle.moves[std::size_t(m_index + 1)];
    const auto afterReply = play(m_position, reply);
    if (!afterReply) {
        // start() replays the whole line, so this needs a line that changed under us; never call that solved.
        m_index = count;
        return Wrong{};
    }
    m_position = *afterReply;
    m_index += 2;
    return Correct{reply};
}

} // namespace tolvera
