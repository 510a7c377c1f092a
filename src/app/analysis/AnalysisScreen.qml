import QtQuick
import Tolvera.App
import Tolvera.Board
import Tolvera.Common
import Tolvera.Design as DS

// The analysis section: a game review (import and replay, then the engine review) and the opening
// explorer. Both modes keep their state while the other is shown.
Rectangle {
    id: root

    required property AppShell shell
    property bool compact: false

    readonly property AnalysisScreenModel model: AnalysisScreenModel { shell: root.shell }
    readonly property AnalysisScreenController screen: model.screen
    readonly property bool explorerMode: screen.mode === AnalysisScreenController.Explorer

    objectName: "analysisScreen"
    color: DS.Palette.background

    Component.onCompleted: screen.shown()
    Component.onDestruction: screen.hidden()

    Column {
        id: header
        width: parent.width
        topPadding: root.compact ? 8 : 20
        bottomPadding: 12
        leftPadding: root.compact ? 16 : 28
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
                    font: DS.Font.title
                    color: DS.Palette.textPrimary
                    elide: Text.ElideRight
                }
                Text {
                    width: parent.width
                    text: root.screen.subtitle
                    font: DS.Font.caption
                    color: DS.Palette.textSecondary
                    elide: Text.ElideRight
                }
            }
            DS.SegmentedPicker {
                id: picker
                objectName: "modePicker"
                anchors.right: root.compact ? undefined : parent.right
                anchors.verticalCenter: parent.verticalCenter
                width: root.compact ? parent.width : 320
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

    AnalysisReviewMode {
        anchors { top: header.bottom; left: parent.left; right: parent.right; bottom: parent.bottom }
        visible: !root.explorerMode
        compact: root.compact
        screen: root.screen
    }
    AnalysisExplorerMode {
        anchors { top: header.bottom; left: parent.left; right: parent.right; bottom: parent.bottom }
        visible: root.explorerMode
        compact: root.compact
        explorer: root.screen.explorer
    }
}
