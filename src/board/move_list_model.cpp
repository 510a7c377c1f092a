/*
 * Turns a game's SAN list into rows and keeps a list model in step with it. Games arrive from the
 * watched board's gameChanged signal or through setGame, and both paths end in update. That
 * compares the new rows with m_rows and reports just the removals, edits and insertions, so the
 * row helpers must number the same game the same way each time.
 */
#include "move_list_model.h"

#include "board/board_model.h"
#include "common/text.h"

namespace tolvera {

std::vector<MoveListRow> moveListRows(const Game& game)
{
    const std::vector<std::string>& sans = game.sanMoves();
    std::vector<MoveListRow> rows;
    std::int64_t number = game.startingPosition().fullmoveNumber();
    std::size_t i = 0;
    // With Black to move at number 5 and moves e5, Nf3, Nc6, the rows are 5 with only e5, then 6
    // with Nf3 and Nc6.
    if (game.startingPosition().sideToMove() == PieceColor::black && !sans.empty()) {
        rows.push_back({number, std::nullopt, sans[0]});
        ++number;
        i = 1;
    }
    for (; i < sans.size(); i += 2) {
        MoveListRow row{number, sans[i], std::nullopt};
        if (i + 1 < sans.size())
            row.black = sans[i + 1];
        rows.push_back(std::move(row));
        ++number;
    }
    return rows;
}

std::vector<MoveListRow> plyRows(const Game& game)
{
    const std::vector<std::string>& sans = game.sanMoves();
    std::vector<MoveListRow> rows;
    rows.reserve(sans.size());
    // Indices 0, 1, 2, 3 get the numbers 1, 0, 2, 0.
    for (std::size_t i = 0; i < sans.size(); ++i)
        rows.push_back({i % 2 == 0 ? std::int64_t(i / 2 + 1) : 0, sans[i], std::nullopt});
    return rows;
}

MoveListModel::MoveListModel(QObject* parent) : QAbstractListModel(parent) {}

void MoveListModel::setBoard(BoardModel* board)
{
    if (m_board == board)
        return;
    // Without this the old board would go on feeding its games into the model. On a connection
    // never made it does nothing.
    disconnect(m_connection);
    m_board = board;
    // Clearing the board leaves the last rows showing.
    if (m_board) {
        m_connection = connect(m_board, &BoardModel::gameChanged, this, [this] { update(m_board->game()); });
        update(m_board->game());
    }
    emit boardChanged();
}

void MoveListModel::setGame(const Game& game)
{
    update(game);
}

void MoveListModel::setPerPly(bool perPly)
{
    if (m_perPly == perPly)
        return;
    m_perPly = perPly;
    // The two layouts number their rows differently, so the view starts afresh instead of getting
    // a row-by-row diff.
    beginResetModel();
    m_rows.clear();
    endResetModel();
    if (m_board)
        update(m_board->game());
    emit perPlyChanged();
}

void MoveListModel::update(const Game& game)
{
    std::vector<MoveListRow> rows = m_perPly ? plyRows(game) : moveListRows(game);
    std::size_t common = 0;
    // Rows are matched by number alone, so a changed text counts as an edit. Black's reply to 1.
    // e4 edits row 0, and White's next move then inserts row 1.
    while (common < rows.size() && common < m_rows.size() && rows[common].number == m_rows[common].number)
        ++common;
    // The tail goes first, so the later steps work on indices shared by both lists. Each change to
    // m_rows must sit between its begin and end calls, or attached views lose track of the rows.
    if (common < m_rows.size()) {
        beginRemoveRows({}, int(common), int(m_rows.size()) - 1);
        m_rows.resize(common);
        endRemoveRows();
    }
    for (std::size_t i = 0; i < common; ++i) {
        if (!(rows[i] == m_rows[i])) {
            m_rows[i] = rows[i];
            emit dataChanged(index(int(i)), index(int(i)));
        }
    }
    if (rows.size() > common) {
        beginInsertRows({}, int(common), int(rows.size()) - 1);
        m_rows.insert(m_rows.end(), rows.begin() + std::ptrdiff_t(common), rows.end());
        endInsertRows();
    }
    // Counts moves and not rows, since Black's reply adds no row. It is announced last, when
    // listeners already find the new rows in place.
    const int count = int(game.sanMoves().size());
    if (count != m_moveCount) {
        m_moveCount = count;
        emit moveCountChanged();
    }
}

int MoveListModel::rowCount(const QModelIndex& parent) const
{
    // A list has no children, so a valid parent has no rows.
    return parent.isValid() ? 0 : int(m_rows.size());
}

QVariant MoveListModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= int(m_rows.size()))
        return {};
    const MoveListRow& row = m_rows[std::size_t(index.row())];
    switch (role) {
    case NumberRole: return qint64(row.number);
    case WhiteRole: return row.white ? qstr(*row.white) : QString();
    case BlackRole: return row.black ? qstr(*row.black) : QString();
    default: return {};
    }
}

QHash<int, QByteArray> MoveListModel::roleNames() const
{
    return {{NumberRole, "number"}, {WhiteRole, "white"}, {BlackRole, "black"}};
}

} // namespace tolvera

#include "moc_move_list_model.cpp"
