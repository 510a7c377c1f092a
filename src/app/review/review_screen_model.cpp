#include "review_screen_model.h"

#include "app/services/app_services.h"
#include "app/rules/review_request_input.h"

#include <QCoreApplication>
#include <QQmlEngine>
#include <QTimer>
#include <QUuid>

namespace tolvera {

struct ReviewScreenModel::Session {
    QUuid id;
    std::unique_ptr<EngineReviewSource> source;
    std::unique_ptr<GameReviewController> controller;
};

namespace {

// The session of the review request on screen; kept alive by the models that show it.
std::weak_ptr<ReviewScreenModel::Session> currentReview;

// A view that goes may come back within this turn of the event loop (the shell rebuilds its content
// when the layout or the language changes): its session waits for it until the next turn.
void releaseLater(std::shared_ptr<ReviewScreenModel::Session> session)
{
    if (session && QCoreApplication::instance())
        QTimer::singleShot(0, QCoreApplication::instance(), [session] {});
}

} // namespace

ReviewScreenModel::ReviewScreenModel(QObject* parent)
    : QObject(parent)
{
}

ReviewScreenModel::~ReviewScreenModel()
{
    releaseLater(std::move(m_session));
}

GameReviewController* ReviewScreenModel::controller() const
{
    return m_session ? m_session->controller.get() : nullptr;
}

void ReviewScreenModel::setRequest(const QVariant& request)
{
    m_request = request;
    std::shared_ptr<Session> session;
    if (const auto converted = reviewRequestFrom(request); converted && AppServices::installed()) {
        session = currentReview.lock();
        if (!session || session->id != converted->id) {
            session = std::make_shared<Session>();
            session->id = converted->id;
            session->source = std::make_unique<EngineReviewSource>(AppServices::engine());
            session->controller = std::make_unique<GameReviewController>(*converted, std::nullopt, session->source.get(),
                                                                          AppServices::clock());
            QQmlEngine::setObjectOwnership(session->controller.get(), QQmlEngine::CppOwnership);
            currentReview = session;
        }
    }
    if (session == m_session)
        return;
    releaseLater(std::exchange(m_session, std::move(session)));
    emit controllerChanged();
}

} // namespace tolvera

#include "moc_review_screen_model.cpp"
