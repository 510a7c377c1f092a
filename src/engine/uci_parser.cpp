#include "engine/uci_parser.h"

#include "core/integer_text.h"

#include <algorithm>
#include <climits>
#include <vector>

namespace tolvera {

namespace {

// Length of the Unicode white-space character starting at i, or 0 when there is none.
std::size_t whiteSpaceLength(std::string_view s, std::size_t i)
{
    const auto byte = [&](std::size_t k) {
        return i + k < s.size() ? static_cast<unsigned char>(s[i + k]) : 0u;
    };
    const unsigned char b0 = byte(0);
    if ((b0 >= 0x09 && b0 <= 0x0d) || b0 == 0x20)
        return 1;
    if (b0 == 0xc2 && (byte(1) == 0x85 || byte(1) == 0xa0))
        return 2;
    if (b0 == 0xe1 && byte(1) == 0x9a && byte(2) == 0x80)
        return 3; // U+1680
    if (b0 == 0xe2 && byte(1) == 0x80) {
        const unsigned char b2 = byte(2);
        if ((b2 >= 0x80 && b2 <= 0x8a) || b2 == 0xa8 || b2 == 0xa9 || b2 == 0xaf)
            return 3; // U+2000..200A, U+2028, U+2029, U+202F
    }
    if (b0 == 0xe2 && byte(1) == 0x81 && byte(2) == 0x9f)
        return 3; // U+205F
    if (b0 == 0xe3 && byte(1) == 0x80 && byte(2) == 0x80)
        return 3; // U+3000
    return 0;
}

std::vector<std::string_view> tokens(std::string_view line)
{
    std::vector<std::string_view> out;
    std::size_t start = 0;
    std::size_t i = 0;
    while (i < line.size()) {
        const std::size_t ws = whiteSpaceLength(line, i);
        if (ws == 0) {
            ++i;
            continue;
        }
        if (i > start)
            out.push_back(line.substr(start, i - start));
        i += ws;
        start = i;
    }
    if (start < line.size())
        out.push_back(line.substr(start));
    return out;
}

std::optional<Move> readMove(std::string_view token)
{
    return Move::fromUci(token);
}

int toInt(std::int64_t v)
{
    return static_cast<int>(std::clamp<std::int64_t>(v, INT_MIN, INT_MAX));
}

std::optional<EngineLine> readInfo(const std::vector<std::string_view>& t)
{
    if (t.size() < 2)
        return std::nullopt;
    std::optional<int> depth;
    int multipv = 1;
    std::optional<std::int64_t> nodes;
    std::optional<std::int64_t> nps;
    std::optional<EngineScore> score;
    std::vector<Move> moves;

    const auto value = [&](std::size_t i) -> std::optional<std::int64_t> {
        return i < t.size() ? UCIParser::parseInteger(t[i]) : std::nullopt;
    };

    std::size_t i = 1;
    while (i < t.size()) {
        const std::string_view key = t[i];
        if (key == "depth") {
            const auto v = value(i + 1);
            depth = v ? std::optional<int>(toInt(*v)) : std::nullopt;
            i += 2;
        } else if (key == "multipv") {
            multipv = toInt(value(i + 1).value_or(1));
            i += 2;
        } else if (key == "nodes") {
            nodes = value(i + 1);
            i += 2;
        } else if (key == "nps") {
            nps = value(i + 1);
            i += 2;
        } else if (key == "lowerbound" || key == "upperbound" || key == "string") {
            return std::nullopt;
        } else if (key == "score") {
            const auto v = value(i + 2);
            if (!v)
                return std::nullopt;
            if (t[i + 1] == "mate")
                score =
                    EngineScore::makeMate(std::clamp(*v, -UCIParser::maxMateMoves, UCIParser::maxMateMoves));
            else
                score = EngineScore::makeCentipawns(
                    std::clamp(*v, -UCIParser::maxCentipawns, UCIParser::maxCentipawns));
            i += 3;
        } else if (key == "pv") {
            for (std::size_t k = i + 1; k < t.size(); ++k)
                if (auto m = readMove(t[k]))
                    moves.push_back(*m);
            break;
        } else {
            ++i;
        }
    }
    // Depth 0 without moves is the engine's verdict on a position with no legal move ("score mate 0"
    // when mated, "score cp 0" when stalemated): the only line such a position gets.
    if (!depth || !score || (moves.empty() && *depth != 0))
        return std::nullopt;
    return EngineLine{multipv, *depth, *score, std::move(moves), nodes, nps};
}

std::string join(const std::vector<std::string_view>& t, std::size_t from, std::size_t to)
{
    std::string out;
    for (std::size_t i = from; i < to; ++i) {
        if (i > from)
            out += ' ';
        out += t[i];
    }
    return out;
}

} // namespace

UCIMessage UCIMessage::makeId(std::string name)
{
    UCIMessage m;
    m.kind = Kind::id;
    m.name = std::move(name);
    return m;
}

UCIMessage UCIMessage::makeUciOK()
{
    UCIMessage m;
    m.kind = Kind::uciOK;
    return m;
}

UCIMessage UCIMessage::makeReadyOK()
{
    UCIMessage m;
    m.kind = Kind::readyOK;
    return m;
}

UCIMessage UCIMessage::makeLine(EngineLine line)
{
    UCIMessage m;
    m.kind = Kind::line;
    m.line = std::move(line);
    return m;
}

UCIMessage UCIMessage::makeBestMove(std::optional<Move> move, std::optional<Move> ponder)
{
    UCIMessage m;
    m.kind = Kind::bestMove;
    m.move = move;
    m.ponder = ponder;
    return m;
}

UCIMessage UCIMessage::makeOther()
{
    return UCIMessage{};
}

std::optional<std::int64_t> UCIParser::parseInteger(std::string_view token)
{
    return tolvera::parseInteger(token);
}

std::optional<EngineLine> UCIParser::parseInfo(std::string_view line)
{
    const auto t = tokens(line);
    if (t.empty() || t[0] != "info")
        return std::nullopt;
    return readInfo(t);
}

UCIMessage UCIParser::parse(std::string_view line)
{
    const auto t = tokens(line);
    if (t.empty())
        return UCIMessage::makeOther();
    const std::string_view first = t[0];
    if (first == "uciok")
        return UCIMessage::makeUciOK();
    if (first == "readyok")
        return UCIMessage::makeReadyOK();
    if (first == "id") {
        if (t.size() >= 3 && t[1] == "name")
            return UCIMessage::makeId(join(t, 2, t.size()));
        return UCIMessage::makeOther();
    }
    if (first == "bestmove") {
        const std::optional<Move> move = t.size() > 1 ? readMove(t[1]) : std::nullopt;
        std::optional<Move> ponder;
        const auto p = std::find(t.begin(), t.end(), std::string_view("ponder"));
        if (p != t.end() && p + 1 != t.end())
            ponder = readMove(*(p + 1));
        return UCIMessage::makeBestMove(move, ponder);
    }
    if (first == "info") {
        if (auto l = readInfo(t))
            return UCIMessage::makeLine(std::move(*l));
    }
    return UCIMessage::makeOther();
}

std::optional<UCIOption> UCIParser::parseOption(std::string_view line)
{
    const auto t = tokens(line);
    if (t.size() < 5 || t[0] != "option" || t[1] != "name")
        return std::nullopt;
    const auto type = std::find(t.begin() + 2, t.end(), std::string_view("type"));
    if (type == t.begin() + 2 || type == t.end() || type + 1 == t.end())
        return std::nullopt;
    UCIOption option;
    option.name = join(t, 2, std::size_t(type - t.begin()));
    option.type = std::string(*(type + 1));
    for (auto it = type + 2; it != t.end(); ++it) {
        if (it + 1 == t.end())
            break;
        if (*it == "min")
            option.min = parseInteger(*(it + 1));
        else if (*it == "max")
            option.max = parseInteger(*(it + 1));
    }
    return option;
}

} // namespace tolvera
