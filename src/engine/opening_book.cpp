/*
 * Turns a list of named openings into a compact move trie and answers questions about a game's
 * line from it. The constructor does all the work up front; later queries only read, so they need
 * no locks. A query goes through child one move at a time, stepping from node to node by binary
 * search, and at turns the list index stored in a node back into an Opening. The text search skips
 * the trie and scans one lower-cased buffer instead. The program's own book comes from load, is
 * held by a function-local static and is published through an atomic pointer once complete.
 */
#include "engine/opening_book.h"

#include "common/text.h"
#include "common/thread_handover.h"

#include <QCoroFuture>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QPromise>
#include <QThreadPool>

#include <algorithm>
#include <array>
#include <atomic>
#include <numeric>
#include <unordered_map>

namespace tolvera {

namespace {

std::atomic<int> builds{0};
// Lets sharedIfBuilt look for the book without touching the static in shared, whose initialisation
// could block. Null until the first call of shared has finished building.
std::atomic<const OpeningBook*> sharedBook{nullptr};

// The pieces of a move text between single spaces, empty ones dropped.
std::vector<std::string_view> pieces(std::string_view text)
{
    std::vector<std::string_view> out;
    std::size_t i = 0;
    while (i < text.size()) {
        // Without a further space, find gives npos and min turns it into the end of the text, so
        // the last piece is taken and the loop stops. At a double space end equals i and nothing
        // is added.
        const std::size_t end = std::min(text.find(' ', i), text.size());
        if (end > i)
            out.push_back(text.substr(i, end - i));
        i = end + 1;
    }
    return out;
}

char foldAscii(char c)
{
    // Bytes outside A to Z, including those of multi-byte UTF-8 characters, pass unchanged, so the
    // folded text keeps its length and byte offsets.
    return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c;
}

bool isAscii(std::string_view text)
{
    // Where char is signed, bytes from 0x80 up are negative and would pass the comparison without
    // the cast.
    return std::all_of(text.begin(), text.end(), [](char c) { return (unsigned char)c < 0x80; });
}

std::string foldedAscii(std::string_view text)
{
    std::string out(text);
    std::transform(out.begin(), out.end(), out.begin(), foldAscii);
    return out;
}

// One worker build of the program's book, shared by everyone who awaits it.
QFuture<void> sharedBuild()
{
    // The static's initialiser runs once, so callers arriving together get copies of one future
    // and a single task is queued. Later callers find that future already finished.
    static const QFuture<void> build = [] {
        // QPromise can only be moved; holding it by shared pointer keeps the lambda copyable and
        // the promise alive until the worker finishes it.
        auto promise = std::make_shared<QPromise<void>>();
        QFuture<void> future = promise->future();
        promise->start();
        QThreadPool::globalInstance()->start(handedOver([promise] {
            (void)OpeningBook::shared();
            promise->finish();
        }));
        return future;
    }();
    return build;
}

} // namespace

std::vector<std::string> Opening::sanMoves() const
{
    std::vector<std::string> out;
    for (const std::string_view piece : pieces(moves))
        out.emplace_back(piece);
    return out;
}

// Numbers the moves, sorts the lines, lays out the nodes and packs the texts, in that order, as
// each step uses the one before. For "e4 e5" and "e4 c5" the numbers are c5 = 0, e4 = 1, e5 = 2,
// so the second line sorts first. The nodes are then root, e4, c5, e5 with firstChild 1, 2, 4, 4,
// and the end entry holds 4. The root and e4 have count 2, the other two count 1.
OpeningBook::OpeningBook(const std::vector<Opening>& openings)
{
    ++builds;
    const auto count = std::uint32_t(openings.size());

    // Every line as move numbers, one flat array; first numbered as met, then in byte order.
    std::unordered_map<std::string, std::uint32_t> numbers;
    std::vector<std::string> met;
    std::vector<std::uint32_t> flat;
    // Opening o owns flat[starts[o]] up to flat[starts[o + 1]], so there is one more start than
    // openings and an empty line is an empty range.
    std::vector<std::uint32_t> starts{0};
    starts.reserve(openings.size() + 1);
    for (const Opening& o : openings) {
        for (const std::string_view san : pieces(o.moves)) {
            const auto [it, added] = numbers.try_emplace(normalize(san), std::uint32_t(met.size()));
            if (added)
                met.push_back(it->first);
            flat.push_back(it->second);
        }
        starts.push_back(std::uint32_t(flat.size()));
    }
    numbers.clear();
    std::vector<std::uint32_t> order(met.size());
    std::iota(order.begin(), order.end(), 0U);
    // Sorts indexes, not the texts, because flat still refers to the old numbers; renumbered then
    // maps old to new. The texts may be moved out of met only after this sort, which compares
    // them.
    std::sort(order.begin(), order.end(), [&](std::uint32_t a, std::uint32_t b) { return met[a] < met[b]; });
    std::vector<std::uint32_t> renumbered(met.size());
    m_moves.reserve(met.size());
    for (std::uint32_t i = 0; i < order.size(); ++i) {
        renumbered[order[i]] = i;
        m_moves.push_back(std::move(met[order[i]]));
    }
    for (std::uint32_t& move : flat)
        move = renumbered[move];

    // Openings sorted by line: a node's openings are then one run, those ending at it first and
    // each child's after, in move order.
    const auto length = [&](std::uint32_t o) { return starts[o + 1] - starts[o]; };
    std::vector<std::uint32_t> byLine(count);
    std::iota(byLine.begin(), byLine.end(), 0U);
    std::stable_sort(byLine.begin(), byLine.end(), [&](std::uint32_t a, std::uint32_t b) {
        return std::lexicographical_compare(flat.begin() + starts[a], flat.begin() + starts[a + 1],
                                            flat.begin() + starts[b], flat.begin() + starts[b + 1]);
    });

    // Breadth first, so each node's children are laid out together when it is reached.
    m_openings.resize(count);
    struct Run {
        std::uint32_t begin, end, depth;
    };
    std::vector<Run> runs{{0, count, 0}};
    m_nodes.push_back({});
    for (std::uint32_t node = 0; node < runs.size(); ++node) {
        // A copy, not a reference: the push_back on runs below may reallocate the vector.
        const Run run = runs[node];
        // The children about to be appended start at the current end. A node without children gets
        // the same value as the next node, which makes its child range empty.
        m_nodes[node].firstChild = std::uint32_t(m_nodes.size());
        m_nodes[node].count = run.end - run.begin;
        std::uint32_t i = run.begin;
        // A line sorts before its own extensions, so those ending at this depth lead the run. Past
        // this loop each remaining line is longer than depth, which makes the index into flat
        // below valid.
        for (; i < run.end && length(byLine[i]) == run.depth; ++i) {
            // Of several openings on one line, the last in the list names it.
            m_nodes[node].opening = std::max(m_nodes[node].opening, std::int32_t(byLine[i]));
            m_openings[byLine[i]].node = node;
        }
        while (i < run.end) {
            const std::uint32_t move = flat[starts[byLine[i]] + run.depth];
            std::uint32_t j = i + 1;
            while (j < run.end && flat[starts[byLine[j]] + run.depth] == move)
                ++j;
            // runs and m_nodes grow in step, so a run's index is its node's index. The new node's
            // firstChild and count are placeholders until the outer loop reaches it.
            runs.push_back({i, j, run.depth + 1});
            m_nodes.push_back({0, move, 0, -1});
            i = j;
        }
    }
    // Closes the child range of the last real node, so that reading node + 1 needs no special
    // case.
    m_nodes.push_back({std::uint32_t(m_nodes.size()), 0, 0, -1});
    m_nodes.shrink_to_fit();

    std::size_t textSize = 0;
    for (const Opening& o : openings)
        textSize += o.eco.size() + o.name.size() + 2;
    m_text.reserve(textSize);
    m_capitals.reserve(textSize / 64 + 1);
    for (std::uint32_t o = 0; o < count; ++o) {
        const Opening& opening = openings[o];
        m_openings[o].text = std::uint32_t(m_text.size());
        // Set once lower-casing changed more than A to Z. "Grünfeld" stays false, since its ü is
        // lower case already and only the G needs a bit; a name starting with "É" sets it, and the
        // opening is then also kept whole.
        bool verbatim = false;
        for (const std::string* text : {&opening.eco, &opening.name}) {
            std::string lower = foldedAscii(*text);
            if (!isAscii(*text)) {
                // Outside ASCII, Qt's lower case for the search; the original kept when capitals
                // cannot give it back.
                std::string qtLower = stdstr(qstr(*text).toLower());
                verbatim = verbatim || qtLower != lower;
                lower = std::move(qtLower);
            }
            for (std::size_t i = 0; i < text->size() && !verbatim; ++i) {
                if ((*text)[i] < 'A' || (*text)[i] > 'Z')
                    continue;
                // Bits are placed by offset in the original text, which fits the buffer because
                // here the lower-case form differs only in A to Z and has the same length. Offset
                // 130 is bit 2 of word 2.
                const std::size_t at = m_text.size() + i;
                if (at / 64 >= m_capitals.size())
                    m_capitals.resize(at / 64 + 1);
                m_capitals[at / 64] |= std::uint64_t(1) << (at % 64);
            }
            m_text += lower;
            m_text += '\0';
        }
        // Rebuilds the line as lineOf would, from normalised moves with single spaces; any
        // difference from the listed text means the trie alone cannot return it. Entries are added
        // in rising index order, which the binary search in at relies on.
        std::string line;
        for (std::uint32_t k = starts[o]; k < starts[o + 1]; ++k) {
            if (!line.empty())
                line += ' ';
            line += m_moves[flat[k]];
        }
        if (verbatim || opening.moves != line)
            m_verbatim.emplace_back(o, opening);
    }
    m_text.shrink_to_fit();
    // Gives every byte of the text a bit, with zeros after the last capital, so textAt can index
    // the words without a bounds check.
    m_capitals.resize(m_text.size() / 64 + 1);
    m_capitals.shrink_to_fit();
    m_verbatim.shrink_to_fit();
}

OpeningBook::~OpeningBook() = default;

const OpeningBook& OpeningBook::shared()
{
    // C++ runs this initialiser in one thread while others entering wait, which gives one build
    // per process.
    static const OpeningBook book(load(QString::fromLatin1(resourcePath)));
    // Repeated on later calls with the same address. The release store pairs with the acquire load
    // in sharedIfBuilt, so whoever sees the pointer also sees the finished book.
    sharedBook.store(&book, std::memory_order_release);
    return book;
}

const OpeningBook* OpeningBook::sharedIfBuilt()
{
    return sharedBook.load(std::memory_order_acquire);
}

QCoro::Task<const OpeningBook*> OpeningBook::sharedOffThread()
{
    if (const OpeningBook* book = sharedIfBuilt())
        co_return book;
    co_await sharedBuild();
    // The worker has been through shared by now, so this call only fetches the address.
    co_return &shared();
}

int OpeningBook::buildCount()
{
    return builds.load();
}

std::vector<Opening> OpeningBook::builtIn()
{
    // The order here is the list order that indexes and search results follow. The moves have
    // single spaces and no check signs, so none of these entries needs a whole copy.
    return {
        {"C65", "Ruy Lopez: Berlin Defense", "e4 e5 Nf3 Nc6 Bb5 Nf6"},
        {"C70", "Ruy Lopez", "e4 e5 Nf3 Nc6 Bb5 a6 Ba4 Nf6 O-O Be7"},
        {"C50", "Italian Game", "e4 e5 Nf3 Nc6 Bc4 Bc5"},
        {"C53", "Italian Game: Giuoco Piano", "e4 e5 Nf3 Nc6 Bc4 Bc5 c3 Nf6 d4"},
        {"C58", "Italian Game: Two Knights Defense", "e4 e5 Nf3 Nc6 Bc4 Nf6 Ng5 d5 exd5 Na5"},
        {"C45", "Scotch Game", "e4 e5 Nf3 Nc6 d4 exd4 Nxd4"},
        {"C42", "Petrov's Defense", "e4 e5 Nf3 Nf6 Nxe5 d6 Nf3 Nxe4 d4 d5"},
        {"B90", "Sicilian Defense: Najdorf Variation", "e4 c5 Nf3 d6 d4 cxd4 Nxd4 Nf6 Nc3 a6"},
        {"B70", "Sicilian Defense: Dragon Variation", "e4 c5 Nf3 d6 d4 cxd4 Nxd4 Nf6 Nc3 g6"},
        {"B33", "Sicilian Defense: Sveshnikov Variation", "e4 c5 Nf3 Nc6 d4 cxd4 Nxd4 Nf6 Nc3 e5"},
        {"B22", "Sicilian Defense: Alapin Variation", "e4 c5 c3 Nf6 e5 Nd5 d4 cxd4"},
        {"C15", "French Defense: Winawer Variation", "e4 e6 d4 d5 Nc3 Bb4"},
        {"C02", "French Defense: Advance Variation", "e4 e6 d4 d5 e5 c5 c3"},
        {"B12", "Caro-Kann Defense: Advance Variation", "e4 c6 d4 d5 e5 Bf5"},
        {"B18", "Caro-Kann Defense: Classical Variation", "e4 c6 d4 d5 Nc3 dxe4 Nxe4 Bf5"},
        {"B01", "Scandinavian Defense", "e4 d5 exd5 Qxd5 Nc3 Qa5"},
        {"D35", "Queen's Gambit Declined", "d4 d5 c4 e6 Nc3 Nf6"},
        {"D20", "Queen's Gambit Accepted", "d4 d5 c4 dxc4"},
        {"D10", "Slav Defense", "d4 d5 c4 c6"},
        {"A45", "Indian Defense: London System", "d4 Nf6 Bf4"},
        {"E60", "King's Indian Defense", "d4 Nf6 c4 g6 Nc3 Bg7 e4 d6"},
        {"E20", "Nimzo-Indian Defense", "d4 Nf6 c4 e6 Nc3 Bb4"},
        {"D85", "Gr\u00FCnfeld Defense", "d4 Nf6 c4 g6 Nc3 d5 cxd5 Nxd5 e4"},
        {"A80", "Dutch Defense", "d4 f5"},
        {"A20", "English Opening", "c4 e5"},
        {"A04", "R\u00E9ti Opening", "Nf3 d5 g3"},
    };
}

std::optional<std::vector<Opening>> OpeningBook::decode(const QByteArray& json)
{
    QJsonParseError error{};
    const QJsonDocument doc = QJsonDocument::fromJson(json, &error);
    if (error.error != QJsonParseError::NoError || !doc.isArray())
        return std::nullopt;
    std::vector<Opening> out;
    const QJsonArray array = doc.array();
    out.reserve(std::size_t(array.size()));
    // All or nothing: one entry that is not an object, or whose field is absent or not a string,
    // rejects the whole list, and load then falls back to the built-in one. An empty array is
    // valid and gives an empty list.
    for (const QJsonValue& value : array) {
        if (!value.isObject())
            return std::nullopt;
        const QJsonObject object = value.toObject();
        const QJsonValue eco = object.value(QLatin1String("eco"));
        const QJsonValue name = object.value(QLatin1String("name"));
        const QJsonValue moves = object.value(QLatin1String("moves"));
        if (!eco.isString() || !name.isString() || !moves.isString())
            return std::nullopt;
        out.push_back({stdstr(eco.toString()), stdstr(name.toString()), stdstr(moves.toString())});
    }
    return out;
}

QByteArray OpeningBook::encode(const std::vector<Opening>& openings)
{
    QJsonArray array;
    for (const Opening& o : openings)
        array.append(QJsonObject{{QStringLiteral("eco"), qstr(o.eco)},
                                 {QStringLiteral("name"), qstr(o.name)},
                                 {QStringLiteral("moves"), qstr(o.moves)}});
    return QJsonDocument(array).toJson(QJsonDocument::Indented);
}

std::vector<Opening> OpeningBook::load(const QString& path)
{
    QFile file(path);
    if (file.open(QIODevice::ReadOnly)) {
        if (auto openings = decode(file.readAll()))
            return std::move(*openings);
    }
    return builtIn();
}

std::string OpeningBook::normalize(std::string_view san)
{
    std::string out;
    out.reserve(san.size());
    // Drops the signs wherever they stand, so "Qxf7#" becomes "Qxf7". The constructor and child
    // both go through here, which lets a game's "Bb5+" match a listed "Bb5".
    for (const char c : san)
        if (c != '+' && c != '#')
            out += c;
    return out;
}

// Two binary searches: the text to its number in m_moves, then the number among the node's
// children, which lie in rising move order because the lines were sorted by number. A move absent
// from the whole book fails at the first.
std::optional<std::uint32_t> OpeningBook::child(std::uint32_t node, std::string_view san) const
{
    const std::string key = normalize(san);
    const auto text = std::lower_bound(m_moves.begin(), m_moves.end(), key);
    if (text == m_moves.end() || *text != key)
        return std::nullopt;
    const auto move = std::uint32_t(text - m_moves.begin());
    const auto first = m_nodes.begin() + m_nodes[node].firstChild;
    const auto last = m_nodes.begin() + m_nodes[node + 1].firstChild;
    const auto found = std::lower_bound(first, last, move, [](const Node& n, std::uint32_t m) { return n.move < m; });
    if (found == last || found->move != move)
        return std::nullopt;
    return std::uint32_t(found - m_nodes.begin());
}

std::optional<std::uint32_t> OpeningBook::walk(const std::vector<std::string>& sanMoves) const
{
    std::uint32_t node = 0;
    for (const std::string& san : sanMoves) {
        const auto next = child(node, san);
        if (!next)
            return std::nullopt;
        node = *next;
    }
    return node;
}

// First opening met depth-first, a node's own before its children's.
std::optional<std::uint32_t> OpeningBook::firstOpening(std::uint32_t node) const
{
    if (m_nodes[node].opening >= 0)
        return std::uint32_t(m_nodes[node].opening);
    // A node that names no opening has a child, as each run below the root holds at least one
    // line, so only an empty book's root yields nothing. In the built-in list e4 e5 has no name of
    // its own and gets C65 through Nf3 Nc6 Bb5 Nf6, as "Nf6" sorts before "a6".
    for (std::uint32_t c = m_nodes[node].firstChild; c < m_nodes[node + 1].firstChild; ++c)
        if (const auto found = firstOpening(c))
            return found;
    return std::nullopt;
}

std::string OpeningBook::lineOf(std::uint32_t node) const
{
    // A node's parent is the last node whose children start at or before it.
    std::vector<std::uint32_t> path;
    // Climbs to the root and collects moves last to first, hence the reversed walk below. With
    // firstChild values 1, 2, 4, 4, 4 and node 3, the first value above 3 is at index 2, so the
    // parent is node 1. Taking the last candidate skips childless nodes that share their
    // successor's value.
    while (node != 0) {
        path.push_back(m_nodes[node].move);
        const auto parent = std::upper_bound(m_nodes.begin(), m_nodes.end(), node,
                                             [](std::uint32_t n, const Node& p) { return n < p.firstChild; });
        node = std::uint32_t(parent - m_nodes.begin()) - 1;
    }
    std::string line;
    for (auto move = path.rbegin(); move != path.rend(); ++move) {
        if (!line.empty())
            line += ' ';
        line += m_moves[*move];
    }
    return line;
}

std::string OpeningBook::textAt(std::size_t offset) const
{
    // Built from a C string, so the copy ends at the NUL that closes the code or name starting at
    // offset.
    std::string out(m_text.c_str() + offset);
    for (std::size_t i = 0; i < out.size(); ++i)
        if (m_capitals[(offset + i) / 64] >> ((offset + i) % 64) & 1)
            out[i] = char(out[i] - 'a' + 'A');
    return out;
}

// The index must be below size(); it is not checked. The name starts one byte past the code's NUL,
// and restoring capitals leaves the code's length as it is in the buffer.
Opening OpeningBook::at(std::size_t index) const
{
    const auto verbatim = std::lower_bound(m_verbatim.begin(), m_verbatim.end(), index,
                                           [](const auto& v, std::size_t i) { return v.first < i; });
    if (verbatim != m_verbatim.end() && verbatim->first == index)
        return verbatim->second;
    const Entry& entry = m_openings[index];
    Opening out;
    out.eco = textAt(entry.text);
    out.name = textAt(entry.text + out.eco.size() + 1);
    out.moves = lineOf(entry.node);
    return out;
}

std::vector<Opening> OpeningBook::all() const
{
    std::vector<Opening> out;
    out.reserve(size());
    for (std::size_t i = 0; i < size(); ++i)
        out.push_back(at(i));
    return out;
}

bool OpeningBook::isBookMove(const std::vector<std::string>& sanMoves, std::ptrdiff_t ply) const
{
    if (ply < 0 || ply >= std::ptrdiff_t(sanMoves.size()))
        return false;
    // Rim and pawn-weakening first moves are named in the lists but never count as theory.
    static constexpr std::array<std::string_view, 8> offBeat{"a4", "h4", "Na3", "Nh3", "f3", "g4", "a3", "h3"};
    // Applies to the first move alone: a reply to a3 is still a book move if the list has a line
    // with it.
    if (ply == 0 && std::find(offBeat.begin(), offBeat.end(), normalize(sanMoves[0])) != offBeat.end())
        return false;
    std::uint32_t node = 0;
    for (std::ptrdiff_t i = 0; i <= ply; ++i) {
        const auto next = child(node, sanMoves[std::size_t(i)]);
        if (!next)
            return false;
        node = *next;
    }
    return true;
}

// Remembers the last name passed, since deeper nodes may have none. With the built-in list, e4 e5
// Nf3 Nc6 Bc4 Bc5 c3 d6 gives C50: Bc5 names it, c3 is known but unnamed, and d6 ends the walk.
std::optional<Opening> OpeningBook::opening(const std::vector<std::string>& sanMoves) const
{
    std::uint32_t node = 0;
    std::int32_t found = -1;
    for (const std::string& san : sanMoves) {
        const auto next = child(node, san);
        if (!next)
            break;
        node = *next;
        if (m_nodes[node].opening >= 0)
            found = m_nodes[node].opening;
    }
    return found >= 0 ? std::optional<Opening>(at(std::size_t(found))) : std::nullopt;
}

std::vector<BookContinuation> OpeningBook::continuations(const std::vector<std::string>& sanMoves) const
{
    std::vector<BookContinuation> out;
    const auto node = walk(sanMoves);
    if (!node)
        return out;
    for (std::uint32_t c = m_nodes[*node].firstChild; c < m_nodes[*node + 1].firstChild; ++c) {
        const auto named = firstOpening(c);
        out.push_back({m_moves[m_nodes[c].move], named ? std::optional<Opening>(at(*named)) : std::nullopt,
                       int(m_nodes[c].count)});
    }
    // Stable, so equal counts stay in byte order of the move. After e4 the built-in list gives e5
    // with 7, c5 with 4, c6 and e6 with 2 each, then d5 with 1.
    std::stable_sort(out.begin(), out.end(), [](const auto& a, const auto& b) { return a.count > b.count; });
    return out;
}

std::vector<Opening> OpeningBook::search(std::string_view query, std::size_t limit) const
{
    std::vector<Opening> out;
    // Lower-cased by Qt like the buffer's non-ASCII texts, so both sides of the comparison agree.
    // A query of blanks counts as empty and lists openings from the start.
    const std::string needle = stdstr(qstr(query).trimmed().toLower());
    if (needle.empty()) {
        for (std::size_t i = 0; i < size() && out.size() < limit; ++i)
            out.push_back(at(i));
        return out;
    }
    // The NUL ends every key, so no match spans two keys; no name holds one either.
    if (needle.find('\0') != std::string::npos)
        return out;
    const std::string_view text(m_text);
    std::size_t hit = text.find(needle);
    while (hit != std::string_view::npos && out.size() < limit) {
        // Text offsets rise strictly with the list index, so the opening that contains the hit is
        // the one just before the first that starts after it.
        const auto next = std::upper_bound(m_openings.begin(), m_openings.end(), hit,
                                           [](std::size_t at, const Entry& e) { return at < e.text; });
        out.push_back(at(std::size_t(next - m_openings.begin()) - 1));
        if (next == m_openings.end())
            break;
        // Resumes at the next opening's text, so an opening whose code and name both match, or
        // that matches twice, is listed once.
        hit = text.find(needle, next->text);
    }
    return out;
}

} // namespace tolvera
