#pragma once

#include "board/board_feedback.h"

#include <QObject>
#include <QString>
#include <QUrl>

#include <map>
#include <memory>
#include <optional>
#include <vector>

namespace tolvera {

class Clock;
class Settings;

// One prepared player of a sound; playing always starts from the beginning.
class SoundPlayer {
public:
    virtual ~SoundPlayer() = default;
    virtual void playFromStart() = 0;
    // Still decoding its file in the background.
    [[nodiscard]] virtual bool isLoading() const { return false; }
};

// Makes the players of one effect. An empty list leaves the effect silent.
class SoundLoader {
public:
    virtual ~SoundLoader() = default;
    [[nodiscard]] virtual std::vector<std::unique_ptr<SoundPlayer>> load(SoundEffect effect) = 0;
};

// The effect's WAV file in the board resources, when the resources hold it.
[[nodiscard]] std::optional<QUrl> soundEffectUrl(SoundEffect effect, const QString& folder = QStringLiteral(":/sounds"));

// Loads the resource WAV files into QSoundEffect players, three per effect so that quick repeated
// moves overlap. Without an audio device the players simply stay silent.
class ResourceSoundLoader final : public SoundLoader {
public:
    static constexpr int playersPerEffect = 3;

    explicit ResourceSoundLoader(QString folder = QStringLiteral(":/sounds"));
    [[nodiscard]] std::vector<std::unique_ptr<SoundPlayer>> load(SoundEffect effect) override;

private:
    QString m_folder;
};

// Turns board events into short sounds. Main thread only.
class BoardSounds final : public QObject, public BoardFeedback {
    Q_OBJECT
public:
    static constexpr double gameOverDelay = 0.28;
    static constexpr double accentDelay = 0.1;

    // settings must outlive this object.
    BoardSounds(std::unique_ptr<SoundLoader> loader, Clock& clock, Settings& settings, QObject* parent = nullptr);
    ~BoardSounds() override;

    static const QString enabledKey;
    [[nodiscard]] bool isEnabled() const;
    void setEnabled(bool enabled);

    // Plays the effect after delay seconds, unless sounds are off by then.
    void play(SoundEffect effect, double delay = 0);
    // The event's effect now and the accent (if any) a moment later, as a replayed move sounds.
    void play(BoardEvent event, std::optional<SoundEffect> accent);
    // gameOver waits so that it follows the sound of the move that ended the game.
    void handle(BoardEvent event) override;
    // Loads every effect not yet loaded, one per turn of the event loop, and returns at once.
    void preload();

private:
    SoundPlayer* nextPlayer(SoundEffect effect);
    void preloadFrom(std::size_t index);

    std::unique_ptr<SoundLoader> m_loader;
    Clock& m_clock;
    Settings& m_settings;
    // An entry, even an empty one, means the effect was loaded and is never loaded again.
    std::map<SoundEffect, std::vector<std::unique_ptr<SoundPlayer>>> m_pool;
    std::map<SoundEffect, std::size_t> m_next;
};

// The shared instances the screens install; created on first use on the main thread and kept for
// the whole run.
namespace BoardFeedbackHub {
[[nodiscard]] const std::shared_ptr<BoardSounds>& sounds();
[[nodiscard]] std::shared_ptr<BoardFeedback> shared();
} // namespace BoardFeedbackHub

} // namespace tolvera
