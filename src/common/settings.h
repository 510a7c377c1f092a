#pragma once

#include <QByteArray>
#include <QSettings>
#include <QString>

#include <memory>
#include <optional>

namespace tolvera {

// Typed access to the user defaults. Values written by us or by hand in the INI file come back with
// their type: "true"/"false" (any case), "1"/"0" and "yes"/"no" read as booleans.
class Settings {
public:
    // The application's own settings (organisation and application name of the running app).
    Settings();
    // Settings kept in an INI file, as the tests use.
    explicit Settings(const QString& iniPath);

    [[nodiscard]] bool contains(const QString& key) const;
    [[nodiscard]] std::optional<bool> boolean(const QString& key) const;
    [[nodiscard]] std::optional<QString> text(const QString& key) const;
    [[nodiscard]] std::optional<qint64> integer(const QString& key) const;
    [[nodiscard]] std::optional<double> number(const QString& key) const;
    [[nodiscard]] std::optional<QByteArray> data(const QString& key) const;

    [[nodiscard]] bool boolean(const QString& key, bool fallback) const { return boolean(key).value_or(fallback); }
    [[nodiscard]] QString text(const QString& key, const QString& fallback) const
    {
        return text(key).value_or(fallback);
    }

    void setBoolean(const QString& key, bool value);
    void setText(const QString& key, const QString& value);
    void setInteger(const QString& key, qint64 value);
    void setNumber(const QString& key, double value);
    void setData(const QString& key, const QByteArray& value);
    void remove(const QString& key);
    void sync();

    // Keeps data we could not read under base, base + ".2", ... by the rule of keepAside; the key
    // that holds it.
    [[nodiscard]] std::optional<QString> keepAside(const QString& base, const QByteArray& data);

private:
    void written(const QString& key);

    std::unique_ptr<QSettings> m_settings;
};

} // namespace tolvera
