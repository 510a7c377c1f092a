#pragma once

// The one JSON codec of every wire type, derived from the declarations in wire_fields.h.
// Internal to the protocol library: everything here throws WireError; Wire turns that into a result.

#include "protocol/wire.h"
#include "protocol/wire_error.h"
#include "protocol/wire_fields.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QJsonValue>
#include <QLatin1StringView>

#include <algorithm>
#include <array>
#include <cmath>
#include <string_view>
#include <tuple>
#include <utility>
#include <variant>

namespace tolvera::wire_detail {

inline QLatin1StringView latin1(std::string_view text)
{
    return QLatin1StringView(text.data(), qsizetype(text.size()));
}

template <class T>
struct IsList : std::false_type
{
};
template <class T>
struct IsList<QList<T>> : std::true_type
{
};

template <class T>
struct IsTextMap : std::false_type
{
};
template <class T>
struct IsTextMap<QMap<QString, T>> : std::true_type
{
};

QString kindName(const QJsonValue& value);
[[noreturn]] void throwMismatch(const char* expected, const QJsonValue& found);
[[noreturn]] void throwNotFinite(double value);
[[noreturn]] void throwInvalidInteger(const QJsonValue& found);
[[noreturn]] void throwUnknownText(const QString& text);
[[noreturn]] void throwKeyNotFound(std::string_view key);
[[noreturn]] void throwKeyCount();

// --- writing ---

template <class T>
QJsonValue toJson(const T& value);

template <class T>
QJsonValue toJsonAt(const T& value, std::string_view key)
{
    try {
        return toJson(value);
    } catch (WireError& error) {
        error.prependKey(latin1(key));
        throw;
    }
}

template <class T, class Field>
void writeField(QJsonObject& object, const T& value, const Field& field)
{
    const auto& member = value.*field.member;
    if constexpr (IsOptional<std::remove_cvref_t<decltype(member)>>::value) {
        if (member)
            object.insert(latin1(field.key), toJsonAt(*member, field.key));
    } else {
        object.insert(latin1(field.key), toJsonAt(member, field.key));
    }
}

template <class T>
QJsonObject recordToJson(const T& value)
{
    QJsonObject object;
    std::apply([&](const auto&... field) { (writeField(object, value, field), ...); }, T::wireFields());
    return object;
}

template <class T>
QJsonValue toJson(const T& value)
{
    if constexpr (std::is_same_v<T, QString>) {
        return value;
    } else if constexpr (std::is_same_v<T, bool>) {
        return value;
    } else if constexpr (std::is_same_v<T, qint64>) {
        return QJsonValue(value);
    } else if constexpr (std::is_same_v<T, double>) {
        if (!std::isfinite(value))
            throwNotFinite(value);
        return value;
    } else if constexpr (WireTextEnum<T>) {
        return rawText(value);
    } else if constexpr (IsList<T>::value) {
        QJsonArray array;
        for (qsizetype i = 0; i < value.size(); ++i) {
            try {
                array.append(toJson(value[i]));
            } catch (WireError& error) {
                error.prependIndex(i);
                throw;
            }
        }
        return array;
    } else if constexpr (IsTextMap<T>::value) {
        QJsonObject object;
        for (auto it = value.constBegin(); it != value.constEnd(); ++it) {
            try {
                object.insert(it.key(), toJson(it.value()));
            } catch (WireError& error) {
                error.prependKey(it.key());
                throw;
            }
        }
        return object;
    } else if constexpr (WireCases<T>) {
        return std::visit(
            [](const auto& c) {
                using Case = std::remove_cvref_t<decltype(c)>;
                QJsonObject object;
                object.insert(latin1(Case::wireName), toJsonAt(c, Case::wireName));
                return object;
            },
            value.value);
    } else {
        static_assert(WireRecord<T>, "not a wire type");
        return recordToJson(value);
    }
}

// --- reading ---

template <class T>
T fromJson(const QJsonValue& json);

template <class T>
T fromJsonAt(const QJsonValue& json, std::string_view key)
{
    try {
        return fromJson<T>(json);
    } catch (WireError& error) {
        error.prependKey(latin1(key));
        throw;
    }
}

template <class T, class Field>
void readField(const QJsonObject& object, T& result, const Field& field)
{
    using Member = std::remove_cvref_t<decltype(result.*field.member)>;
    const QJsonValue json = object.value(latin1(field.key));
    if constexpr (IsOptional<Member>::value) {
        // Only a missing key or null is absent; anything else must read.
        if (json.isUndefined() || json.isNull())
            result.*field.member = std::nullopt;
        else
            result.*field.member = fromJsonAt<typename Member::value_type>(json, field.key);
    } else {
        if (json.isUndefined())
            throwKeyNotFound(field.key);
        result.*field.member = fromJsonAt<Member>(json, field.key);
    }
}

// Fields are read in declaration order; the first failure ends the reading.
template <class T>
T recordFromJson(const QJsonObject& object)
{
    T result{};
    std::apply([&](const auto&... field) { (readField(object, result, field), ...); }, T::wireFields());
    return result;
}

template <class T, std::size_t... I>
constexpr auto caseNames(std::index_sequence<I...>)
{
    return std::array<std::string_view, sizeof...(I)>{std::variant_alternative_t<I, typename T::Value>::wireName...};
}

// Case index by key, through names sorted once; keys of an object are compared exactly.
template <class T>
int caseIndex(const QString& key)
{
    constexpr std::size_t count = std::variant_size_v<typename T::Value>;
    static const auto sorted = [] {
        constexpr auto names = caseNames<T>(std::make_index_sequence<count>{});
        std::array<std::pair<std::string_view, int>, count> pairs{};
        for (std::size_t i = 0; i < count; ++i)
            pairs[i] = {names[i], int(i)};
        std::sort(pairs.begin(), pairs.end());
        return pairs;
    }();
    const auto it = std::lower_bound(sorted.begin(), sorted.end(), key, [](const auto& entry, const QString& k) {
        return QString::compare(k, latin1(entry.first)) > 0;
    });
    if (it == sorted.end() || key != latin1(it->first))
        return -1;
    return it->second;
}

template <class T, std::size_t... I>
T caseFromJson(int index, const QJsonValue& inner, std::index_sequence<I...>)
{
    using Reader = T (*)(const QJsonValue&);
    static constexpr Reader readers[] = {+[](const QJsonValue& json) -> T {
        using Case = std::variant_alternative_t<I, typename T::Value>;
        return T(fromJsonAt<Case>(json, Case::wireName));
    }...};
    return readers[index](inner);
}

template <class T>
T casesFromJson(const QJsonObject& object)
{
    int found = -1;
    int count = 0;
    QJsonValue inner;
    for (auto it = object.constBegin(); it != object.constEnd() && count < 2; ++it) {
        const int index = caseIndex<T>(it.key());
        if (index < 0)
            continue;
        ++count;
        found = index;
        inner = it.value();
    }
    if (count != 1)
        throwKeyCount();
    constexpr std::size_t size = std::variant_size_v<typename T::Value>;
    return caseFromJson<T>(found, inner, std::make_index_sequence<size>{});
}

template <class T>
T fromJson(const QJsonValue& json)
{
    if constexpr (std::is_same_v<T, QString>) {
        if (!json.isString())
            throwMismatch("a string", json);
        return json.toString();
    } else if constexpr (std::is_same_v<T, bool>) {
        if (!json.isBool())
            throwMismatch("true or false", json);
        return json.toBool();
    } else if constexpr (std::is_same_v<T, qint64>) {
        if (!json.isDouble())
            throwMismatch("a whole number", json);
        // The parser keeps integers exact; a fraction or an out-of-range number yields the default.
        const qint64 number = json.toInteger(0);
        if (number == 0 && json.toInteger(1) != 0)
            throwInvalidInteger(json);
        return number;
    } else if constexpr (std::is_same_v<T, double>) {
        if (!json.isDouble())
            throwMismatch("a number", json);
        const double number = json.toDouble();
        if (!std::isfinite(number))
            throwNotFinite(number);
        return number;
    } else if constexpr (WireTextEnum<T>) {
        if (!json.isString())
            throwMismatch("a string", json);
        const QString text = json.toString();
        const std::optional<T> value = fromRawText<T>(text);
        if (!value)
            throwUnknownText(text);
        return *value;
    } else if constexpr (IsList<T>::value) {
        if (!json.isArray())
            throwMismatch("an array", json);
        const QJsonArray array = json.toArray();
        T list;
        list.reserve(array.size());
        for (qsizetype i = 0; i < array.size(); ++i) {
            try {
                list.append(fromJson<typename T::value_type>(array.at(i)));
            } catch (WireError& error) {
                error.prependIndex(i);
                throw;
            }
        }
        return list;
    } else if constexpr (IsTextMap<T>::value) {
        if (!json.isObject())
            throwMismatch("an object", json);
        const QJsonObject object = json.toObject();
        T map;
        for (auto it = object.constBegin(); it != object.constEnd(); ++it) {
            const QString key = it.key();
            try {
                map.insert(key, fromJson<typename T::mapped_type>(it.value()));
            } catch (WireError& error) {
                error.prependKey(key);
                throw;
            }
        }
        return map;
    } else if constexpr (WireCases<T>) {
        if (!json.isObject())
            throwMismatch("an object", json);
        return casesFromJson<T>(json.toObject());
    } else {
        static_assert(WireRecord<T>, "not a wire type");
        if (!json.isObject())
            throwMismatch("an object", json);
        return recordFromJson<T>(json.toObject());
    }
}

// Throwing forms of Wire::write and Wire::read.
QByteArray serialize(const QJsonValue& json);
QJsonValue parse(QByteArrayView bytes);

} // namespace tolvera::wire_detail

namespace tolvera {

template <class T>
WireResult<QByteArray> Wire::write(const T& value)
{
    try {
        return wire_detail::serialize(wire_detail::toJson(value));
    } catch (const WireError& error) {
        return error;
    }
}

template <class T>
std::optional<QByteArray> Wire::encode(const T& value)
{
    WireResult<QByteArray> result = write(value);
    if (!result)
        return std::nullopt;
    return std::move(result).value();
}

template <class T>
WireResult<T> Wire::read(QByteArrayView bytes)
{
    try {
        return wire_detail::fromJson<T>(wire_detail::parse(bytes));
    } catch (const WireError& error) {
        return error;
    }
}

template <class T>
std::optional<T> Wire::decode(QByteArrayView bytes)
{
    WireResult<T> result = read<T>(bytes);
    if (!result)
        return std::nullopt;
    return std::move(result).value();
}

} // namespace tolvera
