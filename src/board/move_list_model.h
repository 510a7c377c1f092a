#pragma once

#include "board/board_model.h"
#include "core/game.h"

#include <QAbstractListModel>
#include <QPointer>
#include <QtQml/qqmlregistration.h>

#include <optional>
#include <string>
#include <vector>

namespace tolvera {



// One numbered row of a move list: White's and Black's SAN side by side.
struct MoveListRow {
    std::int64_t number = 1;
    std::optional<std::string> white;
    std::optional<std::string> black;

    friend bool operator==(const MoveListRow&, const MoveListRow&) = default;
};

// The rows of a game, from its start position's full-move number; a start with Black to move
// opens with a row that has no White move.
[[nodiscard]] std::vector<MoveListRow> moveListRows(const Game& game);

// One row per ply, the SAN as `white`: the even plies numbered 1., 2., ... whoever moved first,
// the odd ones with number 0 (none).
[[nodiscard]] std::vector<MoveListRow> plyRows(const Game& game);

// The rows of the game on a board (or of a game handed in from C++) for the move list view.
// A new move changes only the rows it touches, so the view keeps its scroll position.
class MoveListModel : public QAbstractListModel {
    Q_OBJECT
    QML_ELEMENT

    Q_PROPERTY(tolvera::BoardModel* board READ board WRITE setBoard NOTIFY boardChanged)
    Q_PROPERTY(int moveCount READ moveCount NOTIFY moveCountChanged)
    // Rows of single plies (plyRows) instead of numbered pairs.
    Q_PROPERTY(bool perPly READ perPly WRITE setPerPly NOTIFY perPlyChanged)

public:
    enum Role { NumberRole = Qt::UserRole + 1, WhiteRole, BlackRole };

    explicit MoveListModel(QObject* parent = nullptr);

    [[nodiscard]] BoardModel* board() const { return m_board; }
    void setBoard(BoardModel* board);
    // For screens that hold a game of their own; a board set later takes over.
    void setGame(const Game& game);
    [[nodiscard]] int moveCount() const { return m_moveCount; }
    [[nodiscard]] bool perPly() const { return m_perPly; }
    void setPerPly(bool perPly);
    [[nodiscard]] const std::vector<MoveListRow>& rows() const { return m_rows; }

    [[nodiscard]] int rowCount(const QModelIndex& parent = {}) const override;
    [[nodiscard]] QVariant data(const QModelIndex& index, int role) const override;
    [[nodiscard]] QHash<int, QByteArray> roleNames() const override;

signals:
    void boardChanged();
    void perPlyChanged();
    // The number of SAN texts changed: the view follows the newest row.
    void moveCountChanged();

private:
    void update(const Game& game);

    QPointer<BoardModel> m_board;
    QMetaObject::Connection m_connection;
    std::vector<MoveListRow> m_rows;
    int m_moveCount = 0;
    bool m_perPly = false;
};

} // namespace tolvera
