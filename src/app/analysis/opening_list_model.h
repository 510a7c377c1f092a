#pragma once

#include "engine/opening_book.h"

#include <QAbstractListModel>
#include <QtQml/qqmlregistration.h>

#include <vector>

namespace tolvera {

// Openings found by the explorer's search, in book order. Roles: openingId, eco, name, moves (the
// line as the book stores it).
class OpeningListModel : public QAbstractListModel {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("The opening explorer owns its search results")

public:
    enum Role { OpeningIdRole = Qt::UserRole + 1, EcoRole, NameRole, MovesRole };

    using QAbstractListModel::QAbstractListModel;

    [[nodiscard]] int rowCount(const QModelIndex& parent = {}) const override;
    [[nodiscard]] QVariant data(const QModelIndex& index, int role) const override;
    [[nodiscard]] QHash<int, QByteArray> roleNames() const override;

    void reset(std::vector<Opening> openings);
    [[nodiscard]] const std::vector<Opening>& openings() const { return m_openings; }

private:
    std::vector<Opening> m_openings;
};

} // namespace tolvera
