#include "app/analysis/analysis_screen_controller.h"
#include "app/shell/shell_rules.h"
#include "app/design/appearance_mode.h"
#include "app/history/review_request.h"
#include "app/shell/app_shell.h"
#include "board/board_model.h"
#include "common/language.h"
#include "common/settings.h"
#include "support/guest_shell.h"
#include "support/shell_screens.h"
#include "support/view_harness.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QTest>
#include <QtQml/QQmlExtensionPlugin>

#include <gtest/gtest.h>

#include <algorithm>

Q_IMPORT_QML_PLUGIN(Tolvera_DesignNativePlugin)
Q_IMPORT_QML_PLUGIN(Tolvera_DesignPlugin)
Q_IMPORT_QML_PLUGIN(Tolvera_AppPlugin)

using namespace tolvera;

// The shell is shown to a player who chose to go on as a guest.
[[maybe_unused]] static auto* const guestChosen = ::testing::AddGlobalTestEnvironment(new tolvera::test::GuestChosen);
using tolvera::test::ViewHarness;

namespace {

// A club game as the content importer's own tests hold it: tags, ratings, a comment, a result.
const char* const clubGame = "[Event \"Club Championship\"]\n[Date \"2024.05.12\"]\n[White \"Ann\"]\n"
                             "[WhiteElo \"1500\"]\n[Black \"Bo\"]\n[BlackElo \"1420\"]\n\n"
                             "1. e4 e5 2. Nf3 Nc6 3. Bc4 {Italian} Nf6 4. Ng5 d5 5. exd5 Na5 1-0\n";

int sq(const char* name)
{
    return (name[0] - 'a') + 8 * (name[1] - '1');
}

// The shell with the analysis section open, in a window of the given size and appearance.
struct AnalysisView {
    explicit AnalysisView(QSize size = QSize(1440, 900), const char* appearance = "light")
        : harness(size)
    {
        storeAppearance(settings, *appearanceModeFromRaw(QString::fromLatin1(appearance)));
        view = harness.load(test::shellQml());
        if (!view) {
            ADD_FAILURE() << harness.warnings().join('\n').toStdString();
            return;
        }
        shell = view->property("appShell").value<AppShell*>();
        shell->select(QStringLiteral("analysis"));
        harness.settle(60);
        refresh();
    }
    ~AnalysisView() { settings.remove(appearanceStorageKey); }

    void refresh()
    {
        item = harness.findItem(QStringLiteral("analysisScreen"));
        screen = item ? item->property("screen").value<AnalysisScreenController*>() : nullptr;
    }
    void click(const QString& name) { harness.clickNamed(name); }
    bool shows(const QString& name)
    {
        QQuickItem* target = harness.findItem(name);
        return target && target->isVisible();
    }
    QString text(const QString& name)
    {
        QQuickItem* target = harness.findItem(name);
        return target ? target->property("text").toString() : QString();
    }
    void paste(const QString& pgn)
    {
        QGuiApplication::clipboard()->setText(pgn);
        harness.settle(10);
        click(QStringLiteral("pasteButton"));
    }
    void openExplorer()
    {
        click(QStringLiteral("segment-explorer"));
        harness.waitUntil([&] { return screen->explorer()->isBookReady(); });
        ASSERT_TRUE(screen->explorer()->isBookReady());
        harness.settle(30);
    }

    Settings settings;
    ViewHarness harness;
    QQuickItem* view = nullptr;
    AppShell* shell = nullptr;
    QQuickItem* item = nullptr;
    AnalysisScreenController* screen = nullptr;
};

} // namespace

// Empty, then a pasted game replayed step by step, in every layout and appearance.
TEST(AnalysisViewTest, EmptyThenImportedGameWideAndCompactInLightAndDark)
{
    for (const char* appearance : {"light", "dark"}) {
        for (const QSize size : {QSize(1440, 900), QSize(700, 900)}) {
            AnalysisView v(size, appearance);
            ASSERT_NE(v.screen, nullptr);
            EXPECT_EQ(v.text("plyLabel"), qtr("Boshlang'ich pozitsiya"));
            EXPECT_FALSE(v.shows("loadedGameCard"));
            EXPECT_FALSE(v.shows("failureBanner"));
            EXPECT_FALSE(v.harness.findItem("analyzeButton")->isEnabled());

            v.paste(QString::fromUtf8(clubGame));
            ASSERT_TRUE(v.shows("loadedGameCard")) << appearance;
            EXPECT_EQ(v.text("loadedMoveCount"), qtr("{0} yurish", 10));
            EXPECT_EQ(v.text("loadedEvent"), qtr("Musobaqa: {0}", "Club Championship"));
            // Beside the board the panel fills the height, its analyze button at the foot; below
            // the board it takes the column's full width.
            QQuickItem* mode = v.harness.findItem("analysisReviewMode");
            QQuickItem* panel = v.harness.findItem("importPanel");
            QQuickItem* analyze = v.harness.findItem("analyzeButton");
            if (!isCompactWidth(size.width())) {
                EXPECT_NEAR(analyze->mapToItem(mode, QPointF(0, analyze->height())).y(), mode->height() - 20, 1);
            } else {
                EXPECT_DOUBLE_EQ(panel->width(), mode->width() - 24);
                EXPECT_NEAR(analyze->mapToItem(panel, QPointF(0, 0)).y(),
                            v.harness.findItem("loadedGameCard")->mapToItem(panel, QPointF(0, 0)).y()
                                + v.harness.findItem("loadedGameCard")->height() + 14, 1);
            }
            EXPECT_TRUE(v.text("plyLabel").startsWith("5... Na5"));
            EXPECT_TRUE(v.harness.findItem("analyzeButton")->isEnabled());

            v.click("stepBack");
            EXPECT_TRUE(v.text("plyLabel").startsWith("5. exd5"));
            v.click("stepStart");
            EXPECT_EQ(v.text("plyLabel"), qtr("Boshlang'ich pozitsiya"));
            EXPECT_FALSE(v.harness.findItem("stepBack")->isEnabled());
            v.click("stepEnd");
            EXPECT_EQ(v.screen->reviewBoard()->currentPly(), 10);
            v.harness.checkWarnings();
        }
    }
}

// The shell rebuilds the screen when the window crosses into the compact layout and back, and when
// the language changes: the loaded game, the ply stepped back to, the flipped board, the explorer's
// line and search and the chosen mode all stay.
TEST(AnalysisViewTest, ALayoutOrLanguageSwitchMovesNothing)
{
    AnalysisView v;
    v.paste(QString::fromUtf8(clubGame));
    v.click("stepBack");
    v.click("stepBack");
    v.screen->reviewBoard()->board()->flip();
    v.openExplorer();
    v.click("bookMove-e4");
    v.screen->explorer()->setSearchQuery(QStringLiteral("Sicil"));
    v.harness.settle(30);
    AnalysisScreenController* const screen = v.screen;
    const QString line = screen->explorer()->numberedLine();
    Settings settings;
    const std::vector<std::function<void()>> switches = {
        [&] { v.view->setWidth(700); },
        [&] { v.view->setWidth(1440); },
        [&] { setCurrentAppLanguage(settings, AppLanguage::ru); },
        [&] { setCurrentAppLanguage(settings, AppLanguage::uz); },
    };
    for (std::size_t i = 0; i < switches.size(); ++i) {
        switches[i]();
        v.harness.settle(60);
        v.refresh();
        ASSERT_EQ(v.screen, screen) << i;
        EXPECT_EQ(v.item->property("compact").toBool(), i == 0) << i;
        EXPECT_EQ(screen->mode(), AnalysisScreenController::Mode::Explorer) << i;
        EXPECT_EQ(screen->explorer()->numberedLine(), line) << i;
        EXPECT_EQ(screen->explorer()->searchQuery(), QStringLiteral("Sicil")) << i;
        EXPECT_EQ(screen->reviewBoard()->currentPly(), 8) << i;
        EXPECT_EQ(screen->reviewBoard()->board()->orientation(), PieceColor::black) << i;
        EXPECT_EQ(screen->importPanel()->text(), QString::fromUtf8(clubGame)) << i;
        EXPECT_TRUE(v.shows("searchResult-0")) << i;
        // The mode picker keeps to the header's margins: across it when compact, at its right end
        // when wide (it once stayed where the wide header had put it).
        QQuickItem* picker = v.harness.findItem("modePicker");
        const QRectF placed = picker->mapRectToItem(v.item, QRectF(0, 0, picker->width(), picker->height()));
        const double margin = i == 0 ? 16 : 24;
        EXPECT_NEAR(placed.right(), v.item->width() - margin, 0.5) << i;
        if (i == 0) {
            EXPECT_NEAR(placed.left(), margin, 0.5) << i;
        }
    }
    v.click("segment-review");
    EXPECT_EQ(v.text("pgnEditor"), QString::fromUtf8(clubGame));
    EXPECT_TRUE(v.shows("loadedGameCard"));
    // The box's scroll panel is named as its field is.
    (void)v.harness.accessibleTree();
    QAccessibleInterface* scroll = QAccessible::queryAccessibleInterface(v.harness.findItem("pgnScroll"));
    ASSERT_NE(scroll, nullptr);
    EXPECT_EQ(scroll->text(QAccessible::Name), qtr("PGN biriktirish"));
    v.harness.checkWarnings();
}

TEST(AnalysisViewTest, AnImportErrorNamesTheMoveAtFault)
{
    AnalysisView v;
    v.paste(QStringLiteral("1. e4 e5 2. Ke3"));
    ASSERT_TRUE(v.shows("failureBanner"));
    EXPECT_EQ(v.text("failureMessage"), qtr("{0}-yurişda xato: «{1}» bu pozitsiyada mumkin emas.", 2, "Ke3"));
    EXPECT_FALSE(v.shows("loadedGameCard"));
    // Clearing the text takes the banner away.
    v.click("clearButton");
    EXPECT_FALSE(v.shows("failureBanner"));
    v.harness.checkWarnings();
}

TEST(AnalysisViewTest, ExplorerMidOpeningAndOutOfBookWideAndCompact)
{
    for (const QSize size : {QSize(1440, 900), QSize(600, 900)}) {
        AnalysisView v(size, "dark");
        v.openExplorer();
        // Beside the board (55 % of the width, at most the height less 40) the panel takes the
        // rest; below the board it spans the column.
        QQuickItem* mode = v.harness.findItem("analysisExplorerMode");
        const double panel = v.harness.findItem("explorerPanel")->width();
        const double side = v.harness.findItem("explorerBoardView")->width();
        if (!isCompactWidth(size.width())) {
            EXPECT_DOUBLE_EQ(side, std::min(mode->width() * 0.55, mode->height() - 40));
            EXPECT_DOUBLE_EQ(panel, mode->width() - 40 - side - 20);
            QQuickItem* list = v.harness.findItem("explorerList");
            EXPECT_NEAR(list->mapToItem(mode, QPointF(0, list->height())).y(), mode->height() - 20, 1)
                << "the list fills the height and scrolls inside its card";
        } else {
            EXPECT_DOUBLE_EQ(panel, mode->width() - 24);
        }
        EXPECT_FALSE(v.shows("analyzeLine"));
        EXPECT_TRUE(v.shows("bookMove-e4"));
        v.click("bookMove-e4");
        v.click("bookMove-c5");
        OpeningExplorerController& explorer = *v.screen->explorer();
        EXPECT_EQ(explorer.numberedLine(), QStringLiteral("1. e4 c5"));
        EXPECT_TRUE(explorer.hasOpening());
        EXPECT_EQ(v.text("openingName"), explorer.openingName());
        EXPECT_TRUE(v.shows("analyzeLine"));
        EXPECT_FALSE(v.shows("outOfBook"));

        // Moves by hand on the board that leave the book.
        BoardModel& board = *explorer.board();
        for (auto [from, to] : {std::pair{"a2", "a3"}, {"h7", "h5"}, {"a3", "a4"}, {"h8", "h6"}})
            board.handleDrop(sq(from), sq(to));
        v.harness.settle(30);
        EXPECT_TRUE(explorer.isOutOfBook());
        EXPECT_TRUE(v.shows("outOfBook"));

        // A search by ECO code, then an opening chosen from its results. The field is its line
        // padded by 10, and the clear symbol that comes with a query does not make it taller.
        QQuickItem* field = v.harness.findItem("openingSearch");
        const double fieldHeight = field->parentItem()->height();
        EXPECT_DOUBLE_EQ(fieldHeight, field->implicitHeight() + 20);
        explorer.setSearchQuery(QStringLiteral("b90"));
        v.harness.settle(30);
        EXPECT_TRUE(v.shows("clearSearch"));
        EXPECT_DOUBLE_EQ(field->parentItem()->height(), fieldHeight);
        ASSERT_TRUE(v.shows("searchResult-0"));
        v.click("searchResult-0");
        EXPECT_EQ(explorer.openingEco(), QStringLiteral("B90"));
        EXPECT_FALSE(explorer.showsSearchResults());
        v.harness.checkWarnings();
    }
}

TEST(AnalysisViewTest, TheHandOffReachesTheShellsReview)
{
    AnalysisView v;
    v.paste(QString::fromUtf8(clubGame));
    v.click("analyzeButton");
    EXPECT_EQ(v.shell->mainContentRaw(), QStringLiteral("review"));
    ASSERT_TRUE(v.shell->reviewRequest().canConvert<ReviewRequest>());
    const auto request = v.shell->reviewRequest().value<ReviewRequest>();
    EXPECT_EQ(request.origin, ReviewRequest::Origin::imported);
    EXPECT_EQ(request.white.name, QStringLiteral("Ann"));
    EXPECT_EQ(request.black.rating, 1420);
    EXPECT_EQ(request.userColor, PieceColor::white);
    EXPECT_EQ(request.game.moves().size(), 10u);
    EXPECT_FALSE(request.id.isNull());

    // Closing the review of an imported game comes back to the analysis screen.
    v.shell->closeReview();
    v.harness.settle(60);
    v.refresh();
    EXPECT_NE(v.item, nullptr);
    v.harness.checkWarnings();
}

TEST(AnalysisViewTest, TheExplorerLineIsHandedOverAsPlayed)
{
    AnalysisView v;
    v.openExplorer();
    v.click("bookMove-d4");
    v.click("analyzeLine");
    ASSERT_TRUE(v.shell->reviewRequest().canConvert<ReviewRequest>());
    const auto request = v.shell->reviewRequest().value<ReviewRequest>();
    EXPECT_EQ(request.origin, ReviewRequest::Origin::played);
    EXPECT_EQ(request.white.name, qtr("Oq"));
    EXPECT_TRUE(request.caption.has_value() && !request.caption->isEmpty());
}

// The shell's initial failure shows until its initial text is read when the screen appears.
TEST(AnalysisViewTest, TheShellsInitialTextAndFailureAreShown)
{
    for (const bool withText : {false, true}) {
        ViewHarness harness(QSize(1440, 900));
        QQuickItem* view = harness.load(QByteArray("import QtQuick\nimport Tolvera.App\nShellView { shell: AppShell { id: shell\n")
                                        + (withText ? "analysisText: \"1. e4 e5\"\n" : "")
                                        + "analysisError: \"Eski xato\" }\nproperty alias appShell: shell }\n");
        ASSERT_NE(view, nullptr);
        view->property("appShell").value<AppShell*>()->select(QStringLiteral("analysis"));
        harness.settle(60);
        QQuickItem* banner = harness.findItem("failureBanner");
        ASSERT_NE(banner, nullptr);
        EXPECT_EQ(banner->isVisible(), !withText);
        if (!withText)
            EXPECT_EQ(harness.findItem("failureMessage")->property("text").toString(), QStringLiteral("Eski xato"));
        else
            EXPECT_EQ(harness.findItem("pgnEditor")->property("text").toString(), QStringLiteral("1. e4 e5"));
        EXPECT_EQ(harness.findItem("loadedGameCard")->isVisible(), withText);
        harness.checkWarnings();
    }
}

// The explorer's three buttons share a row under the board: each shows its whole title, never one
// cut inside a word, also where the board is small, and keeps its name.
TEST(AnalysisViewTest, TheExplorerButtonsShowWholeTitles)
{
    Settings settings;
    for (const AppLanguage language : {AppLanguage::uz, AppLanguage::ru}) {
        setCurrentAppLanguage(settings, language);
        for (const QSize size : {QSize(400, 520), QSize(800, 600), QSize(1440, 900)}) {
            SCOPED_TRACE(testing::Message() << (language == AppLanguage::ru ? "ru " : "uz ") << size.width() << " x " << size.height());
            AnalysisView v(size);
            v.openExplorer();
            for (const char* name : {"explorerFlip", "explorerUndo", "explorerReset"}) {
                QQuickItem* button = v.harness.findItem(QString::fromLatin1(name));
                ASSERT_NE(button, nullptr);
                const QString title = button->property("text").toString();
                EXPECT_FALSE(title.isEmpty()) << name;
                const auto labels = button->findChildren<QQuickItem*>();
                const auto shown = std::find_if(labels.begin(), labels.end(), [](QQuickItem* item) {
                    return item->inherits("QQuickText") && item->isVisible() && !item->property("text").toString().isEmpty();
                });
                // Every window here has the width for the titles, however small the board.
                ASSERT_NE(shown, labels.end()) << name << " shows its symbol alone";
                EXPECT_EQ((*shown)->property("text").toString(), title) << name;
                EXPECT_FALSE((*shown)->property("truncated").toBool()) << name << " cuts its title";
            }
            v.harness.checkWarnings();
        }
    }
    setCurrentAppLanguage(settings, AppLanguage::uz);
}

// Tab onto the game's text in a short compact window: the whole field scrolls into view above the
// tab bar, empty or filled, not only the line the caret is on.
TEST(AnalysisViewTest, TheGameTextFieldComesWholeIntoViewByTab)
{
    for (const bool filled : {false, true}) {
        SCOPED_TRACE(filled ? "filled" : "empty");
        AnalysisView v(QSize(400, 520));
        if (filled)
            v.paste(QString::fromLatin1(clubGame));
        QQuickItem* area = v.harness.findItem(QStringLiteral("analysisReviewMode"));
        QQuickItem* field = v.harness.findItem(QStringLiteral("pgnScroll"));
        QQuickItem* editor = v.harness.findItem(QStringLiteral("pgnEditor"));
        ASSERT_TRUE(area && field && editor);
        v.harness.findItem(QStringLiteral("openFileButton"))->forceActiveFocus(Qt::TabFocusReason);
        v.harness.settle(10);
        for (int i = 0; i < 3 && v.harness.window().activeFocusItem() != editor; ++i) {
            QTest::keyClick(&v.harness.window(), Qt::Key_Tab);
            v.harness.settle(10);
        }
        ASSERT_EQ(v.harness.window().activeFocusItem(), editor);
        const QRectF seen = area->mapRectToScene(QRectF(0, 0, area->width(), area->height()));
        const QRectF whole = field->mapRectToScene(QRectF(0, 0, field->width(), field->height()));
        EXPECT_TRUE(seen.contains(whole)) << "the field lies at " << whole.top() << " to " << whole.bottom() << ", the page shows "
                                          << seen.top() << " to " << seen.bottom();
        v.harness.checkWarnings();
    }
}

// A long game pasted into the empty field shows from its first line, not scrolled to the caret
// left at its end.
TEST(AnalysisViewTest, APastedGameShowsFromItsFirstLine)
{
    const QString longGame = QStringLiteral("[Site \"Tashkent\"]\n[Round \"3\"]\n[Result \"1-0\"]\n[ECO \"C57\"]\n")
        + QString::fromLatin1(clubGame).replace(
        QStringLiteral("1-0\n"), QStringLiteral("6. Bb5+ c6 7. dxc6 bxc6 8. Be2 h6 9. Nf3 e4 10. Ne5 Bd6 11. d4 exd3 "
                                               "12. Nxd3 Qc7 13. b3 O-O 14. Bb2 Ne4 15. Nd2 Re8 16. O-O Bf5 1-0\n"));
    for (const QSize size : {QSize(1000, 700), QSize(400, 520)}) {
        SCOPED_TRACE(size.width());
        AnalysisView v(size);
        QQuickItem* field = v.harness.findItem(QStringLiteral("pgnScroll"));
        QQuickItem* editor = v.harness.findItem(QStringLiteral("pgnEditor"));
        ASSERT_TRUE(field && editor);
        QGuiApplication::clipboard()->setText(longGame);
        editor->forceActiveFocus(Qt::TabFocusReason);
        v.harness.settle(10);
        QTest::keyClick(&v.harness.window(), Qt::Key_V, Qt::ControlModifier);
        v.harness.settle(30);
        ASSERT_EQ(editor->property("text").toString(), longGame);
        QObject* view = field->property("contentItem").value<QObject*>();
        ASSERT_GT(view->property("contentHeight").toReal(), field->height()) << "the game fits the field: nothing to scroll";
        EXPECT_EQ(view->property("contentY").toReal(), 0) << "the text is scrolled";
        v.harness.checkWarnings();
    }
}
