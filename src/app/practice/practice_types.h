/*
 * Registers the practice classes with QML under fixed names through small structs that hold no
 * data of their own. QML_FOREIGN points the registration at the real class, so its full definition
 * has to be included here.
 */
#pragma once

#include "app/practice/lesson_list_controller.h"
#include "app/practice/lesson_practice_controller.h"
#include "app/practice/practice_frame.h"
#include "app/practice/puzzle_path_controller.h"
#include "app/practice/puzzle_trainer_controller.h"
#include "app/rules/puzzle_session.h"

#include <QtQml/qqml.h>
#include <QtQml/qqmlregistration.h>

namespace tolvera {

// The practice controllers as types of the app module; the screen models build them.
struct PuzzleSessionForeign {
    // The text given to QML_UNCREATABLE is the error QML reports when a document tries to create
    // the type; the name still serves for property types and enums.
    Q_GADGET
    QML_FOREIGN(tolvera::PuzzleSession)
    QML_NAMED_ELEMENT(PuzzleSession)
    QML_UNCREATABLE("A puzzle session belongs to the screen that solves with it")
};

struct PuzzlePathControllerForeign {
    Q_GADGET
    QML_FOREIGN(tolvera::PuzzlePathController)
    QML_NAMED_ELEMENT(PuzzlePathController)
    QML_UNCREATABLE("The puzzle trainer owns its path")
};

struct PuzzleTrainerControllerForeign {
    Q_GADGET
    QML_FOREIGN(tolvera::PuzzleTrainerController)
    QML_NAMED_ELEMENT(PuzzleTrainerController)
    QML_UNCREATABLE("A PuzzleTrainerModel builds the trainer")
};

// The one type here that QML may create itself, since its constructor needs nothing but an
// optional parent.
struct PracticeFrameForeign {
    Q_GADGET
    QML_FOREIGN(tolvera::PracticeFrame)
    QML_NAMED_ELEMENT(PracticeFrame)
};

// Its constructor takes references to services, which QML cannot supply, so instances come from
// C++.
struct LessonListControllerForeign {
    Q_GADGET
    QML_FOREIGN(tolvera::LessonListController)
    QML_NAMED_ELEMENT(LessonListController)
    QML_UNCREATABLE("A LessonListModel builds the lesson list")
};

struct LessonPracticeControllerForeign {
    Q_GADGET
    QML_FOREIGN(tolvera::LessonPracticeController)
    QML_NAMED_ELEMENT(LessonPracticeController)
    QML_UNCREATABLE("The lesson list opens lessons")
};

} // namespace tolvera
