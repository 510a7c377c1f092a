#pragma once

#include "core/move.h"
#include "core/position.h"

#include <QJsonObject>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>
#include <stdexcept>
#include <variant>
#include <vector>

namespace tolvera {

// A puzzle file entry that cannot be read; text is the offending member's text.
class PuzzleError : public std::runtime_error {
public:
    enum class Kind { missingMember, wrongType, badMoveList };

    PuzzleError(Kind kind, QString text);
    [[nodiscard]] Kind kind() const { return m_kind; }
    [[nodiscard]] const QString& text() const { return m_text; }
    // "bad move list e2e4" and the like.
    [[nodiscard]] QString description() const;

private:
    Kind m_kind;
    QString m_text;
};

// A position and a line that starts with the opponent's move; the learner finds the rest.
struct Puzzle {
    QString id;
    QString fen;
    std::vector<Move> moves;
    int rating = 0;
    QStringList themes;

    bool operator==(const Puzzle&) const = default;

    [[nodiscard]] const Move& firstMove() const { return moves.front(); }
    [[nodiscard]] std::optional<PieceColor> playerColor() const;
    [[nodiscard]] int solutionLength() const { return int(moves.size() / 2); }
    [[nodiscard]] QStringList solutionSAN() const;

    // The file form: {"i","f","m","r","t"}; throws PuzzleError.
    [[nodiscard]] static Puzzle fromJson(const QJsonObject& object);
    [[nodiscard]] QJsonObject toJson() const;
};

// One attempt at a puzzle.
class PuzzleRun {
public:
    struct Correct {
        Move reply;
        bool operator==(const Correct&) const = default;
    };
    struct Wrong {
        bool operator==(const Wrong&) const = default;
    };
    struct Solved {
        bool operator==(const Solved&) const = default;
    };
    using Response = std::variant<Correct, Wrong, Solved>;

    // Nothing for a puzzle that cannot be played: bad FEN, or a listed move that is not legal where it
    // stands (such a line could never be finished honestly).
    [[nodiscard]] static std::optional<PuzzleRun> start(const Puzzle& puzzle);

    [[nodiscard]] const Puzzle& puzzle() const { return m_puzzle; }
    [[nodiscard]] const Position& position() const { return m_position; }
    [[nodiscard]] int index() const { return m_index; }
    [[nodiscard]] int mistakes() const { return m_mistakes; }
    [[nodiscard]] int hintsUsed() const { return m_hintsUsed; }
    [[nodiscard]] bool isSolved() const { return m_isSolved; }

    [[nodiscard]] std::optional<Move> expectedMove() const;
    // The from-square of the expected move; counts a hint only when there is one.
    std::optional<Square> useHint();
    Response submit(const Move& move);

private:
    PuzzleRun(Puzzle puzzle, Position position);

    Puzzle m_puzzle;
    Position m_position;
    int m_index = 1;
    int m_mistakes = 0;
    int m_hintsUsed = 0;
    bool m_isSolved = false;
};

} // namespace tolvera
