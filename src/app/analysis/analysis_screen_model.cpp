#include "app/analysis/analysis_screen_model.h"


namespace tolvera {

AnalysisScreenModel::AnalysisScreenModel(QObject* parent)
    : QObject(parent), m_screen(new AnalysisScreenController(this))
{
    connect(m_screen, &AnalysisScreenController::reviewRequested, this, [this](const ReviewHandOff& handOff) {
        if (m_shell)
            m_shell->openReview(QVariant::fromValue(handOff));
    });
}

AnalysisScreenModel::~AnalysisScreenModel() = default;

void AnalysisScreenModel::setShell(AppShell* shell)
{
    if (shell == m_shell)
        return;
    m_shell = shell;
    emit shellChanged();
}

void AnalysisScreenModel::componentComplete()
{
    if (!m_shell)
        return;
    const QString text = m_shell->property("analysisText").toString();
    const QString failure = m_shell->property("analysisError").toString();
    if (!text.isEmpty())
        m_screen->importPanel()->presetText(text);
    if (!failure.isEmpty())
        m_screen->importPanel()->showFailure(failure);
}

} // namespace tolvera
