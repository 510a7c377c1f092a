import QtQuick
import Tolvera.Board
import Tolvera.Design as DS

// The medallion that closes a stage: the stage's piece on gold once earned, dimmed and locked before.
Column {
    id: root

    property int kind: 0
    property bool earned: false
    property string title

    spacing: 4

    Item {
        anchors.horizontalCenter: parent.horizontalCenter
        width: 82
        height: 82

        DS.Shadow {
            anchors.fill: parent
            cornerRadius: 41
            blur: root.earned ? 28 : 12
            verticalOffset: 4
            color: root.earned ? Qt.rgba(0xF2 / 255, 0xB8 / 255, 0x4B / 255, 0.5) : Qt.rgba(0, 0, 0, 0.1)
        }
        // A radial gold from the top-left corner; the software renderer has no gradient shader,
        // so it is painted.
        Canvas {
            objectName: "trophyGold"
            visible: root.earned
            anchors.fill: parent
            onPaint: {
                const ctx = getContext("2d")
                ctx.reset()
                const fill = ctx.createRadialGradient(0, 0, 4, 0, 0, 70)
                fill.addColorStop(0, "#FFE49A")
                fill.addColorStop(0.5, "#F2B84B")
                fill.addColorStop(1, "#B9801F")
                ctx.fillStyle = fill
                ctx.beginPath()
                ctx.arc(width / 2, height / 2, width / 2, 0, 2 * Math.PI)
                ctx.fill()
            }
        }
        Rectangle {
            anchors.fill: parent
            radius: width / 2
            color: root.earned ? "transparent" : DS.Palette.surfaceSecondary
            border.width: 2
            border.color: Qt.rgba(1, 1, 1, root.earned ? 0.5 : 0.1)
        }
        PieceView {
            anchors.centerIn: parent
            width: 56
            height: 56
            opacity: root.earned ? 1 : 0.45
            pieceColor: root.earned ? 0 : 1
            pieceKind: Math.max(0, root.kind)
            theme: BoardThemes.board("ink")
            pieceTheme: BoardThemes.storedPieceSet
        }
        Rectangle {
            objectName: "trophyLock"
            visible: !root.earned
            width: 25
            height: 25
            radius: width / 2
            x: parent.width / 2 + 28 - width / 2
            y: parent.height / 2 + 28 - height / 2
            color: DS.Palette.surface
            DS.Icon {
                anchors.centerIn: parent
                name: "lock.fill"
                size: 13
                color: DS.Palette.textSecondary
            }
        }
    }
    Rectangle {
        visible: root.title.length > 0
        anchors.horizontalCenter: parent.horizontalCenter
        width: caption.implicitWidth + 20
        height: caption.implicitHeight + 8
        radius: height / 2
        color: Qt.rgba(DS.Palette.surface.r, DS.Palette.surface.g, DS.Palette.surface.b, 0.9)
        Text {
            id: caption
            anchors.centerIn: parent
            text: root.title
            font: DS.Font.make(true, 700, 12)
            color: root.earned ? DS.Palette.textPrimary : DS.Palette.textSecondary
        }
    }
}
