#pragma once

#include <cstdint>
#include <exception>
#include <optional>
#include <string>
#include <string_view>

#include "core/move.h"

namespace tolvera {

// The FEN reader's refusal: which step failed, and the text it was given.
class FENError : public std::exception {
public:
    enum class Kind {
        wrongFieldCount,
        invalidBoard,
        invalidSideToMove,
        invalidCastling,
        invalidEnPassant,
        invalidClock,
        invalidKings,
        illegalPosition,
    };

    FENError(Kind kind, std::string text);
    Kind kind() const { return m_kind; }
    const std::string& text() const { return m_text; }
    const char* what() const noexcept override { return m_what.c_str(); }

    friend bool operator==(const FENError& a, const FENError& b) { return a.m_kind == b.m_kind; }

private:
    Kind m_kind;
    std::string m_text;
    std::string m_what;
};

// The SAN reader's refusal, carrying the text exactly as it was given.
class SANError : public std::exception {
public:
    enum class Kind { malformed, illegal, ambiguous };

    SANError(Kind kind, std::string text);
    Kind kind() const { return m_kind; }
    const std::string& text() const { return m_text; }
    const char* what() const noexcept override { return m_what.c_str(); }

    friend bool operator==(const SANError& a, const SANError& b)
    {
        return a.m_kind == b.m_kind && a.m_text == b.m_text;
    }

private:
    Kind m_kind;
    std::string m_text;
    std::string m_what;
};

// Position::applying refused a move that is not legal.
class MoveError : public std::exception {
public:
    enum class Kind { illegal };

    explicit MoveError(Move move);
    Kind kind() const { return Kind::illegal; }
    const Move& move() const { return m_move; }
    std::string text() const { return m_move.uci(); }
    const char* what() const noexcept override { return m_what.c_str(); }

    friend bool operator==(const MoveError& a, const MoveError& b) { return a.m_move == b.m_move; }

private:
    Move m_move;
    std::string m_what;
};

// Game::play refused a move; the game is unchanged.
class GameError : public std::exception {
public:
    enum class Kind { illegalMove, invalidSAN, gameOver };

    static GameError illegalMove(Move move);
    static GameError invalidSAN(SANError error);
    static GameError gameOver();

    Kind kind() const { return m_kind; }
    // The refused move (illegalMove only).
    const std::optional<Move>& move() const { return m_move; }
    // The SAN reader's error (invalidSAN only).
    const std::optional<SANError>& sanError() const { return m_sanError; }
    // The offending move or text, empty for gameOver.
    std::string text() const;
    const char* what() const noexcept override { return m_what.c_str(); }

    friend bool operator==(const GameError& a, const GameError& b)
    {
        return a.m_kind == b.m_kind && a.m_move == b.m_move && a.m_sanError == b.m_sanError;
    }

private:
    GameError(Kind kind, std::optional<Move> move, std::optional<SANError> sanError);
    Kind m_kind;
    std::optional<Move> m_move;
    std::optional<SANError> m_sanError;
    std::string m_what;
};

// The PGN reader's refusal. There is never a partial game.
class PGNError : public std::exception {
public:
    enum class Kind { malformedTag, invalidFEN, invalidMove };

    // The text between "[" and "]" (or everything after an unclosed "[").
    static PGNError malformedTag(std::string text);
    static PGNError invalidFEN(FENError error);
    // ply: zero-based index of the move among the movetext's moves; san: its text without the move number.
    static PGNError invalidMove(std::int64_t ply, std::string san);

    Kind kind() const { return m_kind; }
    // The tag text, the FEN text or the move text.
    const std::string& text() const { return m_text; }
    const std::optional<FENError>& fenError() const { return m_fenError; }
    std::int64_t ply() const { return m_ply; }
    const char* what() const noexcept override { return m_what.c_str(); }

    friend bool operator==(const PGNError& a, const PGNError& b)
    {
        return a.m_kind == b.m_kind && a.m_text == b.m_text && a.m_fenError == b.m_fenError && a.m_ply == b.m_ply;
    }

private:
    PGNError(Kind kind, std::string text, std::optional<FENError> fenError, std::int64_t ply);
    Kind m_kind;
    std::string m_text;
    std::optional<FENError> m_fenError;
    std::int64_t m_ply = 0;
    std::string m_what;
};

std::string_view toString(FENError::Kind kind);
std::string_view toString(SANError::Kind kind);
std::string_view toString(GameError::Kind kind);
std::string_view toString(PGNError::Kind kind);

} // namespace tolvera
