#pragma once

#include "common/clock.h"

#include <QObject>
#include <QPointer>
#include <QString>

#include <functional>
#include <optional>

namespace tolvera {

// When the account-data snapshot goes up: 1.5 s after the last change or download, only for the
// account that was signed in when the wait began, only once that account's own data has come
// down (so a new account never receives the previous account's local state before its own), and
// only when the text differs from what the server is known to hold (no echo of a download).
class AccountSync : public QObject {
    Q_OBJECT
public:
    using SnapshotBuilder = std::function<std::optional<QString>()>;

    static constexpr Millis uploadDelay{1500};

    AccountSync(Clock& clock, SnapshotBuilder build, QObject* parent = nullptr);

    // The signed-in account's id, empty when none. A change drops a pending upload and what was
    // known of the server's copy.
    void setAccount(const QString& userID);
    [[nodiscard]] const QString& account() const { return m_account; }

    // Learning progress, saved games or the review cache changed.
    void localChanged();
    // The server sent its stored text (absent when it holds none) for the signed-in account.
    void dataReceived(const std::optional<QString>& text);

    [[nodiscard]] bool isUploadPending() const { return m_timer->isActive(); }

signals:
    void uploadRequested(const QString& json);

private:
    void restartWait();
    void waitEnded();

    SnapshotBuilder m_build;
    ClockTimer* m_timer;
    QString m_account;
    QString m_waitAccount;
    bool m_downloaded = false;
    std::optional<QString> m_serverCopy;
};

} // namespace tolvera
