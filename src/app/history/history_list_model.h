#pragma once

#include "app/history/game_history.h"
#include "app/history/review_request.h"

#include <QAbstractListModel>
#include <QPointer>
#include <QtQml/qqmlregistration.h>

namespace tolvera {

// The rows of the saved-games list: one per stored game, newest first, with the texts and the
// result badge each row shows. Follows the store; opening a row asks for its review.
class HistoryListModel : public QAbstractListModel {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(tolvera::GameHistory* history READ history WRITE setHistory NOTIFY historyChanged)

public:
    enum Role {
        IdRole = Qt::UserRole + 1,
        TitleRole,
        SubtitleRole,
        // "win", "loss", "draw" or "unknown": which fill the badge takes.
        OutcomeRole,
        BadgeTextRole,
        // The badge of an unknown outcome shows the raw result in a smaller size.
        BadgeIsResultRole,
    };
    Q_ENUM(Role)

    explicit HistoryListModel(QObject* parent = nullptr);

    [[nodiscard]] GameHistory* history() const { return m_history; }
    void setHistory(GameHistory* history);

    [[nodiscard]] int rowCount(const QModelIndex& parent = {}) const override;
    [[nodiscard]] QVariant data(const QModelIndex& index, int role) const override;
    [[nodiscard]] QHash<int, QByteArray> roleNames() const override;

    // "5 Mar 14:30" in the system locale's order and clock, without the year.
    [[nodiscard]] static QString dateText(const QDateTime& date);
    [[nodiscard]] static QString badgeText(const SavedGame& game);
    [[nodiscard]] static QString subtitle(const SavedGame& game);

    // Asks for the review of the row's game; nothing when its PGN no longer reads.
    Q_INVOKABLE void review(int row);
    Q_INVOKABLE void remove(int row);

signals:
    void historyChanged();
    void reviewRequested(const tolvera::ReviewRequest& request);

private:
    QPointer<GameHistory> m_history;
    QMetaObject::Connection m_connection;
};

} // namespace tolvera
