#pragma once

#include "common/settings.h"
#include "common/text.h"
#include "core/localizer.h"

#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

#include <array>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

class QQmlEngine;
class QJSEngine;

namespace tolvera {

// The first of the system's preferred languages (QLocale::uiLanguages) that we speak, else Uzbek.
[[nodiscard]] AppLanguage systemPreferredLanguage();
// The raw text stored under "tolvera.lang" when it is exactly "uz", "ru" or "en", else the
// preferred language. Reads the store on every call.
[[nodiscard]] AppLanguage currentAppLanguage(const Settings& settings);
// Stores the choice at once. Every write of the key, through this or any Settings, hands the stored
// choice to the localiser and refreshes every Lang and its screens.
void setCurrentAppLanguage(Settings& settings, AppLanguage language);
// Hands the stored choice to the localiser and installs the translator behind qsTr(); the app
// calls it at start (creating Lang does it too).
void loadAppLanguage(const Settings& settings);
// Calls whenever the interface language changes, while context lives: C++ state that holds
// formatted text (dates, messages) re-renders through it.
QMetaObject::Connection onAppLanguageChanged(QObject* context, std::function<void()> changed);

namespace detail {
inline Localizer::Arg qtrArg(std::string& storage, const QString& text)
{
    storage = stdstr(text);
    return Localizer::Arg(storage);
}
template <typename T>
Localizer::Arg qtrArg(std::string&, const T& value)
{
    return Localizer::Arg(value);
}
} // namespace detail

// Qt code's form of Localizer::translate: qtr("{0} bilan o'ynash", name) with QString, text or
// number arguments.
template <typename... Args>
[[nodiscard]] QString qtr(std::string_view source, const Args&... args)
{
    [[maybe_unused]] std::array<std::string, sizeof...(Args)> storage;
    [[maybe_unused]] std::size_t i = 0;
    const std::array<Localizer::Arg, sizeof...(Args)> list{detail::qtrArg(storage[i++], args)...};
    return qstr(Localizer::translateArgs(source, list));
}

// Qt code's form of Localizer::translatePlural: "{0}" is count, "{1}", ... the further arguments.
template <typename... Args>
[[nodiscard]] QString qtrPlural(std::string_view source, qint64 count, const Args&... args)
{
    [[maybe_unused]] std::array<std::string, sizeof...(Args)> storage;
    [[maybe_unused]] std::size_t i = 0;
    const std::array<Localizer::Arg, sizeof...(Args)> list{detail::qtrArg(storage[i++], args)...};
    return qstr(Localizer::translatePluralArgs(source, count, list));
}

// The localiser for QML: Lang.translate("Sozlamalar"), Lang.translate("{0} bilan o'ynash", [name]),
// Lang.translatePlural("Qurbonlik: {0} piyoda", n). A binding that calls them depends on revision,
// so it re-renders as soon as the language changes.
class Lang : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(QString language READ language WRITE setLanguage NOTIFY languageChanged)
    Q_PROPERTY(int revision READ revision NOTIFY languageChanged)
    Q_PROPERTY(QStringList languages READ languages CONSTANT)

public:
    // Over the given settings; engine is the QML engine whose bindings this instance refreshes.
    // Not default-constructible, so that QML makes its instances through create().
    Lang(std::unique_ptr<Settings> settings, QQmlEngine* engine, QObject* parent = nullptr);
    ~Lang() override;

    // One instance per QML engine, over the application's settings; all follow the one stored choice.
    static Lang* create(QQmlEngine* engine, QJSEngine* scriptEngine);

    // The raw text of the current language: "uz", "ru" or "en".
    [[nodiscard]] QString language() const;
    // Stores a raw text; anything but "uz", "ru" and "en" is ignored.
    void setLanguage(const QString& raw);
    // Changes whenever the language does.
    [[nodiscard]] int revision() const;
    // Raw texts of all languages, in display order.
    [[nodiscard]] QStringList languages() const;

    Q_INVOKABLE QString translate(const QString& text, const QVariantList& args = {}) const;
    Q_INVOKABLE QString translatePlural(const QString& text, qint64 count,
                                                      const QVariantList& args = {}) const;
    // The language's own name ("Русский") and label ("RU") for a raw text.
    Q_INVOKABLE QString displayName(const QString& raw) const;
    Q_INVOKABLE QString shortLabel(const QString& raw) const;

signals:
    void languageChanged();

private:
    void dependOnRevision() const;
    void refresh();

    std::unique_ptr<Settings> m_settings;
    QPointer<QQmlEngine> m_engine;
};

} // namespace tolvera
