#pragma once

#include <QDBusConnection>
#include <QObject>
#include <QProcess>
#include <QStandardPaths>
#include <QStringList>
#include <QVariantMap>

namespace tolvera::test {

// A desktop notification service on a private bus: counts the capability queries (how the
// registrar learns that notifications can be shown) and records what it was asked to show.
class FakeNotificationService : public QObject {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.Notifications")
public:
    int capabilityQueries = 0;
    QStringList shown; // summaries

public slots:
    QStringList GetCapabilities()
    {
        ++capabilityQueries;
        return {QStringLiteral("body"), QStringLiteral("actions")};
    }
    uint Notify(const QString&, uint, const QString&, const QString& summary, const QString&, const QStringList&,
                const QVariantMap&, int)
    {
        shown.append(summary);
        return uint(shown.size());
    }

signals:
    // The id is the one Notify returned: the position in `shown`, from 1.
    void ActionInvoked(uint id, const QString& action);
};

// A session bus of the test's own, so no desktop's notification service is touched; its address is
// empty when no dbus-daemon can be started.
class PrivateBus {
public:
    PrivateBus()
    {
        const QString daemon = QStandardPaths::findExecutable(QStringLiteral("dbus-daemon"));
        if (daemon.isEmpty())
            return;
        m_process.start(daemon, {QStringLiteral("--session"), QStringLiteral("--nofork"), QStringLiteral("--print-address=1")});
        if (!m_process.waitForStarted(5000))
            return;
        for (int i = 0; i < 100 && !m_process.canReadLine(); ++i)
            m_process.waitForReadyRead(50);
        address = QString::fromUtf8(m_process.readLine()).trimmed();
    }
    ~PrivateBus()
    {
        for (const QString& name : m_connections)
            QDBusConnection::disconnectFromBus(name);
        m_process.kill();
        m_process.waitForFinished(5000);
    }
    PrivateBus(const PrivateBus&) = delete;
    PrivateBus& operator=(const PrivateBus&) = delete;

    [[nodiscard]] QDBusConnection connect(const QString& name)
    {
        m_connections.append(name);
        return QDBusConnection::connectToBus(address, name);
    }

    QString address;

private:
    QProcess m_process;
    QStringList m_connections;
};

} // namespace tolvera::test
