#pragma once

#include "app/rules/time_control.h"
#include "protocol/game_snapshot.h"

#include <QObject>
#include <QString>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>

#include <optional>

namespace tolvera {

class OnlineClient;

// The play hub's matchmaking panel: a time control, the search and its waiting card, the errors.
// The search itself belongs to the client and survives the panel.
class OnlinePanelController : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("The play hub creates its panels")

    // The typed server address and player name (the shell passes the defaults and the saved name).
    Q_PROPERTY(QString server READ server WRITE setServer NOTIFY serverChanged)
    Q_PROPERTY(QString name READ name WRITE setName NOTIFY nameChanged)
    // Index into TimeControl::presets().
    Q_PROPERTY(int timeIndex READ timeIndex WRITE setTimeIndex NOTIFY timeChanged)
    Q_PROPERTY(QString searchTitle READ searchTitle NOTIFY timeChanged)
    Q_PROPERTY(QString waitingLine READ waitingLine NOTIFY timeChanged)
    Q_PROPERTY(bool isSearching READ isSearching NOTIFY stateChanged)
    Q_PROPERTY(bool invalidAddress READ invalidAddress NOTIFY stateChanged)
    Q_PROPERTY(QString invalidAddressText READ invalidAddressText CONSTANT)
    // Empty when there is none.
    Q_PROPERTY(QString connectionError READ connectionError NOTIFY stateChanged)
    Q_PROPERTY(QString lastError READ lastError NOTIFY stateChanged)
    // The connection as every page that needs the server shows it (ConnectionNotice::toMap).
    Q_PROPERTY(QVariantMap connectionNotice READ connectionNotice NOTIFY stateChanged)
    // A search asked for while offline, waiting for the connection.
    Q_PROPERTY(bool searchQueued READ searchQueued NOTIFY stateChanged)

public:
    static constexpr int defaultTimeIndex = 4; // 5+0

    OnlinePanelController(OnlineClient& client, QObject* parent = nullptr);

    [[nodiscard]] const QString& server() const { return m_server; }
    void setServer(const QString& server);
    [[nodiscard]] const QString& name() const { return m_name; }
    void setName(const QString& name);
    [[nodiscard]] int timeIndex() const { return m_timeIndex; }
    void setTimeIndex(int index);
    [[nodiscard]] TimeControl time() const { return TimeControl::presets()[std::size_t(m_timeIndex)]; }
    [[nodiscard]] QString searchTitle() const;
    [[nodiscard]] QString waitingLine() const;
    [[nodiscard]] bool isSearching() const;
    [[nodiscard]] bool invalidAddress() const { return m_invalidAddress; }
    [[nodiscard]] QString invalidAddressText() const;
    [[nodiscard]] QString connectionError() const;
    [[nodiscard]] QString lastError() const;
    [[nodiscard]] QVariantMap connectionNotice() const;
    [[nodiscard]] bool searchQueued() const;

    // The panel came on screen: connect to the typed server, then start a search handed over by
    // another screen, if any.
    Q_INVOKABLE void prepare();
    Q_INVOKABLE void startSearch();
    Q_INVOKABLE void cancel();
    Q_INVOKABLE void leave();
    // "Qayta urinish": a new attempt now.
    Q_INVOKABLE void retryConnection();
    // A search another screen asked for (the home screen's quick game); started by prepare().
    void setPendingSearch(std::optional<TimeControl> time) { m_pending = time; }

signals:
    void serverChanged();
    void nameChanged();
    void timeChanged();
    void stateChanged();
    void back();
    // The pending search was taken over; the hub forgets its own copy.
    void pendingSearchConsumed();

private:
    void consumePendingSearch();

    OnlineClient& m_client;
    QString m_server;
    QString m_name;
    int m_timeIndex = defaultTimeIndex;
    bool m_invalidAddress = false;
    std::optional<TimeControl> m_pending;
};

// The wire's time setting of a chosen time control.
[[nodiscard]] TimeSetting timeSetting(const TimeControl& time);

} // namespace tolvera
