/*
 * Checks which single board event a move yields when several could apply, by playing it from a FEN
 * position and comparing the result with a table row. Together the rows fix a precedence: check
 * outranks castling, promotion and capture, and promotion outranks capture.
 */
#include "board/board_feedback.h"
#include "board_test_support.h"

using namespace tolvera;
using tolvera::test::mv;

namespace {

struct EventCase {
    // Becomes the suffix of the generated test's name, so it must be unique in the table and hold
    // only letters, digits or underscores.
    const char* name;
    const char* fen;
    const char* move;
    BoardEvent expected;
    // GoogleTest finds this by argument-dependent lookup; without it a failing case would print as
    // raw bytes.
    friend void PrintTo(const EventCase& c, std::ostream* os) { *os << c.name; }
};

class BoardEventForMove : public ::testing::TestWithParam<EventCase> {};

TEST_P(BoardEventForMove, PicksTheFirstMatchingEvent)
{
    const EventCase& c = GetParam();
    const Position before = Position::fromFen(c.fen);
    const Move move = mv(c.move);
    // makeMove changes the position in place, so it runs on a copy and the call below still gets
    // the untouched one.
    Position after = before;
    after.makeMove(move);
    EXPECT_EQ(boardEventForMove(move, before, after), c.expected);
}

const char* const start = "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1";
const char* const castling = "r3k2r/8/8/8/8/8/8/R3K2R w KQkq - 0 1";

// Mate does not count as check: d1d8 takes a rook and mates, yet expects capture, while e1e5 takes
// a pawn, leaves the king an escape and expects check.
INSTANTIATE_TEST_SUITE_P(
    Events, BoardEventForMove,
    ::testing::Values(
        EventCase{"PlainMove", start, "e2e4", BoardEvent::move},
        EventCase{"EnPassantIsACapture", "4k3/8/8/3pP3/8/8/8/4K3 w - d6 0 1", "e5d6", BoardEvent::capture},
        EventCase{"CaptureGivingCheck", "4k3/8/8/4p3/8/8/8/4RK2 w - - 0 1", "e1e5", BoardEvent::check},
        EventCase{"CaptureGivingMateIsACapture", "3r2k1/5ppp/8/8/8/8/5PPP/3R2K1 w - - 0 1", "d1d8",
                  BoardEvent::capture},
        EventCase{"QuietMateIsAMove", "rnbqkbnr/pppp1ppp/8/4p3/6P1/5P2/PPPPP2P/RNBQKBNR b KQkq g3 0 2", "d8h4",
                  BoardEvent::move},
        EventCase{"PromotionWithCapture", "3r4/4P2k/8/8/8/8/8/K7 w - - 0 1", "e7d8q", BoardEvent::promotion},
        EventCase{"UnderpromotionPush", "8/P6k/8/8/8/8/8/K7 w - - 0 1", "a7a8n", BoardEvent::promotion},
        EventCase{"PromotionGivingCheck", "7k/P7/8/8/8/8/8/K7 w - - 0 1", "a7a8q", BoardEvent::check},
        EventCase{"CastleKingside", castling, "e1g1", BoardEvent::castle},
        EventCase{"CastleQueenside", castling, "e1c1", BoardEvent::castle},
        EventCase{"BlackCastles", "r3k2r/8/8/8/8/8/8/R3K2R b KQkq - 0 1", "e8g8", BoardEvent::castle},
        EventCase{"CastleGivingCheck", "5k2/8/8/8/8/8/8/4K2R w K - 0 1", "e1g1", BoardEvent::check},
        EventCase{"KingStepOneFile", castling, "e1f1", BoardEvent::move},
        EventCase{"KingCapturesOneFile", "4k3/8/8/8/8/8/5p2/4K3 w - - 0 1", "e1f2", BoardEvent::capture},
        EventCase{"PieceCapture", "4k3/8/8/3p4/8/2N5/8/4K3 w - - 0 1", "c3d5", BoardEvent::capture},
        EventCase{"EmptyFromSquareOntoAPiece", start, "e4e7", BoardEvent::capture},
        EventCase{"EmptyFromSquareOntoNothing", start, "e4e5", BoardEvent::move}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
