/*
 * Drives a BoardModel through taps, outside moves, undo and game endings, and checks its state,
 * its change signals and its two outlets, the feedback events and the move hook. The tests build
 * their own boards, and those that watch the outlets attach recorders after the opening moves are
 * in place, so only the step under test is logged. Signal spies are likewise created just before
 * the step they count. State is read both through the C++ getters and through the property names a
 * view would use.
 */
#include "board/board_model.h"
#include "board/theme_settings.h"
#include "common/settings.h"
#include "board_test_support.h"

#include <QSignalSpy>
#include <QTemporaryDir>

using namespace tolvera;
using tolvera::test::gameFrom;
using tolvera::test::mv;
using tolvera::test::startWith;
using tolvera::test::RecordingFeedback;
using tolvera::test::sq;

namespace {

// With White alone playable, Black becomes the opponent. That is what makes waiting and premoves
// possible on these boards.
const PieceColorSet whiteOnly{PieceColor::white};

// A board with a recording receiver and a log of the move hook.
class BoardModelTest : public ::testing::Test {
protected:
    // Call it after the board is built. The hook captures the fixture, which outlives the boards
    // because they are locals of the test body.
    void attach(BoardModel& board)
    {
        board.setFeedback(feedback);
        board.setOnMove([this](const Move& m, const std::string& san) { hooked.emplace_back(m, san); });
    }

    // The fixture keeps its own reference, so the receiver lives through the whole test and its
    // events can be read afterwards.
    std::shared_ptr<RecordingFeedback> feedback = std::make_shared<RecordingFeedback>();
    std::vector<std::pair<Move, std::string>> hooked;
};

TEST_F(BoardModelTest, NewBoardOnTheStartPosition)
{
    BoardModel board(Game(), true, true);
    ASSERT_EQ(board.pieces().size(), 32u);
    // Ids are handed out from 0 in square order, a1 first and h8 last. With 32 pieces the next
    // free id is 32.
    EXPECT_EQ(board.pieces().front().id, 0);
    EXPECT_EQ(board.pieces().front().square, sq("a1"));
    EXPECT_EQ(board.pieces().back().id, 31);
    EXPECT_EQ(board.pieces().back().square, sq("h8"));
    EXPECT_EQ(board.nextPieceId(), 32);
    EXPECT_EQ(board.orientation(), PieceColor::white);
    EXPECT_EQ(board.interactiveSides(), PieceColorSet::both());
    EXPECT_FALSE(board.selectedSquare());
    EXPECT_FALSE(board.pendingPromotion());
    EXPECT_FALSE(board.premove());
    EXPECT_FALSE(board.lastMove());
    EXPECT_FALSE(board.checkedKingSquare());
}

TEST_F(BoardModelTest, StartsFromTheStoredBoardSettings)
{
    QTemporaryDir dir;
    Settings settings(dir.filePath("settings.ini"));
    ThemeSettings themeSettings(settings);
    {
        // No settings are stored yet, so both flags come from the defaults, which are on.
        BoardModel board(Game(), themeSettings);
        EXPECT_TRUE(board.showsLegalMoves());
        EXPECT_TRUE(board.isPremoveEnabled());
    }
    themeSettings.setShowsLegalMoves(false);
    themeSettings.setPremoveEnabled(false);
    BoardModel board(Game(), themeSettings);
    EXPECT_FALSE(board.showsLegalMoves());
    EXPECT_FALSE(board.isPremoveEnabled());
    // Read once: later changes reach the board only through its own fields.
    themeSettings.setPremoveEnabled(true);
    EXPECT_FALSE(board.isPremoveEnabled());
}

TEST_F(BoardModelTest, FieldsNotifyOnlyOnARealChange)
{
    BoardModel board(Game(), true, true);
    QSignalSpy orientation(&board, &BoardModel::orientationChanged);
    QSignalSpy sides(&board, &BoardModel::interactiveSidesChanged);
    QSignalSpy waiting(&board, &BoardModel::isWaitingForOpponentChanged);
    QSignalSpy hints(&board, &BoardModel::showsLegalMovesChanged);
    QSignalSpy premoves(&board, &BoardModel::isPremoveEnabledChanged);
    QSignalSpy selected(&board, &BoardModel::selectedSquareChanged);

    // Each setter receives the value the field already has. The order inside a side set does not
    // matter, and through the properties White is 0 and both sides together are 3.
    board.setOrientation(PieceColor::white);
    board.setInteractiveSides({PieceColor::black, PieceColor::white});
    board.setShowsLegalMoves(true);
    board.setPremoveEnabled(true);
    board.setProperty("orientation", 0);
    board.setProperty("interactiveSides", 3);
    // Counts cannot be negative, so a sum of zero proves that each of the five signals stayed
    // silent.
    EXPECT_EQ(orientation.count() + sides.count() + waiting.count() + hints.count() + premoves.count(), 0);

    board.setInteractiveSides(whiteOnly);
    EXPECT_EQ(sides.count(), 1);
    // Whether the board waits depends on the playable sides, so a change of sides sends this
    // signal too.
    EXPECT_EQ(waiting.count(), 1);
    board.setShowsLegalMoves(false);
    board.setPremoveEnabled(false);
    EXPECT_EQ(hints.count(), 1);
    EXPECT_EQ(premoves.count(), 1);

    // The first tap selects e2 and the second clears it, which makes two changes. The tap on empty
    // e5 leaves the selection empty and sends nothing.
    board.handleTap(sq("e2"));
    board.handleTap(sq("e2"));
    board.handleTap(sq("e5")); // nothing selected stays nothing selected
    EXPECT_EQ(selected.count(), 2);

    // A flip is always a change.
    board.flip();
    board.flip();
    EXPECT_EQ(orientation.count(), 2);
    EXPECT_EQ(board.orientation(), PieceColor::white);
    EXPECT_EQ(board.property("orientation").toInt(), 0);
}

// Setting a game always announces the game, but pieces are compared first. Views that track pieces
// by id therefore see no change and have nothing to animate.
TEST_F(BoardModelTest, SettingTheSameGameNotifiesTheGameButKeepsEveryIdentity)
{
    BoardModel board(startWith({"e2e4", "e7e5"}), true, true);
    const auto pieces = board.pieces();
    QSignalSpy game(&board, &BoardModel::gameChanged);
    QSignalSpy placed(&board, &BoardModel::piecesChanged);
    board.setGame(board.game());
    EXPECT_EQ(game.count(), 1);
    EXPECT_EQ(placed.count(), 0);
    EXPECT_EQ(board.pieces(), pieces);
}

TEST_F(BoardModelTest, OutsideMoveKeepsIdentitiesAndReportsTheMove)
{
    BoardModel board(Game(), true, true);
    attach(board);
    const auto before = board.pieces();
    // A selection is made first so that the outside move has something to clear.
    board.handleTap(sq("g1"));
    ASSERT_EQ(board.selectedSquare(), sq("g1"));
    QSignalSpy game(&board, &BoardModel::gameChanged);
    QSignalSpy placed(&board, &BoardModel::piecesChanged);

    board.applyExternalMove(mv("e2e4"));

    EXPECT_EQ(game.count(), 1);
    EXPECT_EQ(placed.count(), 1);
    EXPECT_FALSE(board.selectedSquare());
    for (std::size_t i = 0; i < before.size(); ++i) {
        EXPECT_EQ(board.pieces()[i].id, before[i].id);
        // Index 12 is the pawn from e2: a1 to h1 take 0 to 7 and a2 starts at 8. It keeps its
        // place in the list and its id, and only its square changes.
        EXPECT_EQ(board.pieces()[i].square, i == 12 ? sq("e4") : before[i].square);
    }
    EXPECT_EQ(feedback->events, std::vector<BoardEvent>{BoardEvent::move});
    ASSERT_EQ(hooked.size(), 1u);
    EXPECT_EQ(hooked[0].first, mv("e2e4"));
    EXPECT_EQ(hooked[0].second, "e4");
    EXPECT_EQ(board.lastMove(), mv("e2e4"));
    EXPECT_EQ(board.property("lastMoveTo").toInt(), sq("e4").index());
}

TEST_F(BoardModelTest, OutsidePromotionNeedsItsKind)
{
    BoardModel board(gameFrom("8/P6k/8/8/8/8/8/K7 w - - 0 1"), true, true);
    attach(board);
    // A try block is used instead of EXPECT_THROW because the error's kind and move are checked
    // too. FAIL() is reached only if nothing was thrown.
    try {
        board.applyExternalMove(mv("a7a8"));
        FAIL() << "an incomplete promotion was played";
    } catch (const GameError& error) {
        EXPECT_EQ(error.kind(), GameError::Kind::illegalMove);
        EXPECT_EQ(error.move(), mv("a7a8"));
    }
    // The refused move leaves no trace: the game is unchanged and no event went out, so the caller
    // can retry with a piece kind.
    EXPECT_TRUE(board.game().moves().empty());
    EXPECT_TRUE(feedback->events.empty());

    board.applyExternalMove(mv("a7a8q"));
    EXPECT_EQ(board.game().moves().size(), 1u);
    // A promotion sends its own event in place of the plain move. The queen on a8 does not attack
    // the king on h7, so check plays no part.
    EXPECT_EQ(feedback->events, std::vector<BoardEvent>{BoardEvent::promotion});
}

TEST_F(BoardModelTest, MatingMoveSendsItsEventThenGameOverThenCallsTheHook)
{
    BoardModel board(startWith({"f2f3", "e7e5", "g2g4"}), true, true);
    std::vector<std::string> log;
    // Events and hook calls go into one shared log. The fixture's two separate records could not
    // show which of them came first.
    struct Logger final : BoardFeedback {
        std::vector<std::string>* log;
        void handle(BoardEvent e) override { log->push_back(e == BoardEvent::gameOver ? "gameOver" : "event"); }
    };
    auto logger = std::make_shared<Logger>();
    logger->log = &log;
    board.setFeedback(logger);
    board.setOnMove([&](const Move&, const std::string& san) { log.push_back("hook " + san); });

    board.applyExternalMove(mv("d8h4"));
    EXPECT_EQ(log, (std::vector<std::string>{"event", "gameOver", "hook Qh4#"}));
    EXPECT_TRUE(board.game().isOver());
    EXPECT_EQ(board.checkedKingSquare(), sq("e1"));
    EXPECT_EQ(board.property("checkedKingSquare").toInt(), sq("e1").index());
}

TEST_F(BoardModelTest, ResignationEndsTheGameOnceWithoutTouchingThePieces)
{
    BoardModel board(startWith({"e2e4"}), true, true);
    attach(board);
    // Black is to move and only White is playable, so the taps on d2 and d4 store a premove and
    // the tap on g1 then selects a knight. Resigning has both to clear.
    board.setInteractiveSides(whiteOnly);
    board.handleTap(sq("d2"));
    board.handleTap(sq("d4"));
    board.handleTap(sq("g1"));
    ASSERT_TRUE(board.premove());
    ASSERT_TRUE(board.selectedSquare());
    QSignalSpy game(&board, &BoardModel::gameChanged);
    QSignalSpy placed(&board, &BoardModel::piecesChanged);

    board.resign(PieceColor::white);
    EXPECT_EQ(board.game().outcome(), (GameOutcome{GameResult::blackWins, GameTermination::resignation}));
    EXPECT_EQ(feedback->events, std::vector<BoardEvent>{BoardEvent::gameOver});
    EXPECT_FALSE(board.premove());
    EXPECT_FALSE(board.selectedSquare());
    EXPECT_FALSE(board.pendingPromotion());
    EXPECT_EQ(game.count(), 1);
    EXPECT_EQ(placed.count(), 0);
    // The hook reports moves only, so a resignation reaches listeners through the event and the
    // game signal.
    EXPECT_TRUE(hooked.empty());

    // A finished game keeps its first outcome. Later endings are ignored without an error, an
    // event or a signal.
    board.resign(PieceColor::black);
    board.agreeDraw();
    EXPECT_EQ(board.game().outcome(), (GameOutcome{GameResult::blackWins, GameTermination::resignation}));
    EXPECT_EQ(feedback->events.size(), 1u);
    EXPECT_EQ(game.count(), 1);

    // A move that would be legal in the final position is not played, and not an error.
    EXPECT_NO_THROW(board.applyExternalMove(mv("e7e5")));
    EXPECT_EQ(board.game().moves().size(), 1u);
    EXPECT_TRUE(hooked.empty());
}

TEST_F(BoardModelTest, EndingsByAgreementAndOnTime)
{
    // White has a bare king and cannot mate, so Black's flag fall gives a draw although Black has
    // four pawns. From the full start position the same call is a win for White.
    BoardModel bare(gameFrom("4k3/pppp4/8/8/8/8/8/4K3 w - - 0 1"), true, true);
    bare.flagTimeout(PieceColor::black);
    EXPECT_EQ(bare.game().outcome(), (GameOutcome{GameResult::draw, GameTermination::timeoutVsInsufficientMaterial}));

    BoardModel full(Game(), true, true);
    full.flagTimeout(PieceColor::black);
    EXPECT_EQ(full.game().outcome(), (GameOutcome{GameResult::whiteWins, GameTermination::timeout}));

    BoardModel agreed(Game(), true, true);
    agreed.agreeDraw();
    EXPECT_EQ(agreed.game().outcome(), (GameOutcome{GameResult::draw, GameTermination::agreement}));
}

TEST_F(BoardModelTest, UndoWithoutMovesChangesNoPiece)
{
    BoardModel board(Game(), true, true);
    board.handleTap(sq("e2"));
    const auto pieces = board.pieces();
    QSignalSpy placed(&board, &BoardModel::piecesChanged);
    // With nothing to take back, undo must not act as a position change, which would have cleared
    // the selection.
    board.undo();
    // The selected pawn is still there to move.
    EXPECT_EQ(board.selectedSquare(), sq("e2"));
    EXPECT_EQ(board.pieces(), pieces);
    EXPECT_EQ(placed.count(), 0);
    EXPECT_TRUE(board.game().moves().empty());
}

TEST_F(BoardModelTest, UndoAfterMateReopensTheGame)
{
    BoardModel board(startWith({"f2f3", "e7e5", "g2g4", "d8h4"}), true, true);
    attach(board);
    board.setInteractiveSides(whiteOnly);
    // The game is over, so the board neither waits nor lets a piece be selected, although White is
    // nominally to move.
    EXPECT_FALSE(board.isWaitingForOpponent());
    EXPECT_FALSE(board.canSelect(sq("e1")));

    // Undo takes back one single move. Removing the mate puts Black to move, so the board waits;
    // removing g2g4 as well gives White the turn and e2 can be selected again.
    board.undo();
    EXPECT_FALSE(board.game().isOver());
    EXPECT_TRUE(board.isWaitingForOpponent());
    board.undo();
    EXPECT_TRUE(board.canSelect(sq("e2")));
    board.handleTap(sq("e2"));
    EXPECT_EQ(board.selectedSquare(), sq("e2"));
    // Taking moves back sends no event and does not call the hook. Both report only what is newly
    // played.
    EXPECT_TRUE(feedback->events.empty());
    EXPECT_TRUE(hooked.empty());
}

TEST_F(BoardModelTest, WaitingForOpponentOnlyWhileTheOtherSideIsToMove)
{
    BoardModel board(startWith({"e2e4"}), true, true);
    EXPECT_FALSE(board.isWaitingForOpponent());
    // With no playable side there is no opponent to wait for, as when a board is only watched.
    board.setInteractiveSides({});
    EXPECT_FALSE(board.isWaitingForOpponent());
    board.setInteractiveSides(whiteOnly);
    EXPECT_TRUE(board.isWaitingForOpponent());
    EXPECT_TRUE(board.property("isWaitingForOpponent").toBool());
    board.setInteractiveSides({PieceColor::black});
    EXPECT_FALSE(board.isWaitingForOpponent());
    board.setInteractiveSides(whiteOnly);
    // Black is still the side to move, but a finished game has nothing left to wait for.
    board.resign(PieceColor::black);
    EXPECT_FALSE(board.isWaitingForOpponent());
}

TEST_F(BoardModelTest, AReleasedReceiverSilencesTheBoard)
{
    BoardModel board(Game(), true, true);
    {
        // The test's only reference to the receiver ends with this block. The move and the
        // resignation afterwards must still go through without it.
        auto gone = std::make_shared<RecordingFeedback>();
        board.setFeedback(gone);
    }
    board.applyExternalMove(mv("e2e4"));
    board.resign(PieceColor::white);
    EXPECT_TRUE(board.game().isOver());
}

TEST_F(BoardModelTest, ViewPropertiesDescribeTheBoard)
{
    BoardModel board(Game(), true, true);
    const QVariantList pieces = board.property("pieces").toList();
    ASSERT_EQ(pieces.size(), 32);
    const auto first = pieces.front().value<PlacedPiece>();
    EXPECT_EQ(first.id, 0);
    EXPECT_EQ(first.fenLetterText(), "R");
    // Properties give plain numbers, so "no square" is -1, which cannot clash with the indexes 0
    // to 63. A missing premove is an invalid QVariant instead.
    EXPECT_EQ(board.property("selectedSquare").toInt(), -1);
    EXPECT_FALSE(board.property("premove").isValid());
    EXPECT_EQ(board.property("lastMoveFrom").toInt(), -1);
    // Index 12 is e2, counted from a1 = 0 along each rank. Its targets are 20 and 28, one and two
    // ranks of eight further: e3 and e4.
    board.handleTap(12);
    EXPECT_EQ(board.property("selectedSquare").toInt(), 12);
    EXPECT_EQ(board.property("targets").value<QList<int>>(), (QList<int>{20, 28}));
    // Indexes outside 0 to 63 are ignored. They do not count as a tap beside the piece, so the
    // selection stays.
    board.handleTap(-1);
    board.handleTap(64);
    EXPECT_EQ(board.property("selectedSquare").toInt(), 12);
}

} // namespace
