/*
 * Names the tactical motifs in a puzzle line by replaying it and testing the resulting positions.
 * The line opens with the opponent's move, so the solver plays the odd indexes and the tests step
 * by two. A motif such as a fork or skewer is accepted only when a later solver move cashes it in,
 * which means the tests need the whole line and not just one position. The collected names are
 * then thinned out for mating lines and returned in a fixed lesson order.
 */
#include "themes.h"

#include <algorithm>
#include <array>
#include <optional>

#include <QSet>

namespace puzzlegen {

using namespace tolvera;

namespace {

int worth(PieceKind kind)
{
    // The king outranks every other piece here, so comparisons treat an attack on it as the
    // biggest threat.
    return kind == PieceKind::king ? 100 : value(kind);
}

bool attacks(const Position& position, Square from, Square target)
{
    const auto piece = position.piece(from);
    // The attacker lookup uses the piece's own colour, so an empty starting square simply gives
    // false.
    return piece && position.attackers(target, piece->color).contains(from);
}

bool defended(const Position& position, Square square, PieceColor by)
{
    return !position.attackers(square, by).empty();
}

bool isSlider(PieceKind kind)
{
    return kind == PieceKind::bishop || kind == PieceKind::rook || kind == PieceKind::queen;
}

bool slidesAlong(PieceKind kind, int df, int dr)
{
    // Expects one of the eight directions: anything not along a rank or file is taken as a
    // diagonal.
    const bool straight = df == 0 || dr == 0;
    return kind == PieceKind::queen || (kind == PieceKind::rook && straight) || (kind == PieceKind::bishop && !straight);
}

// The first two pieces met from a square in one direction.
std::pair<std::optional<Square>, std::optional<Square>> firstTwo(const Position& position, Square from, int df, int dr)
{
    std::optional<Square> first;
    // The step yields nothing once it leaves the board, which ends the scan.
    for (auto square = from.offset(df, dr); square; square = square->offset(df, dr)) {
        if (!position.piece(*square))
            continue;
        if (!first)
            first = square;
        else
            return {first, square};
    }
    return {first, std::nullopt};
}

constexpr std::array<std::pair<int, int>, 8> directions{
    {{1, 0}, {-1, 0}, {0, 1}, {0, -1}, {1, 1}, {1, -1}, {-1, 1}, {-1, -1}}};

// The number of positions is one more than the number of moves, so positions[i + 1] is the board
// after line[i] and is valid for each move.
struct LineView {
    std::vector<Position> positions; // positions[i] is before line[i]
    std::vector<Move> line;
    PieceColor solver;
};

bool laterCaptureOn(const LineView& view, std::size_t after, Square square)
{
    // The next solver move is two plies on. Requiring a piece on the square before the move leaves
    // out quiet moves there, but whichever piece stands there by then counts.
    for (std::size_t i = after + 2; i < view.line.size(); i += 2)
        if (view.line[i].to == square && view.positions[i].piece(square))
            return true;
    return false;
}

// A solver move after `after` takes the piece that stood on the square then (same kind, still there).
bool laterCaptureOfPieceOn(const LineView& view, std::size_t after, Square square)
{
    // Read right after the solver's move, before the opponent replies, so a piece that arrives on
    // the square later and differs from this one does not count.
    const auto piece = view.positions[after + 1].piece(square);
    if (!piece)
        return false;
    for (std::size_t i = after + 2; i < view.line.size(); i += 2)
        if (view.line[i].to == square && view.positions[i].piece(square) == piece)
            return true;
    return false;
}

bool endsInMate(const LineView& view)
{
    return view.positions.back().isCheckmate();
}

bool isFork(const LineView& view, std::size_t i)
{
    const Position& after = view.positions[i + 1];
    const Square at = view.line[i].to;
    const auto mover = after.piece(at);
    // A king attacking two pieces is not treated as a fork.
    if (!mover || mover->kind == PieceKind::king)
        return false;
    // A forking piece that can simply be taken back is no fork.
    if (after.attackers(at, opposite(view.solver)).size() > 0 && !defended(after, at, view.solver))
        return false;
    int targets = 0;
    bool wonLater = false;
    for (const Square square : Square::all()) {
        const auto victim = after.piece(square);
        if (!victim || victim->color == view.solver || victim->kind == PieceKind::pawn || !attacks(after, at, square))
            continue;
        // A target must be worth more than the forking piece or stand undefended; otherwise taking
        // it would be an even or losing trade. A knight checking the king and hitting an
        // undefended bishop has two targets.
        if (worth(victim->kind) > worth(mover->kind) || !defended(after, square, opposite(view.solver))) {
            ++targets;
            // The king counts as a target but can never be captured, so the win has to come from
            // another target.
            if (victim->kind != PieceKind::king && laterCaptureOfPieceOn(view, i, square))
                wonLater = true;
        }
    }
    // The fork has to win what it forks; a mate on the way is the mate's lesson, not the fork's.
    return targets >= 2 && wonLater;
}

bool isDoubleCheck(const LineView& view, std::size_t i)
{
    // Looks at the board after the move, so it does not matter whether the moved piece is one of
    // the two checkers.
    const Position& after = view.positions[i + 1];
    return after.attackers(after.kingSquare(opposite(view.solver)), view.solver).size() >= 2;
}

// The solver slider pinning the piece on `square` in this position: the piece stands in front of the
// king, or of a worthier piece that it would give away by stepping aside.
std::optional<Square> pinnerOf(const Position& position, Square square, PieceColor solver)
{
    const auto pinned = position.piece(square);
    if (!pinned || pinned->color == solver || pinned->kind == PieceKind::king)
        return std::nullopt;
    // Each line is tried in both orientations, with the slider on one side of the piece and the
    // shielded piece on the other. Since these are the nearest pieces each way, nothing else
    // stands between the three.
    for (const auto& [df, dr] : directions) {
        const auto [slider, none] = firstTwo(position, square, df, dr);
        const auto [behind, rest] = firstTwo(position, square, -df, -dr);
        if (!slider || !behind)
            continue;
        const auto s = position.piece(*slider);
        const auto b = position.piece(*behind);
        if (s->color != solver || !isSlider(s->kind) || !slidesAlong(s->kind, df, dr) || b->color == solver)
            continue;
        // Shielding the king is enough whatever the slider is worth, because stepping off the line
        // would be illegal.
        if (b->kind == PieceKind::king)
            return slider;
        // For other pieces the threat must be real: the shielded piece has to be worth more than
        // the slider or be undefended. A rook behind a knight, defended and attacked by a queen,
        // therefore makes no pin.
        if (worth(b->kind) > worth(pinned->kind)
            && (worth(b->kind) > worth(s->kind) || !defended(position, *behind, opposite(solver))))
            return slider;
    }
    return std::nullopt;
}

// The opponent's last move took a pinned piece off its line, and the solver's slider now takes the
// worthier piece it shielded.
bool pinnedPieceLeft(const LineView& view, std::size_t k)
{
    // Needs k of at least 1, and line[k] must be a solver move, so that the reply before it is the
    // opponent's.
    const Move& reply = view.line[k - 1];
    const Move& capture = view.line[k];
    const Position& beforeReply = view.positions[k - 1];
    const auto slider = view.positions[k].piece(capture.from);
    if (!slider || !isSlider(slider->kind) || beforeReply.piece(capture.from) != slider)
        return false;
    const int df = capture.to.file() - capture.from.file();
    const int dr = capture.to.rank() - capture.from.rank();
    const int steps = std::max(std::abs(df), std::abs(dr));
    // With adjacent squares there is no room for a piece that could have stood between them.
    if (steps < 2)
        return false;
    // A slider moves equally far on both axes or along just one, so the division is exact: a move
    // of 4 files and 4 ranks gives the step (1, 1).
    const int sf = df / steps;
    const int sr = dr / steps;
    const auto [front, back] = firstTwo(beforeReply, capture.from, sf, sr);
    // Before the reply, the piece that left must have been first on the line and the captured one
    // directly behind it.
    if (!front || !back || !(*front == reply.from) || !(*back == capture.to))
        return false;
    // Stepping along the line would have kept the pin.
    for (int k2 = 1; k2 <= steps; ++k2)
        if (capture.from.offset(sf * k2, sr * k2) == reply.to)
            return false;
    const auto moved = beforeReply.piece(reply.from);
    const auto shielded = beforeReply.piece(capture.to);
    return moved && shielded && moved->color != view.solver && shielded->color != view.solver
        && worth(shielded->kind) > worth(moved->kind);
}

// The pin is what wins: the pinned piece, under attack with the opponent to move (and not in check,
// which would be the reason instead), could not step away and is taken; or it stepped away and the
// piece behind it is taken; or a capture stands because the only pieces that could take back are
// pinned to their king.
bool isPin(const LineView& view)
{
    const PieceColor opponent = opposite(view.solver);
    for (std::size_t k = 1; k < view.line.size(); k += 2) {
        const Move& capture = view.line[k];
        const Position& before = view.positions[k];
        const auto taken = before.piece(capture.to);
        if (!taken || taken->kind == PieceKind::pawn)
            continue;
        // From the second solver move on, the position before the reply is one the solver created.
        // For the first capture it would be the puzzle's starting position.
        if (k >= 3) {
            const Position& threatened = view.positions[k - 1];
            // The same piece must have been attacked and pinned while the opponent was to move,
            // and still be there when it is taken.
            if (!threatened.isInCheck() && threatened.piece(capture.to) == taken
                && threatened.isAttacked(capture.to, view.solver) && pinnerOf(threatened, capture.to, view.solver))
                return true;
            if (pinnedPieceLeft(view, k))
                return true;
        }
        const Position& after = view.positions[k + 1];
        // In check, a missing recapture could be due to the check and not to a pin; with no
        // defender there is nothing a pin could hold back.
        if (after.isInCheck() || !defended(after, capture.to, opponent))
            continue;
        bool retaken = false;
        // Attackers are matched against their legal moves: a piece may bear on the square and
        // still be barred from capturing because that would expose its king.
        for (const Square defender : after.attackers(capture.to, opponent))
            for (const Move& move : after.legalMoves(defender))
                retaken |= move.to == capture.to;
        if (retaken)
            continue;
        // A king that cannot take back is kept away by the solver's cover of the square, not by a
        // pin, so it is left out.
        for (const Square defender : after.attackers(capture.to, opponent))
            if (after.piece(defender)->kind != PieceKind::king && pinnerOf(after, defender, view.solver))
                return true;
    }
    return false;
}

bool isSkewer(const LineView& view, std::size_t i)
{
    const Position& after = view.positions[i + 1];
    const Square at = view.line[i].to;
    const auto slider = after.piece(at);
    if (!slider || !isSlider(slider->kind))
        return false;
    for (const auto& [df, dr] : directions) {
        if (!slidesAlong(slider->kind, df, dr))
            continue;
        const auto [front, back] = firstTwo(after, at, df, dr);
        if (!front || !back)
            continue;
        const auto valuable = after.piece(*front);
        const auto behind = after.piece(*back);
        if (valuable->color == view.solver || behind->color == view.solver)
            continue;
        // The front piece has to be worth at least 5 and more than the one behind. With a check on
        // a king that shields a rook, 100 beats the rook's value, and the tag follows if the
        // solver later captures on the rook's square.
        if (worth(valuable->kind) > worth(behind->kind) && worth(valuable->kind) >= 5
            && laterCaptureOn(view, i, *back))
            return true;
    }
    return false;
}

bool isDiscoveredAttack(const LineView& view, std::size_t i)
{
    const Position& before = view.positions[i];
    const Position& after = view.positions[i + 1];
    const Square from = view.line[i].from;
    const Square to = view.line[i].to;
    for (const Square square : Square::all()) {
        const auto slider = after.piece(square);
        // The piece that just moved is skipped, since its own new attacks are direct ones.
        if (!slider || slider->color != view.solver || !isSlider(slider->kind) || square == to)
            continue;
        for (const Square target : Square::all()) {
            const auto victim = after.piece(target);
            if (!victim || victim->color == view.solver || victim->kind == PieceKind::pawn)
                continue;
            // Only attacks that did not exist before the move count, so an old threat is not
            // credited to it.
            if (!attacks(after, square, target) || attacks(before, square, target))
                continue;
            // The line must run through the square the moving piece left.
            const int df = target.file() - square.file();
            const int dr = target.rank() - square.rank();
            // The slider attacks the target, so the two squares differ and share a line; the step
            // count is at least 1 and divides both distances exactly.
            const int steps = std::max(std::abs(df), std::abs(dr));
            const int sf = df / steps;
            const int sr = dr / steps;
            bool throughFrom = false;
            for (int k = 1; k < steps; ++k)
                if (square.offset(sf * k, sr * k) == from)
                    throughFrom = true;
            // A discovered check is accepted at once, while another target must be captured on its
            // square later in the line.
            if (throughFrom && (victim->kind == PieceKind::king || laterCaptureOn(view, i, target)))
                return true;
        }
    }
    return false;
}

bool isHangingPiece(const LineView& view)
{
    const Position& before = view.positions[1];
    const Move& move = view.line[1];
    const auto victim = before.piece(move.to);
    // Looks at the solver's first move alone: it must take an undefended piece worth at least 3.
    // The limit of four plies allows at most two solver moves, so longer combinations that begin
    // with a capture are not tagged.
    return victim && value(victim->kind) >= 3 && !defended(before, move.to, opposite(view.solver))
        && view.line.size() <= 4 && !endsInMate(view);
}

bool isTrappedPiece(const LineView& view, std::size_t i)
{
    const Position& before = view.positions[i];
    const Position& after = view.positions[i + 1];
    // While in check the opponent's legal moves are restricted, so a piece without a way out would
    // not prove that it is trapped.
    if (after.isInCheck())
        return false;
    const PieceColor opponent = opposite(view.solver);
    for (const Square square : Square::all()) {
        const auto piece = after.piece(square);
        if (!piece || piece->color != opponent || piece->kind == PieceKind::pawn || piece->kind == PieceKind::king)
            continue;
        const auto cheapest = after.leastValuableAttacker(square, view.solver);
        if (!cheapest)
            continue;
        const auto attacker = after.piece(*cheapest);
        // A defended piece hit only by something of equal or greater worth is not really
        // threatened, for instance a defended knight attacked by a rook.
        if (worth(attacker->kind) >= worth(piece->kind) && defended(after, square, opponent))
            continue;
        bool escapes = false;
        // If the piece has no legal move, the loop does not run and the piece counts as having no
        // escape.
        for (const Move& move : after.legalMoves(square)) {
            const Position moved = after.applying(move);
            const auto hunter = moved.leastValuableAttacker(move.to, view.solver);
            if (!hunter) {
                escapes = true;
                break;
            }
            const auto capturedThere = before.piece(move.to);
            // A square that is still attacked is a refuge if the cheapest hunter is worth at least
            // as much as the piece and the square is defended.
            if (worth(moved.piece(*hunter)->kind) >= worth(piece->kind) && defended(moved, move.to, opponent))
                escapes = true;
            if (capturedThere && value(capturedThere->kind) >= value(piece->kind))
                escapes = true;
            if (escapes)
                break;
        }
        if (escapes)
            continue;
        // Matches by kind and colour and not by square, because the piece may have moved before it
        // is taken. Another piece of the same kind therefore satisfies the test too.
        for (std::size_t j = i + 2; j < view.line.size(); j += 2) {
            const auto taken = view.positions[j].piece(view.line[j].to);
            if (taken && taken->kind == piece->kind && taken->color == opponent)
                return true;
        }
    }
    return false;
}

// An opponent piece is pulled off a square it guarded, and the next solver move lands there.
bool isDeflection(const LineView& view, std::size_t j)
{
    // Three plies are needed before the strike is known: the solver's lure at j - 2, the reply at
    // j - 1 and the strike at j, with the lure at index 1 or later.
    if (j < 3)
        return false;
    const Position& beforeReply = view.positions[j - 1];
    const Position& afterReply = view.positions[j];
    const Move& reply = view.line[j - 1];
    const Move& strike = view.line[j];
    const Move& lure = view.line[j - 2];
    const Position& beforeLure = view.positions[j - 2];
    // The reply counts as forced when the lure captured something or gave check.
    const bool forcing = beforeLure.piece(lure.to).has_value() || view.positions[j - 1].isInCheck();
    // If the guard itself stood on the strike square, that square was merely vacated, which is not
    // a deflection.
    if (!forcing || reply.from == strike.to)
        return false;
    // Landing on the square must bring something: a capture, mate or a promotion.
    const bool payoff = afterReply.piece(strike.to).has_value() || view.positions[j + 1].isCheckmate()
        || strike.promotion.has_value();
    if (!payoff)
        return false;
    // The guard covered the strike square from its old place and no longer does from its new one.
    return attacks(beforeReply, reply.from, strike.to) && !attacks(afterReply, reply.to, strike.to);
}

bool isBackRankMate(const LineView& view)
{
    const Position& end = view.positions.back();
    if (!end.isCheckmate())
        return false;
    const PieceColor loser = opposite(view.solver);
    const Square king = end.kingSquare(loser);
    const int backRank = loser == PieceColor::white ? 0 : 7;
    if (king.rank() != backRank)
        return false;
    const Square at = view.line.back().to;
    const auto mater = end.piece(at);
    // The piece is read after the last move, so a pawn that promotes to a rook or queen on the
    // back rank qualifies.
    if (!mater || (mater->kind != PieceKind::rook && mater->kind != PieceKind::queen) || at.rank() != backRank)
        return false;
    const int forward = loser == PieceColor::white ? 1 : -1;
    int blockedByOwn = 0;
    for (int df = -1; df <= 1; ++df) {
        // A king on the edge file has just two squares in front of it; the one off the board is
        // skipped.
        const auto square = king.offset(df, forward);
        if (!square)
            continue;
        const auto piece = end.piece(*square);
        if (piece && piece->color == loser)
            ++blockedByOwn;
        else if (!end.isAttacked(*square, view.solver))
            return false;
    }
    // At least one own piece must hem the king in. A king on g8 behind pawns on f7, g7 and h7
    // gives 3, while a king shut in purely by attacked squares gives 0 and no tag.
    return blockedByOwn > 0;
}

} // namespace

// The line must hold at least two moves, the opponent's and the solver's first, because the
// hanging piece test reads index 1 directly.
QStringList tagThemes(const Position& start, const std::vector<Move>& line)
{
    LineView view;
    view.line = line;
    view.positions.push_back(start);
    for (const Move& move : line)
        view.positions.push_back(view.positions.back().applying(move));
    // The side to move at the start plays the opponent's opening move, so the solver is the other
    // side.
    view.solver = opposite(start.sideToMove());

    // Four plies hold two solver moves, at indexes 1 and 3.
    const int solverMoves = int(line.size() / 2);
    const bool mate = endsInMate(view);
    // A set, since the same motif can turn up at several solver moves.
    QSet<QString> found;
    if (mate && solverMoves == 1)
        found << "mateIn1";
    if (mate && solverMoves == 2)
        found << "mateIn2";
    if (isBackRankMate(view))
        found << "backRankMate";
    if (isHangingPiece(view))
        found << "hangingPiece";
    for (std::size_t i = 1; i < line.size(); i += 2) {
        if (line[i].promotion)
            found << "promotion";
        if (isDoubleCheck(view, i))
            found << "doubleCheck";
        if (isFork(view, i))
            found << "fork";
        if (isSkewer(view, i))
            found << "skewer";
        if (isDiscoveredAttack(view, i))
            found << "discoveredAttack";
        if (isTrappedPiece(view, i))
            found << "trappedPiece";
        if (isDeflection(view, i))
            found << "deflection";
    }
    if (isPin(view))
        found << "pin";
    // A line that ends in mate teaches the mate: the material motifs met on the way are not its theme.
    if (mate)
        for (const char* motif : {"fork", "pin", "skewer", "trappedPiece"})
            found.remove(QString::fromLatin1(motif));
    // Walking the lesson list gives a stable order that does not depend on the set's hashing.
    QStringList themes;
    for (const QString& theme : lessonThemes())
        if (found.contains(theme))
            themes << theme;
    return themes;
}

// Also acts as the filter for results: a tag added above but missing here would never be returned.
const QStringList& lessonThemes()
{
    static const QStringList themes{"mateIn1",      "hangingPiece", "fork",        "pin",
                                    "backRankMate", "skewer",       "discoveredAttack", "promotion",
                                    "mateIn2",      "deflection",   "doubleCheck", "trappedPiece"};
    return themes;
}

} // namespace puzzlegen
