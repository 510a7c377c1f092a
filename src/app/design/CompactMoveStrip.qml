import QtQuick
import Tolvera.Board
import Tolvera.Common
import Tolvera.DesignNative as DS
import "." as DS

// The compact layout's moves: one scrolling line of plies, every other one numbered, the newest
// highlighted and brought into view.
Rectangle {
    id: root

    property BoardModel board: null

    objectName: "compactMoveStrip"
    implicitHeight: 40
    radius: 12
    color: DS.Palette.surface
    border.width: 1
    border.color: DS.Palette.hairline

    MoveListModel { id: rows; perPly: true; board: root.board }

    Text {
        visible: rows.moveCount === 0
        x: 12
        anchors.verticalCenter: parent.verticalCenter
        text: Lang.translate("Yurishlar shu yerda paydo bo'ladi")
        font: DS.Font.caption
        color: DS.Palette.textSecondary
    }

    ListView {
        id: strip
        anchors.fill: parent
        anchors.margins: 1
        orientation: ListView.Horizontal
        model: rows
        spacing: 4
        leftMargin: 6
        rightMargin: 6
        clip: true
        boundsBehavior: Flickable.StopAtBounds
        // A resize or a new layout keeps the newest move in view.
        onWidthChanged: if (rows.moveCount > 0) Qt.callLater(positionViewAtEnd)
        Component.onCompleted: if (rows.moveCount > 0) Qt.callLater(positionViewAtEnd)

        delegate: Row {
            id: ply
            required property int index
            required property var number
            required property string white
            readonly property bool isLast: index === strip.count - 1

            height: strip.height
            spacing: 3

            Text {
                objectName: "plyNumber"
                visible: ply.number > 0
                anchors.verticalCenter: parent.verticalCenter
                text: ply.number + "."
                font: DS.Font.make(false, 500, 12)
                color: DS.Palette.textSecondary
            }
            Rectangle {
                anchors.verticalCenter: parent.verticalCenter
                width: label.implicitWidth + 12
                height: label.implicitHeight + 6
                radius: 6
                color: ply.isLast ? Qt.rgba(DS.Palette.accent.r, DS.Palette.accent.g, DS.Palette.accent.b, 0.18)
                                  : "transparent"
                Text {
                    id: label
                    objectName: "plySan"
                    anchors.centerIn: parent
                    text: ply.white
                    textFormat: Text.PlainText
                    font: DS.Font.make(false, ply.isLast ? 700 : 500, 14)
                    color: DS.Palette.textPrimary
                }
            }
        }

        NumberAnimation {
            id: follow
            target: strip
            property: "contentX"
            duration: 200
            easing.type: Easing.OutQuad
        }
    }

    Connections {
        target: rows
        function onMoveCountChanged() {
            if (rows.moveCount === 0)
                return
            Qt.callLater(() => {
                const from = strip.contentX
                strip.positionViewAtEnd()
                const to = strip.contentX
                if (DS.Motion.reduced)
                    return
                strip.contentX = from
                follow.stop()
                follow.from = from
                follow.to = to
                follow.start()
            })
        }
    }
}
