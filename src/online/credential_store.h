#pragma once

#include <QHash>
#include <QObject>
#include <QString>

#include <QCoroTask>

#include <mutex>
#include <optional>

namespace tolvera {

// Where the online client keeps the sign-in token and the guest device id between launches.
class CredentialStoring {
public:
    virtual ~CredentialStoring() = default;

    [[nodiscard]] virtual std::optional<QString> string(const QString& key) const = 0;
    // No value deletes the key.
    virtual void set(const std::optional<QString>& value, const QString& key) = 0;

    static inline const QString signInTokenKey = QStringLiteral("signInToken");
    static inline const QString guestDeviceIdKey = QStringLiteral("guestDeviceID");
};

// Values in memory only, for clients that must not touch the keychain. Safe from any thread.
class MemoryCredentialStore final : public CredentialStoring {
public:
    [[nodiscard]] std::optional<QString> string(const QString& key) const override;
    void set(const std::optional<QString>& value, const QString& key) override;

private:
    mutable std::mutex m_lock;
    QHash<QString, QString> m_values;
};

// The system keychain (Secret Service) through QtKeychain. Its jobs are asynchronous, so the store
// reads its keys once (load) and then answers from what the keychain confirmed; writes replace the
// item in one step. There is never a plain-text fallback: when the keychain fails, the store says so
// in `failure` and reads as empty.
class KeychainCredentialStore final : public QObject, public CredentialStoring {
    Q_OBJECT
    Q_PROPERTY(QString failure READ failure NOTIFY failureChanged)
public:
    static inline const QString defaultService = QStringLiteral("uz.zentavo.tolvera.online");

    explicit KeychainCredentialStore(QString service = defaultService, QObject* parent = nullptr);

    // Reads every key the client uses; call once before the first read.
    QCoro::Task<void> load();
    [[nodiscard]] bool isLoaded() const { return m_loaded; }

    [[nodiscard]] std::optional<QString> string(const QString& key) const override;
    void set(const std::optional<QString>& value, const QString& key) override;

    [[nodiscard]] const QString& service() const { return m_service; }
    // Localised reason of the last keychain failure; empty while the keychain works.
    [[nodiscard]] QString failure() const;

signals:
    void failureChanged();
    // A write or delete has been answered by the keychain.
    void settled();

private:
    QCoro::Task<void> write(std::optional<QString> value, QString key, quint64 generation);
    void reportFailure(int error);
    void setFailed(bool failed);

    QString m_service;
    QHash<QString, QString> m_values;
    QHash<QString, quint64> m_writeGeneration; // only the newest write of a key settles its value
    bool m_failed = false;
    bool m_loaded = false;
};

} // namespace tolvera
