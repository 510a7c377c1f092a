/*
 * Translates between moves and their short algebraic text for one position. Writing starts from
 * the moving piece, adds just enough of its origin to tell it from rivals, then plays the move on
 * a copy to find the check or mate mark. Reading strips decoration, takes the text apart from the
 * back (promotion, target) and then from the front (piece letter, origin hints), and looks for a
 * single match among the legal moves. Both directions get their candidates from generateLegal,
 * narrowed to pieces of one kind.
 */
#include "core/position.h"

namespace tolvera {

namespace {

// Length of a UTF-8 encoded white-space character starting at i, or 0.
std::size_t whitespaceLength(std::string_view s, std::size_t i)
{
    // Reading past the end gives 0, which equals none of the bytes tested below, so a sequence cut
    // off by the end of the text counts as no white space.
    const auto byte = [&](std::size_t k) { return k < s.size() ? static_cast<unsigned char>(s[k]) : 0u; };
    const unsigned char c = byte(i);
    if (c == ' ' || (c >= 0x09 && c <= 0x0D))
        return 1;
    if (c == 0xC2 && (byte(i + 1) == 0x85 || byte(i + 1) == 0xA0))
        return 2;
    if (c == 0xE1 && byte(i + 1) == 0x9A && byte(i + 2) == 0x80)
        return 3;
    // The lower bound on the third byte is needed: a text ending after E2 80 yields 0 there, which
    // would pass the <= 0x8A test.
    if (c == 0xE2 && byte(i + 1) == 0x80
        && (byte(i + 2) <= 0x8A || byte(i + 2) == 0xA8 || byte(i + 2) == 0xA9 || byte(i + 2) == 0xAF)
        && byte(i + 2) >= 0x80)
        return 3;
    if (c == 0xE2 && byte(i + 1) == 0x81 && byte(i + 2) == 0x9F)
        return 3;
    if (c == 0xE3 && byte(i + 1) == 0x80 && byte(i + 2) == 0x80)
        return 3;
    return 0;
}

} // namespace

// The move is not checked for legality here. With no piece on the origin square the text falls
// back to UCI form.
std::string Position::san(const Move& move) const
{
    const auto mover = piece(move.from);
    if (!mover)
        return move.uci();

    std::string out;
    const int fileDelta = move.to.file() - move.from.file();
    if (mover->kind == PieceKind::king && (fileDelta == 2 || fileDelta == -2)) {
        out = move.to.file() == 6 ? "O-O" : "O-O-O";
    } else if (mover->kind == PieceKind::pawn) {
        // A change of file marks the pawn capture, so en passant gets its 'x' although the target
        // square is empty.
        if (fileDelta != 0) {
            out += move.from.fileCharacter();
            out += 'x';
        }
        out += move.to.name();
        if (move.promotion) {
            out += '=';
            out += sanLetter(*move.promotion);
        }
    } else {
        out += sanLetter(mover->kind);
        bool rival = false;
        bool rivalOnFile = false;
        bool rivalOnRank = false;
        MoveList candidates;
        // The mover itself is masked out, or it would count as its own rival.
        const Bitboard sameKind = pieces(mover->color, mover->kind) & ~(Bitboard{1} << move.from.index());
        // Rivals come from legal moves, so a pinned piece that cannot reach the target forces no
        // hint. When the mover is not of the side to move, the list stays empty and no hint is
        // written.
        if (mover->color == m_sideToMove && sameKind != 0)
            generateLegal(candidates, sameKind);
        for (const Move& m : candidates) {
            if (m.to != move.to)
                continue;
            rival = true;
            rivalOnFile |= m.from.file() == move.from.file();
            rivalOnRank |= m.from.rank() == move.from.rank();
        }
        if (rival) {
            // The file is preferred, then the rank, then the whole square. Knights on b1 and f1
            // give Nbd2; rooks on a1 and a5 give R1a3; a queen on h4 with others on h1 and e4
            // gives Qh4e1.
            if (!rivalOnFile) {
                out += move.from.fileCharacter();
            } else if (!rivalOnRank) {
                out += move.from.rankCharacter();
            } else {
                out += move.from.name();
            }
        }
        if (piece(move.to))
            out += 'x';
        out += move.to.name();
    }

    Position after = *this;
    after.makeMove(move);
    // After makeMove the opponent is to move, so both questions are about the opponent's king and
    // replies.
    if (after.isInCheck())
        out += after.hasLegalMove() ? '+' : '#';
    return out;
}

Move Position::parseSan(std::string_view text) const
{
    // Errors carry the text as passed in, not the stripped body.
    const auto fail = [&](SANError::Kind kind) { return SANError(kind, std::string(text)); };

    std::string body;
    body.reserve(text.size());
    for (std::size_t i = 0; i < text.size();) {
        // White space is dropped anywhere, so "N f3" reads like "Nf3".
        if (const std::size_t n = whitespaceLength(text, i)) {
            i += n;
            continue;
        }
        body += text[i++];
    }
    while (!body.empty()
           && (body.back() == '+' || body.back() == '#' || body.back() == '!' || body.back() == '?'))
        body.pop_back();
    // Capture and promotion signs are discarded unchecked: "exd5" becomes "ed5" and "e8=Q" becomes
    // "e8Q".
    std::erase_if(body, [](char c) { return c == 'x' || c == ':' || c == '='; });

    const bool kingside = body == "O-O" || body == "0-0";
    const bool queenside = body == "O-O-O" || body == "0-0-0";
    // Castling is settled before the square parsing, which would reject the dashes as malformed.
    if (kingside || queenside) {
        MoveList kingMoves;
        generateLegal(kingMoves, pieces(m_sideToMove, PieceKind::king));
        for (const Move& m : kingMoves)
            if (m.to.file() - m.from.file() == (kingside ? 2 : -2))
                return m;
        throw fail(SANError::Kind::illegal);
    }

    // Every accepted character is ASCII; anything else cannot be read.
    for (const char c : body)
        if (static_cast<unsigned char>(c) >= 0x80)
            throw fail(SANError::Kind::malformed);

    std::optional<PieceKind> promotion;
    // A piece letter right after a digit is a promotion. "ba8Q" has '8' before 'Q', so the queen
    // is recorded and "ba8" remains.
    if (body.size() >= 3 && body[body.size() - 2] >= '0' && body[body.size() - 2] <= '9') {
        const auto kind = pieceKindFromLetter(body.back());
        if (kind && *kind != PieceKind::pawn && *kind != PieceKind::king) {
            promotion = kind;
            body.pop_back();
        }
    }
    if (body.size() < 2)
        throw fail(SANError::Kind::malformed);
    const auto target = Square::fromName(std::string_view(body).substr(body.size() - 2));
    if (!target)
        throw fail(SANError::Kind::malformed);
    body.resize(body.size() - 2);

    PieceKind wanted = PieceKind::pawn;
    std::size_t i = 0;
    // Only upper case is tried, which leaves 'b' free to be a file. A capital that yields a pawn
    // or no piece is not consumed, and the loop below rejects it as malformed.
    if (!body.empty() && body[0] >= 'A' && body[0] <= 'Z') {
        const auto kind = pieceKindFromLetter(body[0]);
        if (kind && *kind != PieceKind::pawn) {
            wanted = *kind;
            i = 1;
        }
    }
    std::optional<int> wantedFile;
    std::optional<int> wantedRank;
    // What is left can be one file and one rank at most. "Qh4" from "Qh4e1" gives file 7 and rank
    // 3; a second file or rank is malformed.
    for (; i < body.size(); ++i) {
        const char c = body[i];
        if (c >= 'a' && c <= 'h' && !wantedFile)
            wantedFile = c - 'a';
        else if (c >= '1' && c <= '8' && !wantedRank)
            wantedRank = c - '1';
        else
            throw fail(SANError::Kind::malformed);
    }

    // Only pieces of the wanted kind can match; their legal moves keep the generation order.
    MoveList candidates;
    generateLegal(candidates, pieces(m_sideToMove, wanted));
    std::optional<Move> found;
    for (const Move& m : candidates) {
        // The promotion must match exactly, so a bare "e8" does not select a promoting move.
        if (m.to != *target || m.promotion != promotion)
            continue;
        if ((wantedFile && m.from.file() != *wantedFile) || (wantedRank && m.from.rank() != *wantedRank))
            continue;
        // The scan goes on after a first match because a second one makes the text ambiguous.
        if (found)
            throw fail(SANError::Kind::ambiguous);
        found = m;
    }
    if (!found)
        throw fail(SANError::Kind::illegal);
    return *found;
}

} // namespace tolvera
