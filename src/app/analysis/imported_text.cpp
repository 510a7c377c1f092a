/*
 * Checks text from outside and turns it into a game. Callers run refusal() first, which bounds the
 * size and rejects broken Unicode, then isGameLink(), and what is left goes trimmed to readPgn().
 * readFile() applies the same size cap before a file's bytes become text. Failures come back as
 * translated messages ready to show, not as exceptions.
 */
#include "app/analysis/imported_text.h"

#include "common/language.h"
#include "core/pgn.h"

#include <QFile>
#include <QFileInfo>
#include <QStringDecoder>

#include <charconv>
#include <limits>

namespace tolvera::ImportedText {

namespace {

// The cap as the messages quote it: 524288 / 1024 = 512.
constexpr qsizetype maxKilobytes = maxBytes / 1024;
constexpr qsizetype tagShownLength = 60;

// The result is good only for comparing with maxBytes: on the short path it is the number of
// UTF-16 units, not of bytes. Up to 174762 units pass that way, since 174762 * 3 = 524286.
qsizetype utf8Length(const QString& text)
{
    // Every UTF-16 unit takes at most three UTF-8 bytes; count only when that bound is too high.
    if (text.size() * 3 <= maxBytes)
        return text.size();
    return QStringView(text).toUtf8().size();
}

bool isAcceptedVariant(const std::optional<std::string>& variant)
{
    // A game without the tag counts as standard chess. The comparison ignores case, so "From
    // Position" is accepted while "Chess960" is not.
    if (!variant)
        return true;
    const QString lower = qstr(*variant).toLower();
    return lower == u"standard" || lower == u"chess" || lower == u"from position";
}

QString describe(const PGNError& error, const QString& text)
{
    switch (error.kind()) {
    case PGNError::Kind::malformedTag: {
        // simplified() folds line breaks and runs of spaces, so a broken tag that swallowed
        // several lines still fits on one. A longer one is cut to 60 characters and an ellipsis.
        QString tag = qstr(error.text()).simplified();
        if (tag.size() > tagShownLength)
            tag = tag.left(tagShownLength) + u'…';
        return qtr("PGN tegi noto'g'ri: [{0}]", tag);
    }
    case PGNError::Kind::invalidFEN:
        return qtr("PGN'dagi boşlanğiç pozitsiya (FEN) notoğri.");
    case PGNError::Kind::invalidMove:
        // Prose with no PGN shape at all has no moves to blame.
        if (error.ply() == 0 && !GameImporter::looksLikePGN(text))
            return GameImportError(GameImportError::Kind::noMoves).description();
        // Plies count from 0, and two of them make one move: plies 0 and 1 are reported as move 1,
        // ply 4 as 4 / 2 + 1 = 3.
        return qtr("{0}-yurişda xato: «{1}» bu pozitsiyada mumkin emas.", error.ply() / 2 + 1, error.text());
    }
    return qtr("PGN matnini öqib bölmadi.");
}

} // namespace

std::optional<QString> refusal(const QString& text)
{
    if (utf8Length(text) > maxBytes)
        return qtr("Matn juda katta (ko'pi bilan {0} KB).", maxKilobytes);
    // An unpaired surrogate, for example, fails here.
    if (!QStringView(text).isValidUtf16())
        return qtr("Matnda yaroqsiz belgilar bor.");
    return std::nullopt;
}

FileRead readFile(const QString& path)
{
    const QFileInfo info(path);
    if (!info.isFile())
        return {{}, qtr("Faylni o'qib bo'lmadi.")};
    if (info.size() > maxBytes)
        return {{}, qtr("Fayl juda katta (ko'pi bilan {0} KB).", maxKilobytes)};
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {{}, qtr("Faylni o'qib bo'lmadi.")};
    // The size may have changed since it was looked at: never read past the cap.
    const QByteArray bytes = file.read(maxBytes + 1);
    if (bytes.size() > maxBytes)
        return {{}, qtr("Fayl juda katta (ko'pi bilan {0} KB).", maxKilobytes)};
    // Checked after the read, because a failed read can return fewer bytes or none and would
    // otherwise pass for a short or empty file.
    if (file.error() != QFileDevice::NoError)
        return {{}, qtr("Faylni o'qib bo'lmadi.")};
    QStringDecoder decoder(QStringDecoder::Utf8);
    // Decoding happens as the result is converted to QString, so hasError() has to be asked after
    // this line.
    QString text = decoder(bytes);
    if (decoder.hasError())
        return {{}, qtr("Fayl UTF-8 matni emas.")};
    return {std::move(text), std::nullopt};
}

bool isGameLink(const QString& text, const ImportServers& servers)
{
    const QString lower = text.trimmed().toLower();
    if (lower.isEmpty())
        return false;
    for (const QChar c : lower)
        if (c.isSpace())
            return false;
    // An empty domain has to be skipped: the search would then be for "/" alone, and a lone
    // "1/2-1/2" would count as a link. Both sides are in lower case, so the user's capitals do not
    // matter.
    const auto names = [&](const QString& domain) { return !domain.isEmpty() && lower.contains(domain + u'/'); };
    return lower.startsWith(u"http") || names(servers.lichessDomain.toLower()) || names(servers.otherDomain.toLower());
}

std::optional<int> ratingTag(const std::optional<std::string>& value)
{
    if (!value)
        return std::nullopt;
    std::string_view digits(*value);
    const bool negative = !digits.empty() && digits.front() == '-';
    if (!digits.empty() && (digits.front() == '+' || digits.front() == '-'))
        digits.remove_prefix(1);
    // Only one sign was removed, and this test stops a second: "+-5" leaves "-5", which from_chars
    // would accept.
    if (digits.empty() || digits.find_first_not_of("0123456789") != std::string_view::npos)
        return std::nullopt;
    std::int64_t number = 0;
    const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), number);
    // Digits alone can still overflow 64 bits, which from_chars reports as an error.
    if (error != std::errc() || end != digits.data() + digits.size())
        return std::nullopt;
    if (negative)
        number = -number;
    // The range is tested after the sign is applied, so "-2147483648" is accepted, while
    // "3000000000" fits 64 bits but not an int and gives none.
    if (number < std::numeric_limits<int>::min() || number > std::numeric_limits<int>::max())
        return std::nullopt;
    return int(number);
}

std::variant<ImportedGame, QString> readPgn(const QString& trimmed)
{
    PGNGame pgn;
    try {
        pgn = PGN::parse(stdstr(trimmed));
    } catch (const PGNError& error) {
        return describe(error, trimmed);
    } catch (const std::exception&) {
        return qtr("PGN matnini öqib bölmadi.");
    }
    // Asked before the moves are counted, so an unsupported variant is named even when the game
    // has no moves.
    if (const auto variant = pgn.tag("Variant"); !isAcceptedVariant(variant))
        return GameImportError(GameImportError::Kind::unsupportedVariant, qstr(*variant)).description();
    if (pgn.game.moves().empty())
        return GameImportError(GameImportError::Kind::noMoves).description();

    const auto text = [&](std::string_view tag) -> std::optional<QString> {
        const auto value = pgn.tag(tag);
        return value ? std::optional<QString>(qstr(*value)) : std::nullopt;
    };
    ImportedGame game{pgn.game, {}, {}, ImportSource{ImportSource::Kind::pgn, {}}, text("Event"), text("Date")};
    game.white = PlayerInfo{text("White").value_or(qtr("Oq")), ratingTag(pgn.tag("WhiteElo"))};
    game.black = PlayerInfo{text("Black").value_or(qtr("Qora")), ratingTag(pgn.tag("BlackElo"))};
    return game;
}

} // namespace tolvera::ImportedText
