#include "board/board_interaction.h"
#include "board/placed_piece_model.h"
#include "board_test_support.h"
#include "support/virtual_clock.h"

#include <QSignalSpy>

#include <gtest/gtest.h>

using namespace tolvera;
using tolvera::test::mv;
using tolvera::test::sq;
using tolvera::test::startWith;

namespace {

// A board of cell 50 with white at the bottom, pointer positions in cells from a square's centre.
class BoardInteractionTest : public ::testing::Test {
protected:
    BoardInteractionTest()
    {
        interaction.setClock(clock);
        interaction.setCell(cell);
        interaction.setModel(&model);
    }

    QPointF at(std::string_view square, double dx = 0, double dy = 0) const
    {
        return interaction.layout().center(sq(square)) + QPointF(dx * cell, dy * cell);
    }
    // A press that travels in a few steps and ends where it last moved.
    void gesture(QPointF start, QPointF end, int steps = 4)
    {
        for (int i = 0; i <= steps; ++i)
            interaction.pointerChanged(start, start + (end - start) * (double(i) / steps));
        interaction.pointerEnded(start, end);
    }

    static constexpr double cell = 50;
    test::VirtualClock clock;
    BoardModel model{Game(), true, true};
    BoardInteraction interaction;
};

TEST_F(BoardInteractionTest, AShortPressIsATapOnTheSquareWhereItBegan)
{
    gesture(at("e2"), at("e2", 0.1, 0));
    EXPECT_EQ(model.selectedSquare(), sq("e2"));
    EXPECT_EQ(interaction.dragFrom(), -1);

    // Two taps play the move.
    gesture(at("e4"), at("e4"));
    EXPECT_EQ(model.lastMove(), mv("e2e4"));

    // A press that wanders 0.25 of a cell from an empty square is still a tap there.
    gesture(at("e5", 0, 0), at("e5", 0.25, 0));
    EXPECT_FALSE(model.selectedSquare());
}

TEST_F(BoardInteractionTest, ADragPlaysTheMoveAtOnce)
{
    QSignalSpy instant(&interaction, &BoardInteraction::instantChanged);
    interaction.pointerChanged(at("e2"), at("e2"));
    EXPECT_FALSE(interaction.isDragging());
    interaction.pointerChanged(at("e2"), at("e2", 0, -0.13));
    EXPECT_TRUE(interaction.isDragging());
    EXPECT_EQ(model.selectedSquare(), sq("e2"));
    interaction.pointerChanged(at("e2"), at("e4"));
    EXPECT_EQ(interaction.hovered(), sq("e4").index());
    interaction.pointerEnded(at("e2"), at("e4"));
    EXPECT_EQ(model.lastMove(), mv("e2e4"));
    EXPECT_EQ(interaction.dragFrom(), -1);
    EXPECT_FALSE(interaction.returning());
    // The move and the end of the drag happened with animations off, and they are on again.
    EXPECT_EQ(instant.count(), 2);
    EXPECT_FALSE(interaction.instant());
}

TEST_F(BoardInteractionTest, ADropOnItsOwnSquareFliesBackAndStaysSelected)
{
    gesture(at("e2"), at("e2", 0.2, 0));
    EXPECT_TRUE(interaction.isDragging());
    EXPECT_TRUE(interaction.returning());
    EXPECT_EQ(interaction.location(), at("e2"));
    EXPECT_EQ(model.selectedSquare(), sq("e2"));
    EXPECT_EQ(model.game().moves().size(), 0u);

    clock.advance(Millis(199));
    EXPECT_EQ(interaction.dragFrom(), sq("e2").index());
    clock.advance(Millis(1));
    EXPECT_EQ(interaction.dragFrom(), -1);
    EXPECT_EQ(model.selectedSquare(), sq("e2"));
}

TEST_F(BoardInteractionTest, RefusedAndOffBoardDropsReturnThePiece)
{
    test::RecordingFeedback* feedback = nullptr;
    auto receiver = std::make_shared<test::RecordingFeedback>();
    feedback = receiver.get();
    model.setFeedback(receiver);

    gesture(at("e2"), at("e5"));
    EXPECT_TRUE(interaction.returning());
    // The hover ring goes with the refused drop.
    EXPECT_EQ(interaction.hovered(), -1);
    EXPECT_EQ(feedback->events, std::vector<BoardEvent>{BoardEvent::illegal});
    clock.advance(Millis(200));
    EXPECT_EQ(interaction.dragFrom(), -1);

    // Off the board: back again, and no illegal sound.
    gesture(at("e2"), QPointF(-30, 200));
    EXPECT_TRUE(interaction.returning());
    EXPECT_EQ(interaction.hovered(), -1);
    EXPECT_EQ(feedback->events.size(), 1u);
    clock.advance(Millis(200));
    EXPECT_EQ(interaction.dragFrom(), -1);
    EXPECT_EQ(model.game().moves().size(), 0u);
}

TEST_F(BoardInteractionTest, APressDuringTheReturnContinuesTheOldDrag)
{
    gesture(at("g1"), at("g4"));
    ASSERT_TRUE(interaction.returning());
    clock.advance(Millis(100));

    // The new press begins on e2 but still carries the knight, unlifted.
    interaction.pointerChanged(at("e2"), at("e2"));
    EXPECT_EQ(interaction.dragFrom(), sq("g1").index());
    EXPECT_TRUE(interaction.returning());
    interaction.pointerEnded(at("e2"), at("f3"));
    EXPECT_EQ(model.lastMove(), mv("g1f3"));
    EXPECT_EQ(interaction.dragFrom(), -1);

    // The old return's timer finds its drag gone and leaves the next one alone.
    gesture(at("e7"), at("e5"));
    EXPECT_EQ(model.lastMove(), mv("e7e5"));
    clock.advance(Millis(200));
    EXPECT_EQ(interaction.dragFrom(), -1);
}

TEST_F(BoardInteractionTest, AFreshPressStartsWhenTheReturnEndsMidGesture)
{
    gesture(at("e2"), at("e5"));
    interaction.pointerChanged(at("d2"), at("d2"));
    clock.advance(Millis(200));
    EXPECT_EQ(interaction.dragFrom(), -1);
    // The next change starts a new press from the gesture's own start.
    interaction.pointerChanged(at("d2"), at("d2", 0, -0.5));
    EXPECT_EQ(interaction.dragFrom(), sq("d2").index());
    EXPECT_TRUE(interaction.isDragging());
    interaction.pointerEnded(at("d2"), at("d4"));
    EXPECT_EQ(model.lastMove(), mv("d2d4"));
}

TEST_F(BoardInteractionTest, APieceThatCannotBeLiftedDoesNothing)
{
    gesture(at("e7"), at("e7", 0, 0.5));
    EXPECT_FALSE(model.selectedSquare());
    EXPECT_EQ(interaction.dragFrom(), -1);
    EXPECT_EQ(model.game().moves().size(), 0u);

    // Presses off the board are ignored.
    interaction.pointerChanged(QPointF(-5, -5), QPointF(100, 100));
    EXPECT_EQ(interaction.dragFrom(), -1);
}

TEST_F(BoardInteractionTest, ADropOnTheLastRankOpensThePromotionAtOnce)
{
    model.setGame(Game(Position::fromFen("8/P7/8/8/8/8/8/k6K w - - 0 1")));
    gesture(at("a7"), at("a8"));
    ASSERT_TRUE(model.pendingPromotion());
    EXPECT_EQ(interaction.dragFrom(), -1);
    EXPECT_FALSE(interaction.returning());
}

TEST_F(BoardInteractionTest, APremoveDropIsStoredWhileWaiting)
{
    model.setInteractiveSides({PieceColor::white});
    model.applyExternalMove(mv("e2e4"));
    gesture(at("d2"), at("d4"));
    ASSERT_TRUE(model.premove());
    EXPECT_EQ(model.premove()->to, sq("d4"));
    EXPECT_EQ(interaction.dragFrom(), -1);
}

TEST_F(BoardInteractionTest, TheGeometryHelpersForTheView)
{
    EXPECT_EQ(BoardInteraction::squareRect(0, 50, 1), QRectF(350, 0, 50, 50));
    EXPECT_EQ(BoardInteraction::squareRect(64, 50, 0), QRectF());
    EXPECT_EQ(BoardInteraction::promotionChoiceKind(0), int(PieceKind::queen));
    EXPECT_EQ(BoardInteraction::promotionChoiceKind(3), int(PieceKind::bishop));
    EXPECT_EQ(BoardInteraction::promotionChoiceKind(4), -1);
    EXPECT_EQ(BoardInteraction::boardFrame(600, 400), QRectF(100, 0, 400, 400));
    EXPECT_EQ(interaction.pieceKindAt(sq("d1").index()), int(PieceKind::queen));
    EXPECT_EQ(interaction.pieceColorAt(sq("d8").index()), int(PieceColor::black));
    EXPECT_EQ(interaction.pieceColorAt(sq("d4").index()), -1);
    EXPECT_EQ(interaction.accessibleName(sq("e4").index()), "e4, bo'sh");
}

// The opponent answers while the player holds a piece: after 1. e4 e5 2. d4 the d4 pawn is carried
// over d5.
class BoardInteractionUnderMovesTest : public BoardInteractionTest {
protected:
    BoardInteractionUnderMovesTest()
    {
        model.setInteractiveSides({PieceColor::white});
        for (const auto* m : {"e2e4", "e7e5", "d2d4"})
            model.applyExternalMove(mv(m));
    }
    void hold(std::string_view from, std::string_view over)
    {
        interaction.pointerChanged(at(from), at(from));
        interaction.pointerChanged(at(from), at(from, 0, -0.2));
        interaction.pointerChanged(at(from), at(over));
    }
};

TEST_F(BoardInteractionUnderMovesTest, TakingTheHeldPieceEndsTheDragAndTheRestOfThePress)
{
    const int pawn = model.pieceIdAt(sq("d4")).value_or(-1);
    hold("d4", "d5");
    ASSERT_TRUE(interaction.isDragging());
    EXPECT_EQ(interaction.liftedPiece(), pawn);
    EXPECT_EQ(interaction.liftedColor(), int(PieceColor::white));
    EXPECT_EQ(interaction.liftedKind(), int(PieceKind::pawn));
    QSignalSpy instant(&interaction, &BoardInteraction::instantChanged);

    model.applyExternalMove(mv("e5d4"));
    EXPECT_FALSE(interaction.isDragging());
    EXPECT_EQ(interaction.dragFrom(), -1);
    EXPECT_EQ(interaction.liftedPiece(), -1);
    EXPECT_EQ(interaction.liftedColor(), -1);
    EXPECT_EQ(interaction.takenPiece(), pawn);
    EXPECT_EQ(interaction.hovered(), -1);
    EXPECT_FALSE(interaction.returning());
    EXPECT_EQ(instant.count(), 2);

    // The pointer is still down: moving and releasing it does nothing, not even a tap.
    interaction.pointerChanged(at("d4"), at("d4"));
    EXPECT_EQ(interaction.dragFrom(), -1);
    interaction.pointerEnded(at("d4"), at("d4"));
    EXPECT_EQ(model.game().moves().size(), 4u);
    EXPECT_FALSE(model.selectedSquare());
    clock.advance(Millis(200));

    // The next press is an ordinary one.
    gesture(at("g1"), at("f3"));
    EXPECT_EQ(model.lastMove(), mv("g1f3"));
}

TEST_F(BoardInteractionUnderMovesTest, AMoveElsewhereLetsTheDragGoOnIntoTheNewPosition)
{
    const int pawn = model.pieceIdAt(sq("d4")).value_or(-1);
    hold("d4", "d5");
    model.applyExternalMove(mv("c7c5"));
    EXPECT_TRUE(interaction.isDragging());
    EXPECT_EQ(interaction.liftedPiece(), pawn);
    EXPECT_EQ(interaction.hovered(), sq("d5").index());
    EXPECT_EQ(interaction.takenPiece(), -1);
    // Judged against the new position: a real capture, not a premove.
    interaction.pointerChanged(at("d4"), at("c5"));
    interaction.pointerEnded(at("d4"), at("c5"));
    EXPECT_EQ(model.lastMove(), mv("d4c5"));
    EXPECT_FALSE(model.premove());
}

TEST_F(BoardInteractionUnderMovesTest, AHeldPieceTheBoardNoLongerLetsMoveFliesHome)
{
    model.setGame(startWith({"f2f3", "e7e5", "g2g4"}));
    hold("b1", "c3");
    ASSERT_TRUE(interaction.isDragging());
    model.applyExternalMove(mv("d8h4")); // mate
    EXPECT_TRUE(interaction.returning());
    EXPECT_EQ(interaction.location(), at("b1"));
    EXPECT_EQ(interaction.hovered(), -1);
    // The rest of the press no longer carries it.
    interaction.pointerChanged(at("b1"), at("a3"));
    EXPECT_EQ(interaction.location(), at("b1"));
    clock.advance(Millis(200));
    EXPECT_EQ(interaction.dragFrom(), -1);
    interaction.pointerEnded(at("b1"), at("a3"));
    EXPECT_EQ(model.game().moves().size(), 4u);
}

TEST(PlacedPieceModelTest, MovedPiecesKeepTheirRowsAndCapturedOnesLeave)
{
    BoardModel board(Game(), true, true);
    PlacedPieceModel pieces;
    pieces.setBoard(&board);
    ASSERT_EQ(pieces.rowCount(), 32);
    QSignalSpy removed(&pieces, &QAbstractItemModel::rowsRemoved);
    QSignalSpy inserted(&pieces, &QAbstractItemModel::rowsInserted);

    auto rowOf = [&](int id) {
        for (int r = 0; r < pieces.rowCount(); ++r)
            if (pieces.data(pieces.index(r), PlacedPieceModel::PieceIdRole).toInt() == id)
                return r;
        return -1;
    };
    const int e2Pawn = 12; // identities in square order
    board.applyExternalMove(mv("e2e4"));
    EXPECT_EQ(pieces.data(pieces.index(rowOf(e2Pawn)), PlacedPieceModel::SquareRole).toInt(), sq("e4").index());
    board.applyExternalMove(mv("d7d5"));
    const int d7Pawn = 19; // black pawns are 16..23
    board.applyExternalMove(mv("e4d5"));
    ASSERT_EQ(pieces.rowCount(), 32);
    EXPECT_FALSE(pieces.data(pieces.index(rowOf(d7Pawn)), PlacedPieceModel::PresentRole).toBool());
    pieces.purge(d7Pawn);
    EXPECT_EQ(pieces.rowCount(), 31);
    EXPECT_EQ(removed.count(), 1);

    // Without retaining, a capture removes its piece at once.
    pieces.setRetainsLeaving(false);
    board.applyExternalMove(mv("d8d5"));
    EXPECT_EQ(pieces.rowCount(), 30);

    // A take-back brings the captured piece back as a new, entering row.
    pieces.setRetainsLeaving(true);
    board.undo();
    EXPECT_EQ(pieces.rowCount(), 31);
    EXPECT_EQ(inserted.count(), 1);
    EXPECT_TRUE(pieces.data(pieces.index(30), PlacedPieceModel::EnteringRole).toBool());
}

} // namespace

// The keyboard moves over the board as the user sees it and plays with the same taps as the pointer;
// what it announces is the move played and the reply, until it moves on.
TEST_F(BoardInteractionTest, TheKeyboardWalksTheBoardAsSeenAndPlaysByTaps)
{
    EXPECT_EQ(interaction.focusSquare(), sq("a1").index());
    interaction.moveFocus(-1, 0);
    interaction.moveFocus(0, -1);
    EXPECT_EQ(interaction.focusSquare(), sq("a1").index()) << "the edge stops it";
    interaction.moveFocus(4, 1);
    EXPECT_EQ(interaction.focusSquare(), sq("e2").index());
    interaction.activateFocus();
    EXPECT_EQ(model.selectedSquare(), sq("e2"));
    interaction.moveFocus(0, 2);
    interaction.activateFocus();
    ASSERT_EQ(model.game().moves().size(), 1U);
    EXPECT_EQ(interaction.announcement(), "e2–e4, oq piyoda");
    model.applyExternalMove(mv("e7e5"));
    EXPECT_EQ(interaction.announcement(), "e2–e4, oq piyoda. e7–e5, qora piyoda");
    interaction.moveFocus(0, 1);
    EXPECT_EQ(interaction.announcement(), "") << "moving on silences what was said";

    // Seen from black, right is towards the a-file and up towards the first rank.
    model.flip();
    interaction.moveFocus(1, 1);
    EXPECT_EQ(interaction.focusSquare(), sq("d4").index());

    // Escape drops a selection, and a pending promotion before it.
    model.setGame(test::gameFrom("8/4P3/8/8/8/8/k7/4K3 w - - 0 1"));
    model.handleTap(sq("e7"));
    interaction.cancelSelection();
    EXPECT_EQ(model.selectedSquare(), std::nullopt);
    model.handleTap(sq("e7"));
    model.handleTap(sq("e8"));
    ASSERT_TRUE(model.pendingPromotion());
    interaction.cancelSelection();
    EXPECT_FALSE(model.pendingPromotion());
    EXPECT_EQ(model.selectedSquare(), std::nullopt);
}
