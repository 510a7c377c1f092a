/*
 * Checks the translation catalogue as data, then some finished texts as Localizer returns them.
 * allEntries() joins the compiled chunks in order, and the rule tests walk that list, so a new row
 * is covered without touching them. A text may hold numbered placeholders in braces and, in
 * Russian and English, plural forms separated by bars; placeholders() and forms() take these
 * apart. The last test switches the language that Localizer shares between callers, so it has to
 * put it back.
 */
#include "core/catalogue.h"
#include "core/localizer.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <vector>

using namespace tolvera;

namespace {

// Rows keep the order of the chunks and repeated keys are not merged, which the check on repeated
// keys depends on.
std::vector<TranslationEntry> allEntries()
{
    std::vector<TranslationEntry> entries;
    for (const auto chunk : Translations::all())
        entries.insert(entries.end(), chunk.begin(), chunk.end());
    return entries;
}

// The "{n}" placeholders of a text, each once.
std::set<std::string> placeholders(std::string_view text)
{
    // A set, so a placeholder used twice in one language and once in another still compares equal.
    std::set<std::string> found;
    // The search resumes one character after the last opening brace, not after the closing one. In
    // "{a{0}" the first try sees "a{0" and is rejected, and the second finds "{0}".
    for (std::size_t open = text.find('{'); open != std::string_view::npos; open = text.find('{', open + 1)) {
        const std::size_t close = text.find('}', open);
        // With no closing brace after this point, no later opening brace can have one either.
        if (close == std::string_view::npos)
            break;
        const std::string_view inside = text.substr(open + 1, close - open - 1);
        // Only digits count, so "{}" and "{name}" are passed over as plain text.
        if (!inside.empty() && inside.find_first_not_of("0123456789") == std::string_view::npos)
            found.insert(std::string(text.substr(open, close - open + 1)));
    }
    return found;
}

// Splits a text at its bars: "a|b|c" gives three parts and a text with no bar gives one, so the
// result is never empty. The parts are views into the argument and must not outlive its
// characters.
std::vector<std::string_view> forms(std::string_view text)
{
    std::vector<std::string_view> parts;
    std::size_t start = 0;
    for (std::size_t bar = text.find('|'); bar != std::string_view::npos; bar = text.find('|', start)) {
        parts.push_back(text.substr(start, bar - start));
        start = bar + 1;
    }
    // What follows the last bar is a form too, even when it is empty.
    parts.push_back(text.substr(start));
    return parts;
}

std::string show(const TranslationEntry& entry)
{
    return std::string(entry.uz) + " | " + std::string(entry.ru) + " | " + std::string(entry.en);
}

} // namespace

TEST(CatalogueTest, EveryChunkFileIsCompiledInWithCompleteEntries)
{
    // Counts the chunk files on disk, so one that was added to the folder but not to the compiled
    // list makes the two numbers differ.
    std::size_t files = 0;
    for (const auto& entry : std::filesystem::directory_iterator(TOLVERA_SOURCE_DIR "/src/core")) {
        const std::string name = entry.path().filename().string();
        files += name.starts_with("catalogue_") && name.ends_with(".inc");
    }
    EXPECT_EQ(Translations::all().size(), files);
    for (const auto chunk : Translations::all())
        EXPECT_FALSE(chunk.empty());
    for (const TranslationEntry& entry : allEntries()) {
        EXPECT_FALSE(entry.uz.empty());
        EXPECT_FALSE(entry.ru.empty()) << show(entry);
        EXPECT_FALSE(entry.en.empty()) << show(entry);
    }
}

TEST(CatalogueTest, EveryKeyNormalisesToAKeyOfTheCatalogue)
{
    // The keys are gathered in a first pass because a key's normal form may be a row that comes
    // later.
    std::set<std::string_view> keys;
    for (const TranslationEntry& entry : allEntries())
        keys.insert(entry.uz);
    for (const TranslationEntry& entry : allEntries()) {
        const std::string normal = Localizer::normalize(entry.uz);
        EXPECT_TRUE(normal == entry.uz || keys.contains(normal)) << entry.uz;
    }
}

TEST(CatalogueTest, AllThreeTextsHoldTheSamePlaceholders)
{
    for (const TranslationEntry& entry : allEntries()) {
        const auto expected = placeholders(entry.uz);
        for (const std::string_view text : {entry.ru, entry.en}) {
            // Each plural form is compared by itself; over the whole text, a form that lost its
            // "{0}" would be hidden by the others. The key needs no splitting, as the plural test
            // below forbids bars in it.
            for (const std::string_view form : forms(text))
                EXPECT_EQ(placeholders(form), expected) << show(entry);
        }
    }
}

TEST(CatalogueTest, PluralEntriesHaveEachLanguagesNumberOfForms)
{
    int plurals = 0;
    for (const TranslationEntry& entry : allEntries()) {
        EXPECT_EQ(entry.uz.find('|'), std::string_view::npos) << entry.uz;
        // One form means the text has no plural. Otherwise Russian needs exactly three and English
        // two.
        const std::size_t ru = forms(entry.ru).size();
        const std::size_t en = forms(entry.en).size();
        EXPECT_TRUE(ru == 1 || ru == 3) << show(entry);
        EXPECT_TRUE(en == 1 || en == 2) << show(entry);
        // One language may have plural forms while the other does with a single text, so either is
        // enough to require "{0}" in the key.
        if (ru > 1 || en > 1) {
            ++plurals;
            EXPECT_EQ(placeholders(entry.uz).count("{0}"), 1u) << "the count fills {0}: " << show(entry);
        }
    }
    // Without this the test would also pass if no entry had plural forms, having checked nothing
    // about them.
    EXPECT_GT(plurals, 0);
}

TEST(CatalogueTest, SpacesAtTheEndsCarryOver)
{
    for (const TranslationEntry& entry : allEntries()) {
        for (const std::string_view text : {entry.ru, entry.en}) {
            // Only the presence of a space is compared, not how many there are.
            EXPECT_EQ(text.starts_with(' '), entry.uz.starts_with(' ')) << show(entry);
            EXPECT_EQ(text.ends_with(' '), entry.uz.ends_with(' ')) << show(entry);
        }
    }
}

TEST(CatalogueTest, LaterEntryOfARepeatedKeyWins)
{
    // The comparison is exact down to the punctuation: the Russian text has its quotation marks
    // and the English one has none.
    const auto greeting = Localizer::catalogueValue("Assalomu alaykum! Keling, birgalikda yangi o'yin boshlaymiz.");
    ASSERT_TRUE(greeting);
    EXPECT_EQ(greeting->ru, "«Здравствуйте! Давайте вместе сыграем новую партию.»");
    EXPECT_EQ(greeting->en, "Hello! Let's play a new game together.");

    const auto connecting = Localizer::catalogueValue("Serverga ulanmoqda…");
    ASSERT_TRUE(connecting);
    EXPECT_EQ(connecting->ru, "Подключение к серверу…");
}

// A later row of a key mends the earlier one's wording; a key reused for another meaning would
// silently rename every control that reads it.
TEST(CatalogueTest, ARepeatedKeyKeepsItsMeaning)
{
    std::map<std::string_view, std::string_view> english;
    for (const TranslationEntry& entry : allEntries()) {
        // try_emplace leaves an existing value alone, so later rows are compared with the first
        // English text of their key. Russian wording may differ between rows.
        const auto [earlier, first] = english.try_emplace(entry.uz, entry.en);
        EXPECT_TRUE(first || earlier->second == entry.en) << entry.uz << ": \"" << earlier->second << "\" then \"" << entry.en << '"';
    }
}

TEST(CatalogueTest, ChessVocabularyOtherModulesMapTo)
{
    const std::pair<std::string_view, std::pair<std::string_view, std::string_view>> cases[] = {
        {"Piyoda", {"Пешка", "Pawn"}},           {"Ot", {"Конь", "Knight"}},
        {"Fil", {"Слон", "Bishop"}},             {"Rux", {"Ладья", "Rook"}},
        {"Farzin", {"Ферзь", "Queen"}},          {"Shoh", {"Король", "King"}},
        {"Boy berildi", {"Упущено", "Miss"}},    {"Nazariya", {"Теория", "Book"}},
        {"Ch", {"Ср", "We"}},                    {"Sh", {"Сб", "Sa"}},
        {"G", {"В", "W"}},                       {"M", {"П", "L"}},
        {"Vaqtsiz", {"Без часов", "Untimed"}},   {"RANGLI", {"ЦВЕТНЫЕ", "COLOURED"}},
    };
    for (const auto& [key, texts] : cases) {
        const auto value = Localizer::catalogueValue(key);
        // Has to be an ASSERT, because the lines below dereference the value.
        ASSERT_TRUE(value) << key;
        EXPECT_EQ(value->ru, texts.first) << key;
        EXPECT_EQ(value->en, texts.second) << key;
    }
}

// Texts as the screens fill them: progress before total, and counts that read right at 1.
TEST(CatalogueTest, FilledTextsReadRightInEachLanguage)
{
    const AppLanguage before = Localizer::language();
    // Arguments fill the placeholders by number: "{0} dan {1}" with 3 and 10 gives "3 of 10". The
    // count texts put the number after a label, as in "Moves: 1", so they need no plural form.
    const struct {
        std::string_view key;
        std::vector<std::string> args;
        std::string_view ru;
        std::string_view en;
    } cases[] = {
        {"{0} dan {1}", {"3", "10"}, "3 из 10", "3 of 10"},
        {"{0} yurish topishingiz kerak", {"1"}, "Нужно найти ходов: 1", "Moves to find: 1"},
        {"{0} yurish", {"1"}, "Ходов: 1", "Moves: 1"},
        {"{0} g'alabadan keyin", {"1"}, "После побед: 1", "Wins to go: 1"},
        {"{0} / {1} masala", {"0", "1"}, "Задачи: 0 / 1", "Puzzles: 0 / 1"},
        {"{0} o'yin · {1}G {2}D {3}M · eng yuqori {4}", {"1", "1", "0", "0", "1210"},
         "Партий: 1 · 1В 0Н 0П · лучший 1210", "Games: 1 · 1W 0D 0L · best 1210"},
    };
    for (const auto& c : cases) {
        std::vector<Localizer::Arg> args(c.args.begin(), c.args.end());
        Localizer::setLanguage(AppLanguage::ru);
        EXPECT_EQ(Localizer::translateArgs(c.key, args), c.ru);
        Localizer::setLanguage(AppLanguage::en);
        EXPECT_EQ(Localizer::translateArgs(c.key, args), c.en);
    }
    // Reached even after a mismatch, since EXPECT does not leave the test; an ASSERT above could
    // skip it and leave later tests in English.
    Localizer::setLanguage(before);
}
