/*
 * Exercises the import panel and the review board of one analysis screen with no fetcher, so games
 * come from text, files, the clipboard and moves on the board, not from the network. Text handed
 * to the panel is sorted into blank, link or PGN; a PGN that parses becomes the loaded game the
 * board steps through, and one that fails leaves the earlier game in place. The phase and failure
 * message are read from the panel, the names, ply and position from the board. Within a test the
 * steps share one screen, so many expectations rest on what an earlier call left loaded.
 */
#include "app/analysis/analysis_screen_controller.h"
#include "app/analysis/imported_text.h"
#include "common/language.h"
#include "core/pgn.h"

#include <QClipboard>
#include <QFile>
#include <QGuiApplication>
#include <QSignalSpy>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace tolvera;
using Phase = GameImportController::Phase;
using Kind = GameImportError::Kind;

namespace {

// The PGN texts the importer's own tests hold.
const char* const clubGame = "[Event \"Club\"]\n[Date \"2024.05.??\"]\n[White \"Ann\"]\n[WhiteElo \"1500\"]\n"
                             "[Black \"?\"]\n[BlackElo \"?\"]\n[Variant \"From Position\"]\n\n"
                             "1. e4 e5 2. Qh5 Nc6 3. Bc4 Nf6 4. Qxf7# 1-0";
const char* const casualGame = "[Event \"Casual\"]\n[White \"Ann\"]\n[Black \"Bo\"]\n\n1. e4 e5 2. Nf3 *\n";

// One review-mode screen that starts with no text and no earlier failure. The two references point
// into the screen, so it must stay declared before them: members are initialised in declaration
// order.
struct Screen {
    Screen() : screen(GameImporter(nullptr, ImportServers::defaults()), AnalysisScreenController::Mode::Review, {}, std::nullopt) {}

    AnalysisScreenController screen;
    GameImportController& panel = *screen.importPanel();
    AnalysisBoardController& board = *screen.reviewBoard();
};

// A catalogue text as the interface shows it now.
QString shown(const char* key)
{
    return qtr(key);
}

// Lets Opening do the splitting, so an expected line is written as bare SAN without move numbers:
// "e4 e5 Nf3" becomes three entries.
std::vector<std::string> split(const std::string& text)
{
    return Opening{"", "", text}.sanMoves();
}

// The file is closed, and its bytes flushed, when the local QFile goes out of scope, so the
// returned path is ready to be read. The check is an EXPECT because ASSERT macros need a function
// that returns void.
QString writeFile(const QTemporaryDir& dir, const char* name, const QByteArray& bytes)
{
    QFile file(dir.filePath(QString::fromLatin1(name)));
    EXPECT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
    return file.fileName();
}

} // namespace

TEST(GameImportPanel, HeldFixturesLoadIntoTheBoard)
{
    Screen s;
    s.panel.setText(clubGame);
    ASSERT_EQ(s.panel.phase(), Phase::Idle) << s.panel.failureMessage().toStdString();
    EXPECT_TRUE(s.board.hasLoadedGame());
    EXPECT_EQ(s.board.whiteName(), "Ann");
    EXPECT_EQ(s.board.whiteRating(), 1500);
    // A question mark is kept as a name but counts as no rating. A missing name tag is different:
    // the board then shows the word for the side.
    EXPECT_EQ(s.board.blackName(), "?");
    EXPECT_FALSE(s.board.hasBlackRating());
    EXPECT_EQ(s.board.loadedEvent(), "Club");
    // Four white moves and three black ones make 7 plies. Loading leaves the board at the last of
    // them, and since 7 is odd the label reads "4." rather than "4...".
    EXPECT_EQ(s.board.loadedMoveCount(), 7);
    EXPECT_EQ(s.board.resultText(), "1-0");
    EXPECT_EQ(s.board.currentPly(), 7);
    EXPECT_EQ(s.board.plyLabel(), "4. Qxf7#  (7 / 7)");
    EXPECT_TRUE(s.board.board()->position().isCheckmate());
    EXPECT_FALSE(s.board.canGoForward());
    EXPECT_TRUE(s.board.canGoBack());

    // Loading over a loaded game needs no clearing first. The result "*" stands for an unfinished
    // game and is shown as empty text.
    s.panel.setText(casualGame);
    EXPECT_EQ(s.board.blackName(), "Bo");
    EXPECT_EQ(s.board.resultText(), "");
    EXPECT_EQ(s.board.board()->game().sanMoves(), split("e4 e5 Nf3"));
}

TEST(GameImportPanel, FailuresNameTheFaultAndKeepTheLoadedGame)
{
    struct Case {
        const char* text;
        QString message;
    };
    // The number in an illegal-move message is the move number, not the ply: Ke3 is the third ply
    // of its text but is reported for move 2. In the last case the tag has no closing bracket, so
    // the rest of the text is quoted as part of it, with the line break turned into a space.
    const Case cases[] = {
        {"hello", GameImportError(Kind::noMoves).description()},
        {"[Event \"x\"]\n\n*", GameImportError(Kind::noMoves).description()},
        {"1. e4 e5 2. Ke3", qtr("{0}-yurişda xato: «{1}» bu pozitsiyada mumkin emas.", 2, "Ke3")},
        {"1. e5", qtr("{0}-yurişda xato: «{1}» bu pozitsiyada mumkin emas.", 1, "e5")},
        {"[Variant \"Chess960\"]\n\n1. e4", GameImportError(Kind::unsupportedVariant, "Chess960").description()},
        {"[FEN \"nonsense\"]\n\n1. e4", qtr("PGN'dagi boşlanğiç pozitsiya (FEN) notoğri.")},
        {"[White \"Ann\"\n1. e4", qtr("PGN tegi noto'g'ri: [{0}]", "White \"Ann\" 1. e4")},
    };
    for (const Case& c : cases) {
        // A new screen for each case, with a good game loaded first. The 3 plies checked below can
        // then only come from that game and not from an earlier case.
        Screen s;
        s.panel.setText(casualGame);
        s.panel.setText(QString::fromUtf8(c.text));
        EXPECT_EQ(s.panel.phase(), Phase::Failed) << c.text;
        EXPECT_EQ(s.panel.failureMessage(), c.message) << c.text;
        EXPECT_EQ(s.board.loadedMoveCount(), 3) << c.text;
        EXPECT_EQ(s.board.currentPly(), 3) << c.text;
    }
}

TEST(GameImportPanel, PlayersRatingsAndBlankText)
{
    Screen s;
    // Both name tags are missing, so the board falls back to the words for the two sides. The plus
    // sign in front of a rating is accepted.
    s.panel.setText("[WhiteElo \"+2100\"]\n[BlackElo \"?\"]\n\n1. d4 d5");
    EXPECT_EQ(s.board.whiteName(), shown("Oq"));
    EXPECT_EQ(s.board.blackName(), shown("Qora"));
    EXPECT_EQ(s.board.whiteRating(), 2100);
    EXPECT_FALSE(s.board.hasBlackRating());
    // The whole tag has to be one integer that fits an int: a second sign or an inner space spoils
    // it, and 3000000000 is above the 32-bit maximum of 2147483647. A negative number passes, as
    // no range is applied to ratings.
    for (const auto& [tag, rating] : std::vector<std::pair<const char*, std::optional<int>>>{
             {"1500", 1500}, {"-5", -5}, {"", std::nullopt}, {"?", std::nullopt}, {"+-3", std::nullopt},
             {"15 00", std::nullopt}, {"99999999999999999999", std::nullopt}, {"3000000000", std::nullopt}})
        EXPECT_EQ(ImportedText::ratingTag(std::string(tag)), rating) << tag;

    // Blank text is not a failure. It unloads the game and empties the board, where text that
    // fails to parse would leave both alone.
    s.panel.setText(" \n\t ");
    EXPECT_FALSE(s.board.hasLoadedGame());
    EXPECT_EQ(s.board.currentPly(), 0);
    EXPECT_TRUE(s.board.board()->game().moves().empty());
    EXPECT_EQ(s.panel.phase(), Phase::Idle);
}

TEST(GameImportPanel, OnlyASingleTokenIsALink)
{
    const ImportServers servers = ImportServers::defaults();
    // Surrounding spaces and the case of the scheme and host do not matter, and a known host needs
    // no scheme. A full address on an unknown host is still a link here; it is turned down only
    // when the import is started.
    for (const char* link : {"https://lichess.org/AbCd1234", "  HTTPS://LICHESS.ORG/ABCD1234 \n", "lichess.org/AbCd1234",
                             "http://example.com/x"})
        EXPECT_TRUE(ImportedText::isGameLink(link, servers)) << link;
    // A host without a path is no link, and neither is an address with other words around it.
    for (const char* text : {"", "1. e4 e5", "lichess.org", "see https://lichess.org/AbCd1234",
                             "[Site \"https://lichess.org/AbCd1234\"]\n\n1. e4 e5"})
        EXPECT_FALSE(ImportedText::isGameLink(text, servers)) << text;

    // A game exported with its address in the Site tag is PGN and loads.
    Screen s;
    s.panel.setText("[Site \"https://lichess.org/AbCd1234\"]\n[White \"Ann\"]\n\n1. e4 e5 2. Nf3 *");
    EXPECT_FALSE(s.panel.isGameLink());
    EXPECT_EQ(s.board.loadedMoveCount(), 3);

    // A link clears the loaded game but leaves the board and its ply.
    s.panel.setText("https://lichess.org/AbCd1234");
    EXPECT_TRUE(s.panel.isGameLink());
    EXPECT_FALSE(s.board.hasLoadedGame());
    EXPECT_EQ(s.board.currentPly(), 3);
    EXPECT_EQ(s.board.board()->game().moves().size(), 3u);
    EXPECT_TRUE(s.panel.canAnalyze());
}

TEST(GameImportPanel, OversizedAndInvalidInputIsRefusedWithAReason)
{
    Screen s;
    s.panel.setText(casualGame);
    // Without its trailing spaces this would be a valid game. It goes over the limit by exactly
    // the length of that game, so the refusal shows that the size is judged before the text is
    // trimmed or parsed.
    const QString big = QString(casualGame) + QString(ImportedText::maxBytes, u' ');
    const QString tooLarge = shown("Matn juda katta (ko'pi bilan 512 KB).");

    // A refused paste leaves the editor's text as it was, unlike the direct edit below, which
    // keeps the oversized text and only reports it.
    s.panel.pasteText(big);
    EXPECT_EQ(s.panel.text(), casualGame);
    EXPECT_EQ(s.panel.failureMessage(), tooLarge);

    s.panel.setText(big); // typed or pasted into the editor directly: kept, not read
    EXPECT_EQ(s.panel.failureMessage(), tooLarge);
    EXPECT_EQ(s.board.loadedMoveCount(), 3);
    EXPECT_FALSE(s.panel.isGameLink());

    // Multi-byte text counts in bytes, not characters.
    s.panel.pasteText(QString(ImportedText::maxBytes / 2 + 1, QChar(0x0416)));
    // U+0416 takes two bytes in UTF-8, so half the limit plus one characters come to two bytes
    // over an even limit, although the character count is far below it.
    EXPECT_EQ(s.panel.failureMessage(), tooLarge);

    // A high surrogate without its partner cannot be encoded as UTF-8, so the text is refused even
    // though the game in front of it is fine.
    s.panel.pasteText(QString(casualGame) + QChar(0xD800));
    EXPECT_EQ(s.panel.failureMessage(), shown("Matnda yaroqsiz belgilar bor."));

    QTemporaryDir dir;
    // Empties the panel so that the checks below can tell that a refused file leaves neither text
    // nor a game behind.
    s.panel.setText({});
    // The byte F6 is a letter in Latin-1 but cannot occur in UTF-8.
    s.panel.openFile(QUrl::fromLocalFile(writeFile(dir, "latin1.pgn", "[White \"J\xF6rg\"]\n\n1. e4 *")));
    EXPECT_EQ(s.panel.failureMessage(), shown("Fayl UTF-8 matni emas."));
    EXPECT_TRUE(s.panel.text().isEmpty());
    // One byte over the limit, the smallest size that must be refused.
    s.panel.openFile(QUrl::fromLocalFile(writeFile(dir, "big.pgn", QByteArray(ImportedText::maxBytes + 1, ' '))));
    EXPECT_EQ(s.panel.failureMessage(), shown("Fayl juda katta (ko'pi bilan 512 KB)."));
    s.panel.openFile(QUrl::fromLocalFile(dir.filePath("missing.pgn")));
    EXPECT_EQ(s.panel.failureMessage(), shown("Faylni o'qib bo'lmadi."));
    // A directory and, below it, a remote URL end in the same message as a missing file: a file
    // has to be local and readable.
    s.panel.openFile(QUrl::fromLocalFile(dir.path()));
    EXPECT_EQ(s.panel.failureMessage(), shown("Faylni o'qib bo'lmadi."));
    s.panel.openFile(QUrl("https://lichess.org/AbCd1234.pgn"));
    EXPECT_EQ(s.panel.failureMessage(), shown("Faylni o'qib bo'lmadi."));
    EXPECT_TRUE(s.panel.text().isEmpty());
    EXPECT_FALSE(s.board.hasLoadedGame());

    // The leading byte order mark has to be dropped before parsing, and the two bytes C3 B6 are
    // read as one letter. Success also takes the panel out of the failed phase the earlier files
    // left it in.
    s.panel.openFile(QUrl::fromLocalFile(writeFile(dir, "good.pgn", "\xEF\xBB\xBF[White \"J\xC3\xB6rg\"]\n\n1. e4 *")));
    EXPECT_EQ(s.panel.phase(), Phase::Idle);
    EXPECT_EQ(s.board.whiteName(), QString::fromUtf8("J\xC3\xB6rg"));
}

TEST(GameImportPanel, ClipboardPasteAndClear)
{
    Screen s;
    // The clipboard belongs to the application and not to the screen, so whatever it held before
    // must go first. Pasting from an empty one is no failure.
    QGuiApplication::clipboard()->clear();
    s.panel.pasteFromClipboard();
    EXPECT_TRUE(s.panel.text().isEmpty());
    EXPECT_EQ(s.panel.phase(), Phase::Idle);

    QGuiApplication::clipboard()->setText(casualGame);
    s.panel.pasteFromClipboard();
    EXPECT_EQ(s.panel.text(), casualGame);
    EXPECT_EQ(s.board.loadedMoveCount(), 3);
    EXPECT_TRUE(s.panel.hasText());

    s.panel.clearText();
    EXPECT_FALSE(s.panel.hasText());
    EXPECT_FALSE(s.board.hasLoadedGame());
    EXPECT_TRUE(s.board.board()->game().moves().empty());
}

TEST(AnalysisReviewBoard, StepsWalkTheLoadedGameOrTheBoardLine)
{
    Screen s;
    EXPECT_EQ(s.board.plyLabel(), shown("Boshlang'ich pozitsiya"));
    EXPECT_FALSE(s.board.canGoBack());
    EXPECT_FALSE(s.board.canGoForward());
    s.board.goToEnd(); // nothing to walk
    EXPECT_EQ(s.board.currentPly(), 0);

    s.panel.setText(clubGame);
    // Plies outside the game are clamped: -3 becomes 0 here and 1000 becomes 7 further down.
    s.board.goToPly(-3);
    EXPECT_EQ(s.board.currentPly(), 0);
    EXPECT_EQ(s.board.plyLabel(), shown("Boshlang'ich pozitsiya"));
    EXPECT_EQ(s.board.board()->position(), Position::start());
    // The move number is (ply + 1) / 2, rounded down, with "..." after Black's moves: ply 1 gives
    // "1." and ply 2 gives "1...".
    s.board.stepForward();
    EXPECT_EQ(s.board.plyLabel(), "1. e4  (1 / 7)");
    s.board.stepForward();
    EXPECT_EQ(s.board.plyLabel(), "1... e5  (2 / 7)");
    s.board.goToPly(1000);
    EXPECT_EQ(s.board.currentPly(), 7);

    // Moves played by hand on top of a loaded game are dropped at the next step.
    s.board.goToPly(2);
    // The ply belongs to the loaded game, so a move by hand does not advance it. The next step
    // goes to ply 3 of the loaded game, which puts Qh5 where Nf3 was.
    s.board.board()->applyExternalMove(s.board.board()->position().parseSan("Nf3"));
    EXPECT_EQ(s.board.currentPly(), 2);
    s.board.stepForward();
    EXPECT_EQ(s.board.board()->game().sanMoves(), split("e4 e5 Qh5"));

    // Without a loaded game the board's own line is the source.
    s.panel.clearText();
    // Each SAN is parsed against the position the previous move left, so the position must be
    // fetched anew in every round.
    for (const char* san : {"d4", "d5", "c4", "e6"})
        s.board.board()->applyExternalMove(s.board.board()->position().parseSan(san));
    EXPECT_EQ(s.board.plyLabel(), shown("4 ta yurish qilingan"));
    // Moves by hand do not move the ply, so four of them still leave it at 0, with steps only
    // forward. The label counts the moves instead.
    EXPECT_EQ(s.board.currentPly(), 0);
    EXPECT_FALSE(s.board.canGoBack());
    EXPECT_TRUE(s.board.canGoForward());
    s.board.goToEnd();
    EXPECT_EQ(s.board.currentPly(), 4);
    // Here the board's line is its own source, so stepping back removes the last move for good and
    // leaves nothing to step forward to.
    s.board.stepBack();
    EXPECT_EQ(s.board.board()->game().moves().size(), 3u);
    EXPECT_FALSE(s.board.canGoForward());

    // The orientation belongs to the board and not to the game, so a newly loaded game must not
    // turn it back.
    s.board.flip();
    EXPECT_EQ(s.board.board()->orientation(), PieceColor::black);
    s.panel.setText(casualGame);
    EXPECT_EQ(s.board.board()->orientation(), PieceColor::black);
}

TEST(AnalysisReviewBoard, ReplayGoesOnPastAClaimableRepetition)
{
    Screen s;
    // The starting position occurs at plies 0, 4 and 8, so a draw could be claimed before e4 is
    // played. Replay has to go on to all 10 plies.
    s.panel.setText("1. Nf3 Nf6 2. Ng1 Ng8 3. Nf3 Nf6 4. Ng1 Ng8 5. e4 e5");
    ASSERT_EQ(s.panel.phase(), Phase::Idle) << s.panel.failureMessage().toStdString();
    s.board.goToPly(0);
    s.board.goToEnd();
    EXPECT_EQ(s.board.board()->game().moves().size(), 10u);
    EXPECT_EQ(s.board.board()->game().sanMoves().back(), "e5");
}

TEST(GameImportPanel, AnalyseHandsOverTheLoadedGameOrTheBoardLine)
{
    Screen s;
    QSignalSpy requests(&s.screen, &AnalysisScreenController::reviewRequested);
    EXPECT_FALSE(s.panel.canAnalyze());
    s.panel.analyze();
    EXPECT_EQ(requests.count(), 0);

    s.panel.setText(clubGame);
    // The panel is now in the failed phase, yet analysis stays available, because it depends on
    // the loaded game and not on the last text.
    s.panel.setText("1. e4 e5 2. Ke3"); // fails: the club game stays loaded and is what is reviewed
    ASSERT_TRUE(s.panel.canAnalyze());
    s.panel.analyze();
    ASSERT_EQ(requests.count(), 1);
    ReviewHandOff handOff = requests.takeFirst().at(0).value<ReviewHandOff>();
    EXPECT_EQ(handOff.origin, ReviewHandOff::Origin::imported);
    EXPECT_EQ(handOff.caption, QString::fromUtf8("PGN \u00B7 2024.05.??"));
    EXPECT_EQ(handOff.white, (PlayerInfo{"Ann", 1500}));
    EXPECT_EQ(handOff.game.moves().size(), 7u);
    ASSERT_TRUE(handOff.imported);
    // The PGN in the hand-off must survive another parse with the same moves and tags, as it is
    // the text form of the game being reviewed.
    const PGNGame reread = PGN::parse(handOff.pgn.toStdString());
    EXPECT_EQ(reread.game.moves(), handOff.game.moves());
    EXPECT_EQ(reread.tag("White"), "Ann");
    EXPECT_EQ(reread.tag("WhiteElo"), "1500");
    EXPECT_EQ(reread.tag("Event"), "Club");

    s.panel.clearText();
    for (const char* san : {"e4", "c5"})
        s.board.board()->applyExternalMove(s.board.board()->position().parseSan(san));
    s.panel.analyze();
    // The earlier request was taken out of the spy, so one means a single new request.
    ASSERT_EQ(requests.count(), 1);
    handOff = requests.takeFirst().at(0).value<ReviewHandOff>();
    // A line played by hand has no date or names to show and carries no import record, but its
    // origin is still reported as imported.
    EXPECT_EQ(handOff.caption, shown("PGN tahlili"));
    EXPECT_EQ(handOff.white.name, shown("Oq"));
    EXPECT_EQ(handOff.black.name, shown("Qora"));
    EXPECT_EQ(handOff.origin, ReviewHandOff::Origin::imported);
    EXPECT_FALSE(handOff.imported);
    EXPECT_EQ(handOff.game.sanMoves(), split("e4 c5"));
}

TEST(AnalysisScreen, CreatedTextIsReadWhenShownAndAFailureShowsUntilThen)
{
    // Text given at construction waits until shown() is called. Until then the failure passed
    // along with it stays visible and no game is loaded; reading the text then clears that
    // failure.
    AnalysisScreenController screen(GameImporter(nullptr, ImportServers::defaults()),
                                    AnalysisScreenController::Mode::Explorer, casualGame, QString("Eski xato"));
    EXPECT_EQ(screen.mode(), AnalysisScreenController::Mode::Explorer);
    EXPECT_EQ(screen.title(), shown("Debyutlar bazasi"));
    EXPECT_EQ(screen.importPanel()->failureMessage(), "Eski xato");
    EXPECT_FALSE(screen.reviewBoard()->hasLoadedGame());
    screen.shown();
    EXPECT_EQ(screen.reviewBoard()->loadedMoveCount(), 3);
    EXPECT_EQ(screen.importPanel()->phase(), Phase::Idle);

    QSignalSpy modes(&screen, &AnalysisScreenController::modeChanged);
    screen.setMode(AnalysisScreenController::Mode::Review);
    // Setting the mode it already has must not signal again, hence one change for two calls.
    screen.setMode(AnalysisScreenController::Mode::Review);
    EXPECT_EQ(modes.count(), 1);
    EXPECT_EQ(screen.title(), shown("O'yin tahlili"));
    EXPECT_EQ(screen.reviewBoard()->loadedMoveCount(), 3);
}
