/*
 * Tests the Searcher's board: move generation, make and unmake, incremental hashing, FEN reading
 * and draw detection. Position gives a second answer, so legal moves and perft counts are compared
 * between the two as well as with fixed numbers. CheckedPerft walks the move tree of a Searcher it
 * borrows and compares hash() with computeHash() along the way. A Searcher is filled either by
 * load, which takes a FEN plus moves to replay and refuses illegal input, or by setPosition, which
 * accepts odder boards. Squares are numbered rank by rank from a1 = 0 to h8 = 63.
 */
#include "core/position.h"
#include "engine/native/searcher.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <random>
#include <string>
#include <vector>

using namespace tolvera;

namespace {

constexpr std::string_view startFen = "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1";

Move uci(std::string_view text)
{
    // The result is dereferenced unchecked, so callers must pass text that parses as a UCI move.
    return *Move::fromUci(text);
}

std::vector<Move> ucis(std::initializer_list<std::string_view> texts)
{
    std::vector<Move> moves;
    for (const auto text : texts)
        moves.push_back(uci(text));
    return moves;
}

// Counts leaves and, at every node, checks that the incremental hash matches a recomputation after
// each make, unmake and null move.
class CheckedPerft {
public:
    // The Searcher is borrowed and must outlive this object. The lists are indexed by remaining
    // depth, so run accepts at most 15.
    explicit CheckedPerft(Searcher& s) : m_s(s), m_lists(new MoveCodeList[16]) {}

    std::uint64_t run(int depth)
    {
        if (depth == 0)
            return 1;
        const std::uint64_t before = m_s.hash();
        // A side in check may not pass, as its king could then be captured, so the null move is
        // tried just when the side to move is not in check.
        if (!m_s.inCheck()) {
            m_s.makeNullMove();
            expectHash("null move");
            m_s.unmakeNullMove();
            EXPECT_EQ(m_s.hash(), before);
        }
        // Each depth has its own list because the loop below is still reading it while the
        // recursive call fills the one for depth - 1. A run of depth 4 uses slots 4, 3, 2 and 1.
        MoveCodeList& list = m_lists[depth];
        m_s.generateMoves(list, false);
        std::uint64_t count = 0;
        for (int i = 0; i < list.size; ++i) {
            // Generated moves may still be illegal. makeMove then returns false with the board
            // already restored, so such a move must not be unmade and adds nothing to the count.
            if (!m_s.makeMove(list[i])) {
                EXPECT_EQ(m_s.hash(), before) << "illegal move left the hash changed";
                continue;
            }
            expectHash("make");
            count += run(depth - 1);
            m_s.unmakeMove();
            EXPECT_EQ(m_s.hash(), before);
            expectHash("unmake");
        }
        return count;
    }

    int mismatches() const { return m_mismatches; }

private:
    // Counts every mismatch but reports just the first, since one wrong key could otherwise print
    // a failure for a great many nodes.
    void expectHash(const char* step)
    {
        if (m_s.hash() != m_s.computeHash()) {
            if (m_mismatches++ == 0)
                ADD_FAILURE() << "hash differs from the recomputed one after " << step;
        }
    }

    Searcher& m_s;
    std::unique_ptr<MoveCodeList[]> m_lists;
    int m_mismatches = 0;
};

// nodes is the number of leaves exactly depth plies down; a line that ends in mate or stalemate
// earlier contributes nothing.
struct PerftCase {
    const char* fen;
    int depth;
    std::uint64_t nodes;
};

// The usual reference positions: start, "kiwipete", the rook endgame, promotions, and two with
// castling and en-passant traps.
const PerftCase standardSuite[] = {
    {"rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1", 4, 197281},
    {"r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R w KQkq - 0 1", 3, 97862},
    {"8/2p5/3p4/KP5r/1R3p1k/8/4P1P1/8 w - - 0 1", 5, 674624},
    {"r3k2r/Pppp1ppp/1b3nbN/nP6/BBP1P3/q4N2/Pp1P2PP/R2Q1RK1 w kq - 0 1", 4, 422333},
    {"rnbq1k1r/pp1Pbppp/2p5/8/2B5/8/PPP1NnPP/RNBQK2R w KQ - 1 8", 3, 62379},
    {"r4rk1/1pp1qppp/p1np1n2/2b1p1B1/2B1P1b1/P1NP1N2/1PP1QPPP/R4RK1 w - - 0 10", 3, 89890},
    {"n1n5/PPPk4/8/8/8/8/4Kppp/5N1N b - - 0 1", 4, 182838},
    {"8/8/1k6/2b5/2pP4/8/5K2/8 b - d3 0 1", 5, 206379},
};

// Counts the same tree with the core Position, without any hash checks.
std::uint64_t corePerft(std::string_view fen, int depth)
{
    return Position::fromFen(fen).perft(depth);
}

} // namespace

TEST(NativeBoard, ZobristKeysFollowTheSeededGenerator)
{
    // Pins the first key to a constant. Comparing hash() with computeHash() would not notice a
    // changed generator, because both would use the same new keys.
    EXPECT_EQ(Searcher::zobristKey(0), 0x6E789E6AA1B965F4ULL);
    Searcher s;
    ASSERT_TRUE(s.setPosition(startFen));
    EXPECT_EQ(s.hash(), s.computeHash());
}

TEST(NativeBoard, PerftMatchesTheCoreOnTheStandardSuiteWithConsistentHashes)
{
    Searcher s;
    for (const PerftCase& c : standardSuite) {
        // The second argument holds the moves to replay from the FEN; here there are none.
        ASSERT_TRUE(s.load(c.fen, {})) << c.fen;
        CheckedPerft perft(s);
        const std::uint64_t nodes = perft.run(c.depth);
        // The table catches an error that both boards might share, while the core's count shows
        // whether the two boards differ from each other.
        EXPECT_EQ(nodes, c.nodes) << c.fen;
        EXPECT_EQ(nodes, corePerft(c.fen, c.depth)) << c.fen;
        EXPECT_EQ(perft.mismatches(), 0) << c.fen;
    }
}

TEST(NativeBoard, AgreesWithTheCoreOnSeededRandomGames)
{
    // Both boards play the same random games move by move: the legal moves must agree at every ply,
    // and now and then the position read back from its FEN must hash alike and count alike.
    std::mt19937 rng(20240611);
    Searcher s;
    Searcher fromFen;
    int sampled = 0;
    for (int game = 0; game < 30; ++game) {
        Position p = Position::start();
        ASSERT_TRUE(s.load(startFen, {}));
        for (int ply = 0; ply < 160; ++ply) {
            const MoveList coreMoves = p.legalMoves();
            MoveCodeList own;
            s.legalMoves(own);
            // Equal sizes are checked first: together with the membership test below they show
            // that neither board has a move the other lacks, as long as the list holds no
            // duplicates.
            ASSERT_EQ(static_cast<std::size_t>(own.size), coreMoves.size()) << p.fen();
            for (const std::int32_t code : own) {
                const Move m = *Searcher::toMove(code);
                ASSERT_TRUE(std::find(coreMoves.begin(), coreMoves.end(), m) != coreMoves.end()) << p.fen() << " " << m.uci();
            }
            ASSERT_EQ(s.hash(), s.computeHash()) << p.fen();
            // Samples plies 5, 21, 37 and so on up to 149, at most ten per game. The perft runs on
            // fromFen, so the game in s is left untouched.
            if (ply % 16 == 5) {
                ASSERT_TRUE(fromFen.load(p.fen(), {}));
                EXPECT_EQ(fromFen.hash(), s.hash()) << p.fen();
                CheckedPerft perft(fromFen);
                EXPECT_EQ(perft.run(2), p.perft(2)) << p.fen();
                EXPECT_EQ(perft.mismatches(), 0);
                ++sampled;
            }
            // Mate or stalemate ends the game; the distribution below also needs a non-empty
            // range.
            if (own.size == 0)
                break;
            const std::int32_t next = own[std::uniform_int_distribution<int>(0, own.size - 1)(rng)];
            // Moves are never unmade here, so s carries up to 160 plies of history while p is
            // replaced by a new position each time.
            ASSERT_TRUE(s.makeMove(next));
            p = p.applying(*Searcher::toMove(next));
        }
    }
    // Guards against the sampled checks being skipped unnoticed, for example if games ended too
    // early. Thirty full games would give 300 samples.
    EXPECT_GT(sampled, 100);
}

TEST(NativeBoard, LenientFenReader)
{
    struct Case {
        std::string_view fen;
        bool accepted;
        int side;
        // A sum of one bit per right: K is 1, Q is 2, k is 4 and q is 8, so "Kq" gives 9 and all
        // four give 15.
        int castling;
    };
    // Exactly "b" selects black; "B" and "black" fall back to white (0). Unknown castling letters
    // are ignored and the fields after castling may be absent, but an unknown piece letter, a
    // ninth file or a board with no further fields is refused.
    const Case cases[] = {
        {"8/8/8/8/8/8/8/8 w - - 0 1", true, 0, 0},       // no kings: the board itself does not mind
        {"rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR", false, 0, 0},
        {"rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNX w KQkq - 0 1", false, 0, 0},
        {"rnbqkbnrr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1", false, 0, 0},
        {"4k3/8/8/8/8/8/8/4K3 B - - 0 1", true, 0, 0},
        {"4k3/8/8/8/8/8/8/4K3 black - - 0 1", true, 0, 0},
        {"4k3/8/8/8/8/8/8/4K3 b KQkqX - 0 1", true, 1, 15},
        {"  4k3/8/8/8/8/8/8/4K3   b   Kq  ", true, 1, 9},
    };
    Searcher s;
    for (const Case& c : cases) {
        EXPECT_EQ(s.setPosition(c.fen), c.accepted) << c.fen;
        if (c.accepted) {
            EXPECT_EQ(s.side(), c.side) << c.fen;
            EXPECT_EQ(s.castling(), c.castling) << c.fen;
            EXPECT_EQ(s.hash(), s.computeHash()) << c.fen;
        }
    }
}

TEST(NativeBoard, LoadRefusesWhatTheStrictReaderRefuses)
{
    const std::string_view refused[] = {
        "8/8/8/8/8/8/8/8 w - - 0 1",                                  // no kings
        "4k3/8/8/8/8/8/8/8 w - - 0 1",                                // white king missing
        "4k2P/8/8/8/8/8/8/4K3 w - - 0 1",                             // white pawn on the last rank
        "4k3/8/8/8/8/8/8/p3K3 b - - 0 1",                             // black pawn on the first rank
        "P3k3/8/8/8/8/8/8/p3K3 w - - 0 1",
        "4k3/8/8/8/8/8/8/3KK3 w - - 0 1",                             // two white kings
        "4k3/8/8/8/8/8/8/4K2R",                                       // too few fields
        "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR",
        "4k3/4R3/8/8/8/8/8/4K3 w - - 0 1",                            // side not to move in check
        "",
    };
    // One Searcher takes all the refusals in turn, so the final load also shows that a failed load
    // does not spoil the next one.
    Searcher s;
    for (const auto fen : refused)
        EXPECT_FALSE(s.load(fen, {})) << fen;
    EXPECT_TRUE(s.load(startFen, {}));
}

TEST(NativeBoard, ReplayedMovesMustBeLegalAndExact)
{
    Searcher s;
    const std::string_view promotion = "8/4P3/8/8/8/8/k7/4K3 w - - 0 1";
    // A promotion must name its piece; the bare pawn move is refused rather than taken as a queen.
    EXPECT_FALSE(s.load(promotion, ucis({"e7e8"})));
    EXPECT_TRUE(s.load(promotion, ucis({"e7e8q"})));
    // Square 60 is e8. Piece codes carry no colour here: 2 is a knight, 4 a rook, 5 a queen and 6
    // a king.
    EXPECT_EQ(s.pieceAt(60), 5);
    EXPECT_TRUE(s.load(promotion, ucis({"e7e8n"})));
    EXPECT_EQ(s.pieceAt(60), 2);

    const std::string_view castling = "r3k2r/8/8/8/8/8/8/R3K2R w KQkq - 0 1";
    EXPECT_TRUE(s.load(castling, ucis({"e1g1"})));
    // After castling the king stands on g1 (6) and the rook on f1 (5). White's rights are gone,
    // leaving black's 4 + 8 = 12.
    EXPECT_EQ(s.pieceAt(6), 6);
    EXPECT_EQ(s.pieceAt(5), 4);
    EXPECT_EQ(s.kingSquare(0), 6);
    EXPECT_EQ(s.castling(), 12);
    // Castling is written as the king's two-square step, so the king-to-rook form is refused.
    EXPECT_FALSE(s.load(castling, ucis({"e1h1"})));
    EXPECT_FALSE(s.load(startFen, ucis({"e2e5"})));
    // The second e2e4 fails because it is black's turn and e2 is empty.
    EXPECT_FALSE(s.load(startFen, ucis({"e2e4", "e2e4"})));
}

TEST(NativeBoard, DoubleStepAlwaysRecordsTheEnPassantSquare)
{
    Searcher replayed;
    ASSERT_TRUE(replayed.load(startFen, ucis({"e2e4"})));
    // Square 20 is e3 (2 * 8 + 4). It is recorded although no black pawn stands ready to capture
    // there.
    EXPECT_EQ(replayed.enPassant(), 20);
    EXPECT_EQ(replayed.hash(), replayed.computeHash());

    Searcher plain;
    ASSERT_TRUE(plain.setPosition("rnbqkbnr/pppppppp/8/8/4P3/8/PPPP1PPP/RNBQKBNR b KQkq - 0 1"));
    EXPECT_NE(plain.hash(), replayed.hash());
    // The two boards differ just in the en-passant square, so one key separates their hashes.
    // These keys go by file from 1040, and the e-file is 4.
    EXPECT_EQ(plain.hash() ^ Searcher::zobristKey(1040 + 4), replayed.hash());
}

TEST(NativeBoard, RepetitionLooksBackOnlyToTheLastIrreversibleMove)
{
    Searcher s;
    ASSERT_TRUE(s.load(startFen, ucis({"g1f3", "g8f6", "f3g1"})));
    EXPECT_FALSE(s.isRepetition());
    // One earlier occurrence is enough: after four knight moves the starting position is back with
    // the same side to move.
    ASSERT_TRUE(s.load(startFen, ucis({"g1f3", "g8f6", "f3g1", "f6g8"})));
    EXPECT_TRUE(s.isRepetition());

    // After a pawn move (whose en-passant square the hash keeps) the dance repeats a later position.
    ASSERT_TRUE(s.load(startFen, ucis({"e2e4", "g8f6", "g1f3", "f6g8", "f3g1", "g8f6"})));
    EXPECT_TRUE(s.isRepetition());
    // The pieces stand as they did right after e2e4, but that position had an en-passant square
    // and this one has none, so the hashes differ.
    ASSERT_TRUE(s.load(startFen, ucis({"e2e4", "g8f6", "g1f3", "f6g8", "f3g1"})));
    EXPECT_FALSE(s.isRepetition());
}

TEST(NativeBoard, InsufficientMaterial)
{
    struct Case {
        std::string_view fen;
        bool insufficient;
    };
    // Bare kings, or kings with a single knight or bishop, count as insufficient. Two minor pieces
    // do not, whether they are on one side or split between both.
    const Case cases[] = {
        {"4k3/8/8/8/8/8/8/4K3 w - - 0 1", true},
        {"4k3/8/8/8/8/8/8/4KN2 w - - 0 1", true},
        {"4k3/8/8/8/8/8/8/4KB2 w - - 0 1", true},
        {"4kn2/8/8/8/8/8/8/4KB2 w - - 0 1", false},
        {"4k3/8/8/8/8/8/8/3NKN2 w - - 0 1", false},
        {"4k3/8/8/8/8/8/4P3/4K3 w - - 0 1", false},
        {"4k3/8/8/8/8/8/8/4KR2 w - - 0 1", false},
        {"4k3/8/8/8/8/8/8/3QK3 w - - 0 1", false},
    };
    Searcher s;
    for (const Case& c : cases) {
        ASSERT_TRUE(s.load(c.fen, {})) << c.fen;
        EXPECT_EQ(s.isInsufficientMaterial(), c.insufficient) << c.fen;
    }
}

TEST(NativeBoard, CapturesOnlyModeKeepsCapturesAndTheQueenPush)
{
    Searcher s;
    ASSERT_TRUE(s.load("3r4/4P3/8/8/2p5/1P6/k7/4K3 w - - 0 1", {}));
    MoveCodeList list;
    s.generateMoves(list, true);
    std::vector<std::string> texts;
    for (const std::int32_t code : list)
        texts.push_back(Searcher::toMove(code)->uci());
    // The order is part of the expectation. Of the quiet promotions on e8 the queen alone is kept,
    // while the capture on d8 keeps all four pieces.
    const std::vector<std::string> expected{"b3c4", "e7e8q", "e7d8q", "e7d8r", "e7d8b", "e7d8n"};
    EXPECT_EQ(texts, expected);

    s.generateMoves(list, false);
    // Square 52 is e7: four promotions on e8 and four on d8. The list is reused, so 8 rather than
    // 5 + 8 = 13 also shows that generateMoves starts it afresh.
    EXPECT_EQ(std::count_if(list.begin(), list.end(), [](std::int32_t c) { return movecode::from(c) == 52; }), 8);
}

TEST(NativeBoard, MoveCodesConvertToMoves)
{
    // Code 0 stands for no move and converts to an empty result.
    EXPECT_FALSE(Searcher::toMove(0));
    EXPECT_EQ(Searcher::toMove(movecode::make(12, 28, 0, movecode::doubleStepFlag)), uci("e2e4"));
    EXPECT_EQ(Searcher::toMove(movecode::make(52, 60, 5)), uci("e7e8q"));
    EXPECT_EQ(Searcher::toMove(movecode::make(48, 56, 2)), uci("a7a8n"));
    // A promotion code that names no promotion piece still gives a move, but without a promotion.
    EXPECT_EQ(Searcher::toMove(movecode::make(48, 56, 9))->promotion, std::nullopt);
}

// Arbitrary text into both readers, then every board operation: nothing may read or write out of
// bounds (this runs under the sanitizers), however odd the board the lenient reader builds.
TEST(NativeBoard, ArbitraryTextNeverBreaksTheBoard)
{
    std::mt19937 rng(7);
    // Mostly characters found in FENs, so that some texts get past the first checks, plus a few
    // such as 'x', '9' and '0' that a board field cannot use.
    const std::string alphabet = "pnbrqkPNBRQK12345678/ -wbKQkqa1e3h6x90";
    Searcher s;
    MoveCodeList list;
    const std::string_view seeds[] = {
        "PPPPPPPP/pppppppp/8/8/8/8/PPPPPPPP/pppppppp w KQkq h6 0 1",
        "K7/8/8/8/8/8/8/7k w KQkq a3 -5 1",
        "kkkkkkkk/KKKKKKKK/8/8/8/8/8/8 b - - 99999999999999999999 1",
        "QQQQQQQQ/QQQQQQQQ/QQQQQQQQ/QQQQQQQQ/QQQQQQQQ/QQQQQQQQ/QQQQQQQQ/QQQQQQQK w - - 0 1",
        "99999999999999999999999999/P w - e3",
    };
    std::vector<std::string> texts(std::begin(seeds), std::end(seeds));
    for (int i = 0; i < 400; ++i) {
        std::string text;
        const int length = std::uniform_int_distribution<int>(0, 70)(rng);
        for (int k = 0; k < length; ++k)
            text += alphabet[std::uniform_int_distribution<std::size_t>(0, alphabet.size() - 1)(rng)];
        texts.push_back(text);
    }
    for (const std::string& text : texts) {
        (void)s.load(text, {});
        // Replaces whatever load left behind; the operations below need a board that the lenient
        // reader accepted.
        if (!s.setPosition(text))
            continue;
        (void)s.evaluate();
        (void)s.isRepetition();
        (void)s.isInsufficientMaterial();
        s.generateMoves(list, true);
        s.generateMoves(list, false);
        for (const std::int32_t code : list) {
            // Just the moves that makeMove accepts are undone, as a refused one has already been
            // taken back.
            if (s.makeMove(code)) {
                (void)s.evaluate();
                s.unmakeMove();
            }
        }
        // Made without asking about check, unlike in CheckedPerft, so it also runs on boards that
        // no game could reach.
        s.makeNullMove();
        s.unmakeNullMove();
        EXPECT_EQ(s.hash(), s.computeHash()) << text;
    }
}
