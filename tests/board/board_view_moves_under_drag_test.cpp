#include "board_view_fixture.h"

#include <QTest>

#include <gtest/gtest.h>

using namespace tolvera;
using tolvera::test::BoardViewTest;
using tolvera::test::idx;
using tolvera::test::mv;
using tolvera::test::sq;
using tolvera::test::squares;
using tolvera::test::startWith;
using tolvera::test::ViewHarness;

namespace {

// White plays an outside opponent: 1. e4 e5 2. d4, Black to think. The player holds or selects a
// piece while the opponent's move or a new game arrives; the board must draw the model's position.
class BoardViewMovesUnderDragTest : public BoardViewTest {
protected:
    void SetUp() override
    {
        BoardViewTest::SetUp();
        model.setInteractiveSides({PieceColor::white});
        for (const auto* m : {"e2e4", "e7e5", "d2d4"})
            model.applyExternalMove(mv(m));
        view = show();
        ASSERT_TRUE(view);
        interaction = view->property("interaction").value<QObject*>();
        lifted = harness.findItem(QStringLiteral("liftedPiece"));
        marker = harness.findItem(QStringLiteral("hoverMarker"));
        ASSERT_TRUE(interaction && lifted && marker);
    }

    // Presses a square and carries its piece over another without letting go.
    void hold(std::string_view from, std::string_view over)
    {
        harness.pressSquare(view, idx(from));
        harness.moveToSquare(view, idx(from), 0, -0.2);
        harness.moveToSquare(view, idx(over));
    }

    [[nodiscard]] int idOn(std::string_view square) const
    {
        for (const PlacedPiece& p : model.pieces())
            if (p.square == sq(square))
                return p.id;
        return -1;
    }

    // A placed piece is drawn when its item is there and neither it nor its picture is transparent.
    bool drawn(int id)
    {
        QQuickItem* item = pieceItem(id);
        if (!item)
            return false;
        auto* art = item->findChild<QQuickItem*>(QStringLiteral("pieceArt"));
        return art && item->isVisible() && item->opacity() > 0 && art->opacity() > 0;
    }
    // Every piece of the model's position is drawn on its own square, and nothing else is drawn.
    void expectDrawnAsTheModelHoldsIt()
    {
        int drawnItems = 0;
        for (QQuickItem* item : harness.items())
            if (item->objectName().startsWith(QStringLiteral("piece-")))
                drawnItems += drawn(item->property("pieceId").toInt());
        EXPECT_EQ(drawnItems, int(model.pieces().size()));
        for (const PlacedPiece& p : model.pieces()) {
            EXPECT_TRUE(drawn(p.id)) << p.square.name();
            EXPECT_EQ(pieceItem(p.id)->property("square").toInt(), p.square.index()) << p.square.name();
        }
    }
    // A legal-move dot darkens the middle of an empty square against the rest of it.
    bool dotOn(std::string_view square)
    {
        const QImage image = harness.grab();
        const auto shade = [&](double dx) {
            const QPointF at = ViewHarness::squarePoint(view, idx(square), dx, 0) * image.devicePixelRatio();
            return image.pixelColor(at.toPoint()).lightness();
        };
        return shade(0) + 10 < shade(0.3);
    }
    [[nodiscard]] bool liftedIs(PieceColor color, PieceKind kind) const
    {
        return lifted->isVisible() && lifted->property("pieceColor").toInt() == int(color)
            && lifted->property("pieceKind").toInt() == int(kind);
    }

    QQuickItem* view = nullptr;
    QObject* interaction = nullptr;
    QQuickItem* lifted = nullptr;
    QQuickItem* marker = nullptr;
};

TEST_F(BoardViewMovesUnderDragTest, ACaptureOfTheHeldPieceEndsTheDragAtOnce)
{
    const int whitePawn = idOn("d4");
    const int blackPawn = idOn("e5");
    hold("d4", "d5");
    ASSERT_TRUE(liftedIs(PieceColor::white, PieceKind::pawn));
    EXPECT_FALSE(drawn(whitePawn));
    EXPECT_TRUE(marker->isVisible());

    model.applyExternalMove(mv("e5d4"));
    // Nothing is under the pointer any more, and the capturing pawn stands on d4 for all to see.
    EXPECT_FALSE(lifted->isVisible());
    EXPECT_FALSE(marker->isVisible());
    EXPECT_FALSE(drawn(whitePawn));
    EXPECT_TRUE(drawn(blackPawn));
    expectDrawnAsTheModelHoldsIt();
    EXPECT_FALSE(model.selectedSquare());

    // The rest of the press plays nothing and brings nothing back.
    harness.moveToSquare(view, idx("d5"), 0.3, 0);
    EXPECT_FALSE(lifted->isVisible());
    harness.releaseSquare(view, idx("d5"), 0.3, 0);
    EXPECT_EQ(model.game().moves().size(), 4u);
    EXPECT_FALSE(interaction->property("returning").toBool());
    EXPECT_FALSE(lifted->isVisible());
    EXPECT_TRUE(harness.waitUntilAtRest());
    expectDrawnAsTheModelHoldsIt();
    EXPECT_EQ(pieceTopLeft(view, blackPawn), squareRect(view, "d4").topLeft());

    // The board takes the next press as usual.
    harness.dragSquares(view, idx("d1"), idx("d4"));
    EXPECT_EQ(model.lastMove(), mv("d1d4"));
}

TEST_F(BoardViewMovesUnderDragTest, AMoveElsewhereKeepsTheDragWithTheNewPositionsTargets)
{
    const int whitePawn = idOn("d4");
    hold("d4", "d6");
    EXPECT_EQ(model.targets(), squares({"d5", "e5"})); // premove targets while Black thinks

    model.applyExternalMove(mv("c7c5"));
    EXPECT_TRUE(liftedIs(PieceColor::white, PieceKind::pawn));
    EXPECT_FALSE(drawn(whitePawn));
    EXPECT_TRUE(marker->isVisible());
    EXPECT_EQ(model.selectedSquare(), sq("d4"));
    EXPECT_EQ(model.targets(), squares({"c5", "d5", "e5"}));
    EXPECT_TRUE(dotOn("d5"));
    // The marker takes the selection colour of a real move now.
    EXPECT_NE(marker->property("tint").value<QColor>(), view->property("premoveColor").value<QColor>());

    // The drop is a real move in the new position, standing at once.
    harness.moveToSquare(view, idx("c5"));
    harness.releaseSquare(view, idx("c5"));
    EXPECT_EQ(model.lastMove(), mv("d4c5"));
    EXPECT_FALSE(lifted->isVisible());
    EXPECT_EQ(pieceTopLeft(view, whitePawn), squareRect(view, "c5").topLeft());
    expectDrawnAsTheModelHoldsIt();
}

TEST_F(BoardViewMovesUnderDragTest, ANewGameEndsADragWhosePieceItDoesNotHave)
{
    hold("d4", "d5");
    model.setGame(Game());
    EXPECT_FALSE(lifted->isVisible());
    EXPECT_FALSE(marker->isVisible());
    expectDrawnAsTheModelHoldsIt();
    harness.moveToSquare(view, idx("d3"));
    harness.releaseSquare(view, idx("d3"));
    EXPECT_TRUE(model.game().moves().empty());
    EXPECT_FALSE(lifted->isVisible());
    EXPECT_TRUE(harness.waitUntilAtRest());
    expectDrawnAsTheModelHoldsIt();
}

TEST_F(BoardViewMovesUnderDragTest, ANewGameKeepsADragWhosePieceItHasAndJudgesTheDropInIt)
{
    // White to move: the knight is lifted for a real move.
    model.setGame(startWith({"e2e4", "e7e5"}));
    const int knight = idOn("g1");
    hold("g1", "f3");
    ASSERT_TRUE(liftedIs(PieceColor::white, PieceKind::knight));

    // The game comes back with White's move made elsewhere: now a drop stores a premove.
    model.setGame(startWith({"e2e4", "e7e5", "d2d4"}));
    EXPECT_TRUE(liftedIs(PieceColor::white, PieceKind::knight));
    EXPECT_FALSE(drawn(knight));
    EXPECT_EQ(model.selectedSquare(), sq("g1"));
    EXPECT_EQ(marker->property("tint").value<QColor>(), view->property("premoveColor").value<QColor>());
    harness.releaseSquare(view, idx("f3"));
    ASSERT_TRUE(model.premove());
    EXPECT_EQ(model.premove()->from, sq("g1"));
    EXPECT_EQ(model.premove()->to, sq("f3"));
    EXPECT_EQ(model.game().moves().size(), 3u);
    EXPECT_FALSE(lifted->isVisible());
    expectDrawnAsTheModelHoldsIt();
}

TEST_F(BoardViewMovesUnderDragTest, ASelectionFollowsThePositionToo)
{
    // A move elsewhere: still selected, with the dots of the new position.
    harness.tapSquare(view, idx("d4"));
    ASSERT_EQ(model.selectedSquare(), sq("d4"));
    model.applyExternalMove(mv("c7c5"));
    EXPECT_EQ(model.selectedSquare(), sq("d4"));
    EXPECT_EQ(model.targets(), squares({"c5", "d5", "e5"}));
    EXPECT_TRUE(dotOn("d5"));
    harness.tapSquare(view, idx("c5"));
    EXPECT_EQ(model.lastMove(), mv("d4c5"));

    // A capture of the selected piece ends the selection and its dots.
    harness.tapSquare(view, idx("c5"));
    ASSERT_EQ(model.selectedSquare(), sq("c5"));
    ASSERT_TRUE(dotOn("c6"));
    model.applyExternalMove(mv("f8c5"));
    EXPECT_FALSE(model.selectedSquare());
    EXPECT_FALSE(dotOn("c6"));
    EXPECT_TRUE(harness.waitUntilAtRest());
    expectDrawnAsTheModelHoldsIt();

    // A new game ends a selection whose piece it does not have, and keeps one whose piece it has.
    harness.tapSquare(view, idx("e4"));
    ASSERT_EQ(model.selectedSquare(), sq("e4"));
    model.setGame(Game());
    EXPECT_FALSE(model.selectedSquare());
    harness.tapSquare(view, idx("g1"));
    model.setGame(startWith({"d2d4", "d7d5"}));
    EXPECT_EQ(model.selectedSquare(), sq("g1"));
    EXPECT_TRUE(dotOn("f3"));
}

} // namespace
