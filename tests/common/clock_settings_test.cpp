/*
 * Drives a clock by hand and round-trips a settings file. In the clock tests time moves only
 * inside advance(), so timers and coroutine sleeps come due there and the checks follow at once,
 * with no event loop. The settings tests write a file in a temporary directory and open it again,
 * whole or damaged. StorageNotice is shared by the process, so it is reset before each Settings
 * object whose notice is checked.
 */
#include "common/settings.h"
#include "common/storage_notice.h"
#include "support/virtual_clock.h"

#include <QCoreApplication>
#include <QCoroTask>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace tolvera;
using namespace std::chrono_literals;

TEST(VirtualClock, FiresTimersInDeadlineOrderAndRepeats)
{
    test::VirtualClock clock;
    QObject owner;
    std::vector<int> fired;
    clock.singleShot(300ms, &owner, [&] { fired.push_back(300); });
    clock.singleShot(100ms, &owner, [&] { fired.push_back(100); });
    ClockTimer* tick = clock.createTimer(&owner);
    int ticks = 0;
    QObject::connect(tick, &ClockTimer::timeout, [&] { ++ticks; });
    tick->start(100ms);

    // One step crosses two deadlines of the repeating timer, 100 and 200 ms, so it must tick
    // twice; the 300 ms shot is still 50 ms away.
    clock.advance(250ms);
    EXPECT_EQ(fired, std::vector<int>{100});
    EXPECT_EQ(ticks, 2);
    clock.advance(50ms);
    EXPECT_EQ(fired, (std::vector<int>{100, 300}));
    EXPECT_EQ(clock.now(), 300ms);
}

TEST(VirtualClock, SingleShotIsDroppedWithItsContext)
{
    test::VirtualClock clock;
    bool fired = false;
    {
        QObject context;
        clock.singleShot(10ms, &context, [&] { fired = true; });
    }
    // The context died before the 10 ms deadline, so its timer must neither fire nor count as
    // active.
    clock.advance(20ms);
    EXPECT_FALSE(fired);
    EXPECT_EQ(clock.activeTimerCount(), 0);
}

TEST(VirtualClock, SleepResumesACoroutine)
{
    test::VirtualClock clock;
    bool resumed = false;
    auto task = [&]() -> QCoro::Task<void> {
        co_await clock.sleep(1500ms);
        resumed = true;
    }();
    // One millisecond short of 1500, so the two steps pin the wake-up exactly and show that
    // separate advances add up.
    clock.advance(1499ms);
    EXPECT_FALSE(resumed);
    clock.advance(1ms);
    EXPECT_TRUE(resumed);
}

TEST(Settings, BooleansStoredAsTextReadBack)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("settings.ini");
    {
        Settings settings(path);
        settings.setBoolean("sounds.enabled", false);
        settings.setText("tolvera.lang", "ru");
        settings.setInteger("count", 42);
        settings.sync();
    }
    Settings settings(path);
    EXPECT_EQ(settings.boolean("sounds.enabled"), false);
    EXPECT_EQ(settings.text("tolvera.lang"), "ru");
    EXPECT_EQ(settings.integer("count"), 42);
    EXPECT_EQ(settings.boolean("missing"), std::nullopt);
    EXPECT_TRUE(settings.boolean("missing", true));

    // Case is ignored, and a word that is no boolean gives nullopt, like a missing key.
    settings.setText("hand", "TRUE");
    EXPECT_EQ(settings.boolean("hand"), true);
    settings.setText("hand", "maybe");
    EXPECT_EQ(settings.boolean("hand"), std::nullopt);
}

// A damaged settings file is copied aside when it is first read, the player is told, and only the
// choices that could be read stay; the noise is not carried into the new file.
TEST(Settings, ADamagedFileIsKeptAsideAndItsReadableChoicesStay)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("settings.ini");
    // The noise line holds an equals sign and could pass for a key; the line after it has none.
    const QByteArray damaged = "[General]\nwelcome.answer=guest\n\x01\x02noise \xff=junk\nno equals sign here\n";
    {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(damaged);
    }
    StorageNotice::shared().reset();
    Settings settings(path);
    QFile aside(path + ".unreadable");
    ASSERT_TRUE(aside.open(QIODevice::ReadOnly));
    EXPECT_EQ(aside.readAll(), damaged);
    EXPECT_TRUE(StorageNotice::shared().text().contains(path + ".unreadable"));
    EXPECT_EQ(settings.text("welcome.answer"), "guest");
    EXPECT_EQ(QSettings(path, QSettings::IniFormat).allKeys(), QStringList{"welcome.answer"});

    // A sound file is left alone and nothing is said.
    StorageNotice::shared().reset();
    const QString sound = dir.filePath("sound.ini");
    // Copied while settings is still open, so the cleaned file must already be on disk; a copy of
    // the damaged bytes would raise the notice again.
    QFile::copy(path, sound);
    EXPECT_EQ(Settings(sound).text("welcome.answer"), "guest");
    EXPECT_TRUE(StorageNotice::shared().text().isEmpty());
    EXPECT_FALSE(QFile::exists(sound + ".unreadable"));
}
