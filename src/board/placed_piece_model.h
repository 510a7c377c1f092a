#pragma once

#include "board/board_model.h"
#include "board/placed_piece.h"

#include <QAbstractListModel>
#include <QPointer>
#include <QtQml/qqmlregistration.h>

#include <vector>

namespace tolvera {



// The board's placed pieces as rows that keep their identity: a moved piece changes its row in
// place, so its view slides instead of being rebuilt. A captured piece stays as a leaving row until
// the view has faded it out (purge) or the next change of the pieces.
class PlacedPieceModel : public QAbstractListModel {
    Q_OBJECT
    QML_ELEMENT

    Q_PROPERTY(tolvera::BoardModel* board READ board WRITE setBoard NOTIFY boardChanged)
    // Off: vanished pieces go at once (a drop, which shows its result without animation).
    Q_PROPERTY(bool retainsLeaving READ retainsLeaving WRITE setRetainsLeaving NOTIFY retainsLeavingChanged)

public:
    enum Role { PieceIdRole = Qt::UserRole + 1, SquareRole, ColorRole, KindRole, PresentRole, EnteringRole };

    explicit PlacedPieceModel(QObject* parent = nullptr);

    [[nodiscard]] BoardModel* board() const { return m_board; }
    void setBoard(BoardModel* board);
    [[nodiscard]] bool retainsLeaving() const { return m_retainsLeaving; }
    void setRetainsLeaving(bool retains);

    [[nodiscard]] int rowCount(const QModelIndex& parent = {}) const override;
    [[nodiscard]] QVariant data(const QModelIndex& index, int role) const override;
    [[nodiscard]] QHash<int, QByteArray> roleNames() const override;

    // Removes a leaving piece once its view has faded out.
    Q_INVOKABLE void purge(int pieceId);

signals:
    void boardChanged();
    void retainsLeavingChanged();

private:
    struct Row {
        PlacedPiece piece;
        bool present = true;
        bool entering = false;
    };

    void sync();
    void removeRow(std::size_t row);

    QPointer<BoardModel> m_board;
    QMetaObject::Connection m_connection;
    std::vector<Row> m_rows;
    bool m_retainsLeaving = true;
};

} // namespace tolvera
