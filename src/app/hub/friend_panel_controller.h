#pragma once

#include "app/rules/time_control.h"
#include "protocol/game_snapshot.h"

#include <QObject>
#include <QString>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>

namespace tolvera {

class OnlineClient;

// The play hub's friend panel: create an invitation code, join one, or play on one board.
class FriendPanelController : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("The play hub creates its panels")

    Q_PROPERTY(QString server READ server WRITE setServer NOTIFY serverChanged)
    Q_PROPERTY(QString name READ name WRITE setName NOTIFY nameChanged)
    // 0 create, 1 join.
    Q_PROPERTY(int mode READ mode WRITE setMode NOTIFY formChanged)
    Q_PROPERTY(int timeIndex READ timeIndex WRITE setTimeIndex NOTIFY formChanged)
    // 0 white, 1 random, 2 black: the segments in their order.
    Q_PROPERTY(int colorIndex READ colorIndex WRITE setColorIndex NOTIFY formChanged)
    Q_PROPERTY(QString code READ code WRITE setCode NOTIFY formChanged)
    Q_PROPERTY(bool canJoin READ canJoin NOTIFY formChanged)
    Q_PROPERTY(QString localGameTitle READ localGameTitle NOTIFY formChanged)
    Q_PROPERTY(bool isHosting READ isHosting NOTIFY stateChanged)
    Q_PROPERTY(QString hostCode READ hostCode NOTIFY stateChanged)
    Q_PROPERTY(bool copied READ copied NOTIFY stateChanged)
    Q_PROPERTY(bool invalidAddress READ invalidAddress NOTIFY stateChanged)
    Q_PROPERTY(QString invalidAddressText READ invalidAddressText CONSTANT)
    Q_PROPERTY(QString connectionError READ connectionError NOTIFY stateChanged)
    // The connection as every page that needs the server shows it (ConnectionNotice::toMap).
    Q_PROPERTY(QVariantMap connectionNotice READ connectionNotice NOTIFY stateChanged)
    Q_PROPERTY(QString inviteError READ inviteError NOTIFY stateChanged)
    // From "Taklif yaratish" until the code comes: waiting for the connection while the request
    // is queued, then for the server's answer.
    Q_PROPERTY(bool isCreatingInvite READ isCreatingInvite NOTIFY stateChanged)
    Q_PROPERTY(bool inviteQueued READ inviteQueued NOTIFY stateChanged)
    // The request went with a connection that was given up or lost before the code came.
    Q_PROPERTY(bool inviteNotCreated READ inviteNotCreated NOTIFY stateChanged)

public:
    static constexpr std::chrono::milliseconds copiedShown{2'000};
    static constexpr int defaultTimeIndex = 5; // 10+0

    FriendPanelController(OnlineClient& client, QObject* parent = nullptr);

    [[nodiscard]] const QString& server() const { return m_server; }
    void setServer(const QString& server);
    [[nodiscard]] const QString& name() const { return m_name; }
    void setName(const QString& name);
    [[nodiscard]] int mode() const { return m_mode; }
    void setMode(int mode);
    [[nodiscard]] int timeIndex() const { return m_timeIndex; }
    void setTimeIndex(int index);
    [[nodiscard]] TimeControl time() const { return TimeControl::presets()[std::size_t(m_timeIndex)]; }
    [[nodiscard]] int colorIndex() const { return m_colorIndex; }
    void setColorIndex(int index);
    [[nodiscard]] ColorPreference color() const;
    [[nodiscard]] const QString& code() const { return m_code; }
    void setCode(const QString& code);
    [[nodiscard]] bool canJoin() const;
    [[nodiscard]] QString localGameTitle() const;
    [[nodiscard]] bool isHosting() const;
    [[nodiscard]] QString hostCode() const;
    [[nodiscard]] bool copied() const { return m_copied; }
    [[nodiscard]] bool invalidAddress() const { return m_invalidAddress; }
    [[nodiscard]] QString invalidAddressText() const;
    [[nodiscard]] QString connectionError() const;
    [[nodiscard]] QVariantMap connectionNotice() const;
    // "Qayta urinish": a new attempt now.
    Q_INVOKABLE void retryConnection();
    [[nodiscard]] QString inviteError() const;
    [[nodiscard]] bool isCreatingInvite() const { return m_creating == Creating::waiting; }
    [[nodiscard]] bool inviteQueued() const;
    [[nodiscard]] bool inviteNotCreated() const { return m_creating == Creating::failed; }

    Q_INVOKABLE void createInvite();
    // Sends the code exactly as typed: the server reads it trimmed and upper-cased.
    Q_INVOKABLE void joinInvite();
    Q_INVOKABLE void cancelInvite();
    Q_INVOKABLE void copyCode();
    Q_INVOKABLE void startLocal();
    Q_INVOKABLE void leave();

signals:
    void serverChanged();
    void nameChanged();
    void formChanged();
    void stateChanged();
    void back();
    void localGameRequested(int minutes, int increment);

private:
    enum class Creating { none, waiting, failed };
    bool configure();
    void setCreating(Creating value);
    // Ends the wait for a code when the lobby, an answer or the connection decides it.
    void followCreation();

    OnlineClient& m_client;
    QString m_server;
    QString m_name;
    int m_mode = 0;
    int m_timeIndex = defaultTimeIndex;
    int m_colorIndex = 1;
    QString m_code;
    bool m_copied = false;
    bool m_invalidAddress = false;
    Creating m_creating = Creating::none;
};

} // namespace tolvera
