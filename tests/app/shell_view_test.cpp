#include "app/design/appearance_mode.h"
#include "app/shell/app_section.h"
#include "app/shell/app_services.h"
#include "app/shell/app_shell.h"
#include "board/theme_settings.h"
#include "common/language.h"
#include "common/settings.h"
#include "game_server.h"
#include "online/credential_store.h"
#include "online/online_client.h"
#include "support/guest_shell.h"
#include "support/online_session.h"
#include "support/view_harness.h"

#include <QAccessible>
#include <QBuffer>
#include <QDeadlineTimer>
#include <QTest>
#include <QQmlApplicationEngine>
#include <QQmlContext>
#include <QSet>
#include <QTest>
#include <QtQml/QQmlExtensionPlugin>

#include <gtest/gtest.h>

#include <cctype>
#include <functional>
#include <string>
#include <vector>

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

// A picture is cut to the avatar's rounded square (a circle for a friend row), under the
// software renderer the tests use too: the corners show what lies behind.
TEST(ShellViewTest, AvatarPicturesAreDrawnRound)
{
    QImage red(64, 48, QImage::Format_RGB32);
    red.fill(Qt::red);
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    red.save(&buffer, "PNG");
    const QString base64 = QString::fromLatin1(png.toBase64());
    ViewHarness harness(QSize(300, 200));
    QQuickItem* view = harness.load(
        QStringLiteral("import QtQuick\nimport Tolvera.Design as DS\n"
                       "Rectangle { color: \"white\"; property string picture\n"
                       " DS.Avatar { objectName: \"square\"; x: 10; y: 10; size: 80; player: ({ name: \"A\", avatar: picture }) }\n"
                       " DS.RoundedPicture { objectName: \"circle\"; x: 110; y: 10; width: 80; height: 80; radius: 40\n"
                       "   source: picture ? \"data:image/png;base64,\" + picture : \"\" } }\n")
            .toUtf8());
    ASSERT_NE(view, nullptr);
    view->setProperty("picture", base64);
    ASSERT_TRUE(harness.waitUntil([&] {
        return harness.findItem(QStringLiteral("circle"))->property("status").toInt() == 1; // Image.Ready
    }));
    harness.settle(100);
    const QImage image = harness.grab().scaled(300, 200);
    for (const QPoint origin : {QPoint(10, 10), QPoint(110, 10)}) {
        EXPECT_EQ(image.pixelColor(origin + QPoint(40, 40)), QColor(Qt::red));
        EXPECT_EQ(image.pixelColor(origin + QPoint(1, 1)), QColor(Qt::white)) << origin.x();
        EXPECT_EQ(image.pixelColor(origin + QPoint(78, 78)), QColor(Qt::white)) << origin.x();
        // The picture reaches the edges in the middle of each side.
        EXPECT_EQ(image.pixelColor(origin + QPoint(40, 1)), QColor(Qt::red)) << origin.x();
    }
    // Half way along the circle's diagonal, outside the circle but inside the rounded square.
    EXPECT_EQ(image.pixelColor(QPoint(110 + 8, 10 + 8)), QColor(Qt::white));
    harness.checkWarnings();
}

// A one-line label sits level with its switch.
TEST(ShellViewTest, ToggleLabelsSitLevelWithTheirSwitch)
{
    ViewHarness harness(QSize(400, 200));
    QQuickItem* toggle = harness.load("import QtQuick\nimport Tolvera.Design as DS\nDS.Toggle { width: 300; text: \"Ovoz\" }\n");
    ASSERT_NE(toggle, nullptr);
    harness.settle();
    QQuickItem* labels = harness.findItem(QStringLiteral("toggleLabels"));
    ASSERT_NE(labels, nullptr);
    const QPointF middle = labels->mapToItem(toggle, QPointF(0, labels->height() / 2));
    EXPECT_NEAR(middle.y(), toggle->height() / 2, 1.0);
}

// A dismissable card asks to close on Escape and on a click outside, never on a click inside;
// the others (required sheets, the rules) ignore both.
TEST(ShellViewTest, DismissableCardsCloseOnEscapeAndOutsideClicks)
{
    for (const bool dismissable : {true, false}) {
        ViewHarness harness(QSize(600, 400));
        QQuickItem* card = harness.load(QStringLiteral("import QtQuick\nimport Tolvera.App\n"
                                                       "ModalCard { property int asks: 0; open: true; cardWidth: 200\n"
                                                       " dismissable: %1; onDismissRequested: asks++\n"
                                                       " Item { width: 100; height: 100 } }\n")
                                            .arg(dismissable ? u"true" : u"false")
                                            .toUtf8());
        ASSERT_NE(card, nullptr);
        harness.settle(50);
        harness.click(QPointF(300, 200)); // on the card
        EXPECT_EQ(card->property("asks").toInt(), 0);
        harness.click(QPointF(20, 20));
        QTest::keyClick(&harness.window(), Qt::Key_Escape);
        harness.settle(20);
        EXPECT_EQ(card->property("asks").toInt(), dismissable ? 2 : 0);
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
            const bool compact = size.width() < 1000;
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
                    page = QStringLiteral("puzzleTrainerScreen");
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
    // An error left from before is not this sheet's answer: it shows once a country was sent.
    EXPECT_FALSE(harness.findItem(QStringLiteral("sheetError"))->isVisible());
    QString sent;
    QObject::connect(online, &OnlineState::countryChosen, [&](const QString& code) { sent = code; });
    QQuickItem* row = harness.findItem(QStringLiteral("country-AF"));
    ASSERT_NE(row, nullptr);
    harness.click(QPointF(row->width() / 2, row->height() / 2), row);
    harness.settle(100);
    EXPECT_EQ(sent, QStringLiteral("AF"));
    online->setProperty("accountError", QStringLiteral("Mamlakat kodi noto'g'ri."));
    harness.settle(50);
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

namespace {

const std::string profileMenuOrder = "menu-friends menu-stats menu-notifications menu-account menu-feedback menu-settings";

// The open profile menu's entries as the player sees them, top to bottom. The menu opens in the
// window's overlay, outside the loaded item.
QList<QQuickItem*> profileMenuEntries(QQuickWindow& window)
{
    QList<QQuickItem*> entries;
    QList<QQuickItem*> pending{window.contentItem()};
    while (!pending.isEmpty()) {
        QQuickItem* item = pending.takeFirst();
        if (item->objectName().startsWith(u"menu-") && item->isVisible())
            entries.push_back(item);
        pending.append(item->childItems());
    }
    std::sort(entries.begin(), entries.end(),
              [](QQuickItem* a, QQuickItem* b) { return a->mapToScene({}).y() < b->mapToScene({}).y(); });
    return entries;
}

std::string objectNames(const QList<QQuickItem*>& items)
{
    QStringList names;
    for (const QQuickItem* item : items)
        names.push_back(item->objectName());
    return names.join(u' ').toStdString();
}

} // namespace

// The window's first frame is the intro alone; the shell is compiled and built behind it, and
// only from that frame on, so that nothing of it delays the frame.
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
    EXPECT_TRUE(shellLoader->property("source").toUrl().isEmpty());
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
    // Built behind the intro, the profile menu still lists its pages in their order.
    auto* menuButton = window->findChild<QQuickItem*>(QStringLiteral("profileMenuButton"));
    ASSERT_NE(menuButton, nullptr);
    QMetaObject::invokeMethod(menuButton, "clicked");
    harness.settle(300);
    EXPECT_EQ(objectNames(profileMenuEntries(*window)), profileMenuOrder);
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
    // The finished picture has its checkerboard too.
    EXPECT_TRUE(intro->property("wave").toBool());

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
        EXPECT_TRUE(harness.comesToRest()) << "a loader hidden by its opacity";
        loader->setOpacity(1);
        loader->setProperty("running", false);
        EXPECT_TRUE(harness.comesToRest()) << "a stopped loader";
    }
    ViewHarness harness(QSize(1440, 900));
    QQuickItem* view = harness.load(shellQml());
    ASSERT_NE(view, nullptr);
    auto* shell = view->property("appShell").value<AppShell*>();
    ASSERT_NE(shell, nullptr);
    for (const AppSection section : allAppSections) {
        shell->select(section);
        // The puzzle path's next step pulses while it is seen, as designed; reduced motion stills it.
        if (section == AppSection::puzzles || section == AppSection::practice) {
            harness.settle(1500);
            EXPECT_GT(harness.framesDrawnIn(1000), 0) << rawValue(section).toStdString();
            continue;
        }
        EXPECT_TRUE(harness.comesToRest()) << rawValue(section).toStdString();
    }
    // A bot game before the first move, once its versus intro has gone: the bot is not thinking, so
    // its loader stays still, and no clock runs yet.
    shell->startBotGame(QStringLiteral("club"), 0, 5, 0);
    harness.settle(2500);
    EXPECT_TRUE(harness.comesToRest()) << "a bot game waiting for the first move";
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
    const QList<QQuickItem*> entries = profileMenuEntries(harness.window());
    ASSERT_EQ(objectNames(entries), profileMenuOrder);
    QQuickItem* feedback = entries.at(4);
    EXPECT_TRUE(feedback->property("text").toString().endsWith(QStringLiteral(" (3)")));
    harness.click(QPointF(feedback->width() / 2, feedback->height() / 2), feedback);
    harness.settle(100);
    EXPECT_EQ(view->property("picked").toString(), QStringLiteral("feedback"));
}

// Crossing the compact width keeps the very screen on display, and with it what the player was
// doing: a puzzle half set up, a local game with its clock.
TEST(ShellViewTest, AResizeAcrossTheCompactWidthKeepsTheScreenAndItsState)
{
    ViewHarness harness(QSize(1440, 900));
    QQuickItem* view = harness.load(shellQml());
    ASSERT_NE(view, nullptr);
    auto* shell = view->property("appShell").value<AppShell*>();
    const auto resize = [&](QSize size) {
        harness.window().resize(size);
        view->setSize(size);
        harness.settle(80);
        EXPECT_EQ(view->property("compact").toBool(), size.width() < 1000);
    };

    shell->select(QStringLiteral("puzzles"));
    harness.settle(100);
    QQuickItem* trainer = harness.findItem(QStringLiteral("puzzleTrainerScreen"));
    ASSERT_NE(trainer, nullptr);
    harness.clickNamed(QStringLiteral("startSolving"));
    QQuickItem* solving = harness.findItem(QStringLiteral("puzzleSolving"));
    ASSERT_NE(solving, nullptr);
    for (const QSize size : {QSize(700, 900), QSize(1440, 900)}) {
        resize(size);
        EXPECT_EQ(harness.findItem(QStringLiteral("puzzleTrainerScreen")), trainer);
        EXPECT_EQ(harness.findItem(QStringLiteral("puzzleSolving")), solving);
    }

    shell->startLocalGame(3, 2);
    harness.settle(100);
    QQuickItem* game = harness.findItem(QStringLiteral("gameScreen"));
    ASSERT_NE(game, nullptr);
    for (const QSize size : {QSize(700, 900), QSize(1440, 900)}) {
        resize(size);
        EXPECT_EQ(harness.findItem(QStringLiteral("gameScreen")), game);
    }
    shell->exitGame();
    harness.settle(60);
    harness.checkWarnings();
}

// The sidebar's engine line follows the engine service through a real start: waiting, starting,
// then the engine's own name in green.
TEST(ShellViewTest, EngineLineFollowsARealEngineStart)
{
    AppServices::install(std::make_unique<Settings>());
    ViewHarness harness(QSize(1440, 900));
    ASSERT_NE(harness.load(shellQml()), nullptr);
    QQuickItem* status = harness.findItem(QStringLiteral("engineStatus"));
    ASSERT_NE(status, nullptr);
    const auto line = [&] { return status->property("line").toMap(); };
    EXPECT_EQ(line().value("text"), QStringLiteral("Dvigatel: kutmoqda"));
    EXPECT_EQ(line().value("color"), QStringLiteral("textSecondary"));

    EngineService& service = AppServices::engine();
    service.engine(EngineService::Slot::bot);
    EXPECT_EQ(line().value("text"), QStringLiteral("Dvigatel ishga tushmoqda"));
    EXPECT_EQ(line().value("color"), QStringLiteral("gold"));
    ASSERT_TRUE(harness.waitUntil([&] { return service.status().kind == EngineStatus::Kind::ready; }, 60'000));
    EXPECT_FALSE(service.status().text.isEmpty());
    EXPECT_EQ(line().value("text"), service.status().text);
    EXPECT_EQ(line().value("color"), QStringLiteral("success"));
    EXPECT_FALSE(line().value("translated").toBool());
    service.shutdownEngines();
    harness.settle(100);
}

namespace {

bool inside(QQuickItem* item, const QQuickItem* ancestor)
{
    for (; item; item = item->parentItem()) {
        if (item == ancestor)
            return true;
    }
    return false;
}

void key(ViewHarness& harness, Qt::Key k)
{
    QTest::keyClick(&harness.window(), k);
    harness.settle(20);
}

} // namespace

// A kit button shows the ring only when the keyboard brought it there, and Return and Enter press it
// as Space does.
TEST(ShellViewTest, KitButtonsShowTheKeyboardRingAndTakeReturn)
{
    ViewHarness harness(QSize(400, 300));
    QQuickItem* view = harness.load("import QtQuick\nimport Tolvera.Design\nColumn {\n property int presses: 0\n"
                                    " SecondaryButton { objectName: 'first'; text: 'a'; onClicked: parent.presses++ }\n"
                                    " PrimaryButton { objectName: 'second'; text: 'b' }\n}\n");
    ASSERT_NE(view, nullptr);
    QQuickItem* first = harness.findItem(QStringLiteral("first"));
    const auto ringOf = [](QQuickItem* button) {
        for (QQuickItem* child : button->childItems()) {
            if (child->objectName() == QLatin1String("focusRing"))
                return child;
        }
        return static_cast<QQuickItem*>(nullptr);
    };
    ASSERT_NE(ringOf(first), nullptr);
    EXPECT_FALSE(ringOf(first)->isVisible());
    key(harness, Qt::Key_Tab);
    ASSERT_TRUE(first->hasActiveFocus());
    EXPECT_TRUE(ringOf(first)->isVisible());
    for (Qt::Key k : {Qt::Key_Return, Qt::Key_Enter, Qt::Key_Space})
        key(harness, k);
    EXPECT_EQ(view->property("presses").toInt(), 3);
    key(harness, Qt::Key_Tab);
    EXPECT_FALSE(ringOf(first)->isVisible());
    EXPECT_TRUE(ringOf(harness.findItem(QStringLiteral("second")))->isVisible());
    harness.checkWarnings();
}

// While the welcome gate is up, Tab reaches only its own controls, and what it covers is neither
// shown nor pressable; a new screen takes the keyboard at its first control.
TEST(ShellViewTest, TheGateKeepsTheKeyboardAndANewScreenTakesIt)
{
    for (const QSize size : {QSize(1440, 900), QSize(700, 900)}) {
        ViewHarness harness(size);
        QQuickItem* view = harness.load(shellQml());
        ASSERT_NE(view, nullptr);
        auto* shell = view->property("appShell").value<AppShell*>();
        harness.settle(100);
        shell->showRegister();
        harness.settle(400);
        QQuickItem* gate = harness.findItem(QStringLiteral("welcomeGate"));
        QQuickItem* main = harness.findItem(QStringLiteral("mainContent"));
        ASSERT_TRUE(gate && gate->isVisible() && main);
        EXPECT_FALSE(main->isVisible());
        EXPECT_FALSE(main->isEnabled());
        QSet<QQuickItem*> stops;
        for (int i = 0; i < 40; ++i) {
            key(harness, Qt::Key_Tab);
            QQuickItem* focused = harness.window().activeFocusItem();
            EXPECT_TRUE(inside(focused, gate)) << (focused ? qPrintable(focused->objectName()) : "none");
            stops.insert(focused);
        }
        EXPECT_GT(stops.size(), 1);
        QQuickItem* covered = harness.findItem(size.width() < 1000 ? QStringLiteral("tab-practice") : QStringLiteral("row-puzzles"));
        ASSERT_NE(covered, nullptr);
        covered->forceActiveFocus();
        EXPECT_FALSE(covered->hasActiveFocus()) << "nothing behind the gate takes the keyboard";

        harness.clickNamed(QStringLiteral("gateClose"));
        harness.settle(400);
        EXPECT_TRUE(main->isVisible());
        EXPECT_TRUE(main->isEnabled());
        shell->select(QStringLiteral("settings"));
        harness.settle(100);
        EXPECT_TRUE(inside(harness.window().activeFocusItem(), main)) << "the new screen has the keyboard";
        harness.checkWarnings();
    }
}

// While an intro is up, Tab never reaches what it covers and a screen reader meets the intro alone,
// as one element; the versus intro goes on Return as on a tap, and gives the keyboard back to the
// game.
TEST(ShellViewTest, IntrosHoldTheKeyboard)
{
    {
        ViewHarness harness(QSize(800, 600));
        QQuickItem* view = harness.load("import QtQuick\nimport QtQuick.Controls.Basic\nimport Tolvera.App\nItem {\n"
                                        " Column { objectName: 'behind'; Button { text: 'a'; Accessible.name: text }\n"
                                        "  Button { text: 'b'; Accessible.name: text } }\n"
                                        " LaunchIntro { objectName: 'launchIntro'; anchors.fill: parent; leaves: false } }\n");
        ASSERT_NE(view, nullptr);
        harness.settle(100);
        QQuickItem* behind = harness.findItem(QStringLiteral("behind"));
        for (int i = 0; i < 6; ++i) {
            key(harness, Qt::Key_Tab);
            EXPECT_FALSE(inside(harness.window().activeFocusItem(), behind));
        }
        EXPECT_TRUE(harness.accessibilityFaults({QStringLiteral("launchIntro")}).isEmpty());
        const QStringList tree = harness.accessibleTree();
        EXPECT_EQ(tree.filter(QStringLiteral("\"Tolvera\"")).size(), 1) << qPrintable(tree.join(u'\n'));
        EXPECT_TRUE(tree.filter(QStringLiteral("\"T\"")).isEmpty()) << "the name is not spelt out";
        EXPECT_TRUE(tree.filter(QStringLiteral("\"a\"")).isEmpty()) << "what it covers is not read";
        harness.checkWarnings();
    }
    for (const QSize size : {QSize(1440, 900), QSize(700, 900)}) {
        ViewHarness harness(size);
        QQuickItem* view = harness.load(shellQml());
        ASSERT_NE(view, nullptr);
        auto* shell = view->property("appShell").value<AppShell*>();
        harness.settle(100);
        shell->startBotGame(QStringLiteral("club"), 0, 5, 0);
        harness.settle(300);
        QQuickItem* intro = harness.findItem(QStringLiteral("versusIntro"));
        QQuickItem* game = harness.findItem(QStringLiteral("gameScreen"));
        ASSERT_TRUE(intro && intro->isVisible() && game);
        for (const Qt::Key k : {Qt::Key_Tab, Qt::Key_Tab, Qt::Key_Backtab, Qt::Key_Tab}) {
            key(harness, k);
            EXPECT_EQ(harness.window().activeFocusItem(), intro);
        }
        (void)harness.accessibleTree();
        QAccessibleInterface* element = QAccessible::queryAccessibleInterface(intro);
        ASSERT_NE(element, nullptr);
        EXPECT_TRUE(element->text(QAccessible::Name).contains(u" VS ")) << element->text(QAccessible::Name).toStdString();
        EXPECT_EQ(element->childCount(), 0);
        key(harness, Qt::Key_Return);
        harness.settle(100);
        EXPECT_FALSE(intro->isVisible());
        QQuickItem* focused = harness.window().activeFocusItem();
        EXPECT_TRUE(inside(focused, game) && !inside(focused, intro)) << "the game has the keyboard";
        shell->exitGame();
        harness.settle(100);
        harness.checkWarnings();
    }
}

namespace {

using test::playOnline;
using test::signInPlayer;

// One screen the shell opens, as the player reaches it, and the covers drawn over it.
struct ScreenCase {
    std::string name;
    std::function<void(AppShell&, ViewHarness&)> open;
    QStringList covers;
};

std::vector<ScreenCase> screenCases()
{
    std::vector<ScreenCase> cases;
    for (const AppSection section : allAppSections) {
        const QString raw = rawValue(section);
        cases.push_back({raw.toStdString(), [raw](AppShell& shell, ViewHarness&) { shell.select(raw); }, {}});
    }
    cases.push_back({"local game", [](AppShell& shell, ViewHarness&) { shell.startLocalGame(3, 2); }, {}});
    // The versus intro is up at first: it reads as one element and hides the game.
    cases.push_back({"bot game", [](AppShell& shell, ViewHarness&) { shell.startBotGame(QStringLiteral("club"), 0, 5, 0); },
                     {QStringLiteral("versusIntro")}});
    cases.push_back({"bot game under way", [](AppShell& shell, ViewHarness& harness) {
                         shell.startBotGame(QStringLiteral("club"), 0, 5, 0);
                         harness.settle(100);
                         harness.clickNamed(QStringLiteral("versusIntro"));
                     }, {}});
    cases.push_back({"history", [](AppShell& shell, ViewHarness&) { shell.openHistory(); }, {}});
    cases.push_back({"puzzle", [](AppShell& shell, ViewHarness& harness) {
                         shell.select(QStringLiteral("puzzles"));
                         harness.settle(100);
                         harness.clickNamed(QStringLiteral("startSolving"));
                     }, {}});
    cases.push_back({"lesson", [](AppShell& shell, ViewHarness& harness) {
                         shell.select(QStringLiteral("learn"));
                         harness.settle(100);
                         for (QQuickItem* item : harness.items()) {
                             if (item->objectName().startsWith(u"lesson-")) {
                                 harness.clickNamed(item->objectName());
                                 break;
                             }
                         }
                     }, {}});
    cases.push_back({"analysis explorer", [](AppShell& shell, ViewHarness& harness) {
                         shell.select(QStringLiteral("analysis"));
                         harness.settle(100);
                         harness.clickNamed(QStringLiteral("segment-explorer"));
                     }, {}});
    cases.push_back({"review", [](AppShell& shell, ViewHarness&) {
                         shell.openReview(QVariantMap{{QStringLiteral("pgn"), QStringLiteral("1. e4 e5 2. Qh5 Nc6 3. Bc4 Nf6 4. Qxf7# 1-0")},
                                                      {QStringLiteral("origin"), QStringLiteral("imported")}});
                     }, {}});
    const auto resign = [](AppShell& shell, ViewHarness& harness) {
        shell.startLocalGame(3, 2);
        harness.settle(200);
        QObject* game = harness.findItem(QStringLiteral("gameScreen"))->property("game").value<QObject*>();
        QMetaObject::invokeMethod(game, "resign");
        harness.settle(1500);
        return game;
    };
    cases.push_back({"game over", [resign](AppShell& shell, ViewHarness& harness) {
                         QMetaObject::invokeMethod(resign(shell, harness), "dismissGameOverModal");
                     }, {}});
    // Sheets over a screen: what they cover must leave the tree with them.
    cases.push_back({"result card", [resign](AppShell& shell, ViewHarness& harness) { resign(shell, harness); },
                     {QStringLiteral("resultModal")}});
    cases.push_back({"game settings sheet", [](AppShell& shell, ViewHarness& harness) {
                         shell.startLocalGame(3, 2);
                         harness.settle(200);
                         harness.findItem(QStringLiteral("gameScreen"))->property("game").value<QObject*>()->setProperty("showSettings", true);
                     }, {QStringLiteral("settingsSheet")}});
    cases.push_back({"bot picker sheet", [](AppShell&, ViewHarness& harness) {
                         for (QQuickItem* item : harness.items()) {
                             if (item->property("showBotPicker").isValid())
                                 item->setProperty("showBotPicker", true);
                         }
                     }, {QStringLiteral("botPickerSheet")}});
    // Signed in, against the stand-in server.
    for (const char* section : {"account", "friends", "league", "home", "play"}) {
        cases.push_back({std::string("signed in ") + section, [raw = QString::fromLatin1(section)](AppShell& shell, ViewHarness& harness) {
                             signInPlayer(harness);
                             shell.select(raw);
                         }, {}});
    }
    const auto accountSheet = [](const char* row) {
        return [row = QString::fromLatin1(row)](AppShell& shell, ViewHarness& harness) {
            signInPlayer(harness);
            shell.select(QStringLiteral("account"));
            harness.settle(200);
            harness.clickNamed(row);
        };
    };
    cases.push_back({"profile sheet", accountSheet("identityRow"), {QStringLiteral("profileSheetCard")}});
    cases.push_back({"country sheet", accountSheet("countryRow"), {QStringLiteral("cardCountrySheetCard")}});
    cases.push_back({"delete account dialog", accountSheet("deleteAccount"), {QStringLiteral("deleteDialogCard")}});
    cases.push_back({"online game intro", playOnline, {QStringLiteral("versusIntro")}});
    cases.push_back({"online game", [](AppShell& shell, ViewHarness& harness) {
                         playOnline(shell, harness);
                         harness.settle(300);
                         QQuickItem* intro = harness.findItem(QStringLiteral("versusIntro"));
                         if (intro && intro->isVisible())
                             harness.clickNamed(QStringLiteral("versusIntro"));
                     }, {}});
    cases.push_back({"welcome gate", [](AppShell& shell, ViewHarness&) { shell.showRegister(); }, {QStringLiteral("welcomeGate")}});
    cases.push_back({"welcome gate by email", [](AppShell& shell, ViewHarness& harness) {
                         shell.showRegister();
                         harness.settle(400);
                         harness.clickNamed(QStringLiteral("emailToggle"));
                     }, {QStringLiteral("welcomeGate")}});
    return cases;
}

} // namespace

// Per screen, wide and compact: every element one acts on has a name a screen reader speaks, and
// nothing a cover hides is read.
class ScreenAccessibilityTest : public ::testing::TestWithParam<std::size_t> {};

TEST_P(ScreenAccessibilityTest, NamesItsControlsAndHidesWhatIsCovered)
{
    const ScreenCase screen = screenCases().at(GetParam());
    // As the app does before its window: the shell then follows the online client from the start.
    AppServices::install();
    for (const QSize size : {QSize(1440, 900), QSize(700, 900)}) {
        ViewHarness harness(size);
        QQuickItem* view = harness.load(shellQml());
        ASSERT_NE(view, nullptr);
        auto* shell = view->property("appShell").value<AppShell*>();
        harness.settle(100);
        screen.open(*shell, harness);
        harness.settle(400);
        // The compact tab bar fades out above a game over 200 ms, which a loaded machine may not
        // have finished by now.
        EXPECT_TRUE(harness.waitUntil([&] {
            const QQuickItem* bar = harness.findItem(QStringLiteral("tabBar"));
            return !bar || bar->opacity() == 0 || bar->opacity() == 1;
        }, 5000));
        QStringList faults = harness.accessibilityFaults(screen.covers);
        // Known gap: Qt 6.4's TextField writes an empty name over its own in password mode (a plain
        // TextInput keeps it); the caption above it still reads "Parol", the placeholder describes it.
        faults.removeIf([](const QString& fault) { return fault.contains(u"in passwordFieldInput"); });
        EXPECT_TRUE(faults.isEmpty()) << screen.name << " at " << size.width() << ":\n" << qPrintable(faults.join(u'\n'));
        shell->exitGame();
        shell->closeRegister();
        harness.settle(100);
    }
    if (AppServices::online().account())
        AppServices::online().signOut();
}

INSTANTIATE_TEST_SUITE_P(Shell, ScreenAccessibilityTest, ::testing::Range<std::size_t>(0, screenCases().size()),
                         [](const ::testing::TestParamInfo<std::size_t>& info) {
                             std::string name = screenCases().at(info.param).name;
                             for (char& c : name) {
                                 if (!std::isalnum(static_cast<unsigned char>(c)))
                                     c = '_';
                             }
                             return name;
                         });

// An account sheet holds Tab on its card and hides the page from a screen reader while it is up;
// Escape closes it, and the keyboard and the page's elements come back.
TEST(ShellViewTest, AnAccountSheetHoldsTheKeyboard)
{
    AppServices::install();
    ViewHarness harness(QSize(1440, 900));
    QQuickItem* view = harness.load(shellQml());
    ASSERT_NE(view, nullptr);
    auto* shell = view->property("appShell").value<AppShell*>();
    signInPlayer(harness);
    shell->select(QStringLiteral("account"));
    harness.settle(300);
    const auto focusedName = [&] {
        QQuickItem* focused = harness.window().activeFocusItem();
        return focused ? focused->objectName() : QString();
    };
    for (int i = 0; i < 80 && focusedName() != u"deleteAccount"; ++i)
        key(harness, Qt::Key_Tab);
    ASSERT_EQ(focusedName(), QStringLiteral("deleteAccount"));
    const auto reads = [&](const QString& name) { return !harness.accessibleTree().filter(u'"' + name + u'"').isEmpty(); };
    const QString deleteName = harness.window().activeFocusItem()->property("text").toString();
    EXPECT_TRUE(reads(deleteName));

    key(harness, Qt::Key_Return);
    harness.settle(200);
    QQuickItem* card = nullptr;
    for (QQuickItem* item = harness.window().activeFocusItem(); item && !card; item = item->parentItem())
        card = item->objectName() == u"deleteDialogCard" ? item : nullptr;
    ASSERT_NE(card, nullptr) << "the sheet takes the keyboard";
    QSet<QQuickItem*> stops;
    for (const Qt::Key k : {Qt::Key_Tab, Qt::Key_Tab, Qt::Key_Tab, Qt::Key_Backtab, Qt::Key_Backtab, Qt::Key_Backtab}) {
        key(harness, k);
        EXPECT_TRUE(inside(harness.window().activeFocusItem(), card)) << qPrintable(focusedName());
        stops.insert(harness.window().activeFocusItem());
    }
    EXPECT_GT(stops.size(), 1);
    EXPECT_FALSE(reads(deleteName)) << "the page under the sheet is not read";
    EXPECT_TRUE(harness.accessibilityFaults({QStringLiteral("deleteDialogCard")}).isEmpty());

    key(harness, Qt::Key_Escape);
    harness.settle(200);
    EXPECT_FALSE(card->isVisible());
    EXPECT_EQ(focusedName(), QStringLiteral("deleteAccount"));
    EXPECT_TRUE(reads(deleteName));
    AppServices::online().signOut();
    harness.settle(60);
    harness.checkWarnings();
}

// The check itself: it finds a button without a name and a control a shown cover hides, and lets
// pass what the cover holds, what is hidden, and a named field.
TEST(ShellViewTest, TheAccessibilityCheckFindsUnnamedAndCoveredElements)
{
    ViewHarness harness(QSize(400, 300));
    QQuickItem* view = harness.load("import QtQuick\nimport QtQuick.Controls.Basic\n"
                                    "Item { property alias coverShown: cover.visible\n"
                                    " AbstractButton { objectName: 'bare'; width: 40; height: 40 }\n"
                                    " Button { objectName: 'behind'; y: 100; text: 'Ok'; Accessible.name: text }\n"
                                    " Button { objectName: 'hidden'; y: 100; visible: false }\n"
                                    " TextField { objectName: 'field'; x: 200; y: 100; Accessible.name: 'Ism' }\n"
                                    " Rectangle { id: cover; objectName: 'cover'; y: 80; width: 150; height: 100\n"
                                    "  Button { objectName: 'onCover'; text: 'Yopish'; Accessible.name: text } } }\n");
    ASSERT_NE(view, nullptr);
    harness.settle();
    const QStringList faults = harness.accessibilityFaults({QStringLiteral("cover")});
    ASSERT_EQ(faults.size(), 2) << qPrintable(faults.join(u'\n'));
    EXPECT_TRUE(faults[0].startsWith(u"unnamed: ") && faults[0].contains(u"in bare")) << qPrintable(faults[0]);
    EXPECT_TRUE(faults[1].startsWith(u"under cover: ") && faults[1].contains(u"in behind")) << qPrintable(faults[1]);
    view->setProperty("coverShown", false);
    harness.settle();
    EXPECT_EQ(harness.accessibilityFaults({QStringLiteral("cover")}).size(), 1);
}

// A choice tells a screen reader which option is taken: the sidebar's section, the board theme, the
// piece set, the appearance and the language on the settings screen, and the game panel's tab.
TEST(ShellViewTest, ChoicesReportWhichOptionIsSelected)
{
    ViewHarness harness(QSize(1440, 900));
    QQuickItem* view = harness.load(shellQml());
    ASSERT_NE(view, nullptr);
    auto* shell = view->property("appShell").value<AppShell*>();
    shell->select(QStringLiteral("settings"));
    harness.settle(200);
    harness.clickNamed(QStringLiteral("swatch-walnut"));
    harness.clickNamed(QStringLiteral("segment-dark"));
    (void)harness.accessibleTree(); // builds the accessible objects
    const auto checked = [&](const char* name) {
        QQuickItem* item = harness.findItem(QString::fromLatin1(name));
        EXPECT_NE(item, nullptr) << name;
        QAccessibleInterface* element = item ? QAccessible::queryAccessibleInterface(item) : nullptr;
        EXPECT_NE(element, nullptr) << name;
        return element && element->state().checked;
    };
    QString pieceSet;
    for (QQuickItem* item : harness.items()) {
        if (item->objectName().startsWith(u"pieceSet-") && item->property("selected").toBool())
            pieceSet = item->objectName();
    }
    ASSERT_FALSE(pieceSet.isEmpty());
    for (const char* name : {"row-settings", "swatch-walnut", "segment-dark", "segment-uz"})
        EXPECT_TRUE(checked(name)) << name;
    EXPECT_TRUE(checked(qPrintable(pieceSet))) << qPrintable(pieceSet);
    for (const char* name : {"row-home", "segment-light", "segment-ru"})
        EXPECT_FALSE(checked(name)) << name;
    int piecesChecked = 0;
    for (QQuickItem* item : harness.items()) {
        if (item->objectName().startsWith(u"pieceSet-"))
            piecesChecked += checked(qPrintable(item->objectName())) ? 1 : 0;
    }
    EXPECT_EQ(piecesChecked, 1);

    shell->startLocalGame(3, 2);
    harness.settle(200);
    (void)harness.accessibleTree();
    QQuickItem* tabs = harness.findItem(QStringLiteral("panelTabPicker"));
    ASSERT_NE(tabs, nullptr);
    QStringList checkedTabs;
    for (QQuickItem* item : harness.items()) {
        if (!item->objectName().startsWith(u"segment-") || item->parentItem()->parentItem() != tabs)
            continue;
        QAccessibleInterface* element = QAccessible::queryAccessibleInterface(item);
        if (element && element->state().checked)
            checkedTabs.push_back(item->objectName());
    }
    EXPECT_EQ(checkedTabs, QStringList{QStringLiteral("segment-0")}) << "the moves tab";
    shell->exitGame();
    harness.settle(60);
    Settings settings;
    settings.remove(appearanceStorageKey);
}

// An alert over the whole window keeps the keyboard among its own buttons; the sidebar, the tabs
// and the screen under it take no keys or assistive actions until it closes, and then the keyboard
// is back where it was. The tabs of the compact layout are Tab stops that Return presses.
TEST(ShellViewTest, AnAlertKeepsTheKeyboardAndTheTabsTakeIt)
{
    for (const QSize size : {QSize(1440, 900), QSize(700, 900)}) {
        const bool compact = size.width() < 1000;
        ViewHarness harness(size);
        QQuickItem* view = harness.load(shellQml());
        ASSERT_NE(view, nullptr);
        auto* shell = view->property("appShell").value<AppShell*>();
        harness.settle(100);
        const QString target = compact ? QStringLiteral("tab-league") : QStringLiteral("row-league");
        for (int i = 0; i < 150; ++i) {
            QQuickItem* focused = harness.window().activeFocusItem();
            if (focused && focused->objectName() == target)
                break;
            key(harness, Qt::Key_Tab);
        }
        QQuickItem* stop = harness.window().activeFocusItem();
        ASSERT_TRUE(stop && stop->objectName() == target);
        EXPECT_TRUE(stop->property("visualFocus").toBool()) << "the ring shows on it";

        shell->online()->setProperty("incomingInvite", QVariantMap{{"code", "a1"}, {"fromName", "Dilnoza"},
                                                                   {"baseMs", 180000}, {"incrementMs", 2000}});
        harness.settle(100);
        QQuickItem* alert = harness.findItem(QStringLiteral("inviteAlert"));
        QQuickItem* main = harness.findItem(QStringLiteral("mainContent"));
        ASSERT_TRUE(alert && alert->isVisible() && main);
        EXPECT_TRUE(inside(harness.window().activeFocusItem(), alert)) << "the alert takes the keyboard";
        EXPECT_FALSE(stop->isEnabled());
        EXPECT_FALSE(main->isEnabled());
        QSet<QQuickItem*> stops;
        for (const Qt::Key k : {Qt::Key_Tab, Qt::Key_Backtab}) {
            for (int i = 0; i < 6; ++i) {
                key(harness, k);
                QQuickItem* focused = harness.window().activeFocusItem();
                EXPECT_TRUE(inside(focused, alert)) << (focused ? qPrintable(focused->objectName()) : "none");
                stops.insert(focused);
            }
        }
        EXPECT_EQ(stops.size(), 2) << "accept and decline";
        shell->online()->setProperty("incomingInvite", QVariant());
        harness.settle(300);
        EXPECT_FALSE(alert->isVisible());
        EXPECT_TRUE(stop->isEnabled());
        EXPECT_TRUE(main->isEnabled());
        EXPECT_EQ(harness.window().activeFocusItem(), stop) << "the keyboard is back where it was";

        key(harness, Qt::Key_Return);
        harness.settle(100);
        EXPECT_EQ(shell->section(), QStringLiteral("league"));
        harness.checkWarnings();
    }
}

// A game opened with the pointer shows no board cursor: the screen holds the keyboard, and Tab
// brings the cursor to the board.
TEST(ShellViewTest, AGameOpenedByThePointerShowsNoBoardCursorUntilTab)
{
    ViewHarness harness(QSize(1440, 900));
    QQuickItem* view = harness.load(shellQml());
    ASSERT_NE(view, nullptr);
    auto* shell = view->property("appShell").value<AppShell*>();
    harness.settle(100);
    shell->startLocalGame(3, 2);
    harness.settle(400);
    QQuickItem* cursor = harness.findItem(QStringLiteral("keyboardCursor"));
    ASSERT_NE(cursor, nullptr);
    EXPECT_FALSE(cursor->isVisible());
    for (int i = 0; i < 60 && !cursor->isVisible(); ++i) {
        QTest::keyClick(&harness.window(), Qt::Key_Tab);
        harness.settle(20);
    }
    EXPECT_TRUE(cursor->isVisible());
    shell->exitGame();
    harness.settle(60);
    harness.checkWarnings();
}

