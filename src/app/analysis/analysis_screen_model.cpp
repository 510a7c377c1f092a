#include "app/analysis/analysis_screen_model.h"

#include <QCoreApplication>
#include <QQmlEngine>
#include <QTimer>

namespace tolvera {

struct AnalysisScreenModel::Session {
    QPointer<QQmlEngine> engine;
    // The newest model of the session, which sends its hand-offs on.
    QPointer<AnalysisScreenModel> latest;
    std::unique_ptr<AnalysisScreenController> screen;
    int views = 0;
    bool presetTaken = false;
};

namespace {

// The session of the analysis screen on view; kept alive by the models that show it.
std::weak_ptr<AnalysisScreenModel::Session> currentAnalysis;

} // namespace

AnalysisScreenModel::AnalysisScreenModel(QObject* parent) : QObject(parent) {}

void AnalysisScreenModel::classBegin()
{
    QQmlEngine* engine = qmlEngine(this);
    m_session = currentAnalysis.lock();
    // A session of an engine that is gone (a window closed meanwhile) is never taken over.
    if (!m_session || !m_session->engine || m_session->engine != engine) {
        m_session = std::make_shared<Session>();
        m_session->engine = engine;
        m_session->screen = std::make_unique<AnalysisScreenController>();
        QQmlEngine::setObjectOwnership(m_session->screen.get(), QQmlEngine::CppOwnership);
        Session* session = m_session.get();
        connect(session->screen.get(), &AnalysisScreenController::reviewRequested, session->screen.get(),
                [session](const ReviewHandOff& handOff) {
                    if (session->latest)
                        emit session->latest->reviewRequested(QVariant::fromValue(handOff));
                });
        currentAnalysis = m_session;
    }
    m_session->latest = this;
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
    return m_session ? m_session->screen.get() : nullptr;
}

void AnalysisScreenModel::componentComplete()
{
    if (m_session->presetTaken)
        return;
    m_session->presetTaken = true;
    if (!m_initialText.isEmpty())
        screen()->importPanel()->presetText(m_initialText);
    if (!m_initialFailure.isEmpty())
        screen()->importPanel()->showFailure(m_initialFailure);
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
