// The analysis screen in the shell, wide and compact, light and dark, Uzbek, Russian and English:
// empty, with an imported game, with an import error, and the explorer mid-opening, out of book and
// searching; the compact column also whole, in tall pictures.
#include "app/analysis/analysis_screen_controller.h"
#include "app/design/appearance.h"
#include "app/design/appearance_mode.h"
#include "app/design/design_fonts.h"
#include "app/services/app_services.h"
#include "app/shell/app_shell.h"
#include "common/language.h"
#include "common/settings.h"
#include "renderer.h"

#include <functional>

using namespace tolvera;
using snapshots::shellOf;
using snapshots::shellQml;

namespace {

// The blank line between the tags and the moves is what PGN uses to part them. The game has 7 full
// moves, 14 plies, enough to fill a move list.
const char* const clubGame = "[Event \"Club Championship\"]\n[Date \"2024.05.12\"]\n[White \"Ann Karimova\"]\n"
                             "[WhiteElo \"1500\"]\n[Black \"Bo Rahimov\"]\n[BlackElo \"1420\"]\n\n"
                             "1. e4 e5 2. Nf3 Nc6 3. Bc4 Nf6 4. Ng5 d5 5. exd5 Na5 6. Bb5+ c6 7. dxc6 bxc6 1-0\n";

// Turns a square name into an index from 0 to 63, counting files first: e2 is 4 + 8 * 1 = 12 and
// h8 is 7 + 8 * 7 = 63. The name must be a lower-case file and a rank digit, as nothing is
// checked.
int sq(const char* name)
{
    return (name[0] - 'a') + 8 * (name[1] - '1');
}

// Opens the analysis section and returns the controller behind its screen. The view is settled
// before the search so that the screen's items exist; the result is null if no item has the
// expected name.
AnalysisScreenController* openAnalysis(QQuickItem& view)
{
    view.property("appShell").value<AppShell*>()->select(QStringLiteral("analysis"));
    snapshots::Renderer::settle(view);
    for (QQuickItem* item : view.findChildren<QQuickItem*>()) {
        if (item->objectName() == u"analysisScreen")
            return item->property("screen").value<AnalysisScreenController*>();
    }
    return nullptr;
}

void rest(QQuickItem& view)
{
    QTest::qWait(500);
    snapshots::Renderer::settle(view);
}

// Polls at most 300 times, 20 ms apart, so about 6 seconds. It gives no sign when the time runs
// out, and the step then carries on without a ready book.
void waitForBook(AnalysisScreenController& screen)
{
    for (int i = 0; i < 300 && !screen.explorer()->isBookReady(); ++i)
        QTest::qWait(20);
}

} // namespace

int renderAnalysis(const QString& folder)
{
    loadDesignFonts();
    AppServices::install();
    snapshots::Renderer renderer(folder);
    Settings settings;
    // With the guest choice stored, the shell opens past the welcome gate and the analysis section
    // can be selected.
    settings.setBoolean(AppShell::guestChosenKey, true);
    using Step = std::function<void(AnalysisScreenController&)>;
    // Each step receives the controller of a screen that is already open. The import-error text
    // fails at its second move: after 1. e4 e5 the king on e1 cannot reach e3, two ranks away.
    const std::pair<const char*, Step> states[] = {
        {"empty", [](AnalysisScreenController&) {}},
        {"imported", [](AnalysisScreenController& s) { s.importPanel()->setText(QString::fromUtf8(clubGame)); }},
        {"import-error", [](AnalysisScreenController& s) { s.importPanel()->setText("1. e4 e5 2. Ke3"); }},
        {"explorer-mid-opening",
         [](AnalysisScreenController& s) {
             s.setMode(AnalysisScreenController::Mode::Explorer);
             waitForBook(s);
             // Moves are named as the book lists them, White and Black in turn, which stops four
             // plies into a Sicilian.
             for (const char* san : {"e4", "c5", "Nf3", "d6"})
                 s.explorer()->playBookMove(QString::fromLatin1(san));
         }},
        {"explorer-out-of-book",
         [](AnalysisScreenController& s) {
             s.setMode(AnalysisScreenController::Mode::Explorer);
             waitForBook(s);
             // Played by dropping pieces, since these moves are not expected in the book. The
             // order counts: h8 to h6 is legal only because the pawn has left h7. The first drop
             // goes from square 12 to square 28.
             for (auto [from, to] : {std::pair{"e2", "e4"}, {"h7", "h5"}, {"a2", "a3"}, {"h8", "h6"}})
                 s.explorer()->board()->handleDrop(sq(from), sq(to));
         }},
        {"explorer-search",
         [](AnalysisScreenController& s) {
             s.setMode(AnalysisScreenController::Mode::Explorer);
             waitForBook(s);
             s.explorer()->setSearchQuery(QStringLiteral("najdorf"));
         }},
    };
    snapshots::forEachVariant(settings, "analysis", [&](const QString& prefix, QSize size) {
        const auto draw = [&](const QString& name, const Step& step, QSize drawn) {
            renderer.render(name, shellQml, {}, drawn,
                            [&step](QQuickWindow&, QQuickItem& view) {
                                // Without a screen the step is skipped, but the picture is still
                                // taken and shows what went wrong.
                                if (AnalysisScreenController* screen = openAnalysis(view))
                                    step(*screen);
                                rest(view);
                            }, snapshots::appImports);
        };
        // A wide variant gives six pictures. A compact one gives eleven: the same six at its own
        // size, then all but the empty state again at a height of 1700.
        for (const auto& [name, step] : states)
            draw(prefix + name, step, size);
        // The whole compact column in one tall picture: the import panel under the board.
        if (size.width() < 720)
            for (const auto& [name, step] : states)
                if (QByteArray(name) != "empty")
                    draw(prefix + name + "-whole", step, QSize(size.width(), 1700));
    });
    return snapshots::finish(settings);
}
