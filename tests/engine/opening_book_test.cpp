/*
 * Checks lookups by move line, text search, JSON loading and the process-wide instance of the
 * opening book. Lookup tests use the small built-in list, whose contents give fixed counts and
 * orders, while search is also compared with a plain linear scan that serves as the reference
 * answer. Hand-made books cover duplicates, odd spacing and non-ASCII names. The shared book is
 * built lazily and lives on between tests, so the test that counts builds allows for an earlier
 * one having triggered it.
 */
#include "core/game.h"
#include "engine/opening_book.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <set>
#include <thread>

using namespace tolvera;

namespace {

// Goes through Opening itself, so a line in a test is cut into moves by the same rule as a line in
// the book.
std::vector<std::string> split(const std::string& text)
{
    return Opening{"", "", text}.sanMoves();
}

// Built on the first call and kept for the rest of the run, so the tests that read it share one
// book.
const OpeningBook& fallback()
{
    static const OpeningBook book(OpeningBook::builtIn());
    return book;
}

// What the search answers, by a plain case-folding scan of the list.
std::vector<Opening> scan(const std::vector<Opening>& openings, const QString& query, std::size_t limit)
{
    std::vector<Opening> out;
    const QString needle = query.trimmed().toLower();
    for (const Opening& o : openings) {
        // The limit is tested before each entry is added, so a limit of zero gives an empty
        // result.
        if (out.size() >= limit)
            break;
        // A query of blanks alone is empty after trimming and matches every entry. Otherwise the
        // text may sit anywhere in the code or the name, and the move text is not looked at.
        if (needle.isEmpty() || QString::fromStdString(o.eco).toLower().contains(needle)
            || QString::fromStdString(o.name).toLower().contains(needle))
            out.push_back(o);
    }
    return out;
}

// Keeps the order and any repeats, so comparing codes also checks the order of the results.
std::vector<std::string> ecos(const std::vector<Opening>& openings)
{
    std::vector<std::string> out;
    for (const auto& o : openings)
        out.push_back(o.eco);
    return out;
}

} // namespace

TEST(OpeningTest, NamesAndMoves)
{
    const Opening o{"C65", "Ruy Lopez: Berlin Defense", "e4  e5 Nf3 "};
    EXPECT_EQ(o.id(), "C65-Ruy Lopez: Berlin Defense");
    EXPECT_EQ(o.displayName(), "C65 \u00B7 Ruy Lopez: Berlin Defense");
    // The double space and the trailing one must not produce empty moves.
    EXPECT_EQ(o.sanMoves(), (std::vector<std::string>{"e4", "e5", "Nf3"}));
    EXPECT_EQ(OpeningBook::normalize("Qxf7#"), "Qxf7");
    EXPECT_EQ(OpeningBook::normalize("Nf3+"), "Nf3");
}

TEST(OpeningBookTest, OpeningReachedAlongALine)
{
    const auto& book = fallback();
    // The answer is the last named opening passed on the way, so Qe2 after the Berlin position
    // still gives C65. In the next line no named position has been reached yet, and leading toward
    // one is not enough.
    EXPECT_EQ(book.opening(split("e4 e5 Nf3 Nc6 Bb5 Nf6 Qe2"))->eco, "C65");
    EXPECT_FALSE(book.opening(split("e4 e5 Nf3 Nc6 Bb5 a6")));
    // The check sign is dropped before comparing, so a line matches with or without it.
    EXPECT_EQ(book.opening(split("d4 Nf6 c4 e6 Nc3 Bb4+"))->name, "Nimzo-Indian Defense");
    EXPECT_FALSE(book.opening({}));
    EXPECT_FALSE(book.opening(split("h4 e5")));
}

TEST(OpeningBookTest, BookMoves)
{
    const auto& book = fallback();
    const auto line = split("e4 e5 Nf3 Bc5");
    for (int ply : {0, 1, 2})
        EXPECT_TRUE(book.isBookMove(line, ply)) << ply;
    // The ply is an index into the line: 3 is Bc5, which the book doesn't have there, while -1 and
    // 4 lie outside the four moves and give false instead of failing.
    EXPECT_FALSE(book.isBookMove(line, 3));
    EXPECT_FALSE(book.isBookMove(line, -1));
    EXPECT_FALSE(book.isBookMove(line, 4));
    for (const char* first : {"a3", "g4", "Nh3"})
        EXPECT_FALSE(book.isBookMove({first}, 0)) << first;

    // The rim-move rule holds only for the first move.
    const OpeningBook rim({{"A00", "Grob", "g4 d5 Bg2"}});
    // This book lists g4 as a first move, so the refusal comes from the rule and not from a
    // missing entry.
    EXPECT_FALSE(rim.isBookMove(split("g4 d5 Bg2"), 0));
    EXPECT_TRUE(rim.isBookMove(split("g4 d5 Bg2"), 2));
}

TEST(OpeningBookTest, Continuations)
{
    const auto& book = fallback();
    const auto root = book.continuations({});
    // A count is the number of listed openings that run through the move: 16 + 8 + 1 + 1 makes up
    // the 26 entries of the built-in list. The two moves with one opening each are tied, so they
    // are compared as a set.
    ASSERT_EQ(root.size(), 4u);
    EXPECT_EQ(root[0].san, "e4");
    EXPECT_EQ(root[0].count, 16);
    EXPECT_EQ(root[1].san, "d4");
    EXPECT_EQ(root[1].count, 8);
    EXPECT_EQ((std::set<std::string>{root[2].san, root[3].san}), (std::set<std::string>{"c4", "Nf3"}));
    EXPECT_EQ(root[2].count, 1);

    const auto after = book.continuations(split("e4 e5 Nf3 Nc6"));
    ASSERT_EQ(after.size(), 3u);
    EXPECT_EQ(after[0].san, "Bc4");
    EXPECT_EQ(after[0].count, 3);
    EXPECT_EQ(after[1].san, "Bb5");
    EXPECT_EQ(after[1].count, 2);
    EXPECT_EQ(after[2].san, "d4");
    EXPECT_EQ(after[2].opening->eco, "C45");
    // A move that only leads toward a named opening carries the first one found below it.
    ASSERT_TRUE(after[1].opening);

    // Both a line that leaves the book and one with nothing listed after it give an empty list.
    EXPECT_TRUE(book.continuations(split("e4 h5")).empty());
    EXPECT_TRUE(book.continuations(split("Nf3 d5 g3")).empty());
}

TEST(OpeningBookTest, Search)
{
    const auto& book = fallback();
    // Blanks around the query are ignored, but results keep the order of the list; the Sicilian
    // codes below come back as B90, B70, B33, B22 and not sorted.
    EXPECT_EQ(ecos(book.search("  C5 \n", 40)), (std::vector<std::string>{"C50", "C53", "C58"}));
    EXPECT_EQ(ecos(book.search("sicilian", 40)), (std::vector<std::string>{"B90", "B70", "B33", "B22"}));
    EXPECT_EQ(ecos(book.search("SICILIAN", 2)), (std::vector<std::string>{"B90", "B70"}));
    EXPECT_EQ(ecos(book.search("", 3)), (std::vector<std::string>{"C65", "C70", "C50"}));
    EXPECT_TRUE(book.search("", 0).empty());
    EXPECT_TRUE(book.search("Nf3", 40).empty()); // moves are not searched
    EXPECT_EQ(book.search("gr\u00FCnfeld", 40).size(), 1u);
}

// The indexed search answers what a plain case-folding scan of the shipped list answers.
TEST(OpeningBookTest, SearchOfTheShippedListMatchesAPlainScan)
{
    const OpeningBook& book = OpeningBook::shared();
    const std::vector<Opening> all = book.all();
    // Guards against the small fallback list, on which the comparison below would prove little.
    ASSERT_GT(all.size(), 1000u);
    // The queries mix case, accents, outer blanks, text with no match and a line break in the
    // middle. The last must not match across two neighbouring entries, which an index over joined
    // text could do. The small limits check that the cut falls at the same entry as in the scan.
    for (const char* query : {"najdorf", "B90", "b9", "king's", "KING'S GAMBIT", "  french ", "   ", "gr\u00FCnfeld",
                              "r\u00E9ti", "e99", "a00", "zzzz", "s ", "s\nd", ": ", "9", "defense: "})
        for (const std::size_t limit : {std::size_t(40), std::size_t(3), std::size_t(100000)})
            EXPECT_EQ(book.search(query, limit), scan(all, QString::fromUtf8(query), limit)) << query << " " << limit;
    // The length is given explicitly because the literal alone would end at the zero byte and
    // search for "a".
    EXPECT_TRUE(book.search(std::string_view("a\0b", 3), 40).empty());
}

// The book hands back each opening as it was listed, whatever its text, and finds names whose
// capitals lie outside ASCII in either case.
TEST(OpeningBookTest, OpeningsComeBackAsListedAndOddNamesAreFound)
{
    // Holds an exact duplicate, irregular spaces, an entry without moves, and names and a code
    // outside ASCII. Whatever the book does to moves internally, the text it returns must be
    // unchanged.
    const std::vector<Opening> list{
        {"C65", "Ruy Lopez: Berlin Defense", "e4 e5 Nf3 Nc6 Bb5 Nf6"},
        {"E20", "Nimzo-Indian", "d4 Nf6 c4 e6 Nc3 Bb4+"},
        {"E21", "Nimzo-Indian: Three Knights", "d4 Nf6 c4 e6 Nc3 Bb4 Nf3"},
        {"A00", "Spaced  out", " e4  e5 "},
        {"X", "Root", ""},
        {"C65", "Ruy Lopez: Berlin Defense", "e4 e5 Nf3 Nc6 Bb5 Nf6"},
        {"A40", "\u00C4ngelholm Gambit", "d4 e5"},
        {"B20", "\u0421\u0438\u0446\u0438\u043B\u0438\u0430\u043D\u0441\u043A\u0430\u044F", "e4 c5"},
        {"\u00C9", "\u00C9COSSAISE", "e4 e5 Nf3 Nc6 d4"},
    };
    const OpeningBook book(list);
    ASSERT_EQ(book.size(), list.size());
    EXPECT_EQ(book.all(), list);
    EXPECT_EQ(book.at(1).moves, "d4 Nf6 c4 e6 Nc3 Bb4+");
    // Found without the check sign, yet returned with "Bb4+" as listed.
    EXPECT_EQ(book.opening(split("d4 Nf6 c4 e6 Nc3 Bb4")), list[1]);
    EXPECT_EQ(book.opening(split("e4 e5 Nf3 Nc6 Bb5 Nf6")), list[5]);
    EXPECT_EQ(book.continuations({})[0].san, "e4");
    // Five entries start with e4, the duplicate counted twice; the one without moves adds to no
    // count.
    EXPECT_EQ(book.continuations({})[0].count, 5);

    struct Case {
        const char* query;
        std::vector<std::string> ecos;
    };
    const Case cases[] = {
        {"\u00E4ngelholm", {"A40"}},
        {"\u00C4NGELHOLM", {"A40"}},
        {"\u0441\u0438\u0446\u0438\u043B", {"B20"}},
        {"\u00E9cossaise", {"\u00C9"}},
        {"\u00E9", {"\u00C9"}},
        {"nimzo", {"E20", "E21"}},
        {"spaced  out", {"A00"}},
        {"x", {"X"}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ecos(book.search(c.query, 40)), c.ecos) << c.query;
        // The same queries go through the scan as well, which ties the expected codes to the
        // reference answer and compares whole entries.
        EXPECT_EQ(book.search(c.query, 40), scan(list, QString::fromUtf8(c.query), 40)) << c.query;
    }
}

// However many threads ask at once, the program's book is built once and is the same for all.
TEST(OpeningBookTest, TheProgramsBookIsBuiltOnceWhicheverThreadsAskFirst)
{
    // An earlier test in the same process may already have built the book, so the expected number
    // of new builds is zero or one.
    const bool builtBefore = OpeningBook::sharedIfBuilt() != nullptr;
    const int before = OpeningBook::buildCount();
    std::vector<const OpeningBook*> seen(6);
    {
        // The threads join when this block closes, so the slots are filled before they are read.
        // The vector has its full size beforehand and each thread writes to its own slot, which
        // needs no lock.
        std::vector<std::jthread> threads;
        for (const OpeningBook*& slot : seen)
            threads.emplace_back([&slot] { slot = &OpeningBook::shared(); });
    }
    EXPECT_EQ(OpeningBook::buildCount() - before, builtBefore ? 0 : 1);
    for (const OpeningBook* book : seen)
        EXPECT_EQ(book, &OpeningBook::shared());
    EXPECT_EQ(OpeningBook::sharedIfBuilt(), &OpeningBook::shared());
    // Counted again because the comparisons above called the shared book several more times.
    EXPECT_EQ(OpeningBook::buildCount() - before, builtBefore ? 0 : 1);
}

TEST(OpeningBookTest, LaterOpeningOnTheSameLineWins)
{
    // The second entry takes over the name at e4, but both still count toward the move. An entry
    // without moves doesn't give the starting position a name.
    const OpeningBook book({{"A", "first", "e4"}, {"B", "second", "e4"}, {"C", "root", ""}});
    EXPECT_EQ(book.opening({"e4"})->name, "second");
    EXPECT_EQ(book.continuations({})[0].count, 2);
    EXPECT_FALSE(book.opening({}));
}

TEST(OpeningBookTest, FileFallsBackToTheBuiltInList)
{
    QTemporaryDir dir;
    // The file is closed when the local object is destroyed on return, so the bytes are on disk
    // before the book reads them.
    const auto write = [&](const char* name, const QByteArray& bytes) {
        QFile f(dir.filePath(QString::fromLatin1(name)));
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
        return f.fileName();
    };
    const auto builtIn = OpeningBook::builtIn();
    ASSERT_EQ(builtIn.size(), 26u);
    // A missing file, broken JSON, a top level that isn't an array, a missing field or a field of
    // the wrong type each give the complete built-in list; a bad entry is not merely skipped.
    EXPECT_EQ(OpeningBook::load(dir.filePath(QStringLiteral("missing.json"))), builtIn);
    EXPECT_EQ(OpeningBook::load(write("broken.json", "[{\"eco\":")), builtIn);
    EXPECT_EQ(OpeningBook::load(write("object.json", "{}")), builtIn);
    EXPECT_EQ(OpeningBook::load(write("partial.json", R"([{"eco":"A00","name":"x"}])")), builtIn);
    EXPECT_EQ(OpeningBook::load(write("number.json", R"([{"eco":"A00","name":"x","moves":5}])")), builtIn);
    // An empty array is valid input and stays empty, without falling back.
    EXPECT_TRUE(OpeningBook::load(write("empty.json", "[]")).empty());

    const std::vector<Opening> one{{"B00", "Nimzowitsch", "e4 Nc6"}};
    // Unknown keys such as "x" are ignored.
    EXPECT_EQ(OpeningBook::load(write("one.json", R"([{"eco":"B00","name":"Nimzowitsch","moves":"e4 Nc6","x":1}])")), one);
    EXPECT_EQ(OpeningBook::decode(OpeningBook::encode(builtIn)), builtIn);
}

TEST(OpeningBookTest, ShippedListIsLegalDistinctAndLoaded)
{
    const OpeningBook& book = OpeningBook::shared();
    const std::vector<Opening> all = book.all();
    // The fallback has only 26 entries, so this size shows that the resource was read. The
    // assertion ends the test here, as the checks below would say nothing about the shipped list.
    ASSERT_GT(all.size(), 10000u) << "the shipped list did not load";
    EXPECT_EQ(all, OpeningBook::load(QString::fromLatin1(OpeningBook::resourcePath)));
    std::set<std::string> ids;
    std::set<std::string> lines;
    for (const Opening& o : all) {
        EXPECT_EQ(o.eco.size(), 3u) << o.id();
        // Inserting into a set reports false for a value already there, which exposes a repeated
        // id here and a repeated move line below.
        EXPECT_TRUE(ids.insert(o.id()).second) << o.id();
        EXPECT_TRUE(lines.insert(o.moves).second) << o.moves;
        Game game;
        for (const std::string& san : o.sanMoves()) {
            // An illegal move throws, and the assertion ends the test because the rest of the line
            // depends on the position after it.
            ASSERT_NO_THROW(game.playSan(san)) << o.id() << ": " << o.moves;
            // The game writes the move in its own notation; apart from check and mate signs, the
            // list must spell it the same way.
            EXPECT_EQ(OpeningBook::normalize(game.sanMoves().back()), san) << o.moves;
        }
    }
    EXPECT_TRUE(book.isBookMove(split("e4 e5 Nf3 Nc6 Bb5"), 4));
    ASSERT_TRUE(book.opening(split("e4 e5 Nf3 Nc6 Bb5")));
    EXPECT_EQ(book.opening(split("e4 e5 Nf3 Nc6 Bb5"))->eco, "C60");
}
