#pragma once

#include <QList>
#include <QLocale>
#include <QString>

#include <optional>

namespace tolvera {

// ISO 3166 two-letter regions named in Uzbek (Latin), sorted by name for the country picker.
struct CountryList {
    struct Country {
        QString code; // upper case
        QString name;
        bool operator==(const Country&) const = default;
    };

    CountryList() = delete;

    // Built once from ICU's region data, sorted with the system locale's collation.
    [[nodiscard]] static const QList<Country>& all();
    // The list as it is built for a given current locale (the fallback names and the collation).
    [[nodiscard]] static QList<Country> build(const QLocale& current);
    // The name of an exactly matching code, else the code itself.
    [[nodiscard]] static QString name(const QString& code);
    [[nodiscard]] static QString name(const QList<Country>& list, const QString& code);
};

// What the country picker lists: the search and the suggestion from the current locale's region.
struct CountryPicker {
    CountryPicker() = delete;

    // Every entry whose name contains the query (spaces and tabs trimmed) in any case, or whose code
    // equals it ignoring case; the whole list for a blank query.
    [[nodiscard]] static QList<CountryList::Country> filtered(const QList<CountryList::Country>& list,
                                                              const QString& query);
    // Only while the query is empty as typed: the entry of the locale's region, if listed.
    [[nodiscard]] static std::optional<CountryList::Country> suggested(const QList<CountryList::Country>& list,
                                                                       const QString& query, const QLocale& current);
};

} // namespace tolvera
