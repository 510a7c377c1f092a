/*
 * Joins the opening explorer, the review board and the import panel into one screen and forwards
 * their signals. Both constructors create the three as children and then call wire(), so review
 * requests from either source leave through one signal. The mode selects only the title and
 * subtitle here; switching it resets none of the children.
 */
#include "app/analysis/analysis_screen_controller.h"

#include "app/analysis/opening_count.h"
#include "common/language.h"

namespace tolvera {

// Members are initialised in declaration order, so the review board must stay declared before the
// import panel, which receives its pointer.
AnalysisScreenController::AnalysisScreenController(QObject* parent)
    : QObject(parent), m_explorer(new OpeningExplorerController(this)), m_reviewBoard(new AnalysisBoardController(this)),
      m_importPanel(new GameImportController(m_reviewBoard, this))
{
    wire();
}

AnalysisScreenController::AnalysisScreenController(GameImporter importer, Mode mode, const QString& text,
                                                   const std::optional<QString>& failure, QObject* parent)
    : QObject(parent), m_mode(mode), m_explorer(new OpeningExplorerController(this)),
      m_reviewBoard(new AnalysisBoardController(this)),
      m_importPanel(new GameImportController(m_reviewBoard, std::move(importer), this))
{
    wire();
    m_importPanel->presetText(text);
    if (failure)
        m_importPanel->showFailure(*failure);
}

AnalysisScreenController::~AnalysisScreenController() = default;

void AnalysisScreenController::wire()
{
    connect(m_explorer, &OpeningExplorerController::reviewRequested, this, &AnalysisScreenController::reviewRequested);
    connect(m_importPanel, &GameImportController::reviewRequested, this, &AnalysisScreenController::reviewRequested);
    // The subtitle depends on both the mode and the book's readiness, so either change has to
    // notify it.
    connect(m_explorer, &OpeningExplorerController::bookReadyChanged, this, &AnalysisScreenController::subtitleChanged);
    connect(this, &AnalysisScreenController::modeChanged, this, &AnalysisScreenController::subtitleChanged);
}

void AnalysisScreenController::setMode(Mode mode)
{
    if (mode == m_mode)
        return;
    m_mode = mode;
    emit modeChanged();
}

QString AnalysisScreenController::modeTitle(Mode mode) const
{
    return mode == Mode::Explorer ? qtr("Debyutlar bazasi") : qtr("O'yin tahlili");
}

QString AnalysisScreenController::modeSubtitle(Mode mode) const
{
    if (mode == Mode::Review)
        return qtr("PGN orqali o'yinni dvigatel bilan to'liq tahlil qilish");
    // Empty until the book is ready; bookReadyChanged then makes bindings read it again with the
    // real opening count.
    return m_explorer->isBookReady() ? explorerSubtitle(std::size_t(m_explorer->openingCount())) : QString();
}

void AnalysisScreenController::shown()
{
    // A loaded game blocks the read, so coming back to the screen keeps the board at its current
    // ply instead of importing the same text again.
    if (m_importPanel->hasText() && !m_reviewBoard->hasLoadedGame())
        m_importPanel->load(m_importPanel->text());
}

void AnalysisScreenController::hidden()
{
    m_importPanel->cancelImport();
}

} // namespace tolvera

#include "moc_analysis_screen_controller.cpp"
