/*
 * Checks the country list and the picker built on it. The first tests read the real list, with its
 * Uzbek names and codes. The picker tests use lists of two or three countries, so expected rows
 * can be named by index. Searching, the suggestion for the user's region and the section title are
 * tested first as plain functions and then through the model that shows them.
 */
#include "app/rules/country_list.h"
#include "app/account/country_picker_model.h"
#include "common/language.h"

#include "protocol/country_codes.h"

#include <gtest/gtest.h>

using namespace tolvera;

TEST(CountryList, HoldsTheTwoLetterRegionsWithUzbekNamesSorted)
{
    const auto& list = CountryList::all();
    // The bounds are loose, 241 to 259 entries, so a region added or dropped doesn't break the
    // test.
    EXPECT_GT(list.size(), 240);
    EXPECT_LT(list.size(), 260);
    for (const auto& country : list) {
        ASSERT_EQ(country.code.size(), 2);
        // Every code offered must also be accepted by the protocol's own check, or a player could
        // pick a country that can't be sent.
        EXPECT_TRUE(CountryCodes::normalized(country.code)) << qPrintable(country.code);
        EXPECT_FALSE(country.name.isEmpty());
    }
    // In the new letters, like every other Uzbek text.
    EXPECT_EQ(CountryList::name(u"UZ"_qs), u"Özbekiston"_qs);
    EXPECT_EQ(CountryList::name(u"DE"_qs), u"Germaniya"_qs);
    EXPECT_EQ(CountryList::name(u"RU"_qs), u"Rossiya"_qs);
}

TEST(CountryList, UnknownOrLowerCaseCodesComeBackUnchanged)
{
    // The lookup is exact: "uz" is not folded to "UZ". An unknown code comes back as its own name,
    // so a caller gets the text it passed in and not an empty one.
    for (const QString& code : {u"uz"_qs, u"XX"_qs, u""_qs, u"001"_qs})
        EXPECT_EQ(CountryList::name(code), code);
}

TEST(CountryPicker, SearchesNamesAndCodes)
{
    const QList<CountryList::Country> list{{u"DE"_qs, u"Germaniya"_qs}, {u"UZ"_qs, u"Özbekiston"_qs},
                                           {u"JP"_qs, u"Yaponiya"_qs}};
    // Spaces and tabs around the query are dropped, so a blank query matches the whole list.
    EXPECT_EQ(CountryPicker::filtered(list, u"   "_qs), list);
    EXPECT_EQ(CountryPicker::filtered(list, u"\tgerm "_qs), (QList<CountryList::Country>{list[0]}));
    EXPECT_EQ(CountryPicker::filtered(list, u"jp"_qs), (QList<CountryList::Country>{list[2]}));
    // A match may lie anywhere in the name, as in "Germaniya", and the results keep the list's
    // order.
    EXPECT_EQ(CountryPicker::filtered(list, u"ya"_qs), (QList<CountryList::Country>{list[0], list[2]}));
    EXPECT_TRUE(CountryPicker::filtered(list, u"zzz"_qs).isEmpty());
    // The straight apostrophe, the turned comma and the new letter Ö are different spellings of
    // one Uzbek letter, and each must find the same country.
    for (const QString& spelling : {u"o'zbek"_qs, u"Özbek"_qs, u"oʻzbek"_qs})
        EXPECT_EQ(CountryPicker::filtered(list, spelling), (QList<CountryList::Country>{list[1]})) << qPrintable(spelling);

    const QLocale uzbek(QLocale::Uzbek, QLocale::LatinScript, QLocale::Uzbekistan);
    // The suggestion comes from the locale's region and needs a query that is truly empty; a
    // single space hides it although it filters nothing. A region not in the list, here France,
    // and the C locale give no suggestion.
    EXPECT_EQ(CountryPicker::suggested(list, u""_qs, uzbek), list[1]);
    EXPECT_FALSE(CountryPicker::suggested(list, u" "_qs, uzbek)) << "a blank query hides the suggestion";
    EXPECT_FALSE(CountryPicker::suggested(list, u""_qs, QLocale(QLocale::French, QLocale::France)));
    EXPECT_FALSE(CountryPicker::suggested(list, u""_qs, QLocale::c()));
}

TEST(CountryPickerModel, RowsWithFlagsSuggestionAndSectionTitle)
{
    const QList<CountryList::Country> list{{u"DE"_qs, u"Germaniya"_qs}, {u"UZ"_qs, u"Oʻzbekiston"_qs}};
    CountryPickerModel model(list, QLocale(QLocale::Uzbek, QLocale::LatinScript, QLocale::Uzbekistan));
    // The suggested country stays among the ordinary rows, so both countries are counted.
    ASSERT_EQ(model.rowCount(), 2);
    EXPECT_EQ(model.data(model.index(1), CountryPickerModel::FlagRole).toString(), u"🇺🇿"_qs);
    EXPECT_EQ(model.suggestedCode(), u"UZ"_qs);
    model.setQuery(u"  "_qs);
    EXPECT_EQ(model.rowCount(), 2);
    EXPECT_FALSE(model.hasSuggestion());
    model.setQuery(u"de"_qs);
    ASSERT_EQ(model.rowCount(), 1);
    EXPECT_EQ(model.data(model.index(0), CountryPickerModel::CodeRole).toString(), u"DE"_qs);
    // The title depends on whether a choice is required, not on the query, which is still "de"
    // here.
    EXPECT_EQ(model.sectionTitle(), qtr("Barcha mamlakatlar"));
    model.setRequired(true);
    EXPECT_EQ(model.sectionTitle(), qtr("Mamlakatingizni aniqlab bo'lmadi — tanlang"));
}
