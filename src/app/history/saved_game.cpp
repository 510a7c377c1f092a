/*
 * Carries one finished game between its live form, the stored record, JSON and a review request.
 * make freezes a Game as PGN text beside plain fields for the list, and game parses that text
 * again when a review needs the moves. toJson and fromJson mirror each other and must be given the
 * same DateForm. fromJson yields nothing unless the whole record reads, which lets the caller drop
 * a bad record and keep the others.
 */
#include "app/history/saved_game.h"

#include "common/language.h"
#include "common/text.h"
#include "core/localizer.h"
#include "core/pgn.h"

#include <QJsonValue>
#include <QRegularExpression>

#include <cmath>

namespace tolvera {

namespace {

// 2001-01-01 00:00:00 UTC in seconds since 1970.
constexpr qint64 referenceEpoch = 978307200;

// Converting to UTC makes the text end in "Z", a form fromIsoText accepts. Fractions of a second
// are dropped.
QString isoText(const QDateTime& date)
{
    return date.toUTC().toString(Qt::ISODate);
}

// Only the internet date-time form with whole seconds: "2025-03-05T10:00:00Z" or "...+05:00".
std::optional<QDateTime> fromIsoText(const QString& text)
{
    static const QRegularExpression form(
        QStringLiteral(R"(^(\d{4})-(\d{2})-(\d{2})T(\d{2}):(\d{2}):(\d{2})(?:(Z)|([+-])(\d{2}):(\d{2}))$)"));
    const auto match = form.match(text);
    if (!match.hasMatch())
        return std::nullopt;
    const auto number = [&](int group) { return match.captured(group).toInt(); };
    // The pattern checks digits only; the calendar and clock limits are checked here, so 30
    // February or hour 24 is refused.
    const QDate day(number(1), number(2), number(3));
    const QTime time(number(4), number(5), number(6));
    if (!day.isValid() || !time.isValid())
        return std::nullopt;
    int offset = 0;
    // Group 7 is the "Z". Without it groups 8 to 10 hold the offset: "+05:00" gives 18000 seconds
    // and "-03:30" gives -12600, so 10:00:00+05:00 becomes 05:00:00 UTC.
    if (match.captured(7).isEmpty()) {
        if (number(9) > 23 || number(10) > 59)
            return std::nullopt;
        offset = (number(9) * 3600 + number(10) * 60) * (match.captured(8) == u'-' ? -1 : 1);
    }
    return QDateTime(day, time, Qt::OffsetFromUTC, offset).toUTC();
}

std::optional<QString> stringMember(const QJsonObject& object, QLatin1StringView key)
{
    const QJsonValue value = object.value(key);
    if (!value.isString())
        return std::nullopt;
    return value.toString();
}

std::optional<std::int64_t> integerMember(const QJsonObject& object, QLatin1StringView key)
{
    const QJsonValue value = object.value(key);
    if (!value.isDouble())
        return std::nullopt;
    const double number = value.toDouble();
    // toInteger returns 0 for a number that is no 64-bit integer, so the comparison below refuses
    // 12.5 (0 is not 12.5) while 3.0 passes as 3.
    const qint64 whole = value.toInteger();
    if (double(whole) != number)
        return std::nullopt;
    return whole;
}

std::optional<QUuid> uuidMember(const QJsonObject& object)
{
    // QUuid::fromString also takes other spellings, such as one in braces; the pattern admits only
    // the plain hyphenated form, in either letter case.
    static const QRegularExpression form(
        QStringLiteral("^[0-9A-Fa-f]{8}-[0-9A-Fa-f]{4}-[0-9A-Fa-f]{4}-[0-9A-Fa-f]{4}-[0-9A-Fa-f]{12}$"));
    const auto text = stringMember(object, QLatin1StringView("id"));
    if (!text || !form.match(*text).hasMatch())
        return std::nullopt;
    return QUuid::fromString(*text);
}

// The writer's ISO text has a four-digit year, so only dates from year 1 to 9999 (in UTC) survive a
// save and a reload; a record with any other date is refused when read.
std::optional<QDateTime> writable(const QDateTime& date)
{
    static const QDateTime first(QDate(1, 1, 1), QTime(0, 0), Qt::UTC);
    static const QDateTime last(QDate(9999, 12, 31), QTime(23, 59, 59, 999), Qt::UTC);
    if (!date.isValid() || date < first || date > last)
        return std::nullopt;
    return date;
}

std::optional<QDateTime> dateMember(const QJsonObject& object, SavedGame::DateForm form)
{
    const QJsonValue value = object.value(QLatin1StringView("date"));
    if (form == SavedGame::DateForm::iso8601) {
        const auto date = value.isString() ? fromIsoText(value.toString()) : std::nullopt;
        return date ? writable(*date) : std::nullopt;
    }
    if (!value.isDouble() || !std::isfinite(value.toDouble()))
        return std::nullopt;
    // The number counts seconds from the start of 2001: 0.25 gives 978307200250 ms. Rounding, not
    // truncating, keeps floating-point error from costing a millisecond.
    const double millis = std::round((value.toDouble() + double(referenceEpoch)) * 1000.0);
    // Beyond any date QDateTime keeps.
    if (std::abs(millis) > 1e17)
        return std::nullopt;
    // The cast must follow the range check, because converting a double outside the range of
    // qint64 is undefined.
    return writable(QDateTime::fromMSecsSinceEpoch(qint64(millis), Qt::UTC));
}

} // namespace

SavedGame SavedGame::make(const Game& game, const QString& white, const QString& black, std::int64_t whiteRating,
                          std::int64_t blackRating, const QString& result, const QString& kind, const QDateTime& date,
                          std::optional<bool> userIsWhite)
{
    // Names, date and kind go into the PGN tags as well as the record's fields, so the PGN text
    // still names the players when taken alone.
    const std::vector<PGNTag> tags{{"White", stdstr(white)},
                                   {"Black", stdstr(black)},
                                   {"Date", stdstr(pgnDate(date))},
                                   {"Event", stdstr(kind)}};
    // The values go by position, and neighbours share a type: swapping the names or the ratings
    // would still compile.
    return {QUuid::createUuid(),
            date,
            qstr(PGN::exportGame(game, tags)),
            white,
            black,
            whiteRating,
            blackRating,
            result,
            kind,
            std::int64_t(game.moves().size()),
            userIsWhite};
}

QString SavedGame::pgnDate(const QDateTime& date)
{
    // The tag holds the local day, so 22:30 UTC on 5 March is 2025.03.06 at +05:00. An invalid
    // date gives "0000.00.00".
    const QDate day = date.toLocalTime().date();
    return QString::asprintf("%04d.%02d.%02d", day.isValid() ? day.year() : 0, day.isValid() ? day.month() : 0,
                             day.isValid() ? day.day() : 0);
}

std::optional<Game> SavedGame::game() const
{
    try {
        // Parsed anew at each call. Only PGNError means an unreadable record; any other exception
        // passes through.
        return PGN::parse(stdstr(pgn)).game;
    } catch (const PGNError&) {
        return std::nullopt;
    }
}

SavedGame::Outcome SavedGame::outcome() const
{
    // Comes before the side check, since a draw is a draw even when the user's side is unknown.
    if (result == QLatin1StringView("1/2-1/2"))
        return Outcome::draw;
    if (!userIsWhite)
        return Outcome::unknown;
    // From here the side is known: "1-0" is a win for a user with White and a loss with Black. Any
    // other text, such as "*", ends as unknown.
    if (result == QLatin1StringView("1-0"))
        return *userIsWhite ? Outcome::win : Outcome::loss;
    if (result == QLatin1StringView("0-1"))
        return *userIsWhite ? Outcome::loss : Outcome::win;
    return Outcome::unknown;
}

QString SavedGame::kindCaption() const
{
    const std::string source = stdstr(kind);
    // Whatever follows the word is left out of the caption.
    if (Localizer::normalize(source).starts_with("Ustoz"))
        return qtr("Ustoz");
    return qstr(Localizer::translate(source));
}

std::optional<ReviewRequest> SavedGame::reviewRequest() const
{
    auto parsed = game();
    if (!parsed)
        return std::nullopt;
    // The record keeps the names as stored; they are translated at each request, so a review
    // follows the current language.
    const QString whiteName = qstr(Localizer::translate(stdstr(white)));
    const QString blackName = qstr(Localizer::translate(stdstr(black)));
    // Compares the optional with false: an empty one is not equal to it, so an unknown side gets
    // White's view. `!userIsWhite` would test for emptiness instead.
    const PieceColor userColor = userIsWhite == false ? PieceColor::black : PieceColor::white;
    return ReviewRequest::make(std::move(*parsed), PlayerSummary(whiteName, whiteRating),
                               PlayerSummary(blackName, blackRating), userColor, ReviewRequest::Origin::played,
                               kindCaption());
}

QJsonObject SavedGame::toJson(DateForm form) const
{
    QJsonObject object{
        {QStringLiteral("id"), id.toString(QUuid::WithoutBraces).toUpper()},
        {QStringLiteral("pgn"), pgn},
        {QStringLiteral("white"), white},
        {QStringLiteral("black"), black},
        {QStringLiteral("whiteRating"), qint64(whiteRating)},
        {QStringLiteral("blackRating"), qint64(blackRating)},
        {QStringLiteral("result"), result},
        {QStringLiteral("kind"), kind},
        {QStringLiteral("moveCount"), qint64(moveCount)},
    };
    // The text form keeps whole seconds, the numeric one milliseconds as a fraction.
    if (form == DateForm::iso8601)
        object.insert(QStringLiteral("date"), isoText(date));
    else
        object.insert(QStringLiteral("date"), double(date.toMSecsSinceEpoch()) / 1000.0 - double(referenceEpoch));
    // An unknown side is written as no key at all, which fromJson reads back as unknown.
    if (userIsWhite)
        object.insert(QStringLiteral("userIsWhite"), *userIsWhite);
    return object;
}

std::optional<SavedGame> SavedGame::fromJson(const QJsonObject& object, DateForm form)
{
    const auto id = uuidMember(object);
    const auto date = dateMember(object, form);
    const auto pgn = stringMember(object, QLatin1StringView("pgn"));
    const auto white = stringMember(object, QLatin1StringView("white"));
    const auto black = stringMember(object, QLatin1StringView("black"));
    const auto whiteRating = integerMember(object, QLatin1StringView("whiteRating"));
    const auto blackRating = integerMember(object, QLatin1StringView("blackRating"));
    const auto result = stringMember(object, QLatin1StringView("result"));
    const auto kind = stringMember(object, QLatin1StringView("kind"));
    const auto moveCount = integerMember(object, QLatin1StringView("moveCount"));
    // No member gets a default: a missing or wrongly typed one refuses the record.
    if (!id || !date || !pgn || !white || !black || !whiteRating || !blackRating || !result || !kind || !moveCount)
        return std::nullopt;
    std::optional<bool> userIsWhite;
    const QJsonValue side = object.value(QLatin1StringView("userIsWhite"));
    // Three cases: a boolean is kept, a missing key or null means unknown, and anything else, such
    // as 1 or "yes", refuses the record.
    if (side.isBool())
        userIsWhite = side.toBool();
    else if (!side.isUndefined() && !side.isNull())
        return std::nullopt;
    // The PGN text is not parsed here, so a record with unreadable moves still loads and is
    // listed; only game and reviewRequest come back empty.
    return SavedGame{*id, *date, *pgn, *white, *black, *whiteRating, *blackRating, *result, *kind, *moveCount,
                     userIsWhite};
}

} // namespace tolvera
