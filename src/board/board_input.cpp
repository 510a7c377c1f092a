/*
 * Implements the board's input rules: which piece can be picked up, where it can go, and what a
 * tap, a drop, a chosen promotion piece or a stored premove does. Input takes one of two paths. In
 * premove mode the squares come from piece geometry and the result is stored, otherwise they come
 * from the legal moves and the result is played through apply. Both paths share the selected
 * square, the pending promotion and the premove, and a pending promotion blocks further moves
 * until it is completed or cancelled. The integer overloads at the end convert square indexes and
 * forward to the typed methods.
 */
#include "board_input.h"

#include "board_model.h"

namespace tolvera {

namespace PremoveTargetGenerator {

SquareSet targets(Piece piece, Square square, const Position& position)
{
    SquareSet out;
    const auto isOwn = [&](Square s) {
        const auto p = position.piece(s);
        return p && p->color == piece.color;
    };
    // For pieces that jump or move one step: a square off the board or held by a piece of the same
    // colour is left out.
    const auto addSteps = [&](const auto& steps) {
        for (const auto& [df, dr] : steps)
            if (const auto s = square.offset(df, dr); s && !isOwn(*s))
                out.insert(*s);
    };
    // For sliding pieces: a ray stops before a piece of the same colour, but takes in the square
    // of an opposing piece and stops there.
    const auto addRays = [&](const auto& rays) {
        for (const auto& [df, dr] : rays) {
            for (auto s = square.offset(df, dr); s; s = s->offset(df, dr)) {
                const auto p = position.piece(*s);
                if (p && p->color == piece.color)
                    break;
                out.insert(*s);
                if (p)
                    break;
            }
        }
    };

    switch (piece.kind) {
    case PieceKind::knight: addSteps(knightSteps); break;
    case PieceKind::bishop: addRays(bishopRays); break;
    case PieceKind::rook: addRays(rookRays); break;
    case PieceKind::queen: addRays(queenRays); break;
    case PieceKind::king: {
        addSteps(kingSteps);
        // A square's index is its file plus 8 times its rank, both from zero. White's king on 4
        // (e1) gets 6 and 2 (g1 and c1); Black's on 60 (e8) gets 62 and 58.
        const int homeRank = piece.color == PieceColor::white ? 0 : 7;
        if (square == Square(4 + 8 * homeRank)) {
            out.insert(Square(6 + 8 * homeRank));
            out.insert(Square(2 + 8 * homeRank));
        }
        break;
    }
    case PieceKind::pawn: {
        const bool white = piece.color == PieceColor::white;
        const int forward = white ? 1 : -1;
        // The double step is tested inside the single one, so a pawn with a piece right in front
        // of it gets neither.
        if (const auto one = square.offset(0, forward); one && !position.piece(*one)) {
            out.insert(*one);
            if (square.rank() == (white ? 1 : 6))
                if (const auto two = square.offset(0, 2 * forward); two && !position.piece(*two))
                    out.insert(*two);
        }
        for (int df : pawnCaptureFiles) {
            const auto s = square.offset(df, forward);
            if (!s)
                continue;
            const auto p = position.piece(*s);
            // A diagonal square counts only if an opposing piece stands there or it is the en
            // passant square; an empty diagonal is no target.
            if ((p && p->color != piece.color) || position.enPassantSquare() == *s)
                out.insert(*s);
        }
        break;
    }
    }
    return out;
}

} // namespace PremoveTargetGenerator

namespace {

std::optional<Square> squareFrom(int index)
{
    return Square::fromIndex(index);
}

} // namespace

bool BoardModel::canSelect(Square square) const
{
    if (m_game.isOver() || m_pendingPromotion)
        return false;
    const auto piece = position().piece(square);
    return piece && piece->color == position().sideToMove() && m_interactiveSides.contains(piece->color);
}

// Side to move is not compared here, since premoves are entered while waiting for the opponent.
// The piece must still belong to a side this board may move.
bool BoardModel::canSelectForPremove(Square square) const
{
    if (!m_isPremoveEnabled || !isWaitingForOpponent())
        return false;
    const auto piece = position().piece(square);
    return piece && m_interactiveSides.contains(piece->color);
}

SquareSet BoardModel::targets() const
{
    if (!m_selectedSquare)
        return {};
    // Legal moves are of no use while the opponent is to move, so the squares come from geometry
    // alone.
    if (isPremoveMode()) {
        const auto piece = position().piece(*m_selectedSquare);
        if (!piece || !m_interactiveSides.contains(piece->color))
            return {};
        return PremoveTargetGenerator::targets(*piece, *m_selectedSquare, position());
    }
    SquareSet out;
    // A promotion yields several moves to one square; the set holds that square once.
    for (const Move& move : position().legalMoves(*m_selectedSquare))
        out.insert(move.to);
    return out;
}

// Keeps the selection after a change only if the piece with the given id still stands on the
// selected square and may still be picked in the current mode. Without an id the selection is
// dropped. Comparing ids rather than occupancy keeps a piece that captured on that square from
// inheriting the selection.
void BoardModel::settleSelection(std::optional<int> selectedId)
{
    if (!m_selectedSquare)
        return;
    const Square square = *m_selectedSquare;
    const bool samePiece = selectedId && pieceIdAt(square) == selectedId;
    const bool pickable = isPremoveMode() ? canSelectForPremove(square) : canSelect(square);
    if (!samePiece || !pickable)
        setSelectedSquare(std::nullopt);
}

void BoardModel::handleTap(Square square)
{
    if (m_pendingPromotion)
        return;
    if (isPremoveMode()) {
        // Targets are tested before selectable pieces, so a second tap completes the move.
        // Otherwise the tap selects, and a tap on the selected square itself clears it.
        if (m_selectedSquare && targets().contains(square)) {
            setPremove(*m_selectedSquare, square);
            setSelectedSquare(std::nullopt);
        } else if (canSelectForPremove(square)) {
            // Tapping the square a stored premove starts from takes the premove back instead of
            // selecting the piece again.
            if (m_premove && m_premove->from == square) {
                setPremoveValue(std::nullopt);
                setSelectedSquare(std::nullopt);
            } else {
                setSelectedSquare(m_selectedSquare == square ? std::nullopt : std::optional(square));
            }
        } else {
            setSelectedSquare(std::nullopt);
            setPremoveValue(std::nullopt);
        }
        return;
    }
    if (m_selectedSquare && targets().contains(square)) {
        // The square was among the legal targets, so a refusal here can come from the move filter,
        // which also gets the illegal event.
        if (!tryMove(*m_selectedSquare, square))
            send(BoardEvent::illegal);
    } else if (canSelect(square)) {
        setSelectedSquare(m_selectedSquare == square ? std::nullopt : std::optional(square));
    } else {
        setSelectedSquare(std::nullopt);
        setPremoveValue(std::nullopt);
    }
}

bool BoardModel::beginDrag(Square square)
{
    if (isPremoveMode() ? !canSelectForPremove(square) : !canSelect(square))
        return false;
    // Sets the selection without toggling, unlike a tap: dragging a piece that is already selected
    // keeps it selected.
    setSelectedSquare(square);
    return true;
}

bool BoardModel::handleDrop(Square from, Square to)
{
    // Putting a piece back on its own square is no attempt at a move, so it sends no illegal event
    // and leaves the selection alone.
    if (from == to)
        return false;
    if (isPremoveMode()) {
        const auto piece = position().piece(from);
        // Targets are worked out from the drop's own start square, not through targets(), so the
        // answer does not depend on what is selected.
        if (canSelectForPremove(from) && piece && PremoveTargetGenerator::targets(*piece, from, position()).contains(to)) {
            setPremove(from, to);
            setSelectedSquare(std::nullopt);
            return true;
        }
        setSelectedSquare(std::nullopt);
        return false;
    }
    if (tryMove(from, to))
        return true;
    send(BoardEvent::illegal);
    return false;
}

// Returns true when the move was played or a promotion choice was opened, and false when nothing
// came of it. Sending the illegal event is left to the callers.
bool BoardModel::tryMove(Square from, Square to)
{
    if (!canSelect(from))
        return false;
    const Move* candidate = nullptr;
    int count = 0;
    // Held in a local because candidate points into the list and must stay valid after the loop.
    const MoveList moves = position().legalMoves(from);
    for (const Move& move : moves) {
        if (move.to != to)
            continue;
        if (count++ == 0)
            candidate = &move;
    }
    if (count == 0)
        return false;
    if (count > 1) {
        // Only a pawn reaching the last rank has several moves to one square: ask for the piece.
        setPendingPromotion(PendingPromotion{from, to, position().sideToMove()});
        setSelectedSquare(std::nullopt);
        return true;
    }
    const Move move = *candidate;
    // The filter has the last word before the move is played. A promotion skips it here and meets
    // it in completePromotion, once the piece is known.
    if (m_moveFilter && !m_moveFilter(move)) {
        setSelectedSquare(std::nullopt);
        return false;
    }
    apply(move);
    return true;
}

void BoardModel::completePromotion(std::optional<PieceKind> kind)
{
    if (!m_pendingPromotion)
        return;
    // Copied first, because clearing the pending promotion on the next line would take the squares
    // with it. It is cleared whatever follows, so a refused choice does not leave the picker open.
    const PendingPromotion pending = *m_pendingPromotion;
    setPendingPromotion(std::nullopt);
    if (!kind)
        return;
    const Move move{pending.from, pending.to, kind};
    if (m_moveFilter && !m_moveFilter(move)) {
        send(BoardEvent::illegal);
        return;
    }
    // A kind the game refuses (king, pawn) is simply not played.
    apply(move);
}

void BoardModel::setPremove(Square from, Square to, std::optional<PieceKind> kind)
{
    const auto piece = position().piece(from);
    if (!piece)
        return;
    // Ranks count from zero, so White promotes on 7 and Black on 0. A kind passed for any other
    // move is ignored, and a promotion without one becomes a queen.
    const int lastRank = piece->color == PieceColor::white ? 7 : 0;
    std::optional<PieceKind> promotion;
    if (piece->kind == PieceKind::pawn && to.rank() == lastRank)
        promotion = kind.value_or(PieceKind::queen);
    setPremoveValue(Premove{from, to, promotion});
}

void BoardModel::clearPremove()
{
    setPremoveValue(std::nullopt);
}

void BoardModel::executePremove()
{
    if (!m_premove)
        return;
    // Taken and cleared before any check, so a premove gets one attempt and cannot fire again on a
    // later turn.
    const Premove premove = *m_premove;
    setPremoveValue(std::nullopt);
    // Still not our turn, or the outside move ended the game: the premove is simply gone.
    if (isWaitingForOpponent() || m_game.isOver())
        return;
    std::optional<Move> chosen;
    std::optional<Move> first;
    const PieceKind wanted = premove.promotion.value_or(PieceKind::queen);
    int count = 0;
    for (const Move& move : position().legalMoves(premove.from)) {
        if (move.to != premove.to)
            continue;
        ++count;
        if (!first)
            first = move;
        if (!chosen && move.promotion == wanted)
            chosen = move;
    }
    if (count == 0) {
        send(BoardEvent::illegal);
        return;
    }
    // With four promotions to one square, the one matching the stored kind is played. An ordinary
    // move has a count of 1 and no promotion, so it never matches the wanted queen and is taken
    // from first.
    const Move move = (count > 1 && chosen) ? *chosen : *first;
    if (m_moveFilter && !m_moveFilter(move)) {
        send(BoardEvent::illegal);
        return;
    }
    apply(move);
}

bool BoardModel::canSelect(int square) const
{
    // An index that gives no square counts as not selectable; the other integer overloads likewise
    // do nothing or return false.
    const auto s = squareFrom(square);
    return s && canSelect(*s);
}

bool BoardModel::canSelectForPremove(int square) const
{
    const auto s = squareFrom(square);
    return s && canSelectForPremove(*s);
}

void BoardModel::handleTap(int square)
{
    if (const auto s = squareFrom(square))
        handleTap(*s);
}

bool BoardModel::beginDrag(int square)
{
    const auto s = squareFrom(square);
    return s && beginDrag(*s);
}

bool BoardModel::handleDrop(int from, int to)
{
    const auto f = squareFrom(from);
    const auto t = squareFrom(to);
    return f && t && handleDrop(*f, *t);
}

void BoardModel::completePromotion(int kind)
{
    // Anything but a kind cancels, as dismissing the picker does.
    completePromotion(pieceKindFromRaw(kind));
}

} // namespace tolvera
