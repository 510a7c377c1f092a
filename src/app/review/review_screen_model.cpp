#include "review_screen_model.h"

#include "app/shell/app_services.h"
#include "app/shell/review_request_input.h"

namespace tolvera {

ReviewScreenModel::ReviewScreenModel(QObject* parent)
    : QObject(parent)
{
}

ReviewScreenModel::~ReviewScreenModel()
{
    if (m_controller)
        m_controller->stop();
}

void ReviewScreenModel::setRequest(const QVariant& request)
{
    m_request = request;
    if (m_controller)
        m_controller->stop();
    m_controller.reset();
    if (const auto converted = reviewRequestFrom(request); converted && AppServices::installed()) {
        if (!m_source)
            m_source = std::make_unique<EngineReviewSource>(AppServices::engine());
        m_controller = std::make_unique<GameReviewController>(*converted, std::nullopt, m_source.get(),
                                                              AppServices::clock());
    }
    emit controllerChanged();
}

} // namespace tolvera
