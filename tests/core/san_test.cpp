/*
 * Tests algebraic notation in both directions: Position::san writes a move as text and parseSan
 * reads text back to a move. Both depend on the position, because a text such as Nd2 has a meaning
 * only against its legal moves. Writing has one exact spelling, while reading accepts several
 * variants and reports failures by kind. The last test joins the two by writing and rereading each
 * legal move of some busy positions.
 */
#include <gtest/gtest.h>

#include "chess_test_helpers.h"
#include "core/position.h"

namespace tolvera {
namespace {

using test::mv;

// Returns the kind of the error that parseSan throws, after checking that the error carries the
// text as it was given.
SANError::Kind sanErrorOf(const Position& p, std::string_view san)
{
    try {
        (void)p.parseSan(san);
    } catch (const SANError& e) {
        EXPECT_EQ(e.text(), san);
        return e.kind();
    }
    // If the text is accepted, this already fails the test. The value returned next is just a
    // filler, so matching an expected malformed cannot hide the failure.
    ADD_FAILURE() << "accepted: " << san;
    return SANError::Kind::malformed;
}

TEST(SAN, WritesDisambiguation)
{
    const Position knights = Position::fromFen("4k3/8/8/8/8/5N2/8/1N2K3 w - - 0 1");
    // The origin file is the first choice for telling two pieces apart. The knight on b1 cannot
    // reach e5, so the third move needs no addition.
    EXPECT_EQ(knights.san(mv("b1d2")), "Nbd2");
    EXPECT_EQ(knights.san(mv("f3d2")), "Nfd2");
    EXPECT_EQ(knights.san(mv("f3e5")), "Ne5");
    const Position rooks = Position::fromFen("4k3/8/8/R7/8/8/8/R3K3 w - - 0 1");
    // Both rooks stand on the a-file, so the rank has to separate them.
    EXPECT_EQ(rooks.san(mv("a1a3")), "R1a3");
    EXPECT_EQ(rooks.san(mv("a5a3")), "R5a3");
    const Position queens = Position::fromFen("1k6/8/8/8/4Q2Q/8/8/2K4Q w - - 0 1");
    // The queen on h4 shares its rank with e4 and its file with h1, so it needs the full square.
    // For h1 the rank is enough, and for e4 the file is.
    EXPECT_EQ(queens.san(mv("h4e1")), "Qh4e1");
    EXPECT_EQ(queens.san(mv("h1e1")), "Q1e1");
    EXPECT_EQ(queens.san(mv("e4e1")), "Qee1");
}

TEST(SAN, WritesCapturesPromotionsCastlingAndChecks)
{
    const Position ep = Position::fromFen("4k3/8/8/3pP3/8/8/8/4K3 w - d6 0 1");
    EXPECT_EQ(ep.san(mv("e5d6")), "exd6");
    const Position promo = Position::fromFen("k7/4P3/8/8/8/8/8/4K3 w - - 0 1");
    EXPECT_EQ(promo.san(mv("e7e8q")), "e8=Q+");
    const Position mateByPromo = Position::fromFen("k7/4P3/1K6/8/8/8/8/8 w - - 0 1");
    // The suffix comes from the position after the move: with the king on b6 the same promotion is
    // mate, and a knight on e8 gives no check at all.
    EXPECT_EQ(mateByPromo.san(mv("e7e8q")), "e8=Q#");
    EXPECT_EQ(mateByPromo.san(mv("e7e8n")), "e8=N");
    const Position castleCheck = Position::fromFen("5k2/8/8/8/8/8/8/4K2R w K - 0 1");
    // The check comes from the rook, which lands on f1 and faces the king on f8.
    EXPECT_EQ(castleCheck.san(mv("e1g1")), "O-O+");
    const Position queenside = Position::fromFen("4k3/8/8/8/8/8/8/R3K3 w Q - 0 1");
    EXPECT_EQ(queenside.san(mv("e1c1")), "O-O-O");
    const Position capture = Position::fromFen("4k3/8/8/3p4/8/2N5/8/4K3 w - - 0 1");
    EXPECT_EQ(capture.san(mv("c3d5")), "Nxd5");
    // No piece stands on e4, so the writer falls back to the UCI text instead of throwing.
    EXPECT_EQ(Position::start().san(mv("e4e5")), "e4e5");
}

TEST(SAN, ReadsVariants)
{
    const Position knights = Position::fromFen("4k3/8/8/8/8/5N2/8/1N2K3 w - - 0 1");
    EXPECT_EQ(knights.parseSan("Nbd2"), mv("b1d2"));
    // More origin detail than needed is accepted as long as it fits the move.
    EXPECT_EQ(knights.parseSan("N1d2"), mv("b1d2"));
    EXPECT_EQ(knights.parseSan("Nb1d2"), mv("b1d2"));
    EXPECT_EQ(knights.parseSan("N f3 e5"), mv("f3e5"));
    EXPECT_EQ(knights.parseSan("Ne5!?"), mv("f3e5"));
    const Position promo = Position::fromFen("k7/4P3/8/8/8/8/8/4K3 w - - 0 1");
    // The equals sign and the letter's case are optional, and check marks are not verified: this
    // promotion is check but not mate, yet the text ending in # is read.
    for (const char* text : {"e8=Q", "e8Q", "e8=q", "e8q", "e8=Q+", "e8Q#"})
        EXPECT_EQ(promo.parseSan(text), mv("e7e8q")) << text;
    EXPECT_EQ(promo.parseSan("e8=N"), mv("e7e8n"));
    EXPECT_EQ(Position::start().parseSan("e4"), mv("e2e4"));
    EXPECT_EQ(Position::start().parseSan("Nf3+"), mv("g1f3"));
    const Position castle = Position::fromFen("r3k3/8/8/8/8/8/8/4K3 b q - 0 1");
    EXPECT_EQ(castle.parseSan("0-0-0+"), mv("e8c8"));
    EXPECT_EQ(castle.parseSan("O-O-O"), mv("e8c8"));
    const Position capture = Position::fromFen("4k3/8/8/3p4/4P3/8/8/4K3 w - - 0 1");
    EXPECT_EQ(capture.parseSan("exd5"), mv("e4d5"));
    EXPECT_EQ(capture.parseSan("e:d5"), mv("e4d5"));
    EXPECT_EQ(capture.parseSan("ed5"), mv("e4d5"));
    // Non-breaking space counts as white space.
    EXPECT_EQ(Position::start().parseSan("N\xC2\xA0" "f3"), mv("g1f3"));
}

TEST(SAN, ErrorTable)
{
    using K = SANError::Kind;
    const Position knights = Position::fromFen("4k3/8/8/8/8/5N2/8/1N2K3 w - - 0 1");
    const Position promo = Position::fromFen("k7/4P3/8/8/8/8/8/4K3 w - - 0 1");
    const Position ep = Position::fromFen("4k3/8/8/3pP3/8/8/8/4K3 w - d6 0 1");
    const Position& start = Position::start();
    struct Case {
        const Position* position;
        const char* text;
        K kind;
    };
    // Malformed text cannot be read as notation, illegal text reads well but fits no legal move,
    // and ambiguous text fits more than one. A bare e8 is therefore illegal and not completed to a
    // queen. The literal with the accented letter is split because a hex escape would otherwise
    // swallow the digit 3.
    const Case cases[] = {
        {&knights, "Nd2", K::ambiguous},
        {&promo, "e8=K", K::malformed},
        {&promo, "e8", K::illegal},
        {&start, "Pe4", K::malformed},
        {&start, "O-O", K::illegal},
        {&start, "o-o", K::malformed},
        {&start, "N+f3", K::malformed},
        {&start, "", K::malformed},
        {&start, "   ", K::malformed},
        {&start, "Nf4", K::illegal},
        {&start, "e", K::malformed},
        {&start, "Ng1f3f", K::malformed},
        {&start, "Nh9", K::malformed},
        {&start, "Nf\xC3\xA9" "3", K::malformed},
        {&start, "Ze4", K::malformed},
        {&start, "e2e5", K::illegal},
        {&ep, "exd6 e.p.", K::malformed},
    };
    for (const Case& c : cases)
        EXPECT_EQ(sanErrorOf(*c.position, c.text), c.kind) << c.text;
    EXPECT_EQ(ep.parseSan("exd6"), mv("e5d6"));
    EXPECT_EQ(start.parseSan("e2e4"), mv("e2e4"));
}

TEST(SAN, EveryLegalMoveRoundTrips)
{
    // The boards bring in castling on both sides, promotions by either colour and many queens that
    // reach the same squares. The first entry is used as a C string, so startFEN must end in a
    // null character.
    const char* fens[] = {
        Position::startFEN.data(),
        "r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R w KQkq - 0 1",
        "r3k2r/Pppp1ppp/1b3nbN/nP6/BBP1P3/q4N2/Pp1P2PP/R2Q1RK1 w kq - 0 1",
        "n1n5/PPPk4/8/8/8/8/4Kppp/5N1N b - - 0 1",
        "R6R/3Q4/1Q4Q1/4Q3/2Q4Q/Q4Q2/pp1Q4/kBNN1KB1 w - - 0 1",
    };
    for (const char* fen : fens) {
        const Position p = Position::fromFen(fen);
        for (const Move& m : p.legalMoves())
            EXPECT_EQ(p.parseSan(p.san(m)), m) << fen << " " << m.uci() << " " << p.san(m);
    }
}

} // namespace
} // namespace tolvera
