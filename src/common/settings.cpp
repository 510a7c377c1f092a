#include "settings.h"

#include "common/language.h"

#include <cmath>

namespace tolvera {

Settings::Settings() : m_settings(std::make_unique<QSettings>()) {}

Settings::Settings(const QString& iniPath) : m_settings(std::make_unique<QSettings>(iniPath, QSettings::IniFormat)) {}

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

// The localiser keeps the language in memory for speed; whatever writes the key, that copy follows.
void Settings::written(const QString& key)
{
    if (key == qstr(appLanguageStorageKey))
        loadAppLanguage(*this);
}

void Settings::sync()
{
    m_settings->sync();
}

} // namespace tolvera
