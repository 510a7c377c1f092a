/*
 * Serves search results to views as a flat list: reset swaps in a whole new vector, and the row
 * count and cell lookups read that same vector.
 */
#include "app/analysis/opening_list_model.h"

#include "common/text.h"

namespace tolvera {

int OpeningListModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : int(m_openings.size());
}

QVariant OpeningListModel::data(const QModelIndex& index, int role) const
{
    // With 3 openings, rows 0 to 2 pass, while row 3 gives an empty QVariant.
    if (!index.isValid() || index.row() < 0 || std::size_t(index.row()) >= m_openings.size())
        return {};
    const Opening& opening = m_openings[std::size_t(index.row())];
    switch (role) {
    case OpeningIdRole:
        return qstr(opening.id());
    case EcoRole:
        return qstr(opening.eco);
    case NameRole:
        return qstr(opening.name);
    case MovesRole:
        return qstr(opening.moves);
    default:
        return {};
    }
}

QHash<int, QByteArray> OpeningListModel::roleNames() const
{
    return {{OpeningIdRole, "openingId"}, {EcoRole, "eco"}, {NameRole, "name"}, {MovesRole, "moves"}};
}

void OpeningListModel::reset(std::vector<Opening> openings)
{
    // An equal list sends no model reset, so views keep the delegates they have.
    if (openings == m_openings)
        return;
    beginResetModel();
    m_openings = std::move(openings);
    endResetModel();
}

} // namespace tolvera

#include "moc_opening_list_model.cpp"
