/*
 * Ties the stored language choice to the localiser and to Qt's translation machinery. Texts asked
 * for through Lang, and catalogue texts asked for through qsTr() or tr(), come from Localizer. A
 * change takes effect in loadAppLanguage, which sets the localiser, swaps Qt's catalogues, raises
 * the revision and then signals every Lang to refresh its bindings and engine. The revision and
 * the signal object are shared by the whole process.
 */
#include "common/language.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QMetaProperty>
#include <QQmlEngine>
#include <QTranslator>

#include <atomic>
#include <cmath>
#include <mutex>
#include <vector>

namespace tolvera {

namespace {

const QString storageKey = qstr(appLanguageStorageKey);

// Tells every Lang, whichever engine it serves, that the stored choice changed.
class LanguageSignals : public QObject {
    Q_OBJECT
public:
    static LanguageSignals& instance()
    {
        static LanguageSignals notifier;
        return notifier;
    }

signals:
    void changed();
};

// qsTr() and tr() through the localiser, so that an engine's retranslate() refreshes plain
// bindings too. Only catalogue texts are answered: Qt's own English texts stay as they are.
class LocalizerTranslator final : public QTranslator {
public:
    using QTranslator::QTranslator;

    // The source text alone is the key; context and disambiguation are ignored. A null string
    // tells Qt to ask the next translator. n is negative when the caller gave no count, which
    // picks the plain lookup.
    QString translate(const char*, const char* sourceText, const char*, int n) const override
    {
        if (!sourceText)
            return {};
        const std::string_view source(sourceText);
        if (!Localizer::catalogueValue(source))
            return {};
        return qstr(n >= 0 ? Localizer::translatePlural(source, n) : Localizer::lookup(source));
    }

    // No catalogue file is loaded into this translator, so the base class would call it empty
    // although it has answers.
    bool isEmpty() const override { return false; }
};

void installTranslator()
{
    static std::once_flag once;
    // Tested before the once flag, so that a call made before the application object exists does
    // not use up the only installation.
    if (!QCoreApplication::instance())
        return;
    std::call_once(once, [] {
        QCoreApplication::installTranslator(new LocalizerTranslator(QCoreApplication::instance()));
    });
}

// Qt's own texts (the file dialog's buttons and columns) in the interface language, from the
// translations Debian ships with Qt; Qt has none in Uzbek, which keeps them English. Installed after
// ours, they are asked first, but they only know Qt's own contexts.
void installQtTranslations(AppLanguage language)
{
    static std::vector<QTranslator*> installed;
    auto* app = QCoreApplication::instance();
    if (!app)
        return;
    for (QTranslator* translator : installed) {
        QCoreApplication::removeTranslator(translator);
        delete translator;
    }
    installed.clear();
    // The old catalogues are already out, so going from Russian to English drops Qt's Russian
    // texts though nothing new is loaded.
    if (language == AppLanguage::uz || language == AppLanguage::en)
        return;
    const QString folder = QLibraryInfo::path(QLibraryInfo::TranslationsPath);
    const QLocale locale(qstr(localeIdentifier(language)));
    for (const char* catalogue : {"qtbase", "qtdeclarative"}) {
        auto* translator = new QTranslator(app);
        if (translator->load(locale, QString::fromLatin1(catalogue), QStringLiteral("_"), folder)
            && QCoreApplication::installTranslator(translator))
            installed.push_back(translator);
        else
            delete translator;
    }
}

// Placeholder values from QML: numbers print as integers when they are whole.
std::vector<Localizer::Arg> toArgs(const QVariantList& args, std::vector<std::string>& storage)
{
    // Reserved in full so that no push_back moves the strings earlier Args were made from. The
    // caller owns storage and must keep it as long as the list.
    storage.reserve(std::size_t(args.size()));
    std::vector<Localizer::Arg> list;
    list.reserve(std::size_t(args.size()));
    for (const QVariant& value : args) {
        switch (value.typeId()) {
        case QMetaType::Int:
        case QMetaType::Long:
        case QMetaType::LongLong:
        case QMetaType::Short:
            list.emplace_back(value.toLongLong());
            break;
        case QMetaType::UInt:
        case QMetaType::ULong:
        case QMetaType::ULongLong:
        case QMetaType::UShort:
            list.emplace_back(value.toULongLong());
            break;
        case QMetaType::Double:
        case QMetaType::Float: {
            const double number = value.toDouble();
            // 2.0 goes in as the integer 2, 2.5 stays a double. The bound lies just under 2^53, up
            // to which a double holds whole numbers exactly, and it keeps the cast in range.
            if (std::isfinite(number) && std::trunc(number) == number && std::fabs(number) < 9.0e15)
                list.emplace_back(static_cast<std::int64_t>(number));
            else
                list.emplace_back(number);
            break;
        }
        case QMetaType::Bool:
            list.emplace_back(value.toBool());
            break;
        default:
            storage.push_back(stdstr(value.toString()));
            list.emplace_back(storage.back());
            break;
        }
    }
    return list;
}

std::atomic<int> revisionCounter{0};

} // namespace

AppLanguage systemPreferredLanguage()
{
    std::vector<std::string> tags;
    for (const QString& tag : QLocale::system().uiLanguages())
        tags.push_back(stdstr(tag));
    return preferredAppLanguage(tags);
}

AppLanguage currentAppLanguage(const Settings& settings)
{
    const std::optional<QString> stored = settings.text(storageKey);
    const std::string raw = stored ? stdstr(*stored) : std::string();
    // The view points into raw, which therefore lives until the call is over. A missing key goes
    // in as nullopt, distinct from an empty text.
    return appLanguageFrom(stored ? std::optional<std::string_view>(raw) : std::nullopt, systemPreferredLanguage());
}

void setCurrentAppLanguage(Settings& settings, AppLanguage language)
{
    // For this key setText ends in loadAppLanguage, by way of Settings::written, so the new
    // language is already live when it returns.
    settings.setText(storageKey, qstr(rawValue(language)));
    settings.sync();
}

void loadAppLanguage(const Settings& settings)
{
    installTranslator();
    const AppLanguage language = currentAppLanguage(settings);
    // Storing the same language again stops here, with no signal and no retranslation.
    if (Localizer::language() != language) {
        Localizer::setLanguage(language);
        installQtTranslations(language);
        // Raised before the signal, so that bindings re-run by it read both the new language and a
        // new revision.
        ++revisionCounter;
        emit LanguageSignals::instance().changed();
    }
}

QMetaObject::Connection onAppLanguageChanged(QObject* context, std::function<void()> changed)
{
    return QObject::connect(&LanguageSignals::instance(), &LanguageSignals::changed, context, std::move(changed));
}

Lang::Lang(std::unique_ptr<Settings> settings, QQmlEngine* engine, QObject* parent)
    : QObject(parent), m_settings(std::move(settings)), m_engine(engine)
{
    // Loaded before connecting: a change found here refreshes the Lang objects made earlier, not
    // this one, which has no bindings yet.
    loadAppLanguage(*m_settings);
    connect(&LanguageSignals::instance(), &LanguageSignals::changed, this, &Lang::refresh);
}

Lang::~Lang() = default;

Lang* Lang::create(QQmlEngine* engine, QJSEngine*)
{
    return new Lang(std::make_unique<Settings>(), engine);
}

QString Lang::language() const
{
    return qstr(rawValue(Localizer::language()));
}

void Lang::setLanguage(const QString& raw)
{
    // Nothing is emitted here: the change comes back through the store and the shared signal, to
    // this object as to the others.
    if (const auto language = appLanguageFromRaw(stdstr(raw)))
        setCurrentAppLanguage(*m_settings, *language);
}

int Lang::revision() const
{
    return revisionCounter.load();
}

QStringList Lang::languages() const
{
    QStringList raws;
    for (const AppLanguage language : allAppLanguages)
        raws.append(qstr(rawValue(language)));
    return raws;
}

QString Lang::translate(const QString& text, const QVariantList& args) const
{
    dependOnRevision();
    std::vector<std::string> storage;
    const std::vector<Localizer::Arg> list = toArgs(args, storage);
    return qstr(Localizer::translateArgs(stdstr(text), list));
}

QString Lang::translatePlural(const QString& text, qint64 count, const QVariantList& args) const
{
    dependOnRevision();
    std::vector<std::string> storage;
    const std::vector<Localizer::Arg> list = toArgs(args, storage);
    return qstr(Localizer::translatePluralArgs(stdstr(text), count, list));
}

QString Lang::displayName(const QString& raw) const
{
    const auto language = appLanguageFromRaw(stdstr(raw));
    return language ? qstr(tolvera::displayName(*language)) : QString();
}

QString Lang::shortLabel(const QString& raw) const
{
    const auto language = appLanguageFromRaw(stdstr(raw));
    return language ? qstr(tolvera::shortLabel(*language)) : QString();
}

void Lang::dependOnRevision() const
{
    // A binding that calls translate() re-runs when revision changes, as if it had read it.
    if (m_engine) {
        static const QMetaProperty revisionProperty =
            staticMetaObject.property(staticMetaObject.indexOfProperty("revision"));
        // The cast only meets the engine's signature. The captured property's notify signal is
        // languageChanged, which refresh() emits.
        m_engine->captureProperty(const_cast<Lang*>(this), revisionProperty);
    }
}

void Lang::refresh()
{
    // The signal re-runs bindings that captured revision; retranslate() covers those using qsTr().
    // The engine pointer is null when none was given or it has been destroyed.
    emit languageChanged();
    if (m_engine)
        m_engine->retranslate();
}

} // namespace tolvera

#include "language.moc"

#include "moc_language.cpp"
