/*
 * Builds the exceptions that report refused chess input, together with the names of their kinds.
 * Each constructor composes its what() text once, as kind name, colon and offending text, so
 * what() can later return a pointer into the object without allocating. GameError and PGNError
 * objects come from named factories, which pair a kind with just the details that belong to it and
 * leave the others empty or zero.
 */
#include "core/errors.h"

#include <utility>

namespace tolvera {

std::string_view toString(FENError::Kind kind)
{
    switch (kind) {
    case FENError::Kind::wrongFieldCount: return "wrongFieldCount";
    case FENError::Kind::invalidBoard: return "invalidBoard";
    case FENError::Kind::invalidSideToMove: return "invalidSideToMove";
    case FENError::Kind::invalidCastling: return "invalidCastling";
    case FENError::Kind::invalidEnPassant: return "invalidEnPassant";
    case FENError::Kind::invalidClock: return "invalidClock";
    case FENError::Kind::invalidKings: return "invalidKings";
    case FENError::Kind::illegalPosition: return "illegalPosition";
    }
    // Reached only for a value outside the enumerators, such as one cast from an integer. With no
    // default label, compilers can warn when a new kind has no case.
    return "unknown";
}

std::string_view toString(SANError::Kind kind)
{
    switch (kind) {
    case SANError::Kind::malformed: return "malformed";
    case SANError::Kind::illegal: return "illegal";
    case SANError::Kind::ambiguous: return "ambiguous";
    }
    return "unknown";
}

std::string_view toString(GameError::Kind kind)
{
    switch (kind) {
    case GameError::Kind::illegalMove: return "illegalMove";
    case GameError::Kind::invalidSAN: return "invalidSAN";
    case GameError::Kind::gameOver: return "gameOver";
    }
    return "unknown";
}

std::string_view toString(PGNError::Kind kind)
{
    switch (kind) {
    case PGNError::Kind::malformedTag: return "malformedTag";
    case PGNError::Kind::invalidFEN: return "invalidFEN";
    case PGNError::Kind::invalidMove: return "invalidMove";
    }
    return "unknown";
}

namespace {
std::string describe(std::string_view kind, std::string_view text)
{
    std::string what(kind);
    what += ": ";
    what += text;
    return what;
}
} // namespace

// m_what is composed from m_text because the parameter has already been moved from. Members are
// initialised in declaration order, so m_text must stay declared before m_what.
FENError::FENError(Kind kind, std::string text)
    : m_kind(kind), m_text(std::move(text)), m_what(describe(toString(kind), m_text))
{
}

SANError::SANError(Kind kind, std::string text)
    : m_kind(kind), m_text(std::move(text)), m_what(describe(toString(kind), m_text))
{
}

MoveError::MoveError(Move move) : m_move(move), m_what(describe("illegal", move.uci())) { }

GameError::GameError(Kind kind, std::optional<Move> move, std::optional<SANError> sanError)
    : m_kind(kind), m_move(move), m_sanError(std::move(sanError))
{
    // text() reads m_move and m_sanError, so both must be set before this runs. For gameOver the
    // text is empty and what() reads "gameOver: ".
    m_what = describe(toString(kind), text());
}

GameError GameError::illegalMove(Move move) { return GameError(Kind::illegalMove, move, std::nullopt); }
GameError GameError::invalidSAN(SANError error) { return GameError(Kind::invalidSAN, std::nullopt, std::move(error)); }
GameError GameError::gameOver() { return GameError(Kind::gameOver, std::nullopt, std::nullopt); }

std::string GameError::text() const
{
    if (m_move)
        return m_move->uci();
    if (m_sanError)
        return m_sanError->text();
    return {};
}

PGNError::PGNError(Kind kind, std::string text, std::optional<FENError> fenError, std::int64_t ply)
    : m_kind(kind), m_text(std::move(text)), m_fenError(std::move(fenError)), m_ply(ply)
{
    // The ply is added only where it means something: ply 4 with "Nf9" gives "invalidMove: ply 4
    // Nf9".
    if (kind == Kind::invalidMove)
        m_what = describe(toString(kind), "ply " + std::to_string(ply) + " " + m_text);
    else
        m_what = describe(toString(kind), m_text);
}

PGNError PGNError::malformedTag(std::string text) { return PGNError(Kind::malformedTag, std::move(text), std::nullopt, 0); }

PGNError PGNError::invalidFEN(FENError error)
{
    // Copied out first, because error is moved from in the call below and arguments are evaluated
    // in no fixed order.
    std::string text = error.text();
    return PGNError(Kind::invalidFEN, std::move(text), std::move(error), 0);
}

PGNError PGNError::invalidMove(std::int64_t ply, std::string san)
{
    return PGNError(Kind::invalidMove, std::move(san), std::nullopt, ply);
}

} // namespace tolvera
