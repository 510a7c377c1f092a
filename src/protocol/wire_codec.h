/*
 * Converts wire values to QJsonValue and back, with the branch for each kind of type chosen at
 * compile time in toJson and fromJson. Records, cases, lists and maps recurse into their members
 * and hand down a Path node for each level, so a failure at any depth can name its place.
 * Wire::write and Wire::read join this to serialize and parse and are where the exceptions stop;
 * encode and decode call them and drop the error. Both directions must agree on how absent fields
 * and cases are shaped, so a change to one needs its counterpart in the other.
 */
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

// Copies nothing, so the characters must outlive the view. The bytes are taken as Latin-1, so a
// key or case name written in UTF-8 with other than ASCII letters would come out wrong.
inline QLatin1StringView latin1(std::string_view text)
{
    return QLatin1StringView(text.data(), qsizetype(text.size()));
}

// Where the codec is, as a chain of stack frames: costs nothing unless an error names it.
struct Path
{
    // Points at the caller's node, so a Path must not outlive the one it was made from. Each of
    // the three functions below sets just one of key, mapKey and index.
    const Path* parent = nullptr;
    std::string_view key;
    // A pointer, so that null means "not a map entry" and an empty map key still counts as a step.
    const QString* mapKey = nullptr;
    qsizetype index = -1;

    [[nodiscard]] Path child(std::string_view k) const { return {this, k, nullptr, -1}; }
    // Keeps the address of the string, which must stay alive while the value under it is
    // converted.
    [[nodiscard]] Path child(const QString& k) const { return {this, {}, &k, -1}; }
    [[nodiscard]] Path element(qsizetype i) const { return {this, {}, nullptr, i}; }
};

template <class T>
struct IsList : std::false_type
{
};
template <class T>
struct IsList<QList<T>> : std::true_type
{
};

// Only maps with QString keys match, as JSON object keys are text. A map with another key type
// ends at the "not a wire type" assertion.
template <class T>
struct IsTextMap : std::false_type
{
};
template <class T>
struct IsTextMap<QMap<QString, T>> : std::true_type
{
};

// These functions never return, so the code after a failed check can rely on the value having the
// right kind.
[[noreturn]] void throwMismatch(const char* expected, const QJsonValue& found, const Path& at);
[[noreturn]] void throwNotFinite(double value, const Path& at);
[[noreturn]] void throwInvalidInteger(const QJsonValue& found, const Path& at);
[[noreturn]] void throwUnknownText(const QString& text, const Path& at);
[[noreturn]] void throwKeyNotFound(std::string_view key, const Path& at);
[[noreturn]] void throwKeyCount(const Path& at);

// --- writing ---

template <class T>
QJsonValue toJson(const T& value, const Path& at);

// An empty optional leaves its key out instead of writing null. readField takes a missing key as
// empty, so the value survives the round trip.
template <class T, class Field>
void writeField(QJsonObject& object, const T& value, const Field& field, const Path& at)
{
    const auto& member = value.*field.member;
    if constexpr (IsOptional<std::remove_cvref_t<decltype(member)>>::value) {
        if (member)
            object.insert(latin1(field.key), toJson(*member, at.child(field.key)));
    } else {
        object.insert(latin1(field.key), toJson(member, at.child(field.key)));
    }
}

template <class T>
QJsonObject recordToJson(const T& value, const Path& at)
{
    QJsonObject object;
    // The fold visits the fields in declaration order, so the first one that cannot be written
    // decides the error. A type without fields gives {}.
    std::apply([&](const auto&... field) { (writeField(object, value, field, at), ...); }, T::wireFields());
    return object;
}

// Types are matched exactly, with no conversion: an int member is not taken as qint64 or double
// but stops the build at the assertion in the last branch.
template <class T>
QJsonValue toJson(const T& value, const Path& at)
{
    if constexpr (std::is_same_v<T, QString>) {
        return value;
    } else if constexpr (std::is_same_v<T, bool>) {
        return value;
    } else if constexpr (std::is_same_v<T, qint64>) {
        // Stored as an integer and not as a double, which would turn 9007199254740993 into
        // 9007199254740992.
        return QJsonValue(value);
    } else if constexpr (std::is_same_v<T, double>) {
        // Qt writes a NaN or infinite number as null, so without this check the loss would go
        // unnoticed until the other side reads it.
        if (!std::isfinite(value))
            throwNotFinite(value, at);
        return value;
    } else if constexpr (WireTextEnum<T>) {
        return rawText(value);
    } else if constexpr (IsList<T>::value) {
        QJsonArray array;
        for (qsizetype i = 0; i < value.size(); ++i)
            array.append(toJson(value[i], at.element(i)));
        return array;
    } else if constexpr (IsTextMap<T>::value) {
        QJsonObject object;
        for (auto it = value.constBegin(); it != value.constEnd(); ++it)
            object.insert(it.key(), toJson(it.value(), at.child(it.key())));
        return object;
    } else if constexpr (WireCases<T>) {
        // A case becomes an object with a single key, its wireName, holding the case's own fields.
        // A case named "move" with a field n of 5 gives {"move":{"n":5}}, and one without fields
        // gives {"move":{}}.
        return std::visit(
            [&at](const auto& c) {
                using Case = std::remove_cvref_t<decltype(c)>;
                QJsonObject object;
                object.insert(latin1(Case::wireName), recordToJson(c, at.child(Case::wireName)));
                return object;
            },
            value.value);
    } else {
        static_assert(WireRecord<T>, "not a wire type");
        return recordToJson(value, at);
    }
}

// --- reading ---

template <class T>
T fromJson(const QJsonValue& json, const Path& at);

// Looks up declared keys only, so other keys in the object are ignored. A required field that is
// null passes the missing-key test and is then refused by fromJson as valueNotFound.
template <class T, class Field>
void readField(const QJsonObject& object, T& result, const Field& field, const Path& at)
{
    using Member = std::remove_cvref_t<decltype(result.*field.member)>;
    const QJsonValue json = object.value(latin1(field.key));
    if constexpr (IsOptional<Member>::value) {
        // Only a missing key or null is absent; anything else must read.
        if (json.isUndefined() || json.isNull())
            result.*field.member = std::nullopt;
        else
            result.*field.member = fromJson<typename Member::value_type>(json, at.child(field.key));
    } else {
        if (json.isUndefined())
            throwKeyNotFound(field.key, at);
        result.*field.member = fromJson<Member>(json, at.child(field.key));
    }
}

// Fields are read in declaration order; the first failure ends the reading.
template <class T>
T recordFromJson(const QJsonObject& object, const Path& at)
{
    // Needs a default-constructible T. Each declared field is then overwritten or an exception
    // leaves the function, so a half-read record is never returned.
    T result{};
    std::apply([&](const auto&... field) { (readField(object, result, field, at), ...); }, T::wireFields());
    return result;
}

// Keeps the order of the variant, so a position in this array is also the variant index that
// caseFromJson expects.
template <class T, std::size_t... I>
constexpr auto caseNames(std::index_sequence<I...>)
{
    return std::array<std::string_view, sizeof...(I)>{std::variant_alternative_t<I, typename T::Value>::wireName...};
}

// Case index by key, through names sorted once; keys are compared exactly.
template <class T>
int caseIndex(const QString& key)
{
    constexpr std::size_t count = std::variant_size_v<typename T::Value>;
    // Built on the first call for each T and shared afterwards. Sorting moves the names, so each
    // carries its variant index: "move", "chat" becomes ("chat", 1), ("move", 0), and looking up
    // "chat" returns 1.
    static const auto sorted = [] {
        constexpr auto names = caseNames<T>(std::make_index_sequence<count>{});
        std::array<std::pair<std::string_view, int>, count> pairs{};
        for (std::size_t i = 0; i < count; ++i)
            pairs[i] = {names[i], int(i)};
        std::sort(pairs.begin(), pairs.end());
        return pairs;
    }();
    // The comparison has to order names as the sort above did, or the binary search would miss
    // some of them.
    const auto it = std::lower_bound(sorted.begin(), sorted.end(), key, [](const auto& entry, const QString& k) {
        return QString::compare(k, latin1(entry.first)) > 0;
    });
    // The search stops at the first name not below the key, which may be a different one: "draw"
    // lands on "move" and gives -1.
    if (it == sorted.end() || key != latin1(it->first))
        return -1;
    return it->second;
}

// Turns a run-time index into a compile-time type through a table with one reader per case. The
// index is used unchecked and must be from 0 to one below the number of cases.
template <class T, std::size_t... I>
T caseFromJson(int index, const QJsonValue& inner, const Path& at, std::index_sequence<I...>)
{
    using Reader = T (*)(const QJsonValue&, const Path&);
    static constexpr Reader readers[] = {+[](const QJsonValue& json, const Path& parent) -> T {
        using Case = std::variant_alternative_t<I, typename T::Value>;
        return T(fromJson<Case>(json, parent.child(Case::wireName)));
    }...};
    return readers[index](inner, at);
}

// Requires exactly one key that names a case. Unknown keys are skipped, so {"move":{},"x":1} reads
// as "move", while {} and an object with two case names are refused.
template <class T>
T casesFromJson(const QJsonObject& object, const Path& at)
{
    int found = -1;
    int count = 0;
    QJsonValue inner;
    // A second match already settles the outcome, so the loop stops there. found and inner are
    // used only when there was a single match.
    for (auto it = object.constBegin(); it != object.constEnd() && count < 2; ++it) {
        const int index = caseIndex<T>(it.key());
        if (index < 0)
            continue;
        ++count;
        found = index;
        inner = it.value();
    }
    if (count != 1)
        throwKeyCount(at);
    constexpr std::size_t size = std::variant_size_v<typename T::Value>;
    return caseFromJson<T>(found, inner, at, std::make_index_sequence<size>{});
}

// Each branch tests the JSON kind before converting, because QJsonValue's conversions return a
// default on the wrong kind: a number would otherwise read as an empty string.
template <class T>
T fromJson(const QJsonValue& json, const Path& at)
{
    if constexpr (std::is_same_v<T, QString>) {
        if (!json.isString())
            throwMismatch("a string", json, at);
        return json.toString();
    } else if constexpr (std::is_same_v<T, bool>) {
        if (!json.isBool())
            throwMismatch("true or false", json, at);
        return json.toBool();
    } else if constexpr (std::is_same_v<T, qint64>) {
        if (!json.isDouble())
            throwMismatch("a whole number", json, at);
        // The parser keeps integers exact; a fraction or an out-of-range number yields the default.
        const qint64 number = json.toInteger(0);
        // Asking again with another default tells a real zero from a refused number: 0 gives 0
        // both times, while 1.5 gives 0 and then 1 and is thrown out.
        if (number == 0 && json.toInteger(1) != 0)
            throwInvalidInteger(json, at);
        return number;
    } else if constexpr (std::is_same_v<T, double>) {
        if (!json.isDouble())
            throwMismatch("a number", json, at);
        const double number = json.toDouble();
        if (!std::isfinite(number))
            throwNotFinite(number, at);
        return number;
    } else if constexpr (WireTextEnum<T>) {
        if (!json.isString())
            throwMismatch("a string", json, at);
        const QString text = json.toString();
        const std::optional<T> value = fromRawText<T>(text);
        if (!value)
            throwUnknownText(text, at);
        return *value;
    } else if constexpr (IsList<T>::value) {
        if (!json.isArray())
            throwMismatch("an array", json, at);
        const QJsonArray array = json.toArray();
        T list;
        list.reserve(array.size());
        for (qsizetype i = 0; i < array.size(); ++i)
            list.append(fromJson<typename T::value_type>(array.at(i), at.element(i)));
        return list;
    } else if constexpr (IsTextMap<T>::value) {
        if (!json.isObject())
            throwMismatch("an object", json, at);
        const QJsonObject object = json.toObject();
        T map;
        for (auto it = object.constBegin(); it != object.constEnd(); ++it) {
            // The iterator returns the key by value, so a local holds it while the path keeps its
            // address.
            const QString key = it.key();
            map.insert(key, fromJson<typename T::mapped_type>(it.value(), at.child(key)));
        }
        return map;
    } else if constexpr (WireCases<T>) {
        if (!json.isObject())
            throwMismatch("an object", json, at);
        return casesFromJson<T>(json.toObject(), at);
    } else {
        static_assert(WireRecord<T>, "not a wire type");
        if (!json.isObject())
            throwMismatch("an object", json, at);
        return recordFromJson<T>(json.toObject(), at);
    }
}

QByteArray serialize(const QJsonValue& json);
QJsonValue parse(QByteArrayView bytes);

} // namespace tolvera::wire_detail

namespace tolvera {

// The empty root Path adds nothing to the coding path. Only WireError is caught, so other
// exceptions such as std::bad_alloc pass through to the caller.
template <class T>
WireResult<QByteArray> Wire::write(const T& value)
{
    try {
        return wire_detail::serialize(wire_detail::toJson(value, wire_detail::Path{}));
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
    // The move selects the overload of value() that gives up its content; without it the bytes
    // would be copied.
    return std::move(result).value();
}

template <class T>
WireResult<T> Wire::read(QByteArrayView bytes)
{
    try {
        // The parsed tree is a temporary that lives until fromJson has returned, by which time the
        // result has been built from it.
        return wire_detail::fromJson<T>(wire_detail::parse(bytes), wire_detail::Path{});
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

// Instantiates Wire's operations for one type; each type is instantiated in exactly one source file.
#define TOLVERA_WIRE_TYPE(T)                                                                                      \
    template std::optional<QByteArray> tolvera::Wire::encode<T>(const T&);                                       \
    template tolvera::WireResult<QByteArray> tolvera::Wire::write<T>(const T&);                                  \
    template std::optional<T> tolvera::Wire::decode<T>(QByteArrayView);                                          \
    template tolvera::WireResult<T> tolvera::Wire::read<T>(QByteArrayView);
