/*
 * Mirrors the board's piece list into list rows keyed by piece id, so a change of square becomes a
 * data change of one row. Setting a board fills the rows in one reset, and from then on its
 * piecesChanged signal drives sync, which removes, updates and appends rows. A vanished piece may
 * stay as a row that is no longer present, until purge or the next sync drops it.
 */
#include "placed_piece_model.h"

#include "board/board_model.h"

#include <algorithm>

namespace tolvera {

PlacedPieceModel::PlacedPieceModel(QObject* parent) : QAbstractListModel(parent) {}

void PlacedPieceModel::setBoard(BoardModel* board)
{
    if (m_board == board)
        return;
    // The former board must stop driving sync before the rows are filled from another one.
    disconnect(m_connection);
    m_board = board;
    beginResetModel();
    m_rows.clear();
    if (m_board) {
        // Pieces found on a newly set board count as present but not entering.
        for (const PlacedPiece& piece : m_board->pieces())
            m_rows.push_back({piece, true, false});
        m_connection = connect(m_board, &BoardModel::piecesChanged, this, &PlacedPieceModel::sync);
    }
    endResetModel();
    emit boardChanged();
}

void PlacedPieceModel::setRetainsLeaving(bool retains)
{
    if (m_retainsLeaving == retains)
        return;
    // Rows already leaving stay as they are; the new value takes effect at the next sync.
    m_retainsLeaving = retains;
    emit retainsLeavingChanged();
}

int PlacedPieceModel::rowCount(const QModelIndex& parent) const
{
    // A flat list: rows have no children, so a valid parent has zero.
    return parent.isValid() ? 0 : int(m_rows.size());
}

QVariant PlacedPieceModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= int(m_rows.size()))
        return {};
    const Row& row = m_rows[std::size_t(index.row())];
    switch (role) {
    case PieceIdRole: return row.piece.id;
    case SquareRole: return row.piece.square.index();
    case ColorRole: return int(row.piece.piece.color);
    case KindRole: return int(row.piece.piece.kind);
    case PresentRole: return row.present;
    case EnteringRole: return row.entering;
    default: return {};
    }
}

QHash<int, QByteArray> PlacedPieceModel::roleNames() const
{
    return {{PieceIdRole, "pieceId"}, {SquareRole, "square"}, {ColorRole, "pieceColor"},
            {KindRole, "pieceKind"}, {PresentRole, "present"}, {EnteringRole, "entering"}};
}

void PlacedPieceModel::purge(int pieceId)
{
    for (std::size_t i = 0; i < m_rows.size(); ++i) {
        // A fade can finish after its identity has come back, so a row that is present again must
        // survive the call.
        if (m_rows[i].piece.id == pieceId && !m_rows[i].present) {
            removeRow(i);
            return;
        }
    }
}

void PlacedPieceModel::removeRow(std::size_t row)
{
    beginRemoveRows({}, int(row), int(row));
    m_rows.erase(m_rows.begin() + std::ptrdiff_t(row));
    endRemoveRows();
}

void PlacedPieceModel::sync()
{
    if (!m_board)
        return;
    const std::vector<PlacedPiece>& pieces = m_board->pieces();
    auto findNew = [&](int id) {
        return std::find_if(pieces.begin(), pieces.end(), [id](const PlacedPiece& p) { return p.id == id; });
    };
    // Pieces that were already leaving have had their time; drop them with the ones that go now
    // when the view asks for no animation.
    for (std::size_t i = m_rows.size(); i-- > 0;) {
        // Running from the last row down, removeRow shifts just the rows already handled.
        Row& row = m_rows[i];
        const auto found = findNew(row.piece.id);
        if (found == pieces.end()) {
            // With retaining on, a captured piece is marked as leaving by one sync and removed by
            // the following one if no purge came between.
            if (!row.present || !m_retainsLeaving) {
                removeRow(i);
            } else {
                row.present = false;
                row.entering = false;
                const QModelIndex at = index(int(i));
                emit dataChanged(at, at, {PresentRole, EnteringRole});
            }
            continue;
        }
        if (!row.present) {
            // An identity came back: show it again where it now stands.
            row.present = true;
        }
        if (!(row.piece == *found)) {
            row.piece = *found;
            const QModelIndex at = index(int(i));
            emit dataChanged(at, at, {SquareRole, ColorRole, KindRole, PresentRole});
        }
    }
    for (const PlacedPiece& piece : pieces) {
        const bool known =
            std::any_of(m_rows.begin(), m_rows.end(), [&](const Row& r) { return r.piece.id == piece.id; });
        if (known)
            continue;
        // New pieces go to the end, so existing rows keep their indexes and row order need not
        // follow the board's list.
        const int at = int(m_rows.size());
        beginInsertRows({}, at, at);
        // Without retained leaving rows there is no animation, so the piece does not count as
        // entering either.
        m_rows.push_back({piece, true, m_retainsLeaving});
        endInsertRows();
    }
}

} // namespace tolvera

#include "moc_placed_piece_model.cpp"
