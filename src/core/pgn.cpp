/*
 * Turns a game into PGN text and reads the first game of a PGN text back. Reading runs in stages:
 * one scan collects tags, move tokens and a result token, then the start position is set up, then
 * the tokens are replayed one by one on a Game, and last the outcome is settled. Nothing is
 * replayed during the scan, because move texts only have meaning in the position before them.
 * Writing gathers headers first and movetext tokens second, then wraps the tokens into lines.
 */
#include "core/pgn.h"

#include <array>
#include <limits>

namespace tolvera {

// Names are compared case-sensitively, and the value returned is a copy that does not depend on
// the game's lifetime.
std::optional<std::string> PGNGame::tag(std::string_view name) const
{
    for (const PGNTag& t : tags)
        if (t.name == name)
            return t.value;
    return std::nullopt;
}

namespace PGN {

namespace {

// The array order is the order written. "Result" is not listed because its value comes from the
// game and not from a fallback.
constexpr std::array<std::pair<std::string_view, std::string_view>, 6> roster{{
    {"Event", "?"},
    {"Site", "?"},
    {"Date", "????.??.??"},
    {"Round", "?"},
    {"White", "?"},
    {"Black", "?"},
}};

bool isRosterName(std::string_view name)
{
    for (const auto& [rosterName, fallback] : roster)
        if (rosterName == name)
            return true;
    return false;
}

// These three are derived from the game itself, so the caller's versions are dropped on export;
// otherwise a header could appear twice or contradict the moves.
bool isWriterOwned(std::string_view name) { return name == "Result" || name == "SetUp" || name == "FEN"; }

// Backslashes first, so the backslash put before a quote is not doubled again. A tag is one line:
// other readers refuse the whole file when a value holds a line break or another control
// character (C0, DEL, or C1 in UTF-8), so each becomes a space.
std::string escape(std::string_view value)
{
    std::string out;
    out.reserve(value.size());
    for (std::size_t i = 0; i < value.size(); ++i) {
        // Plain char may be signed; without the cast, bytes from 0x80 up would be negative and
        // pass the control character test below.
        const auto c = static_cast<unsigned char>(value[i]);
        if (c < 0x20 || c == 0x7F) {
            out += ' ';
            continue;
        }
        // C1 characters take two bytes in UTF-8. C2 85 becomes one space and both bytes are
        // consumed, while C2 A9 fails the range test and is copied through unchanged.
        if (c == 0xC2 && i + 1 < value.size() && static_cast<unsigned char>(value[i + 1]) >= 0x80
            && static_cast<unsigned char>(value[i + 1]) <= 0x9F) {
            out += ' ';
            ++i;
            continue;
        }
        if (c == '\\' || c == '"')
            out += '\\';
        out += value[i];
    }
    return out;
}

// "*" is the PGN mark for a game without a result.
std::string_view resultToken(const Game& game)
{
    return game.outcome() ? toString(game.outcome()->result) : std::string_view("*");
}

bool isResultToken(std::string_view token)
{
    return token == "1-0" || token == "0-1" || token == "1/2-1/2" || token == "*";
}

// "%" in the first column escapes the rest of the line for other programs' private data.
bool startsEscapeLine(std::string_view text, std::size_t i, std::size_t bodyStart)
{
    // The bodyStart test comes first so that text[i - 1] is not read before the beginning; after a
    // byte order mark the first column is index 3, not 0.
    return text[i] == '%' && (i == bodyStart || text[i - 1] == '\n');
}

// Gives the index just past the next line break, or the text size when the last line has none, so
// the scan loops end there.
std::size_t afterLine(std::string_view text, std::size_t i)
{
    const std::size_t lineEnd = text.find('\n', i);
    return lineEnd == std::string_view::npos ? text.size() : lineEnd + 1;
}

// Move numbers may come without periods (1 e4) and periods may stand alone (1 ... e5).
bool isMoveNumberPart(std::string_view token)
{
    // Accepts "1", "12." and "...". An empty token would pass too, but the scan hands over only
    // non-empty ones.
    return token.find_first_not_of("0123456789.") == std::string_view::npos;
}

// Mate, stalemate and dead material end a game by themselves. Repetition and fifty-move draws are
// only claimed over the board, so a recorded result overrules them; a recorded draw on such a
// position keeps the rule as its reason, and without a result the rules decide as in play.
void settleOutcome(Game& game, std::optional<GameResult> recorded)
{
    const std::optional<GameOutcome> byRules = game.ruleOutcome();
    const bool endsByItself = byRules
        && (byRules->termination == GameTermination::checkmate || byRules->termination == GameTermination::stalemate
            || byRules->termination == GameTermination::insufficientMaterial);
    // With no recorded result byRules may be empty, and the game then ends up without an outcome.
    if (endsByItself || !recorded) {
        game.setOutcome(byRules);
        return;
    }
    // On a threefold repetition, a recorded 1/2-1/2 keeps repetition as its reason, while a
    // recorded 1-0 becomes a White win with an unspecified reason.
    const bool claimedDraw = byRules && *recorded == GameResult::draw;
    game.setOutcome(GameOutcome{*recorded, claimedDraw ? byRules->termination : GameTermination::unspecified});
}

// Forms of a move that people paste and common readers take in import files, read only after the
// standard reader failed: a from-square joined to the target by "-" ("e2-e4", "Nb1-c3") and the
// "e.p." mark of an en passant capture. The mended text still has to name exactly one legal move.
Move parseImportedMove(const Position& position, std::string_view token)
{
    try {
        return position.parseSan(token);
    } catch (const SANError& error) {
        // Check and annotation marks go first, since they may follow "e.p." and would hide it from
        // the suffix test: "exd6e.p.+" becomes "exd6e.p." and then "exd6".
        std::string body(token);
        while (!body.empty() && (body.back() == '+' || body.back() == '#' || body.back() == '!' || body.back() == '?'))
            body.pop_back();
        if (body.ends_with("e.p."))
            body.resize(body.size() - 4);
        const std::size_t dash = body.find('-');
        const auto isSquare = [&](std::size_t at) {
            return at + 1 < body.size() && body[at] >= 'a' && body[at] <= 'h' && body[at + 1] >= '1' && body[at + 1] <= '8';
        };
        // Both sides of the dash must be squares. "Nb1-c3" has its dash at 3 with b1 at 1 and c3
        // at 4, giving "Nb1c3"; in "O-O" the dash is at 1, so castling stays whole. The test dash
        // >= 2 also keeps dash - 2 from wrapping around.
        if (dash != std::string::npos && dash >= 2 && isSquare(dash - 2) && isSquare(dash + 1))
            body.erase(dash, 1);
        // Nothing was mended, so a second attempt would fail in the same way.
        if (body == token)
            throw;
        try {
            return position.parseSan(body);
        } catch (const SANError&) {
            // The first error is raised, because it concerns the text as it was written and not
            // the mended form.
            throw error;
        }
    }
}

bool isSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f'; }

// Besides white space, these characters open or close another construct, so "e4{good}" splits into
// a move and a comment without a space between them.
bool endsToken(char c)
{
    return isSpace(c) || c == '[' || c == '{' || c == '(' || c == ';' || c == ')' || c == '$';
}

PGNTag readTag(std::string_view inner)
{
    const std::size_t firstQuote = inner.find('"');
    const std::size_t lastQuote = inner.rfind('"');
    // Covers both no quote at all and a single quote, where the first and last positions coincide.
    if (firstQuote == std::string_view::npos || firstQuote == lastQuote)
        throw PGNError::malformedTag(std::string(inner));
    std::string_view name = inner.substr(0, firstQuote);
    while (!name.empty() && (name.front() == ' ' || name.front() == '\t'))
        name.remove_prefix(1);
    while (!name.empty() && (name.back() == ' ' || name.back() == '\t'))
        name.remove_suffix(1);
    if (name.empty())
        throw PGNError::malformedTag(std::string(inner));
    // The value spans the outermost quotes, so quotes inside it that lack a backslash are kept as
    // text.
    const std::string_view raw = inner.substr(firstQuote + 1, lastQuote - firstQuote - 1);
    std::string value;
    value.reserve(raw.size());
    for (std::size_t i = 0; i < raw.size(); ++i) {
        // Undoes escape: the backslash is dropped and the character after it taken literally. A
        // lone backslash at the end of the value vanishes.
        if (raw[i] == '\\') {
            if (++i < raw.size())
                value += raw[i];
            continue;
        }
        value += raw[i];
    }
    return PGNTag{std::string(name), std::move(value)};
}

} // namespace

std::string exportGame(const Game& game, const std::vector<PGNTag>& tags)
{
    // The pairs are views into the roster, the caller's tags and startFen, so those must stay
    // alive and unchanged until the headers have been written.
    std::vector<std::pair<std::string_view, std::string_view>> headers;
    for (const auto& [name, fallback] : roster) {
        std::string_view value = fallback;
        // When the caller repeats a roster name the first one wins, as in PGNGame::tag; the later
        // ones are left out below as well.
        for (const PGNTag& t : tags) {
            if (t.name == name) {
                value = t.value;
                break;
            }
        }
        headers.emplace_back(name, value);
    }
    const std::string_view result = resultToken(game);
    headers.emplace_back("Result", result);
    const std::string startFen = game.startingPosition().fen();
    // The comparison includes the move counters, so the usual setup with other counters is also
    // written as a FEN.
    if (startFen != Position::startFEN) {
        headers.emplace_back("SetUp", "1");
        headers.emplace_back("FEN", startFen);
    }
    for (const PGNTag& t : tags)
        if (!isWriterOwned(t.name) && !isRosterName(t.name))
            headers.emplace_back(t.name, t.value);

    std::string out;
    for (const auto& [name, value] : headers) {
        out += '[';
        out += name;
        out += " \"";
        out += escape(value);
        out += "\"]\n";
    }
    out += '\n';

    std::vector<std::string> tokens;
    tokens.reserve(game.sanMoves().size() * 2 + 1);
    std::int64_t number = game.startingPosition().fullmoveNumber();
    PieceColor side = game.startingPosition().sideToMove();
    bool first = true;
    for (const std::string& san : game.sanMoves()) {
        if (side == PieceColor::white) {
            // Number and move form one token so that a line break cannot part them. If Black moves
            // first at move 12, the tokens run "12... Nf6", "13. e4", "e5".
            tokens.push_back(std::to_string(number) + ". " + san);
        } else {
            tokens.push_back(first ? std::to_string(number) + "... " + san : san);
            // The start number comes from the position and may already be the largest value;
            // adding one there would be signed overflow.
            if (number < std::numeric_limits<std::int64_t>::max())
                ++number;
        }
        side = opposite(side);
        first = false;
    }
    tokens.emplace_back(result);

    std::string line;
    for (const std::string& token : tokens) {
        // The extra 1 is the joining space: 76 characters plus a 3-character token make exactly 80
        // and stay, a 4-character token starts a new line. The empty test prevents a blank line
        // before an overlong token.
        if (!line.empty() && line.size() + 1 + token.size() > 80) {
            out += line;
            out += '\n';
            line.clear();
        }
        if (!line.empty())
            line += ' ';
        line += token;
    }
    out += line;
    out += '\n';
    return out;
}

std::string exportGame(const PGNGame& pgnGame) { return exportGame(pgnGame.game, pgnGame.tags); }

PGNGame parse(std::string_view text)
{
    std::vector<PGNTag> tags;
    // Views into text, which stays valid for the whole call; copies are made only for error
    // messages.
    std::vector<std::string_view> moveTokens;
    std::optional<std::string_view> resultSeen;

    // Files saved by some editors start with a UTF-8 byte order mark; it is not part of the game.
    const std::size_t bodyStart = text.starts_with("\xEF\xBB\xBF") ? 3 : 0;
    std::size_t i = bodyStart;
    const std::size_t n = text.size();
    // Every branch either moves i forward or leaves the loop, which is what guarantees an end on
    // malformed input. Keep that when adding a branch.
    while (i < n) {
        const char c = text[i];
        if (isSpace(c)) {
            ++i;
            continue;
        }
        if (startsEscapeLine(text, i, bodyStart)) {
            i = afterLine(text, i);
            continue;
        }
        if (c == '[') {
            // A tag after moves belongs to the next game, even when this one has no result token.
            if (!moveTokens.empty())
                break;
            bool inQuotes = false;
            std::size_t j = i + 1;
            for (; j < n; ++j) {
                // Skips the escaped character too, so an escaped quote does not toggle inQuotes. A
                // bracket inside quotes does not close the tag, as in [Event "Open [A]"].
                if (text[j] == '\\') {
                    ++j;
                    continue;
                }
                if (text[j] == '"')
                    inQuotes = !inQuotes;
                else if (text[j] == ']' && !inQuotes)
                    break;
            }
            // A backslash as the last character carries j to n + 1, hence >= and not ==.
            if (j >= n)
                throw PGNError::malformedTag(std::string(text.substr(i + 1)));
            tags.push_back(readTag(text.substr(i + 1, j - i - 1)));
            i = j + 1;
            continue;
        }
        if (c == '{') {
            // Brace comments do not nest; one left open swallows the rest of the text.
            const std::size_t close = text.find('}', i + 1);
            i = close == std::string_view::npos ? n : close + 1;
            continue;
        }
        if (c == ';') {
            i = afterLine(text, i + 1);
            continue;
        }
        if (c == '(') {
            // Variations are skipped whole, nested ones included: "(1. d4 (1. c4) d5)" goes
            // through depths 1, 2, 1, 0. The first character read is the opening parenthesis, so
            // depth is at least 1 before any decrement. An unclosed variation runs to the end of
            // the text.
            std::size_t depth = 0;
            while (i < n) {
                const char v = text[i];
                if (v == '{') {
                    const std::size_t close = text.find('}', i + 1);
                    i = close == std::string_view::npos ? n : close + 1;
                    continue;
                }
                // Brackets in a rest-of-line comment or an escape line are text, not nesting.
                if (v == ';' || startsEscapeLine(text, i, bodyStart)) {
                    i = afterLine(text, i + 1);
                    continue;
                }
                ++i;
                if (v == '(') {
                    ++depth;
                } else if (v == ')') {
                    if (--depth == 0)
                        break;
                }
            }
            continue;
        }
        // A numeric annotation such as $14 carries no move and is skipped with its digits.
        if (c == '$') {
            ++i;
            while (i < n && text[i] >= '0' && text[i] <= '9')
                ++i;
            continue;
        }
        std::size_t end = i;
        while (end < n && !endsToken(text[end]))
            ++end;
        // Only a stray ")" gets here, since the other token-ending characters were handled above;
        // it is stepped over.
        if (end == i) {
            ++i;
            continue;
        }
        std::string_view token = text.substr(i, end - i);
        i = end;
        // The result token ends the scan, so later games in the text are not looked at.
        if (isResultToken(token)) {
            resultSeen = token;
            break;
        }
        // The en passant mark written apart from its move ("exd6 e.p.").
        if (isMoveNumberPart(token) || (token == "e.p." && !moveTokens.empty()))
            continue;
        std::size_t digits = 0;
        while (digits < token.size() && token[digits] >= '0' && token[digits] <= '9')
            ++digits;
        // Splits a number glued to its move: "12.Nf3" leaves "Nf3" and "1...e5" leaves "e5".
        // Without a period nothing is cut, so "0-0" reaches the move reader whole.
        if (digits > 0 && digits < token.size() && token[digits] == '.') {
            std::size_t k = digits;
            while (k < token.size() && token[k] == '.')
                ++k;
            token.remove_prefix(k);
        }
        if (!token.empty())
            moveTokens.push_back(token);
    }

    Position start = Position::start();
    // The first FEN tag alone decides the start; SetUp is not consulted.
    for (const PGNTag& t : tags) {
        if (t.name != "FEN")
            continue;
        try {
            start = Position::fromFen(t.value);
        } catch (const FENError& error) {
            throw PGNError::invalidFEN(error);
        }
        break;
    }

    Game game(start);
    for (std::size_t ply = 0; ply < moveTokens.size(); ++ply) {
        const std::string_view token = moveTokens[ply];
        try {
            // Each token is read in the position left by the one before it, so parsing and
            // replaying must alternate. The ply reported on failure counts from zero.
            game.replay(parseImportedMove(game.position(), token));
        } catch (const SANError&) {
            throw PGNError::invalidMove(static_cast<std::int64_t>(ply), std::string(token));
        } catch (const GameError&) {
            throw PGNError::invalidMove(static_cast<std::int64_t>(ply), std::string(token));
        }
    }

    std::optional<GameResult> recorded;
    // A result in the movetext outranks the Result tag, which is consulted only when the scan
    // found none.
    if (resultSeen) {
        recorded = gameResultFromString(*resultSeen);
    } else {
        for (const PGNTag& t : tags) {
            if (t.name == "Result") {
                recorded = gameResultFromString(t.value);
                break;
            }
        }
    }
    // Has to follow the last replayed move, because the rules are judged on the final position.
    settleOutcome(game, recorded);
    return PGNGame{std::move(tags), std::move(game)};
}

} // namespace PGN

} // namespace tolvera
