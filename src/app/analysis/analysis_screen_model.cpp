#include "app/shell/analysis_screen_model.h"

#include <QCoreApplication>
#include <QQmlEngine>
#include <QTimer>

namespace tolvera {

struct AnalysisScreenModel::Session {
    QPointer<AppShell> shell;
    std::unique_ptr<AnalysisScreenController> screen;
    int views = 0;
    bool presetTaken = false;
};

namespace {

// The session of the analysis screen on view; kept alive by the models that show it.
std::weak_ptr<AnalysisScreenModel::Session> currentAnalysis;

} // namespace

AnalysisScreenModel::AnalysisScreenModel(QObject* parent)
    : QObject(parent), m_session(currentAnalysis.lock())
{
    // A session of a shell that is gone (a window closed meanwhile) is never taken over.
    if (m_session && m_session->shell)
        return;
    m_session = std::make_shared<Session>();
    m_session->screen = std::make_unique<AnalysisScreenController>();
    QQmlEngine::setObjectOwnership(m_session->screen.get(), QQmlEngine::CppOwnership);
    Session* session = m_session.get();
    connect(session->screen.get(), &AnalysisScreenController::reviewRequested, session->screen.get(),
            [session](const ReviewHandOff& handOff) {
                if (session->shell)
                    session->shell->openReview(QVariant::fromValue(handOff));
            });
    currentAnalysis = m_session;
}

AnalysisScreenModel::~AnalysisScreenModel()
{
    if (m_showing)
        hidden();
    // A view that goes may come back within this turn (the shell rebuilds its content when the
    // layout or the language changes): the session waits for it until the next turn.
    if (QCoreApplication::instance())
        QTimer::singleShot(0, QCoreApplication::instance(), [session = std::move(m_session)] {});
}

AnalysisScreenController* AnalysisScreenModel::screen() const
{
    return m_session->screen.get();
}

void AnalysisScreenModel::setShell(AppShell* shell)
{
    if (shell == m_shell)
        return;
    m_shell = shell;
    if (!m_session->shell)
        m_session->shell = shell;
    emit shellChanged();
}

void AnalysisScreenModel::componentComplete()
{
    if (!m_shell || m_session->presetTaken)
        return;
    m_session->presetTaken = true;
    const QString text = m_shell->property("analysisText").toString();
    const QString failure = m_shell->property("analysisError").toString();
    if (!text.isEmpty())
        screen()->importPanel()->presetText(text);
    if (!failure.isEmpty())
        screen()->importPanel()->showFailure(failure);
}

void AnalysisScreenModel::shown()
{
    if (m_showing)
        return;
    m_showing = true;
    ++m_session->views;
    screen()->shown();
}

void AnalysisScreenModel::hidden()
{
    if (!m_showing)
        return;
    m_showing = false;
    if (--m_session->views > 0)
        return;
    const std::weak_ptr<Session> weak = m_session;
    QTimer::singleShot(0, screen(), [weak] {
        if (const auto session = weak.lock(); session && session->views == 0)
            session->screen->hidden();
    });
}

} // namespace tolvera

#include "moc_analysis_screen_model.cpp"
