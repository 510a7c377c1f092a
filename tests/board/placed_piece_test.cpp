#include "board/placed_piece.h"
#include "board_test_support.h"

#include <algorithm>

using namespace tolvera;
using tolvera::test::mv;
using tolvera::test::sq;

namespace {

std::optional<int> idAt(const std::vector<PlacedPiece>& pieces, Square square)
{
    for (const auto& p : pieces)
        if (p.square == square)
            return p.id;
    return std::nullopt;
}

bool sortedById(const std::vector<PlacedPiece>& pieces)
{
    return std::is_sorted(pieces.begin(), pieces.end(), [](auto& a, auto& b) { return a.id < b.id; });
}

// Plays moves on a position, updating the placement after each one as the board does.
struct Board {
    explicit Board(std::string_view fen = Position::startFEN) : position(Position::fromFen(fen))
    {
        pieces = PiecePlacement::update({}, position, nextId);
    }
    void play(std::string_view uci)
    {
        position = position.applying(mv(uci));
        refresh();
    }
    void show(const Position& p)
    {
        position = p;
        refresh();
    }
    void refresh()
    {
        pieces = PiecePlacement::update(pieces, position, nextId);
        EXPECT_TRUE(sortedById(pieces));
        EXPECT_EQ(pieces.size(), std::size_t(std::count_if(Square::all().begin(), Square::all().end(),
                                                           [&](Square s) { return position.piece(s).has_value(); })));
    }
    Position position;
    std::vector<PlacedPiece> pieces;
    int nextId = 0;
};

TEST(PiecePlacement, FreshStartPositionNumbersPiecesInSquareOrder)
{
    Board board;
    ASSERT_EQ(board.pieces.size(), 32u);
    EXPECT_EQ(board.nextId, 32);
    for (int i = 0; i < 16; ++i) {
        EXPECT_EQ(board.pieces[std::size_t(i)].square, Square(i));
        EXPECT_EQ(board.pieces[std::size_t(16 + i)].square, Square(48 + i));
        EXPECT_EQ(board.pieces[std::size_t(i)].id, i);
    }
    EXPECT_EQ(board.pieces.back().piece, (Piece{PieceColor::black, PieceKind::rook}));
}

TEST(PiecePlacement, MovesAndCapturesKeepIdentities)
{
    Board board;
    const auto before = board.pieces;
    board.play("e2e4");
    EXPECT_EQ(board.nextId, 32);
    EXPECT_EQ(idAt(board.pieces, sq("e4")), 12);
    for (const auto& p : before) {
        if (p.id != 12) {
            EXPECT_EQ(idAt(board.pieces, p.square), p.id);
        }
    }

    board.play("d7d5");
    board.play("e4d5");
    EXPECT_EQ(idAt(board.pieces, sq("d5")), 12);
    EXPECT_EQ(board.pieces.size(), 31u);
    EXPECT_TRUE(std::none_of(board.pieces.begin(), board.pieces.end(), [](auto& p) { return p.id == 19; }));
    EXPECT_EQ(board.nextId, 32);
}

TEST(PiecePlacement, CastlingMovesKingAndRookWithTheirIds)
{
    // a1 R 0, e1 K 1, h1 R 2, a8 r 3, e8 k 4, h8 r 5
    Board board("r3k2r/8/8/8/8/8/8/R3K2R w KQkq - 0 1");
    board.play("e1g1");
    EXPECT_EQ(idAt(board.pieces, sq("g1")), 1);
    EXPECT_EQ(idAt(board.pieces, sq("f1")), 2);
    EXPECT_EQ(idAt(board.pieces, sq("a1")), 0);
    board.play("e8c8");
    EXPECT_EQ(idAt(board.pieces, sq("c8")), 4);
    EXPECT_EQ(idAt(board.pieces, sq("d8")), 3);
    EXPECT_EQ(board.nextId, 6);
}

TEST(PiecePlacement, EnPassantAndItsTakeBack)
{
    // e1 K 0, d5 p 1, e5 P 2, e8 k 3
    Board board("4k3/8/8/3pP3/8/8/8/4K3 w - d6 0 1");
    const Position before = board.position;
    board.play("e5d6");
    EXPECT_EQ(idAt(board.pieces, sq("d6")), 2);
    EXPECT_EQ(idAt(board.pieces, sq("d5")), std::nullopt);
    EXPECT_EQ(board.pieces.size(), 3u);

    board.show(before);
    EXPECT_EQ(idAt(board.pieces, sq("e5")), 2);
    // The captured pawn comes back as a new piece.
    EXPECT_EQ(idAt(board.pieces, sq("d5")), 4);
    EXPECT_EQ(board.nextId, 5);
}

TEST(PiecePlacement, PromotionWithCaptureAndItsTakeBackKeepThePawnsId)
{
    // a1 K 0, e7 P 1, d8 r 2, h8 k 3
    Board board("3r3k/4P3/8/8/8/8/8/K7 w - - 0 1");
    const Position before = board.position;
    board.play("e7d8q");
    EXPECT_EQ(idAt(board.pieces, sq("d8")), 1);
    EXPECT_EQ(board.pieces.size(), 3u);
    EXPECT_EQ(board.nextId, 4);

    board.show(before);
    EXPECT_EQ(idAt(board.pieces, sq("e7")), 1);
    EXPECT_EQ(board.pieces[1].piece, (Piece{PieceColor::white, PieceKind::pawn}));
    EXPECT_EQ(idAt(board.pieces, sq("d8")), 4);
    EXPECT_EQ(board.nextId, 5);
}

TEST(PiecePlacement, NearestOldPieceWinsAndTiesGoToTheEarliestInTheOldList)
{
    const Piece knight{PieceColor::white, PieceKind::knight};
    const Piece whiteKing{PieceColor::white, PieceKind::king};
    const Piece blackKing{PieceColor::black, PieceKind::king};
    // The knight on c1 holds the lower id although a1 comes first in square order.
    const std::vector<PlacedPiece> old{
        {2, knight, sq("c1")}, {5, whiteKing, sq("h1")}, {6, blackKing, sq("h8")}, {7, knight, sq("a1")}};
    int nextId = 8;

    // Both new squares are two steps from a1 and from c1: b3, the lower square, takes id 2.
    auto placed = PiecePlacement::update(old, Position::fromFen("7k/8/8/8/1N6/1N6/8/7K w - - 0 1"), nextId);
    EXPECT_EQ(idAt(placed, sq("b3")), 2);
    EXPECT_EQ(idAt(placed, sq("b4")), 7);
    EXPECT_EQ(nextId, 8);
    EXPECT_TRUE(sortedById(placed));

    // Without a tie the nearer one wins, whatever the list order: a2 is nearer to a1.
    nextId = 8;
    placed = PiecePlacement::update(old, Position::fromFen("7k/8/8/8/8/4N3/N7/7K w - - 0 1"), nextId);
    EXPECT_EQ(idAt(placed, sq("a2")), 7);
    EXPECT_EQ(idAt(placed, sq("e3")), 2);
}

TEST(PiecePlacement, StandingPiecesAreMatchedBeforeMovedOnes)
{
    // The knight from a1 lands on f3, next to the knight standing on g5: g5 keeps its own id even
    // though f3 comes first in square order and g5 is nearer to it.
    const Piece knight{PieceColor::white, PieceKind::knight};
    const std::vector<PlacedPiece> old{{0, knight, sq("a1")},
                                       {1, {PieceColor::white, PieceKind::king}, sq("h1")},
                                       {2, knight, sq("g5")},
                                       {3, {PieceColor::black, PieceKind::king}, sq("h8")}};
    int nextId = 4;
    const auto placed = PiecePlacement::update(old, Position::fromFen("7k/8/8/6N1/8/5N2/8/7K b - - 0 1"), nextId);
    EXPECT_EQ(idAt(placed, sq("g5")), 2);
    EXPECT_EQ(idAt(placed, sq("f3")), 0);
    EXPECT_EQ(nextId, 4);
}

TEST(PiecePlacement, PlacedPiecesCompareByAllFields)
{
    const PlacedPiece a{1, {PieceColor::white, PieceKind::rook}, sq("a1")};
    EXPECT_EQ(a, (PlacedPiece{1, {PieceColor::white, PieceKind::rook}, sq("a1")}));
    EXPECT_NE(a, (PlacedPiece{2, {PieceColor::white, PieceKind::rook}, sq("a1")}));
    EXPECT_NE(a, (PlacedPiece{1, {PieceColor::black, PieceKind::rook}, sq("a1")}));
    EXPECT_NE(a, (PlacedPiece{1, {PieceColor::white, PieceKind::rook}, sq("a2")}));
}

} // namespace
