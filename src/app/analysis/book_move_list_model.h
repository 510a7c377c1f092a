#pragma once

#include "engine/opening_book.h"

#include <QAbstractListModel>
#include <QtQml/qqmlregistration.h>

#include <vector>

namespace tolvera {

// The book's next moves after the explorer's line, most travelled first. Roles: san, label (the
// move with its number, "1. e4" or "1... c5"), openingName (empty when no opening lies ahead),
// hasOpening, count.
class BookMoveListModel : public QAbstractListModel {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("The opening explorer owns its book-move list")

public:
    enum Role { SanRole = Qt::UserRole + 1, LabelRole, OpeningNameRole, HasOpeningRole, CountRole };

    using QAbstractListModel::QAbstractListModel;

    [[nodiscard]] int rowCount(const QModelIndex& parent = {}) const override;
    [[nodiscard]] QVariant data(const QModelIndex& index, int role) const override;
    [[nodiscard]] QHash<int, QByteArray> roleNames() const override;

    // plies: the number of moves already played, which numbers the labels.
    void reset(std::vector<BookContinuation> moves, int plies);
    [[nodiscard]] const std::vector<BookContinuation>& moves() const { return m_moves; }
    // "1. e4" with no move played, "1... c5" after 1. e4.
    [[nodiscard]] static QString moveLabel(const std::string& san, int plies);

private:
    std::vector<BookContinuation> m_moves;
    int m_plies = 0;
};

} // namespace tolvera
