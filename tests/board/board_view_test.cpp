/*
 * Drives the QML board with pointer, keyboard and accessibility actions and checks both sides of
 * the result: what the model has played, selected or stored, and what the view shows. Pieces and
 * cursors are checked by their items' positions, colours and contrast by grabbed images. Model
 * calls act at once while animations, baked pictures and menus need the event loop, so a check
 * made right after an action tests for an immediate effect, and one that waits tests where things
 * end up.
 */
#include "board/artwork_cache.h"
#include "board/board_theme.h"
#include "board/board_themes.h"
#include "board_view_fixture.h"
#include "common/language.h"
#include "common/settings.h"

#include <QAccessible>
#include <QQmlContext>
#include <QQmlProperty>
#include <QQuickAsyncImageProvider>
#include <QStandardPaths>
#include <QTest>

#include <gtest/gtest.h>

using namespace tolvera;
using tolvera::test::BoardViewTest;
using tolvera::test::idx;
using tolvera::test::mv;
using tolvera::test::sq;
using tolvera::test::ViewHarness;
using tolvera::test::contrastingPixels;

namespace {

TEST_F(BoardViewTest, E2E4ByDragStandsAtOnce)
{
    QQuickItem* view = show();
    ASSERT_TRUE(view);
    // Pieces stand on their squares from the first frame; nothing flies in.
    EXPECT_EQ(pieceTopLeft(view, 12), squareRect(view, "e2").topLeft());
    // Piece ids in these tests count the starting squares from a1 and skip the empty ranks: e2 is
    // 8 + 4 = 12, f7 is 16 + 5 = 21 and h8 is 24 + 7 = 31.
    EXPECT_EQ(pieceTopLeft(view, 31), squareRect(view, "h8").topLeft());
    const QPointF start = ViewHarness::squarePoint(view, idx("e2"));
    const QPointF end = ViewHarness::squarePoint(view, idx("e4"));
    harness.press(start);
    // Two moves come before the release, a short one and one to e3 halfway, so that this is a drag
    // and not a tap.
    harness.move(start + QPointF(0, -10));
    harness.move((start + end) / 2);
    auto* lifted = harness.findItem(QStringLiteral("liftedPiece"));
    ASSERT_TRUE(lifted);
    EXPECT_TRUE(lifted->isVisible());
    // The held piece is drawn 15 per cent larger; the tolerance only absorbs rounding.
    EXPECT_NEAR(lifted->scale(), 1.15, 1e-9);
    EXPECT_TRUE(harness.findItem(QStringLiteral("hoverMarker"))->isVisible());
    harness.release(end);
    EXPECT_EQ(model.lastMove(), mv("e2e4"));
    // No slide: the pawn is on e4 right after the release.
    EXPECT_EQ(pieceTopLeft(view, 12), squareRect(view, "e4").topLeft());
    // The carried picture has to go as the pawn appears on e4, or the piece would be seen twice.
    EXPECT_FALSE(lifted->isVisible());
}

TEST_F(BoardViewTest, E2E4ByTwoTapsSlides)
{
    QQuickItem* view = show();
    ASSERT_TRUE(view);
    // With taps no pointer carries the piece across, so the view has to animate the way to e4.
    harness.tapSquare(view, idx("e2"));
    EXPECT_EQ(model.selectedSquare(), sq("e2"));
    harness.tapSquare(view, idx("e4"));
    EXPECT_EQ(model.lastMove(), mv("e2e4"));
    // Still on its way, then there.
    EXPECT_NE(pieceTopLeft(view, 12), squareRect(view, "e4").topLeft());
    // Keeps the event loop running while the slide plays, and fails if it has not arrived within
    // two seconds.
    QTRY_COMPARE_WITH_TIMEOUT(pieceTopLeft(view, 12), squareRect(view, "e4").topLeft(), 2000);
}

// A flip shown turning starts from the board as it stood and ends exactly turned: every piece and
// the keyboard cursor on its square as Black sees it, every mark at rest, nothing drawn afterwards.
// The pointer meets the turned board from the start: a drag during the turn and two clicks after it
// play the moves under the pointer. A turn flipped back mid-way ends where it began; a plain flip
// shows the board turned at once.
TEST_F(BoardViewTest, AnAnimatedFlipEndsExactlyTurned)
{
    QQuickItem* view = show();
    ASSERT_TRUE(view);
    auto* board = view->property("boardItem").value<QQuickItem*>();
    QQuickItem* keys = harness.findItem(QStringLiteral("boardKeys"));
    QQuickItem* cursor = harness.findItem(QStringLiteral("keyboardCursor"));
    ASSERT_TRUE(board && keys && cursor);
    keys->forceActiveFocus();
    const double cell = view->property("cell").toDouble();
    // Board coordinates by hand: with Black at the bottom, a1 is the top right corner.
    const auto blackSees = [&](std::string_view name) {
        // For e2, file 4 and rank 1 give (7 - 4, 1), that is 3 cells from the left and 1 from the
        // top.
        const Square s = sq(name);
        return QPointF((7 - s.file()) * cell, s.rank() * cell);
    };
    const auto centreSeenByBlack = [&](std::string_view name) {
        // The harness takes window coordinates, so the centre of the square is mapped out of the
        // board.
        return board->mapToScene(blackSees(name) + QPointF(cell / 2, cell / 2));
    };
    const auto marksTurning = [&] {
        QStringList turning;
        // An item without this property returns an invalid value and is passed over. The class
        // names of the others are collected so that a failure says what is still turned.
        for (QQuickItem* item : harness.items())
            if (const QVariant turn = item->property("turn"); turn.isValid() && turn.toDouble() != 0)
                turning << item->metaObject()->className();
        return turning;
    };
    const auto allAtRest = [&](PieceColor orientation) {
        SCOPED_TRACE(orientation == PieceColor::white ? "as White sees it" : "as Black sees it");
        // Squares are compared without a tolerance: a turn that stops a fraction short is a
        // failure.
        const BoardLayout layout{cell, orientation};
        for (const PlacedPiece& placed : model.pieces())
            EXPECT_EQ(pieceTopLeft(view, placed.id), layout.rect(placed.square).topLeft()) << placed.square.index();
        // The focused square is read from the view, so the check holds wherever the pointer or
        // keys have left the cursor.
        const int focus = view->property("interaction").value<QObject*>()->property("focusSquare").toInt();
        EXPECT_EQ(cursor->mapToItem(board, QPointF(0, 0)), layout.rect(Square(focus)).topLeft()) << "the cursor";
        EXPECT_TRUE(marksTurning().isEmpty()) << marksTurning().join(u' ').toStdString();
    };

    const QPointF e2AsWhiteSees = pieceTopLeft(view, 12);
    model.flip(true);
    EXPECT_EQ(pieceTopLeft(view, 12), e2AsWhiteSees) << "the turn starts where the pawn stood";
    EXPECT_FALSE(marksTurning().isEmpty());
    // Dragged from where e2 stands once turned, while it is still on its way there.
    harness.press(centreSeenByBlack("e2"));
    // Four equal steps to e4, so the view sees a carried piece and not a jump.
    for (int i = 1; i <= 4; ++i)
        harness.move(centreSeenByBlack("e2") + (centreSeenByBlack("e4") - centreSeenByBlack("e2")) * (i / 4.0));
    harness.release(centreSeenByBlack("e4"));
    EXPECT_EQ(model.lastMove(), mv("e2e4"));

    // Zero means that the turn is over; the wait after it covers any other movement.
    ASSERT_TRUE(harness.waitUntil([&] { return board->property("turn").toDouble() == 0; }));
    EXPECT_TRUE(harness.waitUntilAtRest());
    EXPECT_EQ(pieceTopLeft(view, 12), blackSees("e4"));
    allAtRest(PieceColor::black);
    // Catches an animation that has reached its end but keeps asking for frames.
    EXPECT_EQ(harness.framesDrawnIn(300), 0) << "a board at rest draws nothing";

    harness.click(centreSeenByBlack("d7"));
    harness.click(centreSeenByBlack("d5"));
    EXPECT_EQ(model.lastMove(), mv("d7d5"));

    // Black is at the bottom by now, so this turn heads for White's view and the next flip takes
    // it back. Two flips cancel out, and the board has to end as Black sees it.
    model.flip(true);
    harness.settle(100); // turned back while still on the way
    model.flip(true);
    ASSERT_TRUE(harness.waitUntil([&] { return board->property("turn").toDouble() == 0; }));
    EXPECT_TRUE(harness.waitUntilAtRest());
    allAtRest(PieceColor::black);

    // One more flip, an odd number in all, brings White's view back.
    model.flip();
    EXPECT_TRUE(marksTurning().isEmpty()) << "a plain flip turns at once";
    allAtRest(PieceColor::white);
}

TEST_F(BoardViewTest, ReducedMotionMovesPiecesInstantly)
{
    QQuickItem* view = show({{QStringLiteral("reduceMotion"), true}});
    ASSERT_TRUE(view);
    harness.tapSquare(view, idx("g1"));
    harness.tapSquare(view, idx("f3"));
    EXPECT_EQ(model.lastMove(), mv("g1f3"));
    // Checked without waiting: a slide of any length would fail here.
    EXPECT_EQ(pieceTopLeft(view, 6), squareRect(view, "f3").topLeft());
    // A capture removes the taken piece at once too.
    model.applyExternalMove(mv("d7d5"));
    // Black's pawn moves only pass the turn, while the knight goes by e5 to take on f7.
    model.applyExternalMove(mv("f3e5"));
    model.applyExternalMove(mv("d5d4"));
    model.applyExternalMove(mv("e5f7"));
    // Piece 21 started on f7. Its item has to be gone at once, not fading out.
    EXPECT_FALSE(pieceItem(21));
    EXPECT_EQ(pieceTopLeft(view, 6), squareRect(view, "f7").topLeft());
}

// The keyboard cursor stands out at 3:1 at least against both squares of every theme, measured on
// the squares as drawn (a textured board's grain strays from its two nominal colours): along the
// whole edge of the square, its ring or the lining inside it differs that much from what was
// there before.
TEST_F(BoardViewTest, TheKeyboardCursorStandsOutOnEveryTheme)
{
    // Checks the measure before relying on it: black on white gives the highest ratio, 21, and
    // equal colours give 1.
    EXPECT_NEAR(contrastRatio(Qt::black, Qt::white), 21.0, 0.01);
    EXPECT_NEAR(contrastRatio(Qt::white, Qt::white), 1.0, 0.01);
    QQuickItem* view = show();
    ASSERT_TRUE(view);
    QQuickItem* keys = harness.findItem(QStringLiteral("boardKeys"));
    QQuickItem* cursor = harness.findItem(QStringLiteral("keyboardCursor"));
    QObject* interaction = view->property("interaction").value<QObject*>();
    ASSERT_TRUE(keys && cursor && interaction);
    const auto cursorTo = [&](int target) {
        // Walks one square at a time, files first and then ranks; from a1 to e4 that is four steps
        // right and three up. The longest walk is 7 + 7 = 14 steps, so 16 is enough, and a cursor
        // that is stuck ends in the assertion below instead of an endless loop.
        for (int i = 0; i < 16 && interaction->property("focusSquare").toInt() != target; ++i) {
            const int at = interaction->property("focusSquare").toInt();
            // An index is rank times 8 plus file, so e4 is 3 * 8 + 4 = 28.
            const int files = target % 8 - at % 8;
            const int ranks = target / 8 - at / 8;
            QMetaObject::invokeMethod(interaction, "moveFocus", Q_ARG(int, files > 0 ? 1 : files < 0 ? -1 : 0),
                                      Q_ARG(int, files != 0 ? 0 : ranks > 0 ? 1 : -1));
        }
        ASSERT_EQ(interaction->property("focusSquare").toInt(), target);
    };
    for (const BoardTheme& theme : BoardTheme::all()) {
        view->setProperty("theme", QVariant::fromValue(theme));
        // Two empty squares: e4 is light, d4 dark.
        for (const char* name : {"e4", "d4"}) {
            SCOPED_TRACE(std::string(qPrintable(theme.id)) + " on " + name);
            // The first picture is taken with the cursor hidden and the second with it shown, so
            // what differs in the square comes from the cursor.
            keys->setFocus(false);
            harness.settle(10);
            ASSERT_FALSE(cursor->isVisible());
            const QImage before = harness.grab();
            keys->forceActiveFocus();
            cursorTo(idx(name));
            harness.settle(10);
            ASSERT_TRUE(cursor->isVisible());
            const QImage after = harness.grab();
            // Rounded outwards to whole pixels, so that no part of the ring is cut off.
            const QRect square = cursor->mapRectToScene(cursor->boundingRect()).toAlignedRect();
            // As many pixels as a line one pixel thick around the square: a width of 60 asks for
            // 240.
            const int edge = 4 * square.width();
            EXPECT_GE(contrastingPixels(before, after, square), edge);
        }
    }
}

TEST_F(BoardViewTest, ARefusedDropFliesBack)
{
    QQuickItem* view = show();
    ASSERT_TRUE(view);
    // A pawn cannot go three squares, so the model refuses the drop.
    harness.dragSquares(view, idx("e2"), idx("e5"));
    EXPECT_TRUE(model.game().moves().empty());
    auto* lifted = harness.findItem(QStringLiteral("liftedPiece"));
    // Right after the release the piece is still in the air, on its way back.
    EXPECT_TRUE(lifted->isVisible());
    EXPECT_TRUE(view->property("interaction").value<QObject*>()->property("returning").toBool());
    QTRY_VERIFY_WITH_TIMEOUT(!lifted->isVisible(), 1000);
    EXPECT_EQ(pieceTopLeft(view, 12), squareRect(view, "e2").topLeft());
    // The selection survives the flight, so the player can still choose another target.
    EXPECT_EQ(model.selectedSquare(), sq("e2"));
}

TEST_F(BoardViewTest, APromotionThroughThePicker)
{
    model.setGame(Game(Position::fromFen("8/P7/8/8/8/8/8/k6K w - - 0 1")));
    QQuickItem* view = show();
    ASSERT_TRUE(view);
    harness.dragSquares(view, idx("a7"), idx("a8"));
    // The drop only opens the choice; the move is played when a piece is picked.
    ASSERT_TRUE(model.pendingPromotion());
    auto* knight = harness.findItem(QStringLiteral("promotionChoice1"));
    ASSERT_TRUE(knight);
    // The knight sits on a7, below the queen on a8.
    EXPECT_EQ(knight->mapToItem(view->property("boardItem").value<QQuickItem*>(), QPointF(0, 0)),
              squareRect(view, "a7").topLeft());
    // Accessible.name is an attached property, so it is read through the item's QML context. The
    // text is Uzbek because the fixture sets that language.
    EXPECT_EQ(QQmlProperty::read(knight, QStringLiteral("Accessible.name"), qmlContext(knight)).toString(), "ot");
    auto* queen = harness.findItem(QStringLiteral("promotionChoice0"));
    EXPECT_EQ(QQmlProperty::read(queen, QStringLiteral("Accessible.name"), qmlContext(queen)).toString(), "farzin");
    // The choice lies over the board, so this tap reaches the knight and not the pawn's square
    // beneath it.
    harness.tapSquare(view, idx("a7"));
    EXPECT_EQ(model.lastMove(), mv("a7a8n"));
    EXPECT_FALSE(model.pendingPromotion());
    // The picker's items go only once the event loop has run.
    harness.settle();
    EXPECT_FALSE(harness.findItem(QStringLiteral("promotionChoice0")));
}

TEST_F(BoardViewTest, TappingTheDimmedBoardCancelsThePromotion)
{
    model.setGame(Game(Position::fromFen("8/P7/8/8/8/8/8/k6K w - - 0 1")));
    model.setOrientation(PieceColor::black);
    QQuickItem* view = show({{QStringLiteral("rotatedPieceColor"), 0}});
    ASSERT_TRUE(view);
    harness.tapSquare(view, idx("a7"));
    harness.tapSquare(view, idx("a8"));
    ASSERT_TRUE(model.pendingPromotion());
    // With black at the bottom a8 is in the bottom row: the choices run upwards.
    auto* bishop = harness.findItem(QStringLiteral("promotionChoice3"));
    // Choice 3 stands three squares from a8, past a7 and a6.
    ASSERT_TRUE(bishop);
    EXPECT_EQ(bishop->mapToItem(view->property("boardItem").value<QQuickItem*>(), QPointF(0, 0)),
              squareRect(view, "a5").topLeft());
    // The h1 king square is under the dim layer: the tap cancels and selects nothing.
    harness.tapSquare(view, idx("h1"));
    EXPECT_FALSE(model.pendingPromotion());
    EXPECT_FALSE(model.selectedSquare());
    EXPECT_TRUE(model.game().moves().empty());
}

TEST_F(BoardViewTest, APremoveIsStoredAndPlayed)
{
    model.setInteractiveSides({PieceColor::white});
    model.applyExternalMove(mv("d2d4"));
    model.applyExternalMove(mv("g8f6"));
    // After three moves it is Black's turn, and only White may be moved here, so the drag below
    // can only store a premove.
    model.applyExternalMove(mv("c2c4"));
    QQuickItem* view = show();
    ASSERT_TRUE(view);
    ASSERT_TRUE(model.isWaitingForOpponent());
    const QPointF start = ViewHarness::squarePoint(view, idx("e2"));
    harness.press(start);
    harness.move(start + QPointF(0, -20));
    // Premove mode: the marker is red.
    harness.moveToSquare(view, idx("e4"));
    auto* marker = harness.findItem(QStringLiteral("hoverMarker"));
    EXPECT_EQ(marker->property("tint").value<QColor>(), QColor(236, 66, 74));
    harness.releaseSquare(view, idx("e4"));
    ASSERT_TRUE(model.premove());
    EXPECT_EQ(model.premove()->from, sq("e2"));

    // Black's reply sets the stored move off at once: the last move is already e2e4 and the store
    // is empty again.
    model.applyExternalMove(mv("e7e6"));
    EXPECT_EQ(model.lastMove(), mv("e2e4"));
    EXPECT_FALSE(model.premove());
}

TEST_F(BoardViewTest, ALockedBoardTakesNoPointer)
{
    // With no side allowed, both ways of moving, taps and a drag, have to leave the model as it
    // was.
    model.setInteractiveSides({});
    QQuickItem* view = show();
    ASSERT_TRUE(view);
    harness.tapSquare(view, idx("e2"));
    harness.dragSquares(view, idx("e2"), idx("e4"));
    EXPECT_FALSE(model.selectedSquare());
    EXPECT_TRUE(model.game().moves().empty());
}

TEST_F(BoardViewTest, EverySquareHasAnAccessibleNameAndAction)
{
    QQuickItem* view = show();
    ASSERT_TRUE(view);
    QList<QQuickItem*> all{view};
    // The list grows while it is walked, until the children of every item have been added. An
    // index is used because appending could invalidate iterators.
    for (int i = 0; i < all.size(); ++i)
        all.append(all[i]->childItems());
    QHash<QString, QQuickItem*> byName;
    for (QQuickItem* item : all) {
        const QString name = QQmlProperty::read(item, QStringLiteral("Accessible.name"), qmlContext(item)).toString();
        if (!name.isEmpty())
            byName.insert(name, item);
    }
    EXPECT_TRUE(byName.contains(QStringLiteral("e1, oq şoh")));
    EXPECT_TRUE(byName.contains(QStringLiteral("e4, bo'sh")));
    EXPECT_TRUE(byName.contains(QStringLiteral("d8, qora farzin")));
    int squares = 0;
    for (const QString& name : byName.keys())
        squares += name.size() >= 2 && name[0] >= u'a' && name[0] <= u'h' && name[2] == u',';
    EXPECT_EQ(squares, 64);

    // The default action taps the square; names follow the position.
    QQuickItem* e2 = byName.value(QStringLiteral("e2, oq piyoda"));
    ASSERT_TRUE(e2);
    // Triggers the action as a screen reader would. The attached object is looked up and not
    // created, so it has to exist already.
    QMetaObject::invokeMethod(qmlAttachedPropertiesObject<QQuickItem>(e2, false), "pressAction");
    model.applyExternalMove(mv("e2e4"));
    // Read from the same item as before: its name has to change with the position.
    EXPECT_EQ(QQmlProperty::read(e2, QStringLiteral("Accessible.name"), qmlContext(e2)).toString(), "e2, bo'sh");
}
// The promotion choice from the keyboard: it takes the focus when it opens, arrows and Tab go round
// the four pieces in the order they are seen, Space, Return or Enter takes one, Escape cancels.
TEST_F(BoardViewTest, ThePromotionChoiceTakesTheKeyboard)
{
    struct Case {
        PieceColor bottom;
        std::vector<Qt::Key> keys;
        // The move expected in the game, or null when the keys have to cancel the choice.
        const char* played;
    };
    // Focus starts on the queen. Two Tabs pass the knight and reach the rook, while Up wraps round
    // to the bishop. Right and Left cancel out, after which Backtab wraps to the bishop too.
    // Arrows follow the screen, so with black at the bottom it is Up that leads to the knight.
    const std::vector<Case> cases = {
        {PieceColor::white, {Qt::Key_Return}, "a7a8q"},
        // The choices run down from a8: queen, knight, rook, bishop.
        {PieceColor::white, {Qt::Key_Down, Qt::Key_Return}, "a7a8n"},
        {PieceColor::white, {Qt::Key_Tab, Qt::Key_Tab, Qt::Key_Space}, "a7a8r"},
        {PieceColor::white, {Qt::Key_Up, Qt::Key_Enter}, "a7a8b"},
        {PieceColor::white, {Qt::Key_Right, Qt::Key_Left, Qt::Key_Backtab, Qt::Key_Return}, "a7a8b"},
        // With black at the bottom they run up the screen.
        {PieceColor::black, {Qt::Key_Up, Qt::Key_Return}, "a7a8n"},
        {PieceColor::white, {Qt::Key_Down, Qt::Key_Escape}, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.played ? c.played : "escape");
        // The previous case may have promoted the pawn, so each one starts from a new game and a
        // new view.
        model.setGame(Game(Position::fromFen("8/P7/8/8/8/8/8/k6K w - - 0 1")));
        model.setOrientation(c.bottom);
        QQuickItem* view = show();
        ASSERT_TRUE(view);
        harness.tapSquare(view, idx("a7"));
        harness.tapSquare(view, idx("a8"));
        // The choice needs a turn of the event loop before it holds the focus.
        harness.settle();
        ASSERT_TRUE(model.pendingPromotion());
        QQuickItem* focused = harness.window().activeFocusItem();
        ASSERT_TRUE(focused);
        EXPECT_EQ(focused->objectName(), QStringLiteral("promotionChoice0"));
        for (Qt::Key key : c.keys) {
            QTest::keyClick(&harness.window(), key);
            // Lets the focus move on before the next key is sent to whatever holds it.
            harness.settle(10);
        }
        EXPECT_FALSE(model.pendingPromotion());
        if (c.played) {
            ASSERT_EQ(model.game().moves().size(), 1U);
            EXPECT_EQ(model.lastMove(), mv(c.played));
        } else {
            EXPECT_TRUE(model.game().moves().empty());
        }
    }
}

// Led by the keyboard, the choice rings the focused piece, and the keyboard is back on the board
// once the piece is chosen.
TEST_F(BoardViewTest, TheKeyboardPromotesAndComesBackToTheBoard)
{
    model.setGame(Game(Position::fromFen("8/P7/8/8/8/8/8/k6K w - - 0 1")));
    QQuickItem* view = show();
    ASSERT_TRUE(view);
    QQuickItem* keys = harness.findItem(QStringLiteral("boardKeys"));
    ASSERT_TRUE(keys);
    const auto press = [&](Qt::Key key) {
        QTest::keyClick(&harness.window(), key);
        harness.settle(10);
    };
    press(Qt::Key_Tab);
    ASSERT_TRUE(keys->hasActiveFocus());
    // From a1 up to a7, take the pawn, up to a8, move.
    for (int i = 0; i < 6; ++i)
        press(Qt::Key_Up);
    // Space picks up the pawn, Up goes to a8 and Return drops it there, which opens the choice
    // with the queen focused. Down then leads to the knight.
    press(Qt::Key_Space);
    press(Qt::Key_Up);
    press(Qt::Key_Return);
    ASSERT_TRUE(model.pendingPromotion());
    press(Qt::Key_Down);
    QQuickItem* knight = harness.findItem(QStringLiteral("promotionChoice1"));
    ASSERT_TRUE(knight);
    EXPECT_TRUE(knight->hasActiveFocus());
    QQuickItem* ring = nullptr;
    // Searched among this choice's own children, so that a ring on another piece cannot pass for
    // it.
    for (QQuickItem* child : knight->childItems()) {
        if (child->objectName() == QLatin1String("promotionRing"))
            ring = child;
    }
    ASSERT_TRUE(ring);
    EXPECT_TRUE(ring->isVisible());
    press(Qt::Key_Return);
    EXPECT_EQ(model.lastMove(), mv("a7a8n"));
    // The focus is checked after the choice has had time to close.
    harness.settle();
    EXPECT_TRUE(keys->hasActiveFocus());
}


// The board is one Tab stop; arrows, Space and Return play 1. e4 and the focus speaks the move.
TEST_F(BoardViewTest, TheKeyboardPlaysE4)
{
    QQuickItem* view = show();
    ASSERT_TRUE(view);
    QQuickItem* keys = harness.findItem(QStringLiteral("boardKeys"));
    QQuickItem* cursor = harness.findItem(QStringLiteral("keyboardCursor"));
    ASSERT_TRUE(keys && cursor);
    // The cursor stays hidden until the keyboard reaches the board.
    EXPECT_FALSE(cursor->isVisible());
    const auto press = [&](Qt::Key key) {
        QTest::keyClick(&harness.window(), key);
        harness.settle(10);
    };
    press(Qt::Key_Tab);
    ASSERT_TRUE(keys->hasActiveFocus());
    EXPECT_TRUE(cursor->isVisible());
    // From a1, four steps right reach e1 and one up reaches e2.
    for (Qt::Key key : {Qt::Key_Right, Qt::Key_Right, Qt::Key_Right, Qt::Key_Right, Qt::Key_Up})
        press(key);
    // Both corners are mapped to the view and rounded to whole points, so a fraction of a point
    // does not matter.
    EXPECT_EQ(cursor->mapToItem(view, QPointF(0, 0)).toPoint(),
              view->property("boardItem").value<QQuickItem*>()->mapToItem(view, squareRect(view, "e2").topLeft()).toPoint());
    press(Qt::Key_Space);
    EXPECT_EQ(model.selectedSquare(), sq("e2"));
    press(Qt::Key_Up);
    press(Qt::Key_Up);
    press(Qt::Key_Return);
    ASSERT_EQ(model.game().moves().size(), 1U);
    EXPECT_EQ(model.game().moves()[0], mv("e2e4"));
    // The name first tells the move just played and then what stands on the focused square, which
    // is e4 for both parts here.
    EXPECT_EQ(QQmlProperty::read(keys, QStringLiteral("Accessible.name"), qmlContext(keys)).toString(),
              "e2–e4, oq piyoda. e4, oq piyoda");
    // Nothing else in this window takes the focus, so Tab comes round to the board again.
    press(Qt::Key_Tab);
    EXPECT_TRUE(keys->hasActiveFocus()) << "the squares are no Tab stops of their own";
}

TEST_F(BoardViewTest, ArrowsHintsAndHighlightsDrawWithoutWarnings)
{
    // Both calls come before the view exists, so it has to draw a state it did not see arise.
    model.applyExternalMove(mv("e2e4"));
    model.handleTap(sq("d2"));
    // The second arrow starts and ends on d7 and names no colour, so an arrow without length or
    // colour has to be drawn without trouble. The hints cover both empty and occupied squares.
    QQuickItem* view = show({
        {QStringLiteral("arrows"), QVariantList{QVariantMap{{"from", "g1"}, {"to", "f3"}, {"color", "#cc3366ff"}},
                                                QVariantMap{{"from", "d7"}, {"to", "d7"}}}},
        {QStringLiteral("hintSquares"), QVariantList{idx("g1"), idx("f3"), idx("e4")}},
        {QStringLiteral("moveHighlightColor"), QColor(Qt::red)},
        {QStringLiteral("showsCoordinates"), false},
    });
    ASSERT_TRUE(view);
    const QImage image = harness.grab();
    ASSERT_FALSE(image.isNull());
    // The last move's squares are red.
    const QPointF e4 = ViewHarness::squarePoint(view, idx("e4"), 0.45, 0.45);
    // The point lies 0.45 of a cell from the centre in both directions, near the corner, where the
    // pawn does not cover the highlight. The image is in device pixels, hence the ratio.
    const QColor seen = image.pixelColor(e4.toPoint() * image.devicePixelRatio());
    // The limits are loose because the highlight may blend with the square's own colour.
    EXPECT_GT(seen.red(), 200);
    EXPECT_LT(seen.green(), 60);
}

TEST_F(BoardViewTest, EveryComponentLoadsWithoutWarnings)
{
    ASSERT_TRUE(show());
    QVariantMap piece{{QStringLiteral("pieceColor"), 1}, {QStringLiteral("pieceKind"), 4}};
    QQuickItem* pieceView = harness.loadType(QStringLiteral("Tolvera.Board"), QStringLiteral("PieceView"), piece);
    ASSERT_TRUE(pieceView);
    EXPECT_TRUE(pieceView->property("ready").toBool());
    ASSERT_TRUE(harness.loadType(QStringLiteral("Tolvera.Board"), QStringLiteral("CoachAvatarView"),
                                 {{QStringLiteral("size"), 64}}));
    ASSERT_TRUE(harness.loadType(QStringLiteral("Tolvera.Board"), QStringLiteral("MoveListView"),
                                 {{QStringLiteral("board"), QVariant::fromValue(&model)}}));
    model.applyExternalMove(mv("e2e4"));
    EXPECT_TRUE(harness.waitUntilAtRest());
    // The root is now the move list, loaded last. It has to gain a row for a move made after it
    // was loaded.
    EXPECT_EQ(harness.root()->property("count").toInt(), 1);
}

// Answers every piece request with an error, as a failed bake would.
class FailingPieceProvider : public QQuickAsyncImageProvider {
    class Failed : public QQuickImageResponse {
    public:
        // Queued, because the engine can connect to the signal only after it has been given the
        // response; emitted directly from the constructor it would be lost.
        Failed() { QMetaObject::invokeMethod(this, &QQuickImageResponse::finished, Qt::QueuedConnection); }
        QQuickTextureFactory* textureFactory() const override { return nullptr; }
        // A text that is not empty is what marks the response as failed.
        QString errorString() const override { return QStringLiteral("no picture"); }
    };

public:
    // A new response for each request: the engine disposes of it when it is finished.
    QQuickImageResponse* requestImageResponse(const QString&, const QSize&) override { return new Failed; }
};

TEST_F(BoardViewTest, APieceWithoutABakedPictureIsDrawnLiveAndHiddenFromAccessibility)
{
    // Registered before the piece is loaded, so that its first request already fails. The engine
    // takes ownership of the provider.
    harness.engine().addImageProvider(QString::fromLatin1(PieceImageProvider::providerId), new FailingPieceProvider);
    // The provider's error text comes back as a warning, which this test expects.
    harness.ignoreWarning(QStringLiteral("no picture"));
    QQuickItem* piece = harness.load("import QtQuick\nimport Tolvera.Board\n"
                                     "PieceView { width: 80; height: 80; pieceColor: 1; pieceKind: 5 }\n");
    ASSERT_TRUE(piece);
    // The failure arrives through the event loop, so the piece needs a moment to fall back to live
    // drawing.
    ASSERT_TRUE(harness.waitUntil([&] { return piece->property("ready").toBool(); }));
    EXPECT_TRUE(piece->property("live").toBool());
    const QImage image = harness.grab();
    ASSERT_FALSE(image.isNull());
    // The middle of the 80 by 80 piece, in device pixels.
    const QPoint centre = QPoint(40, 40) * image.devicePixelRatio();
    EXPECT_GT(image.pixelColor(centre).alpha(), 200) << "the king's body is drawn";
    EXPECT_TRUE(QQmlProperty(piece, QStringLiteral("Accessible.ignored"), qmlContext(piece)).read().toBool());
}

TEST_F(BoardViewTest, BoardsRenderInThemesAndPieceSets)
{
    model.applyExternalMove(mv("e2e4"));
    // The wrapper takes the theme and the piece set as plain names, so one piece of QML serves all
    // four combinations.
    const QByteArray qml = "import QtQuick\nimport Tolvera.Board\n"
                           "BoardView { property string themeId; property string pieceSet;"
                           " theme: BoardThemes.board(themeId); pieceTheme: pieceSet }\n";
    QList<QImage> images;
    for (const auto& [theme, set] : std::vector<std::pair<QString, QString>>{
             {"emerald", "smooth"}, {"wood", "classic"}, {"midnight", "pixel"}, {"ice", "neo"}}) {
        ASSERT_TRUE(harness.load(qml, {{"model", QVariant::fromValue(&model)}, {"themeId", theme}, {"pieceSet", set}}));
        // Every piece gets its picture; they are baked off the main thread, so wait for the last one.
        const auto picturesReady = [&] {
            // Gives the number of loaded pictures, or -1 as soon as one is not loaded yet.
            int ready = 0;
            for (QQuickItem* item : harness.items()) {
                if (!item->inherits("QQuickImageBase"))
                    continue;
                if (item->property("status").toInt() != 1)
                    return -1;
                ++ready;
            }
            return ready;
        };
        QTRY_VERIFY_WITH_TIMEOUT(picturesReady() >= 0, 10000);
        // The wait above would also pass with no pictures at all, so the count is checked too:
        // after one move without a capture all 32 pieces are still there.
        EXPECT_GE(picturesReady(), 32) << theme.toStdString();
        const QImage image = harness.grab();
        ASSERT_FALSE(image.isNull()) << theme.toStdString();
        // Each board is compared with those before it, six pairs for four boards.
        for (const QImage& earlier : images)
            EXPECT_NE(image, earlier) << theme.toStdString();
        images.push_back(image);
    }
}

TEST_F(BoardViewTest, TheContextMenuCancelsAStoredPremove)
{
    model.setInteractiveSides({PieceColor::white});
    // Leaves Black to move, so that a White move can be stored below.
    model.applyExternalMove(mv("e2e4"));
    QQuickItem* view = show();
    ASSERT_TRUE(view);
    auto* menu = view->findChild<QObject*>(QStringLiteral("premoveMenu"));
    ASSERT_TRUE(menu);
    // Without a premove the menu stays shut.
    harness.click(ViewHarness::squarePoint(view, idx("d4")), nullptr, Qt::RightButton);
    EXPECT_FALSE(menu->property("visible").toBool());

    model.setPremove(sq("d2"), sq("d4"));
    // The same click as before; only the stored premove makes the difference.
    harness.click(ViewHarness::squarePoint(view, idx("d4")), nullptr, Qt::RightButton);
    QTRY_VERIFY_WITH_TIMEOUT(menu->property("visible").toBool(), 1000);
    auto* item = menu->findChild<QObject*>(QStringLiteral("cancelPremove"));
    ASSERT_TRUE(item);
    EXPECT_EQ(item->property("text").toString(), qtr("Oldindan yurishni bekor qilish"));
    // Sends the entry's own signal, so the test does not depend on where the menu opened.
    QMetaObject::invokeMethod(item, "triggered");
    EXPECT_FALSE(model.premove());
}

TEST_F(BoardViewTest, TheMoveListFollowsTheNewestMove)
{
    QQuickItem* list = harness.loadType(QStringLiteral("Tolvera.Board"), QStringLiteral("MoveListView"),
                                        {{QStringLiteral("board"), QVariant::fromValue(&model)}});
    ASSERT_TRUE(list);
    // Low enough for eleven rows to overflow; if they all fitted, the list would be at its end
    // without scrolling.
    list->setHeight(120);
    for (auto m : {"e2e4", "e7e5", "g1f3", "b8c6", "f1b5", "a7a6", "b5a4", "g8f6", "e1g1", "f8e7", "f1e1",
                   "b7b5", "a4b3", "d7d6", "c2c3", "e8g8", "h2h3", "c6b8", "d2d4", "b8d7", "c3c4"})
        model.applyExternalMove(mv(m));
    // 21 moves fill ten rows with a pair each and start an eleventh.
    EXPECT_EQ(list->property("count").toInt(), 11);
    QTRY_VERIFY_WITH_TIMEOUT(list->property("atYEnd").toBool(), 2000);
    // A take-back scrolls to the new last row too.
    model.setGame(Game());
    EXPECT_EQ(list->property("count").toInt(), 0);
}

TEST(ViewHarnessTest, QmlWarningsAreCaught)
{
    ViewHarness harness;
    // A missing name is an error only at run time: the item still loads and a warning is recorded.
    // An unknown type, below, keeps the item from loading at all.
    EXPECT_TRUE(harness.load("import QtQuick\nItem { width: missingName.width }\n"));
    EXPECT_FALSE(harness.warnings().isEmpty());
    EXPECT_FALSE(harness.load("import QtQuick\nNoSuchType {}\n"));
    EXPECT_GE(harness.warnings().size(), 2);
    // Both warnings are wanted here, so they are marked as expected before the harness goes out of
    // scope.
    harness.ignoreWarning(QStringLiteral("missingName"));
    harness.ignoreWarning(QStringLiteral("NoSuchType"));
}

} // namespace
