/*
 * Presents a position's book continuations to a QML view as a flat list. The rows come in through
 * reset(), together with the number of plies already played. data() answers from the stored row,
 * and builds the label on demand from the move and that number.
 */
#include "app/analysis/book_move_list_model.h"

#include "common/text.h"

namespace tolvera {

int BookMoveListModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : int(m_moves.size());
}

QVariant BookMoveListModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() < 0 || std::size_t(index.row()) >= m_moves.size())
        return {};
    const BookContinuation& move = m_moves[std::size_t(index.row())];
    switch (role) {
    case SanRole:
        return qstr(move.san);
    case LabelRole:
        return moveLabel(move.san, m_plies);
    case OpeningNameRole:
        return move.opening ? qstr(move.opening->name) : QString();
    case HasOpeningRole:
        return move.opening.has_value();
    case CountRole:
        return move.count;
    default:
        return {};
    }
}

QHash<int, QByteArray> BookMoveListModel::roleNames() const
{
    return {{SanRole, "san"}, {LabelRole, "label"}, {OpeningNameRole, "openingName"}, {HasOpeningRole, "hasOpening"},
            {CountRole, "count"}};
}

void BookMoveListModel::reset(std::vector<BookContinuation> moves, int plies)
{
    // An equal list stops here, since a model reset makes views rebuild their rows. plies is
    // compared too: it changes the labels even when the moves are the same.
    if (moves == m_moves && plies == m_plies)
        return;
    beginResetModel();
    m_moves = std::move(moves);
    m_plies = plies;
    endResetModel();
}

QString BookMoveListModel::moveLabel(const std::string& san, int plies)
{
    // Two plies share a number: 4 gives 4 / 2 + 1 = 3 and "3. ", 5 also gives 3 but "3... ".
    return QString::number(plies / 2 + 1) + (plies % 2 == 0 ? QStringLiteral(". ") : QStringLiteral("... ")) + qstr(san);
}

} // namespace tolvera

#include "moc_book_move_list_model.cpp"
