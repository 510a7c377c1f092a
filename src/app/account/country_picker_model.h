/*
 * Declares a list model that keeps the full country list beside the rows that match the query.
 * Writing the query replaces the rows and the suggestion, while writing the required flag only
 * changes the title. Both setters ignore an unchanged value, so a two-way binding in QML settles
 * instead of signalling again.
 */
#pragma once

#include "app/rules/country_list.h"

#include <QAbstractListModel>
#include <QLocale>
#include <QtQml/qqmlregistration.h>

namespace tolvera {

// The country sheet's rows for the current query (code, name, flag), its suggestion and the title
// of its list section. Names and flags are shown as they are.
class CountryPickerModel : public QAbstractListModel {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString query READ query WRITE setQuery NOTIFY queryChanged)
    Q_PROPERTY(bool required READ required WRITE setRequired NOTIFY requiredChanged)
    Q_PROPERTY(QString sectionTitle READ sectionTitle NOTIFY requiredChanged)
    Q_PROPERTY(bool hasSuggestion READ hasSuggestion NOTIFY queryChanged)
    Q_PROPERTY(QString suggestedCode READ suggestedCode NOTIFY queryChanged)
    Q_PROPERTY(QString suggestedName READ suggestedName NOTIFY queryChanged)
    Q_PROPERTY(QString suggestedFlag READ suggestedFlag NOTIFY queryChanged)
public:
    // Starts above Qt::UserRole, so these roles do not collide with Qt's own.
    enum Role { CodeRole = Qt::UserRole + 1, NameRole, FlagRole };

    explicit CountryPickerModel(QObject* parent = nullptr);
    CountryPickerModel(QList<CountryList::Country> countries, QLocale current, QObject* parent = nullptr);

    [[nodiscard]] int rowCount(const QModelIndex& parent = {}) const override;
    [[nodiscard]] QVariant data(const QModelIndex& index, int role) const override;
    [[nodiscard]] QHash<int, QByteArray> roleNames() const override;

    [[nodiscard]] const QString& query() const { return m_query; }
    void setQuery(const QString& query);
    [[nodiscard]] bool required() const { return m_required; }
    void setRequired(bool required);
    [[nodiscard]] QString sectionTitle() const;
    // The suggestion getters below return empty strings without a suggestion, so this tells
    // whether there is one to show.
    [[nodiscard]] bool hasSuggestion() const { return m_suggestion.has_value(); }
    [[nodiscard]] QString suggestedCode() const { return m_suggestion ? m_suggestion->code : QString(); }
    [[nodiscard]] QString suggestedName() const { return m_suggestion ? m_suggestion->name : QString(); }
    [[nodiscard]] QString suggestedFlag() const;

signals:
    void queryChanged();
    void requiredChanged();

private:
    void refilter();

    // The source for each refilter; a narrower query never shortens it, so clearing the query can
    // bring rows back.
    QList<CountryList::Country> m_countries;
    // Passed to the suggestion rule along with the list and the query.
    QLocale m_locale;
    QString m_query;
    bool m_required = false;
    QList<CountryList::Country> m_rows;
    std::optional<CountryList::Country> m_suggestion;
};

} // namespace tolvera
