/*
 * Turns an Uzbek interface text into the current language and fills in its arguments. The source
 * is first brought to an old-spelling lookup form, the same form the catalogue uses for its keys.
 * Uzbek output is that form respelled in the new letters; Russian and English come from the
 * catalogue, and a text missing there comes back in lookup form. Plural texts are cut down to one
 * form before placeholders are filled. The language is shared by the whole process, while the
 * scratch buffers belong to each thread.
 */
#include "core/localizer.h"

#include "core/catalogue.h"

#include <atomic>
#include <charconv>
#include <cstdlib>
#include <functional>
#include <unordered_map>

namespace tolvera {

namespace {

// Atomic so that one thread can switch the language while others translate.
std::atomic<AppLanguage> currentLanguage{AppLanguage::uz};

// Lower-case ASCII only: language tags are ASCII.
char lowerAscii(char c)
{
    return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c;
}

// A new letter or typographic apostrophe at the front of text: its length in bytes and its
// old spelling; length 0 when there is none.
struct NewLetter {
    std::size_t length = 0;
    std::string_view oldForm;
};

NewLetter newLetterAt(std::string_view text)
{
    if (text.size() < 2)
        return {};
    // The bytes are compared as unsigned because a plain char may be signed, and a negative value
    // would never match 0xC3.
    const auto b0 = static_cast<unsigned char>(text[0]);
    const auto b1 = static_cast<unsigned char>(text[1]);
    switch (b0) {
    case 0xC3:
        switch (b1) {
        case 0xB6: return {2, "o'"}; // ö
        case 0x96: return {2, "O'"}; // Ö
        case 0xA7: return {2, "ch"}; // ç
        case 0x87: return {2, "Ch"}; // Ç
        }
        break;
    case 0xC4:
        if (b1 == 0x9F)
            return {2, "g'"}; // ğ
        if (b1 == 0x9E)
            return {2, "G'"}; // Ğ
        break;
    case 0xC5:
        if (b1 == 0x9F)
            return {2, "sh"}; // ş
        if (b1 == 0x9E)
            return {2, "Sh"}; // Ş
        break;
    case 0xCA:
        if (b1 == 0xBB || b1 == 0xBC)
            return {2, "'"}; // ʻ ʼ
        break;
    case 0xE2:
        // The size is tested before the third byte is read, so a sequence cut off at the end of
        // the text is not read past.
        if (text.size() >= 3 && b1 == 0x80) {
            const auto b2 = static_cast<unsigned char>(text[2]);
            if (b2 == 0x98 || b2 == 0x99)
                return {3, "'"}; // ‘ ’
        }
        break;
    }
    return {};
}

// Writes the lookup form of text into out when it differs from text; false when text is
// already in lookup form (out untouched).
bool normalizeInto(std::string_view text, std::string& out)
{
    std::size_t first = 0;
    // This scan copies nothing, so text already in lookup form costs no allocation and the caller
    // can go on using its own view.
    for (; first < text.size(); ++first) {
        if (newLetterAt(text.substr(first)).length)
            break;
    }
    if (first == text.size())
        return false;
    // Overwrites out, so text must not point into it.
    out.assign(text.substr(0, first));
    for (std::size_t i = first; i < text.size();) {
        // Both spellings meet in one key: "ö" becomes "o'" directly, and in "oʻ" the o is copied
        // and the mark becomes a plain apostrophe.
        const NewLetter letter = newLetterAt(text.substr(i));
        if (letter.length) {
            out.append(letter.oldForm);
            i += letter.length;
        } else {
            // Copying single bytes keeps other UTF-8 characters whole: their continuation bytes,
            // 0x80 to 0xBF, never equal a lead byte that newLetterAt looks for.
            out.push_back(text[i]);
            ++i;
        }
    }
    return true;
}

// Names whose spelling is not Uzbek, so the new letters must not touch them. When two start at
// the same place, the earlier in this list wins ("Lichess" before "chess").
constexpr std::string_view protectedWords[] = {"Stockfish", "Lichess", "lichess", "Chess", "chess", "WebAssembly"};

// The new letter that a two-character old spelling at the front of text becomes, if any. These
// pairs never overlap one another (their second characters ' H h start none), so one left-to-right
// pass gives the same text as replacing pair after pair.
std::string_view newLetterFor(char first, char second)
{
    switch (second) {
    case '\'':
        switch (first) {
        case 'O': return "Ö";
        case 'o': return "ö";
        case 'G': return "Ğ";
        case 'g': return "ğ";
        }
        break;
    case 'H':
    case 'h':
        // A capital accepts either case of h, so "Sh" and "SH" both become "Ş", while "sH" and
        // "cH" are left alone.
        switch (first) {
        case 'S': return "Ş";
        case 'C': return "Ç";
        case 's': return second == 'h' ? "ş" : "";
        case 'c': return second == 'h' ? "ç" : "";
        }
        break;
    }
    return {};
}

// Writes the new-letter form of text into out when it differs; false when there is nothing to change.
bool toNewAlphabetInto(std::string_view text, std::string& out)
{
    // Every pair begins with one of these letters, so text without them cannot change.
    if (text.find_first_of("sScCoOgG") == std::string_view::npos)
        return false;
    bool changed = false;
    out.clear();
    for (std::size_t i = 0; i < text.size();) {
        const std::string_view rest = text.substr(i);
        bool skipped = false;
        // Tried before the pairs, so "Chess" does not turn into "Çess". There is no test for word
        // boundaries: a match inside a longer word is protected too.
        for (const std::string_view word : protectedWords) {
            if (rest.starts_with(word)) {
                out.append(word);
                i += word.size();
                skipped = true;
                break;
            }
        }
        if (skipped)
            continue;
        if (rest.size() >= 2) {
            if (const std::string_view letter = newLetterFor(rest[0], rest[1]); !letter.empty()) {
                out.append(letter);
                i += 2;
                changed = true;
                continue;
            }
        }
        out.push_back(rest[0]);
        ++i;
    }
    // When this is false, out holds an unchanged copy, and the callers use their own text instead.
    return changed;
}

// is_transparent, here and in std::equal_to<>, lets find() take a string_view without building a
// std::string for each lookup.
struct StringHash {
    using is_transparent = void;
    std::size_t operator()(std::string_view text) const { return std::hash<std::string_view>{}(text); }
};

using CatalogueMap = std::unordered_map<std::string, Localizer::CatalogueValue, StringHash, std::equal_to<>>;

// Built on first use (thread-safe static initialisation), read-only afterwards.
const CatalogueMap& catalogue()
{
    static const CatalogueMap map = [] {
        CatalogueMap built;
        std::string key;
        for (const auto chunk : Translations::all()) {
            for (const TranslationEntry& entry : chunk) {
                // Keys go through the same normalisation as lookups; otherwise an entry written
                // with "ö" could never be found.
                const bool changed = normalizeInto(entry.uz, key);
                // The conditional yields a copy of key, so the buffer is free for the next entry.
                built.insert_or_assign(changed ? key : std::string(entry.uz),
                                       Localizer::CatalogueValue{entry.ru, entry.en});
            }
        }
        return built;
    }();
    return map;
}

// The text of source in language, as a view into the catalogue or into this thread's scratch
// buffers (valid until the next lookup on the thread).
std::string_view lookupView(std::string_view source, AppLanguage language)
{
    // Two buffers are needed because the key may lie in keyBuffer while textBuffer is being
    // written.
    thread_local std::string keyBuffer;
    thread_local std::string textBuffer;
    const std::string_view key = normalizeInto(source, keyBuffer) ? std::string_view(keyBuffer) : source;
    // Uzbek needs no catalogue: "choʻl" gives the key "cho'l", which becomes "çöl".
    if (language == AppLanguage::uz)
        return toNewAlphabetInto(key, textBuffer) ? std::string_view(textBuffer) : key;
    const CatalogueMap& map = catalogue();
    const auto found = map.find(key);
    if (found == map.end())
        return key;
    return language == AppLanguage::ru ? found->second.ru : found->second.en;
}

// Fills "{i}" with argAt(i) in one pass; placeholders without an argument stay as written.
template <typename ArgAt>
std::string fillPlaceholders(std::string_view text, std::size_t argCount, ArgAt argAt)
{
    std::string result;
    result.reserve(text.size() + 16 * argCount);
    std::size_t i = 0;
    while (i < text.size()) {
        const std::size_t open = text.find('{', i);
        if (open == std::string_view::npos)
            break;
        result.append(text.substr(i, open - i));
        std::size_t close = open + 1;
        std::size_t index = 0;
        // Reads at most nine digits, which keeps index from overflowing. A tenth digit then stands
        // where "}" is required, and the placeholder counts as malformed.
        while (close < text.size() && text[close] >= '0' && text[close] <= '9' && close - open <= 9) {
            index = index * 10 + std::size_t(text[close] - '0');
            ++close;
        }
        const std::size_t digits = close - open - 1;
        // "{0}" and "{12}" are placeholders; "{}" and "{01}" are plain text.
        const bool wellFormed = digits > 0 && close < text.size() && text[close] == '}'
            && (digits == 1 || text[open + 1] != '0');
        if (wellFormed && index < argCount) {
            // The inserted text is not scanned, so an argument that contains "{1}" appears
            // literally.
            result.append(argAt(index));
            i = close + 1;
        } else {
            // Only the brace is passed over, so a placeholder right behind it is still found:
            // "{{0}" with the argument "x" gives "{x".
            result.push_back('{');
            i = open + 1;
        }
    }
    result.append(text.substr(i));
    return result;
}

std::string_view pluralForm(std::string_view text, std::size_t index)
{
    if (text.find('|') == std::string_view::npos)
        return text;
    std::size_t start = 0;
    for (std::size_t form = 0;; ++form) {
        const std::size_t bar = text.find('|', start);
        // An index past the last form yields the last one: "a|b" with index 2 gives "b".
        if (form == index || bar == std::string_view::npos)
            return text.substr(start, bar == std::string_view::npos ? std::string_view::npos : bar - start);
        start = bar + 1;
    }
}

} // namespace

// appLanguageFromRaw compares against these codes, so after a change here a code stored earlier
// would no longer be recognised.
std::string_view rawValue(AppLanguage language)
{
    switch (language) {
    case AppLanguage::uz: return "uz";
    case AppLanguage::ru: return "ru";
    case AppLanguage::en: return "en";
    }
    return "uz";
}

// Each language is named in itself, so the names do not depend on the current language.
std::string_view displayName(AppLanguage language)
{
    switch (language) {
    case AppLanguage::uz: return "Özbekça";
    case AppLanguage::ru: return "Русский";
    case AppLanguage::en: return "English";
    }
    return "Özbekça";
}

std::string_view shortLabel(AppLanguage language)
{
    switch (language) {
    case AppLanguage::uz: return "UZ";
    case AppLanguage::ru: return "RU";
    case AppLanguage::en: return "EN";
    }
    return "UZ";
}

std::string_view localeIdentifier(AppLanguage language)
{
    switch (language) {
    case AppLanguage::uz: return "uz_Latn";
    case AppLanguage::ru: return "ru";
    case AppLanguage::en: return "en";
    }
    return "uz_Latn";
}

std::optional<AppLanguage> appLanguageFromRaw(std::string_view raw)
{
    for (const AppLanguage language : allAppLanguages) {
        if (raw == rawValue(language))
            return language;
    }
    return std::nullopt;
}

AppLanguage preferredAppLanguage(std::span<const std::string> systemLanguages)
{
    // The first tag with a known prefix wins, and only two letters count: "de-DE" followed by
    // "EN_us" gives English. Tags shorter than that are skipped before their letters are read.
    for (const std::string& tag : systemLanguages) {
        if (tag.size() < 2)
            continue;
        const char prefix[] = {lowerAscii(tag[0]), lowerAscii(tag[1])};
        if (const auto language = appLanguageFromRaw(std::string_view(prefix, 2)))
            return *language;
    }
    return AppLanguage::uz;
}

AppLanguage appLanguageFrom(std::optional<std::string_view> stored, AppLanguage preferred)
{
    if (stored) {
        // A stored code that is not recognised is treated like none at all, and the preferred
        // language is used.
        if (const auto language = appLanguageFromRaw(*stored))
            return *language;
    }
    return preferred;
}

Localizer::Arg::Arg(double value)
{
    // to_chars ignores the locale and writes the shortest digits that read back as the same
    // double. If they do not fit the buffer, the length becomes 0.
    const auto [end, error] = std::to_chars(m_digits.data(), m_digits.data() + m_digits.size(), value);
    m_length = error == std::errc() ? std::uint8_t(end - m_digits.data()) : 0;
}

void Localizer::Arg::setInteger(std::int64_t value)
{
    const auto [end, error] = std::to_chars(m_digits.data(), m_digits.data() + m_digits.size(), value);
    m_length = error == std::errc() ? std::uint8_t(end - m_digits.data()) : 0;
}

// Separate from setInteger so that values above the signed maximum do not turn negative.
void Localizer::Arg::setUnsigned(std::uint64_t value)
{
    const auto [end, error] = std::to_chars(m_digits.data(), m_digits.data() + m_digits.size(), value);
    m_length = error == std::errc() ? std::uint8_t(end - m_digits.data()) : 0;
}

void Localizer::setLanguage(AppLanguage language)
{
    // Relaxed order is enough because no other data is published along with the language; a
    // translation running at the same moment may still use the old one.
    currentLanguage.store(language, std::memory_order_relaxed);
}

AppLanguage Localizer::language()
{
    return currentLanguage.load(std::memory_order_relaxed);
}

std::string Localizer::translateArgs(std::string_view source, std::span<const Arg> args)
{
    // The view may lie in this thread's scratch buffer, so no other lookup may run on the thread
    // until the placeholders are filled.
    const std::string_view text = lookupView(source, language());
    return fillPlaceholders(text, args.size(), [&](std::size_t i) { return args[i].text(); });
}

std::string Localizer::translatePluralArgs(std::string_view source, std::int64_t count, std::span<const Arg> args)
{
    // Read once, so that the text and its plural form belong to the same language even if
    // setLanguage runs in between.
    const AppLanguage lang = language();
    const std::string_view text = pluralForm(lookupView(source, lang), pluralFormIndex(lang, count));
    const Arg countArg(count);
    // The count takes "{0}" and the other arguments move up by one, so "{1}" is args[0].
    return fillPlaceholders(text, args.size() + 1,
                            [&](std::size_t i) { return i == 0 ? countArg.text() : args[i - 1].text(); });
}

std::string Localizer::lookup(std::string_view source)
{
    return std::string(lookupView(source, language()));
}

std::string Localizer::normalize(std::string_view text)
{
    std::string out;
    return normalizeInto(text, out) ? out : std::string(text);
}

std::string Localizer::toNewAlphabet(std::string_view text)
{
    std::string out;
    return toNewAlphabetInto(text, out) ? out : std::string(text);
}

std::size_t Localizer::pluralFormIndex(AppLanguage language, std::int64_t count)
{
    switch (language) {
    case AppLanguage::uz:
        return 0;
    case AppLanguage::ru: {
        // Magnitude without overflowing on the most negative count.
        const std::uint64_t magnitude = count < 0 ? 0 - static_cast<std::uint64_t>(count) : static_cast<std::uint64_t>(count);
        const std::uint64_t n = magnitude % 100;
        // 11 to 19 take the last form whatever their final digit: 112 gives n = 12 and form 2.
        // Otherwise that digit decides: 21 gives form 0, 23 form 1 and 25 form 2.
        if (n >= 11 && n <= 19)
            return 2;
        const std::uint64_t m = n % 10;
        if (m == 1)
            return 0;
        return m >= 2 && m <= 4 ? 1 : 2;
    }
    case AppLanguage::en:
        // The sign counts here, so -1 takes the plural form, whereas Russian goes by the
        // magnitude.
        return count == 1 ? 0 : 1;
    }
    return 0;
}

std::optional<Localizer::CatalogueValue> Localizer::catalogueValue(std::string_view source)
{
    // Separate from the buffers in lookupView, so this call does not disturb a view handed out
    // there. Unlike lookupView, a missing text is reported as nullopt.
    thread_local std::string keyBuffer;
    const std::string_view key = normalizeInto(source, keyBuffer) ? std::string_view(keyBuffer) : source;
    const CatalogueMap& map = catalogue();
    const auto found = map.find(key);
    if (found == map.end())
        return std::nullopt;
    return found->second;
}

} // namespace tolvera
