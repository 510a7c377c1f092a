/*
 * Puts the app's preferences behind getters that read the stored settings each time and setters
 * that write, sync and then emit changed(). The two move switches also update the preview board.
 * The engine credit takes another path: it uses the attached service's status text once that is
 * ready, and otherwise a name asked once from the external engine, whose answer arrives later
 * through engineCreditChanged.
 */
#include "app/settings/settings_controller.h"

#include "board/board_theme.h"
#include "board/piece_theme.h"
#include "board/theme_settings.h"
#include "common/language.h"
#include "common/settings.h"
#include "content/puzzle_library.h"
#include "app/engineservice/engine_service.h"

namespace tolvera {

const QString SettingsController::soundsEnabledKey = QStringLiteral("sounds.enabled");
const QString SettingsController::engineSourceUrlKey = QStringLiteral("engine.sourceUrl");

namespace {
// Debian's published source of the stockfish package the app runs.
const QString defaultEngineSourceUrl = QStringLiteral("https://sources.debian.org/src/stockfish/");
} // namespace

SettingsController::SettingsController(QObject* parent) : SettingsController(std::make_unique<Settings>(), parent) {}

SettingsController::SettingsController(std::unique_ptr<Settings> settings, QObject* parent)
    : QObject(parent), m_settings(std::move(settings))
{
    const ThemeSettings themes(*m_settings);
    // The preview starts with the stored switches and belongs to this object as its child.
    m_preview = new BoardModel(Game(), themes.showsLegalMoves(), themes.premoveEnabled(), this);
}

SettingsController::~SettingsController()
{
    if (m_engineProbe) {
        // Disconnected first, because waitForFinished() can emit the probe's signals and the
        // handlers would then run on a controller that is being destroyed. The wait is limited to
        // one second.
        m_engineProbe->disconnect(this);
        m_engineProbe->kill();
        m_engineProbe->waitForFinished(1000);
    }
}

QString SettingsController::boardTheme() const
{
    return ThemeSettings(*m_settings).boardTheme().id;
}

void SettingsController::setBoardTheme(const QString& id)
{
    const auto theme = BoardTheme::find(id);
    // An unknown id changes nothing and emits nothing, so the stored theme stays.
    if (!theme)
        return;
    ThemeSettings(*m_settings).setBoardTheme(*theme);
    m_settings->sync();
    emit changed();
}

QString SettingsController::pieceTheme() const
{
    return ThemeSettings(*m_settings).pieceTheme().id;
}

void SettingsController::setPieceTheme(const QString& id)
{
    const auto theme = PieceTheme::find(id);
    if (!theme)
        return;
    ThemeSettings(*m_settings).setPieceTheme(*theme);
    m_settings->sync();
    emit changed();
}

bool SettingsController::soundsEnabled() const
{
    return m_settings->boolean(soundsEnabledKey, true);
}

void SettingsController::setSoundsEnabled(bool enabled)
{
    m_settings->setBoolean(soundsEnabledKey, enabled);
    m_settings->sync();
    emit changed();
}

bool SettingsController::premoveEnabled() const
{
    return ThemeSettings(*m_settings).premoveEnabled();
}

void SettingsController::setPremoveEnabled(bool enabled)
{
    ThemeSettings(*m_settings).setPremoveEnabled(enabled);
    m_settings->sync();
    // The preview was given this switch when it was built, so a later change has to be passed on
    // here.
    m_preview->setPremoveEnabled(enabled);
    emit changed();
}

bool SettingsController::showsLegalMoves() const
{
    return ThemeSettings(*m_settings).showsLegalMoves();
}

void SettingsController::setShowsLegalMoves(bool shows)
{
    ThemeSettings(*m_settings).setShowsLegalMoves(shows);
    m_settings->sync();
    m_preview->setShowsLegalMoves(shows);
    emit changed();
}

QStringList SettingsController::pieceSetIds() const
{
    QStringList ids;
    for (const PieceTheme& set : PieceTheme::all())
        ids.push_back(set.id);
    return ids;
}

void SettingsController::setEngineService(EngineService* service)
{
    // Setting the same service again is silent. A null service is allowed and detaches the current
    // one, after which the credit is empty.
    if (m_engineService == service)
        return;
    if (m_engineService)
        m_engineService->disconnect(this);
    m_engineService = service;
    if (service)
        connect(service, &EngineService::statusChanged, this, &SettingsController::engineCreditChanged);
    emit engineCreditChanged();
}

QString SettingsController::engineCredit()
{
    if (!m_engineService)
        return {};
    if (const EngineStatus status = m_engineService->status(); status.kind == EngineStatus::Kind::ready)
        return qtr("Dvigatel: {0} (GPLv3)", status.text);
    // Before an engine runs, the external one is asked for its name, and only where the credit is
    // shown: the game screen's settings share this controller and never show it.
    if (!m_engineAsked) {
        // Set before asking, so the repeated reads that engineCreditChanged causes do not start a
        // second process.
        m_engineAsked = true;
        askEngineName();
    }
    // A fallback name is set within askEngineName() and shows in this same call. With an external
    // engine the first result is normally empty, and the text follows when the probe has answered.
    return m_engineName.isEmpty() ? QString() : qtr("Dvigatel: {0} (GPLv3)", m_engineName);
}

QString SettingsController::puzzleCredit() const
{
    return PuzzleLibrary::credit();
}

QString SettingsController::artworkCredit() const
{
    // One literal, so that the catalogue check sees the whole text.
    // clang-format off
    return qtr("Figuralar, taxtalar va ovozlar: pychess mualliflari (GPL-3+), Colin M. L. Burnett (CC BY-SA 3.0). Shriftlar: Nunito, Inter (SIL OFL 1.1). Belgilar: Phosphor (MIT).");
    // clang-format on
}

QString SettingsController::engineSourceUrl() const
{
    const QString stored = m_settings->text(engineSourceUrlKey, QString()).trimmed();
    return stored.startsWith(u"https://") ? stored : defaultEngineSourceUrl;
}

QString SettingsController::pieceSetName(const QString& id) const
{
    const auto set = PieceTheme::find(id);
    return set ? set->displayName() : QString();
}

QString SettingsController::pieceSetCredit(const QString& id) const
{
    const auto set = PieceTheme::find(id);
    const QString credit = set ? set->attribution() : QString();
    // An unknown id and a set without an attribution both end up with this text.
    return credit.isEmpty() ? qtr("Original to'plam") : credit;
}

QString SettingsController::boardThemeName(const QString& id) const
{
    const auto theme = BoardTheme::find(id);
    return theme ? theme->displayName() : QString();
}

void SettingsController::askEngineName()
{
    // Needs a service; engineCredit(), the caller, returns early without one.
    const auto executable = m_engineService->externalEnginePath();
    if (!executable) {
        m_engineName = m_engineService->fallbackEngineName();
        return;
    }
    auto* probe = new QProcess(this);
    m_engineProbe = probe;
    connect(probe, &QProcess::readyReadStandardOutput, this, [this, probe] {
        // Output arrives in pieces, so only complete lines are read; an unfinished one stays
        // buffered until the next signal.
        while (probe->canReadLine()) {
            const QString line = QString::fromUtf8(probe->readLine()).trimmed();
            if (line.startsWith(u"id name ")) {
                // The prefix "id name " is 8 characters long, so "id name Foo 1" leaves "Foo 1".
                m_engineName = line.mid(8).trimmed();
                emit engineCreditChanged();
            }
        }
    });
    connect(probe, &QProcess::finished, probe, &QObject::deleteLater);
    connect(probe, &QProcess::errorOccurred, this, [this, probe](QProcess::ProcessError error) {
        // A process that fails to start does not emit finished, so the probe is released here
        // instead. The service is checked again because it may have been detached since the start.
        if (error == QProcess::FailedToStart) {
            m_engineName = m_engineService ? m_engineService->fallbackEngineName() : QString();
            emit engineCreditChanged();
            probe->deleteLater();
        }
    });
    probe->start(*executable, {});
    // start() returns before the process runs; QProcess buffers these commands until it does. The
    // closing quit lets the engine exit by itself, which leads to finished and the deletion of the
    // probe.
    probe->write("uci\nquit\n");
}

} // namespace tolvera

#include "moc_settings_controller.cpp"
