#pragma once

#include <QByteArray>
#include <QString>

#include <cstddef>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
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
class OpeningBook {
public:
    explicit OpeningBook(std::vector<Opening> openings);
    ~OpeningBook();
    OpeningBook(const OpeningBook&) = delete;
    OpeningBook& operator=(const OpeningBook&) = delete;

    // The program's book (the shipped opening list, or the built-in one when that cannot be read)
    // while anything holds it: built on the calling thread when nothing does, and freed when the
    // last holder lets go. Any thread.
    [[nodiscard]] static std::shared_ptr<const OpeningBook> acquire();
    // The book held now, never built here; null when nothing holds it.
    [[nodiscard]] static std::shared_ptr<const OpeningBook> held();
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

    [[nodiscard]] const std::vector<Opening>& all() const { return m_openings; }
    // Whether the move at ply (0 = first) of a game's SAN moves still follows a book line.
    [[nodiscard]] bool isBookMove(const std::vector<std::string>& sanMoves, std::ptrdiff_t ply) const;
    // The deepest named opening along the line, as far as the book follows it.
    [[nodiscard]] std::optional<Opening> opening(const std::vector<std::string>& sanMoves) const;
    // Book moves after the line, most travelled first; empty when the line leaves the book.
    [[nodiscard]] std::vector<BookContinuation> continuations(const std::vector<std::string>& sanMoves) const;
    // Openings whose ECO code or name contains the query (case-insensitive), in list order.
    [[nodiscard]] std::vector<Opening> search(std::string_view query, std::size_t limit) const;

    // One line prefix of the trie; opaque outside the book.
    struct Node;

private:
    const Node* walk(const std::vector<std::string>& sanMoves) const;

    std::vector<Opening> m_openings;
    std::unique_ptr<Node> m_root;
    // Lower-cased ECO codes and names of the list, in list order, each ending in a NUL, so a search
    // is one pass over one buffer instead of case-folding every opening per keystroke.
    std::string m_searchText;
    // Where each opening's ECO code starts in m_searchText.
    std::vector<std::size_t> m_searchStarts;
};

} // namespace tolvera

template <>
struct std::hash<tolvera::Opening> {
    std::size_t operator()(const tolvera::Opening& o) const noexcept
    {
        return std::hash<std::string>{}(o.eco + '\n' + o.name + '\n' + o.moves);
    }
};
