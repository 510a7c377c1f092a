#include "app/design/appearance_mode.h"
#include "app/shell/app_section.h"
#include "app/shell/app_shell.h"
#include "board/theme_settings.h"
#include "common/language.h"
#include "common/settings.h"
#include "support/guest_shell.h"
#include "support/view_harness.h"

#include <QDeadlineTimer>
#include <QQmlApplicationEngine>
#include <QQmlContext>
#include <QtQml/QQmlExtensionPlugin>

#include <gtest/gtest.h>

Q_IMPORT_QML_PLUGIN(Tolvera_DesignNativePlugin)
Q_IMPORT_QML_PLUGIN(Tolvera_DesignPlugin)
Q_IMPORT_QML_PLUGIN(Tolvera_AppPlugin)

using namespace tolvera;

// The shell is shown to a player who chose to go on as a guest.
[[maybe_unused]] static auto* const guestChosen = ::testing::AddGlobalTestEnvironment(new tolvera::test::GuestChosen);
using tolvera::test::ViewHarness;

namespace {

QByteArray shellQml()
{
    return "import QtQuick\nimport Tolvera.App\nShellView { shell: AppShell { id: shell } property alias appShell: shell }\n";
}
} // namespace

TEST(ShellViewTest, KitComponentsLoad)
{
    ViewHarness harness(QSize(400, 300));
    for (const char* type : {"Avatar", "AppLogo", "PrimaryButton", "SecondaryButton", "DestructiveButton", "IconButton",
                             "ChessLoader", "BoardThemeGrid", "GoogleLogo", "TelegramLogo", "TelegramPlane",
                             "LanguagePicker", "Toggle", "Card", "CardHeader", "ScreenTitle", "StatPill", "ProgressBar"}) {
        EXPECT_NE(harness.loadType("Tolvera.Design", type), nullptr) << type;
        harness.checkWarnings();
    }
}

// Every section by its sidebar row or by AppShell in the wide layout, and through the tabs in the
// compact one, in light and dark.
TEST(ShellViewTest, EverySectionIsReachableWideAndCompactInLightAndDark)
{
    for (const char* mode : {"light", "dark"}) {
        Settings settings;
        storeAppearance(settings, *appearanceModeFromRaw(QString::fromLatin1(mode)));
        for (const QSize size : {QSize(1440, 900), QSize(700, 900)}) {
            ViewHarness harness(size);
            QQuickItem* view = harness.load(shellQml());
            ASSERT_NE(view, nullptr);
            auto* shell = view->property("appShell").value<AppShell*>();
            ASSERT_NE(shell, nullptr);
            const bool compact = size.width() < 720;
            EXPECT_EQ(view->property("compact").toBool(), compact);
            if (!compact) {
                for (const AppSection section : sidebarSections) {
                    harness.clickNamed(QStringLiteral("row-") + rawValue(section));
                    EXPECT_EQ(shell->section(), rawValue(section)) << mode;
                }
            } else {
                harness.clickNamed(QStringLiteral("tab-practice"));
                EXPECT_EQ(shell->section(), shell->lastPracticeRaw());
                harness.clickNamed(QStringLiteral("tab-analysis"));
                EXPECT_EQ(shell->section(), QStringLiteral("analysis"));
            }
            for (const AppSection section : allAppSections) {
                shell->select(section);
                harness.settle(40);
                QString page = QStringLiteral("page-") + rawValue(section);
                if (section == AppSection::settings)
                    page = QStringLiteral("settingsScreen");
                else if (section == AppSection::analysis)
                    page = QStringLiteral("analysisScreen");
                else if (section == AppSection::play)
                    page = QStringLiteral("playHub");
                else if (section == AppSection::friends || section == AppSection::notifications
                         || section == AppSection::feedback)
                    page = rawValue(section) + QStringLiteral("Page");
                else if (section == AppSection::learn)
                    page = QStringLiteral("lessonsScreen");
                else if (section == AppSection::puzzles || section == AppSection::practice)
                    page = shell->lastPracticeRaw() == QLatin1String("learn") && section == AppSection::practice
                               ? QStringLiteral("lessonsScreen")
                               : QStringLiteral("puzzleTrainerScreen");
                EXPECT_NE(harness.findItem(page), nullptr) << page.toStdString() << " " << mode;
            }
            // A game hides the tabs; leaving it brings home back.
            shell->startLocalGame(3, 2);
            harness.settle(40);
            EXPECT_NE(harness.findItem(QStringLiteral("gameScreen")), nullptr);
            EXPECT_FALSE(shell->showsTabBar());
            shell->exitGame();
            harness.settle(40);
            EXPECT_NE(harness.findItem(QStringLiteral("page-home")), nullptr);
            harness.checkWarnings();
        }
    }
    Settings settings;
    settings.remove(appearanceStorageKey);
}

TEST(ShellViewTest, ATapOnTheSelectedHomeTabLeavesAPageOpenedUnderIt)
{
    ViewHarness harness(QSize(600, 800));
    QQuickItem* view = harness.load(shellQml());
    ASSERT_NE(view, nullptr);
    auto* shell = view->property("appShell").value<AppShell*>();
    shell->openMenuPage(QStringLiteral("settings"));
    harness.settle(40);
    EXPECT_EQ(shell->compactTabRaw(), QStringLiteral("home"));
    harness.clickNamed(QStringLiteral("tab-home"));
    EXPECT_EQ(shell->section(), QStringLiteral("home"));
}

TEST(ShellViewTest, RequiredCountrySheetShowsItsErrorAndOffersSignOut)
{
    ViewHarness harness(QSize(1440, 900));
    QQuickItem* view = harness.load(shellQml());
    ASSERT_NE(view, nullptr);
    auto* shell = view->property("appShell").value<AppShell*>();
    OnlineState* online = shell->online();
    online->setProperty("hasAccount", true);
    online->setProperty("accountMethod", QStringLiteral("email"));
    online->setProperty("accountError", QStringLiteral("Mamlakat kodi noto'g'ri."));
    harness.settle(300);
    QQuickItem* sheet = harness.findItem(QStringLiteral("countrySheet"));
    ASSERT_NE(sheet, nullptr);
    EXPECT_TRUE(sheet->isVisible());
    EXPECT_TRUE(harness.findItem(QStringLiteral("sheetError"))->isVisible());
    bool signedOut = false;
    QObject::connect(online, &OnlineState::signOutRequested, [&] { signedOut = true; });
    harness.clickNamed(QStringLiteral("sheetSignOut"));
    EXPECT_TRUE(signedOut);
}

TEST(ShellViewTest, SettingsTakeEffectAtOnceAndSurviveARestart)
{
    {
        ViewHarness harness(QSize(1440, 900));
        QQuickItem* view = harness.load(shellQml());
        ASSERT_NE(view, nullptr);
        view->property("appShell").value<AppShell*>()->select(QStringLiteral("settings"));
        harness.settle(100);
        harness.clickNamed(QStringLiteral("swatch-walnut"));
        harness.clickNamed(QStringLiteral("segment-dark"));
        harness.clickNamed(QStringLiteral("segment-ru"));
        harness.clickNamed(QStringLiteral("legalMovesToggle"));
        QQuickItem* preview = harness.findItem(QStringLiteral("previewBoard"));
        ASSERT_NE(preview, nullptr);
        EXPECT_FALSE(preview->property("model").value<QObject*>()->property("showsLegalMoves").toBool());
        EXPECT_EQ(preview->property("theme").value<BoardTheme>().id, QStringLiteral("walnut"));
        harness.checkWarnings();
    }
    Settings settings;
    EXPECT_EQ(ThemeSettings(settings).boardTheme().id, QStringLiteral("walnut"));
    EXPECT_FALSE(ThemeSettings(settings).showsLegalMoves());
    EXPECT_EQ(storedAppearance(settings), AppearanceMode::dark);
    EXPECT_EQ(currentAppLanguage(settings), AppLanguage::ru);
    {
        ViewHarness harness(QSize(1440, 900));
        QQuickItem* view = harness.load(shellQml());
        view->property("appShell").value<AppShell*>()->select(QStringLiteral("settings"));
        harness.settle(100);
        EXPECT_FALSE(harness.findItem(QStringLiteral("legalMovesToggle"))->property("checked").toBool());
        EXPECT_EQ(harness.findItem(QStringLiteral("appearancePicker"))->property("value").toString(), QStringLiteral("dark"));
    }
    setCurrentAppLanguage(settings, AppLanguage::uz);
}

// The window's first frame is the intro alone; the shell is compiled and built behind it.
TEST(ShellViewTest, TheWindowDrawsTheIntroFirstAndBuildsTheShellBehindIt)
{
    ViewHarness harness; // records the window's warnings too
    QQmlApplicationEngine engine;
    engine.addImportPath(QStringLiteral("qrc:/"));
    engine.load(QUrl(QStringLiteral("qrc:/Tolvera/App/shell/Main.qml")));
    ASSERT_EQ(engine.rootObjects().size(), 1);
    auto* window = qobject_cast<QQuickWindow*>(engine.rootObjects().constFirst());
    ASSERT_NE(window, nullptr);
    auto* shellLoader = window->findChild<QQuickItem*>(QStringLiteral("shellLoader"));
    ASSERT_NE(shellLoader, nullptr);
    EXPECT_EQ(shellLoader->property("item").value<QObject*>(), nullptr);
    EXPECT_NE(window->findChild<QQuickItem*>(QStringLiteral("launchIntro")), nullptr);

    // The limit only guards against a hang.
    const QDeadlineTimer limit(20'000);
    while (!shellLoader->property("item").value<QObject*>() && !limit.hasExpired())
        harness.settle(20);
    auto* shellView = shellLoader->property("item").value<QQuickItem*>();
    ASSERT_NE(shellView, nullptr);
    EXPECT_EQ(shellView->size(), window->contentItem()->size());
    auto* shell = shellView->property("shell").value<AppShell*>();
    ASSERT_NE(shell, nullptr);
    EXPECT_EQ(shell->section(), QStringLiteral("home"));
    harness.checkWarnings();
}

TEST(ShellViewTest, LaunchIntroFinishesOnceAndTheLoaderStillsWithReducedMotion)
{
    ViewHarness harness(QSize(800, 600));
    QQuickItem* intro = harness.load("import QtQuick\nimport Tolvera.App\n"
                                     "LaunchIntro { property int finishes: 0; reduceMotion: true; onFinished: finishes++ }\n");
    ASSERT_NE(intro, nullptr);
    harness.settle(1300);
    EXPECT_EQ(intro->property("finishes").toInt(), 1);
    EXPECT_EQ(intro->property("lettersIn").toInt(), 7);

    QQuickItem* loader = harness.load("import QtQuick\nimport Tolvera.Design\nChessLoader { size: 40; reduceMotion: true }\n");
    ASSERT_NE(loader, nullptr);
    harness.settle(800);
    QQuickItem* highlight = harness.findItem(QStringLiteral("loaderHighlight"));
    EXPECT_EQ(highlight->x(), 0);
    EXPECT_EQ(highlight->y(), 0);
}

// A screen at rest draws no frame: its animations run only while they are seen and needed. The
// loader first shows that the count sees an animation at all.
TEST(ShellViewTest, ScreensAtRestDrawNoFrames)
{
    {
        ViewHarness harness(QSize(200, 200));
        QQuickItem* loader = harness.loadType(QStringLiteral("Tolvera.Design"), QStringLiteral("ChessLoader"));
        ASSERT_NE(loader, nullptr);
        EXPECT_GT(harness.framesDrawnIn(1000), 0) << "a running loader";
        loader->setOpacity(0);
        harness.settle(1500);
        EXPECT_EQ(harness.framesDrawnIn(1000), 0) << "a loader hidden by its opacity";
        loader->setOpacity(1);
        loader->setProperty("running", false);
        harness.settle(1500);
        EXPECT_EQ(harness.framesDrawnIn(1000), 0) << "a stopped loader";
    }
    ViewHarness harness(QSize(1440, 900));
    QQuickItem* view = harness.load(shellQml());
    ASSERT_NE(view, nullptr);
    auto* shell = view->property("appShell").value<AppShell*>();
    ASSERT_NE(shell, nullptr);
    for (const AppSection section : allAppSections) {
        // The feedback page's loader turns while it waits for the server; that wait gets its own end.
        if (section == AppSection::feedback)
            continue;
        shell->select(section);
        harness.settle(1500);
        EXPECT_EQ(harness.framesDrawnIn(1000), 0) << rawValue(section).toStdString();
    }
    // A bot game before the first move, once its versus intro has gone: the bot is not thinking, so
    // its loader stays still, and no clock runs yet.
    shell->startBotGame(QStringLiteral("club"), 0, 5, 0);
    harness.settle(3500);
    EXPECT_EQ(harness.framesDrawnIn(1000), 0) << "a bot game waiting for the first move";
    shell->exitGame();
    harness.settle(40);
    harness.checkWarnings();
}

TEST(ShellViewTest, ProfileMenuListsSixPagesAndCountsUnreadFeedback)
{
    ViewHarness harness(QSize(400, 500));
    QQuickItem* view = harness.load("import QtQuick\nimport Tolvera.App\n"
                                    "Item { property alias online: state; property string picked\n"
                                    " OnlineState { id: state }\n"
                                    " ProfileMenuButton { x: 20; y: 20; online: state; onPick: item => parent.picked = item } }\n");
    ASSERT_NE(view, nullptr);
    EXPECT_FALSE(harness.findItem(QStringLiteral("unreadDot"))->isVisible());
    view->property("online").value<QObject*>()->setProperty("feedbackUnread", 3);
    harness.settle();
    EXPECT_TRUE(harness.findItem(QStringLiteral("unreadDot"))->isVisible());
    harness.clickNamed(QStringLiteral("profileMenuButton"));
    harness.settle(300);
    QQuickItem* feedback = nullptr;
    // The menu opens in the window's overlay, outside the loaded item.
    QList<QQuickItem*> pending{harness.window().contentItem()};
    QStringList entries;
    while (!pending.isEmpty()) {
        QQuickItem* item = pending.takeFirst();
        if (item->objectName().startsWith(u"menu-")) {
            entries.push_back(item->objectName());
            if (item->objectName() == u"menu-feedback")
                feedback = item;
        }
        pending.append(item->childItems());
    }
    EXPECT_EQ(entries, (QStringList{"menu-friends", "menu-stats", "menu-notifications", "menu-account", "menu-feedback",
                                    "menu-settings"}));
    ASSERT_NE(feedback, nullptr);
    EXPECT_TRUE(feedback->property("text").toString().endsWith(QStringLiteral(" (3)")));
    harness.click(QPointF(feedback->width() / 2, feedback->height() / 2), feedback);
    harness.settle(100);
    EXPECT_EQ(view->property("picked").toString(), QStringLiteral("feedback"));
}
