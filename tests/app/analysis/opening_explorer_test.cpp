/*
 * Checks the opening explorer against its book: next moves with their counts, naming the opening
 * reached, search, and handing a line to a review. Most tests give the explorer a finished book,
 * either the shared one or a small one written for the case; the first test and the screen in the
 * last one let it fetch the shared book by itself and wait until it is ready. Expected counts are
 * worked out again from the plain list of openings, so the explorer is not measured against its
 * own index.
 */
#include "app/analysis/analysis_screen_controller.h"
#include "app/analysis/opening_count.h"
#include "app/analysis/opening_explorer_controller.h"
#include "app/engineservice/engine_service.h"
#include "app/engineservice/review_cache.h"
#include "core/localizer.h"
#include "engine/engine_test_support.h"
#include "engine/opening_book.h"
#include "engine/review_test_support.h"

#include <QSignalSpy>
#include <QTest>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <map>
#include <memory>

using namespace tolvera;
using namespace tolvera::test;

namespace {

std::vector<std::string> split(const std::string& text)
{
    return Opening{"", "", text}.sanMoves();
}

// The book's next moves after a line and how many listed openings pass through each, counted
// straight from the list.
std::map<std::string, int> countedFromTheList(const OpeningBook& book, const std::vector<std::string>& line)
{
    // Works by brute force on the whole list. The moves of each opening are normalised but the
    // given line is not, so callers must pass it in normalised form.
    std::map<std::string, int> counts;
    for (const Opening& o : book.all()) {
        auto moves = o.sanMoves();
        for (auto& san : moves)
            san = OpeningBook::normalize(san);
        // The opening has to be longer than the line. That keeps both the comparison and the index
        // in range, and an opening that ends exactly here adds no next move.
        if (moves.size() > line.size() && std::equal(line.begin(), line.end(), moves.begin()))
            ++counts[moves[line.size()]];
    }
    return counts;
}

std::map<std::string, int> shown(const OpeningExplorerController& explorer)
{
    std::map<std::string, int> counts;
    // Starts at the largest int so that the first row always passes. The order is checked in this
    // loop because the returned map sorts by SAN and loses it.
    int previous = std::numeric_limits<int>::max();
    for (const BookContinuation& move : explorer.bookMoves()->moves()) {
        EXPECT_LE(move.count, previous) << "largest count first";
        previous = move.count;
        counts[move.san] = move.count;
    }
    return counts;
}

// Finds the role by its name, as a view would. A name the model lacks yields key 0, which is Qt's
// display role, so a misspelt name shows up as a wrong text and not as an error.
QString role(const QAbstractListModel& model, int row, const char* name)
{
    const auto roles = model.roleNames();
    return model.data(model.index(row), roles.key(name)).toString();
}

// The language is shared by the whole process. Restoring it in the destructor also covers a test
// that an ASSERT ends early.
class LanguageGuard {
public:
    LanguageGuard() : m_saved(Localizer::language()) {}
    ~LanguageGuard() { Localizer::setLanguage(m_saved); }

private:
    AppLanguage m_saved;
};

} // namespace

// The program builds its book once: the explorer asks first and gets it from a worker, a review
// (here the reviewer awaits the same build), its cached answer and later explorers share it.
TEST(OpeningExplorer, TheProgramsBookIsBuiltOnceForTheExplorerReviewsAndCachedReviews)
{
    const bool builtBefore = OpeningBook::sharedIfBuilt() != nullptr; // never, as ctest runs each case alone
    // Builds are counted for the whole process, so only the difference from this number says
    // anything about this test.
    const int before = OpeningBook::buildCount();

    // Built on a worker: an explorer may go before it is ready, another is there at once and takes
    // moves and a search meanwhile.
    std::make_unique<OpeningExplorerController>().reset();
    auto first = std::make_unique<OpeningExplorerController>();
    EXPECT_EQ(first->isBookReady(), builtBefore);
    // Entered while the book may still be on its way. The checks after the wait show that the line
    // gets its name and the query its results once the book is there.
    first->playBookMove("e4");
    first->playBookMove("c5");
    first->setSearchQuery("najdorf");

    QTemporaryDir dir;
    ReviewCache cache(dir.filePath("reviews.json"));
    // The built-in engine: an external one reviews at depth 18 whatever is asked, seconds on a busy machine.
    struct BuiltInEngine : EngineCandidates {
        [[nodiscard]] std::optional<QString> locateExternal() const override { return std::nullopt; }
    };
    EngineService service(std::make_shared<BuiltInEngine>(), cache, Clock::system());
    // Short and out of the book at once: few positions to search.
    const Game game = gameOf("f3 e5 g4 Qh4#");
    const auto fresh = run(service.review(game, 4), std::chrono::seconds(60));
    // The three layers are tested from the outside in: the run finished, it gave a value, and that
    // value holds a review. The comparison with the cached answers below unwraps all of them.
    ASSERT_TRUE(fresh.finished() && *fresh.value && **fresh.value);
    // The evaluations are stored by now, so the three reviews below can be answered from the
    // cache.
    ASSERT_TRUE(cache.evals(game));
    // The explorer hears of the book by a queued call of its own, which may come after the review's answer.
    EXPECT_TRUE(QTest::qWaitFor([&] { return first->isBookReady(); }, 30'000));
    EXPECT_EQ(first->numberedLine(), "1. e4 c5");
    EXPECT_TRUE(first->openingName().startsWith("Sicilian"));
    EXPECT_FALSE(first->isOutOfBook());
    EXPECT_GT(first->searchResultCount(), 0);

    for (int i = 0; i < 3; ++i) {
        const auto cached = run(service.review(game, 4));
        ASSERT_TRUE(cached.finished() && *cached.value && **cached.value);
        EXPECT_EQ(**cached.value, **fresh.value);
    }
    // The book outlives the explorer that asked for it first, so a later one is ready as soon as
    // it is constructed.
    first.reset();
    OpeningExplorerController second;
    EXPECT_TRUE(second.isBookReady());
    EXPECT_EQ(second.openingCount(), 10359);
    run(service.shutdownEngines());

    // If the book was there before the test began nothing may be built; otherwise exactly one
    // build has to serve both kinds of explorer and all the reviews.
    EXPECT_EQ(OpeningBook::buildCount() - before, builtBefore ? 0 : 1);
}

TEST(OpeningExplorer, ContinuationsAndCountsAtTheStartAndDeepInALine)
{
    const OpeningBook& book = OpeningBook::shared();
    OpeningExplorerController explorer(book);
    EXPECT_FALSE(explorer.hasLine());
    EXPECT_FALSE(explorer.hasOpening());
    EXPECT_EQ(shown(explorer), countedFromTheList(book, {}));
    EXPECT_EQ(role(*explorer.bookMoves(), 0, "label"), "1. " + role(*explorer.bookMoves(), 0, "san"));

    // Ten plies are five full moves, so the next labels begin with "6. ". After Be3 it is Black's
    // turn in the same move and they begin with "6... ".
    for (const char* san : {"e4", "c5", "Nf3", "d6", "d4", "cxd4", "Nxd4", "Nf6", "Nc3", "a6"})
        explorer.playBookMove(QString::fromLatin1(san));
    const auto najdorf = split("e4 c5 Nf3 d6 d4 cxd4 Nxd4 Nf6 Nc3 a6");
    EXPECT_EQ(explorer.board()->game().sanMoves(), najdorf);
    EXPECT_EQ(explorer.numberedLine(), "1. e4 c5 2. Nf3 d6 3. d4 cxd4 4. Nxd4 Nf6 5. Nc3 a6");
    EXPECT_EQ(explorer.openingEco(), "B90");
    EXPECT_TRUE(explorer.openingName().contains("Najdorf"));
    EXPECT_EQ(shown(explorer), countedFromTheList(book, najdorf));
    EXPECT_GT(explorer.bookMoves()->rowCount(), 3);
    EXPECT_TRUE(role(*explorer.bookMoves(), 0, "label").startsWith("6. "));

    explorer.playBookMove("Be3");
    EXPECT_TRUE(role(*explorer.bookMoves(), 0, "label").startsWith("6... "));

    // Off the book: the opening met on the way stays, the list ends.
    explorer.reset();
    // The same ten moves and three more the book does not follow, 13 plies in all. B90 has to
    // stay, as it is the last opening the line passed through.
    for (const char* san : {"e4", "c5", "Nf3", "d6", "d4", "cxd4", "Nxd4", "Nf6", "Nc3", "a6", "Qd3", "Qa5+", "Kd1"})
        explorer.playBookMove(QString::fromLatin1(san));
    EXPECT_EQ(explorer.plyCount(), 13);
    EXPECT_EQ(explorer.openingEco(), "B90");
    EXPECT_TRUE(explorer.isOutOfBook());
}

TEST(OpeningExplorer, BookMovesThatDoNotPlayChangeNothing)
{
    OpeningExplorerController explorer(OpeningBook::shared());
    QSignalSpy changed(&explorer, &OpeningExplorerController::lineChanged);
    // Ke2 is blocked by White's own pawn, e5 is out of reach for a white pawn in one move, and the
    // last entry holds two moves in one string. None may touch the line or send a signal.
    for (const char* san : {"Ke2", "e5", "zz", "", "e4 e5"})
        explorer.playBookMove(QString::fromLatin1(san));
    EXPECT_FALSE(explorer.hasLine());
    EXPECT_EQ(changed.count(), 0);
    // Undo on an empty line has to be harmless.
    explorer.undo();
    EXPECT_FALSE(explorer.hasLine());
}

TEST(OpeningExplorer, ChoosingAnOpeningReplaysItsLineAndSkipsMovesThatDoNotPlay)
{
    // Black cannot play Ke5 or Qxh7 here. With Ke5 skipped it is still Black's turn, so e5 fits as
    // the reply to e4 and Nf3 follows for White, leaving "e4 e5 Nf3".
    const OpeningBook book({{"C20", "Broken line", "e4 Ke5 e5 Nf3 Qxh7"}, {"C40", "King's Knight", "e4 e5 Nf3"}});
    OpeningExplorerController explorer(book);
    // A move already on the board shows that choosing an opening starts again from the initial
    // position instead of adding to the line.
    explorer.playBookMove("d4");
    explorer.setSearchQuery("broken");
    ASSERT_EQ(explorer.searchResultCount(), 1);
    explorer.chooseOpening(0);
    EXPECT_EQ(explorer.board()->game().sanMoves(), split("e4 e5 Nf3"));
    EXPECT_EQ(explorer.board()->game().startingPosition(), Position::start());
    EXPECT_TRUE(explorer.searchQuery().isEmpty());
    EXPECT_FALSE(explorer.showsSearchResults());
    // The name comes from the moves that ended up on the board and not from the row that was
    // chosen.
    EXPECT_EQ(explorer.openingName(), "King's Knight");

    explorer.chooseOpening(7); // no such row
    EXPECT_EQ(explorer.plyCount(), 3);
}

TEST(OpeningExplorer, SearchByNameEcoApostropheAndSpaces)
{
    const OpeningBook& book = OpeningBook::shared();
    OpeningExplorerController explorer(book);
    // Returns a copy, so a result stays valid when the next query replaces the model's rows, and
    // checks the reported count on the way.
    const auto names = [&] {
        std::vector<Opening> out = explorer.searchResults()->openings();
        EXPECT_EQ(int(out.size()), explorer.searchResultCount());
        return out;
    };
    // The lambdas below capture nothing, which is what lets them convert to this plain function
    // pointer.
    struct Case {
        const char* query;
        bool (*accepts)(const Opening&);
    };
    // Covers names in either case, a full ECO code in lower case, a code prefix that matches a
    // whole group, and spaces around the word.
    const Case cases[] = {
        {"king's", [](const Opening& o) { return QString::fromStdString(o.name).toLower().contains("king's"); }},
        {"KING'S GAMBIT", [](const Opening& o) { return QString::fromStdString(o.name).contains("King's Gambit"); }},
        {"b90", [](const Opening& o) { return o.eco == "B90"; }},
        {"B9", [](const Opening& o) { return o.eco.starts_with("B9"); }},
        {"  najdorf ", [](const Opening& o) { return o.name.find("Najdorf") != std::string::npos; }},
    };
    for (const Case& c : cases) {
        explorer.setSearchQuery(QString::fromLatin1(c.query));
        const auto found = names();
        EXPECT_FALSE(found.empty()) << c.query;
        EXPECT_LE(found.size(), OpeningExplorerController::searchLimit) << c.query;
        for (const Opening& o : found)
            EXPECT_TRUE(c.accepts(o)) << c.query << ": " << o.displayName();
        // The predicate only shows that the hits are acceptable. This also pins their order and
        // shows that none is missing up to the limit of 40.
        EXPECT_EQ(found, book.search(c.query, 40)) << c.query;
    }

    // Spaces only still show results: the first 40 openings of the list.
    explorer.setSearchQuery("   ");
    EXPECT_TRUE(explorer.showsSearchResults());
    const std::vector<Opening> all = book.all();
    EXPECT_EQ(names(), std::vector<Opening>(all.begin(), all.begin() + 40));

    // Whether results are shown depends on there being a query and not on any hits, so an empty
    // result list still counts as shown.
    explorer.setSearchQuery("no such opening xyz");
    EXPECT_EQ(explorer.searchResultCount(), 0);
    EXPECT_TRUE(explorer.showsSearchResults());
    explorer.clearSearch();
    EXPECT_FALSE(explorer.showsSearchResults());
    EXPECT_EQ(explorer.searchResultCount(), 0);
}

TEST(OpeningExplorer, AnalyseHandsTheLineOverWithTheOpeningAsCaption)
{
    const OpeningBook book({{"C20", "King's Pawn", "e4"}, {"C40", "King's Knight", "e4 e5 Nf3"}});
    OpeningExplorerController explorer(book);
    QSignalSpy requests(&explorer, &OpeningExplorerController::reviewRequested);
    // With no moves there is nothing to review, so no request is sent.
    explorer.analyzeLine();
    EXPECT_EQ(requests.count(), 0);

    // The last two moves go beyond this small book. The caption must still name C40, the deepest
    // opening passed on the way, while the hand-off carries all five moves.
    for (const char* san : {"e4", "e5", "Nf3", "Nc6", "Bb5"})
        explorer.playBookMove(QString::fromLatin1(san));
    explorer.analyzeLine();
    ASSERT_EQ(requests.count(), 1);
    auto handOff = requests.takeFirst().at(0).value<ReviewHandOff>();
    EXPECT_EQ(handOff.caption, QString::fromUtf8("C40 \u00B7 King's Knight"));
    EXPECT_EQ(handOff.origin, ReviewHandOff::Origin::played);
    EXPECT_EQ(handOff.game.sanMoves(), split("e4 e5 Nf3 Nc6 Bb5"));
    EXPECT_EQ(handOff.white.name, "Oq");
    EXPECT_EQ(handOff.userColor, PieceColor::white);
    EXPECT_TRUE(handOff.pgn.contains("1. e4 e5 2. Nf3 Nc6 3. Bb5"));

    explorer.reset();
    // This book has no opening with d4, so the caption falls back to the general text.
    explorer.playBookMove("d4");
    explorer.analyzeLine();
    ASSERT_EQ(requests.count(), 1);
    EXPECT_EQ(requests.takeFirst().at(0).value<ReviewHandOff>().caption, "Debyut tahlili");
}

TEST(OpeningExplorer, TextsQuoteTheShippedCountInEveryLanguage)
{
    LanguageGuard guard;
    const std::size_t shipped = OpeningBook::shared().size();
    ASSERT_EQ(shipped, 10359u);
    OpeningExplorerController explorer(OpeningBook::shared());
    AnalysisScreenController screen(GameImporter(nullptr, ImportServers::defaults()),
                                    AnalysisScreenController::Mode::Explorer, {}, std::nullopt);
    QSignalSpy ready(screen.explorer(), &OpeningExplorerController::bookReadyChanged);
    // The screen fetches the book for itself and may have it already, in which case no signal
    // would come. Asking first avoids waiting for one that has passed.
    ASSERT_TRUE(screen.explorer()->isBookReady() || ready.wait(10'000));
    struct Case {
        AppLanguage language;
        const char* count;
    };
    // Uzbek and Russian group the digits with a no-break space, U+00A0, which looks like a plain
    // space but does not compare equal to one; English uses a comma.
    for (const Case& c : {Case{AppLanguage::uz, "10\u00A0359"}, Case{AppLanguage::ru, "10\u00A0359"},
                          Case{AppLanguage::en, "10,359"}}) {
        Localizer::setLanguage(c.language);
        const QString count = QString::fromUtf8(c.count);
        EXPECT_EQ(openingCountText(shipped), count);
        // Both objects were made before the language changed, so their texts have to be put
        // together when asked for and not stored at construction. A remaining {0} would mean the
        // count was never filled in.
        for (const QString& text : {explorer.invitationText(), screen.subtitle()}) {
            EXPECT_TRUE(text.contains(count)) << text.toStdString();
            EXPECT_FALSE(text.contains("3,8") || text.contains("3865") || text.contains("3800") || text.contains("{0}"))
                << text.toStdString();
        }
    }
    Localizer::setLanguage(AppLanguage::en);
    EXPECT_EQ(explorer.invitationText(), "10,359 official opening variations. Make a move on the board or search.");
    EXPECT_EQ(screen.subtitle(), "10,359 official ECO openings and their follow-up moves");
    EXPECT_EQ(screen.explorer()->openingCount(), int(shipped));
}
