import QtQuick
import Tolvera.App
import Tolvera.Board
import Tolvera.Common
import Tolvera.Design as DS

// The compact layout's moves: one scrolling line of numbered moves, the newest highlighted and
// brought into view.
Rectangle {
    id: root

    property BoardModel board: null

    objectName: "compactMoveStrip"
    implicitHeight: 40
    radius: 12
    color: DS.Palette.surface
    border.width: 1
    border.color: DS.Palette.hairline

    MoveListModel { id: rows; board: root.board }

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

        delegate: Row {
            id: row
            required property int index
            required property var number
            required property string white
            required property string black
            readonly property bool isLast: index === strip.count - 1

            height: strip.height
            spacing: 3

            Text {
                anchors.verticalCenter: parent.verticalCenter
                text: row.number + "."
                font: DS.Font.make(false, 500, 12)
                color: DS.Palette.textSecondary
            }
            Ply { visible: row.white.length > 0; san: row.white; last: row.isLast && row.black.length === 0 }
            Ply { visible: row.black.length > 0; san: row.black; last: row.isLast }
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

    component Ply: Rectangle {
        property string san
        property bool last: false
        anchors.verticalCenter: parent ? parent.verticalCenter : undefined
        width: label.implicitWidth + 12
        height: label.implicitHeight + 6
        radius: 6
        color: last ? Qt.rgba(DS.Palette.accent.r, DS.Palette.accent.g, DS.Palette.accent.b, 0.18) : "transparent"
        Text {
            id: label
            anchors.centerIn: parent
            text: parent.san
            textFormat: Text.PlainText
            font: DS.Font.make(false, parent.last ? 700 : 500, 14)
            color: DS.Palette.textPrimary
        }
    }
}
