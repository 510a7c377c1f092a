#include "protocol/wire.h"

#include "protocol/account_info.h"
#include "protocol/client_message.h"
#include "protocol/friend_info.h"
#include "protocol/game_snapshot.h"
#include "protocol/league_info.h"
#include "protocol/rating_info.h"
#include "protocol/server_message.h"
#include "protocol/wire_codec.h"

#include <QJsonDocument>
#include <QJsonParseError>

namespace tolvera::wire_detail {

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

void throwMismatch(const char* expected, const QJsonValue& found)
{
    if (found.isNull())
        throw WireError(WireError::Kind::valueNotFound,
                        QStringLiteral("Expected %1 but found null instead.").arg(QLatin1StringView(expected)));
    throw WireError(WireError::Kind::typeMismatch, QStringLiteral("Expected %1 but found %2 instead.")
                                                       .arg(QLatin1StringView(expected), kindName(found)));
}

void throwNotFinite(double value)
{
    const QString text = QString::number(value);
    throw WireError(WireError::Kind::invalidValue,
                    QStringLiteral("The number %1 cannot be written as JSON.").arg(text), text);
}

void throwInvalidInteger(const QJsonValue& found)
{
    const QString text = QString::number(found.toDouble(), 'g', 17);
    throw WireError(WireError::Kind::dataCorrupted,
                    QStringLiteral("Parsed JSON number <%1> does not fit in a whole 64-bit number.").arg(text), text);
}

void throwUnknownText(const QString& text)
{
    throw WireError(WireError::Kind::dataCorrupted,
                    QStringLiteral("\"%1\" names no case of the enumeration.").arg(text.left(200)), text.left(200));
}

void throwKeyNotFound(std::string_view key)
{
    const QString name = latin1(key);
    throw WireError(WireError::Kind::keyNotFound, QStringLiteral("No value associated with key \"%1\".").arg(name),
                    name);
}

void throwKeyCount()
{
    throw WireError(WireError::Kind::typeMismatch, QStringLiteral("Invalid number of keys found, expected one."));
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

namespace tolvera {

#define TOLVERA_WIRE_TYPE(T)                                                                                      \
    template std::optional<QByteArray> Wire::encode<T>(const T&);                                                \
    template WireResult<QByteArray> Wire::write<T>(const T&);                                                    \
    template std::optional<T> Wire::decode<T>(QByteArrayView);                                                   \
    template WireResult<T> Wire::read<T>(QByteArrayView);

TOLVERA_WIRE_TYPE(ClientMessage)
TOLVERA_WIRE_TYPE(ServerMessage)
TOLVERA_WIRE_TYPE(TimeSetting)
TOLVERA_WIRE_TYPE(Side)
TOLVERA_WIRE_TYPE(ColorPreference)
TOLVERA_WIRE_TYPE(ClockState)
TOLVERA_WIRE_TYPE(EndReason)
TOLVERA_WIRE_TYPE(GameSnapshot)
TOLVERA_WIRE_TYPE(LeagueTier)
TOLVERA_WIRE_TYPE(LeagueOpponent)
TOLVERA_WIRE_TYPE(LeagueInfo)
TOLVERA_WIRE_TYPE(LeagueSkip)
TOLVERA_WIRE_TYPE(LeagueKing)
TOLVERA_WIRE_TYPE(LeagueEntry)
TOLVERA_WIRE_TYPE(LeagueRules)
TOLVERA_WIRE_TYPE(RatingCategory)
TOLVERA_WIRE_TYPE(RatingInfo)
TOLVERA_WIRE_TYPE(AuthRequest)
TOLVERA_WIRE_TYPE(AuthMethod)
TOLVERA_WIRE_TYPE(CountrySource)
TOLVERA_WIRE_TYPE(AccountInfo)
TOLVERA_WIRE_TYPE(EngineRequestLimit)
TOLVERA_WIRE_TYPE(PushPlatform)
TOLVERA_WIRE_TYPE(FriendInfo)
TOLVERA_WIRE_TYPE(FriendsSnapshot)
TOLVERA_WIRE_TYPE(FriendRelation)
TOLVERA_WIRE_TYPE(BlockedPlayer)
TOLVERA_WIRE_TYPE(ReportReason)
TOLVERA_WIRE_TYPE(FeedbackMessage)
TOLVERA_WIRE_TYPE(FeedbackThread)

#undef TOLVERA_WIRE_TYPE

} // namespace tolvera
