/*
 * Registers the analysis classes with QML by the same foreign-struct pattern for each: a gadget
 * names the class, the QML name and the reason it cannot be built from QML. All six are
 * uncreatable, so QML reaches the objects through properties of objects made in C++, starting from
 * the screen controller.
 */
#pragma once

#include "app/analysis/analysis_board_controller.h"
#include "app/analysis/analysis_screen_controller.h"
#include "app/analysis/book_move_list_model.h"
#include "app/analysis/game_import_controller.h"
#include "app/analysis/opening_explorer_controller.h"
#include "app/analysis/opening_list_model.h"

#include <QtQml/qqml.h>
#include <QtQml/qqmlregistration.h>

namespace tolvera {

// The analysis controllers as types of Tolvera.App; the screen model builds them. Qt 6.4's
// registration derives from a default-constructible type, so these classes are not final.
struct AnalysisScreenControllerForeign {
    // Registration also exposes the class's Mode enum, so QML can write
    // AnalysisScreenController.Review although it cannot create the object.
    Q_GADGET
    QML_FOREIGN(tolvera::AnalysisScreenController)
    QML_NAMED_ELEMENT(AnalysisScreenController)
    QML_UNCREATABLE("AnalysisScreenModel builds the analysis screen")
};

struct AnalysisBoardControllerForeign {
    // QML receives this object from the screen controller's reviewBoard property, which needs the
    // type registered to resolve its members.
    Q_GADGET
    QML_FOREIGN(tolvera::AnalysisBoardController)
    QML_NAMED_ELEMENT(AnalysisBoardController)
    QML_UNCREATABLE("The analysis screen creates its review board")
};

struct GameImportControllerForeign {
    Q_GADGET
    QML_FOREIGN(tolvera::GameImportController)
    QML_NAMED_ELEMENT(GameImportController)
    QML_UNCREATABLE("The analysis screen creates its import panel")
};

struct OpeningExplorerControllerForeign {
    Q_GADGET
    QML_FOREIGN(tolvera::OpeningExplorerController)
    QML_NAMED_ELEMENT(OpeningExplorerController)
    QML_UNCREATABLE("The analysis screen creates its opening explorer")
};

struct BookMoveListModelForeign {
    Q_GADGET
    QML_FOREIGN(tolvera::BookMoveListModel)
    QML_NAMED_ELEMENT(BookMoveListModel)
    QML_UNCREATABLE("The opening explorer owns its book-move list")
};

struct OpeningListModelForeign {
    Q_GADGET
    QML_FOREIGN(tolvera::OpeningListModel)
    QML_NAMED_ELEMENT(OpeningListModel)
    QML_UNCREATABLE("The opening explorer owns its search results")
};

} // namespace tolvera
