/*
 * Keeps every Appearance in step with one stored mode. setMode does not touch its own cached mode:
 * it writes the setting and raises a process-wide signal, and each instance, the writer included,
 * answers in refresh. There the setting is read again and signals go out only for what differs. A
 * change of the desktop's preference takes the same path.
 */
#include "app/design/symbol_icons.h"
#include "app/design/appearance.h"
#include "app/design/avatar_picture.h"

#include "common/desktop_portal.h"
#include "common/language.h"

namespace tolvera {

namespace {
// Tells every Appearance that the stored mode changed.
class AppearanceSignals : public QObject {
    Q_OBJECT
public:
    static AppearanceSignals& instance()
    {
        static AppearanceSignals notifier;
        return notifier;
    }
signals:
    void changed();
};
} // namespace

Appearance::Appearance(std::unique_ptr<Settings> settings, DesktopPortal* portal, QObject* parent)
    : QObject(parent), m_settings(std::move(settings)), m_portal(portal)
{
    // The portal may be null; the desktop's preference is then unknown and system mode draws
    // light.
    if (portal)
        connect(portal, &DesktopPortal::prefersDarkChanged, this, &Appearance::refresh);
    connect(&AppearanceSignals::instance(), &AppearanceSignals::changed, this, &Appearance::refresh);
    m_mode = storedAppearance(*m_settings);
    m_dark = drawsDark(m_mode, m_portal ? m_portal->prefersDark() : std::nullopt);
}

Appearance::~Appearance() = default;

Appearance* Appearance::create(QQmlEngine* engine, QJSEngine*)
{
    installSymbolProvider(engine);
    // Providers added once images are already loading are not always seen: this one goes in with the first.
    installAvatarPictureProvider(engine);
    return new Appearance(std::make_unique<Settings>(), &DesktopPortal::shared());
}

void Appearance::reloadStored()
{
    emit AppearanceSignals::instance().changed();
}

QString Appearance::mode() const
{
    return rawValue(m_mode);
}

void Appearance::setMode(const QString& raw)
{
    const auto mode = appearanceModeFromRaw(raw);
    if (!mode)
        return;
    // The write comes before the signal, because refresh reads the setting back and would
    // otherwise find the old mode.
    storeAppearance(*m_settings, *mode);
    emit AppearanceSignals::instance().changed();
}

QStringList Appearance::modes() const
{
    QStringList out;
    for (const AppearanceMode mode : allAppearanceModes)
        out.push_back(rawValue(mode));
    return out;
}

QString Appearance::title(const QString& raw) const
{
    // An unknown text falls back to system, so "blue" gets the title of system mode. The tolvera::
    // prefix is needed because the member titleSource hides the free function.
    return qtr(tolvera::titleSource(appearanceModeFromRaw(raw).value_or(AppearanceMode::system)));
}

QString Appearance::titleSource(const QString& raw) const
{
    return QString::fromUtf8(tolvera::titleSource(appearanceModeFromRaw(raw).value_or(AppearanceMode::system)));
}

QString Appearance::systemImage(const QString& raw) const
{
    return tolvera::systemImage(appearanceModeFromRaw(raw).value_or(AppearanceMode::system));
}

void Appearance::refresh()
{
    const AppearanceMode mode = storedAppearance(*m_settings);
    const bool dark = drawsDark(mode, m_portal ? m_portal->prefersDark() : std::nullopt);
    // Mode and darkness are compared separately: going from system to dark on a dark desktop emits
    // modeChanged but not darkChanged.
    if (mode != m_mode) {
        m_mode = mode;
        emit modeChanged();
    }
    if (dark != m_dark) {
        m_dark = dark;
        emit darkChanged();
    }
}

} // namespace tolvera

#include "appearance.moc"

#include "moc_appearance.cpp"
