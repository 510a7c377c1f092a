#include "app/design/appearance_mode.h"
#include "app/shell/shell_rules.h"
#include "app/rules/app_section.h"
#include "app/services/app_services.h"
#include "app/shell/app_shell.h"
#include "board/theme_settings.h"
#include "core/move.h"
#include "core/square.h"
#include "common/language.h"
#include "common/settings.h"
#include "content/curriculum.h"
#include "game_server.h"
#include "online/credential_store.h"
#include "online/online_client.h"
#include "support/guest_shell.h"
#include "support/online_session.h"
#include "support/shell_screens.h"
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
using tolvera::test::contrastingPixels;
using tolvera::test::shellQml;

namespace {

// The stored choices a case changes, put back as they were when the case ends, however it ends:
// an assertion that returns early must not leave its language or look to the later cases of the
// process.
class StoredChoicesRestored {
public:
    explicit StoredChoicesRestored(const QStringList& keys)
    {
        for (const QString& key : keys)
            m_before.emplace_back(key, m_settings.text(key));
    }
    ~StoredChoicesRestored()
    {
        for (const auto& [key, value] : m_before) {
            if (value)
                m_settings.setText(key, *value);
            else
                m_settings.remove(key);
        }
    }
    StoredChoicesRestored(const StoredChoicesRestored&) = delete;
    StoredChoicesRestored& operator=(const StoredChoicesRestored&) = delete;

private:
    Settings m_settings;
    std::vector<std::pair<QString, std::optional<QString>>> m_before;
};

const QString languageKey = QString::fromLatin1(appLanguageStorageKey.data(), qsizetype(appLanguageStorageKey.size()));
// What the settings screen changes: the board's look, the legal-move dots, light or dark and the
// language. Made when asked: the key constants belong to other files, whose statics may not be made
// yet when this file's are, and removing an empty key would clear every stored choice.
QStringList lookAndLanguage()
{
    return {ThemeSettings::boardThemeKey, ThemeSettings::showsLegalMovesKey, appearanceStorageKey, languageKey};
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
    EXPECT_TRUE(harness.waitUntilAtRest());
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
        QQuickItem* card = harness.load(QStringLiteral("import QtQuick\nimport Tolvera.Design\n"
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
    const StoredChoicesRestored restored({appearanceStorageKey});
    for (const char* mode : {"light", "dark"}) {
        Settings settings;
        storeAppearance(settings, *appearanceModeFromRaw(QString::fromLatin1(mode)));
        for (const QSize size : {QSize(1440, 900), QSize(700, 900)}) {
            ViewHarness harness(size);
            QQuickItem* view = harness.load(shellQml());
            ASSERT_NE(view, nullptr);
            auto* shell = view->property("appShell").value<AppShell*>();
            ASSERT_NE(shell, nullptr);
            const bool compact = isCompactWidth(size.width());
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
    EXPECT_TRUE(harness.waitUntilAtRest());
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
    EXPECT_TRUE(harness.waitUntilAtRest());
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
    const StoredChoicesRestored restored(lookAndLanguage());
    {
        ViewHarness harness(QSize(1440, 900));
        QQuickItem* view = harness.load(shellQml());
        ASSERT_NE(view, nullptr);
        view->property("appShell").value<AppShell*>()->select(QStringLiteral("settings"));
        EXPECT_TRUE(harness.waitUntilAtRest());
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
        EXPECT_TRUE(harness.waitUntilAtRest());
        EXPECT_FALSE(harness.findItem(QStringLiteral("legalMovesToggle"))->property("checked").toBool());
        EXPECT_EQ(harness.findItem(QStringLiteral("appearancePicker"))->property("value").toString(), QStringLiteral("dark"));
    }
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
    EXPECT_TRUE(harness.waitUntilAtRest());
    EXPECT_EQ(objectNames(profileMenuEntries(*window)), profileMenuOrder);
    harness.checkWarnings();
}

TEST(ShellViewTest, LaunchIntroFinishesOnceAndTheLoaderStillsWithReducedMotion)
{
    ViewHarness harness(QSize(800, 600));
    QQuickItem* intro = harness.load("import QtQuick\nimport Tolvera.App\n"
                                     "LaunchIntro { property int finishes: 0; reduceMotion: true; onFinished: finishes++ }\n");
    ASSERT_NE(intro, nullptr);
    ASSERT_TRUE(harness.waitUntil([&] { return intro->property("finishes").toInt() > 0; }));
    harness.observeFor(300); // no second finish comes
    EXPECT_EQ(intro->property("finishes").toInt(), 1);
    EXPECT_EQ(intro->property("lettersIn").toInt(), 7);
    // The rippling checkerboard never shows.
    EXPECT_FALSE(intro->property("wave").toBool());
    EXPECT_EQ(harness.findItem(QStringLiteral("introBoard"))->childItems().first()->opacity(), 0);

    QQuickItem* loader = harness.load("import QtQuick\nimport Tolvera.Design\nChessLoader { size: 40; reduceMotion: true }\n");
    ASSERT_NE(loader, nullptr);
    QQuickItem* highlight = harness.findItem(QStringLiteral("loaderHighlight"));
    ASSERT_NE(highlight, nullptr);
    EXPECT_TRUE(harness.waitUntilStill(highlight));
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
        // The puzzle path's next step pulses while it is seen, as designed, from a slow clock: a few
        // frames a second for its own pixels, never the display's rate; reduced motion stills it.
        if (section == AppSection::puzzles || section == AppSection::practice) {
            // The rate counts once the page has come in: loaded (a busy machine may take a while over
            // it, drawing nothing) and faded in; a second that still shows the tip coming is read again.
            QQuickItem* clock = nullptr;
            ASSERT_TRUE(harness.waitUntil([&] {
                clock = harness.findItem(QStringLiteral("currentStepClock"));
                return clock && ViewHarness::fullyOpaque(clock);
            })) << rawValue(section).toStdString();
            int frames = 0;
            EXPECT_TRUE(harness.waitUntil([&] { return (frames = harness.framesDrawnIn(1000)) <= 10; }))
                << rawValue(section).toStdString() << ": " << frames << " frames a second";
            EXPECT_GT(frames, 0) << rawValue(section).toStdString();
            // A window that is not exposed steps nothing until it draws again.
            harness.window().hide();
            int hiddenAt = -1;
            ASSERT_TRUE(harness.waitUntil([&] {
                hiddenAt = clock->property("elapsed").toInt();
                harness.observeFor(100);
                return clock->property("elapsed").toInt() == hiddenAt;
            }));
            harness.observeFor(500); // the clock stands still meanwhile
            EXPECT_EQ(clock->property("elapsed").toInt(), hiddenAt) << rawValue(section).toStdString();
            harness.window().show();
            EXPECT_TRUE(harness.waitUntil([&] { return clock->property("elapsed").toInt() != hiddenAt; }, 30000))
                << rawValue(section).toStdString();
            continue;
        }
        EXPECT_TRUE(harness.comesToRest()) << rawValue(section).toStdString();
    }
    // A bot game before the first move, once its versus intro has gone: the bot is not thinking, so
    // its loader stays still, and no clock runs yet.
    shell->startBotGame(QStringLiteral("club"), 0, 5, 0);
    ASSERT_TRUE(harness.waitUntil([&] {
        QQuickItem* intro = harness.findItem(QStringLiteral("versusIntro"));
        return !intro || !intro->isVisible();
    }));
    EXPECT_TRUE(harness.comesToRest()) << "a bot game waiting for the first move";
    shell->exitGame();
    harness.settle(40);
    harness.checkWarnings();
}

TEST(ShellViewTest, ProfileMenuListsSixPagesAndCountsUnreadFeedback)
{
    ViewHarness harness(QSize(400, 500));
    QQuickItem* view = harness.load("import QtQuick\nimport Tolvera.App\nimport Tolvera.DesignNative as DS\n"
                                    "Item { property alias online: state; property string picked\n"
                                    " OnlineState { id: state }\n DS.ReadableTexts {}\n"
                                    " ProfileMenuButton { x: 20; y: 20; online: state; onPick: item => parent.picked = item } }\n");
    ASSERT_NE(view, nullptr);
    EXPECT_FALSE(harness.findItem(QStringLiteral("unreadDot"))->isVisible());
    view->property("online").value<QObject*>()->setProperty("feedbackUnread", 3);
    harness.settle();
    EXPECT_TRUE(harness.findItem(QStringLiteral("unreadDot"))->isVisible());
    harness.clickNamed(QStringLiteral("profileMenuButton"));
    EXPECT_TRUE(harness.waitUntilAtRest());
    const QList<QQuickItem*> entries = profileMenuEntries(harness.window());
    ASSERT_EQ(objectNames(entries), profileMenuOrder);
    // The open menu is named for a screen reader, as its button is.
    EXPECT_FALSE(harness.accessibleTree()
                     .filter(QStringLiteral("role %1 \"%2\"").arg(int(QAccessible::PopupMenu)).arg(qtr("Menyu")))
                     .isEmpty());
    QQuickItem* feedback = entries.at(4);
    EXPECT_TRUE(feedback->property("text").toString().endsWith(QStringLiteral(" (3)")));
    harness.click(QPointF(feedback->width() / 2, feedback->height() / 2), feedback);
    EXPECT_TRUE(harness.waitUntilAtRest());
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
        EXPECT_EQ(view->property("compact").toBool(), isCompactWidth(size.width()));
    };

    shell->select(QStringLiteral("puzzles"));
    EXPECT_TRUE(harness.waitUntilAtRest());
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
    EXPECT_TRUE(harness.waitUntilAtRest());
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
    EXPECT_TRUE(harness.waitUntilAtRest());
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

// A ring drawn inside a control at the edge of a scrolling area goes back outside it once the
// area scrolls the control in, so that it does not lie over the control's own text.
TEST(ShellViewTest, TheRingLeavesTheControlOnceItIsScrolledIn)
{
    ViewHarness harness(QSize(300, 100));
    QQuickItem* view = harness.load("import QtQuick\nimport Tolvera.Design\nFlickable {\n objectName: 'area'; width: 300; height: 100; clip: true;"
                                    " contentHeight: 400\n SecondaryButton { objectName: 'low'; x: 20; y: 80; width: 100; text: 'a' }\n}\n");
    ASSERT_NE(view, nullptr);
    QQuickItem* low = harness.findItem(QStringLiteral("low"));
    QQuickItem* ring = harness.findItem(QStringLiteral("focusRing"));
    ASSERT_TRUE(low && ring);
    key(harness, Qt::Key_Tab);
    ASSERT_TRUE(low->hasActiveFocus());
    ASSERT_TRUE(ring->isVisible());
    EXPECT_LT(ring->width(), low->width()) << "cut by the area's edge, the ring lies inside";
    harness.findItem(QStringLiteral("area"))->setProperty("contentY", 60);
    ASSERT_EQ(low->mapToScene(QPointF(0, 0)).y(), 20) << "scrolled in";
    EXPECT_TRUE(harness.waitUntil([&] { return ring->width() > low->width(); })) << "scrolled in, the ring lies outside again";
    harness.checkWarnings();
}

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
        auto* shell = test::loadShell(harness);
        ASSERT_NE(shell, nullptr);
        shell->showRegister();
        EXPECT_TRUE(harness.waitUntilAtRest());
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
        QQuickItem* covered = harness.findItem(isCompactWidth(size.width()) ? QStringLiteral("tab-practice") : QStringLiteral("row-puzzles"));
        ASSERT_NE(covered, nullptr);
        covered->forceActiveFocus();
        EXPECT_FALSE(covered->hasActiveFocus()) << "nothing behind the gate takes the keyboard";

        harness.clickNamed(QStringLiteral("gateClose"));
        EXPECT_TRUE(harness.waitUntilAtRest());
        EXPECT_TRUE(main->isVisible());
        EXPECT_TRUE(main->isEnabled());
        shell->select(QStringLiteral("settings"));
        EXPECT_TRUE(harness.waitUntilAtRest());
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
        EXPECT_TRUE(harness.waitUntilAtRest());
        QQuickItem* behind = harness.findItem(QStringLiteral("behind"));
        for (int i = 0; i < 6; ++i) {
            key(harness, Qt::Key_Tab);
            EXPECT_FALSE(inside(harness.window().activeFocusItem(), behind));
        }
        EXPECT_EQ(harness.accessibilityFaults({QStringLiteral("launchIntro")}), QStringList());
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
        EXPECT_TRUE(harness.waitUntilAtRest());
        shell->startBotGame(QStringLiteral("club"), 0, 5, 0);
        EXPECT_TRUE(harness.waitUntilAtRest());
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
        EXPECT_TRUE(harness.waitUntilAtRest());
        EXPECT_FALSE(intro->isVisible());
        QQuickItem* focused = harness.window().activeFocusItem();
        EXPECT_TRUE(inside(focused, game) && !inside(focused, intro)) << "the game has the keyboard";
        shell->exitGame();
        EXPECT_TRUE(harness.waitUntilAtRest());
        harness.checkWarnings();
    }
}

// Leaving a bot game by Escape gives the keyboard, with its ring, back to the home page's button
// that opened the bot picker the game was started from.
TEST(ShellViewTest, LeavingABotGameGivesTheKeyboardBackToItsOpener)
{
    ViewHarness harness(QSize(1440, 900));
    auto* shell = test::loadShell(harness);
    ASSERT_NE(shell, nullptr);
    ASSERT_TRUE(test::waitForShown(harness, QStringLiteral("playBot")));
    harness.findItem(QStringLiteral("playBot"))->forceActiveFocus(Qt::TabFocusReason);
    key(harness, Qt::Key_Return);
    ASSERT_TRUE(test::waitForShown(harness, QStringLiteral("startBot")));
    // White, so that the game has no move yet and Escape leaves it without asking.
    harness.findItem(QStringLiteral("botPicker"))->property("picker").value<QObject*>()->setProperty("colorChoice", 0);
    harness.findItem(QStringLiteral("startBot"))->forceActiveFocus(Qt::TabFocusReason);
    key(harness, Qt::Key_Return);
    ASSERT_TRUE(test::waitForShown(harness, QStringLiteral("versusIntro")));
    key(harness, Qt::Key_Return);
    const auto focusedName = [&] {
        const QQuickItem* focused = harness.window().activeFocusItem();
        return focused ? focused->objectName() : QString();
    };
    ASSERT_TRUE(harness.waitUntil([&] { return focusedName() == u"boardKeys"; }));
    key(harness, Qt::Key_Escape);
    ASSERT_TRUE(harness.waitUntil([&] { return shell->mainContentRaw() == u"section"; }));
    EXPECT_TRUE(harness.waitUntil([&] { return focusedName() == u"playBot"; }))
        << "the keyboard is on " << focusedName().toStdString();
    EXPECT_TRUE(harness.window().activeFocusItem()->property("visualFocus").toBool());
    harness.checkWarnings();
}

namespace {

using test::playOnline;
using test::signInPlayer;
using test::standIn;

std::vector<test::ShellScreen> screenCases()
{
    std::vector<test::ShellScreen> cases;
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
                         test::passIntro(harness);
                     }, {}});
    cases.push_back({"history", [](AppShell& shell, ViewHarness&) { shell.openHistory(); }, {}});
    cases.push_back({"puzzle", test::startPuzzle, {}});
    cases.push_back({"lesson", test::openFirstLesson, {}});
    cases.push_back({"analysis explorer", test::openExplorer, {}});
    cases.push_back({"review", [](AppShell& shell, ViewHarness&) { test::openImportedReview(shell); }, {}});
    cases.push_back({"game over", [](AppShell& shell, ViewHarness& harness) {
                         QMetaObject::invokeMethod(test::resignedLocalGame(shell, harness), "dismissGameOverModal");
                     }, {}});
    // Sheets over a screen: what they cover must leave the tree with them.
    cases.push_back({"result card", [](AppShell& shell, ViewHarness& harness) { test::resignedLocalGame(shell, harness); },
                     {QStringLiteral("resultModal")}, {QStringLiteral("resultModal")}});
    cases.push_back({"game settings sheet", [](AppShell& shell, ViewHarness& harness) {
                         shell.startLocalGame(3, 2);
                         EXPECT_TRUE(harness.waitUntilAtRest());
                         test::localGameOf(harness)->setProperty("showSettings", true);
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
            EXPECT_TRUE(harness.waitUntilAtRest());
            harness.clickNamed(row);
        };
    };
    cases.push_back({"profile sheet", accountSheet("identityRow"), {QStringLiteral("profileSheetCard")}});
    cases.push_back({"country sheet", accountSheet("countryRow"), {QStringLiteral("cardCountrySheetCard")}});
    cases.push_back({"delete account dialog", accountSheet("deleteAccount"), {QStringLiteral("deleteDialogCard")}});
    cases.push_back({"online game intro", playOnline, {QStringLiteral("versusIntro")}});
    cases.push_back({"online game", [](AppShell& shell, ViewHarness& harness) {
                         playOnline(shell, harness);
                         test::passIntro(harness);
                     }, {}});
    cases.push_back({"welcome gate", [](AppShell& shell, ViewHarness&) { shell.showRegister(); }, {QStringLiteral("welcomeGate")}});
    cases.push_back({"welcome gate by email", [](AppShell& shell, ViewHarness& harness) {
                         shell.showRegister();
                         EXPECT_TRUE(harness.waitUntilAtRest());
                         harness.clickNamed(QStringLiteral("emailToggle"));
                     }, {QStringLiteral("welcomeGate")}});
    return cases;
}

} // namespace

// Covers opened and closed in any order give back what they held. An alert up when a game's intro
// starts (the intro then holds what lies inside what the alert holds), closed before or after the
// intro, leaves the game as one without the alert: nothing stays disabled and the board takes a
// move.
TEST(ShellViewTest, NoCoverLeavesWhatItHeldBlockedOnceItCloses)
{
    ViewHarness harness(QSize(1440, 900));
    auto* shell = test::loadShell(harness);
    ASSERT_NE(shell, nullptr);
    // The items disabled on their own account (not through a parent), by type and name.
    const auto disabled = [&] {
        QStringList names;
        for (QQuickItem* item : harness.items()) {
            if (!item->isEnabled() && (!item->parentItem() || item->parentItem()->isEnabled()))
                names << QString::fromLatin1(item->metaObject()->className()).section(u'_', 0, 0) + u':' + item->objectName();
        }
        names.sort();
        return names;
    };
    const auto intro = [&] { return harness.findItem(QStringLiteral("versusIntro")); };
    const auto introGone = [&] { return harness.waitUntil([&] { return !intro() || !intro()->isVisible(); }, 5000); };
    const auto declined = [&](const QString& name) {
        shell->online()->setProperty("declinedBy", name);
        EXPECT_TRUE(harness.waitUntilAtRest());
    };

    shell->startBotGame(QStringLiteral("club"), 0, 5, 0);
    EXPECT_TRUE(harness.waitUntilAtRest());
    ASSERT_TRUE(intro() && intro()->isVisible());
    harness.clickNamed(QStringLiteral("versusIntro"));
    ASSERT_TRUE(introGone());
    EXPECT_TRUE(harness.waitUntilAtRest());
    const QStringList atRest = disabled();
    shell->exitGame();
    EXPECT_TRUE(harness.waitUntilAtRest());

    for (const bool alertClosesFirst : {true, false}) {
        SCOPED_TRACE(alertClosesFirst ? "the alert closes first" : "the intro ends first");
        declined(QStringLiteral("Dilnoza"));
        shell->startBotGame(QStringLiteral("club"), 0, 5, 0);
        EXPECT_TRUE(harness.waitUntilAtRest());
        ASSERT_TRUE(intro() && intro()->isVisible());
        if (alertClosesFirst) {
            declined({});
            harness.clickNamed(QStringLiteral("versusIntro"));
        } else {
            QMetaObject::invokeMethod(intro(), "skip");
            ASSERT_TRUE(introGone());
            declined({});
        }
        ASSERT_TRUE(introGone());
        EXPECT_TRUE(harness.waitUntilAtRest());
        EXPECT_EQ(disabled().join(u", ").toStdString(), atRest.join(u", ").toStdString());
        QQuickItem* board = harness.findItem(QStringLiteral("gameBoard"));
        ASSERT_TRUE(board && board->isEnabled());
        QObject* game = test::localGameOf(harness);
        ASSERT_NE(game, nullptr);
        harness.tapSquare(board, Square::fromName("e2")->index());
        harness.tapSquare(board, Square::fromName("e4")->index());
        EXPECT_TRUE(harness.waitUntil([&] { return game->property("moveCount").toInt() >= 1; }, 30000)) << "the move is made";
        shell->exitGame();
        EXPECT_TRUE(harness.waitUntilAtRest());
    }
    harness.checkWarnings();
}

// A friend search that failed before a game (its error kept by the client) does not open over the
// game that starts later, and once the intro has gone the player moves on the board.
TEST(ShellViewTest, AFailedFriendSearchLeavesTheNextOnlineGamePlayable)
{
    AppServices::install();
    ViewHarness harness(QSize(1440, 900));
    auto* shell = test::loadShell(harness);
    ASSERT_NE(shell, nullptr);
    signInPlayer(harness);
    OnlineClient& online = AppServices::online();
    shell->select(QStringLiteral("friends"));
    EXPECT_TRUE(harness.waitUntilAtRest());
    online.findUser(QStringLiteral("nobody_by_this_name"));
    ASSERT_TRUE(harness.waitUntil([&] { return online.friendError().has_value(); }, 30000));

    playOnline(*shell, harness);
    EXPECT_TRUE(harness.waitUntilAtRest());
    // The menus' alerts sit on the window's content item, over the whole shell.
    for (QQuickItem* item : harness.window().contentItem()->childItems()) {
        if (item->objectName() == u"friendshipAlert")
            EXPECT_FALSE(item->isVisible()) << "the search's error stays with the search";
    }
    test::passIntro(harness);
    const QQuickItem* intro = harness.findItem(QStringLiteral("versusIntro"));
    ASSERT_TRUE(!intro || !intro->isVisible());
    EXPECT_TRUE(harness.waitUntilAtRest());

    // White's first move, on the board by the pointer when it is the player's.
    QQuickItem* board = harness.findItem(QStringLiteral("onlineBoard"));
    ASSERT_NE(board, nullptr);
    EXPECT_TRUE(board->isEnabled());
    const bool white = online.match()->side == Side::white;
    if (!white) {
        ASSERT_TRUE(standIn->opponent->sendMove(*Move::fromUci("e2e4")));
        ASSERT_TRUE(harness.waitUntil([&] { return online.match()->game.moves().size() == 1; }, 30000));
        EXPECT_TRUE(harness.waitUntilAtRest());
    }
    const std::size_t before = online.match()->game.moves().size();
    harness.tapSquare(board, Square::fromName(white ? "e2" : "e7")->index());
    harness.tapSquare(board, Square::fromName(white ? "e4" : "e5")->index());
    EXPECT_TRUE(harness.waitUntil([&] { return online.match()->game.moves().size() == before + 1; }, 30000))
        << "the move is made";

    test::resignOnline(harness);
    harness.checkWarnings();
}

// The opponent's menu over an online game is the social one the shell hands in, carrying this
// match, the opponent and the side column's size, and named for the opponent.
TEST(ShellViewTest, TheOpponentMenuOverAnOnlineGameCarriesTheMatchAndTheOpponent)
{
    AppServices::install();
    ViewHarness harness(QSize(1440, 900));
    auto* shell = test::loadShell(harness);
    ASSERT_NE(shell, nullptr);
    playOnline(*shell, harness);
    test::passIntro(harness);
    QQuickItem* screen = harness.findItem(QStringLiteral("onlineGameScreen"));
    QQuickItem* menu = harness.findItem(QStringLiteral("opponentMenu"));
    ASSERT_TRUE(screen && menu);
    auto* model = screen->property("screenModel").value<QObject*>();
    const QString name = screen->property("game").value<QObject*>()->property("opponentName").toString();
    ASSERT_FALSE(name.isEmpty());
    EXPECT_FALSE(menu->property("gameID").toString().isEmpty());
    EXPECT_EQ(menu->property("gameID"), model->property("matchID"));
    EXPECT_EQ(menu->property("username"), model->property("opponentUsername"));
    EXPECT_EQ(menu->property("name").toString(), name);
    EXPECT_EQ(menu->width(), 30);
    EXPECT_EQ(menu->property("controller").value<QObject*>()->property("accessibleName").toString(), qtr("{0}: amallar", name));
    test::resignOnline(harness);
    harness.checkWarnings();
}

// The shell keeps a running online game up whatever row of the sidebar is chosen: the screen is
// the same one, its intro does not play again.
TEST(ShellViewTest, ASidebarRowLeavesTheRunningOnlineGameAsItIs)
{
    AppServices::install();
    ViewHarness harness(QSize(1440, 900));
    auto* shell = test::loadShell(harness);
    ASSERT_NE(shell, nullptr);
    playOnline(*shell, harness);
    test::passIntro(harness);
    const auto intro = [&] { return harness.findItem(QStringLiteral("versusIntro")); };
    ASSERT_TRUE(intro() && !intro()->isVisible());
    QQuickItem* screen = harness.findItem(QStringLiteral("onlineGameScreen"));
    ASSERT_NE(screen, nullptr);
    for (const char* row : {"league", "friends", "play"}) {
        harness.clickNamed(QStringLiteral("row-") + QString::fromLatin1(row));
        EXPECT_TRUE(harness.waitUntilAtRest());
        EXPECT_EQ(harness.findItem(QStringLiteral("onlineGameScreen")), screen) << row;
        EXPECT_FALSE(intro()->isVisible()) << row;
    }
    test::resignOnline(harness);
    harness.checkWarnings();
}

// Per screen, wide and compact: every element one acts on has a name a screen reader speaks, every
// choice says whether it is taken, every text shown is read, nothing a cover hides is read, and
// the keyboard's every stop is in sight.
class ScreenAccessibilityTest : public ::testing::TestWithParam<std::size_t> {};

TEST_P(ScreenAccessibilityTest, NamesItsControlsAndHidesWhatIsCovered)
{
    const test::ShellScreen screen = screenCases().at(GetParam());
    // As the app does before its window: the shell then follows the online client from the start.
    AppServices::install();
    for (const QSize size : {QSize(1440, 900), QSize(700, 900)}) {
        ViewHarness harness(size);
        auto* shell = test::loadShell(harness);
        ASSERT_NE(shell, nullptr);
        screen.open(*shell, harness);
        EXPECT_TRUE(harness.waitUntilAtRest());
        // The compact tab bar fades out above a game over 200 ms, which a loaded machine may not
        // have finished by now.
        EXPECT_TRUE(harness.waitUntil([&] {
            const QQuickItem* bar = harness.findItem(QStringLiteral("tabBar"));
            return !bar || bar->opacity() == 0 || bar->opacity() == 1;
        }, 30000));
        QStringList faults = harness.accessibilityFaults(screen.covers, screen.modal);
        // Known gap: Qt 6.4's TextField writes an empty name over its own in password mode (a plain
        // TextInput keeps it); the caption above it still reads "Parol", the placeholder describes it.
        faults.removeIf([](const QString& fault) { return fault.contains(u"in passwordFieldInput"); });
        EXPECT_TRUE(faults.isEmpty()) << screen.name << " at " << size.width() << ":\n" << qPrintable(faults.join(u'\n'));
        // Tab round the screen: every stop shows, and none holds the keyboard.
        const QStringList keyboard = harness.keyboardFaults();
        EXPECT_TRUE(keyboard.isEmpty()) << screen.name << " at " << size.width() << ":\n" << qPrintable(keyboard.join(u'\n'));
        shell->exitGame();
        shell->closeRegister();
        EXPECT_TRUE(harness.waitUntilAtRest());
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
    EXPECT_TRUE(harness.waitUntilAtRest());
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
    EXPECT_TRUE(harness.waitUntilAtRest());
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
    EXPECT_TRUE(harness.waitUntilAtRest());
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
    const StoredChoicesRestored restored(lookAndLanguage());
    ViewHarness harness(QSize(1440, 900));
    QQuickItem* view = harness.load(shellQml());
    ASSERT_NE(view, nullptr);
    auto* shell = view->property("appShell").value<AppShell*>();
    shell->select(QStringLiteral("settings"));
    EXPECT_TRUE(harness.waitUntilAtRest());
    harness.clickNamed(QStringLiteral("swatch-walnut"));
    harness.clickNamed(QStringLiteral("segment-dark"));
    (void)harness.accessibleTree(); // builds the accessible objects
    const auto checked = [&](const char* name) {
        QQuickItem* item = harness.findItem(QString::fromLatin1(name));
        EXPECT_NE(item, nullptr) << name;
        QAccessibleInterface* element = item ? QAccessible::queryAccessibleInterface(item) : nullptr;
        EXPECT_NE(element, nullptr) << name;
        return element && (element->state().checked || element->state().selected);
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
    EXPECT_TRUE(harness.waitUntilAtRest());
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
}

// A screen reader's press acts as a click does: on a sidebar row, a primary button, a segment
// (pressed or toggled) and the result card's buttons; on a disabled button it does nothing.
TEST(ShellViewTest, TheAccessiblePressActsAsAClick)
{
    struct Case {
        const char* name;
        std::function<void(AppShell&, ViewHarness&)> open;
        const char* item;
        QString action;
        std::function<bool(AppShell&, ViewHarness&)> acted;
    };
    const StoredChoicesRestored restored(lookAndLanguage());
    Settings settings;
    const auto appearance = [&] { return settings.text(appearanceStorageKey, QString()); };
    const Case cases[] = {
        {"a sidebar row", [](AppShell&, ViewHarness&) {}, "row-play", QAccessibleActionInterface::pressAction(),
         [](AppShell& shell, ViewHarness&) { return shell.section() == u"play"; }},
        {"the register button", [](AppShell&, ViewHarness&) {}, "registerButton", QAccessibleActionInterface::pressAction(),
         [](AppShell& shell, ViewHarness&) { return shell.gateStateRaw() == u"register"; }},
        {"a segment pressed", [](AppShell& shell, ViewHarness&) { shell.select(QStringLiteral("settings")); }, "segment-dark",
         QAccessibleActionInterface::pressAction(), [&](AppShell&, ViewHarness&) { return appearance() == u"dark"; }},
        {"a segment toggled", [](AppShell& shell, ViewHarness&) { shell.select(QStringLiteral("settings")); }, "segment-light",
         QAccessibleActionInterface::toggleAction(), [&](AppShell&, ViewHarness&) { return appearance() == u"light"; }},
        {"the result card's review", [](AppShell& shell, ViewHarness& harness) { (void)test::resignedLocalGame(shell, harness); },
         "reviewButton", QAccessibleActionInterface::pressAction(),
         [](AppShell& shell, ViewHarness&) { return shell.mainContentRaw() == u"review"; }},
        {"the result card's rematch", [](AppShell& shell, ViewHarness& harness) { (void)test::resignedLocalGame(shell, harness); },
         "rematchButton", QAccessibleActionInterface::pressAction(), [](AppShell&, ViewHarness& harness) {
             QObject* game = test::localGameOf(harness);
             return game && !game->property("isGameOver").toBool();
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ViewHarness harness(QSize(1440, 900));
        auto* shell = test::loadShell(harness);
        ASSERT_NE(shell, nullptr);
        c.open(*shell, harness);
        EXPECT_TRUE(harness.waitUntilAtRest());
        (void)harness.accessibleTree();
        QQuickItem* item = harness.findInWindow(QString::fromLatin1(c.item));
        ASSERT_NE(item, nullptr);
        // The card's review waits for the quick review.
        ASSERT_TRUE(harness.waitUntil([&] { return item->isEnabled() && item->isVisible(); }, 60000));
        QAccessibleInterface* element = QAccessible::queryAccessibleInterface(item);
        ASSERT_TRUE(element && element->actionInterface());
        EXPECT_TRUE(element->actionInterface()->actionNames().contains(c.action));
        element->actionInterface()->doAction(c.action);
        EXPECT_TRUE(harness.waitUntil([&] { return c.acted(*shell, harness); }, 30000));
        shell->exitGame();
        shell->closeRegister();
        EXPECT_TRUE(harness.waitUntilAtRest());
        harness.checkWarnings();
    }
}

// A dimmed button that Tab passes by reads as disabled, and becomes enabled again with its
// button: the analysis steps before a game is loaded, the review's forward steps at its last move.
TEST(ShellViewTest, DisabledButtonsReadAsDisabled)
{
    ViewHarness harness(QSize(1440, 900));
    auto* shell = test::loadShell(harness);
    ASSERT_NE(shell, nullptr);
    const auto disabled = [&](const char* name) {
        (void)harness.accessibleTree();
        QQuickItem* item = harness.findInWindow(QString::fromLatin1(name));
        EXPECT_NE(item, nullptr) << name;
        QAccessibleInterface* element = item ? QAccessible::queryAccessibleInterface(item) : nullptr;
        EXPECT_NE(element, nullptr) << name;
        EXPECT_EQ(element && element->state().disabled, item && !item->isEnabled()) << name << " says otherwise than it shows";
        return element && element->state().disabled;
    };
    shell->select(QStringLiteral("analysis"));
    EXPECT_TRUE(harness.waitUntilAtRest());
    for (const char* name : {"stepStart", "stepEnd", "analyzeButton"})
        EXPECT_TRUE(disabled(name)) << name << " before a game is loaded";

    test::openImportedReview(*shell);
    ASSERT_TRUE(harness.waitUntil([&] { return harness.findInWindow(QStringLiteral("reviewMove-0")) != nullptr; }, 60000))
        << "the review never finished";
    QQuickItem* screen = harness.findInWindow(QStringLiteral("reviewScreen"));
    ASSERT_NE(screen, nullptr);
    auto* controller = screen->property("controller").value<QObject*>();
    ASSERT_NE(controller, nullptr);
    QMetaObject::invokeMethod(controller, "goToEnd");
    EXPECT_TRUE(harness.waitUntilAtRest());
    EXPECT_TRUE(disabled("reviewEnd")) << "at the last move";
    QMetaObject::invokeMethod(controller, "goToStart");
    EXPECT_TRUE(harness.waitUntilAtRest());
    EXPECT_FALSE(disabled("reviewEnd")) << "back at the start";
    shell->closeReview();
    EXPECT_TRUE(harness.waitUntilAtRest());
    harness.checkWarnings();
}

// Every kind of focus indicator differs from what lies under it by 3:1 at least, along at least
// the whole edge of its control, measured on the window's pixels in light and dark: the kit's
// ring (also on the dark card of the home screen in light mode), the switches, a sidebar row,
// the register button and the compact profile menu's rows.
TEST(ShellViewTest, EveryFocusIndicatorStandsOut)
{
    struct Case {
        const char* name;
        QSize size;
        std::function<void(AppShell&, ViewHarness&)> open;
        const char* item;
    };
    const auto settings = [](AppShell& shell, ViewHarness&) { shell.select(QStringLiteral("settings")); };
    const auto home = [](AppShell& shell, ViewHarness&) { shell.select(QStringLiteral("home")); };
    const auto menu = [](AppShell& shell, ViewHarness& harness) {
        shell.select(QStringLiteral("home"));
        EXPECT_TRUE(harness.waitUntilAtRest());
        // The compact layout's own button; the hidden sidebar holds another.
        for (QQuickItem* item : harness.items()) {
            if (item->objectName() == u"profileMenuButton" && item->isVisible()) {
                harness.click(QPointF(item->width() / 2, item->height() / 2), item);
                return;
            }
        }
        ADD_FAILURE() << "no profile menu button shows";
    };
    const Case cases[] = {
        {"a time chip on the home card", QSize(1440, 900), home, "chip-3+0"},
        {"the sounds switch", QSize(1440, 900), settings, "soundsToggle"},
        {"the legal moves switch", QSize(1440, 900), settings, "legalMovesToggle"},
        {"a segment", QSize(1440, 900), settings, "segment-ru"},
        {"a sidebar row", QSize(1440, 900), home, "row-puzzles"},
        {"the register button", QSize(1440, 900), home, "registerButton"},
        {"a profile menu row", QSize(700, 900), menu, "menu-settings"},
    };
    const StoredChoicesRestored restored(lookAndLanguage());
    Settings store;
    for (const char* look : {"light", "dark"}) {
        store.setText(appearanceStorageKey, QString::fromLatin1(look));
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.name) + " in " + look);
            ViewHarness harness(c.size);
            auto* shell = test::loadShell(harness);
            ASSERT_NE(shell, nullptr);
            c.open(*shell, harness);
            EXPECT_TRUE(harness.waitUntilAtRest());
            QQuickItem* item = harness.findInWindow(QString::fromLatin1(c.item));
            ASSERT_TRUE(item && item->isVisible());
            // Focused first, so the page scrolls it into view; then the keyboard goes elsewhere.
            item->forceActiveFocus(Qt::TabFocusReason);
            EXPECT_TRUE(harness.waitUntilAtRest());
            ASSERT_TRUE(item->property("visualFocus").toBool());
            const QImage focused = harness.grab();
            // Along the edge of what the ring goes round: the control, or its part (a switch's).
            const QQuickItem* ringed = item;
            for (QQuickItem* child : harness.items()) {
                if (child->objectName() == u"focusRing" && item->isAncestorOf(child) && child->isVisible())
                    ringed = child->parentItem();
            }
            item->setFocus(false);
            EXPECT_TRUE(harness.waitUntilAtRest());
            ASSERT_FALSE(item->property("visualFocus").toBool());
            const QImage plain = harness.grab();
            const QRect box = item->mapRectToScene(item->boundingRect()).toAlignedRect().adjusted(-6, -6, 6, 6);
            const int edge = int(2 * (ringed->width() + ringed->height()));
            EXPECT_GE(contrastingPixels(plain, focused, box), edge);
            harness.checkWarnings();
        }
    }
}

// In dark mode a black piece taken shows against the player bar, in the local game's bar and in
// the online game's: its outline differs from the bar by 3:1 at least.
TEST(ShellViewTest, CapturedBlackPiecesStandOutOnADarkBar)
{
    struct Case {
        const char* name;
        // Opens the game and gives the move played by the side to move, from and to.
        std::function<std::function<void(const char*, const char*)>(AppShell&, ViewHarness&)> start;
        const char* row;
    };
    const Case cases[] = {
        {"the local game", [](AppShell& shell, ViewHarness& harness) -> std::function<void(const char*, const char*)> {
             shell.startLocalGame(3, 2);
             EXPECT_TRUE(harness.waitUntilAtRest());
             QObject* model = harness.findInWindow(QStringLiteral("gameBoard"))->property("model").value<QObject*>();
             return [model, &harness](const char* from, const char* to) {
                 for (const char* name : {from, to})
                     QMetaObject::invokeMethod(model, "handleTap", Q_ARG(int, Square::fromName(name).value_or(Square()).index()));
                 EXPECT_TRUE(harness.waitUntilAtRest());
             };
         }, "captured-0"},
        {"the online game", [](AppShell& shell, ViewHarness& harness) -> std::function<void(const char*, const char*)> {
             AppServices::install();
             playOnline(shell, harness);
             test::passIntro(harness);
             return [&harness](const char* from, const char* to) {
                 OnlineClient& mine = AppServices::online();
                 const bool myTurn = mine.match() && mine.match()->isMyTurn();
                 OnlineClient& mover = myTurn ? mine : *standIn->opponent;
                 const int before = int(mine.match() ? mine.match()->game.moves().size() : 0);
                 EXPECT_TRUE(mover.sendMove(*Move::fromUci(std::string(from) + to)));
                 EXPECT_TRUE(harness.waitUntil([&] {
                     return mine.match() && int(mine.match()->game.moves().size()) > before && standIn->opponent->match()
                         && standIn->opponent->match()->game.moves().size() == mine.match()->game.moves().size();
                 }, 30000));
                 EXPECT_TRUE(harness.waitUntilAtRest());
             };
         }, "onlineCaptured-0"},
    };
    const StoredChoicesRestored restored({appearanceStorageKey});
    Settings store;
    store.setText(appearanceStorageKey, QStringLiteral("dark"));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ViewHarness harness(QSize(1440, 900));
        auto* shell = test::loadShell(harness);
        ASSERT_NE(shell, nullptr);
        const auto play = c.start(*shell, harness);
        play("e2", "e4");
        play("d7", "d5");
        QQuickItem* row = harness.findInWindow(QString::fromLatin1(c.row));
        ASSERT_NE(row, nullptr);
        const QImage before = harness.grab();
        play("e4", "d5");
        ASSERT_TRUE(harness.waitUntil([&] { return row->width() > 0 && !row->childItems().isEmpty(); }, 30000));
        EXPECT_TRUE(harness.waitUntilAtRest());
        const QImage after = harness.grab();
        const QRect box = row->mapRectToScene(QRectF(0, 0, 18, 18)).toAlignedRect();
        // A pawn 18 points high is some 8 by 12 pixels: a one-pixel line round half of it at least.
        EXPECT_GE(contrastingPixels(before, after, box), 20);
        // A match left on the process's client, finished or not, would open every later shell on it.
        if (AppServices::installed() && AppServices::online().match())
            test::resignOnline(harness);
        shell->exitGame();
        EXPECT_TRUE(harness.waitUntilAtRest());
        harness.checkWarnings();
    }
    if (AppServices::installed() && AppServices::online().account())
        AppServices::online().signOut();
}

// An alert over the whole window keeps the keyboard among its own buttons; the sidebar, the tabs
// and the screen under it take no keys or assistive actions until it closes, and then the keyboard
// is back where it was. The tabs of the compact layout are Tab stops that Return presses.
TEST(ShellViewTest, AnAlertKeepsTheKeyboardAndTheTabsTakeIt)
{
    for (const QSize size : {QSize(1440, 900), QSize(700, 900)}) {
        const bool compact = isCompactWidth(size.width());
        ViewHarness harness(size);
        auto* shell = test::loadShell(harness);
        ASSERT_NE(shell, nullptr);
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
        EXPECT_TRUE(harness.waitUntilAtRest());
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
        EXPECT_TRUE(harness.waitUntilAtRest());
        EXPECT_FALSE(alert->isVisible());
        EXPECT_TRUE(stop->isEnabled());
        EXPECT_TRUE(main->isEnabled());
        EXPECT_EQ(harness.window().activeFocusItem(), stop) << "the keyboard is back where it was";

        key(harness, Qt::Key_Return);
        EXPECT_TRUE(harness.waitUntilAtRest());
        EXPECT_EQ(shell->section(), QStringLiteral("league"));
        harness.checkWarnings();
    }
}

// A game opened with the pointer shows no board cursor: the screen holds the keyboard, and Tab
// brings the cursor to the board.
TEST(ShellViewTest, AGameOpenedByThePointerShowsNoBoardCursorUntilTab)
{
    ViewHarness harness(QSize(1440, 900));
    auto* shell = test::loadShell(harness);
    ASSERT_NE(shell, nullptr);
    shell->startLocalGame(3, 2);
    EXPECT_TRUE(harness.waitUntilAtRest());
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


namespace {

QRectF sceneRect(const QQuickItem* item)
{
    return item->mapRectToScene(QRectF(0, 0, item->width(), item->height()));
}

// Whether the item lies inside the window and clear of the tab bar.
void expectSeen(ViewHarness& harness, const QString& name, const char* what, bool clearOfTabBar = true)
{
    QQuickItem* item = harness.findItem(name);
    ASSERT_TRUE(item && item->isVisible()) << what;
    const QRectF window(QPointF(0, 0), QSizeF(harness.window().size()));
    const QRectF rect = sceneRect(item);
    EXPECT_TRUE(window.contains(rect)) << what << " lies outside the window";
    QQuickItem* tabBar = harness.findItem(QStringLiteral("tabBar"));
    if (clearOfTabBar && tabBar && tabBar->isVisible())
        EXPECT_FALSE(rect.intersects(sceneRect(tabBar))) << what << " lies under the tab bar";
}

// Whether an item shows whole inside the window and every area around it that clips.
bool inSight(ViewHarness& harness, QQuickItem* item)
{
    QRectF port(QPointF(0, 0), harness.window().size());
    for (QQuickItem* up = item->parentItem(); up; up = up->parentItem()) {
        if (up->clip() || up->inherits("QQuickFlickable"))
            port &= up->mapRectToScene(up->boundingRect());
    }
    return port.adjusted(-1, -1, 1, 1).contains(item->mapRectToScene(item->boundingRect()));
}

} // namespace

// A sheet opened from a page covers and dims the whole window, sidebar and tab bar included, and
// takes no click through; Escape and a click outside it close it, without the click reaching what
// lies under it.
namespace {

struct PageSheet {
    const char* name;
    const char* section;
    // Opens the sheet on the section's screen.
    std::function<void(AppShell&, ViewHarness&)> open;
    const char* sheet;
};

void setOnItems(ViewHarness& harness, const char* property, const QVariant& value)
{
    for (QQuickItem* item : harness.items()) {
        if (item->property(property).isValid())
            item->setProperty(property, value);
    }
}

} // namespace

TEST(ShellViewTest, PageSheetsCoverTheWindowAndCloseOnEscapeOrAClickOutside)
{
    const std::vector<PageSheet> sheets = {
        {"home bot picker", "home", [](AppShell&, ViewHarness& h) { setOnItems(h, "showBotPicker", true); }, "botPickerSheet"},
        {"play hub bot picker", "play", [](AppShell&, ViewHarness& h) {
             for (QQuickItem* item : h.items()) {
                 if (auto* hub = item->property("hub").value<QObject*>(); hub && hub->property("showBotPicker").isValid())
                     hub->setProperty("showBotPicker", true);
             }
         }, "botPickerSheet"},
        {"league rules", "league", [](AppShell&, ViewHarness& h) { setOnItems(h, "showsRules", true); }, "rulesSheet"},
        {"league tier", "league", [](AppShell&, ViewHarness& h) { setOnItems(h, "lockedTier", 5); }, "tierSheet"},
    };
    for (const QSize size : {QSize(1440, 900), QSize(700, 900), QSize(400, 700)}) {
        ViewHarness harness(size);
        QQuickItem* view = harness.load(shellQml());
        ASSERT_NE(view, nullptr);
        auto* shell = view->property("appShell").value<AppShell*>();
        EXPECT_TRUE(harness.waitUntilAtRest());
        const bool compact = view->property("compact").toBool();
        for (const PageSheet& c : sheets) {
            SCOPED_TRACE(testing::Message() << c.name << " at " << size.width() << "x" << size.height());
            shell->select(QString::fromLatin1(c.section));
            EXPECT_TRUE(harness.waitUntilAtRest());
            const QString section = shell->section();
            // A section row or tab other than the one shown, which the dimming must keep from a click.
            QQuickItem* other = harness.findItem(compact ? QStringLiteral("tab-analysis") : QStringLiteral("row-analysis"));
            QQuickItem* main = harness.findItem(QStringLiteral("mainContent"));
            ASSERT_TRUE(other && main);
            const QPointF otherPoint = other->mapToScene(QPointF(other->width() / 2, other->height() / 2));
            for (const char* way : {"escape", "outside"}) {
                c.open(*shell, harness);
                EXPECT_TRUE(harness.waitUntilAtRest());
                QQuickItem* sheet = harness.findItem(QString::fromLatin1(c.sheet));
                ASSERT_TRUE(sheet && sheet->isVisible()) << way;
                EXPECT_EQ(sheet->mapRectToScene(QRectF(0, 0, sheet->width(), sheet->height())),
                          QRectF(QPointF(0, 0), QSizeF(size)))
                    << "the dimming covers the window";
                EXPECT_FALSE(other->isEnabled()) << "the sidebar and the tabs take nothing under the sheet";
                EXPECT_FALSE(main->isEnabled());
                // The card is the sheet's last child; a click beside it, on the row or tab when the
                // card leaves it free.
                const QRectF card = sceneRect(sheet->childItems().constLast());
                if (QLatin1String(way) == QLatin1String("escape"))
                    key(harness, Qt::Key_Escape);
                else
                    harness.click(card.contains(otherPoint) ? QPointF(3, 3) : otherPoint);
                EXPECT_TRUE(harness.waitUntilAtRest());
                EXPECT_FALSE(sheet->isVisible()) << way << " closes it";
                EXPECT_EQ(shell->section(), section) << "the click went to the dimming, not the " << (compact ? "tab" : "row");
                EXPECT_TRUE(other->isEnabled());
                EXPECT_TRUE(main->isEnabled());
            }
        }
        harness.checkWarnings();
    }
}

// The window's alerts take turns: the one up stays until it is answered, and the next one wanted
// shows then.
TEST(ShellViewTest, WindowAlertsWaitTheirTurn)
{
    ViewHarness harness(QSize(1000, 700));
    auto* shell = test::loadShell(harness);
    ASSERT_NE(shell, nullptr);
    QQuickItem* invite = harness.findItem(QStringLiteral("inviteAlert"));
    QQuickItem* declined = harness.findItem(QStringLiteral("declinedAlert"));
    ASSERT_TRUE(invite && declined);
    const QVariantMap invitation{{"code", "a1"}, {"fromName", "Dilnoza"}, {"baseMs", 180000}, {"incrementMs", 2000}};

    shell->online()->setProperty("declinedBy", QStringLiteral("Bobur"));
    EXPECT_TRUE(harness.waitUntilAtRest());
    shell->online()->setProperty("incomingInvite", invitation);
    EXPECT_TRUE(harness.waitUntilAtRest());
    EXPECT_TRUE(declined->isVisible());
    EXPECT_FALSE(invite->isVisible()) << "the second alert waits";
    key(harness, Qt::Key_Escape);
    EXPECT_TRUE(harness.waitUntilAtRest());
    EXPECT_FALSE(declined->isVisible());
    EXPECT_TRUE(shell->online()->property("declinedBy").toString().isEmpty());
    EXPECT_TRUE(invite->isVisible()) << "then it shows";

    shell->online()->setProperty("declinedBy", QStringLiteral("Bobur"));
    EXPECT_TRUE(harness.waitUntilAtRest());
    EXPECT_TRUE(invite->isVisible());
    EXPECT_FALSE(declined->isVisible());
    shell->online()->setProperty("incomingInvite", QVariant());
    EXPECT_TRUE(harness.waitUntilAtRest());
    EXPECT_FALSE(invite->isVisible());
    EXPECT_TRUE(declined->isVisible());
    shell->online()->setProperty("declinedBy", QString());
    EXPECT_TRUE(harness.waitUntilAtRest());
    harness.checkWarnings();
}

// In the compact layout a puzzle's board and its actions are seen together, wholly, between the
// header and the action bar, and nothing of the path's stage panel hides under the tab bar.

TEST(ShellViewTest, CompactPracticeShowsTheWholeBoardWithItsActions)
{
    for (const QSize size : {QSize(400, 520), QSize(560, 800), QSize(700, 900), QSize(900, 700)}) {
        SCOPED_TRACE(testing::Message() << size.width() << "x" << size.height());
        ViewHarness harness(size);
        QQuickItem* view = harness.load(shellQml());
        ASSERT_NE(view, nullptr);
        auto* shell = view->property("appShell").value<AppShell*>();
        EXPECT_TRUE(harness.waitUntilAtRest());

        shell->select(QStringLiteral("puzzles"));
        EXPECT_TRUE(harness.waitUntilAtRest());
        expectSeen(harness, QStringLiteral("stagePanel"), "the stage panel");
        expectSeen(harness, QStringLiteral("startSolving"), "the start button");
        harness.clickNamed(QStringLiteral("startSolving"));
        QQuickItem* reveal = nullptr;
        ASSERT_TRUE(harness.waitUntil([&] {
            reveal = harness.findItem(QStringLiteral("revealButton"));
            return reveal && reveal->isEnabled() && reveal->isVisible();
        }));
        expectSeen(harness, QStringLiteral("puzzleBoard"), "the puzzle's board");
        expectSeen(harness, QStringLiteral("hintButton"), "the hint button");
        harness.clickNamed(QStringLiteral("revealButton"));
        EXPECT_TRUE(harness.waitUntilAtRest());
        // The arrow is drawn on the board: the whole board is seen, clear of the action bar too.
        expectSeen(harness, QStringLiteral("puzzleBoard"), "the board with the solution arrow");
        if (QQuickItem* bar = harness.findItem(QStringLiteral("puzzleActionBar")); bar && bar->isVisible())
            EXPECT_FALSE(sceneRect(harness.findItem(QStringLiteral("puzzleBoard"))).intersects(sceneRect(bar)));

        shell->select(QStringLiteral("learn"));
        EXPECT_TRUE(harness.waitUntilAtRest());
        harness.clickNamed(QStringLiteral("lesson-") + Curriculum::lessons().front().id);
        EXPECT_TRUE(harness.waitUntilAtRest());
        harness.clickNamed(QStringLiteral("lessonStart"));
        ASSERT_TRUE(harness.waitUntil([&] {
            reveal = nullptr;
            for (QQuickItem* item : harness.items()) {
                if (item->objectName() == QLatin1String("revealButton") && item->isVisible())
                    reveal = item;
            }
            return reveal && reveal->isEnabled();
        }));
        expectSeen(harness, QStringLiteral("puzzleBoard"), "the lesson's board");
        const QRectF window(QPointF(0, 0), QSizeF(size));
        EXPECT_TRUE(window.contains(sceneRect(reveal))) << "the lesson's solution button";
        if (QQuickItem* bar = harness.findItem(QStringLiteral("lessonActionBar")); bar && bar->isVisible())
            EXPECT_FALSE(sceneRect(harness.findItem(QStringLiteral("puzzleBoard"))).intersects(sceneRect(bar)));
        harness.checkWarnings();
    }
}

// The compact online game keeps the board and what the player must answer in view together: the
// opponent's draw offer, then the result bar with its new-game button, at every compact size.
TEST(ShellViewTest, CompactOnlineGameShowsItsOfferAndResultWithTheBoard)
{
    // As the app does before its window: the shell then follows the online client from the start.
    AppServices::install();
    ViewHarness harness(QSize(700, 900));
    QQuickItem* view = harness.load(shellQml());
    ASSERT_NE(view, nullptr);
    auto* shell = view->property("appShell").value<AppShell*>();
    EXPECT_TRUE(harness.waitUntilAtRest());
    playOnline(*shell, harness);
    if (HasFatalFailure())
        return;
    test::passIntro(harness);
    QObject* game = harness.findItem(QStringLiteral("onlineGameScreen"))->property("game").value<QObject*>();
    ASSERT_NE(game, nullptr);
    // In the window, and in the compact column's view where it scrolls.
    const auto seen = [&](const QString& name) {
        expectSeen(harness, name, qPrintable(name));
        QQuickItem* scroll = harness.findItem(QStringLiteral("onlineCompactScroll"));
        QQuickItem* item = harness.findItem(name);
        if (scroll && scroll->isVisible() && item)
            EXPECT_TRUE(sceneRect(scroll).adjusted(-1, -1, 1, 1).contains(sceneRect(item))) << qPrintable(name) << " is scrolled out of view: " << sceneRect(item).top() << "-" << sceneRect(item).bottom()
                << " in " << sceneRect(scroll).top() << "-" << sceneRect(scroll).bottom();
    };
    const auto eachSize = [&](const char* what, const QStringList& names) {
        for (const QSize size : {QSize(400, 520), QSize(560, 800), QSize(700, 900), QSize(900, 700)}) {
            SCOPED_TRACE(testing::Message() << what << " at " << size.width() << "x" << size.height());
            harness.window().resize(size);
            view->setSize(size);
            EXPECT_TRUE(harness.waitUntilAtRest());
            for (const QString& name : names)
                seen(name);
            // The smallest window cannot hold the board whole beside the result bar: the bar wins.
            if (size.height() > 520 || QLatin1String(what) != QLatin1String("result"))
                seen(QStringLiteral("onlineBoard"));
        }
    };

    standIn->opponent->offerDraw();
    ASSERT_TRUE(harness.waitUntil([&] {
        QQuickItem* offer = harness.findItem(QStringLiteral("acceptDraw"));
        return offer && offer->isVisible();
    }, 30000));
    eachSize("draw offer", {QStringLiteral("acceptDraw"), QStringLiteral("declineDraw")});

    standIn->opponent->resign();
    ASSERT_TRUE(harness.waitUntil([&] { return game->property("showGameOverModal").toBool(); }, 30000));
    QMetaObject::invokeMethod(game, "dismissGameOverModal");
    EXPECT_TRUE(harness.waitUntilAtRest());
    eachSize("result", {QStringLiteral("resultNewGame")});
    AppServices::online().closeMatch();
    EXPECT_TRUE(harness.waitUntilAtRest());
    AppServices::online().signOut();
    harness.checkWarnings();
}

// The bot picker's start button stays in sight whatever the window's height, the choices above it
// scrolling, in the language whose descriptions run longest.
TEST(ShellViewTest, BotPickerKeepsItsStartButtonInSight)
{
    const StoredChoicesRestored restored({languageKey});
    Settings settings;
    setCurrentAppLanguage(settings, AppLanguage::ru);
    for (const QSize size : {QSize(400, 520), QSize(720, 520), QSize(1280, 600)}) {
        SCOPED_TRACE(testing::Message() << size.width() << "x" << size.height());
        ViewHarness harness(size);
        auto* shell = test::loadShell(harness);
        ASSERT_NE(shell, nullptr);
        shell->select(QStringLiteral("home"));
        EXPECT_TRUE(harness.waitUntilAtRest());
        setOnItems(harness, "showBotPicker", true);
        EXPECT_TRUE(harness.waitUntilAtRest());
        // Over the dimming, which covers the tab bar too.
        expectSeen(harness, QStringLiteral("startBot"), "the start button", false);
        expectSeen(harness, QStringLiteral("closeBotPicker"), "the close button", false);
        QQuickItem* choices = harness.findItem(QStringLiteral("botChoices"));
        ASSERT_NE(choices, nullptr);
        const bool scrolls = choices->property("contentHeight").toDouble() > choices->height() + 1;
        EXPECT_EQ(choices->property("interactive").toBool(), scrolls);
        harness.clickNamed(QStringLiteral("startBot"));
        EXPECT_EQ(shell->mainContentRaw(), QStringLiteral("localGame"));
        shell->exitGame();
        EXPECT_TRUE(harness.waitUntilAtRest());
        harness.checkWarnings();
    }
}

// Russian texts that once did not fit: each stays whole in its place, or is cut only after the
// lines its place keeps for it.
namespace {

struct TextCase {
    const char* name;
    QSize size;
    std::function<void(AppShell&, ViewHarness&)> open;
    std::function<void(ViewHarness&)> check;
};

std::vector<QQuickItem*> shownNamed(ViewHarness& harness, const QString& name)
{
    std::vector<QQuickItem*> found;
    for (QQuickItem* item : harness.items()) {
        if (item->objectName() == name && item->isVisible())
            found.push_back(item);
    }
    return found;
}

void expectWhole(ViewHarness& harness, const QString& name, int lines)
{
    const std::vector<QQuickItem*> texts = shownNamed(harness, name);
    EXPECT_FALSE(texts.empty()) << qPrintable(name);
    for (QQuickItem* text : texts) {
        const QString shown = text->property("text").toString();
        EXPECT_FALSE(text->property("truncated").toBool() && text->property("lineCount").toInt() < lines)
            << qPrintable(name) << " cut at " << text->property("lineCount").toInt() << " lines: " << qPrintable(shown);
        EXPECT_LE(text->property("lineCount").toInt(), lines) << qPrintable(shown);
    }
}

} // namespace

TEST(ShellViewTest, RussianTextsFitTheirPlaces)
{
    const StoredChoicesRestored restored({languageKey});
    Settings settings;
    setCurrentAppLanguage(settings, AppLanguage::ru);
    const auto homeLessons = [](ViewHarness& harness) {
        QQuickItem* progress = harness.findItem(QStringLiteral("lessonProgress"));
        QQuickItem* button = harness.findItem(QStringLiteral("openLesson"));
        ASSERT_TRUE(progress && button && progress->isVisible() && button->isVisible());
        EXPECT_FALSE(sceneRect(progress).intersects(sceneRect(button))) << "the button covers the count";
    };
    const auto pieceSets = [](ViewHarness& harness) { expectWhole(harness, QStringLiteral("pieceSetName"), 1); };
    const auto gameSettings = [](bool compact) {
        return [compact](AppShell& shell, ViewHarness& harness) {
            shell.startLocalGame(3, 2);
            EXPECT_TRUE(harness.waitUntilAtRest());
            QObject* game = test::localGameOf(harness);
            ASSERT_NE(game, nullptr) << "no local game came up";
            if (compact)
                game->setProperty("showSettings", true);
            else
                game->setProperty("panelTab", 1);
        };
    };
    const std::vector<TextCase> cases = {
        {"home lessons card, compact", QSize(400, 800), [](AppShell& s, ViewHarness&) { s.select(QStringLiteral("home")); }, homeLessons},
        {"home lessons card, narrow", QSize(560, 800), [](AppShell& s, ViewHarness&) { s.select(QStringLiteral("home")); }, homeLessons},
        {"home lessons card, between", QSize(720, 800), [](AppShell& s, ViewHarness&) { s.select(QStringLiteral("home")); }, homeLessons},
        {"home lessons card, wide", QSize(1000, 700), [](AppShell& s, ViewHarness&) { s.select(QStringLiteral("home")); }, homeLessons},
        {"home lessons card, large", QSize(1440, 900), [](AppShell& s, ViewHarness&) { s.select(QStringLiteral("home")); }, homeLessons},
        {"lesson summaries", QSize(1280, 720), [](AppShell& s, ViewHarness&) { s.select(QStringLiteral("learn")); },
         [](ViewHarness& h) { expectWhole(h, QStringLiteral("lessonCardSummary"), 2); }},
        {"explorer search", QSize(400, 800), [](AppShell& s, ViewHarness& h) {
             s.select(QStringLiteral("analysis"));
             EXPECT_TRUE(h.waitUntilAtRest());
             h.clickNamed(QStringLiteral("segment-explorer"));
         }, [](ViewHarness& h) { expectWhole(h, QStringLiteral("openingSearchHint"), 3); }},
        {"explorer search, wide", QSize(1280, 720), [](AppShell& s, ViewHarness& h) {
             s.select(QStringLiteral("analysis"));
             EXPECT_TRUE(h.waitUntilAtRest());
             h.clickNamed(QStringLiteral("segment-explorer"));
         }, [](ViewHarness& h) { expectWhole(h, QStringLiteral("openingSearchHint"), 3); }},
        {"game piece sets, compact", QSize(400, 800), gameSettings(true), pieceSets},
        {"game piece sets, wide", QSize(1280, 720), gameSettings(false), pieceSets},
        {"settings piece sets", QSize(400, 800), [](AppShell& s, ViewHarness&) { s.select(QStringLiteral("settings")); },
         [](ViewHarness& h) { expectWhole(h, QStringLiteral("pieceSetRowName"), 2); }},
    };
    for (const TextCase& c : cases) {
        SCOPED_TRACE(c.name);
        ViewHarness harness(c.size);
        auto* shell = test::loadShell(harness);
        ASSERT_NE(shell, nullptr);
        c.open(*shell, harness);
        EXPECT_TRUE(harness.waitUntilAtRest());
        c.check(harness);
        if (shell->activeGame().isValid())
            shell->exitGame();
        EXPECT_TRUE(harness.waitUntilAtRest());
        harness.checkWarnings();
    }
}

// Beside the import panel the review board leaves room for the players and the step buttons under
// it, and the analyze button stays at the window's foot, also with a game read from the editor.
TEST(ShellViewTest, AnalysisStepsAndAnalyzeButtonStayInTheWindow)
{
    for (const QSize size : {QSize(1366, 768), QSize(1280, 720), QSize(1920, 1080)}) {
        SCOPED_TRACE(testing::Message() << size.width() << "x" << size.height());
        ViewHarness harness(size);
        auto* shell = test::loadShell(harness);
        ASSERT_NE(shell, nullptr);
        shell->select(QStringLiteral("analysis"));
        EXPECT_TRUE(harness.waitUntilAtRest());
        for (const bool loaded : {false, true}) {
            if (loaded) {
                QObject* panel = harness.findItem(QStringLiteral("importPanel"))->property("panel").value<QObject*>();
                ASSERT_NE(panel, nullptr);
                panel->setProperty("text", QStringLiteral("[White \"Ali\"]\n[Black \"Vali\"]\n[Result \"0-1\"]\n\n"
                                                          "1. f3 e5 2. g4 Qh4# 0-1\n"));
                EXPECT_TRUE(harness.waitUntilAtRest());
            }
            for (const char* name : {"stepStart", "stepEnd", "flipReviewBoard", "reviewBoardView", "analyzeButton"})
                expectSeen(harness, QString::fromLatin1(name), name);
        }
        harness.checkWarnings();
    }
}

// Home, a game, its review, a puzzle and out again by the keyboard alone: each screen takes the
// keyboard as it opens or closes, every stop on the way is in sight, and Escape leads out.
TEST(ShellViewTest, TheKeyboardAloneWalksFromHomeThroughAGameItsReviewAndAPuzzle)
{
    ViewHarness harness(QSize(1440, 900));
    QQuickItem* view = harness.load(shellQml());
    ASSERT_NE(view, nullptr);
    auto* shell = view->property("appShell").value<AppShell*>();
    EXPECT_TRUE(harness.waitUntilAtRest());
    const auto focused = [&] { return harness.window().activeFocusItem(); };
    const auto focusName = [&] { return focused() ? focused()->objectName() : QStringLiteral("(nothing)"); };
    // Tab until the focus is on the named item; every stop on the way must be in sight.
    const auto tabTo = [&](const char* name) {
        QStringList stops;
        for (int i = 0; i < 200; ++i) {
            if (focused() && focused()->objectName() == QLatin1String(name))
                return true;
            key(harness, Qt::Key_Tab);
            stops.push_back(focusName());
            if (focused())
                EXPECT_TRUE(inSight(harness, focused())) << "out of sight: " << qPrintable(focusName()) << " on the way to " << name;
        }
        stops.removeDuplicates();
        ADD_FAILURE() << name << " is no stop; the stops: " << qPrintable(stops.join(u' '));
        return false;
    };
    const auto holds = [&](const char* name) {
        QQuickItem* screen = harness.findInWindow(QString::fromLatin1(name));
        return screen && inside(focused(), screen);
    };

    // Home, then the play hub and a game on one board.
    ASSERT_TRUE(tabTo("row-play"));
    key(harness, Qt::Key_Return);
    EXPECT_TRUE(harness.waitUntilAtRest());
    EXPECT_EQ(shell->section(), QStringLiteral("play"));
    ASSERT_TRUE(tabTo("tile-friend"));
    key(harness, Qt::Key_Return);
    // A guest plays on one board without an account.
    ASSERT_TRUE(tabTo("signInLocal"));
    key(harness, Qt::Key_Return);
    EXPECT_TRUE(harness.waitUntilAtRest());
    ASSERT_EQ(shell->mainContentRaw(), QStringLiteral("localGame"));
    EXPECT_TRUE(holds("gameScreen")) << "a new game takes the keyboard, not " << qPrintable(focusName());
    EXPECT_EQ(focusName(), QStringLiteral("boardKeys")) << "the keyboard player plays on the board first";

    ASSERT_TRUE(tabTo("boardKeys"));
    QObject* interaction = harness.findInWindow(QStringLiteral("gameBoard"))->property("interaction").value<QObject*>();
    QObject* boardModel = harness.findInWindow(QStringLiteral("gameBoard"))->property("model").value<QObject*>();
    ASSERT_TRUE(interaction && boardModel);
    const auto cursorTo = [&](std::string_view name) {
        const int target = Square::fromName(name).value_or(Square()).index();
        for (int i = 0; i < 16; ++i) {
            const int at = interaction->property("focusSquare").toInt();
            if (at == target)
                break;
            // The arrows go as the board is seen, turned for Black.
            const int sign = boardModel->property("orientation").toInt() == 0 ? 1 : -1;
            const int files = sign * (target % 8 - at % 8);
            const int ranks = sign * (target / 8 - at / 8);
            key(harness, files > 0 ? Qt::Key_Right : files < 0 ? Qt::Key_Left : ranks > 0 ? Qt::Key_Up : Qt::Key_Down);
        }
        EXPECT_EQ(interaction->property("focusSquare").toInt(), target);
        key(harness, Qt::Key_Space);
    };
    // 1. e4 e5 on the board's cursor.
    cursorTo("e2");
    cursorTo("e4");
    EXPECT_TRUE(harness.waitUntilAtRest());
    cursorTo("e7");
    cursorTo("e5");
    QObject* game = harness.findInWindow(QStringLiteral("gameScreen"))->property("game").value<QObject*>();
    ASSERT_NE(game, nullptr);
    EXPECT_EQ(game->property("moveCount").toInt(), 2);

    // Resigning: the confirmation, then the result card hold the keyboard; closing the card gives
    // it back to the game.
    ASSERT_TRUE(tabTo("resign"));
    key(harness, Qt::Key_Return);
    EXPECT_TRUE(harness.waitUntilAtRest());
    ASSERT_TRUE(tabTo("confirmResign-confirm"));
    key(harness, Qt::Key_Return);
    ASSERT_TRUE(harness.waitUntil([&] {
        const QQuickItem* card = harness.findInWindow(QStringLiteral("resultModal"));
        return card && card->isVisible() && card->opacity() == 1;
    }, 30000)) << "the result card never came";
    EXPECT_TRUE(holds("resultModal")) << qPrintable(focusName());
    key(harness, Qt::Key_Escape);
    ASSERT_TRUE(harness.waitUntil([&] { return !harness.findInWindow(QStringLiteral("resultModal"))->isVisible(); }, 30000));
    EXPECT_TRUE(harness.waitUntil([&] { return holds("gameScreen"); }, 30000))
        << "the closed card gives the keyboard back, not to " << qPrintable(focusName());

    // The review from the game's card takes the keyboard; the move the arrows walk to stays in sight.
    ASSERT_TRUE(tabTo("cardReview"));
    key(harness, Qt::Key_Return);
    ASSERT_TRUE(harness.waitUntil([&] { return shell->mainContentRaw() == u"review"; }, 30000));
    EXPECT_TRUE(harness.waitUntil([&] { return holds("reviewScreen"); }, 30000))
        << "the review takes the keyboard, not " << qPrintable(focusName());
    // Its moves show once the review is done; the keyboard stays with it meanwhile.
    ASSERT_TRUE(harness.waitUntil([&] { return harness.findInWindow(QStringLiteral("reviewMove-1")) != nullptr; }, 60000))
        << "the review never finished";
    EXPECT_TRUE(holds("reviewScreen")) << "the finished review keeps the keyboard, not " << qPrintable(focusName());
    ASSERT_TRUE(tabTo("reviewMove-1"));
    key(harness, Qt::Key_Left);
    EXPECT_EQ(focusName(), QStringLiteral("reviewMove-0"));
    EXPECT_TRUE(inSight(harness, focused()));
    // Closing a game's review ends the game: the keyboard lands on where one is now.
    key(harness, Qt::Key_Escape);
    ASSERT_TRUE(harness.waitUntil([&] { return shell->mainContentRaw() == u"section"; }, 30000));
    EXPECT_TRUE(harness.waitUntil([&] { return focusName() == QStringLiteral("row-") + shell->section(); }, 30000))
        << "closing the review lands on the section shown, not " << qPrintable(focusName());

    // To the puzzles: the back button is a stop, Escape goes back to the path.
    ASSERT_TRUE(tabTo("row-puzzles"));
    key(harness, Qt::Key_Return);
    EXPECT_TRUE(harness.waitUntil([&] { return holds("puzzleTrainerScreen"); }, 30000)) << qPrintable(focusName());
    ASSERT_TRUE(tabTo("startSolving"));
    key(harness, Qt::Key_Return);
    EXPECT_TRUE(harness.waitUntilAtRest());
    EXPECT_TRUE(holds("puzzleSolving")) << qPrintable(focusName());
    // The puzzle's actions take the keyboard once the opening move has played, later on a loaded
    // machine; until then the back button is the view's last stop.
    ASSERT_TRUE(harness.waitUntil([&] {
        const QQuickItem* reveal = harness.findInWindow(QStringLiteral("revealButton"));
        return reveal && reveal->isEnabled();
    }, 30000));
    key(harness, Qt::Key_Tab);
    EXPECT_TRUE(holds("puzzleSolving")) << "Tab goes on inside the puzzle, not to " << qPrintable(focusName());
    ASSERT_TRUE(tabTo("backToPath"));
    key(harness, Qt::Key_Tab);
    key(harness, Qt::Key_Escape);
    // The solving view goes when its transition ends, later on a loaded machine.
    EXPECT_TRUE(harness.waitUntil([&] { return harness.findInWindow(QStringLiteral("puzzleSolving")) == nullptr; }, 30000))
        << "Escape leads back to the path";
    EXPECT_TRUE(harness.waitUntil([&] { return holds("puzzleTrainerScreen"); }, 30000)) << qPrintable(focusName());

    // And home.
    ASSERT_TRUE(tabTo("row-home"));
    key(harness, Qt::Key_Return);
    EXPECT_TRUE(harness.waitUntil([&] { return holds("page-home"); }, 30000)) << qPrintable(focusName());
    EXPECT_EQ(shell->section(), QStringLiteral("home"));

    // The registration gate over it takes the keyboard; closed, it leaves it on the section's
    // row, which says it is the one selected.
    shell->showRegister();
    EXPECT_TRUE(harness.waitUntilAtRest());
    EXPECT_TRUE(holds("welcomeGate")) << qPrintable(focusName());
    ASSERT_TRUE(tabTo("gateClose"));
    key(harness, Qt::Key_Return);
    EXPECT_TRUE(harness.waitUntilAtRest());
    EXPECT_EQ(focusName(), QStringLiteral("row-home"));
    (void)harness.accessibleTree();
    QAccessibleInterface* row = focused() ? QAccessible::queryAccessibleInterface(focused()) : nullptr;
    ASSERT_NE(row, nullptr);
    EXPECT_TRUE(row->state().checked || row->state().selected);
    harness.checkWarnings();
}
