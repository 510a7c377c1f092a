// Turns an ECO classification file (code, quoted name, numbered SAN line ending in "*", lines may
// wrap) into the opening list the book reads: three-character codes, SAN without move numbers or
// check signs, every line replayed through the rules and dropped when illegal, no line twice and no
// code-and-name twice. Cutting the codes to three characters leaves many deeper lines with the name
// of a shorter one; those keep their line and get the moves beyond it added to the name, in the
// file's own style ("Benko Opening: 1...d5 2.Bg2 c6"), so that every opening stays distinct.
//   build_openings scid.eco openings.json
#include "core/errors.h"
#include "core/game.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QString>

#include <cctype>
#include <cstdio>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace {

struct Entry {
    std::string eco;
    std::string name;
    std::vector<std::string> tokens;
};

bool isCode(const std::string& token)
{
    return token.size() >= 3 && token[0] >= 'A' && token[0] <= 'E' && std::isdigit(static_cast<unsigned char>(token[1]))
        && std::isdigit(static_cast<unsigned char>(token[2]));
}

std::vector<Entry> readEco(std::istream& in)
{
    std::vector<Entry> out;
    std::string line;
    Entry* open = nullptr;
    while (std::getline(in, line)) {
        if (line.empty() || line[0] == '#')
            continue;
        std::size_t i = 0;
        if (!open) {
            std::istringstream head(line);
            std::string code;
            head >> code;
            const std::size_t q1 = line.find('"');
            const std::size_t q2 = q1 == std::string::npos ? q1 : line.find('"', q1 + 1);
            if (!isCode(code) || q2 == std::string::npos)
                continue;
            out.push_back({code.substr(0, 3), line.substr(q1 + 1, q2 - q1 - 1), {}});
            open = &out.back();
            i = q2 + 1;
        }
        std::istringstream rest(line.substr(i));
        std::string token;
        while (rest >> token) {
            if (token == "*") {
                open = nullptr;
                break;
            }
            open->tokens.push_back(token);
        }
    }
    return out;
}

// "1.e4" -> "e4", "3...Nf6" -> "Nf6", "12." -> "".
std::string stripNumber(const std::string& token)
{
    std::size_t i = 0;
    while (i < token.size() && std::isdigit(static_cast<unsigned char>(token[i])))
        ++i;
    if (i > 0)
        while (i < token.size() && token[i] == '.')
            ++i;
    return token.substr(i);
}

std::string withoutChecks(const std::string& san)
{
    std::string out;
    for (const char c : san)
        if (c != '+' && c != '#')
            out += c;
    return out;
}

// The moves of line past those it shares with base, numbered: "1...d5 2.Bg2 c6".
std::string numberedTail(const std::vector<std::string>& line, const std::vector<std::string>& base)
{
    std::size_t common = 0;
    while (common < line.size() && common < base.size() && line[common] == base[common])
        ++common;
    std::string out;
    for (std::size_t i = common; i < line.size(); ++i) {
        if (!out.empty())
            out += ' ';
        const std::string number = std::to_string(i / 2 + 1);
        if (i % 2 == 0)
            out += number + "." + line[i];
        else if (i == common)
            out += number + "..." + line[i];
        else
            out += line[i];
    }
    return out;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 3) {
        std::fprintf(stderr, "usage: build_openings scid.eco openings.json\n");
        return 2;
    }
    std::ifstream in(argv[1]);
    if (!in) {
        std::fprintf(stderr, "cannot read %s\n", argv[1]);
        return 1;
    }
    int illegal = 0;
    int duplicates = 0;
    std::set<std::string> lines;
    std::map<std::string, std::vector<std::string>> firstLineOf; // by code and name
    QJsonArray array;
    for (const Entry& entry : readEco(in)) {
        tolvera::Game game;
        std::string moves;
        std::vector<std::string> sans;
        bool ok = true;
        for (const std::string& token : entry.tokens) {
            const std::string san = stripNumber(token);
            if (san.empty())
                continue;
            try {
                game.playSan(san);
            } catch (const tolvera::GameError&) {
                ok = false;
                break;
            }
            if (!moves.empty())
                moves += ' ';
            sans.push_back(withoutChecks(game.sanMoves().back()));
            moves += sans.back();
        }
        if (!ok) {
            ++illegal;
            continue;
        }
        // The start position names nothing a game can reach.
        if (moves.empty())
            continue;
        if (lines.contains(moves)) {
            ++duplicates;
            continue;
        }
        std::string name = entry.name;
        if (const auto first = firstLineOf.find(entry.eco + "-" + name); first != firstLineOf.end())
            name += ": " + numberedTail(sans, first->second);
        if (!firstLineOf.emplace(entry.eco + "-" + name, sans).second) {
            ++duplicates;
            continue;
        }
        lines.insert(moves);
        array.append(QJsonObject{{QStringLiteral("eco"), QString::fromStdString(entry.eco)},
                                 {QStringLiteral("name"), QString::fromStdString(name)},
                                 {QStringLiteral("moves"), QString::fromStdString(moves)}});
    }
    QFile out(QString::fromLocal8Bit(argv[2]));
    if (!out.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
        std::fprintf(stderr, "cannot write %s\n", argv[2]);
        return 1;
    }
    out.write(QJsonDocument(array).toJson(QJsonDocument::Indented));
    std::printf("%lld openings written, %d illegal lines dropped, %d duplicates dropped\n",
                static_cast<long long>(array.size()), illegal, duplicates);
    return 0;
}
