/*
 * Checks how a game's moves become numbered list rows, first as plain data built from a Game, then
 * through a Qt list model that follows a live board. The model tests bind the list to a
 * BoardModel, play or undo moves on the board, and read the result back through roles and signal
 * spies. Rows come in two layouts: paired, with White and Black side by side, and per ply, with
 * one move in each row.
 */
#include "board/move_list_model.h"
#include "board_test_support.h"

#include <QSignalSpy>

#include <gtest/gtest.h>

using namespace tolvera;
using tolvera::test::mv;

namespace {

// Numbering and side to move come from the FEN, so a game can begin with Black at move 12. The
// moves are coordinate strings and must be playable in the given order.
Game played(std::string_view fen, std::initializer_list<std::string_view> moves)
{
    Game game(Position::fromFen(fen));
    for (auto m : moves)
        game.play(mv(m));
    return game;
}

TEST(MoveListRowsTest, RowsPairTheMovesUnderTheirNumbers)
{
    const std::string start(Position::startFEN);
    const std::string blackAt12 = "8/8/4k3/8/8/8/4P3/4K3 b - - 0 12";
    struct Case {
        Game game;
        std::vector<MoveListRow> rows;
    };
    // When Black moves first, the opening row keeps its number but has no White move: Kf7 sits
    // alone in row 12 and Kd2 opens row 13.
    const std::vector<Case> cases{
        {played(start, {}), {}},
        {played(start, {"e2e4", "e7e5", "g1f3"}), {{1, "e4", "e5"}, {2, "Nf3", std::nullopt}}},
        {played(start, {"e2e4", "e7e5"}), {{1, "e4", "e5"}}},
        {played(blackAt12, {"e6f7", "e1d2"}), {{12, std::nullopt, "Kf7"}, {13, "Kd2", std::nullopt}}},
        {played(blackAt12, {"e6f7"}), {{12, std::nullopt, "Kf7"}}},
        {played(blackAt12, {}), {}},
    };
    // The move count printed on failure narrows down the case, though some cases share a count.
    for (const Case& c : cases)
        EXPECT_EQ(moveListRows(c.game), c.rows) << c.game.sanMoves().size();
}

TEST(MoveListRowsTest, PlyRowsNumberEveryOtherPlyWhoeverMovedFirst)
{
    // In this layout the White field holds whichever move was played, so e5 lands there too.
    // Number 0 marks a ply that shows no number of its own.
    const std::vector<MoveListRow> fromStart{{1, "e4", std::nullopt}, {0, "e5", std::nullopt}, {2, "Nf3", std::nullopt}};
    EXPECT_EQ(plyRows(played(Position::startFEN, {"e2e4", "e7e5", "g1f3"})), fromStart);
    // The count starts at 1 and ignores the FEN's 12, unlike the paired rows.
    const std::vector<MoveListRow> blackFirst{{1, "Kf7", std::nullopt}, {0, "Kd2", std::nullopt}};
    EXPECT_EQ(plyRows(played("8/8/4k3/8/8/8/4P3/4K3 b - - 0 12", {"e6f7", "e1d2"})), blackFirst);
    EXPECT_TRUE(plyRows(Game()).empty());
}

TEST(MoveListModelTest, PerPlyRowsFollowTheBoard)
{
    BoardModel board(Game(), true, true);
    MoveListModel list;
    list.setBoard(&board);
    board.applyExternalMove(mv("e2e4"));
    board.applyExternalMove(mv("e7e5"));
    // Switching after two moves checks that existing rows are rebuilt: the single pair e4 e5 must
    // become two rows.
    list.setPerPly(true);
    ASSERT_EQ(list.rowCount(), 2);
    board.applyExternalMove(mv("g1f3"));
    ASSERT_EQ(list.rowCount(), 3);
    EXPECT_EQ(list.data(list.index(1), MoveListModel::NumberRole).toInt(), 0);
    EXPECT_EQ(list.data(list.index(1), MoveListModel::WhiteRole).toString(), "e5");
    EXPECT_EQ(list.data(list.index(2), MoveListModel::NumberRole).toInt(), 2);
    board.undo();
    EXPECT_EQ(list.rowCount(), 2);
    EXPECT_EQ(list.moveCount(), 2);
}

TEST(MoveListModelTest, FollowsTheBoardRowByRow)
{
    BoardModel board(Game(), true, true);
    MoveListModel list;
    // The spies are attached before setBoard, so the zero counts checked later also cover binding
    // to an empty board.
    QSignalSpy count(&list, &MoveListModel::moveCountChanged);
    QSignalSpy inserted(&list, &QAbstractItemModel::rowsInserted);
    QSignalSpy changed(&list, &QAbstractItemModel::dataChanged);
    QSignalSpy reset(&list, &QAbstractItemModel::modelReset);
    list.setBoard(&board);
    EXPECT_EQ(list.rowCount(), 0);
    EXPECT_EQ(count.count(), 0);

    board.applyExternalMove(mv("e2e4"));
    board.applyExternalMove(mv("e7e5"));
    board.applyExternalMove(mv("g1f3"));
    ASSERT_EQ(list.rowCount(), 2);
    EXPECT_EQ(count.count(), 3);
    // Three moves give two insertions, because e4 and Nf3 open rows while e5 only fills one.
    EXPECT_EQ(inserted.count(), 2);
    EXPECT_EQ(changed.count(), 1); // e5 filled in row 1
    EXPECT_EQ(list.data(list.index(0), MoveListModel::NumberRole).toInt(), 1);
    EXPECT_EQ(list.data(list.index(0), MoveListModel::BlackRole).toString(), "e5");
    EXPECT_EQ(list.data(list.index(1), MoveListModel::WhiteRole).toString(), "Nf3");
    EXPECT_EQ(list.data(list.index(1), MoveListModel::BlackRole).toString(), "");

    // A take-back changes the count, so the view follows the new last row.
    board.undo();
    // The first undo drops the Nf3 row; this one empties Black's half of a row that stays. Both
    // are counted, taking the total from 3 to 5.
    board.undo();
    EXPECT_EQ(list.rowCount(), 1);
    EXPECT_EQ(list.data(list.index(0), MoveListModel::BlackRole).toString(), "");
    EXPECT_EQ(count.count(), 5);
    EXPECT_EQ(reset.count(), 0);

    board.setGame(played("8/8/4k3/8/8/8/4P3/4K3 b - - 0 12", {"e6f7"}));
    ASSERT_EQ(list.rowCount(), 1);
    EXPECT_EQ(list.data(list.index(0), MoveListModel::NumberRole).toInt(), 12);
    EXPECT_EQ(list.data(list.index(0), MoveListModel::WhiteRole).toString(), "");
}

} // namespace
