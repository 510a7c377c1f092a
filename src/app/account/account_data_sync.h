#pragma once

#include "app/account/account_sync.h"

#include <QObject>

namespace tolvera {

class Clock;
class GameHistory;
class OnlineClient;
class ProgressStore;
class ReviewCache;

// Keeps the server's copy of the signed-in account's learning progress, saved games and reviews
// current: a change of any of the three uploads one snapshot 1.5 s later (the AccountSync rule),
// and the server's copy is merged into the local stores, never written over them.
class AccountDataSync : public QObject {
    Q_OBJECT
public:
    AccountDataSync(OnlineClient& client, ProgressStore& progress, GameHistory& history, ReviewCache& reviews,
                    Clock& clock, QObject* parent = nullptr);
    ~AccountDataSync() override;

    // The server's account-data message: merged when it decodes, then an upload is scheduled.
    void apply(const std::optional<QString>& text);
    [[nodiscard]] std::optional<QString> snapshotText() const;
    [[nodiscard]] bool isUploadPending() const { return m_sync.isUploadPending(); }

private:
    void accountChanged();

    OnlineClient& m_client;
    ProgressStore& m_progress;
    GameHistory& m_history;
    ReviewCache& m_reviews;
    AccountSync m_sync;
};

} // namespace tolvera
