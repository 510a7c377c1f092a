/*
 * Serves a searchable country list to QML as a flat model. A new query is stored, rows and
 * suggestion are rebuilt together inside a model reset, and only then is the change signalled,
 * because the suggestion properties notify through the same signal. The required flag affects only
 * the section title and leaves the rows alone.
 */
#include "app/account/country_picker_model.h"

#include "common/language.h"
#include "protocol/country_codes.h"

namespace tolvera {

CountryPickerModel::CountryPickerModel(QObject* parent)
    : CountryPickerModel(CountryList::all(), QLocale::system(), parent)
{
}

CountryPickerModel::CountryPickerModel(QList<CountryList::Country> countries, QLocale current, QObject* parent)
    : QAbstractListModel(parent), m_countries(std::move(countries)), m_locale(std::move(current))
{
    // The query is still empty here, so the full list is shown without filtering; no view is
    // attached yet, so no reset is needed.
    m_rows = m_countries;
    m_suggestion = CountryPicker::suggested(m_countries, m_query, m_locale);
}

int CountryPickerModel::rowCount(const QModelIndex& parent) const
{
    // Rows have no children, so a valid parent gives 0.
    return parent.isValid() ? 0 : int(m_rows.size());
}

QVariant CountryPickerModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= m_rows.size())
        return {};
    const auto& country = m_rows[index.row()];
    switch (role) {
    case CodeRole:
        return country.code;
    case NameRole:
    case Qt::DisplayRole:
        return country.name;
    case FlagRole:
        // A code without a flag gives an empty string, not an invalid value.
        return CountryCodes::flag(country.code).value_or(QString());
    default:
        return {};
    }
}

QHash<int, QByteArray> CountryPickerModel::roleNames() const
{
    return {{CodeRole, "code"}, {NameRole, "name"}, {FlagRole, "flag"}};
}

void CountryPickerModel::setQuery(const QString& query)
{
    if (query == m_query)
        return;
    m_query = query;
    refilter();
    emit queryChanged();
}

void CountryPickerModel::setRequired(bool required)
{
    if (required == m_required)
        return;
    m_required = required;
    emit requiredChanged();
}

QString CountryPickerModel::sectionTitle() const
{
    return m_required ? qtr("Mamlakatingizni aniqlab bo'lmadi — tanlang") : qtr("Barcha mamlakatlar");
}

QString CountryPickerModel::suggestedFlag() const
{
    return m_suggestion ? CountryCodes::flag(m_suggestion->code).value_or(QString()) : QString();
}

void CountryPickerModel::refilter()
{
    beginResetModel();
    m_rows = CountryPicker::filtered(m_countries, m_query);
    m_suggestion = CountryPicker::suggested(m_countries, m_query, m_locale);
    endResetModel();
}

} // namespace tolvera

#include "moc_country_picker_model.cpp"
