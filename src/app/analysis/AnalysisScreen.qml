import QtQuick
import Tolvera.App
import Tolvera.Board
import Tolvera.Common
import Tolvera.Design as DS

// The analysis section: a game review (import and replay, then the engine review) and the opening
// explorer. Both modes keep their state while the other is shown.
Rectangle {
    id: root

    property bool compact: false
    // What the section opens with: a game's text to load, a failure to show. Read once.
    property string initialText
    property string initialFailure
    // A game or line handed to the engine review.
    signal reviewRequested(var request)

    readonly property AnalysisScreenModel model: AnalysisScreenModel {
        initialText: root.initialText
        initialFailure: root.initialFailure
        onReviewRequested: request => root.reviewRequested(request)
    }
    readonly property AnalysisScreenController screen: model.screen
    readonly property bool explorerMode: screen.mode === AnalysisScreenController.Explorer

    objectName: "analysisScreen"
    color: DS.Palette.background

    Component.onCompleted: model.shown()
    Component.onDestruction: model.hidden()

    Rectangle {
        anchors.fill: header
        color: root.compact ? DS.Palette.background : DS.Palette.surface
    }
    Column {
        id: header
        width: parent.width
        topPadding: root.compact ? 8 : 14
        bottomPadding: root.compact ? 12 : 14
        leftPadding: root.compact ? 16 : 24
        rightPadding: leftPadding
        spacing: 10

        Text {
            visible: root.compact
            text: Lang.translate("Tahlil")
            font: DS.Font.display
            color: DS.Palette.textPrimary
        }
        Item {
            width: header.width - header.leftPadding - header.rightPadding
            height: root.compact ? picker.height : Math.max(titles.height, picker.height)
            Column {
                id: titles
                visible: !root.compact
                width: parent.width - picker.width - 16
                spacing: 2
                Text {
                    objectName: "analysisTitle"
                    width: parent.width
                    text: root.screen.title
                    Accessible.role: Accessible.Heading
                    Accessible.name: text
                    font: DS.Font.headline
                    color: DS.Palette.textPrimary
                    elide: Text.ElideRight
                }
                Text {
                    width: parent.width
                    text: root.screen.subtitle
                    Accessible.role: Accessible.StaticText
                    Accessible.name: text
                    font: DS.Font.caption
                    color: DS.Palette.textSecondary
                    elide: Text.ElideRight
                }
            }
            DS.SegmentedPicker {
                id: picker
                objectName: "modePicker"
                // Placed by x, not by a right anchor: an anchor released on going compact would
                // leave the picker where the wide header had put it.
                x: root.compact ? 0 : parent.width - width
                anchors.verticalCenter: parent.verticalCenter
                width: root.compact ? parent.width : 280
                Accessible.name: Lang.translate("Rejim")
                value: root.explorerMode ? "explorer" : "review"
                options: {
                    Lang.revision
                    return [{ value: "review", text: root.screen.modeTitle(AnalysisScreenController.Review) },
                            { value: "explorer", text: root.screen.modeTitle(AnalysisScreenController.Explorer) }]
                }
                onPicked: value => root.screen.mode = value === "explorer" ? AnalysisScreenController.Explorer
                                                                         : AnalysisScreenController.Review
            }
        }
    }

    Rectangle {
        id: divider
        anchors.top: header.bottom
        width: parent.width
        height: 1
        color: DS.Palette.hairline
    }
    AnalysisReviewMode {
        anchors { top: divider.bottom; left: parent.left; right: parent.right; bottom: parent.bottom }
        visible: !root.explorerMode
        compact: root.compact
        screen: root.screen
    }
    AnalysisExplorerMode {
        anchors { top: divider.bottom; left: parent.left; right: parent.right; bottom: parent.bottom }
        visible: root.explorerMode
        compact: root.compact
        explorer: root.screen.explorer
    }
}
