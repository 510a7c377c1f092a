import QtQuick
import Tolvera.App
import Tolvera.Board
import Tolvera.Common
import Tolvera.Design as DS

// Before the first move against a bot or the coach: the two sides slide together, then the board.
// Under reduced motion the last frame shows at once. A tap skips it.
Item {
    id: root

    required property QtObject game
    property bool active: false
    property var theme
    // Snapshots keep the last frame on screen.
    property bool holdLastFrame: false
    readonly property bool reduced: DS.Motion.reduced
    property real progress: 0

    objectName: "versusIntro"
    visible: active
    onActiveChanged: if (active) play()
    Component.onCompleted: if (active) play()

    function play() {
        progress = reduced ? 1 : 0
        if (!reduced)
            slide.restart()
        if (!holdLastFrame)
            finish.restart()
    }

    NumberAnimation { id: slide; target: root; property: "progress"; from: 0; to: 1; duration: 600; easing.type: Easing.OutCubic }
    Timer { id: finish; interval: 1800; onTriggered: root.game.showVersus = false }

    Rectangle { anchors.fill: parent; color: DS.Palette.navy; opacity: 0.96 }
    MouseArea { anchors.fill: parent; onClicked: root.game.showVersus = false }

    component Side: Column {
        property var player: ({})
        spacing: 10
        DS.Avatar {
            anchors.horizontalCenter: parent.horizontalCenter
            player: parent.player
            size: 96
        }
        Text {
            anchors.horizontalCenter: parent.horizontalCenter
            text: parent.player.name || ""
            textFormat: Text.PlainText
            font: DS.Font.title
            color: "white"
        }
        Text {
            anchors.horizontalCenter: parent.horizontalCenter
            visible: text.length > 0
            text: parent.player.detail || ""
            textFormat: Text.PlainText
            font: DS.Font.caption
            color: DS.Palette.neutral
        }
    }

    Side {
        objectName: "versusMe"
        player: root.game ? root.game.versusMe : ({})
        anchors.verticalCenter: parent.verticalCenter
        x: root.width / 2 - width - 60 - (1 - root.progress) * root.width / 2
    }
    Text {
        anchors.centerIn: parent
        opacity: root.progress
        text: Lang.translate("VS")
        font: DS.Font.display
        color: DS.Palette.gold
    }
    Side {
        objectName: "versusOpponent"
        player: root.game ? root.game.versusOpponent : ({})
        anchors.verticalCenter: parent.verticalCenter
        x: root.width / 2 + 60 + (1 - root.progress) * root.width / 2
    }
}
