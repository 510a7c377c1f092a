/*
 * Checks the arithmetic that places things on the board: square rectangles and their inverse, the
 * turning board, the fitted frame, arrow outlines, promotion choices and avatar measures. Most
 * tests build a BoardLayout from a cell size and an orientation and compare its results with
 * worked pixel values, mainly at a cell of 50, so the board is 400 wide. Arrows and promotion
 * choices take such a layout as an argument and are measured against its square centres. The last
 * tests cover what makes two square layers equal and whether the pictures load. The tests share no
 * state.
 */
#include "board/board_layout.h"
#include "board/brand_images.h"
#include "board/board_layers.h"
#include "board_test_support.h"

#include <gtest/gtest.h>

using namespace tolvera;
using tolvera::test::sq;

namespace {

// Compares each coordinate within 1e-9, so rounding in the computed centres and arrow points does
// not fail a test.
void expectPoint(QPointF actual, QPointF expected)
{
    EXPECT_NEAR(actual.x(), expected.x(), 1e-9);
    EXPECT_NEAR(actual.y(), expected.y(), 1e-9);
}

TEST(BoardLayoutTest, SquareRectanglesFollowTheOrientation)
{
    const BoardLayout white{50, PieceColor::white};
    const BoardLayout black{50, PieceColor::black};
    // With white at the bottom x is file × 50 and y is (7 − rank) × 50, both counted from 0, so a1
    // gives (0, 350). Black mirrors both axes, which puts h8 there instead.
    EXPECT_EQ(white.rect(sq("a1")), QRectF(0, 350, 50, 50));
    EXPECT_EQ(white.rect(sq("h8")), QRectF(350, 0, 50, 50));
    EXPECT_EQ(black.rect(sq("h8")), QRectF(0, 350, 50, 50));
    EXPECT_EQ(black.rect(sq("a1")), QRectF(350, 0, 50, 50));
    expectPoint(white.center(sq("e2")), QPointF(225, 325));
}

TEST(BoardLayoutTest, PointsMapBackToSquares)
{
    struct Case {
        QPointF point;
        PieceColor orientation;
        std::optional<std::string_view> square;
    };
    // The edges are half-open: (50, 50) touches four squares and belongs to b7, right of and below
    // the corner, while x = 400 is already outside. A point at -0.1 must not be truncated into
    // column 0, and NaN or 1e300 must be turned away instead of becoming an index.
    const std::vector<Case> cases{
        {{0, 0}, PieceColor::white, "a8"},       {{0, 0}, PieceColor::black, "h1"},
        {{399.9, 399.9}, PieceColor::white, "h1"}, {{399.9, 399.9}, PieceColor::black, "a8"},
        {{50, 50}, PieceColor::white, "b7"},     {{400, 10}, PieceColor::white, std::nullopt},
        {{-0.1, 10}, PieceColor::white, std::nullopt}, {{10, -0.1}, PieceColor::black, std::nullopt},
        {{qQNaN(), 10}, PieceColor::white, std::nullopt}, {{1e300, 10}, PieceColor::white, std::nullopt},
    };
    for (const Case& c : cases) {
        const auto found = BoardLayout{50, c.orientation}.square(c.point);
        if (c.square)
            EXPECT_EQ(found, sq(*c.square)) << c.point.x() << "," << c.point.y();
        else
            EXPECT_FALSE(found.has_value()) << c.point.x() << "," << c.point.y();
    }
    // A board without size has no squares, even at its own origin.
    EXPECT_FALSE((BoardLayout{0, PieceColor::white}.square({0, 0})).has_value());

    // Every square's rectangle maps back to it, corners included.
    for (const PieceColor orientation : {PieceColor::white, PieceColor::black}) {
        // A cell of 37.5 is a fraction that doubles hold exactly, so the corners fall precisely on
        // the square boundaries.
        const BoardLayout layout{37.5, orientation};
        for (const Square s : Square::all()) {
            const QRectF r = layout.rect(s);
            EXPECT_EQ(layout.square(r.topLeft()), s);
            EXPECT_EQ(layout.square(r.center()), s);
            // The bottom right corner itself already belongs to the next square, hence the small
            // step inwards.
            EXPECT_EQ(layout.square(r.bottomRight() - QPointF(0.01, 0.01)), s);
        }
    }
}

// A turning board draws each square on the straight way between its two places, and the pointer
// meets the board as it will stand.
TEST(BoardLayoutTest, ATurnRunsEachSquareFromItsOldPlace)
{
    const BoardLayout white{50, PieceColor::white};
    const BoardLayout black{50, PieceColor::black};
    for (const Square s : Square::all()) {
        // The third field is the share of the turn still to run: 1 draws the old orientation, 0
        // the new one. The two places of a square mirror each other through the middle of the
        // board, so at 0.5 they all meet at (200, 200).
        EXPECT_EQ((BoardLayout{50, PieceColor::black, 1}.rect(s)), white.rect(s)) << s.index();
        expectPoint(BoardLayout{50, PieceColor::black, 0.5}.center(s), QPointF(200, 200));
    }
    // For black a1 ends at (350, 0) and it started at (0, 350). With a quarter left, x is 350 −
    // 0.25 × 350 = 262.5 and y is 0.25 × 350 = 87.5.
    EXPECT_EQ((BoardLayout{50, PieceColor::black, 0.25}.rect(sq("a1"))), QRectF(262.5, 87.5, 50, 50));
    // Hit testing ignores the turn, so this point is h8 as on the finished black board.
    EXPECT_EQ((BoardLayout{50, PieceColor::black, 0.75}.square({10, 390})), black.square({10, 390}));
}

TEST(BoardLayoutTest, CoordinatesGoOnTheBottomRowAndLeftColumn)
{
    const BoardLayout white{50, PieceColor::white};
    const BoardLayout black{50, PieceColor::black};
    EXPECT_TRUE(white.isBottomRow(sq("e1")) && white.isLeftColumn(sq("a5")));
    EXPECT_TRUE(white.isBottomRow(sq("a1")) && white.isLeftColumn(sq("a1")));
    EXPECT_FALSE(white.isBottomRow(sq("e8")) || white.isLeftColumn(sq("h5")));
    // Seen from black the bottom row is rank 8 and the left column is the h-file.
    EXPECT_TRUE(black.isBottomRow(sq("e8")) && black.isLeftColumn(sq("h3")));
    EXPECT_TRUE(black.isBottomRow(sq("h8")) && black.isLeftColumn(sq("h8")));
}

TEST(BoardFrameTest, TheBoardIsTheLargestCentredSquare)
{
    const BoardFrame frame = BoardFrame::fitting({600, 400});
    // The shorter side, 400, sets the board, and the spare 200 of width is split evenly into a
    // left margin of 100.
    EXPECT_EQ(frame.board, QRectF(100, 0, 400, 400));
    EXPECT_DOUBLE_EQ(frame.cell, 50);
    EXPECT_DOUBLE_EQ(frame.cornerRadius, 4);
    EXPECT_EQ(BoardFrame::fitting({300, 500}).board, QRectF(0, 100, 300, 300));
    // No width gives a cell of 0, the size at which a layout finds no square.
    EXPECT_DOUBLE_EQ(BoardFrame::fitting({0, 500}).cell, 0);
}

TEST(ArrowShapeTest, ANormalArrowFromE2ToE4)
{
    const BoardLayout layout{50, PieceColor::white};
    const auto shape = ArrowShape::of({sq("e2"), sq("e4"), Qt::red, 1}, layout);
    ASSERT_TRUE(shape);
    const QPointF e2 = layout.center(sq("e2"));
    // Upwards on screen: y falls.
    expectPoint(shape->tail, e2 + QPointF(0, -14));
    // The centres are 100 apart: the arrow starts 14 past the first, stops 5 short of the second,
    // and its head is 95 − 74 = 21 long.
    expectPoint(shape->tip, e2 + QPointF(0, -95));
    expectPoint(shape->base, e2 + QPointF(0, -74));
    EXPECT_DOUBLE_EQ(shape->shaftWidth, 8.5);
    EXPECT_NEAR(QLineF(shape->head[1], shape->head[2]).length(), 21, 1e-9);
    expectPoint(shape->head[0], shape->tip);

    // An arrow onto its own square has no direction, so there is no shape.
    EXPECT_FALSE(ArrowShape::of({sq("e2"), sq("e2"), Qt::red, 1}, layout));
    // A heavy arrow scales shaft and head; with the head longer than the arrow the base lies
    // behind the tail.
    const auto heavy = ArrowShape::of({sq("e2"), sq("e3"), Qt::red, 2}, layout);
    ASSERT_TRUE(heavy);
    EXPECT_DOUBLE_EQ(heavy->shaftWidth, 17);
    // Doubled, the head is 42 long while the centres are only 50 apart, so its base comes closer
    // to e2 than the tail does. Lower on screen means a larger y.
    EXPECT_GT(heavy->base.y(), heavy->tail.y());
}

TEST(ArrowShapeTest, ArrowsReadFromMapsAndValues)
{
    // A square may be given by name or by index; 21 is 2 × 8 + 5, f3.
    const auto fromMap = BoardArrow::fromVariant(QVariantMap{{"from", "g1"}, {"to", 21}, {"color", "#ff0000"}, {"weight", 0.5}});
    ASSERT_TRUE(fromMap);
    EXPECT_EQ(*fromMap, (BoardArrow{sq("g1"), sq("f3"), QColor(Qt::red), 0.5}));
    const BoardArrow value{sq("a1"), sq("a2"), QColor(Qt::blue), 1};
    EXPECT_EQ(BoardArrow::fromVariant(QVariant::fromValue(value)), value);
    EXPECT_FALSE(BoardArrow::fromVariant(QVariantMap{{"from", "z9"}, {"to", "a1"}}));
    // Indices end at 63, so 64 is refused like an unknown name.
    EXPECT_FALSE(BoardArrow::fromVariant(QVariantMap{{"from", 64}, {"to", "a1"}}));
    EXPECT_FALSE(BoardArrow::fromVariant(QVariantMap{{"to", "a1"}}));
    // A negative weight falls back to 1 and does not reject the arrow; a missing colour does not
    // reject it either.
    EXPECT_DOUBLE_EQ(BoardArrow::fromVariant(QVariantMap{{"from", 0}, {"to", 1}, {"weight", -3}})->weight, 1);
}

TEST(PromotionChoicesTest, ChoicesRunFromThePromotionSquareTowardsTheMiddle)
{
    const BoardLayout white{50, PieceColor::white};
    const std::vector<std::string_view> downwards{"a8", "a7", "a6", "a5"};
    // Choice i lies i squares from the promotion square. On screen a8 is at the top for white and
    // at the bottom for black, yet both lists name the same squares.
    for (int i = 0; i < 4; ++i)
        expectPoint(PromotionChoices::center(i, sq("a8"), white), white.center(sq(downwards[std::size_t(i)])));
    const BoardLayout black{50, PieceColor::black};
    const std::vector<std::string_view> upwards{"a8", "a7", "a6", "a5"};
    for (int i = 0; i < 4; ++i)
        expectPoint(PromotionChoices::center(i, sq("a8"), black), black.center(sq(upwards[std::size_t(i)])));
    // Black promoting on d1 with white at the bottom: the bottom row, choices upwards.
    expectPoint(PromotionChoices::center(3, sq("d1"), white), white.center(sq("d4")));
    EXPECT_EQ(PromotionChoices::kinds[1], PieceKind::knight);
}

TEST(SquaresLayerTest, OnlyLayoutThemeIdAndCoordinatesCount)
{
    BoardTheme recoloured = BoardTheme::emerald();
    recoloured.lightSquare = Qt::black;
    const SquaresLayer a{{50, PieceColor::white}, BoardTheme::emerald().id, true};
    // A layer carries the theme's id and not its colours, so new colours under an old id leave two
    // layers equal.
    EXPECT_EQ(a, (SquaresLayer{{50, PieceColor::white}, recoloured.id, true}));
    EXPECT_NE(a, (SquaresLayer{{50, PieceColor::black}, recoloured.id, true}));
    EXPECT_NE(a, (SquaresLayer{{51, PieceColor::white}, recoloured.id, true}));
    EXPECT_NE(a, (SquaresLayer{{50, PieceColor::white}, QStringLiteral("ink"), true}));
    EXPECT_NE(a, (SquaresLayer{{50, PieceColor::white}, recoloured.id, false}));
}

TEST(CoachAvatarTest, BorderAndStatusDotFollowTheSize)
{
    EXPECT_FALSE(CoachAvatarGeometry{39}.hasStatusDot());
    const CoachAvatarGeometry forty{40};
    EXPECT_TRUE(forty.hasStatusDot());
    EXPECT_NEAR(forty.statusDotDiameter(), 8.8, 1e-9);
    EXPECT_NEAR(forty.statusDotBorder(), 1.6, 1e-9);
    // The border does not grow in proportion: 24 gives 1.2, but 100 gives 3.5 and not 5.
    EXPECT_DOUBLE_EQ(CoachAvatarGeometry{24}.borderWidth(), 1.2);
    EXPECT_NEAR(CoachAvatarGeometry{100}.borderWidth(), 3.5, 1e-9);
}

TEST(BrandImagesTest, ThePicturesComeFromTheResources)
{
    // Asserted first, because the next line dereferences the optional.
    ASSERT_TRUE(coachPortrait().has_value());
    EXPECT_FALSE(coachPortrait()->isNull());
    ASSERT_TRUE(appLogoImage().has_value());
    EXPECT_TRUE(appIconImage().has_value());
}

} // namespace
