#include "protocol/wire.h"

#include "protocol/account_info.h"
#include "protocol/friend_info.h"
#include "protocol/game_snapshot.h"
#include "protocol/league_info.h"
#include "protocol/rating_info.h"
#include "protocol/wire_codec.h"

#include <QJsonDocument>
#include <QJsonParseError>

namespace tolvera::wire_detail {

namespace {

QStringList pathList(const Path& at)
{
    QStringList parts;
    for (const Path* p = &at; p; p = p->parent) {
        if (p->mapKey)
            parts.prepend(*p->mapKey);
        else if (p->index >= 0)
            parts.prepend(u'[' + QString::number(p->index) + u']');
        else if (!p->key.empty())
            parts.prepend(latin1(p->key));
    }
    return parts;
}

QString kindName(const QJsonValue& value)
{
    switch (value.type()) {
    case QJsonValue::Null:
        return QStringLiteral("null");
    case QJsonValue::Bool:
        return QStringLiteral("a truth value");
    case QJsonValue::Double:
        return QStringLiteral("a number");
    case QJsonValue::String:
        return QStringLiteral("a string");
    case QJsonValue::Array:
        return QStringLiteral("an array");
    case QJsonValue::Object:
        return QStringLiteral("an object");
    case QJsonValue::Undefined:
        break;
    }
    return QStringLiteral("nothing");
}

} // namespace

void throwMismatch(const char* expected, const QJsonValue& found, const Path& at)
{
    if (found.isNull())
        throw WireError(WireError::Kind::valueNotFound,
                        QStringLiteral("Expected %1 but found null instead.").arg(QLatin1StringView(expected)), {},
                        pathList(at));
    throw WireError(WireError::Kind::typeMismatch,
                    QStringLiteral("Expected %1 but found %2 instead.").arg(QLatin1StringView(expected), kindName(found)),
                    {}, pathList(at));
}

void throwNotFinite(double value, const Path& at)
{
    const QString text = QString::number(value);
    throw WireError(WireError::Kind::invalidValue, QStringLiteral("The number %1 cannot be written as JSON.").arg(text),
                    text, pathList(at));
}

void throwInvalidInteger(const QJsonValue& found, const Path& at)
{
    const QString text = QString::number(found.toDouble(), 'g', 17);
    throw WireError(WireError::Kind::dataCorrupted,
                    QStringLiteral("Parsed JSON number <%1> does not fit in a whole 64-bit number.").arg(text), text,
                    pathList(at));
}

void throwUnknownText(const QString& text, const Path& at)
{
    const QString shown = text.left(200);
    throw WireError(WireError::Kind::dataCorrupted,
                    QStringLiteral("\"%1\" names no case of the enumeration.").arg(shown), shown, pathList(at));
}

void throwKeyNotFound(std::string_view key, const Path& at)
{
    const QString name = latin1(key);
    throw WireError(WireError::Kind::keyNotFound, QStringLiteral("No value associated with key \"%1\".").arg(name),
                    name, pathList(at));
}

void throwKeyCount(const Path& at)
{
    throw WireError(WireError::Kind::typeMismatch, QStringLiteral("Invalid number of keys found, expected one."), {},
                    pathList(at));
}

QByteArray serialize(const QJsonValue& json)
{
    if (json.isObject())
        return QJsonDocument(json.toObject()).toJson(QJsonDocument::Compact);
    if (json.isArray())
        return QJsonDocument(json.toArray()).toJson(QJsonDocument::Compact);
    // A bare value: write it inside an array and take the brackets off.
    const QByteArray wrapped = QJsonDocument(QJsonArray{json}).toJson(QJsonDocument::Compact);
    return wrapped.sliced(1, wrapped.size() - 2);
}

QJsonValue parse(QByteArrayView bytes)
{
    if (bytes.size() > Wire::maxFrameBytes)
        throw WireError(WireError::Kind::frameTooLarge,
                        QStringLiteral("The frame of %1 bytes is larger than %2 bytes.")
                            .arg(bytes.size())
                            .arg(Wire::maxFrameBytes));

    const QByteArrayView text = bytes.trimmed();
    const bool container = !text.isEmpty() && (text.front() == '{' || text.front() == '[');
    QJsonParseError error{};
    QJsonDocument document;
    if (container) {
        document = QJsonDocument::fromJson(text.toByteArray(), &error);
    } else {
        // The parser takes only objects and arrays at the top; a bare value is read inside an array.
        QByteArray wrapped;
        wrapped.reserve(text.size() + 2);
        wrapped.append('[').append(text).append(']');
        document = QJsonDocument::fromJson(wrapped, &error);
    }
    if (error.error != QJsonParseError::NoError || document.isNull())
        throw WireError(WireError::Kind::invalidJson,
                        QStringLiteral("The given data was not valid JSON (%1 at offset %2).")
                            .arg(error.errorString())
                            .arg(error.offset));
    if (document.isObject())
        return document.object();
    const QJsonArray array = document.array();
    if (container)
        return array;
    if (array.size() != 1)
        throw WireError(WireError::Kind::invalidJson, QStringLiteral("The given data was not valid JSON."));
    return array.at(0);
}

} // namespace tolvera::wire_detail

// The messages are instantiated beside their own types; the value types here.
TOLVERA_WIRE_TYPE(tolvera::TimeSetting)
TOLVERA_WIRE_TYPE(tolvera::Side)
TOLVERA_WIRE_TYPE(tolvera::ColorPreference)
TOLVERA_WIRE_TYPE(tolvera::ClockState)
TOLVERA_WIRE_TYPE(tolvera::EndReason)
TOLVERA_WIRE_TYPE(tolvera::GameSnapshot)
TOLVERA_WIRE_TYPE(tolvera::LeagueTier)
TOLVERA_WIRE_TYPE(tolvera::LeagueOpponent)
TOLVERA_WIRE_TYPE(tolvera::LeagueInfo)
TOLVERA_WIRE_TYPE(tolvera::LeagueSkip)
TOLVERA_WIRE_TYPE(tolvera::LeagueKing)
TOLVERA_WIRE_TYPE(tolvera::LeagueEntry)
TOLVERA_WIRE_TYPE(tolvera::LeagueRules)
TOLVERA_WIRE_TYPE(tolvera::RatingCategory)
TOLVERA_WIRE_TYPE(tolvera::RatingInfo)
TOLVERA_WIRE_TYPE(tolvera::AuthRequest)
TOLVERA_WIRE_TYPE(tolvera::AuthMethod)
TOLVERA_WIRE_TYPE(tolvera::CountrySource)
TOLVERA_WIRE_TYPE(tolvera::AccountInfo)
TOLVERA_WIRE_TYPE(tolvera::EngineRequestLimit)
TOLVERA_WIRE_TYPE(tolvera::PushPlatform)
TOLVERA_WIRE_TYPE(tolvera::FriendInfo)
TOLVERA_WIRE_TYPE(tolvera::FriendsSnapshot)
TOLVERA_WIRE_TYPE(tolvera::FriendRelation)
TOLVERA_WIRE_TYPE(tolvera::BlockedPlayer)
TOLVERA_WIRE_TYPE(tolvera::ReportReason)
TOLVERA_WIRE_TYPE(tolvera::FeedbackMessage)
TOLVERA_WIRE_TYPE(tolvera::FeedbackThread)
