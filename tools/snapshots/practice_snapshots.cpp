// Puzzles and lessons through the shell: the path, a puzzle being solved, a solved one, the lesson
// list, a lesson's introduction and its practice; wide and compact, light and dark, Uzbek and Russian.
#include "app/design/appearance.h"
#include "app/design/appearance_mode.h"
#include "app/design/design_fonts.h"
#include "app/practice/lesson_list_controller.h"
#include "app/practice/lesson_practice_controller.h"
#include "app/rules/puzzle_session.h"
#include "app/practice/puzzle_trainer_controller.h"
#include "app/services/app_services.h"
#include "app/shell/app_shell.h"
#include "board/board_model.h"
#include "common/language.h"
#include "common/settings.h"
#include "content/curriculum.h"
#include "content/learning_progress.h"
#include "content/progress_store.h"
#include "content/puzzle_library.h"
#include "renderer.h"

#include <QTemporaryDir>

#include <functional>

using namespace tolvera;
using snapshots::shellOf;
using snapshots::shellQml;

namespace {



// Renders puzzle and lesson screens by steering the real controllers behind them. Each entry of
// the table in renderPractice opens a page through the shell, finds that page's controller with
// trainerOf or lessonsOf, and lets solve play the moves where a finished puzzle is wanted. Every
// picture gets a new shell, but learning progress lives in AppServices and carries over from one
// picture to the next. A page must be selected and given time to load before its controller is
// asked for.
QQuickItem* find(QQuickItem& view, const char* name)
{
    return view.findChild<QQuickItem*>(QString::fromLatin1(name));
}

void rest(QQuickItem& view, int millis = 700)
{
    QTest::qWait(millis);
    snapshots::Renderer::settle(view);
}

// Gives null until the trainer screen is loaded, which is why openSolving selects the page and
// rests first.
PuzzleTrainerController* trainerOf(QQuickItem& view)
{
    QQuickItem* screen = find(view, "puzzleTrainerScreen");
    return screen ? screen->property("trainer").value<PuzzleTrainerController*>() : nullptr;
}

LessonListController* lessonsOf(QQuickItem& view)
{
    QQuickItem* screen = find(view, "lessonsScreen");
    return screen ? screen->property("list").value<LessonListController*>() : nullptr;
}

// Plays the solver's moves of the loaded puzzle straight on its board, waiting out each reply.
void solve(PuzzleSession& session)
{
    // A copy, so the move list stays the same while the waits below let the event loop run.
    const Puzzle puzzle = session.run()->puzzle();
    // The solver's moves have odd indexes; those at even ones, from moves[0] on, are left to the
    // session. With four moves the loop plays moves[1] and moves[3].
    for (std::size_t i = 1; i < puzzle.moves.size(); i += 2) {
        // Polls every 50 ms for at most three seconds, then goes on regardless, so a stuck session
        // cannot hang the run.
        for (int waited = 0; waited < 3000 && session.phase() != PuzzleSession::Phase::solving; waited += 50)
            QTest::qWait(50);
        // The phase alone is not enough: a step may still be pending while it already reads as
        // solving.
        for (int waited = 0; waited < 3000 && session.hasPendingStep(); waited += 50)
            QTest::qWait(50);
        const Move& move = puzzle.moves[i];
        session.model()->tryMove(move.from, move.to);
        // A promotion takes two calls: the pawn's move first, then the choice of piece.
        if (move.promotion)
            session.model()->completePromotion(int(*move.promotion));
    }
}

// The second, longer rest gives the puzzle time to appear and start before a caller acts on its
// session.
void openSolving(QQuickItem& view)
{
    shellOf(view)->select(QStringLiteral("puzzles"));
    rest(view, 200);
    trainerOf(view)->openSolving();
    rest(view, 1200);
}

} // namespace

int renderPractice(const QString& folder)
{
    loadDesignFonts();
    QTemporaryDir dir;
    AppServices::install(std::make_unique<Settings>(dir.filePath("settings.ini")), dir.filePath("history.json"));
    // Half a stage done, so the path shows solved, current and locked steps.
    LearningProgress seeded;
    const QList<Puzzle>& trainer = PuzzleLibrary::shared().trainer;
    // The size check keeps this within a library of fewer than five puzzles.
    for (int i = 0; i < 5 && i < trainer.size(); ++i)
        seeded.solvedPuzzleIDs.insert(trainer[i].id);
    // Merged before the first shell is built, so every picture of the path has these puzzles
    // solved.
    AppServices::progress().merge(seeded);
    snapshots::Renderer renderer(folder);
    Settings settings;
    settings.setBoolean(AppShell::guestChosenKey, true);
    const QString firstLesson = Curriculum::lessons().front().id;
    using Act = std::function<void(QQuickItem&)>;
    const std::vector<std::pair<QString, Act>> states{
        {"puzzle-path", [](QQuickItem& view) { shellOf(view)->select(QStringLiteral("puzzles")); rest(view, 1500); }},
        {"puzzle-solving", [](QQuickItem& view) {
             openSolving(view);
             trainerOf(view)->session()->hint();
             rest(view);
         }},
        {"puzzle-solved", [](QQuickItem& view) {
             openSolving(view);
             solve(*trainerOf(view)->session());
             rest(view, 1200);
         }},
        {"puzzle-revealed", [](QQuickItem& view) {
             openSolving(view);
             PuzzleSession& session = *trainerOf(view)->session();
             // The solution is asked for only once it is the solver's turn, with the same
             // three-second limit as in solve.
             for (int waited = 0; waited < 3000 && session.phase() != PuzzleSession::Phase::solving; waited += 50)
                 QTest::qWait(50);
             session.revealSolution();
             rest(view, 1200);
         }},
        {"lesson-list", [](QQuickItem& view) { shellOf(view)->select(QStringLiteral("learn")); rest(view); }},
        {"lesson-intro", [firstLesson](QQuickItem& view) { shellOf(view)->openLesson(firstLesson); rest(view); }},
        {"lesson-practice", [firstLesson](QQuickItem& view) {
             shellOf(view)->openLesson(firstLesson);
             rest(view, 200);
             LessonPracticeController* lesson = lessonsOf(view)->openLesson();
             // Without an open lesson the function stops here, and the picture shows the screen as
             // it stands.
             if (!lesson)
                 return;
             lesson->startPractice();
             rest(view, 1200);
             // Solves only the puzzle now loaded, so a lesson with several more stays unfinished.
             solve(*lesson->session());
             rest(view, 1200);
         }},
        // The last open puzzle of the lesson solved: the completion card.
        {"lesson-complete", [firstLesson](QQuickItem& view) {
             const Lesson lesson = Curriculum::lessons().front();
             // Leaves out the last puzzle: of five, indexes 0 to 3 are recorded and 4 is left to
             // solve; with one or none, nothing is recorded. The records stay for later pictures,
             // and each variant makes them again.
             for (int i = 0; i + 1 < lesson.puzzles.size(); ++i)
                 AppServices::progress().recordLessonPuzzle(lesson, lesson.puzzles[i]);
             shellOf(view)->openLesson(firstLesson);
             rest(view, 200);
             LessonPracticeController* practice = lessonsOf(view)->openLesson();
             if (!practice)
                 return;
             practice->startPractice();
             rest(view, 1200);
             // Plays the remaining puzzle on the board rather than recording it, so that the
             // practice itself reaches its end.
             solve(*practice->session());
             rest(view, 1200);
         }},
    };
    snapshots::forEachVariant(settings, "practice", [&](const QString& prefix, QSize size) {
        // act is captured under its own name again because a structured binding cannot be captured
        // directly before C++20.
        for (const auto& [name, act] : states)
            renderer.render(prefix + name, shellQml, {}, size,
                            [act = act](QQuickWindow&, QQuickItem& view) { act(view); }, snapshots::appImports);
    });
    return snapshots::finish(settings);
}
