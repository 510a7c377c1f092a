/*
 * Checks the rules that decide what the app window shows, first as free functions fed with plain
 * values, then through live objects. The AppShell tests build a shell on a settings file in a
 * temporary directory and on a virtual clock, so a restart is a second shell on the same file and
 * a delay is a call to advance(). Online state is set by writing properties on the shell's
 * OnlineState. The later tests cover stored appearance, icons, fonts, path fitting, the
 * single-instance socket, the engine credit and the player name. Those that depend on asynchronous
 * work wait on signals with a time limit.
 */
#include "app/design/appearance_mode.h"
#include "app/engineservice/engine_service.h"
#include "app/engineservice/review_cache.h"
#include "app/history/review_request.h"
#include "app/design/design_fonts.h"
#include "app/design/path_shape_item.h"
#include "app/design/symbol_icons.h"
#include "app/rules/app_section.h"
#include "app/services/app_services.h"
#include "app/shell/app_shell.h"
#include "app/shell/renderer_choice.h"
#include "app/shell/shell_rules.h"
#include "app/shell/single_instance.h"
#include "app/settings/settings_controller.h"
#include "common/clock.h"
#include "common/language.h"
#include "common/settings.h"
#include "content/curriculum.h"
#include "engine/uci_engine.h"
#include "online/credential_store.h"
#include "online/online_client.h"
#include "support/virtual_clock.h"

#include <QDBusVariant>
#include <QDir>
#include <QFile>
#include <QFontDatabase>
#include <QRawFont>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

using namespace tolvera;

namespace {
// The same directory gives the same file, so two shells built from one dir see each other's stored
// values. The directory is deleted with dir, which therefore has to outlive the Settings made
// here.
std::unique_ptr<Settings> tempSettings(QTemporaryDir& dir)
{
    return std::make_unique<Settings>(dir.filePath(QStringLiteral("settings.ini")));
}
} // namespace

TEST(ShellRulesTest, WhatCoversTheWindowTakesTheFirstThatApplies)
{
    struct Case { bool review, match, game; MainContent expected; };
    // The order is review, then online match, then local game, and the section only when no flag
    // is set. Each of the two upper ranks is tried with the lower flags set and with them clear,
    // so a lower flag can't change the result.
    for (const Case c : {Case{true, true, true, MainContent::review}, Case{true, false, false, MainContent::review},
                         Case{false, true, true, MainContent::onlineGame}, Case{false, true, false, MainContent::onlineGame},
                         Case{false, false, true, MainContent::localGame}, Case{false, false, false, MainContent::section}})
        EXPECT_EQ(mainContent(c.review, c.match, c.game), c.expected) << c.review << c.match << c.game;
}

TEST(ShellRulesTest, WelcomeGateAndRequiredSheets)
{
    // The first flag beats the second, and the second beats the last two: (true, true, false,
    // false) gives none, while (false, true, true, true) still gives registerMode. The third or
    // the fourth flag alone is enough to pass the welcome gate.
    EXPECT_EQ(gateState(false, false, false, false), GateState::welcome);
    EXPECT_EQ(gateState(false, true, true, true), GateState::registerMode);
    EXPECT_EQ(gateState(false, false, true, false), GateState::none);
    EXPECT_EQ(gateState(false, false, false, true), GateState::none);
    EXPECT_EQ(gateState(true, true, false, false), GateState::none);

    // The sheets come one at a time. With only the first flag set the country is asked for, and
    // once the third is set as well the username follows. A set second flag suppresses both
    // requests.
    EXPECT_TRUE(needsCountry({true, false, false, false}));
    EXPECT_FALSE(needsUsername({true, false, false, false})); // the country comes first
    EXPECT_TRUE(needsUsername({true, false, true, false}));
    EXPECT_FALSE(needsCountry({true, true, false, false}));   // guests are never asked
    EXPECT_FALSE(needsUsername({true, true, true, false}));
    EXPECT_FALSE(needsCountry({false, false, false, false}));
}

TEST(ShellRulesTest, LayoutTabsAndPractice)
{
    // The limit is exclusive: 999 is still compact, 1000 is already wide.
    EXPECT_TRUE(isCompactWidth(720));
    EXPECT_TRUE(isCompactWidth(999));
    EXPECT_FALSE(isCompactWidth(1000));
    // Each of the three flags hides the bar by itself. Feedback hides it even with all of them
    // clear.
    EXPECT_TRUE(showsTabBar(false, false, false, AppSection::settings));
    EXPECT_FALSE(showsTabBar(false, false, false, AppSection::feedback));
    EXPECT_FALSE(showsTabBar(true, false, false, AppSection::play));
    EXPECT_FALSE(showsTabBar(false, true, false, AppSection::analysis));
    EXPECT_FALSE(showsTabBar(false, false, true, AppSection::home));
    EXPECT_EQ(lastPractice(QStringLiteral("learn")), AppSection::learn);
    // Only the exact text "learn" is recognised. An unknown or empty text, another section's name
    // or a different case falls back to puzzles, so a stored value needs no check before it gets
    // here.
    for (const char* raw : {"puzzles", "", "home", "Learn"})
        EXPECT_EQ(lastPractice(QString::fromLatin1(raw)), AppSection::puzzles) << raw;
    // Both arguments are milliseconds, shown as minutes plus seconds: 180000 / 60000 = 3 and 2000
    // / 1000 = 2.
    EXPECT_EQ(timeControlText(180000, 2000), QStringLiteral("3+2"));
    // The result is an index into the first list, of the first entry that isn't in the second: "a"
    // is listed there, so "b" at index 1 is next. No result is nullopt rather than a number, since
    // 0 is a valid index.
    EXPECT_EQ(pendingFriendRequest(true, false, {"a", "b"}, {"a"}), 1);
    EXPECT_EQ(pendingFriendRequest(true, true, {"a"}, {}), std::nullopt);
    EXPECT_EQ(pendingFriendRequest(false, false, {"a"}, {}), std::nullopt);
}

// OpenGL without a GPU is a software rasteriser: Qt Quick's own software renderer is then chosen.
TEST(ShellRulesTest, SoftwareRendererWhereOpenGLCouldOnlyBeSoftware)
{
    struct Case {
        RendererFacts facts;
        bool software;
    };
    // With no backend named, a set second flag or a clear third one is enough to choose the
    // software renderer. A backend that is already named gives false, even "software" itself, so
    // false means that nothing is overridden, not that the GPU draws.
    for (const auto& [facts, software] : {Case{{{}, false, true}, false},
                                         Case{{{}, false, false}, true},
                                         Case{{{}, true, true}, true},
                                         Case{{QStringLiteral("rhi"), false, false}, false},
                                         Case{{QStringLiteral("software"), false, true}, false}})
        EXPECT_EQ(prefersSoftwareRenderer(facts), software) << facts.quickBackend.toStdString() << facts.hasRenderNode;
}

TEST(AppSectionTest, RawTextsTabsAndTitles)
{
    // A section added to allAppSections is checked here without further work: its raw text has to
    // lead back to it alone, and its image name needs an entry among the symbols.
    for (const AppSection section : allAppSections) {
        EXPECT_EQ(appSectionFromRaw(rawValue(section)), section);
        EXPECT_TRUE(symbolIcon(systemImage(section)).has_value()) << systemImage(section).toStdString();
    }
    // The match is exact, with neither case folding nor trimming.
    for (const char* raw : {"Home", " home", ""})
        EXPECT_FALSE(appSectionFromRaw(QString::fromLatin1(raw)).has_value()) << raw;
    // Compact layout has fewer tabs than there are sections: learn is folded into practice and
    // settings into home, while analysis keeps its own tab.
    EXPECT_EQ(compactTab(AppSection::learn), AppSection::practice);
    EXPECT_EQ(compactTab(AppSection::settings), AppSection::home);
    EXPECT_EQ(compactTab(AppSection::analysis), AppSection::analysis);
    Settings settings;
    // title() takes no settings, so it follows the app-wide current language. The language has to
    // be set before the text is read, and it is switched again below.
    setCurrentAppLanguage(settings, AppLanguage::ru);
    EXPECT_EQ(title(AppSection::settings), QStringLiteral("Настройки"));
    setCurrentAppLanguage(settings, AppLanguage::uz);
    // Only feedback shows its count. Friends gets the same 3 and leaves it out.
    EXPECT_EQ(menuLabel(ProfileMenuItem::feedback, 3), title(AppSection::feedback) + QStringLiteral(" (3)"));
    EXPECT_EQ(menuLabel(ProfileMenuItem::friends, 3), title(AppSection::friends));
}

TEST(AppShellTest, NavigationActions)
{
    // Declared before the shell, the directory and the clock are destroyed after it, so the shell
    // never outlives what it works on.
    QTemporaryDir dir;
    test::VirtualClock clock;
    AppShell shell(tempSettings(dir), clock);
    shell.startLocalGame(3, 2);
    EXPECT_EQ(shell.section(), QStringLiteral("play"));
    EXPECT_EQ(shell.mainContentValue(), MainContent::localGame);
    EXPECT_EQ(shell.activeGame().toMap().value("minutes").toInt(), 3);
    shell.exitGame();
    EXPECT_EQ(shell.section(), QStringLiteral("home"));

    shell.searchOnline(5, 0);
    EXPECT_EQ(shell.playRoute(), QStringLiteral("online"));
    // Clearing the search drops only the time control, so the player stays on the online page.
    // Choosing the play row again is what resets the route.
    shell.clearPendingSearch();
    EXPECT_FALSE(shell.onlineSearchTime().isValid());
    EXPECT_EQ(shell.playRoute(), QStringLiteral("online"));
    shell.selectRow(QStringLiteral("play"));
    EXPECT_TRUE(shell.playRoute().isEmpty());

    shell.openReview(QVariantMap{{"pgn", "not a game 1. e9"}});
    EXPECT_FALSE(shell.reviewRequest().isValid()) << "a map without a game opens nothing";
    shell.openReview(QVariantMap{{"pgn", "1. e4 e5"}, {"origin", "imported"}});
    EXPECT_EQ(shell.section(), QStringLiteral("analysis"));
    // Moves are counted per side, so "1. e4 e5" is two.
    EXPECT_EQ(shell.reviewRequest().value<ReviewRequest>().game.moves().size(), 2u);
    shell.closeReview();
    EXPECT_EQ(shell.section(), QStringLiteral("analysis"));
    // The origin decides where closing leads: an imported game stays in analysis, a played one
    // goes home. The section is still analysis from the step before, so the home seen below comes
    // from this review.
    shell.openReview(QVariantMap{{"pgn", "1. d4"}, {"origin", "played"}});
    shell.closeReview();
    EXPECT_EQ(shell.section(), QStringLiteral("home"));

    // A selected section ends a local game but never covers an online match.
    shell.startLocalGame(1, 0);
    shell.select(QStringLiteral("settings"));
    EXPECT_FALSE(shell.activeGame().isValid());
    // The property is named by text, so the compiler won't notice a rename in OnlineState. Qt
    // would then just add a dynamic property, and the checks below would fail.
    shell.online()->setProperty("hasMatch", true);
    shell.select(QStringLiteral("league"));
    EXPECT_EQ(shell.mainContentValue(), MainContent::onlineGame);
    EXPECT_FALSE(shell.showsTabBar());
}

TEST(AppShellTest, PracticeTabsMenuPagesAndRoutes)
{
    QTemporaryDir dir;
    test::VirtualClock clock;
    AppShell shell(tempSettings(dir), clock);
    // Nothing is stored yet, so the practice tab opens its default, puzzles.
    shell.selectTab(QStringLiteral("practice"));
    EXPECT_EQ(shell.section(), QStringLiteral("puzzles"));
    shell.openLesson(QStringLiteral("forks"));
    EXPECT_EQ(shell.lastPracticeRaw(), QStringLiteral("learn"));
    shell.select(QStringLiteral("home"));
    // The tab returns to the last practice section, which openLesson() changed to learn. The
    // lesson itself isn't remembered: after leaving, lessonToOpen() is empty and the list is
    // shown.
    shell.selectTab(QStringLiteral("practice"));
    EXPECT_EQ(shell.section(), QStringLiteral("learn"));
    EXPECT_TRUE(shell.lessonToOpen().isEmpty());

    shell.openMenuPage(QStringLiteral("settings"));
    EXPECT_EQ(shell.section(), QStringLiteral("settings"));
    EXPECT_EQ(shell.compactTabRaw(), QStringLiteral("home"));
    // Settings belongs to the home tab, so home is already highlighted here. If selecting the
    // current tab were ignored, there would be no way back from settings by this tab.
    shell.selectTab(QStringLiteral("home")); // the tab that is already shown as selected
    EXPECT_EQ(shell.section(), QStringLiteral("home"));

    shell.handlePushRoute(QStringLiteral("feedback"));
    EXPECT_EQ(shell.section(), QStringLiteral("feedback"));
    EXPECT_FALSE(shell.showsTabBar());
    // An unknown route leads home instead of leaving the previous section open.
    shell.handlePushRoute(QStringLiteral("other"));
    EXPECT_EQ(shell.section(), QStringLiteral("home"));
}

TEST(AppShellTest, GateAlertsAndPromotion)
{
    QTemporaryDir dir;
    test::VirtualClock clock;
    {
        // The inner block destroys this shell before the next one opens the same file, so what the
        // second shell knows can only come from storage.
        AppShell shell(tempSettings(dir), clock);
        EXPECT_EQ(shell.gateStateValue(), GateState::welcome);
        shell.chooseGuest();
        EXPECT_EQ(shell.gateStateValue(), GateState::none);
        shell.showRegister();
        EXPECT_EQ(shell.gateStateValue(), GateState::registerMode);
        shell.online()->setProperty("hasAccount", true);
        EXPECT_FALSE(shell.showsRegister()); // signing in closes the register mode
    }
    AppShell shell(tempSettings(dir), clock);
    EXPECT_EQ(shell.gateStateValue(), GateState::none); // the guest choice survives a restart

    OnlineState& online = *shell.online();
    online.setProperty("hasAccount", true);
    online.setProperty("incomingFriendRequests",
                       QVariantList{QVariantMap{{"username", "ali"}, {"displayName", "Ali"}},
                                    QVariantMap{{"username", "vali"}, {"displayName", "Vali"}}});
    EXPECT_EQ(shell.pendingFriendRequest().toMap().value("username"), QStringLiteral("ali"));
    // Postponing doesn't remove the request from the online list. It only makes the shell pass
    // over "ali" and offer the next one.
    shell.postponeFriendRequest();
    EXPECT_EQ(shell.pendingFriendRequest().toMap().value("username"), QStringLiteral("vali"));

    online.setProperty("incomingInvite", QVariantMap{{"code", "x"}, {"fromName", "Ali"}, {"baseMs", 180000}, {"incrementMs", 2000}});
    EXPECT_EQ(shell.inviteMessage(), QStringLiteral("3+2"));
    // A spy records only what is emitted after it is made, so it has to come before the call.
    QSignalSpy declined(&online, &OnlineState::inviteDeclined);
    online.declineInvite();
    EXPECT_EQ(declined.count(), 1);
    EXPECT_FALSE(online.property("incomingInvite").isValid());

    shell.leagueResultChanged(QVariantMap{{"promoted", false}, {"league", QVariantMap{{"tier", "knight"}}}});
    // 2000 ms is longer than the delay tested below, so an empty promotion here means that none
    // was scheduled, not that it is still to come.
    clock.advance(Millis(2000));
    EXPECT_FALSE(shell.promotion().isValid());
    shell.leagueResultChanged(QVariantMap{{"promoted", true}, {"league", QVariantMap{{"tier", "knight"}}}});
    // The promotion appears exactly 1400 ms after the result: nothing at 1399, and the tier one
    // millisecond later.
    clock.advance(Millis(1399));
    EXPECT_FALSE(shell.promotion().isValid());
    clock.advance(Millis(1));
    EXPECT_EQ(shell.promotion().toMap().value("tier"), QStringLiteral("knight"));
    shell.closePromotion();
    EXPECT_FALSE(shell.promotion().isValid());
}

TEST(DesignTest, AppearanceModeStorage)
{
    QTemporaryDir dir;
    Settings settings(dir.filePath(QStringLiteral("s.ini")));
    EXPECT_EQ(storedAppearance(settings), AppearanceMode::system);
    settings.setText(appearanceStorageKey, QStringLiteral("Dark"));
    // An unrecognised text reads as system, but reading doesn't rewrite it, as the next check
    // shows.
    EXPECT_EQ(storedAppearance(settings), AppearanceMode::system); // case-sensitive, left as it is
    EXPECT_EQ(settings.text(appearanceStorageKey, {}), QStringLiteral("Dark"));
    storeAppearance(settings, AppearanceMode::dark);
    // A second Settings on the same path shows that the value reached the file and isn't just held
    // in memory by the first object.
    EXPECT_EQ(Settings(dir.filePath(QStringLiteral("s.ini"))).text(appearanceStorageKey, {}), QStringLiteral("dark"));
    EXPECT_EQ(storedAppearance(settings), AppearanceMode::dark);

    // Only system mode looks at the desktop's preference. Light and dark ignore it, even when it
    // says the opposite.
    EXPECT_FALSE(drawsDark(AppearanceMode::system, std::nullopt)); // no portal: light
    EXPECT_TRUE(drawsDark(AppearanceMode::system, true));
    EXPECT_FALSE(drawsDark(AppearanceMode::light, true));
    EXPECT_TRUE(drawsDark(AppearanceMode::dark, false));
    // In the desktop portal's colour scheme 1 means prefer dark, 2 prefer light and 0 no
    // preference. The last becomes nullopt, so that drawsDark() can tell it from a wish for light.
    EXPECT_EQ(prefersDarkFromPortal(QVariant(1u)), true);
    EXPECT_EQ(prefersDarkFromPortal(QVariant(2u)), false);
    EXPECT_EQ(prefersDarkFromPortal(QVariant(0u)), std::nullopt);
    // D-Bus can deliver the number wrapped in a QDBusVariant, which has to be unpacked before it
    // is compared.
    EXPECT_EQ(prefersDarkFromPortal(QVariant::fromValue(QDBusVariant(QVariant(1u)))), true);
}

TEST(DesignTest, EverySymbolHasAnIconAndDraws)
{
    const QStringList used{"circle.lefthalf.filled", "sun.max.fill", "moon.fill", "person.crop.circle.badge.plus",
                           "chevron.left", "checkmark.circle.fill", "cpu", "line.3.horizontal", "flame.fill"};
    for (const QString& name : used)
        EXPECT_TRUE(symbolIcon(name).has_value()) << name.toStdString();
    // Every lesson's tile has its symbol.
    for (const Lesson& lesson : Curriculum::lessons())
        EXPECT_TRUE(symbolIcon(lesson.systemImage).has_value()) << lesson.systemImage.toStdString();
    for (auto it = symbolTable().cbegin(); it != symbolTable().cend(); ++it) {
        EXPECT_TRUE(QFile::exists(it->resourcePath())) << it.key().toStdString();
        const QImage image = renderSymbol(it.key(), Qt::red, QSize(32, 32));
        // This has to stop the test, because the pixel reads below need a real image.
        ASSERT_FALSE(image.isNull()) << it.key().toStdString();
        bool painted = false;
        // One pixel that isn't fully transparent is enough. The flag stands in both loop
        // conditions, so the scan ends at the first hit.
        for (int y = 0; y < 32 && !painted; ++y)
            for (int x = 0; x < 32 && !painted; ++x)
                painted = qAlpha(image.pixel(x, y)) > 0;
        EXPECT_TRUE(painted) << it.key().toStdString();
    }
    EXPECT_FALSE(symbolIcon(QStringLiteral("no.such.symbol")).has_value());

    // The circled equals sign: a disc with the bars cut out, not a filled square; a ring around
    // the bars, not a bare "=".
    const auto painted = [](const QImage& image, int x, int y) { return qAlpha(image.pixel(x, y)) > 128; };
    // The two drawings are opposites at the centre: the filled one paints the gap between the bars
    // and cuts the bars out, the ring does the reverse. In a 64 px image (12, 12) is about 28 px
    // from the centre and has to be clear, while (32, 8), 24 px above it, has to hit the ring.
    const QImage filled = renderSymbol(QStringLiteral("equal.circle.fill"), Qt::black, QSize(64, 64));
    EXPECT_FALSE(painted(filled, 12, 12)) << "a square's corner, outside the disc";
    EXPECT_TRUE(painted(filled, 32, 32)) << "between the bars";
    EXPECT_FALSE(painted(filled, 32, 26)) << "a bar is cut out";
    const QImage ring = renderSymbol(QStringLiteral("equal.circle"), Qt::black, QSize(64, 64));
    EXPECT_TRUE(painted(ring, 32, 8)) << "the ring above the bars";
    EXPECT_TRUE(painted(ring, 32, 26)) << "a bar";
    EXPECT_FALSE(painted(ring, 32, 32)) << "between the bars";
    EXPECT_FALSE(painted(ring, 12, 12));
}

TEST(DesignTest, ShippedFontsCoverUzbekCyrillicAndTabularDigits)
{
    ASSERT_TRUE(loadDesignFonts());
    const QStringList files = QDir(QStringLiteral(":/fonts")).entryList({QStringLiteral("Tolvera*")});
    // Without this the loop below would pass on an empty list.
    ASSERT_GE(files.size(), 6);
    for (const QString& file : files) {
        QFile data(QStringLiteral(":/fonts/") + file);
        ASSERT_TRUE(data.open(QIODevice::ReadOnly));
        // Loading the bytes directly tests each file by itself. Through the font database a
        // missing character could be covered up by a fallback font.
        const QRawFont font(data.readAll(), 20, QFont::PreferNoHinting);
        ASSERT_TRUE(font.isValid()) << file.toStdString();
        // U+02BB is the mark in the Uzbek letters oʻ and gʻ, and U+2019 is the apostrophe.
        for (const char32_t cp : {U'\u02BB', U'\u2019', U'o', U'g', U'Ж', U'ё', U'Щ', U'·'})
            EXPECT_TRUE(font.supportsCharacter(uint(cp))) << file.toStdString() << " U+" << std::hex << unsigned(cp);
        const QList<quint32> glyphs = font.glyphIndexesForString(QStringLiteral("0123456789"));
        const QList<QPointF> advances = font.advancesForGlyphIndexes(glyphs);
        // Digits of equal width keep a changing number from shifting sideways. The tolerance is
        // 0.05 px at a size of 20 px.
        for (const QPointF& advance : advances)
            EXPECT_NEAR(advance.x(), advances.front().x(), 0.05) << file.toStdString();
    }
}

TEST(DesignTest, PathShapesFitTheirBoxCentred)
{
    // The 100-unit square is scaled by the smaller of 200 / 100 and 100 / 100, so by 1. The 100 px
    // of width left over are split evenly, which moves x by 50 and leaves y alone: (10, 10)
    // becomes (60, 10).
    const QPainterPath path = fittedPath(QStringLiteral("M10,10 L20,20"), 100, QRectF(0, 0, 200, 100));
    ASSERT_EQ(path.elementCount(), 2);
    EXPECT_EQ(QPointF(path.elementAt(0)), QPointF(60, 10));
    EXPECT_EQ(QPointF(path.elementAt(1)), QPointF(70, 20));
    EXPECT_TRUE(fittedPath(QString(), 100, QRectF(0, 0, 10, 10)).isEmpty());
}

TEST(SingleInstanceTest, ASecondStartWakesTheFirst)
{
    QTemporaryDir dir;
    // A socket path inside the temporary directory keeps the test apart from a running app and
    // from parallel test runs.
    const QString name = dir.filePath(QStringLiteral("instance.socket"));
    SingleInstance first(name);
    ASSERT_TRUE(first.claim());
    QSignalSpy woken(&first, &SingleInstance::activationRequested);
    SingleInstance second(name);
    EXPECT_FALSE(second.claim());
    // The signal may already have arrived during second.claim(). wait() only sees later ones, so
    // the count is checked first.
    EXPECT_TRUE(woken.count() > 0 || woken.wait(2000));
}

// The credits name the engine that plays: the running one by its name; before one runs, the
// system engine by the name it gives itself, or without one the engine the service falls back to.
TEST(SettingsCredits, EngineCreditNamesTheEngineThatPlays)
{
    struct NoSystemEngine : EngineCandidates {
        [[nodiscard]] std::optional<QString> locateExternal() const override { return std::nullopt; }
    };
    // The route reports itself available but its createEngine() returns null. That is enough to be
    // named in the credit, yet it can never become the running engine.
    struct InstalledWebRoute : WebEngineRoute {
        [[nodiscard]] bool isAvailable() const override { return true; }
        [[nodiscard]] std::unique_ptr<WebEngine> createEngine(const QString&) override { return nullptr; }
        QCoro::Task<ReviewOutcome> review(QString, std::function<void(double)>,
                                          std::shared_ptr<WebReviewCancellation>) override
        {
            co_return ReviewOutcome{};
        }
    };
    // The expected text goes through the same translation as the real one, so the comparison holds
    // in whatever language an earlier test left set.
    const auto credit = [](const char* name) { return qtr("Dvigatel: {0} (GPLv3)", QString::fromLatin1(name)); };
    QTemporaryDir dir;
    ReviewCache cache(dir.filePath(QStringLiteral("reviews.json")));
    {
        EngineService service(std::make_shared<NoSystemEngine>(), cache, Clock::system());
        InstalledWebRoute web;
        service.setWebRoute(&web);
        SettingsController controller(std::make_unique<Settings>());
        EXPECT_TRUE(controller.engineCredit().isEmpty()); // no service given
        controller.setEngineService(&service);
        EXPECT_EQ(controller.engineCredit(), credit("Stockfish 19"));
        // web is declared after service and so is destroyed first. Taking the route away here
        // keeps the service from holding a dangling pointer at the end of the block.
        service.setWebRoute(nullptr);
        // A new controller, which has never seen the web route, has to name the built-in engine
        // from the service alone.
        SettingsController bare(std::make_unique<Settings>());
        bare.setEngineService(&service);
        EXPECT_EQ(bare.engineCredit(), credit("Tolvera Engine"));

        // A start is followed: here the built-in engine, as no other can start.
        QSignalSpy changed(&controller, &SettingsController::engineCreditChanged);
        service.engine(EngineService::Slot::bot);
        EXPECT_TRUE(changed.count() > 0 || changed.wait(5000));
        // The start is asynchronous, and the credit is compared only once the engine is ready.
        // Until then the controller may still show the earlier name.
        ASSERT_TRUE(QTest::qWaitFor([&] { return service.status().kind == EngineStatus::Kind::ready; }, 30000));
        EXPECT_EQ(controller.engineCredit(), credit("Tolvera Engine"));
    }
    // From here on a real engine has to be installed; machines without one skip the rest.
    if (!UCIEngine::locateExecutable())
        GTEST_SKIP() << "no stockfish";
    EngineService service(std::make_shared<EngineCandidates>(), cache, Clock::system());
    SettingsController controller(std::make_unique<Settings>());
    controller.setEngineService(&service);
    QSignalSpy named(&controller, &SettingsController::engineCreditChanged);
    // The engine's name has to come from the engine itself, so the credit stays empty until it
    // answers. This check has to run before the event loop turns in wait() below.
    EXPECT_TRUE(controller.engineCredit().isEmpty());
    ASSERT_TRUE(named.wait(10'000));
    // Only part of the name is compared, since the installed version differs between machines.
    EXPECT_TRUE(controller.engineCredit().contains(QStringLiteral("Stockfish"))) << qPrintable(controller.engineCredit());
}

// The client made at start has a player name from the first connection on: the stored one, else
// the localised default.
TEST(AppServicesTest, TheOnlineClientStartsWithAPlayerName)
{
    // The first pass stands for no stored name, the second for one with blanks around it, which
    // have to be trimmed to "Aziz".
    for (const QString& stored : {QString(), QStringLiteral("  Aziz\t")}) {
        QTemporaryDir dir;
        auto settings = std::make_unique<Settings>(dir.filePath(QStringLiteral("s.ini")));
        // For the empty case nothing is written, so the key is really absent rather than present
        // with an empty text.
        if (!stored.isEmpty())
            settings->setText(QStringLiteral("online.name"), stored);
        // install() takes the settings over, so the name has to be stored before this call. It
        // runs once per pass, and the second call has to replace the client of the first. The
        // in-memory store keeps the test away from the user's real credentials.
        AppServices::install(std::move(settings), std::nullopt, std::make_unique<MemoryCredentialStore>());
        EXPECT_EQ(AppServices::online().playerName(), stored.isEmpty() ? qtr("O'yinchi") : QStringLiteral("Aziz"));
    }
}

