/*
 * Checks how interface text gets its language: picking one of three languages, moving Uzbek keys
 * between old and new spelling, choosing plural forms and filling placeholders. The Uzbek source
 * text is the lookup key, so translate accepts either spelling, finds the entry for the current
 * language and puts the arguments in. The LocalizerTest cases share one current language for the
 * whole program, so each sets it first and the fixture restores it.
 */
#include "core/localizer.h"

#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <thread>
#include <vector>

using namespace tolvera;

namespace {

// Each test picks its language; the one before is put back afterwards.
class LocalizerTest : public ::testing::Test {
protected:
    // Runs also when an assertion ended the test early, so a language set in one test can't leak
    // into the next.
    void TearDown() override { Localizer::setLanguage(m_saved); }

private:
    // GoogleTest builds a new fixture object for each test, so this reads the language before the
    // test body changes it.
    AppLanguage m_saved = Localizer::language();
};

} // namespace

TEST(AppLanguageTest, RawTextsNamesAndLabels)
{
    ASSERT_EQ(allAppLanguages.size(), 3u);
    EXPECT_EQ(allAppLanguages[0], AppLanguage::uz);
    EXPECT_EQ(allAppLanguages[1], AppLanguage::ru);
    EXPECT_EQ(allAppLanguages[2], AppLanguage::en);
    EXPECT_EQ(rawValue(AppLanguage::ru), "ru");
    EXPECT_EQ(displayName(AppLanguage::uz), "Özbekça");
    EXPECT_EQ(displayName(AppLanguage::ru), "Русский");
    EXPECT_EQ(shortLabel(AppLanguage::en), "EN");
    EXPECT_EQ(localeIdentifier(AppLanguage::uz), "uz_Latn");
    EXPECT_EQ(appLanguageStorageKey, "tolvera.lang");
}

TEST(AppLanguageTest, ReadsOnlyExactLowerCaseRawTexts)
{
    EXPECT_EQ(appLanguageFromRaw("uz"), AppLanguage::uz);
    EXPECT_EQ(appLanguageFromRaw("en"), AppLanguage::en);
    for (const char* foreign : {"EN", "Ru", "", "uzb", "en-US", " ru", "de"})
        EXPECT_EQ(appLanguageFromRaw(foreign), std::nullopt) << foreign;
}

TEST(AppLanguageTest, PreferredIsTheFirstSystemLanguageWeSpeak)
{
    // The order of the list decides: de-DE matches nothing, en-US gives en, and ru-RU comes too
    // late.
    const std::vector<std::string> germanFirst{"de-DE", "en-US", "ru-RU"};
    EXPECT_EQ(preferredAppLanguage(germanFirst), AppLanguage::en);
    const std::vector<std::string> germanOnly{"de-DE"};
    // Uzbek is the fallback when no entry matches, and also for an empty list.
    EXPECT_EQ(preferredAppLanguage(germanOnly), AppLanguage::uz);
    EXPECT_EQ(preferredAppLanguage({}), AppLanguage::uz);
    // An unknown entry is skipped, and the language part matches whatever its letter case, so
    // RU-ru wins before en.
    const std::vector<std::string> regional{"x", "RU-ru", "en"};
    EXPECT_EQ(preferredAppLanguage(regional), AppLanguage::ru);
    const std::vector<std::string> uzbek{"uz-Latn-UZ", "en-GB"};
    EXPECT_EQ(preferredAppLanguage(uzbek), AppLanguage::uz);
}

TEST(AppLanguageTest, StoredChoiceWinsOnlyWhenValid)
{
    EXPECT_EQ(appLanguageFrom("ru", AppLanguage::en), AppLanguage::ru);
    // EN is not an exact raw text, so the fallback ru comes back and not en.
    EXPECT_EQ(appLanguageFrom("EN", AppLanguage::ru), AppLanguage::ru);
    EXPECT_EQ(appLanguageFrom("klingon", AppLanguage::uz), AppLanguage::uz);
    EXPECT_EQ(appLanguageFrom(std::nullopt, AppLanguage::en), AppLanguage::en);
}

TEST(LocalizerNormalizeTest, NewLettersAndApostrophesGoBackToTheKeySpelling)
{
    // Each new letter becomes a fixed pair whatever its neighbours are, so ŞOH gives ShOH with a
    // small h. Typographic apostrophes turn into the plain one, and Cyrillic or a dash passes
    // through whole.
    const std::pair<std::string_view, std::string_view> cases[] = {
        {"yuriş", "yurish"},
        {"Öyin öynash", "O'yin o'ynash"},
        {"ğalaba Ğ", "g'alaba G'"},
        {"çiqish Çiqish", "chiqish Chiqish"},
        {"ŞOH va Şoh", "ShOH va Shoh"},
        {"oʻyin oʼyin o’yin o‘yin", "o'yin o'yin o'yin o'yin"},
        {"Oq yutdi", "Oq yutdi"},
        {"", ""},
        {"Ничья — ö", "Ничья — o'"},
    };
    for (const auto& [text, expected] : cases)
        EXPECT_EQ(Localizer::normalize(text), expected) << text;
}

TEST(LocalizerNewAlphabetTest, ReplacesPairsAndKeepsProtectedWords)
{
    // The reverse step. A pair of small s and capital H is left alone. Protected names match by
    // exact case: Chess is kept, while CHESS becomes ÇESS. Protection covers a word and not the
    // whole text, so in "Chessnut shoh" the second word still changes.
    const std::pair<std::string_view, std::string_view> cases[] = {
        {"Stockfish chess o'ynaydi", "Stockfish chess öynaydi"},
        {"shoh", "şoh"},
        {"Shoh SHOH", "Şoh ŞOH"},
        {"O'yin g'alaba G'", "Öyin ğalaba Ğ"},
        {"chiqdi Chiqdi CHIQDI", "çiqdi Çiqdi ÇIQDI"},
        {"Lichess'dan lichess Chess WebAssembly", "Lichess'dan lichess Chess WebAssembly"},
        {"Chessnut shoh", "Chessnut şoh"},
        {"CHESS", "ÇESS"},
        {"sH cH", "sH cH"},
        {"Ch", "Ç"},
        {"Sh", "Ş"},
        {"Oq yutdi", "Oq yutdi"},
        {"xyz 123", "xyz 123"},
        {"", ""},
    };
    for (const auto& [text, expected] : cases)
        EXPECT_EQ(Localizer::toNewAlphabet(text), expected) << text;
}

TEST(LocalizerPluralTest, FormIndexPerLanguage)
{
    // Russian goes by the last digits of the magnitude: 1 gives form 0, 2 to 4 give form 1, the
    // rest form 2, and so do 11 to 14. So 111 gives 2, 101 gives 0, and -3 counts as 3 and gives
    // 1.
    const std::pair<std::int64_t, std::size_t> russian[] = {
        {1, 0}, {2, 1}, {5, 2}, {11, 2}, {21, 0}, {22, 1}, {111, 2}, {-3, 1},
        {0, 2}, {4, 1}, {12, 2}, {14, 2}, {101, 0}, {1000, 2},
    };
    for (const auto& [count, index] : russian)
        EXPECT_EQ(Localizer::pluralFormIndex(AppLanguage::ru, count), index) << count;
    // English keeps form 0 for exactly 1; -1 takes form 1, so the sign matters here, unlike in
    // Russian.
    const std::pair<std::int64_t, std::size_t> english[] = {{1, 0}, {0, 1}, {2, 1}, {-1, 1}};
    for (const auto& [count, index] : english)
        EXPECT_EQ(Localizer::pluralFormIndex(AppLanguage::en, count), index) << count;
    EXPECT_EQ(Localizer::pluralFormIndex(AppLanguage::uz, 5), 0u);
    // The smallest int64 has no positive counterpart in its type, so a plain negation would
    // overflow. Its last digit is 8, which gives form 2.
    EXPECT_EQ(Localizer::pluralFormIndex(AppLanguage::ru, std::numeric_limits<std::int64_t>::min()), 2u);
}

TEST_F(LocalizerTest, RussianPluralsFromTheCatalogue)
{
    Localizer::setLanguage(AppLanguage::ru);
    const std::pair<std::int64_t, std::string_view> cases[] = {
        {1, "Жертва: 1 пешка"},    {2, "Жертва: 2 пешки"},     {5, "Жертва: 5 пешек"},
        {11, "Жертва: 11 пешек"},  {21, "Жертва: 21 пешка"},   {22, "Жертва: 22 пешки"},
        {111, "Жертва: 111 пешек"}, {-3, "Жертва: -3 пешки"},
    };
    for (const auto& [count, expected] : cases)
        EXPECT_EQ(Localizer::translatePlural("Qurbonlik: {0} piyoda", count), expected) << count;
    EXPECT_EQ(Localizer::translatePlural("{0} yurishda majburiy mot", 3), "Форсированный мат в 3 хода");
}

TEST_F(LocalizerTest, EnglishAndUzbekPlurals)
{
    Localizer::setLanguage(AppLanguage::en);
    EXPECT_EQ(Localizer::translatePlural("Qurbonlik: {0} piyoda", 1), "Sacrifice: 1 pawn");
    EXPECT_EQ(Localizer::translatePlural("Qurbonlik: {0} piyoda", 0), "Sacrifice: 0 pawns");
    EXPECT_EQ(Localizer::translatePlural("Qurbonlik: {0} piyoda", 2), "Sacrifice: 2 pawns");
    // One form serves every count.
    EXPECT_EQ(Localizer::translatePlural("{0} yurishda majburiy mot", 1), "Forced mate in 1");
    EXPECT_EQ(Localizer::translatePlural("{0} yurishda majburiy mot", 4), "Forced mate in 4");

    Localizer::setLanguage(AppLanguage::uz);
    EXPECT_EQ(Localizer::translatePlural("Qurbonlik: {0} piyoda", 7), "Qurbonlik: 7 piyoda");
}

TEST_F(LocalizerTest, PluralIndexIsLimitedToTheFormsThereAre)
{
    // Absent from the catalogue, so the text itself holds the forms.
    Localizer::setLanguage(AppLanguage::ru);
    // For 5 Russian asks for form 2, but the text holds two forms, so the index is cut to 1.
    EXPECT_EQ(Localizer::translatePlural("{0} bir|{0} ko'p", 5), "5 ko'p");
    EXPECT_EQ(Localizer::translatePlural("{0} bir|{0} ko'p", 1), "1 bir");
    // 3 asks for form 1, the empty text between the two bars; an empty form still counts and isn't
    // skipped.
    EXPECT_EQ(Localizer::translatePlural("a||c", 3), "");
    EXPECT_EQ(Localizer::translatePlural("{0} {1} · {2}", 2, {"x", 7}), "2 x · 7");
}

TEST_F(LocalizerTest, TranslatesThroughTheCatalogueOrShowsTheKey)
{
    Localizer::setLanguage(AppLanguage::ru);
    EXPECT_EQ(Localizer::translate("Oq yutdi"), "Белые выиграли");
    // Missing in the catalogue: the normalised key, old spelling.
    EXPECT_EQ(Localizer::translate("Bu matn yo'q: yuriş"), "Bu matn yo'q: yurish");
    // Either spelling reaches the same entry.
    EXPECT_EQ(Localizer::translate("Şoh"), "Король");
    EXPECT_EQ(Localizer::translate("Shoh"), "Король");
    EXPECT_EQ(Localizer::translate("Yangi öyin"), "Новая партия");
    EXPECT_EQ(Localizer::translate("Yangi o’yin"), "Новая партия");
    // Spaces at the ends belong to the key.
    EXPECT_EQ(Localizer::translate("Siz: "), "Вы: ");
    EXPECT_EQ(Localizer::translate("Siz:"), "Siz:");

    Localizer::setLanguage(AppLanguage::en);
    EXPECT_EQ(Localizer::translate("Oq yutdi"), "White won");
    EXPECT_EQ(Localizer::lookup("{0} bloklansinmi?"), "Block {0}?");
}

TEST_F(LocalizerTest, UzbekIsTheSourceInNewLetters)
{
    Localizer::setLanguage(AppLanguage::uz);
    EXPECT_EQ(Localizer::translate("Shikoyat qilish"), "Şikoyat qiliş");
    EXPECT_EQ(Localizer::translate("Ch"), "Ç");
    EXPECT_EQ(Localizer::translate("Sh"), "Ş");
    EXPECT_EQ(Localizer::translate("Stockfish chess o'ynaydi"), "Stockfish chess öynaydi");
    EXPECT_EQ(Localizer::translate("Yangi öyin"), "Yangi öyin");
}

TEST_F(LocalizerTest, LanguageChangeShowsAtTheNextCall)
{
    Localizer::setLanguage(AppLanguage::en);
    EXPECT_EQ(Localizer::translate("Durang"), "Draw");
    Localizer::setLanguage(AppLanguage::ru);
    EXPECT_EQ(Localizer::translate("Durang"), "Ничья");
    Localizer::setLanguage(AppLanguage::uz);
    EXPECT_EQ(Localizer::translate("Durang"), "Durang");
}

TEST_F(LocalizerTest, PlaceholdersAreFilledInOnePass)
{
    Localizer::setLanguage(AppLanguage::en);
    EXPECT_EQ(Localizer::translate("{0} {1} {2}", {3, "e4"}), "3 e4 {2}");
    // An argument holding a placeholder is not filled again.
    EXPECT_EQ(Localizer::translate("{0} / {1}", {"{1}", "x"}), "{1} / x");
    EXPECT_EQ(Localizer::translate("{1}{0}{1}", {"a", "b", "surplus"}), "bab");
    // Only well-formed indices count.
    EXPECT_EQ(Localizer::translate("{ {} {a} {0 {01} }{0}{", {"z"}), "{ {} {a} {0 {01} }z{");
    // The whole number is the index; stopping at the first digit would take argument 1 and leave a
    // 0 behind it.
    EXPECT_EQ(Localizer::translate("{10}", {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, "ten"}), "ten");
    EXPECT_EQ(Localizer::translate("{0} {1} {2} {3}", {std::string("s"), -4, 2.5, true}), "s -4 2.5 true");
    // The largest uint64 does not fit in int64, so it must be kept and printed as unsigned.
    EXPECT_EQ(Localizer::translate("{0}", {std::numeric_limits<std::uint64_t>::max()}), "18446744073709551615");

    // Arguments are neither translated nor put in new letters.
    Localizer::setLanguage(AppLanguage::uz);
    // New letters apply to the pattern and not to what is filled in, so the argument shoh keeps
    // its sh while o'ynash becomes öynaş.
    EXPECT_EQ(Localizer::translate("{0} bilan o'ynash", {"shoh"}), "shoh bilan öynaş");
    Localizer::setLanguage(AppLanguage::ru);
    EXPECT_EQ(Localizer::translate("{0} bilan o'ynash", {"Shoh"}), "Сыграть с Shoh");
}

TEST_F(LocalizerTest, ConcurrentLookupsAgree)
{
    Localizer::setLanguage(AppLanguage::ru);
    std::vector<std::thread> threads;
    // One slot for each thread, so the counters need no lock; they are read after the joins.
    std::vector<int> wrong(4, 0);
    for (int t = 0; t < 4; ++t) {
        threads.emplace_back([t, &wrong] {
            for (int i = 0; i < 2000; ++i) {
                // The arguments differ between threads, so mixed-up text shows as a mismatch. For
                // i = 5 and t = 2 the text must end in "5 / 2".
                if (Localizer::translate("{0} / {1} masala", {i, t}) != "Задачи: " + std::to_string(i) + " / " + std::to_string(t))
                    ++wrong[std::size_t(t)];
                if (Localizer::translate("Qora yutdi") != "Чёрные выиграли")
                    ++wrong[std::size_t(t)];
            }
        });
    }
    // Joining comes before the counters are read and before the vector goes, since destroying a
    // thread that is still joinable ends the program.
    for (auto& thread : threads)
        thread.join();
    EXPECT_EQ(wrong, std::vector<int>(4, 0));
}
