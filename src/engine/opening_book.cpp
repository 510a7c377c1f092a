#include "engine/opening_book.h"

#include "common/text.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <algorithm>
#include <array>
#include <mutex>

namespace tolvera {

struct OpeningBook::Node {
    std::optional<Opening> opening;
    std::map<std::string, std::unique_ptr<Node>> children;
    int subTreeCount = 0;
};

namespace {

std::vector<std::string> splitMoves(std::string_view text)
{
    std::vector<std::string> out;
    std::size_t i = 0;
    while (i < text.size()) {
        const std::size_t end = std::min(text.find(' ', i), text.size());
        if (end > i)
            out.emplace_back(text.substr(i, end - i));
        i = end + 1;
    }
    return out;
}

QString lowered(std::string_view text)
{
    return qstr(text).toLower();
}

// First opening met depth-first, a node's own before its children's.
const Opening* firstOpening(const OpeningBook::Node& node)
{
    if (node.opening)
        return &*node.opening;
    for (const auto& [key, child] : node.children)
        if (const Opening* found = firstOpening(*child))
            return found;
    return nullptr;
}
} // namespace

std::vector<std::string> Opening::sanMoves() const
{
    return splitMoves(moves);
}

OpeningBook::OpeningBook(std::vector<Opening> openings) : m_openings(std::move(openings)), m_root(std::make_unique<Node>())
{
    for (const Opening& o : m_openings) {
        ++m_root->subTreeCount;
        Node* node = m_root.get();
        for (const std::string& san : splitMoves(o.moves)) {
            auto& child = node->children[normalize(san)];
            if (!child)
                child = std::make_unique<Node>();
            ++child->subTreeCount;
            node = child.get();
        }
        node->opening = o;
    }
    m_searchStarts.reserve(m_openings.size());
    for (const Opening& o : m_openings) {
        m_searchStarts.push_back(m_searchText.size());
        for (const std::string* text : {&o.eco, &o.name}) {
            m_searchText += stdstr(lowered(*text));
            m_searchText += '\0';
        }
    }
}

OpeningBook::~OpeningBook() = default;

namespace {
std::mutex heldMutex;
std::weak_ptr<const OpeningBook> heldBook;
} // namespace

std::shared_ptr<const OpeningBook> OpeningBook::held()
{
    const std::lock_guard lock(heldMutex);
    return heldBook.lock();
}

std::shared_ptr<const OpeningBook> OpeningBook::acquire()
{
    if (auto book = held())
        return book;
    // Built outside the lock, so asking whether one is held never waits for a build; of two
    // built at once, the first stored is kept.
    std::shared_ptr<const OpeningBook> built(new OpeningBook(load(QString::fromLatin1(resourcePath))));
    const std::lock_guard lock(heldMutex);
    if (auto book = heldBook.lock())
        return book;
    heldBook = built;
    return built;
}

std::vector<Opening> OpeningBook::builtIn()
{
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
    for (const char c : san)
        if (c != '+' && c != '#')
            out += c;
    return out;
}

const OpeningBook::Node* OpeningBook::walk(const std::vector<std::string>& sanMoves) const
{
    const Node* node = m_root.get();
    for (const std::string& san : sanMoves) {
        const auto it = node->children.find(normalize(san));
        if (it == node->children.end())
            return nullptr;
        node = it->second.get();
    }
    return node;
}

bool OpeningBook::isBookMove(const std::vector<std::string>& sanMoves, std::ptrdiff_t ply) const
{
    if (ply < 0 || ply >= std::ptrdiff_t(sanMoves.size()))
        return false;
    // Rim and pawn-weakening first moves are named in the lists but never count as theory.
    static constexpr std::array<std::string_view, 8> offBeat{"a4", "h4", "Na3", "Nh3", "f3", "g4", "a3", "h3"};
    if (ply == 0 && std::find(offBeat.begin(), offBeat.end(), normalize(sanMoves[0])) != offBeat.end())
        return false;
    const Node* node = m_root.get();
    for (std::ptrdiff_t i = 0; i <= ply; ++i) {
        const auto it = node->children.find(normalize(sanMoves[std::size_t(i)]));
        if (it == node->children.end())
            return false;
        node = it->second.get();
    }
    return true;
}

std::optional<Opening> OpeningBook::opening(const std::vector<std::string>& sanMoves) const
{
    const Node* node = m_root.get();
    const Opening* found = nullptr;
    for (const std::string& san : sanMoves) {
        const auto it = node->children.find(normalize(san));
        if (it == node->children.end())
            break;
        node = it->second.get();
        if (node->opening)
            found = &*node->opening;
    }
    return found ? std::optional<Opening>(*found) : std::nullopt;
}

std::vector<BookContinuation> OpeningBook::continuations(const std::vector<std::string>& sanMoves) const
{
    std::vector<BookContinuation> out;
    const Node* node = walk(sanMoves);
    if (!node)
        return out;
    for (const auto& [san, child] : node->children) {
        const Opening* named = firstOpening(*child);
        out.push_back({san, named ? std::optional<Opening>(*named) : std::nullopt, child->subTreeCount});
    }
    std::stable_sort(out.begin(), out.end(), [](const auto& a, const auto& b) { return a.count > b.count; });
    return out;
}

std::vector<Opening> OpeningBook::search(std::string_view query, std::size_t limit) const
{
    std::vector<Opening> out;
    const std::string needle = stdstr(qstr(query).trimmed().toLower());
    if (needle.empty()) {
        for (std::size_t i = 0; i < m_openings.size() && out.size() < limit; ++i)
            out.push_back(m_openings[i]);
        return out;
    }
    // The NUL ends every key, so no match spans two keys; no name holds one either.
    if (needle.find('\0') != std::string::npos)
        return out;
    const std::string_view haystack(m_searchText);
    std::size_t at = haystack.find(needle);
    while (at != std::string_view::npos && out.size() < limit) {
        const auto next = std::upper_bound(m_searchStarts.begin(), m_searchStarts.end(), at);
        const std::size_t index = std::size_t(next - m_searchStarts.begin()) - 1;
        out.push_back(m_openings[index]);
        if (next == m_searchStarts.end())
            break;
        at = haystack.find(needle, *next);
    }
    return out;
}

} // namespace tolvera
