/*
 * Pins down the small value types under the board code: squares, pieces, castling-right sets,
 * moves and the move list. Bad text or out-of-range numbers give an empty optional, not an
 * exception, so a caller must test the result before using it. Some numeric encodings are asserted
 * literally, which makes a change to square numbering or to the bits of the rights show up here.
 */
#include <gtest/gtest.h>

#include <unordered_set>

#include "chess_test_helpers.h"
#include "core/castling_rights.h"
#include "core/move.h"
#include "core/piece.h"
#include "core/square.h"

namespace tolvera {
namespace {

using test::sq;

TEST(Square, ReadsNamesStrictly)
{
    EXPECT_EQ(Square::fromName("a1")->index(), 0);
    EXPECT_EQ(Square::fromName("h8")->index(), 63);
    // The index is rank times 8 plus file, both from zero: e4 is 3 * 8 + 4 = 28.
    EXPECT_EQ(Square::fromName("e4")->index(), 28);
    // Names are lower case and exactly one file letter and one rank digit, with no trimming. The
    // last entry looks like two characters but takes three bytes in UTF-8.
    for (const char* bad : {"A1", "i1", "a0", "a9", "e", "e44", "", " e4", "é4"})
        EXPECT_FALSE(Square::fromName(bad).has_value()) << bad;
}

TEST(Square, GeometryAndNames)
{
    // An offset that leaves the board gives nothing. Plain index arithmetic would wrap: h4 is 31,
    // and 31 + 1 is a5.
    EXPECT_FALSE(sq("h4").offset(1, 0).has_value());
    EXPECT_FALSE(sq("a1").offset(0, -1).has_value());
    EXPECT_EQ(sq("b1").offset(1, 2), sq("c3"));
    EXPECT_FALSE(sq("a1").isLight());
    EXPECT_TRUE(sq("h1").isLight());
    EXPECT_TRUE(sq("a8").isLight());
    EXPECT_FALSE(sq("h8").isLight());
    EXPECT_FALSE(Square::fromIndex(64).has_value());
    EXPECT_FALSE(Square::fromIndex(-1).has_value());
    EXPECT_FALSE(Square::fromFileRank(8, 0).has_value());
    EXPECT_EQ(Square::fromFileRank(4, 3), sq("e4"));
    EXPECT_EQ(sq("e4").name(), "e4");
    EXPECT_EQ(sq("e4").fileCharacter(), 'e');
    EXPECT_EQ(sq("e4").rankCharacter(), '4');
    // Squares order by index, so h1 (7) comes before a2 (8).
    EXPECT_LT(sq("h1"), sq("a2"));
    ASSERT_EQ(Square::all().size(), 64u);
    // Ties three things together for the whole board: the place in all(), the index, and the name
    // read back.
    for (int i = 0; i < 64; ++i) {
        EXPECT_EQ(Square::all()[static_cast<std::size_t>(i)].index(), i);
        EXPECT_EQ(Square::fromName(Square(i).name()), Square(i));
    }
}

TEST(Piece, LettersAndValues)
{
    EXPECT_EQ(Piece::fromFenLetter('K'), (Piece{PieceColor::white, PieceKind::king}));
    EXPECT_EQ(Piece::fromFenLetter('k'), (Piece{PieceColor::black, PieceKind::king}));
    EXPECT_FALSE(Piece::fromFenLetter('x').has_value());
    EXPECT_FALSE(Piece::fromFenLetter('1').has_value());
    EXPECT_EQ((Piece{PieceColor::black, PieceKind::knight}).fenLetter(), 'n');
    EXPECT_EQ((Piece{PieceColor::white, PieceKind::pawn}).fenLetter(), 'P');
    EXPECT_EQ(opposite(PieceColor::white), PieceColor::black);
    EXPECT_EQ(sanLetter(PieceKind::pawn), "");
    EXPECT_EQ(sanLetter(PieceKind::knight), "N");
    EXPECT_EQ(value(PieceKind::queen), 9);
    // The king counts 0, so sums of material leave it out.
    EXPECT_EQ(value(PieceKind::king), 0);
    EXPECT_FALSE(pieceKindFromRaw(6).has_value());
    EXPECT_FALSE(pieceColorFromRaw(2).has_value());
    EXPECT_EQ(pieceKindFromRaw(3), PieceKind::rook);
    EXPECT_EQ(toString(PieceKind::bishop), "bishop");
    EXPECT_EQ(toString(PieceColor::black), "black");
}

TEST(CastlingRights, SetOperations)
{
    EXPECT_TRUE(CastlingRights{0}.isEmpty());
    const CastlingRights all = CastlingRights::all();
    for (const auto flag : {CastlingRights::whiteKingside(), CastlingRights::whiteQueenside(),
                            CastlingRights::blackKingside(), CastlingRights::blackQueenside()})
        EXPECT_TRUE(all.contains(flag));
    // The white kingside right is bit 1, so taking it from the full set gives 15 - 1 = 14. Black
    // queenside is 8, which leaves 7 below.
    EXPECT_EQ((all - CastlingRights::whiteKingside()).rawValue, 14);
    CastlingRights r = all;
    r.remove(CastlingRights::queenside(PieceColor::black));
    EXPECT_EQ(r.rawValue, 7);
    EXPECT_EQ(CastlingRights::kingside(PieceColor::black).rawValue, 4);
    EXPECT_TRUE(CastlingRights::whiteKingside().isSubset(all));
    EXPECT_TRUE(CastlingRights::whiteKingside().isDisjoint(CastlingRights::blackKingside()));
    // Exclusive or matches subtraction here because the single flag is contained in the full set.
    EXPECT_EQ((CastlingRights::whiteKingside() ^ all).rawValue, 14);
}

TEST(Move, ReadsUciText)
{
    const auto e2e4 = Move::fromUci("e2e4");
    ASSERT_TRUE(e2e4);
    EXPECT_EQ(e2e4->from, sq("e2"));
    EXPECT_EQ(e2e4->to, sq("e4"));
    EXPECT_FALSE(e2e4->promotion);
    EXPECT_EQ(Move::fromUci("e7e8q")->promotion, PieceKind::queen);
    // The promotion letter may be upper case, although the square names may not.
    EXPECT_EQ(Move::fromUci("e7e8Q")->promotion, PieceKind::queen);
    EXPECT_EQ(Move::fromUci("a7a8n")->promotion, PieceKind::knight);
    for (const char* bad : {"e7e8k", "e7e8p", "E2E4", "e2e", "e2e4qq", "e2e4 ", " e2e4", "", "e2e9", "i2e4"})
        EXPECT_FALSE(Move::fromUci(bad).has_value()) << bad;
    // Reading checks the syntax alone; whether a move makes sense is for Position to decide.
    EXPECT_TRUE(Move::fromUci("e2e2").has_value());
}

TEST(Move, WritesUciAndComparesByAllFields)
{
    EXPECT_EQ((Move{sq("a7"), sq("a8"), PieceKind::knight}).uci(), "a7a8n");
    EXPECT_EQ((Move{sq("e2"), sq("e4"), std::nullopt}).uci(), "e2e4");
    const Move plain{sq("e7"), sq("e8"), std::nullopt};
    const Move queen{sq("e7"), sq("e8"), PieceKind::queen};
    EXPECT_NE(plain, queen);
    std::unordered_set<Move> set{plain, queen};
    EXPECT_EQ(set.size(), 2u);
    // A hash may collide in general, but these two moves differ only in promotion, so equal values
    // would suggest that field is left out of the hash.
    EXPECT_NE(std::hash<Move>{}(plain), std::hash<Move>{}(queen));
}

TEST(MoveList, CopiesOnlyWhatItHolds)
{
    MoveList a;
    a.push_back(test::mv("e2e4"));
    a.push_back(test::mv("d2d4"));
    MoveList b = a;
    EXPECT_EQ(b.size(), 2u);
    EXPECT_EQ(a, b);
    // The copy shrinks and the original must not. contains has to stop at the current size, or the
    // popped move could still be found in the storage.
    b.pop_back();
    EXPECT_FALSE(a == b);
    EXPECT_TRUE(a.contains(test::mv("d2d4")));
    EXPECT_FALSE(b.contains(test::mv("d2d4")));
}

} // namespace
} // namespace tolvera
