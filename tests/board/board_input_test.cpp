/*
 * Drives a BoardModel through taps, drags, drops and moves from outside, and checks what it
 * selects, plays, stores as a premove and sounds. The fixture wires each board to a recorder for
 * board events and to a hook that collects played moves, so a test can compare both in order. On
 * the player's turn a tap or drop plays a move or opens the promotion choice; while the other side
 * is to move it stores a premove, which is settled when applyExternalMove brings the awaited move.
 * A table of positions checks the premove targets on their own, and the last test follows a
 * selection through changes of the position.
 */
#include "board/board_input.h"
#include "board/board_model.h"
#include "board_test_support.h"

#include <QSignalSpy>

#include <functional>
#include <optional>

using namespace tolvera;
using tolvera::test::gameFrom;
using tolvera::test::mv;
using tolvera::test::startWith;
using tolvera::test::RecordingFeedback;
using tolvera::test::sq;
using tolvera::test::squares;

namespace {

const PieceColorSet whiteOnly{PieceColor::white};
const PieceColorSet blackOnly{PieceColor::black};

// Holds one board at a time, starting from the initial position. The recorder outlives the boards
// that reset replaces, so attach has to connect it again and empty both logs.
class BoardInputTest : public ::testing::Test {
protected:
    void SetUp() override { attach(); }
    // Destroys the old model, so pointers and signal spies on it must not be used afterwards.
    // Settings such as the interactive sides belong to the model and have to be made again after
    // this call.
    void reset(Game game)
    {
        board = std::make_unique<BoardModel>(std::move(game), true, true);
        attach();
    }
    void attach()
    {
        board->setFeedback(feedback);
        // The hook writes into the fixture through this, which works because the fixture owns the
        // board.
        board->setOnMove([this](const Move& m, const std::string&) { hooked.push_back(m); });
        feedback->events.clear();
        hooked.clear();
    }
    // Returned by reference so that a test can clear the log between two steps.
    std::vector<BoardEvent>& events() { return feedback->events; }

    std::shared_ptr<RecordingFeedback> feedback = std::make_shared<RecordingFeedback>();
    std::unique_ptr<BoardModel> board = std::make_unique<BoardModel>(Game(), true, true);
    // Collects the moves the hook reports, both those played by hand and those from
    // applyExternalMove.
    std::vector<Move> hooked;
};

TEST_F(BoardInputTest, TapsSelectToggleAndMove)
{
    board->handleTap(sq("e2"));
    EXPECT_EQ(board->selectedSquare(), sq("e2"));
    EXPECT_EQ(board->targets(), squares({"e3", "e4"}));
    board->handleTap(sq("e2"));
    EXPECT_FALSE(board->selectedSquare());
    EXPECT_TRUE(board->targets().isEmpty());

    board->handleTap(sq("e2"));
    // The tap ends the selection without playing anything, and the event check at the end of this
    // test shows that it made no sound either.
    board->handleTap(sq("e5")); // neither a target nor selectable
    EXPECT_FALSE(board->selectedSquare());
    EXPECT_TRUE(board->game().moves().empty());

    board->handleTap(sq("e2"));
    board->handleTap(sq("g1")); // another own piece replaces the selection
    EXPECT_EQ(board->selectedSquare(), sq("g1"));
    board->handleTap(sq("e2"));
    board->handleTap(sq("e4"));
    EXPECT_EQ(board->game().moves(), std::vector<Move>{mv("e2e4")});
    EXPECT_FALSE(board->selectedSquare());
    // One event for the whole test: selecting, toggling and the missed tap are silent.
    EXPECT_EQ(events(), std::vector<BoardEvent>{BoardEvent::move});
    EXPECT_EQ(hooked, std::vector<Move>{mv("e2e4")});
}

TEST_F(BoardInputTest, OnlyInteractiveSidesToMoveCanBeSelected)
{
    board->setInteractiveSides(whiteOnly);
    board->handleTap(sq("g8"));
    EXPECT_FALSE(board->selectedSquare());
    EXPECT_FALSE(board->beginDrag(sq("g8")));

    // Black may premove while White is to move.
    board->setInteractiveSides(blackOnly);
    // It is White's turn, so g8 cannot be selected for a real move, only for a premove. The tap
    // below takes the second way and shows the knight's premove targets.
    EXPECT_FALSE(board->canSelect(sq("g8")));
    EXPECT_TRUE(board->canSelectForPremove(sq("g8")));
    board->handleTap(sq("g8"));
    EXPECT_EQ(board->selectedSquare(), sq("g8"));
    EXPECT_EQ(board->targets(), squares({"f6", "h6"}));

    // With premoves off the same tap selects nothing.
    board->setPremoveEnabled(false);
    // The knight's targets came from the premove rules, so switching premoves off empties them at
    // once.
    EXPECT_TRUE(board->targets().isEmpty());
    board->handleTap(sq("b8"));
    EXPECT_FALSE(board->selectedSquare());
}

TEST_F(BoardInputTest, TargetsFollowTheFieldsTheyAreComputedFrom)
{
    QSignalSpy targets(board.get(), &BoardModel::targetsChanged);
    board->handleTap(sq("e2"));
    // Only a lower bound, because one tap may announce the targets more than once.
    EXPECT_GE(targets.count(), 1);
    const auto before = targets.count();
    board->setInteractiveSides(blackOnly);
    // The targets depend on the interactive sides as well as on the selection, so a view bound to
    // them must be told here too. The count is compared with the earlier one, not with a fixed
    // number.
    EXPECT_GT(targets.count(), before);
}

// One row of the premove table: the piece standing on square in the given position must have
// exactly the expected targets. The name becomes part of the test's name, so it has to be unique
// and made of letters, digits or underscores.
struct PremoveTargetCase {
    const char* name;
    const char* fen;
    const char* square;
    std::vector<const char*> expected;
    // GoogleTest finds this by argument lookup and prints the name of a failing row instead of its
    // raw bytes.
    friend void PrintTo(const PremoveTargetCase& c, std::ostream* os) { *os << c.name; }
};

class PremoveTargets : public ::testing::TestWithParam<PremoveTargetCase> {};

TEST_P(PremoveTargets, ComeFromTheBoardAlone)
{
    const auto& c = GetParam();
    const Position position = Position::fromFen(c.fen);
    const Square square = sq(c.square);
    SquareSet expected;
    for (const char* name : c.expected)
        expected.insert(sq(name));
    // The piece is dereferenced without a check, so each row must name an occupied square.
    EXPECT_EQ(PremoveTargetGenerator::targets(*position.piece(square), square, position), expected);
}

// Black is to move, so White's pieces are the ones that would premove; the generator itself does
// not look at the turn, as the row for the black king shows.
const char* const startBlackToMove = "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR b KQkq - 0 1";

// Premove targets are looser than legal moves but still respect blockers. Own pieces stop a line,
// and the first opposing piece can be taken but not passed: the a1 rook reaches a7, not a8. Kings
// get their castling squares even with pieces in between, and a pinned queen may leave its line. A
// pawn moves diagonally only onto an opposing piece or the en passant square, and a piece on e4
// takes away just the double step from e2.
INSTANTIATE_TEST_SUITE_P(
    Pieces, PremoveTargets,
    ::testing::Values(
        PremoveTargetCase{"Knight", startBlackToMove, "b1", {"a3", "c3"}},
        PremoveTargetCase{"BlockedBishop", startBlackToMove, "c1", {}},
        PremoveTargetCase{"KingAddsCastlingSquaresRegardless", startBlackToMove, "e1", {"c1", "g1"}},
        PremoveTargetCase{"BlackKingAtHome", startBlackToMove, "e8", {"c8", "g8"}},
        PremoveTargetCase{"RookStopsOnTheFirstOpponentPiece", "4k3/p7/8/8/8/8/8/R3K3 b - - 0 1", "a1",
                          {"a2", "a3", "a4", "a5", "a6", "a7", "b1", "c1", "d1"}},
        PremoveTargetCase{"PawnTakesTheEnPassantSquare",
                          "rnbqkbnr/pppppppp/8/8/2P5/8/PP1PPPPP/RNBQKBNR b KQkq c3 0 1", "b2", {"b3", "b4", "c3"}},
        PremoveTargetCase{"PawnWithEmptyDiagonals", startBlackToMove, "e2", {"e3", "e4"}},
        PremoveTargetCase{"PawnCapturesOpponentsOnly", "4k3/8/8/8/8/3p1N2/4P3/4K3 b - - 0 1", "e2",
                          {"e3", "e4", "d3"}},
        PremoveTargetCase{"BlockedDoublePush", "4k3/8/8/8/4n3/8/4P3/4K3 b - - 0 1", "e2", {"e3"}},
        PremoveTargetCase{"BlackPawnGoesDown", "4k3/3p4/8/8/8/8/8/4K3 w - - 0 1", "d7", {"d6", "d5"}},
        PremoveTargetCase{"PinnedQueenStillMoves", "4k3/4r3/8/8/8/8/4Q3/4K3 b - - 0 1", "e2",
                          {"e3", "e4", "e5", "e6", "e7", "d2", "c2", "b2", "a2", "f2", "g2", "h2", "d1", "f1", "f3",
                           "g4", "h5", "d3", "c4", "b5", "a6"}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(BoardInputTest, PawnReachingTheLastRankWaitsForTheChoice)
{
    reset(gameFrom("7k/P7/8/8/8/8/8/K7 w - - 0 1"));
    board->handleTap(sq("a7"));
    board->handleTap(sq("a8"));
    // Reaching the last rank only records the move; until a kind is chosen the game, the selection
    // and the sounds show nothing played.
    EXPECT_EQ(board->pendingPromotion(), (PendingPromotion{sq("a7"), sq("a8"), PieceColor::white}));
    EXPECT_FALSE(board->selectedSquare());
    EXPECT_TRUE(board->game().moves().empty());
    EXPECT_TRUE(events().empty());

    // Nothing can be picked up while the picker is open.
    board->handleTap(sq("a1"));
    EXPECT_FALSE(board->selectedSquare());
    EXPECT_FALSE(board->canSelect(sq("a1")));
    EXPECT_TRUE(board->pendingPromotion());

    board->completePromotion(PieceKind::knight);
    EXPECT_EQ(board->game().moves(), std::vector<Move>{mv("a7a8n")});
    EXPECT_FALSE(board->pendingPromotion());
}

TEST_F(BoardInputTest, CancelledPromotionPlaysNothing)
{
    reset(gameFrom("7k/P7/8/8/8/8/8/K7 w - - 0 1"));
    EXPECT_TRUE(board->beginDrag(sq("a7")));
    // The drop counts as accepted although nothing is played yet; the result only says that the
    // move was taken up.
    EXPECT_TRUE(board->handleDrop(sq("a7"), sq("a8")));
    ASSERT_TRUE(board->pendingPromotion());
    board->cancelPromotion();
    EXPECT_FALSE(board->pendingPromotion());
    EXPECT_FALSE(board->selectedSquare());
    EXPECT_TRUE(board->game().moves().empty());
    EXPECT_TRUE(events().empty());
    // From the view, a kind number; anything else cancels.
    board->handleDrop(sq("a7"), sq("a8"));
    board->completePromotion(int(PieceKind::rook));
    EXPECT_EQ(board->game().moves(), std::vector<Move>{mv("a7a8r")});
}

TEST_F(BoardInputTest, RefusedMovesClearTheSelectionAndSoundOnce)
{
    int asked = 0;
    // The filter has the last word over a legal move. It counts its calls to show that each
    // attempt asks it just once.
    board->setMoveFilter([&](const Move&) {
        ++asked;
        return false;
    });
    board->handleTap(sq("e2"));
    board->handleTap(sq("e4"));
    EXPECT_FALSE(board->selectedSquare());
    EXPECT_TRUE(board->game().moves().empty());
    EXPECT_EQ(events(), std::vector<BoardEvent>{BoardEvent::illegal});

    events().clear();
    EXPECT_TRUE(board->beginDrag(sq("g1")));
    // A refused drop reports false, clears the selection that beginDrag made and sounds like the
    // refused tap.
    EXPECT_FALSE(board->handleDrop(sq("g1"), sq("f3")));
    EXPECT_FALSE(board->selectedSquare());
    EXPECT_EQ(events(), std::vector<BoardEvent>{BoardEvent::illegal});
    EXPECT_EQ(asked, 2);
    // The hook hears only of moves that were played.
    EXPECT_TRUE(hooked.empty());
}

TEST_F(BoardInputTest, FilterSeesTheChosenPromotion)
{
    reset(gameFrom("7k/P7/8/8/8/8/8/K7 w - - 0 1"));
    std::vector<Move> asked;
    board->setMoveFilter([&](const Move& m) {
        asked.push_back(m);
        return false;
    });
    board->handleDrop(sq("a7"), sq("a8"));
    // The filter is not asked at the drop, since the move is incomplete without its kind; it is
    // asked once the choice is made and then sees a7a8q.
    EXPECT_TRUE(asked.empty());
    board->completePromotion(PieceKind::queen);
    EXPECT_EQ(asked, std::vector<Move>{mv("a7a8q")});
    EXPECT_EQ(events(), std::vector<BoardEvent>{BoardEvent::illegal});
    EXPECT_TRUE(board->game().moves().empty());
}

TEST_F(BoardInputTest, DropsOfIllegalMovesSoundAndDropsOnTheSameSquareDoNothing)
{
    EXPECT_TRUE(board->beginDrag(sq("e2")));
    // Putting the piece back is no attempt at a move: it reports false but makes no sound and
    // keeps the selection, so the player can go on by tapping.
    EXPECT_FALSE(board->handleDrop(sq("e2"), sq("e2")));
    EXPECT_EQ(board->selectedSquare(), sq("e2"));
    EXPECT_TRUE(events().empty());

    // Unlike a tap on a square out of reach, an illegal drop sounds.
    EXPECT_FALSE(board->handleDrop(sq("e2"), sq("e5")));
    EXPECT_EQ(events(), std::vector<BoardEvent>{BoardEvent::illegal});
    EXPECT_TRUE(board->game().moves().empty());

    // The drop names its own starting square, so it works without another beginDrag.
    EXPECT_TRUE(board->handleDrop(sq("e2"), sq("e4")));
    EXPECT_EQ(board->game().moves(), std::vector<Move>{mv("e2e4")});
}

// After 1.d4 Nf6 2.c4 with only White interactive: Black is to move and White premoves.
class PremoveTest : public BoardInputTest {
protected:
    void SetUp() override
    {
        // Replaces the base SetUp without calling it, since reset already attaches the new board.
        // The sides come second because reset would discard them.
        reset(startWith({"d2d4", "g8f6", "c2c4"}));
        board->setInteractiveSides(whiteOnly);
    }
};

TEST_F(PremoveTest, PremoveIsPlayedRightAfterTheOutsideMove)
{
    board->handleTap(sq("e2"));
    EXPECT_EQ(board->targets(), squares({"e3", "e4"}));
    board->handleTap(sq("e4"));
    EXPECT_EQ(board->premove(), (Premove{sq("e2"), sq("e4"), std::nullopt}));
    EXPECT_FALSE(board->selectedSquare());
    // Storing a premove leaves the game at the three moves it began with.
    EXPECT_TRUE(board->game().moves().size() == 3);

    board->applyExternalMove(mv("e7e6"));
    // The outside move is reported first and the premove after it, both within the one call above.
    EXPECT_EQ(hooked, (std::vector<Move>{mv("e7e6"), mv("e2e4")}));
    EXPECT_EQ(board->game().moves().back(), mv("e2e4"));
    EXPECT_FALSE(board->premove());
    EXPECT_EQ(events(), (std::vector<BoardEvent>{BoardEvent::move, BoardEvent::move}));
}

TEST_F(PremoveTest, PremoveThatBecameIllegalIsDroppedWithTheIllegalSound)
{
    EXPECT_TRUE(board->beginDrag(sq("e2")));
    EXPECT_TRUE(board->handleDrop(sq("e2"), sq("e4")));
    // The knight lands on e4, so the stored pawn move no longer exists. The outside move still
    // stands, and the illegal sound follows its own.
    board->applyExternalMove(mv("f6e4"));
    EXPECT_EQ(hooked, std::vector<Move>{mv("f6e4")});
    EXPECT_FALSE(board->premove());
    EXPECT_EQ(events(), (std::vector<BoardEvent>{BoardEvent::move, BoardEvent::illegal}));
}

TEST_F(PremoveTest, FilterRefusingThePremoveSoundsIllegal)
{
    board->handleTap(sq("e2"));
    board->handleTap(sq("e4"));
    // Square(12) is e2 and Square(28) is e4, so just the premove is refused. The filter is set
    // after the premove was stored, which shows that it is asked when the premove comes to be
    // played.
    board->setMoveFilter([](const Move& m) { return m != Move{Square(12), Square(28), std::nullopt}; });
    board->applyExternalMove(mv("e7e6"));
    EXPECT_EQ(board->game().moves().back(), mv("e7e6"));
    EXPECT_EQ(events(), (std::vector<BoardEvent>{BoardEvent::move, BoardEvent::illegal}));
}

TEST_F(PremoveTest, IllegalOutsideMoveKeepsThePremove)
{
    board->handleTap(sq("e2"));
    board->handleTap(sq("e4"));
    // The pawn cannot go from e7 to e4, so the call throws and leaves both the game and the
    // premove as they were.
    EXPECT_THROW(board->applyExternalMove(mv("e7e4")), GameError);
    EXPECT_TRUE(board->premove());
    EXPECT_EQ(board->game().moves().size(), 3u);
}

TEST_F(PremoveTest, TappingThePremovedPieceCancelsItAndOtherPiecesKeepIt)
{
    board->handleTap(sq("e2"));
    board->handleTap(sq("e4"));
    // With a premove stored other pieces can still be selected and let go; only a new premove, a
    // tap on the premoved piece or a tap on nothing selectable ends it.
    board->handleTap(sq("g1"));
    EXPECT_EQ(board->selectedSquare(), sq("g1"));
    EXPECT_TRUE(board->premove());
    board->handleTap(sq("g1"));
    EXPECT_FALSE(board->selectedSquare());
    EXPECT_TRUE(board->premove());

    // This tap only cancels and does not select e2, so the pawn needs another tap below before it
    // can premove again.
    board->handleTap(sq("e2"));
    EXPECT_FALSE(board->premove());
    EXPECT_FALSE(board->selectedSquare());

    // A new premove replaces the old one; a tap on nothing selectable clears it.
    board->handleTap(sq("e2"));
    board->handleTap(sq("e4"));
    board->handleTap(sq("g1"));
    board->handleTap(sq("f3"));
    EXPECT_EQ(board->premove(), (Premove{sq("g1"), sq("f3"), std::nullopt}));
    board->handleTap(sq("e5"));
    EXPECT_FALSE(board->premove());
    EXPECT_TRUE(events().empty());
}

TEST_F(PremoveTest, DropOutsideThePremoveTargetsIsQuietlyRefused)
{
    EXPECT_TRUE(board->beginDrag(sq("e2")));
    // On the player's own turn the same drop would sound illegal; as a premove it is refused in
    // silence and the selection goes with it.
    EXPECT_FALSE(board->handleDrop(sq("e2"), sq("e5")));
    EXPECT_FALSE(board->selectedSquare());
    EXPECT_FALSE(board->premove());
    EXPECT_TRUE(events().empty());
    // Black's pieces cannot be premoved by White.
    EXPECT_FALSE(board->beginDrag(sq("e7")));
}

TEST_F(PremoveTest, ClearPremoveNotifiesOnlyWhenOneIsStored)
{
    QSignalSpy spy(board.get(), &BoardModel::premoveChanged);
    board->clearPremove();
    EXPECT_EQ(spy.count(), 0);
    board->setPremove(sq("e2"), sq("e4"));
    board->clearPremove();
    // One signal for storing and one for clearing; the first clearing found nothing and stayed
    // quiet.
    EXPECT_EQ(spy.count(), 2);
}

TEST_F(BoardInputTest, PremovedPromotionBecomesAQueen)
{
    reset(gameFrom("7k/P7/8/8/8/8/8/K7 b - - 0 1"));
    board->setInteractiveSides(whiteOnly);
    board->handleTap(sq("a7"));
    board->handleTap(sq("a8"));
    // A premove does not open the choice. The queen is filled in when it is stored, and the move
    // is later played with that kind.
    EXPECT_EQ(board->premove(), (Premove{sq("a7"), sq("a8"), PieceKind::queen}));
    EXPECT_FALSE(board->pendingPromotion());

    board->applyExternalMove(mv("h8h7"));
    EXPECT_EQ(board->game().moves().back(), mv("a7a8q"));

    // A kind given for a move that does not promote is dropped.
    reset(gameFrom("7k/P7/8/8/8/8/8/K7 b - - 0 1"));
    // The piece on a1 is the king, so the rook is left out of the stored premove.
    board->setPremove(sq("a1"), sq("a2"), PieceKind::rook);
    EXPECT_EQ(board->premove(), (Premove{sq("a1"), sq("a2"), std::nullopt}));
    board->setPremove(sq("a7"), sq("a8"), PieceKind::knight);
    EXPECT_EQ(board->premove(), (Premove{sq("a7"), sq("a8"), PieceKind::knight}));
    // There is no piece on b7, so the call changes nothing and the earlier premove stays.
    board->setPremove(sq("b7"), sq("b8"));
    EXPECT_EQ(board->premove(), (Premove{sq("a7"), sq("a8"), PieceKind::knight}));
}

TEST_F(BoardInputTest, OutsideMateDropsThePremoveSilently)
{
    reset(startWith({"f2f3", "e7e5", "g2g4"}));
    board->setInteractiveSides(whiteOnly);
    board->handleTap(sq("e2"));
    board->handleTap(sq("e4"));
    ASSERT_TRUE(board->premove());
    // The queen on h4 gives mate, so no reply exists. The premove goes without the illegal sound,
    // and only the move and the end of the game are heard.
    board->applyExternalMove(mv("d8h4"));
    EXPECT_FALSE(board->premove());
    EXPECT_EQ(board->game().moves().size(), 4u);
    EXPECT_EQ(events(), (std::vector<BoardEvent>{BoardEvent::move, BoardEvent::gameOver}));
}

TEST_F(BoardInputTest, CaptureWithMateSoundsCaptureThenGameOver)
{
    reset(gameFrom("3r2k1/5ppp/8/8/8/8/5PPP/3R2K1 w - - 0 1"));
    board->handleTap(sq("d1"));
    board->handleTap(sq("d8"));
    EXPECT_TRUE(board->game().isOver());
    // A capture sounds in place of the plain move, and the end of the game follows as a second
    // event.
    EXPECT_EQ(events(), (std::vector<BoardEvent>{BoardEvent::capture, BoardEvent::gameOver}));
}

TEST_F(BoardInputTest, PremoveOnALockedBoardIsStillPlayed)
{
    reset(startWith({"e2e4"}));
    board->setInteractiveSides(whiteOnly);
    board->handleTap(sq("d2"));
    board->handleTap(sq("d4"));
    // Locking the board stops new input but keeps a stored premove. Compare the later test in
    // which the other side is made interactive: there the premove is dropped.
    board->setInteractiveSides({});
    board->applyExternalMove(mv("e7e5"));
    EXPECT_EQ(board->game().moves().back(), mv("d2d4"));
}

// The same path with the colours exchanged: Black stores a king move while White is to move.
TEST_F(BoardInputTest, BlackPremoveIsPlayedAfterWhitesMove)
{
    reset(gameFrom("4k3/8/8/8/8/8/4P3/4K3 w - - 0 1"));
    board->setInteractiveSides(blackOnly);
    board->handleTap(sq("e8"));
    board->handleTap(sq("d8"));
    ASSERT_TRUE(board->premove());
    board->applyExternalMove(mv("e2e4"));
    EXPECT_FALSE(board->premove());
    EXPECT_EQ(board->game().moves(), (std::vector<Move>{mv("e2e4"), mv("e8d8")}));
    EXPECT_EQ(events(), (std::vector<BoardEvent>{BoardEvent::move, BoardEvent::move}));
}

TEST_F(BoardInputTest, PremoveWhileStillWaitingIsDroppedSilently)
{
    reset(startWith({"e2e4"}));
    board->setInteractiveSides(whiteOnly);
    board->handleTap(sq("d2"));
    board->handleTap(sq("d4"));
    ASSERT_TRUE(board->premove());
    // The screen hands the board to the other side; after Black's move White is still not ours.
    board->setInteractiveSides(blackOnly);
    board->applyExternalMove(mv("e7e5"));
    EXPECT_FALSE(board->premove());
    EXPECT_EQ(board->game().moves().size(), 2u);
    // The premove d2d4 would still be legal here. It is dropped because White is to move while
    // only Black is interactive, and that counts as neither a refusal nor an illegal move, so the
    // outside move is the one sound.
    EXPECT_EQ(events(), std::vector<BoardEvent>{BoardEvent::move});
}


// The selection across a change of the position: it stays while its piece (by identity) stands on
// its square and may still be picked up, with the targets of the new position.
TEST_F(BoardInputTest, ASelectionOutlivesAPositionChangeOnlyWithItsPiece)
{
    // Each row selects a square, applies one change and says what must be left. The change
    // receives the model as an argument because reset creates a new one for each row.
    struct Case {
        const char* name;
        Game game;
        const char* selected;
        std::function<void(BoardModel&)> change;
        std::optional<SquareSet> kept; // the new targets, none when the selection ends
    };
    // Both helpers return a function that runs after they have finished, so the inner lambdas
    // capture by value.
    const auto external = [](const char* m) { return [m](BoardModel& b) { b.applyExternalMove(mv(m)); }; };
    const auto replace = [](Game g) { return [g](BoardModel& b) { b.setGame(g); }; };
    const Game e4e5d4 = startWith({"e2e4", "e7e5", "d2d4"});
    // The pawn on d4 shows both sides of the rule. After c7c5 it may also take on c5, so its
    // targets grow; in a new game the same pawn stands on d2, so the selection on d4 ends. The
    // knight on g1 is in place in either game and keeps its selection.
    const std::vector<Case> cases{
        {"move elsewhere", e4e5d4, "d4", external("c7c5"), squares({"c5", "d5", "e5"})},
        {"capture of the piece", e4e5d4, "d4", external("e5d4"), std::nullopt},
        {"mate: still there, no longer movable", startWith({"f2f3", "e7e5", "g2g4"}), "b1", external("d8h4"),
         std::nullopt},
        {"same game one move on", e4e5d4, "d4", replace(startWith({"e2e4", "e7e5", "d2d4", "b8c6"})),
         squares({"d5", "e5"})},
        {"new game without the piece", e4e5d4, "d4", replace(Game()), std::nullopt},
        {"new game with the piece", e4e5d4, "g1", replace(Game()), squares({"f3", "h3"})},
        {"take-back of another move", startWith({"e2e4", "e7e5", "d2d4", "c7c5"}), "d4",
         [](BoardModel& b) { b.undo(); }, squares({"d5", "e5"})},
        {"take-back of the piece's move", e4e5d4, "d4", [](BoardModel& b) { b.undo(); }, std::nullopt},
    };
    for (const Case& c : cases) {
        // Adds the row's name to a failure, since the checks below are shared by all rows.
        SCOPED_TRACE(c.name);
        reset(c.game);
        board->setInteractiveSides(whiteOnly);
        board->handleTap(sq(c.selected));
        ASSERT_EQ(board->selectedSquare(), sq(c.selected));
        // Created after reset and the tap, so it watches the current board and counts only what
        // the change causes.
        QSignalSpy selection(board.get(), &BoardModel::selectedSquareChanged);
        c.change(*board);
        if (c.kept) {
            EXPECT_EQ(board->selectedSquare(), sq(c.selected));
            EXPECT_EQ(board->targets(), *c.kept);
            // No signal at all: the selection must be kept throughout, not cleared and set again.
            EXPECT_EQ(selection.count(), 0);
        } else {
            EXPECT_FALSE(board->selectedSquare());
            EXPECT_TRUE(board->targets().isEmpty());
        }
    }
}

} // namespace
