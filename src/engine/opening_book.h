#pragma once

#include <QByteArray>
#include <QCoroTask>
#include <QString>

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace tolvera {

// One named opening: its ECO code, its name and its line as SAN moves from the start position.
struct Opening {
    std::string eco;
    std::string name;
    std::string moves; // "e4 e5 Nf3 Nc6 Bb5 Nf6"

    // Identity in lists: "C65-Ruy Lopez: Berlin Defense".
    [[nodiscard]] std::string id() const { return eco + "-" + name; }
    // "C65 · Ruy Lopez: Berlin Defense".
    [[nodiscard]] std::string displayName() const { return eco + " \u00B7 " + name; }
    [[nodiscard]] std::vector<std::string> sanMoves() const;

    bool operator==(const Opening&) const = default;
};

// A move the book knows after a line, with the opening it leads to and how many book lines pass it.
struct BookContinuation {
    std::string san;
    std::optional<Opening> opening;
    int count = 0;

    bool operator==(const BookContinuation&) const = default;
};

// Named openings keyed by SAN text. Lines count only in the book's own move order: transpositions
// are not recognised. An instance never changes once built, so any thread may query it.
//
// Kept small, as the program holds its book for the whole run (the shipped list in about 760 KB
// of heap): moves are numbered, a node's children lie side by side in one array sorted by number, and
// each opening's ECO code and name are stored once, in one text buffer that the search also scans.
class OpeningBook {
public:
    explicit OpeningBook(const std::vector<Opening>& openings);
    ~OpeningBook();
    OpeningBook(const OpeningBook&) = delete;
    OpeningBook& operator=(const OpeningBook&) = delete;

    // The program's book (the shipped opening list, or the built-in one when that cannot be read),
    // built once per process at first use and kept; a caller that comes while another thread builds
    // it waits for that build. Any thread.
    [[nodiscard]] static const OpeningBook& shared();
    // The program's book when it is built; never builds or waits.
    [[nodiscard]] static const OpeningBook* sharedIfBuilt();
    // The program's book, built on a worker when it is not yet, so the awaiting thread's event loop
    // keeps running meanwhile.
    [[nodiscard]] static QCoro::Task<const OpeningBook*> sharedOffThread();
    // How many books this process has built, of any list; tests count the program's builds with it.
    [[nodiscard]] static int buildCount();

    // The short list used when the shipped file is missing or unreadable.
    [[nodiscard]] static std::vector<Opening> builtIn();
    // A JSON array of {"eco", "name", "moves"} objects; nothing when the text is not one.
    [[nodiscard]] static std::optional<std::vector<Opening>> decode(const QByteArray& json);
    [[nodiscard]] static QByteArray encode(const std::vector<Opening>& openings);
    // The openings of a file (a Qt resource path works too); the built-in list when it cannot be used.
    [[nodiscard]] static std::vector<Opening> load(const QString& path);
    // Where the shipped list lives among the library's resources.
    static constexpr const char* resourcePath = ":/engine/openings.json";

    // SAN without "+" and "#".
    [[nodiscard]] static std::string normalize(std::string_view san);

    // How many openings the list holds, and one of them by its place in the list.
    [[nodiscard]] std::size_t size() const { return m_openings.size(); }
    [[nodiscard]] Opening at(std::size_t index) const;
    // The whole list in its order, each opening made anew: for tools and tests, not per frame.
    [[nodiscard]] std::vector<Opening> all() const;
    // Whether the move at ply (0 = first) of a game's SAN moves still follows a book line.
    [[nodiscard]] bool isBookMove(const std::vector<std::string>& sanMoves, std::ptrdiff_t ply) const;
    // The deepest named opening along the line, as far as the book follows it.
    [[nodiscard]] std::optional<Opening> opening(const std::vector<std::string>& sanMoves) const;
    // Book moves after the line, most travelled first; empty when the line leaves the book.
    [[nodiscard]] std::vector<BookContinuation> continuations(const std::vector<std::string>& sanMoves) const;
    // Openings whose ECO code or name contains the query (case-insensitive), in list order.
    [[nodiscard]] std::vector<Opening> search(std::string_view query, std::size_t limit) const;

private:
    // One line prefix. A node's children are nodes firstChild up to the next node's firstChild, so
    // the array ends with one extra entry; every node's firstChild grows with its index.
    struct Node {
        std::uint32_t firstChild = 0;
        std::uint32_t move = 0;  // index into m_moves
        std::uint32_t count = 0; // openings whose line passes through or ends here
        std::int32_t opening = -1;
    };
    // Where an opening's "eco\0name\0" starts in m_text, and the node its line ends at.
    struct Entry {
        std::uint32_t text = 0;
        std::uint32_t node = 0;
    };

    [[nodiscard]] std::optional<std::uint32_t> child(std::uint32_t node, std::string_view san) const;
    [[nodiscard]] std::optional<std::uint32_t> walk(const std::vector<std::string>& sanMoves) const;
    [[nodiscard]] std::optional<std::uint32_t> firstOpening(std::uint32_t node) const;
    [[nodiscard]] std::string lineOf(std::uint32_t node) const;
    [[nodiscard]] std::string textAt(std::size_t offset) const;

    // Distinct normalised SAN texts in byte order; a move's number is its index here.
    std::vector<std::string> m_moves;
    std::vector<Node> m_nodes;
    std::vector<Entry> m_openings;
    // Every opening's ECO code and name in lower case, each ending in a NUL, in list order: the
    // search scans it as it stands, and the capitals come back from m_capitals, one bit a byte.
    std::string m_text;
    std::vector<std::uint64_t> m_capitals;
    // Openings the buffer and the trie cannot give back as listed (capitals outside ASCII, a check
    // sign or a double space in the moves), by list index.
    std::vector<std::pair<std::uint32_t, Opening>> m_verbatim;
};

} // namespace tolvera

template <>
struct std::hash<tolvera::Opening> {
    std::size_t operator()(const tolvera::Opening& o) const noexcept
    {
        return std::hash<std::string>{}(o.eco + '\n' + o.name + '\n' + o.moves);
    }
};
