#include "settings.h"

#include "common/data_file.h"
#include "common/keep_aside.h"
#include "common/language.h"
#include "common/storage_notice.h"

#include <QMutex>
#include <QRegularExpression>
#include <QSet>

#include <cmath>

namespace tolvera {

namespace {

// Our keys are plain words joined by dots; anything else in a damaged file is noise.
bool isPlainKey(const QString& key)
{
    static const QRegularExpression plain(QStringLiteral("^[A-Za-z0-9_.\\-]+(/[A-Za-z0-9_.\\-]+)*$"));
    return plain.match(key).hasMatch();
}

class KeyShelf final : public AsideShelf {
public:
    explicit KeyShelf(Settings& settings, const QSettings& keys) : m_settings(settings), m_keys(keys) {}

    QStringList names(const QString& prefix) const override
    {
        QStringList found = m_keys.allKeys();
        found.removeIf([&](const QString& key) { return !key.startsWith(prefix); });
        return found;
    }
    // The values are in memory already: telling the size costs what reading does.
    std::optional<qint64> size(const QString& name) const override
    {
        const auto data = read(name);
        return data ? std::optional(qint64(data->size())) : std::nullopt;
    }
    std::optional<QByteArray> read(const QString& name) const override { return m_settings.data(name); }
    // A failed write to disk is told by the settings' own notice; the copy holds in memory.
    bool write(const QString& name, const QByteArray& data) override
    {
        m_settings.setData(name, data);
        return true;
    }
    void remove(const QString& name) override { m_settings.remove(name); }

private:
    Settings& m_settings;
    const QSettings& m_keys;
};

// A file QSettings cannot read in full is copied aside the first time this process opens it, the
// player is told, and only the plainly named keys stay. Without this, the next write would silently
// rewrite it with whatever noise QSettings could parse, and the player's choices would be gone
// without a trace.
void checkOnce(QSettings& settings)
{
    static QMutex mutex;
    static QSet<QString> checked;
    const QString path = settings.fileName();
    QMutexLocker lock(&mutex);
    if (checked.contains(path))
        return;
    checked.insert(path);
    const QStringList keys = settings.allKeys();
    if (settings.status() != QSettings::FormatError)
        return;
    // A file that cannot be read has nothing to copy: it stays as it is, and the player is told.
    QString asidePath;
    if (const FileContents file = readWholeFile(path); file.state == FileContents::State::read)
        asidePath = keepAsideFile(path, file.bytes).value_or(QString());
    StorageNotice::shared().damaged(StorageNotice::Store::settings, asidePath);
    if (asidePath.isEmpty())
        return; // the only copy of what it held: leave it as it is
    QList<std::pair<QString, QVariant>> kept;
    for (const QString& key : keys)
        if (isPlainKey(key))
            kept.append({key, settings.value(key)});
    settings.clear();
    for (const auto& [key, value] : kept)
        settings.setValue(key, value);
    settings.sync();
}

} // namespace

Settings::Settings() : m_settings(std::make_unique<QSettings>())
{
    checkOnce(*m_settings);
}

Settings::Settings(const QString& iniPath) : m_settings(std::make_unique<QSettings>(iniPath, QSettings::IniFormat))
{
    checkOnce(*m_settings);
}

bool Settings::contains(const QString& key) const
{
    return m_settings->contains(key);
}

std::optional<bool> Settings::boolean(const QString& key) const
{
    const QVariant value = m_settings->value(key);
    if (!value.isValid())
        return std::nullopt;
    if (value.typeId() == QMetaType::Bool)
        return value.toBool();
    const QString text = value.toString().trimmed().toLower();
    if (text == u"true" || text == u"1" || text == u"yes")
        return true;
    if (text == u"false" || text == u"0" || text == u"no")
        return false;
    return std::nullopt;
}

std::optional<QString> Settings::text(const QString& key) const
{
    const QVariant value = m_settings->value(key);
    if (!value.isValid() || !value.canConvert<QString>())
        return std::nullopt;
    return value.toString();
}

std::optional<qint64> Settings::integer(const QString& key) const
{
    const QVariant value = m_settings->value(key);
    bool ok = false;
    const qint64 n = value.toString().trimmed().toLongLong(&ok);
    return ok ? std::optional(n) : std::nullopt;
}

std::optional<double> Settings::number(const QString& key) const
{
    const QVariant value = m_settings->value(key);
    bool ok = false;
    const double n = value.toString().trimmed().toDouble(&ok);
    return ok && std::isfinite(n) ? std::optional(n) : std::nullopt;
}

std::optional<QByteArray> Settings::data(const QString& key) const
{
    const QVariant value = m_settings->value(key);
    if (!value.isValid())
        return std::nullopt;
    return value.toByteArray();
}

void Settings::setBoolean(const QString& key, bool value)
{
    m_settings->setValue(key, value ? QStringLiteral("true") : QStringLiteral("false"));
    written(key);
}

void Settings::setText(const QString& key, const QString& value)
{
    m_settings->setValue(key, value);
    written(key);
}

void Settings::setInteger(const QString& key, qint64 value)
{
    m_settings->setValue(key, value);
    written(key);
}

void Settings::setNumber(const QString& key, double value)
{
    if (std::isfinite(value)) {
        m_settings->setValue(key, value);
        written(key);
    }
}

void Settings::setData(const QString& key, const QByteArray& value)
{
    m_settings->setValue(key, value);
    written(key);
}

void Settings::remove(const QString& key)
{
    m_settings->remove(key);
    written(key);
}

// Every change is written at once, so a failure is told now (the value holds in memory) and not
// found out at the next start. The localiser keeps the language in memory for speed; whatever
// writes the key, that copy follows.
void Settings::written(const QString& key)
{
    m_settings->sync();
    bool ok = m_settings->status() != QSettings::AccessError;
    if (!ok) {
        // The status stays at an error once set: a fresh reader retries what is still pending and
        // tells whether it is on disk now.
        QSettings probe(m_settings->fileName(), m_settings->format());
        probe.sync();
        ok = probe.status() != QSettings::AccessError;
    }
    StorageNotice::shared().saved(StorageNotice::Store::settings, ok);
    if (key == qstr(appLanguageStorageKey))
        loadAppLanguage(*this);
}

void Settings::sync()
{
    m_settings->sync();
}

std::optional<QString> Settings::keepAside(const QString& base, const QByteArray& data)
{
    KeyShelf shelf(*this, *m_settings);
    return tolvera::keepAside(shelf, base, data);
}

} // namespace tolvera
