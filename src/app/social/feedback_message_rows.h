#pragma once

#include <QAbstractListModel>
#include <QVariantList>

namespace tolvera {

// The chat's bubbles as a list model keyed by message id: a new version of the conversation
// changes, inserts and removes rows in place, so the list keeps its delegates and its position
// instead of building every bubble again. Each row is one map under the role "modelData".
class FeedbackMessageRows final : public QAbstractListModel {
    Q_OBJECT

public:
    using QAbstractListModel::QAbstractListModel;

    [[nodiscard]] int rowCount(const QModelIndex& parent = {}) const override;
    [[nodiscard]] QVariant data(const QModelIndex& index, int role) const override;
    [[nodiscard]] QHash<int, QByteArray> roleNames() const override;

    // Rows of maps with an "id"; rows whose order changed are rebuilt.
    void update(const QVariantList& rows);

private:
    QVariantList m_rows;
};

} // namespace tolvera
