#pragma once

// How a wire type declares itself once, and what is derived from that declaration besides the JSON
// codec: equality, hashing and the raw texts of plain enumerations.
//
// - A structure lists its stored fields in `static constexpr auto wireFields()` as a tuple of
//   wireField(key, &T::member); the key is the JSON key.
// - An enumeration with payloads is a struct with a nested case struct per case (each with a
//   `wireName` and its `wireFields()`), `using Value = std::variant<cases...>`, a member `value`
//   and a `wireTypeName`.
// - A plain enumeration has an overload `wireNames(E)` returning its raw texts in case order.

#include <QHashFunctions>
#include <QList>
#include <QMap>
#include <QString>
#include <QStringView>

#include <array>
#include <concepts>
#include <cstddef>
#include <optional>
#include <string_view>
#include <tuple>
#include <type_traits>
#include <utility>
#include <variant>

namespace tolvera {

template <class C, class M>
struct WireField
{
    std::string_view key;
    M C::*member;
};

template <class C, class M>
constexpr WireField<C, M> wireField(std::string_view key, M C::*member)
{
    return {key, member};
}

// Base of the cases that carry no values.
struct WireNoValues
{
    static constexpr auto wireFields() { return std::tuple<>{}; }
};

template <class T>
concept WireRecord = requires { T::wireFields(); };

template <class T>
concept WireCases = requires(const T& t) {
    typename T::Value;
    { T::wireTypeName } -> std::convertible_to<std::string_view>;
    t.value;
} && std::is_same_v<decltype(T::value), typename T::Value>;

template <class T>
concept WireTextEnum = std::is_enum_v<T> && requires(T e) { wireNames(e); };

// A case type accepted by the converting constructor of an enumeration with payloads.
template <class Case, class Variant>
struct IsWireCaseOf : std::false_type
{
};

template <class Case, class... Cases>
struct IsWireCaseOf<Case, std::variant<Cases...>> : std::bool_constant<(std::is_same_v<Case, Cases> || ...)>
{
};

template <class Case, class Variant>
concept WireCaseOf = IsWireCaseOf<std::remove_cvref_t<Case>, Variant>::value;

template <WireTextEnum E>
constexpr std::size_t caseCount()
{
    return wireNames(E{}).size();
}

// Every case of a plain enumeration, in declaration order.
template <WireTextEnum E>
constexpr auto allCases()
{
    std::array<E, caseCount<E>()> cases{};
    for (std::size_t i = 0; i < cases.size(); ++i)
        cases[i] = static_cast<E>(i);
    return cases;
}

template <WireTextEnum E>
QString rawText(E value)
{
    const std::string_view name = wireNames(value)[static_cast<std::size_t>(value)];
    return QString::fromLatin1(name.data(), qsizetype(name.size()));
}

// The case whose raw text is exactly `text` (letter case counts).
template <WireTextEnum E>
std::optional<E> fromRawText(QStringView text)
{
    constexpr auto names = wireNames(E{});
    for (std::size_t i = 0; i < names.size(); ++i) {
        if (text == QLatin1StringView(names[i].data(), qsizetype(names[i].size())))
            return static_cast<E>(i);
    }
    return std::nullopt;
}

namespace wire_detail {

template <class T>
struct IsOptional : std::false_type
{
};
template <class T>
struct IsOptional<std::optional<T>> : std::true_type
{
};

inline std::size_t combine(std::size_t seed, std::size_t h)
{
    return seed ^ (h + 0x9e3779b97f4a7c15ULL + (seed << 6) + (seed >> 2));
}

template <class T>
std::size_t hashValue(const T& value, std::size_t seed);

template <class T>
std::size_t hashRecord(const T& value, std::size_t seed)
{
    std::apply([&](const auto&... field) { ((seed = hashValue(value.*field.member, seed)), ...); },
               T::wireFields());
    return seed;
}

template <class T>
std::size_t hashValue(const T& value, std::size_t seed)
{
    if constexpr (std::is_enum_v<T>) {
        return combine(seed, ::qHash(std::underlying_type_t<T>(value)));
    } else if constexpr (std::is_same_v<T, QString>) {
        return combine(seed, ::qHash(value));
    } else if constexpr (IsOptional<T>::value) {
        return value ? hashValue(*value, combine(seed, 1)) : combine(seed, 0);
    } else if constexpr (WireCases<T>) {
        seed = combine(seed, value.value.index());
        return std::visit([seed](const auto& c) { return hashRecord(c, seed); }, value.value);
    } else if constexpr (WireRecord<T>) {
        return hashRecord(value, seed);
    } else if constexpr (requires { value.keyValueBegin(); }) {
        for (auto it = value.keyValueBegin(); it != value.keyValueEnd(); ++it)
            seed = hashValue(it->second, hashValue(it->first, seed));
        return combine(seed, std::size_t(value.size()));
    } else if constexpr (requires { value.constBegin(); }) {
        for (const auto& element : value)
            seed = hashValue(element, seed);
        return combine(seed, std::size_t(value.size()));
    } else {
        return combine(seed, ::qHash(value));
    }
}

template <class T>
bool recordsEqual(const T& a, const T& b)
{
    return std::apply([&](const auto&... field) { return ((a.*field.member == b.*field.member) && ...); },
                      T::wireFields());
}

} // namespace wire_detail

// Wire values compare and hash by content, field by field or case by case.
template <class T>
    requires(WireRecord<T> && !WireCases<T>)
bool operator==(const T& a, const T& b)
{
    return wire_detail::recordsEqual(a, b);
}

template <WireCases T>
bool operator==(const T& a, const T& b)
{
    return a.value == b.value;
}

template <class T>
    requires(WireRecord<T> || WireCases<T>)
std::size_t qHash(const T& value, std::size_t seed)
{
    return wire_detail::hashValue(value, seed);
}

} // namespace tolvera
