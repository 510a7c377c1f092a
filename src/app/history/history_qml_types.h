#pragma once

#include "app/history/history_list_model.h"

#include <QtQml/qqml.h>
#include <QtQml/qqmlregistration.h>

namespace tolvera {

// The saved-games list's model as a type of Tolvera.App, for the screens that list the games.
struct HistoryListModelForeign {
    Q_GADGET
    QML_FOREIGN(tolvera::HistoryListModel)
    QML_NAMED_ELEMENT(HistoryListModel)
};

} // namespace tolvera
