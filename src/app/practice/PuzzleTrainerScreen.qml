import QtQuick
import Tolvera.App
import Tolvera.Common
import Tolvera.Design as DS

// The puzzles section: the path of stages or the solving view, and the stage banner over both.
Item {
    id: root

    property bool compact: false
    // A puzzle map to open first; nothing starts with the next puzzle by rating.
    property var initialPuzzle
    property string section: "puzzles"
    signal pick(string section)

    readonly property PuzzleTrainerModel screenModel: PuzzleTrainerModel { initialPuzzle: root.initialPuzzle }
    readonly property PuzzleTrainerController trainer: screenModel.trainer
    readonly property PracticeFrame frame: PracticeFrame {
        section: root.section
        compact: root.compact
        onPicked: section => root.pick(section)
    }

    objectName: "puzzleTrainerScreen"
    // A puzzle being solved takes the keyboard in the path's place.
    readonly property Item keyboardHome: trainer.solving ? content.item : null
    Component.onCompleted: trainer.screenAppeared()

    Rectangle {
        anchors.fill: parent
        color: DS.Palette.background
    }

    PracticeHeader {
        id: header
        width: root.width
        frame: root.frame
    }

    Loader {
        id: content
        anchors.fill: parent
        anchors.topMargin: header.implicitHeight
        sourceComponent: root.trainer.solving ? solvingComponent : pathComponent
    }

    Component {
        id: pathComponent
        PuzzlePathView {
            trainer: root.trainer
            compact: root.compact
        }
    }
    Component {
        id: solvingComponent
        PuzzleSolvingView {
            trainer: root.trainer
            compact: root.compact
        }
    }

    PuzzleStageBanner {
        anchors.fill: parent
        trainer: root.trainer
    }
}
