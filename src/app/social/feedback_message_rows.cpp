/*
 * Turns one list of message maps into another with row-level model signals: update() first drops
 * the rows whose id is gone, then walks the new list and patches or inserts at each index. A view
 * reads the result back through data(). Ids must be unique within a list, since they alone decide
 * which row is which.
 */
#include "app/social/feedback_message_rows.h"

#include <QSet>

#include <utility>

namespace tolvera {

namespace {
QString idOf(const QVariant& row)
{
    return row.toMap().value(QStringLiteral("id")).toString();
}
} // namespace

int FeedbackMessageRows::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : int(m_rows.size());
}

QVariant FeedbackMessageRows::data(const QModelIndex& index, int role) const
{
    if (role != Qt::UserRole || !index.isValid() || index.row() >= m_rows.size())
        return {};
    return m_rows.at(index.row());
}

QHash<int, QByteArray> FeedbackMessageRows::roleNames() const
{
    return {{Qt::UserRole, QByteArrayLiteral("modelData")}};
}

void FeedbackMessageRows::update(const QVariantList& rows)
{
    QSet<QString> wanted;
    for (const QVariant& row : rows)
        wanted.insert(idOf(row));
    // Runs backwards, so a removal does not shift the rows still to be checked.
    for (int i = int(m_rows.size()) - 1; i >= 0; --i) {
        if (wanted.contains(idOf(m_rows.at(i))))
            continue;
        beginRemoveRows({}, i, i);
        m_rows.removeAt(i);
        endRemoveRows();
    }
    QSet<QString> held;
    for (const QVariant& row : std::as_const(m_rows))
        held.insert(idOf(row));
    // From [a, b] to [a, c, b], c is not held and goes in at 1, which pushes b to 2, where it
    // matches.
    for (int i = 0; i < rows.size(); ++i) {
        const QString id = idOf(rows.at(i));
        if (i < m_rows.size() && idOf(m_rows.at(i)) == id) {
            if (m_rows.at(i) != rows.at(i)) {
                m_rows[i] = rows.at(i);
                emit dataChanged(index(i), index(i));
            }
        } else if (!held.contains(id)) {
            beginInsertRows({}, i, i);
            m_rows.insert(i, rows.at(i));
            endInsertRows();
        } else {
            // A held row moved: rare enough to build the list again.
            beginResetModel();
            m_rows = rows;
            endResetModel();
            return;
        }
    }
}

} // namespace tolvera

#include "moc_feedback_message_rows.cpp"
