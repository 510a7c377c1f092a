// The review screen and the saved-games list in the wide (1440 x 900) and compact (700 x 900)
// layouts, light and dark, Uzbek, Russian and English (TOLVERA_SNAPSHOT_LANGUAGES keeps some): loading,
// reviewed, a mate swing in the graph, the celebration, the practice asking, after a wrong answer and
// revealed, the move classes with their badges, and the list empty and full; the compact column also
// whole, in tall pictures.
#include "app/design/appearance.h"
#include "app/design/appearance_mode.h"
#include "app/design/design_fonts.h"
#include "app/history/game_history.h"
#include "app/history/saved_game.h"
#include "app/review/game_review_controller.h"
#include "board/board_model.h"
#include "app/services/app_services.h"
#include "app/shell/app_shell.h"
#include "common/language.h"
#include "common/settings.h"
#include "renderer.h"
#include "app/review/review_test_support.h"
#include "support/virtual_clock.h"

#include <QTemporaryDir>

using namespace tolvera;

namespace {


// The wait runs the real event loop for half a second so that QML animations can finish, then
// settle() gets the view ready for the picture. Time on the controller's VirtualClock is separate
// and is moved through advance().
void rest(QQuickItem& view)
{
    QTest::qWait(500);
    snapshots::Renderer::settle(view);
}

// Every review picture starts from this one request, so the states differ only in what the fake
// source answers and what the callbacks do. The colour passed is black, which fits the practice:
// the attempt in tryWrongMove moves a black pawn.
ReviewRequest request()
{
    return ReviewRequest::make(test::fixtureGame(), PlayerSummary(QStringLiteral("Aziz"), 1500),
                               PlayerSummary(QStringLiteral("Bobur"), 1450), PieceColor::black,
                               ReviewRequest::Origin::played, QStringLiteral("Bot"));
}

// Overwrites three neighbouring evaluations of the fixture, so the score goes from a mate for
// White in 2, to a mate against White in 3, to 2.5 pawns against White (-250 centipawns). Indexes
// 8 to 10 are written without a check, so the fixture game must keep at least eleven reviewed
// moves.
GameReview mateSwing()
{
    GameReview review = test::fixtureReview();
    review.moves[8].whiteScoreAfter = EngineScore::makeMate(2);
    review.moves[9].whiteScoreAfter = EngineScore::makeMate(-3);
    review.moves[10].whiteScoreAfter = EngineScore::makeCentipawns(-250);
    return review;
}

// Walks the whole item tree depth first and does not stop at a match, so each item with this
// object name is held at 0.4. The method is called by name with a QVariant argument, the form that
// an untyped QML function parameter takes.
void setMidBurst(QQuickItem& item)
{
    if (item.objectName() == u"reviewMoveCelebration")
        QMetaObject::invokeMethod(&item, "hold", Q_ARG(QVariant, 0.4));
    for (QQuickItem* child : item.childItems())
        setMidBurst(*child);
}

// Renders the screen over a scripted source; `act` runs once the review is in (or not, for loading).
// `judge` runs after `act`, with the source and the clock, for states that need the engine's answer.
using Judge = std::function<void(test::FakeReviewSource&, test::VirtualClock&)>;

// Source, clock and controller are made anew for each picture, so a chosen ply or a started
// practice cannot carry over to the next one. The callback captures them by reference, which holds
// as long as render() runs it before returning. Inside it the order is: source answer, act, judge,
// rest, and only then the optional hold of the burst.
void renderScreen(snapshots::Renderer& renderer, const QString& name, QSize size, std::optional<GameReview> review,
                  const std::function<void(GameReviewController&)>& act = {}, bool midBurst = false,
                  const Judge& judge = {})
{
    test::FakeReviewSource source;
    test::VirtualClock clock;
    // Declared after the source and the clock it is given, so it is destroyed before them. The
    // sound callback is empty, which keeps the moves and the celebration silent.
    GameReviewController controller(request(), std::nullopt, &source, clock, [](SoundEffect, double) {});
    renderer.render(name, "ReviewScreen {}\n", {{QStringLiteral("controller"), QVariant::fromValue(&controller)}}, size,
                    [&](QQuickWindow&, QQuickItem& view) {
                        if (review) {
                            // The review arrives when the view already exists, so its bindings go
                            // through the change from loading to reviewed instead of starting in
                            // the final state.
                            source.answerReview(*review);
                        } else {
                            // Progress is a plain field of the fake source, so assigning it tells
                            // nobody; the signal on the next line makes the bar move to 42
                            // percent.
                            source.progress = 0.42;
                            emit source.reviewProgressChanged();
                        }
                        if (act)
                            act(controller);
                        // The verdict comes after act because there must be an attempt for the
                        // engine to judge: act plays the move, then judge answers it and lets the
                        // pause run out.
                        if (judge)
                            judge(source, clock);
                        rest(view);
                        // The burst has run out by now: show it as it looks a third of the way.
                        if (midBurst)
                            setMidBurst(view);
                    }, snapshots::appImports);
}

// A practice whose first attempt (2...d6 instead of 2...Nc6) the engine finds worse: taken back
// after the pause, the verdict in the status line.
void tryWrongMove(GameReviewController& c)
{
    c.beginPractice();
    // Needs the practice begun on the line before. Both names are valid constants, so the parsed
    // squares are used without a check.
    c.board()->tryMove(*Square::fromName("d7"), *Square::fromName("d6"));
}

// Answers with 300 centipawns, which is three pawns, then moves the virtual clock 700 ms in one
// step. The pause before the move is taken back therefore passes without any real waiting.
void engineSaysWrong(test::FakeReviewSource& source, test::VirtualClock& clock)
{
    source.answerEvaluation(PositionEvaluation{EngineScore::makeCentipawns(300), std::nullopt, std::nullopt, {}});
    clock.advance(std::chrono::milliseconds(700));
}

} // namespace

// A full run goes through 3 languages and 2 appearances. Each pair gives 8 wide pictures, 11
// compact ones (three more for the tall column) and one of the move classes, so 3 x 2 x 20 = 120
// pictures.
int renderReview(const QString& folder)
{
    loadDesignFonts();
    // The folder is deleted together with this object. It therefore sits at function scope and
    // outlives the renders that use the store inside it.
    QTemporaryDir dir;
    const QString fullFile = dir.filePath(QStringLiteral("full.json"));
    {
        // The inner block ends this GameHistory before AppServices::install opens the same path,
        // so the games are recorded by the time the services take over the file.
        GameHistory history(fullFile);
        // A fixed date keeps the dates in the list equal from run to run.
        const QDateTime date(QDate(2025, 3, 5), QTime(14, 30));
        // The four records cover the PGN results: White wins, Black wins, a draw, and * for an
        // unfinished game. The last two also have ratings of 0 and no value in the final argument.
        history.record(SavedGame::make(test::fixtureGame(), "Aziz", "Bot", 1500, 1200, "1-0", "Bot", date, true));
        history.record(SavedGame::make(test::fixtureGame(), "Aziz", "Ustoz", 1500, 1800, "0-1", "Ustoz Kamola", date, true));
        history.record(SavedGame::make(test::fixtureGame(), "Oq", "Qora", 0, 0, "1/2-1/2", "Bir taxtada", date, std::nullopt));
        history.record(SavedGame::make(test::fixtureGame(), "Oq", "Qora", 0, 0, "*", "Bir taxtada", date, std::nullopt));
    }
    AppServices::install(std::make_unique<Settings>(), fullFile);
    snapshots::Renderer renderer(folder);
    Settings settings;
    settings.setBoolean(AppShell::guestChosenKey, true);
    // SkipEmptyParts turns an unset or empty variable into an empty list, which the loop reads as
    // all languages. With "uz,en" the Russian pass is skipped. Entries must match exactly, so a
    // space after the comma would make a language fall out.
    const QStringList only = qEnvironmentVariable("TOLVERA_SNAPSHOT_LANGUAGES").split(u',', Qt::SkipEmptyParts);
    for (const AppLanguage language : {AppLanguage::uz, AppLanguage::ru, AppLanguage::en}) {
        if (!only.isEmpty() && !only.contains(qstr(rawValue(language))))
            continue;
        setCurrentAppLanguage(settings, language);
        for (const AppearanceMode mode : {AppearanceMode::light, AppearanceMode::dark}) {
            // Store first, then reload: reloadStored() reads back what was just written, and the
            // pictures below are built after both.
            storeAppearance(settings, mode);
            Appearance::reloadStored();
            for (const QSize size : {QSize(1440, 900), QSize(700, 900)}) {
                // The width alone decides the layout's name: 700 is under 720 and gives "compact",
                // 1440 gives "wide". The prefix holds language, appearance and layout, so pictures
                // from different passes do not overwrite each other.
                const QString prefix = QStringLiteral("review-%1-%2-%3-").arg(qstr(rawValue(language)), rawValue(mode),
                                                                              size.width() < 720 ? "compact" : "wide");
                renderScreen(renderer, prefix + "loading", size, std::nullopt);
                renderScreen(renderer, prefix + "reviewed", size, test::fixtureReview(),
                             [](GameReviewController& c) { c.goToPly(5); });
                renderScreen(renderer, prefix + "mate-swing", size, mateSwing(),
                             [](GameReviewController& c) { c.goToPly(9); });
                renderScreen(renderer, prefix + "celebration", size, test::fixtureReview(),
                             [](GameReviewController& c) { c.goToPly(8); }, true);
                renderScreen(renderer, prefix + "practice-asking", size, test::fixtureReview(),
                             [](GameReviewController& c) { c.beginPractice(); });
                renderScreen(renderer, prefix + "practice-wrong", size, test::fixtureReview(),
                             tryWrongMove, false, engineSaysWrong);
                renderScreen(renderer, prefix + "practice", size, test::fixtureReview(), [](GameReviewController& c) {
                    // The practice must be running before there is a solution to reveal. No move
                    // is tried here, which sets this state apart from the wrong attempt above.
                    c.beginPractice();
                    c.revealSolution();
                });
                if (size.width() < 720) {
                    // The whole compact column in one tall picture: the cards under the board.
                    const QSize whole(size.width(), 2100);
                    renderScreen(renderer, prefix + "reviewed-whole", whole, test::fixtureReview(),
                                 [](GameReviewController& c) { c.goToPly(5); });
                    renderScreen(renderer, prefix + "loading-whole", QSize(size.width(), 1200), std::nullopt);
                    renderScreen(renderer, prefix + "practice-wrong-whole", whole, test::fixtureReview(),
                                 tryWrongMove, false, engineSaysWrong);
                }
                {
                    // One engine renders everything and keeps its first store: the full one.
                    renderer.render(prefix + "history-full", "ShellView { shell: AppShell { id: shell } property alias appShell: shell }\n",
                                    {}, size, [](QQuickWindow&, QQuickItem& view) {
                                        // C++ can read properties of the root item but not QML
                                        // ids, so the QML text exposes the shell through the
                                        // appShell alias.
                                        view.property("appShell").value<AppShell*>()->openHistory();
                                        rest(view);
                                    }, snapshots::appImports);
                }
            }
            // The badge picture does not depend on the layout, so it is made once for each
            // language and appearance. The controller gets no review; it is passed because the
            // root item declares it as a required property. Eleven badges of 28 with ten gaps of 8
            // and margins of 16 take 308 + 80 + 32 = 420, which fits the height of 440.
            test::FakeReviewSource source;
            test::VirtualClock clock;
            GameReviewController controller(request(), std::nullopt, &source, clock, [](SoundEffect, double) {});
            renderer.render(QStringLiteral("review-classes-%1-%2").arg(qstr(rawValue(language)), rawValue(mode)),
                            "Rectangle { id: r; required property GameReviewController controller; color: DS.Palette.background\n"
                            " Column { x: 16; y: 16; spacing: 8\n"
                            "  Repeater { model: ['brilliant','great','book','forced','best','excellent','good','inaccuracy','mistake','miss','blunder']\n"
                            "   Row { required property string modelData; spacing: 10\n"
                            "    DS.ClassificationBadge { classification: modelData; size: 28 }\n"
                            "    Text { text: DS.ClassificationStyles.of(modelData).title; color: DS.ClassificationStyles.of(modelData).color;"
                            " font: DS.Font.bodyEmphasis; anchors.verticalCenter: parent.verticalCenter } } } } }\n",
                            {{QStringLiteral("controller"), QVariant::fromValue(&controller)}}, QSize(320, 440),
                            [](QQuickWindow&, QQuickItem& view) { rest(view); },
                            "import QtQuick\nimport Tolvera.App\nimport Tolvera.Design as DS\n");
        }
    }
    // The result goes back through main and becomes the exit code of the process.
    return snapshots::finish(settings);
}
