import QtQuick
import QtQuick.Controls.Basic
import Tolvera.App
import Tolvera.Common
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
    // The shown move's row scrolls into view. Not the view's current item: that would take the
    // keyboard from the cell it is on. Also once the rows come: a review opens on its last move,
    // whose cell, out of view, would not exist for Tab to reach.
    readonly property int shownRow: controller.ply < 0 ? -1 : Math.floor(controller.ply / 2)
    function showShownRow() {
        if (shownRow >= 0 && shownRow < count && height > 0)
            positionViewAtIndex(shownRow, ListView.Contain)
    }
    onShownRowChanged: showShownRow()
    onCountChanged: Qt.callLater(showShownRow)
    Component.onCompleted: showShownRow()

    // The keyboard reaches the list at the shown move (the first one before any is shown); the
    // arrows walk the cells, Return or Space shows the move under the ring.
    readonly property int tabPly: Math.max(0, controller.ply)

    function focusPly(ply) {
        if (ply < 0 || ply >= controller.moveCount)
            return
        const index = Math.floor(ply / 2)
        positionViewAtIndex(index, ListView.Contain)
        const row = itemAtIndex(index)
        const target = row ? (ply % 2 === 0 ? row.first : row.second) : null
        if (target)
            target.forceActiveFocus(Qt.TabFocusReason)
    }

    component MoveCell: AbstractButton {
        id: cell
        required property var move
        required property string number
        readonly property bool hasMove: move !== undefined && move !== null
        readonly property bool shown: hasMove && move.ply === root.controller.ply
        readonly property string title: {
            Lang.revision
            const style = hasMove && move.classification.length > 0 ? DS.ClassificationStyles.of(move.classification) : ({})
            return style.title !== undefined ? style.title : ""
        }
        objectName: hasMove ? "reviewMove-" + move.ply : ""
        height: 24
        leftPadding: 6
        visible: hasMove
        focusPolicy: hasMove && move.ply === root.tabPly ? Qt.TabFocus : Qt.NoFocus
        Accessible.role: Accessible.Button
        Accessible.name: hasMove ? (move.ply % 2 === 0 ? number : number.replace(".", "...")) + " " + move.san
                                   + (title.length > 0 ? ", " + title : "") : ""
        Accessible.selected: shown
        onClicked: root.controller.goToPly(cell.move.ply)
        Keys.onPressed: event => {
            const step = event.key === Qt.Key_Left ? -1 : event.key === Qt.Key_Right ? 1
                       : event.key === Qt.Key_Up ? -2 : event.key === Qt.Key_Down ? 2 : 0
            if (step !== 0) {
                event.accepted = true
                root.focusPly(cell.move.ply + step)
            } else if ((event.key === Qt.Key_Return || event.key === Qt.Key_Enter) && !event.isAutoRepeat) {
                event.accepted = true
                cell.clicked()
            }
        }
        background: Rectangle {
            radius: 6
            color: cell.shown ? Qt.rgba(DS.Palette.accent.r, DS.Palette.accent.g, DS.Palette.accent.b, 0.2) : "transparent"
            DS.FocusRing { visible: cell.visualFocus }
        }
        contentItem: Row {
            spacing: 5
            DS.ClassificationBadge {
                classification: cell.hasMove ? cell.move.classification : ""
                size: 15
                anchors.verticalCenter: parent.verticalCenter
            }
            Text {
                text: cell.hasMove ? cell.move.san : ""
                textFormat: Text.PlainText
                font: DS.Font.make(true, cell.shown ? 700 : 400, 13)
                color: DS.Palette.textPrimary
                anchors.verticalCenter: parent.verticalCenter
            }
        }
    }

    delegate: Row {
        required property var modelData
        readonly property alias first: firstCell
        readonly property alias second: secondCell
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
        MoveCell { id: firstCell; width: (parent.width - 38) / 2; move: modelData.first; number: modelData.number }
        MoveCell { id: secondCell; width: (parent.width - 38) / 2; move: modelData.second; number: modelData.number }
    }
}
