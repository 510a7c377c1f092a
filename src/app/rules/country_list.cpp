/*
 * Builds the list of countries with readable names, sorted for the user's locale, and lets a
 * picker look up, filter and suggest entries from it. ICU supplies the codes, names and collation,
 * with conversions between its strings and Qt's at the border. The shared list is built once from
 * the system locale; the lookups take any list, so they also work on one built for another locale.
 */
#include "app/rules/country_list.h"

#include "common/text.h"
#include "core/localizer.h"

#include <unicode/coll.h>
#include <unicode/locid.h>
#include <unicode/unistr.h>

#include <algorithm>
#include <memory>

namespace tolvera {

namespace {

QString fromIcu(const icu::UnicodeString& text)
{
    // The length is passed because ICU's buffer need not end in a null. Both types hold UTF-16
    // units, and the constructor copies them, so the result outlives the ICU string.
    return QString(reinterpret_cast<const QChar*>(text.getBuffer()), text.length());
}

icu::UnicodeString toIcu(const QString& text)
{
    return icu::UnicodeString(reinterpret_cast<const UChar*>(text.utf16()), int32_t(text.size()));
}

// ICU answers with the code itself when a locale has no name for a region.
std::optional<QString> regionName(const char* code, const icu::Locale& in)
{
    icu::UnicodeString name;
    icu::Locale(nullptr, code).getDisplayCountry(in, name);
    const QString text = fromIcu(name);
    if (text.isEmpty() || text == QLatin1String(code))
        return std::nullopt;
    return text;
}

bool isTwoLetters(const char* code)
{
    auto letter = [](char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); };
    // The checks run left to right and stop at the first null, so a shorter code is never read
    // past its end.
    return code[0] && code[1] && !code[2] && letter(code[0]) && letter(code[1]);
}

} // namespace

QList<CountryList::Country> CountryList::build(const QLocale& current)
{
    const icu::Locale uzbek("uz_Latn");
    const icu::Locale local(current.name().toLatin1().constData());
    QList<Country> list;
    for (const char* const* code = icu::Locale::getISOCountries(); *code; ++code) {
        if (!isTwoLetters(*code))
            continue;
        // The Uzbek name comes first and the current locale's name is the fallback; a country with
        // neither is left out of the list.
        auto name = regionName(*code, uzbek);
        // Uzbek names are shown in the same new letters as every other Uzbek text.
        if (name)
            name = qstr(Localizer::toNewAlphabet(Localizer::normalize(stdstr(*name))));
        else
            name = regionName(*code, local);
        if (name)
            list.append({QString::fromLatin1(*code).toUpper(), *name});
    }
    UErrorCode status = U_ZERO_ERROR;
    std::unique_ptr<icu::Collator> collator(icu::Collator::createInstance(local, status));
    // Without a usable collator the names are still sorted, by Qt's own locale-aware comparison.
    if (U_SUCCESS(status) && collator) {
        std::stable_sort(list.begin(), list.end(), [&](const Country& a, const Country& b) {
            // Each comparison gets a fresh status, because ICU functions do nothing when handed
            // one that already holds an error.
            UErrorCode compareStatus = U_ZERO_ERROR;
            return collator->compare(toIcu(a.name), toIcu(b.name), compareStatus) == UCOL_LESS;
        });
    } else {
        std::stable_sort(list.begin(), list.end(), [](const Country& a, const Country& b) {
            return QString::localeAwareCompare(a.name, b.name) < 0;
        });
    }
    return list;
}

const QList<CountryList::Country>& CountryList::all()
{
    // Initialised on the first call and kept until the program ends, so a later change of locale
    // does not rename or reorder the entries.
    static const QList<Country> list = build(QLocale::system());
    return list;
}

QString CountryList::name(const QString& code)
{
    return name(all(), code);
}

QString CountryList::name(const QList<Country>& list, const QString& code)
{
    const auto it = std::find_if(list.begin(), list.end(), [&](const Country& c) { return c.code == code; });
    // An unknown code is returned as it is, so the caller has something to show. The match is
    // exact, and the list holds upper-case codes.
    return it == list.end() ? code : it->name;
}

QList<CountryList::Country> CountryPicker::filtered(const QList<CountryList::Country>& list, const QString& query)
{
    const QString needle = trimSpacesAndTabs(query);
    if (needle.isEmpty())
        return list;
    // Either spelling finds a name: "O'zbekiston" and "Özbekiston" alike.
    const auto lookupForm = [](const QString& text) { return qstr(Localizer::normalize(stdstr(text))); };
    // Names match on any part of their normalised form, codes only as a whole: "uz" finds the
    // country with code UZ by its code, while "u" can match by name alone.
    const QString key = lookupForm(needle);
    QList<CountryList::Country> result;
    for (const auto& country : list) {
        if (lookupForm(country.name).contains(key, Qt::CaseInsensitive)
            || country.code.compare(needle, Qt::CaseInsensitive) == 0)
            result.append(country);
    }
    return result;
}

std::optional<CountryList::Country> CountryPicker::suggested(const QList<CountryList::Country>& list,
                                                             const QString& query, const QLocale& current)
{
    // A suggestion is made only before anything is typed, and only when the locale names a
    // territory.
    if (!query.isEmpty() || current.territory() == QLocale::AnyTerritory)
        return std::nullopt;
    const QString region = QLocale::territoryToCode(current.territory());
    const auto it =
        std::find_if(list.begin(), list.end(), [&](const CountryList::Country& c) { return c.code == region; });
    if (it == list.end())
        return std::nullopt;
    return *it;
}

} // namespace tolvera
