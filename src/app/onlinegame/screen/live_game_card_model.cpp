/*
 * Creates the card's controller together with the model and keeps sole ownership while QML uses
 * it.
 */
#include "live_game_card_model.h"

#include "app/onlinegame/live_game_card_controller.h"
#include "online_game_services.h"

namespace tolvera {

LiveGameCardModel::LiveGameCardModel(QObject* parent)
    : QObject(parent), m_controller(std::make_unique<LiveGameCardController>(onlineGameClient()))
{
}

// Defined here because unique_ptr needs the complete type.
LiveGameCardModel::~LiveGameCardModel() = default;

QObject* LiveGameCardModel::controllerObject() const
{
    return m_controller.get();
}

} // namespace tolvera

#include "moc_live_game_card_model.cpp"
