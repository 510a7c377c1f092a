/*
 * Turns a pasted PGN or a game link into an ImportedGame. importGame() starts a coroutine that
 * trims the text, lets classifyLink() choose the source, fetches the game if it lives on a server,
 * and hands the text or answer to parsePGN() or parseLiveGameJSON(). Both parsers refuse
 * unsupported variants and games without moves, then fill in names, ratings, event and date. The
 * failures handled here leave as GameImportError, whose kind picks the message.
 */
#include "game_importer.h"

#include "common/text.h"
#include "content/compact_move_list.h"
#include "common/language.h"
#include "core/pgn.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <QSet>
#include <QStringDecoder>
#include <QUrl>

#include <cmath>
#include <limits>

namespace tolvera {

namespace {

using Kind = GameImportError::Kind;

// Site pages whose names could pass for a game id. Only words of eight or twelve characters, such
// as training or analysis, reach this check in lichessGameID(); the length test has dropped the
// others. Entries must be lower case, as the candidate is lowered before the lookup.
const QSet<QString>& reservedLichessWords()
{
    static const QSet<QString> words{
        "study",   "training", "analysis", "broadcast", "tournament", "swiss",  "practice", "learn", "editor",
        "tv",      "team",     "coach",    "streamer",  "forum",      "blog",   "inbox",    "setup", "api",
        "game",    "embed",    "player",   "paste",     "opening",    "puzzle", "video",    "patron", "about",
        "terms",   "variant",  "simul",    "racer",     "storm",      "streak"};
    return words;
}

bool isAcceptedVariant(const QString& variant)
{
    const QString lower = variant.toLower();
    return lower == u"standard" || lower == u"chess" || lower == u"from position";
}

// The host of a link, read the way a browser would when the scheme is left out.
QUrl linkUrl(const QString& text)
{
    // Without a scheme QUrl would read the host as part of the path and host() would be empty.
    // Strict mode makes a malformed link invalid instead of repairing it.
    return QUrl(text.contains(u"://") ? text : QStringLiteral("https://") + text, QUrl::StrictMode);
}

bool hostBelongsTo(const QUrl& url, const QString& domain)
{
    const QString host = url.host().toLower();
    return !domain.isEmpty() && (host == domain || host.endsWith(u'.' + domain));
}

std::optional<QString> headerText(const QJsonObject& headers, const QString& name)
{
    const QJsonValue value = headers.value(name);
    if (!value.isString())
        return std::nullopt;
    return value.toString();
}

std::optional<QString> tagText(const PGNGame& pgn, std::string_view name)
{
    const auto value = pgn.tag(name);
    if (!value)
        return std::nullopt;
    return qstr(*value);
}

QCoro::Task<QByteArray> fetchChecked(std::shared_ptr<HTTPFetching> fetcher, QUrl url, QString accept)
{
    HttpResponse response;
    try {
        response = co_await fetcher->fetch(std::move(url), std::move(accept));
    } catch (const FetchError& error) {
        throw GameImportError(Kind::network, error.message());
    } catch (const GameImportError&) {
        // Must stand before the std::exception handler: GameImportError derives from that class,
        // and its own kind would be replaced by network.
        throw;
    } catch (const std::exception& error) {
        throw GameImportError(Kind::network, QString::fromUtf8(error.what()));
    }
    // Outside the try block, so whatever this throws passes on unchanged instead of being recast
    // as a network failure.
    URLSessionFetcher::checkStatus(response.status);
    co_return response.body;
}

QCoro::Task<ImportedGame> runImport(GameImporter importer, std::shared_ptr<HTTPFetching> fetcher, QString text)
{
    const QString trimmed = text.trimmed();
    if (trimmed.isEmpty())
        throw GameImportError(Kind::empty);
    const ClassifiedLink link = importer.classifyLink(trimmed);
    // Percent-encoding leaves plain ASCII, so fromLatin1() loses nothing. The encoded form goes
    // into the URL alone; the ImportSource keeps link.id.
    const QString id = QString::fromLatin1(QUrl::toPercentEncoding(link.id));
    switch (link.kind) {
    case ImportSource::Kind::pgn:
        co_return GameImporter::parsePGN(trimmed, ImportSource{ImportSource::Kind::pgn, {}});
    case ImportSource::Kind::lichess: {
        const QUrl url = importer.servers().lichess.url(
            QStringLiteral("/game/export/") + id,
            QStringLiteral("clocks=false&evals=false&opening=false&literate=false"));
        const QByteArray body = co_await fetchChecked(fetcher, url, QStringLiteral("application/x-chess-pgn"));
        QStringDecoder decoder(QStringDecoder::Utf8);
        // Naming the type QString runs the decoding here; with auto it would wait, and hasError()
        // would be asked too early. The decoder reports bad UTF-8, which fromUtf8() would replace
        // silently.
        const QString pgn = decoder(body);
        if (decoder.hasError())
            throw GameImportError(Kind::invalidMoves);
        co_return GameImporter::parsePGN(pgn, ImportSource{ImportSource::Kind::lichess, link.id});
    }
    case ImportSource::Kind::otherServer: {
        const QUrl url = importer.servers().other.url(QStringLiteral("/callback/live/game/") + id);
        const QByteArray body = co_await fetchChecked(fetcher, url, QStringLiteral("application/json"));
        co_return importer.parseLiveGameJSON(body, link.id);
    }
    }
    throw GameImportError(Kind::unrecognizedLink);
}

} // namespace

QString ImportSource::label(const ImportServers& servers) const
{
    switch (kind) {
    case Kind::lichess:
        return QStringLiteral("Lichess");
    case Kind::otherServer:
        return servers.otherName.isEmpty() ? servers.otherDomain : servers.otherName;
    case Kind::pgn:
        break;
    }
    return QStringLiteral("PGN");
}

GameImporter::GameImporter(std::shared_ptr<HTTPFetching> fetcher, ImportServers servers)
    : m_fetcher(std::move(fetcher)), m_servers(std::move(servers))
{
}

QCoro::Task<ImportedGame> GameImporter::importGame(QString text) const
{
    // The coroutine keeps its own copies, so the importer may go away while a fetch is in flight.
    return runImport(*this, m_fetcher, std::move(text));
}

ClassifiedLink GameImporter::classifyLink(const QString& trimmed) const
{
    const QString lower = trimmed.toLower();
    const auto startsWithDomain = [&](const QString& domain) { return !domain.isEmpty() && lower.startsWith(domain); };
    // Text with a line break is never a link, so a multi-line PGN whose tags contain a web address
    // is not fetched from there.
    if (trimmed.contains(u'\n'))
        return {};
    if (!trimmed.contains(u"://") && !lower.startsWith(u"www.") && !startsWithDomain(m_servers.lichessDomain)
        && !startsWithDomain(m_servers.otherDomain))
        return {};
    // A coarse test on the whole text; lichessGameID() then checks the real host. A link that has
    // the domain only in its path gets in here and is thrown out as unrecognised.
    if (!m_servers.lichessDomain.isEmpty() && lower.contains(m_servers.lichessDomain)) {
        if (const auto id = lichessGameID(trimmed, m_servers.lichessDomain))
            return {ImportSource::Kind::lichess, *id};
        throw GameImportError(Kind::unrecognizedLink);
    }
    if (!m_servers.otherDomain.isEmpty() && lower.contains(m_servers.otherDomain)) {
        if (const auto id = otherServerGameID(trimmed))
            return {ImportSource::Kind::otherServer, *id};
        // Asked after the id, so a link with a live id still imports when daily stands somewhere
        // in it.
        if (lower.contains(u"daily"))
            throw GameImportError(Kind::dailyGameUnsupported);
        throw GameImportError(Kind::unrecognizedLink);
    }
    throw GameImportError(Kind::unrecognizedLink);
}

std::optional<QString> GameImporter::lichessGameID(const QString& text, const QString& domain)
{
    const QUrl url = linkUrl(text);
    if (!url.isValid() || (!domain.isEmpty() && !hostBelongsTo(url, domain)))
        return std::nullopt;
    QStringList parts = url.path().split(u'/', Qt::SkipEmptyParts);
    // The size test guarantees a part to look at after the first pop. A path of just /game/export
    // ends with an empty list, which is caught below.
    if (parts.size() > 1 && parts.front() == u"game") {
        parts.pop_front();
        if (parts.front() == u"export")
            parts.pop_front();
    }
    if (parts.size() > 1 && parts.front() == u"embed") {
        parts.pop_front();
        if (parts.front() == u"game")
            parts.pop_front();
    }
    if (parts.isEmpty())
        return std::nullopt;
    const QString candidate = parts.front();
    if (candidate.size() != 8 && candidate.size() != 12)
        return std::nullopt;
    // isLetterOrNumber() accepts letters of other scripts, so the ASCII limit is needed as well.
    for (const QChar c : candidate)
        if (c.unicode() > 127 || !c.isLetterOrNumber())
            return std::nullopt;
    if (reservedLichessWords().contains(candidate.toLower()))
        return std::nullopt;
    // A twelve-character id is cut to its first eight: abcdefghijkl gives abcdefgh.
    return candidate.left(8);
}

std::optional<QString> GameImporter::otherServerGameID(const QString& text) const
{
    // The patterns search the whole text, so the host is checked first; the domain inside a query
    // of another site must not count.
    if (!hostBelongsTo(linkUrl(text), m_servers.otherDomain))
        return std::nullopt;
    const QString domain = QRegularExpression::escape(m_servers.otherDomain);
    // The first fits a path like /en/live/game/12345 or /live/12345, the last the fragment form
    // /live#g=12345. Fewer than five digits are no id, and the domain is escaped so that its dots
    // match only dots.
    const QString patterns[] = {
        domain + QStringLiteral(R"(/(?:[a-z]+/)*?live/(?:game/)?(\d{5,}))"),
        domain + QStringLiteral(R"(/(?:[a-z]+/)*?game/live/(\d{5,}))"),
        domain + QStringLiteral(R"(/live/?#g=(\d{5,}))"),
    };
    for (const QString& pattern : patterns) {
        const QRegularExpression expression(pattern, QRegularExpression::CaseInsensitiveOption);
        if (!expression.isValid())
            continue;
        const QRegularExpressionMatch match = expression.match(text);
        if (match.hasMatch())
            return match.captured(1);
    }
    return std::nullopt;
}

bool GameImporter::looksLikePGN(const QString& text)
{
    // Finds a 1 at the start or after white space, then a dot: "1. e4" and "1 . e4" fit, "11. e4"
    // does not. parsePGN() uses the answer to choose its message.
    static const QRegularExpression firstMove(QStringLiteral(R"((^|\s)1\s*\.)"));
    return text.contains(u'[') || firstMove.match(text).hasMatch();
}

QString GameImporter::playerName(const std::optional<QString>& name)
{
    if (!name || name->isEmpty() || *name == u"?")
        return qtr("Noma'lum");
    return *name;
}

std::optional<int> GameImporter::parseRating(const QJsonValue& value)
{
    qint64 rating = 0;
    if (value.isDouble()) {
        const double number = value.toDouble();
        // Casting a double beyond the qint64 range is undefined, and 9.2e18 lies just below its
        // limit.
        if (!std::isfinite(number) || std::abs(number) >= 9.2e18)
            return std::nullopt;
        rating = qint64(std::trunc(number));
    } else if (value.isString()) {
        static const QRegularExpression whole(QStringLiteral(R"(^[+-]?[0-9]+$)"));
        const QString text = value.toString();
        // The whole text must be a number: 1500 passes, while 1500? gives no rating.
        if (!whole.match(text).hasMatch())
            return std::nullopt;
        bool ok = false;
        rating = text.toLongLong(&ok);
        if (!ok)
            return std::nullopt;
    } else {
        return std::nullopt;
    }
    // Zero and below count as no rating, so 0.5, truncated to 0, also gives none.
    if (rating <= 0 || rating > std::numeric_limits<int>::max())
        return std::nullopt;
    return int(rating);
}

ImportedGame GameImporter::parsePGN(const QString& text, const ImportSource& source)
{
    PGNGame pgn;
    try {
        pgn = PGN::parse(stdstr(text));
    } catch (const PGNError& error) {
        switch (error.kind()) {
        case PGNError::Kind::malformedTag:
            throw GameImportError(Kind::invalidPGN, qtr("PGN matnini öqib bölmadi."));
        case PGNError::Kind::invalidFEN:
            throw GameImportError(Kind::invalidPGN, qtr("PGN'dagi boşlanğiç pozitsiya (FEN) notoğri."));
        case PGNError::Kind::invalidMove:
            // With plies counted from 0, ply 5 is named as move 5 / 2 + 1 = 3. If the very first
            // move fails and nothing looks like PGN, the text is reported as having no moves
            // instead of an illegal one.
            if (error.ply() != 0 || looksLikePGN(text))
                throw GameImportError(Kind::invalidPGN, qtr("{0}-yurişda xato: «{1}» bu pozitsiyada mumkin emas.",
                                                            error.ply() / 2 + 1, error.text()));
            throw GameImportError(Kind::noMoves);
        }
        throw GameImportError(Kind::invalidPGN, qtr("PGN matnini öqib bölmadi."));
    } catch (const std::exception&) {
        throw GameImportError(Kind::invalidPGN, qtr("PGN matnini öqib bölmadi."));
    }

    // Checked before the move list, so an unsupported variant with no moves is reported as the
    // variant.
    if (const auto variant = tagText(pgn, "Variant"); variant && !isAcceptedVariant(*variant))
        throw GameImportError(Kind::unsupportedVariant, *variant);
    if (pgn.game.moves().empty())
        throw GameImportError(Kind::noMoves);

    ImportedGame imported{pgn.game, {}, {}, source, std::nullopt, std::nullopt};
    const auto rating = [&](std::string_view tag) {
        const auto value = tagText(pgn, tag);
        return value ? parseRating(QJsonValue(*value)) : std::nullopt;
    };
    imported.white = PlayerInfo{playerName(tagText(pgn, "White")), rating("WhiteElo")};
    imported.black = PlayerInfo{playerName(tagText(pgn, "Black")), rating("BlackElo")};
    if (auto event = tagText(pgn, "Event"); event && *event != u"?")
        imported.event = std::move(event);
    if (auto date = tagText(pgn, "Date"); date && !date->contains(u'?'))
        imported.date = std::move(date);
    return imported;
}

ImportedGame GameImporter::parseLiveGameJSON(const QByteArray& body, const QString& id) const
{
    QJsonParseError parseError{};
    const QJsonDocument document = QJsonDocument::fromJson(body, &parseError);
    if (parseError.error != QJsonParseError::NoError || !document.isObject())
        throw GameImportError(Kind::invalidMoves);
    const QJsonValue gameValue = document.object().value(u"game");
    if (!gameValue.isObject())
        throw GameImportError(Kind::invalidMoves);
    const QJsonObject record = gameValue.toObject();
    const QJsonValue moveList = record.value(u"moveList");
    if (!moveList.isString())
        throw GameImportError(Kind::invalidMoves);
    const QJsonValue headerValue = record.value(u"pgnHeaders");
    // Missing headers are no error: the game then starts from the standard position, with unknown
    // names and no ratings.
    const QJsonObject headers = headerValue.isObject() ? headerValue.toObject() : QJsonObject();

    const auto variant = headerText(headers, QStringLiteral("Variant"));
    if (variant && !isAcceptedVariant(*variant))
        throw GameImportError(Kind::unsupportedVariant, *variant);

    // decode() checks only the form of the pairs; legality is tested by game.play() below.
    const auto moves = CompactMoveList::decode(moveList.toString());
    if (!moves || moves->empty())
        throw GameImportError(Kind::noMoves);

    // A game set up from a position is replayed from that position; without a readable one it is refused
    // rather than replayed from the standard start, which would give a different game.
    Position start = Position::start();
    const auto fen = headerText(headers, QStringLiteral("FEN"));
    // Either sign marks a set-up game, and it matters only when no FEN came; a FEN is used even
    // without them.
    const bool setUp = (variant && variant->toLower() == u"from position")
        || headerText(headers, QStringLiteral("SetUp")).value_or(QString()) == u"1";
    if (fen) {
        try {
            start = Position::fromFen(stdstr(*fen));
        } catch (const FENError&) {
            throw GameImportError(Kind::invalidPGN, qtr("Öyinning boşlanğiç pozitsiyasi (FEN) notoğri."));
        }
    } else if (setUp) {
        throw GameImportError(Kind::invalidPGN, qtr("Öyinning boşlanğiç pozitsiyasi (FEN) notoğri."));
    }

    Game game(start);
    for (const Move& move : *moves) {
        try {
            game.play(move);
        } catch (const GameError&) {
            throw GameImportError(Kind::invalidMoves);
        }
    }
    // An outcome reached on the board wins over the header. Result fills in games that ended
    // otherwise, and a value gameResultFromString() does not accept leaves the game open.
    if (!game.outcome()) {
        if (const auto result = headerText(headers, QStringLiteral("Result"))) {
            if (const auto decided = gameResultFromString(stdstr(*result)))
                game.setOutcome(GameOutcome{*decided, GameTermination::unspecified});
        }
    }

    ImportedGame imported{std::move(game), {}, {}, ImportSource{ImportSource::Kind::otherServer, id},
                          headerText(headers, QStringLiteral("Event")), headerText(headers, QStringLiteral("Date"))};
    // Ratings are passed as raw JSON values, since parseRating() takes both numbers and strings.
    imported.white = PlayerInfo{playerName(headerText(headers, QStringLiteral("White"))),
                                parseRating(headers.value(u"WhiteElo"))};
    imported.black = PlayerInfo{playerName(headerText(headers, QStringLiteral("Black"))),
                                parseRating(headers.value(u"BlackElo"))};
    return imported;
}

} // namespace tolvera
