#include "protocol/country_codes.h"
#include "protocol/usernames.h"

#include "wire_samples.h"

#include <gtest/gtest.h>

namespace tolvera {
namespace {

QString flagOf(char32_t a, char32_t b)
{
    const char32_t scalars[] = {a, b};
    return QString::fromUcs4(scalars, 2);
}

TEST(CountryCodes, normalForm)
{
    const struct
    {
        const char* input;
        const char* normal; // nullptr: not a code
    } cases[] = {
        {"uz", "UZ"},
        {"Uz", "UZ"},
        {"UZ", "UZ"},
        {"  uz\t", "UZ"},
        {"\tuz ", "UZ"},
        {"\u00a0uz\u2003", "UZ"}, // no-break and em spaces are space separators
        {"zz", "ZZ"},
        {"\u00df", "SS"},         // ß upper-cases to two letters
        {"\ufb00", "FF"},         // the ff ligature likewise
        {"\u0131z", "IZ"},        // dotless i upper-cases to I
        {"\u017fz", "SZ"},        // long s upper-cases to S
        {"uz\n", nullptr},        // a line break is not trimmed
        {"\nuz", nullptr},
        {"", nullptr},
        {"u", nullptr},
        {"uzb", nullptr},
        {"u1", nullptr},
        {"u z", nullptr},
        {"\u00e9u", nullptr},     // é
        {"u\u0301z", nullptr},    // u with a combining accent
        {"\u212az", nullptr},     // the Kelvin sign is no ASCII letter
        {"\u00df\u00df", nullptr},
        {"\xf0\x9f\x87\xba\xf0\x9f\x87\xbf", nullptr}, // a flag is not a code
    };
    for (const auto& c : cases) {
        const std::optional<QString> normal = CountryCodes::normalized(QString::fromUtf8(c.input));
        if (c.normal)
            EXPECT_EQ(normal, QString::fromLatin1(c.normal)) << c.input;
        else
            EXPECT_EQ(normal, std::nullopt) << c.input;
    }
}

TEST(CountryCodes, flags)
{
    const QString uzbekistan = flagOf(0x1F1FA, 0x1F1FF);
    for (const char* code : {"uz", "Uz", "UZ", " uz", "uz\t"})
        EXPECT_EQ(CountryCodes::flag(QString::fromLatin1(code)), uzbekistan) << code;
    EXPECT_EQ(CountryCodes::flag(QStringLiteral("az")), flagOf(0x1F1E6, 0x1F1FF));
    EXPECT_EQ(CountryCodes::flag(QString::fromUtf8("\u00df")), flagOf(0x1F1F8, 0x1F1F8));
    EXPECT_EQ(CountryCodes::flag(QStringLiteral("zz")), flagOf(0x1F1FF, 0x1F1FF));
    EXPECT_EQ(CountryCodes::flag(std::nullopt), std::nullopt);
    EXPECT_EQ(CountryCodes::flag(QStringLiteral("u")), std::nullopt);
    EXPECT_EQ(CountryCodes::flag(QString()), std::nullopt);
}

TEST(Usernames, validated)
{
    const struct
    {
        const char* typed;
        const char* accepted; // nullptr: rejected
    } cases[] = {
        {" @Rook_99 ", "Rook_99"},
        {"rook", "rook"},
        {"ROOK", "ROOK"},
        {"\n\t@rook\u3000", "rook"},
        {"abc", "abc"},
        {"abcdefghijklmnopqrst", "abcdefghijklmnopqrst"}, // 20
        {"abcdefghijklmnopqrstu", nullptr},               // 21
        {"ro", nullptr},
        {"@ro", nullptr},
        {"1rook", nullptr},
        {"_rook", nullptr},
        {"@@rook", nullptr},
        {"rook-99", nullptr},
        {"rook 99", nullptr},
        {"rook.99", nullptr},
        {"\u0440ook", nullptr},  // Cyrillic first letter
        {"\u00e9clair", nullptr},
        {"ro\u0301ok", nullptr}, // a combining accent inside
        {"rook\u00df", nullptr},
        {"@", nullptr},
        {"", nullptr},
        {"   ", nullptr},
        {"ab\U0001F600", nullptr}, // three characters, one of them an emoji
    };
    for (const auto& c : cases) {
        const std::optional<QString> accepted = Usernames::validated(QString::fromUtf8(c.typed));
        if (c.accepted)
            EXPECT_EQ(accepted, QString::fromLatin1(c.accepted)) << c.typed;
        else
            EXPECT_EQ(accepted, std::nullopt) << c.typed;
    }
}

TEST(Usernames, canonical)
{
    const struct
    {
        const char* name;
        const char* lookup;
    } cases[] = {
        {"ROOK", "rook"},
        {"@rook", "rook"},
        {"  Rook  ", "rook"},
        {"@@Rook", "@rook"},
        {"\u1e9eig", "\u00dfig"},       // capital sharp s lower-cases to ß, never to "ss"
        {"STRASSE", "strasse"},
        {"\u0130stanbul", "i\u0307stanbul"}, // full mapping of dotted capital I
        {"\u212aing", "king"},          // the Kelvin sign lower-cases to k
        {"", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Usernames::canonical(QString::fromUtf8(c.name)), QString::fromUtf8(c.lookup)) << c.name;
    EXPECT_NE(Usernames::canonical(u"stra\u00dfe"), Usernames::canonical(u"STRASSE"));
}

TEST(Usernames, invalidCharactersAndRule)
{
    EXPECT_FALSE(Usernames::hasInvalidCharacter(u""));
    EXPECT_FALSE(Usernames::hasInvalidCharacter(u"a_1"));
    EXPECT_TRUE(Usernames::hasInvalidCharacter(u"a b"));
    EXPECT_TRUE(Usernames::hasInvalidCharacter(u"\u00e9"));
    EXPECT_TRUE(Usernames::hasInvalidCharacter(u"a\U0001F600"));
    EXPECT_EQ(Usernames::minLength, 3);
    EXPECT_EQ(Usernames::maxLength, 20);
    EXPECT_EQ(Usernames::rule, QString::fromUtf8(
        "Username 3\u201320 belgi bo'lsin: lotin harflari, raqamlar va _ (harf bilan boshlanadi)."));
}

} // namespace
} // namespace tolvera
