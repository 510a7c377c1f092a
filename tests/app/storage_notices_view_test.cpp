// The screens that make a change tell at once when it does not reach the disk: the result card of
// the game just played and the settings screen, on a private tmpfs that is really full.
#include "app/services/app_services.h"
#include "app/shell/app_shell.h"
#include "common/language.h"
#include "common/settings.h"
#include "common/storage_notice.h"
#include "support/private_tmpfs.h"
#include "support/shell_screens.h"
#include "support/view_harness.h"

#include <QSettings>
#include <QtQml/QQmlExtensionPlugin>

#include <gtest/gtest.h>

Q_IMPORT_QML_PLUGIN(Tolvera_DesignNativePlugin)
Q_IMPORT_QML_PLUGIN(Tolvera_DesignPlugin)
Q_IMPORT_QML_PLUGIN(Tolvera_AppPlugin)

using namespace tolvera;
using test::ViewHarness;

namespace {

constexpr int f2 = 13, f3 = 21, e7 = 52, e5 = 36, g2 = 14, g4 = 30, d8 = 59, h4 = 31;

QString shownText(ViewHarness& harness, const char* name)
{
    QQuickItem* item = harness.findItem(QString::fromLatin1(name));
    return item && item->isVisible() ? item->property("text").toString() : QString();
}

} // namespace

TEST(StorageNoticesViewTest, TheResultCardAndTheSettingsSayWhenASaveFails)
{
    TEST_ON_PRIVATE_TMPFS();
    // Every store of the app on the small disk: the settings, then the saved games.
    const QDir disk(test::privateTmpfs());
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, disk.filePath("config"));
    QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, disk.filePath("config"));
    {
        Settings settings;
        settings.setBoolean(QStringLiteral("tolvera.guestChosen"), true);
        setCurrentAppLanguage(settings, AppLanguage::uz);
    }
    AppServices::install(std::make_unique<Settings>(), disk.filePath("history.json"));
    StorageNotice::shared().reset();

    ViewHarness harness(QSize(1440, 900));
    QQuickItem* view = harness.load(test::shellQml());
    ASSERT_NE(view, nullptr);
    AppShell* shell = view->property("appShell").value<AppShell*>();

    const QString unsavedChoice = qtr("Sozlamalar va o'quv natijalari diskka yozilmadi: disk to'lgan yoki papkaga yozib bo'lmaydi. Ular ilova yopilguncha amal qiladi.");
    shell->select(QStringLiteral("settings"));
    EXPECT_TRUE(harness.waitUntilAtRest());
    EXPECT_EQ(shownText(harness, "settingsStorageNotice"), QString());
    {
        test::DiskFiller full;
        harness.clickNamed(QStringLiteral("swatch-walnut"));
        EXPECT_EQ(shownText(harness, "settingsStorageNotice"), unsavedChoice);
        // The note speaks the language of the moment, also one chosen while the disk is full.
        harness.clickNamed(QStringLiteral("segment-en"));
        EXPECT_EQ(shownText(harness, "settingsStorageNotice"),
                  u"Settings and learning progress were not written to disk: it is full or the folder cannot be written. They hold until the app closes."_qs);
    }
    harness.clickNamed(QStringLiteral("segment-uz"));
    EXPECT_EQ(shownText(harness, "settingsStorageNotice"), QString()) << "a later write that lands clears it";

    // A game on one board ends in mate while the disk is full: its card says it was not saved.
    {
        test::DiskFiller full;
        shell->startGame({{"id", "full-disk"}, {"mode", "local"}, {"minutes", -1}});
        harness.waitUntil([&] { return harness.findItem(QStringLiteral("gameBoard")) != nullptr; });
        QQuickItem* board = harness.findItem(QStringLiteral("gameBoard"));
        ASSERT_NE(board, nullptr);
        for (const auto& [from, to] : {std::pair{f2, f3}, std::pair{e7, e5}, std::pair{g2, g4}, std::pair{d8, h4}}) {
            harness.tapSquare(board, from);
            harness.settle(30);
            harness.tapSquare(board, to);
            harness.settle(60);
        }
        ASSERT_TRUE(harness.waitUntil([&] { return shownText(harness, "resultHeadline").size() > 0; }));
        EXPECT_TRUE(AppServices::history().lastSaveFailed());
        EXPECT_EQ(shownText(harness, "resultStorageNote"),
                  qtr("Oxirgi o'zgarishlar diskka yozilmadi: disk to'lgan yoki papkaga yozib bo'lmaydi. O'yinlar ilova yopilguncha shu yerda turadi."));
    }
    harness.checkWarnings();
}
