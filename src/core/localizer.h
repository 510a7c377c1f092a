#pragma once

#include <array>
#include <concepts>
#include <cstdint>
#include <initializer_list>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>

namespace tolvera {

// The interface language the user chose.
enum class AppLanguage : std::uint8_t { uz, ru, en };

inline constexpr std::array<AppLanguage, 3> allAppLanguages{AppLanguage::uz, AppLanguage::ru, AppLanguage::en};

// The user-defaults key under which the chosen language's raw text is stored.
inline constexpr std::string_view appLanguageStorageKey = "tolvera.lang";

// "uz", "ru" or "en".
[[nodiscard]] std::string_view rawValue(AppLanguage language);
// The language's own name: "Özbekça", "Русский", "English".
[[nodiscard]] std::string_view displayName(AppLanguage language);
// The raw text upper-cased.
[[nodiscard]] std::string_view shortLabel(AppLanguage language);
// The locale to format dates and numbers with: "uz_Latn", "ru", "en".
[[nodiscard]] std::string_view localeIdentifier(AppLanguage language);
// Exactly "uz", "ru" or "en"; anything else (also "EN") is no language.
[[nodiscard]] std::optional<AppLanguage> appLanguageFromRaw(std::string_view raw);
// The first system language whose first two letters, lower-cased, name one of ours
// ("ru-RU", "en-GB", "uz-Latn-UZ" qualify); Uzbek when none does.
[[nodiscard]] AppLanguage preferredAppLanguage(std::span<const std::string> systemLanguages);
// The stored raw text when it names one of ours, else the preferred language.
[[nodiscard]] AppLanguage appLanguageFrom(std::optional<std::string_view> stored, AppLanguage preferred);

// Every user-visible text is written once in Uzbek (Latin) where it is shown and passed through
// here. Uzbek output is the source in the new letters; Russian and English come from the catalogue,
// and a text missing there shows as its normalised Uzbek key. Safe to call from any thread.
class Localizer {
public:
    Localizer() = delete;

    // One placeholder value: a text (held by reference for the call) or a number printed in place.
    class Arg {
    public:
        Arg(std::string_view text) : m_text(text) {}
        Arg(const char* text) : m_text(text) {}
        Arg(const std::string& text) : m_text(text) {}
        template <std::integral T>
            requires(!std::same_as<T, bool> && !std::same_as<T, char> && !std::same_as<T, char8_t>)
        Arg(T value)
        {
            if constexpr (std::is_signed_v<T>)
                setInteger(static_cast<std::int64_t>(value));
            else
                setUnsigned(static_cast<std::uint64_t>(value));
        }
        Arg(bool value) : m_text(value ? "true" : "false") {}
        Arg(double value);

        [[nodiscard]] std::string_view text() const
        {
            return m_length ? std::string_view(m_digits.data(), m_length) : m_text;
        }

    private:
        void setInteger(std::int64_t value);
        void setUnsigned(std::uint64_t value);

        std::string_view m_text;
        std::array<char, 32> m_digits{};
        std::uint8_t m_length = 0;
    };

    // Same values as a catalogue entry holds beside its key.
    struct CatalogueValue {
        std::string_view ru;
        std::string_view en;
    };

    // The interface language every lookup uses. The Qt layer feeds it from the stored choice at
    // start and on every change, so a change shows at the very next lookup.
    static void setLanguage(AppLanguage language);
    [[nodiscard]] static AppLanguage language();

    // The text in the current language with "{0}", "{1}", ... filled by args in one pass: an
    // argument is never translated and never scanned for placeholders itself.
    [[nodiscard]] static std::string translate(std::string_view source, std::initializer_list<Arg> args = {})
    {
        return translateArgs(source, std::span<const Arg>(args.begin(), args.size()));
    }
    [[nodiscard]] static std::string translateArgs(std::string_view source, std::span<const Arg> args);

    // The plural form for count ("a|b|c" in the catalogue text), then "{0}" = count and
    // "{1}", "{2}", ... = args.
    [[nodiscard]] static std::string translatePlural(std::string_view source, std::int64_t count,
                                                     std::initializer_list<Arg> args = {})
    {
        return translatePluralArgs(source, count, std::span<const Arg>(args.begin(), args.size()));
    }
    [[nodiscard]] static std::string translatePluralArgs(std::string_view source, std::int64_t count,
                                                         std::span<const Arg> args);

    // The text in the current language, placeholders left as they are.
    [[nodiscard]] static std::string lookup(std::string_view source);

    // Lookup form of an Uzbek text: new letters (ö ğ ş ç, any case) and typographic apostrophes
    // back to the apostrophe spelling the catalogue is keyed by.
    [[nodiscard]] static std::string normalize(std::string_view text);
    // Display form of an Uzbek text in the new letters; product names such as "Stockfish" keep theirs.
    [[nodiscard]] static std::string toNewAlphabet(std::string_view text);

    // Which "|"-separated form a count takes in a language (before clamping to the forms there are).
    [[nodiscard]] static std::size_t pluralFormIndex(AppLanguage language, std::int64_t count);

    // The catalogue's Russian and English texts for a source text in either spelling.
    [[nodiscard]] static std::optional<CatalogueValue> catalogueValue(std::string_view source);
};

} // namespace tolvera
