/*
 * Plays short board sounds from WAV files. A request first checks the stored setting, then waits
 * out any delay on the clock, and finally takes a player from a pool kept per effect. The pool is
 * filled through the loader, ahead of time by preload or at the first play of an effect. Pool and
 * rotation counters are shared by all these paths without a lock.
 */
#include "board_sounds.h"

#include "common/clock.h"
#include "common/settings.h"

#include <QFile>
#include <QSoundEffect>

#include <cmath>

namespace tolvera {

namespace {

class SoundEffectPlayer final : public SoundPlayer {
public:
    explicit SoundEffectPlayer(const QUrl& source)
    {
        // Loading starts here, so the first play does not wait for decoding.
        m_effect.setSource(source);
    }
    void playFromStart() override
    {
        // QSoundEffect has no seek: stopping rewinds, and a player still sounding is cut off.
        m_effect.stop();
        m_effect.play();
    }
    [[nodiscard]] bool isLoading() const override { return m_effect.status() == QSoundEffect::Loading; }

private:
    QSoundEffect m_effect;
};

// A WAV file starts with "RIFF", a four-byte size and then "WAVE" at offset 8. The size is not
// checked, and a file shorter than 12 bytes fails.
bool looksLikeWav(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    const QByteArray header = file.read(12);
    return header.size() == 12 && header.startsWith("RIFF") && header.mid(8, 4) == "WAVE";
}

} // namespace

std::optional<QUrl> soundEffectUrl(SoundEffect effect, const QString& folder)
{
    const QString path = folder + u'/' + soundEffectName(effect) + QStringLiteral(".wav");
    if (!QFile::exists(path))
        return std::nullopt;
    // QFile takes ":/sounds/x.wav", but a QUrl needs the scheme: "qrc:/sounds/x.wav".
    if (path.startsWith(u':'))
        return QUrl(QStringLiteral("qrc") + path);
    return QUrl::fromLocalFile(path);
}

ResourceSoundLoader::ResourceSoundLoader(QString folder) : m_folder(std::move(folder)) {}

std::vector<std::unique_ptr<SoundPlayer>> ResourceSoundLoader::load(SoundEffect effect)
{
    std::vector<std::unique_ptr<SoundPlayer>> players;
    const std::optional<QUrl> url = soundEffectUrl(effect, m_folder);
    if (!url)
        return players;
    // Turns the URL back into a path QFile can open: the path "/sounds/x.wav" gets its colon back.
    const QString path = url->isLocalFile() ? url->toLocalFile() : u':' + url->path();
    if (!looksLikeWav(path))
        return players;
    for (int i = 0; i < playersPerEffect; ++i)
        players.push_back(std::make_unique<SoundEffectPlayer>(*url));
    return players;
}

const QString BoardSounds::enabledKey = QStringLiteral("sounds.enabled");

BoardSounds::BoardSounds(std::unique_ptr<SoundLoader> loader, Clock& clock, Settings& settings, QObject* parent)
    : QObject(parent), m_loader(std::move(loader)), m_clock(clock), m_settings(settings)
{
}

BoardSounds::~BoardSounds() = default;

bool BoardSounds::isEnabled() const
{
    return m_settings.boolean(enabledKey, true);
}

void BoardSounds::setEnabled(bool enabled)
{
    m_settings.setBoolean(enabledKey, enabled);
}

void BoardSounds::play(SoundEffect effect, double delay)
{
    if (!isEnabled())
        return;
    // Seconds become whole milliseconds, so 0.28 waits 280 ms. The callback passes 0 and so plays
    // instead of scheduling again.
    if (delay > 0) {
        // Tied to this object: a board sound never outlives its player. The setting is read again
        // when the delay is over.
        const auto ms = Millis(std::llround(delay * 1000));
        m_clock.singleShot(ms, this, [this, effect] { play(effect, 0); });
        return;
    }
    if (SoundPlayer* player = nextPlayer(effect))
        player->playFromStart();
}

void BoardSounds::play(BoardEvent event, std::optional<SoundEffect> accent)
{
    play(soundEffectFor(event));
    if (accent)
        play(*accent, accentDelay);
}

void BoardSounds::handle(BoardEvent event)
{
    play(soundEffectFor(event), event == BoardEvent::gameOver ? gameOverDelay : 0.0);
}

void BoardSounds::preload()
{
    // Even the first load is queued, so no file is read inside this call. With this object as
    // context, a pending step is dropped if the object is destroyed.
    QMetaObject::invokeMethod(this, [this] { preloadFrom(0); }, Qt::QueuedConnection);
}

void BoardSounds::preloadFrom(std::size_t index)
{
    if (index >= allSoundEffects.size())
        return;
    const SoundEffect effect = allSoundEffects[index];
    // An effect that was played before its turn already has an entry and keeps its players.
    if (!m_pool.contains(effect))
        m_pool.emplace(effect, m_loader->load(effect));
    // One file per turn keeps the window responsive while the files load.
    QMetaObject::invokeMethod(this, [this, index] { preloadFrom(index + 1); }, Qt::QueuedConnection);
}

SoundPlayer* BoardSounds::nextPlayer(SoundEffect effect)
{
    auto it = m_pool.find(effect);
    // An effect that preloading has not reached is loaded here, within the play call.
    if (it == m_pool.end())
        it = m_pool.emplace(effect, m_loader->load(effect)).first;
    auto& players = it->second;
    if (players.empty())
        return nullptr;
    // Players take turns, starting at 0. With three players the fourth call computes 3 % 3 = 0 and
    // reuses the first one, cutting it off if it still sounds.
    std::size_t& next = m_next[effect];
    const std::size_t i = next % players.size();
    next = i + 1;
    return players[i].get();
}

namespace BoardFeedbackHub {

const std::shared_ptr<BoardSounds>& sounds()
{
    // Deliberately never destroyed: the players must not be torn down after the application object.
    static auto* settings = new Settings();
    static auto* instance = new std::shared_ptr<BoardSounds>(
        std::make_shared<BoardSounds>(std::make_unique<ResourceSoundLoader>(), Clock::system(), *settings));
    return *instance;
}

std::shared_ptr<BoardFeedback> shared()
{
    // BoardModel holds its feedback weakly, so the lasting owner inside sounds() keeps this object
    // alive for it.
    return sounds();
}

} // namespace BoardFeedbackHub

} // namespace tolvera

#include "moc_board_sounds.cpp"
