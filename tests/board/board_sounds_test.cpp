/*
 * Checks which sound a board event plays, when it plays and on which player. A fake loader hands
 * out fake players that write to a shared log, so a test compares that log with the effects it
 * expects, in order. Delayed sounds run on a virtual clock and come due only when a test advances
 * it. The tests of the resource loader use real files instead, written to a temporary folder or
 * built into the program, and keep the event loop turning while decoders work.
 */
#include "board/board_sounds.h"
#include "common/settings.h"
#include "support/virtual_clock.h"

#include <QCoreApplication>
#include <QDataStream>
#include <QDeadlineTimer>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <algorithm>

using namespace tolvera;
using namespace std::chrono_literals;

namespace {

// One log entry. The player number is the position in the vector the loader returned, which makes
// rotation visible; the defaulted comparison lets a whole log be checked at once.
struct Played {
    SoundEffect effect;
    int player;
    bool operator==(const Played&) const = default;
};

class FakePlayer final : public SoundPlayer {
public:
    FakePlayer(std::vector<Played>& log, SoundEffect effect, int index) : m_log(log), m_effect(effect), m_index(index) {}
    void playFromStart() override { m_log.push_back({m_effect, m_index}); }

private:
    // Only a reference: the log belongs to the fixture and has to outlive each player.
    std::vector<Played>& m_log;
    SoundEffect m_effect;
    int m_index;
};

class FakeLoader final : public SoundLoader {
public:
    FakeLoader(std::vector<Played>& log, std::vector<SoundEffect>& loads) : m_log(log), m_loads(loads) {}
    std::vector<std::unique_ptr<SoundPlayer>> load(SoundEffect effect) override
    {
        // Logged before the check for a missing effect, so a load that yields nothing counts as an
        // attempt too.
        m_loads.push_back(effect);
        std::vector<std::unique_ptr<SoundPlayer>> players;
        if (effect == missing)
            return players;
        for (int i = 0; i < 3; ++i)
            players.push_back(std::make_unique<FakePlayer>(m_log, effect, i));
        return players;
    }
    // While empty it equals no effect, so loads succeed until a test names one.
    std::optional<SoundEffect> missing;

private:
    std::vector<Played>& m_log;
    std::vector<SoundEffect>& m_loads;
};

class BoardSoundsTest : public ::testing::Test {
protected:
    BoardSoundsTest() : settings(dir.filePath("settings.ini"))
    {
        auto fake = std::make_unique<FakeLoader>(played, loads);
        // BoardSounds takes ownership of the loader on the next line; this plain pointer lets a
        // test change the fake afterwards and is valid only while sounds lives.
        loader = fake.get();
        sounds = std::make_unique<BoardSounds>(std::move(fake), clock, settings);
    }

    // The order matters: settings needs the folder's path when it is constructed, and sounds,
    // declared last, is destroyed first, while the clock, settings and logs it works with still
    // exist.
    QTemporaryDir dir;
    Settings settings;
    test::VirtualClock clock;
    std::vector<Played> played;
    std::vector<SoundEffect> loads;
    FakeLoader* loader = nullptr;
    std::unique_ptr<BoardSounds> sounds;
};

TEST_F(BoardSoundsTest, RapidPlaysRotateThroughThreePlayers)
{
    for (int i = 0; i < 4; ++i)
        sounds->play(SoundEffect::move);
    sounds->play(SoundEffect::capture);
    // Four quick moves use players 0, 1, 2 and then 0 again. The capture starts at 0 because each
    // effect rotates on its own.
    EXPECT_EQ(played, (std::vector<Played>{{SoundEffect::move, 0},
                                           {SoundEffect::move, 1},
                                           {SoundEffect::move, 2},
                                           {SoundEffect::move, 0},
                                           {SoundEffect::capture, 0}}));
    // Five plays cost two loads, one for each effect.
    EXPECT_EQ(loads, (std::vector<SoundEffect>{SoundEffect::move, SoundEffect::capture}));
}

TEST_F(BoardSoundsTest, EnabledSettingDecidesAndDisabledPlaysLoadNothing)
{
    settings.setBoolean(BoardSounds::enabledKey, false);
    EXPECT_FALSE(sounds->isEnabled());
    sounds->play(SoundEffect::move);
    sounds->handle(BoardEvent::gameOver);
    // One second is well beyond the game-over delay, so a sound that was only postponed would show
    // up here.
    clock.advance(1s);
    EXPECT_TRUE(played.empty());
    EXPECT_TRUE(loads.empty());

    // Something that is not a boolean counts as on, like no value at all.
    settings.setText(BoardSounds::enabledKey, "loud");
    EXPECT_TRUE(sounds->isEnabled());
    settings.remove(BoardSounds::enabledKey);
    EXPECT_TRUE(sounds->isEnabled());
    sounds->play(SoundEffect::move);
    EXPECT_EQ(played.size(), 1u);
}

TEST_F(BoardSoundsTest, MissingFileSilencesOnlyThatEffectAndIsNotReloaded)
{
    loader->missing = SoundEffect::illegal;
    sounds->handle(BoardEvent::illegal);
    sounds->handle(BoardEvent::illegal);
    sounds->handle(BoardEvent::move);
    EXPECT_EQ(played, (std::vector<Played>{{SoundEffect::move, 0}}));
    // Two illegal moves made one load attempt: an empty result is remembered as well.
    EXPECT_EQ(loads, (std::vector<SoundEffect>{SoundEffect::illegal, SoundEffect::move}));
}

TEST_F(BoardSoundsTest, GameOverFollowsTheMoveSoundAfterItsDelay)
{
    sounds->handle(BoardEvent::capture);
    sounds->handle(BoardEvent::gameOver);
    EXPECT_EQ(played, (std::vector<Played>{{SoundEffect::capture, 0}}));
    // 279 ms is one short of the delay and the next step reaches 280, so the test pins the exact
    // moment.
    clock.advance(279ms);
    EXPECT_EQ(played.size(), 1u);
    clock.advance(1ms);
    EXPECT_EQ(played, (std::vector<Played>{{SoundEffect::capture, 0}, {SoundEffect::gameOver, 0}}));
}

TEST_F(BoardSoundsTest, SwitchingOffDuringTheDelayCancelsTheScheduledSound)
{
    // Read as seconds, 0.1 falls due at 100 ms. The switch comes at 50 ms and the clock then runs
    // on to 150.
    sounds->play(SoundEffect::great, 0.1);
    clock.advance(50ms);
    sounds->setEnabled(false);
    clock.advance(100ms);
    EXPECT_TRUE(played.empty());
}

TEST_F(BoardSoundsTest, AccentSoundsAMomentAfterTheEvent)
{
    sounds->play(BoardEvent::move, SoundEffect::brilliant);
    EXPECT_EQ(played, (std::vector<Played>{{SoundEffect::move, 0}}));
    clock.advance(100ms);
    EXPECT_EQ(played, (std::vector<Played>{{SoundEffect::move, 0}, {SoundEffect::brilliant, 0}}));
}

TEST_F(BoardSoundsTest, ScheduledSoundDiesWithItsPlayer)
{
    sounds->handle(BoardEvent::gameOver);
    sounds.reset();
    clock.advance(1s);
    EXPECT_TRUE(played.empty());
    // The timer itself has to be gone, not just its effect.
    EXPECT_EQ(clock.activeTimerCount(), 0);
}

TEST_F(BoardSoundsTest, PreloadLoadsEachEffectOnceAndYieldsBetween)
{
    // Loads one effect ahead of the preload, which then has to skip it.
    sounds->play(SoundEffect::check);
    sounds->preload();
    EXPECT_EQ(loads.size(), 1u); // returns at once
    QCoreApplication::processEvents();
    EXPECT_LT(loads.size(), 9u); // one file per turn, not all in one go
    // Twenty turns are more than the eight remaining effects need at one file a turn.
    for (int i = 0; i < 20; ++i)
        QCoreApplication::processEvents();
    std::vector<SoundEffect> expected{SoundEffect::check};
    for (SoundEffect e : allSoundEffects)
        if (e != SoundEffect::check)
            expected.push_back(e);
    EXPECT_EQ(loads, expected);
    sounds->play(SoundEffect::move);
    // Still nine: after the preload a play finds its players ready.
    EXPECT_EQ(loads.size(), 9u);
}

TEST(SoundEffect, NamesRoundTripAndOnlyTheNineAreAccepted)
{
    for (SoundEffect e : allSoundEffects)
        EXPECT_EQ(soundEffectFromName(soundEffectName(e)), e);
    EXPECT_EQ(soundEffectName(SoundEffect::gameOver), "gameOver");
    // Names are matched with their case: neither a lower-case o nor a capital M is accepted.
    EXPECT_EQ(soundEffectFromName(u"gameover"), std::nullopt);
    EXPECT_EQ(soundEffectFromName(u"Move"), std::nullopt);
    EXPECT_EQ(soundEffectFromName(u""), std::nullopt);
    EXPECT_EQ(soundEffectFor(BoardEvent::castle), SoundEffect::castle);
    EXPECT_EQ(soundEffectFor(BoardEvent::illegal), SoundEffect::illegal);
}

// A short silent 16-bit mono PCM file.
void writeWav(const QString& path)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    QDataStream out(&file);
    out.setByteOrder(QDataStream::LittleEndian);
    const quint32 samples = 800;
    // 800 samples of 2 bytes make 1600 bytes of data, so the RIFF size below is 36 + 1600 = 1636.
    const quint32 dataSize = samples * 2;
    // Raw writes, because streaming a C string would put its length in front of the text.
    out.writeRawData("RIFF", 4);
    out << quint32(36 + dataSize);
    out.writeRawData("WAVEfmt ", 8);
    // The fields have to agree with each other: 8000 samples a second times 2 bytes gives the byte
    // rate of 16000.
    out << quint32(16) << quint16(1) << quint16(1) << quint32(8000) << quint32(16000) << quint16(2) << quint16(16);
    out.writeRawData("data", 4);
    out << dataSize;
    for (quint32 i = 0; i < samples; ++i)
        out << qint16(0);
}

TEST(ResourceSoundLoader, MakesThreePlayersPerFileAndNoneForMissingOrBrokenFiles)
{
    QTemporaryDir dir;
    writeWav(dir.filePath("move.wav"));
    {
        // The inner scope closes the file, so its text is on disk before the loader reads it.
        QFile broken(dir.filePath("capture.wav"));
        ASSERT_TRUE(broken.open(QIODevice::WriteOnly));
        broken.write("not a sound at all");
    }
    ResourceSoundLoader loader(dir.path());
    EXPECT_TRUE(soundEffectUrl(SoundEffect::move, dir.path()).has_value());
    EXPECT_FALSE(soundEffectUrl(SoundEffect::illegal, dir.path()).has_value());
    // Illegal has no file and capture has one that does not decode; both have to end in an empty
    // vector.
    EXPECT_TRUE(loader.load(SoundEffect::illegal).empty());
    EXPECT_TRUE(loader.load(SoundEffect::capture).empty());

    auto players = loader.load(SoundEffect::move);
    ASSERT_EQ(players.size(), 3u);
    // Without an audio device this must stay silent rather than fail.
    for (auto& player : players)
        player->playFromStart();
    // The decoder runs in the background; let it finish before the players go away.
    QDeadlineTimer deadline(5000);
    while (!deadline.hasExpired()
           && std::any_of(players.begin(), players.end(), [](auto& p) { return p->isLoading(); }))
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    // Tells a finished decoder from a loop that merely ran out of time.
    EXPECT_FALSE(std::any_of(players.begin(), players.end(), [](auto& p) { return p->isLoading(); }));
}

TEST(ResourceSoundLoader, EveryEffectShipsInTheResources)
{
    for (SoundEffect effect : allSoundEffects) {
        const auto url = soundEffectUrl(effect);
        ASSERT_TRUE(url.has_value()) << soundEffectName(effect).toStdString();
        EXPECT_EQ(url->scheme(), "qrc");
        EXPECT_EQ(url->path(), "/sounds/" + soundEffectName(effect) + ".wav");
    }
    EXPECT_FALSE(soundEffectUrl(SoundEffect::move, QStringLiteral(":/no-such-folder")).has_value());

    ResourceSoundLoader loader;
    auto players = loader.load(SoundEffect::castle);
    EXPECT_EQ(players.size(), 3u);
    QDeadlineTimer deadline(5000);
    while (!deadline.hasExpired()
           && std::any_of(players.begin(), players.end(), [](auto& p) { return p->isLoading(); }))
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
}

TEST(BoardFeedbackHub, OneSharedPlayerForTheWholeRun)
{
    const auto& sounds = BoardFeedbackHub::sounds();
    ASSERT_TRUE(sounds);
    EXPECT_EQ(sounds.get(), BoardFeedbackHub::sounds().get());
    // The cast goes to the base class so that both pointers have the same type when compared.
    EXPECT_EQ(BoardFeedbackHub::shared().get(), static_cast<BoardFeedback*>(sounds.get()));
}

} // namespace
