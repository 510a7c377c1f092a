#include "online/credential_store.h"

#include "common/language.h"

#include <QCoroSignal>
#include <QLoggingCategory>
#include <qt6keychain/keychain.h>

#include <memory>

namespace tolvera {

Q_LOGGING_CATEGORY(lcCredentials, "tolvera.online.credentials")

std::optional<QString> MemoryCredentialStore::string(const QString& key) const
{
    const std::lock_guard guard(m_lock);
    const auto it = m_values.constFind(key);
    if (it == m_values.constEnd())
        return std::nullopt;
    return *it;
}

void MemoryCredentialStore::set(const std::optional<QString>& value, const QString& key)
{
    const std::lock_guard guard(m_lock);
    if (value)
        m_values.insert(key, *value);
    else
        m_values.remove(key);
}

KeychainCredentialStore::KeychainCredentialStore(QString service, QObject* parent)
    : QObject(parent), m_service(std::move(service))
{
    onAppLanguageChanged(this, [this] {
        if (m_failed)
            emit failureChanged();
    });
}

QString KeychainCredentialStore::failure() const
{
    // Worded when read, so the note follows a change of language.
    return m_failed ? qtr("Kalitlar ombori ishlamayapti: kirish ma'lumotlari saqlanmaydi.") : QString();
}

QCoro::Task<void> KeychainCredentialStore::load()
{
    QPointer self(this);
    for (const QString& key : {signInTokenKey, guestDeviceIdKey}) {
        auto job = std::make_unique<QKeychain::ReadPasswordJob>(m_service);
        job->setAutoDelete(false);
        job->setInsecureFallback(false);
        job->setKey(key);
        job->start();
        co_await qCoro(job.get(), &QKeychain::Job::finished);
        if (!self)
            co_return;
        // A write made while loading is newer than what the keychain held.
        if (m_writeGeneration.contains(key))
            continue;
        if (job->error() == QKeychain::NoError) {
            m_values.insert(key, job->textData());
        } else if (job->error() != QKeychain::EntryNotFound) {
            m_values.remove(key);
            reportFailure(job->error());
        }
    }
    m_loaded = true;
}

std::optional<QString> KeychainCredentialStore::string(const QString& key) const
{
    const auto it = m_values.constFind(key);
    if (it == m_values.constEnd())
        return std::nullopt;
    return *it;
}

void KeychainCredentialStore::set(const std::optional<QString>& value, const QString& key)
{
    if (value)
        m_values.insert(key, *value);
    else
        m_values.remove(key);
    const quint64 generation = ++m_writeGeneration[key];
    write(value, key, generation);
}

QCoro::Task<void> KeychainCredentialStore::write(std::optional<QString> value, QString key, quint64 generation)
{
    QPointer self(this);
    std::unique_ptr<QKeychain::Job> job;
    if (value) {
        // A write replaces the item in place: there is no moment without a value.
        auto writeJob = std::make_unique<QKeychain::WritePasswordJob>(m_service);
        writeJob->setTextData(*value);
        job = std::move(writeJob);
    } else {
        job = std::make_unique<QKeychain::DeletePasswordJob>(m_service);
    }
    job->setAutoDelete(false);
    job->setInsecureFallback(false);
    job->setKey(key);
    job->start();
    co_await qCoro(job.get(), &QKeychain::Job::finished);
    if (!self)
        co_return;
    const QKeychain::Error error = job->error();
    const bool failed = error != QKeychain::NoError && !(error == QKeychain::EntryNotFound && !value);
    if (failed) {
        // What the keychain did not take is not offered to the client either.
        if (m_writeGeneration.value(key) == generation)
            m_values.remove(key);
        reportFailure(error);
    } else {
        setFailed(false);
    }
    emit settled();
}

void KeychainCredentialStore::reportFailure(int error)
{
    // The keychain's own message may name the item; the log gets only the error code.
    qCWarning(lcCredentials) << "keychain failed, error" << error << "- nothing is kept";
    setFailed(true);
}

void KeychainCredentialStore::setFailed(bool failed)
{
    if (m_failed == failed)
        return;
    m_failed = failed;
    emit failureChanged();
}

} // namespace tolvera

#include "moc_credential_store.cpp"
