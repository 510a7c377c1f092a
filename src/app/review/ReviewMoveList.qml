import QtQuick
import Tolvera.App
import Tolvera.Design as DS

// The reviewed moves two to a row, each with its classification badge; the shown move is marked.
ListView {
    id: root

    required property GameReviewController controller

    objectName: "reviewMoveList"
    clip: true
    spacing: 4
    model: controller.moveRows
    boundsBehavior: Flickable.StopAtBounds
    currentIndex: controller.ply < 0 ? -1 : Math.floor(controller.ply / 2)
    onCurrentIndexChanged: if (currentIndex >= 0) positionViewAtIndex(currentIndex, ListView.Contain)

    component MoveCell: Rectangle {
        id: cell
        required property var move
        readonly property bool shown: move !== undefined && move !== null && move.ply === root.controller.ply
        height: 24
        radius: 6
        color: shown ? Qt.rgba(DS.Palette.accent.r, DS.Palette.accent.g, DS.Palette.accent.b, 0.2) : "transparent"
        visible: move !== undefined && move !== null
        Row {
            anchors.verticalCenter: parent.verticalCenter
            x: 6
            spacing: 5
            ClassificationBadge {
                classification: cell.visible ? cell.move.classification : ""
                size: 15
                anchors.verticalCenter: parent.verticalCenter
            }
            Text {
                text: cell.visible ? cell.move.san : ""
                textFormat: Text.PlainText
                font: DS.Font.make(true, cell.shown ? 700 : 400, 13)
                color: DS.Palette.textPrimary
                anchors.verticalCenter: parent.verticalCenter
            }
        }
        MouseArea {
            anchors.fill: parent
            onClicked: root.controller.goToPly(cell.move.ply)
        }
    }

    delegate: Row {
        required property var modelData
        width: ListView.view.width
        spacing: 4
        Text {
            width: 30
            height: 24
            verticalAlignment: Text.AlignVCenter
            text: modelData.number
            font: DS.Font.caption
            color: DS.Palette.textSecondary
        }
        MoveCell { width: (parent.width - 38) / 2; move: modelData.first }
        MoveCell { width: (parent.width - 38) / 2; move: modelData.second }
    }
}
