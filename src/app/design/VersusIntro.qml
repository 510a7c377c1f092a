import QtQuick
import Tolvera.Board
import Tolvera.Common
import Tolvera.DesignNative as DS
import "." as DS

// Before the first move against a bot or the coach: the opponent's half slides down and the
// user's up, each on a board's colours, a line grows between them and the VS badge pops in; two
// seconds later all of it slides away. A tap skips it.
Item {
    id: root

    required property QtObject game
    property bool active: false
    property var theme
    property string pieceTheme: BoardThemes.storedPieceSet
    // Snapshots keep the frame with both halves and the badge on screen.
    property bool holdLastFrame: false
    readonly property bool reduced: DS.Motion.reduced
    // The opponent's board by its name where the host computes it; otherwise the first colour
    // board that is not the user's.
    readonly property var opponentTheme: game && typeof game.versusOpponentTheme === "function"
        ? game.versusOpponentTheme(theme)
        : BoardThemes.board(theme && theme.id === "emerald" ? "ink" : "emerald")

    property bool slidIn: false
    property bool vsShown: false
    property bool leaving: false

    objectName: "versusIntro"
    visible: active
    clip: true
    // While it is up, the game under it takes no keys and is not read; it reads as the two players,
    // and Return, Space or Escape skip it as a tap does.
    DS.CoverGuard {
        cover: root
        active: root.active && !root.leaving
    }
    Accessible.role: Accessible.Button
    Accessible.name: root.game ? [root.game.versusMe, root.game.versusOpponent]
                                     .map(player => player && player.name ? player.name : "").join(" VS ") : ""
    Accessible.description: Lang.translate("O'tkazish")
    Accessible.onPressAction: root.skip()
    Keys.onPressed: event => {
        if ([Qt.Key_Return, Qt.Key_Enter, Qt.Key_Space, Qt.Key_Escape].includes(event.key)) {
            event.accepted = true
            root.skip()
        }
    }
    function skip() {
        if (!root.leaving)
            finish()
    }
    // The keyboard it held falls back as it goes, and the shell hands it to the game.
    function finish() {
        root.game.showVersus = false
    }
    onActiveChanged: if (active) play()
    Component.onCompleted: if (active) play()

    function play() {
        slidIn = false
        vsShown = false
        leaving = false
        sequence.step = 0
        sequence.interval = 1
        sequence.restart()
    }

    // 0 s halves in, 0.35 s badge, 2.0 s out, 2.5 s done.
    Timer {
        id: sequence
        property int step: 0
        onTriggered: {
            if (step === 0) {
                root.slidIn = true
                step = 1
                interval = 350
                restart()
            } else if (step === 1) {
                root.vsShown = true
                if (root.holdLastFrame)
                    return
                step = 2
                interval = 1650
                restart()
            } else if (step === 2) {
                root.leaving = true
                step = 3
                interval = 500
                restart()
            } else {
                root.finish()
            }
        }
    }

    Rectangle {
        anchors.fill: parent
        color: "black"
        opacity: root.leaving ? 0 : 1
        Behavior on opacity { enabled: !root.reduced; NumberAnimation { duration: 500; easing.type: Easing.InQuad } }
    }
    MouseArea {
        anchors.fill: parent
        enabled: !root.leaving
        onClicked: root.skip()
    }

    readonly property real half: height / 2
    readonly property bool together: slidIn && !leaving

    component Half: Item {
        id: half
        property bool upper: false
        property var boardTheme
        property var player: ({})
        readonly property real square: width / 8
        readonly property int rows: square > 0 ? Math.ceil(height / square) + 1 : 0
        width: root.width
        height: root.half
        clip: true

        Behavior on y {
            enabled: !root.reduced
            NumberAnimation { duration: root.leaving ? 500 : 550; easing.type: root.leaving ? Easing.InQuad : Easing.OutBack; easing.overshoot: 0.6 }
        }

        Repeater {
            model: half.rows * 8
            Rectangle {
                required property int index
                readonly property int row: Math.floor(index / 8)
                readonly property int column: index % 8
                x: column * half.square
                y: row * half.square
                width: half.square
                height: half.square
                color: half.boardTheme ? ((row + column + (half.upper ? 1 : 0)) % 2 === 1 ? half.boardTheme.darkSquare : half.boardTheme.lightSquare)
                                       : "black"
            }
        }
        Rectangle {
            anchors.fill: parent
            gradient: Gradient {
                GradientStop { position: 0; color: Qt.rgba(0, 0, 0, half.upper ? 0 : 0.35) }
                GradientStop { position: 1; color: Qt.rgba(0, 0, 0, half.upper ? 0.35 : 0) }
            }
        }
        // The card sits next to the centre line.
        Column {
            objectName: half.upper ? "versusOpponent" : "versusMe"
            x: 24
            width: parent.width - 48
            y: half.upper ? parent.height - 56 - height : 56
            spacing: 10
            Item {
                anchors.horizontalCenter: parent.horizontalCenter
                width: 96
                height: 96
                // The king's own artwork carries its shadow.
                DS.Shadow {
                    visible: picture.visible
                    anchors.fill: parent
                    cornerRadius: 28
                    color: Qt.rgba(0, 0, 0, 0.35)
                    blur: 8
                    verticalOffset: 4
                }
                Image {
                    id: picture
                    objectName: "versusPicture"
                    anchors.fill: parent
                    visible: status === Image.Ready
                    source: half.player.avatar ? "data:image/png;base64," + half.player.avatar : ""
                    sourceSize: Qt.size(192, 192)
                    fillMode: Image.PreserveAspectCrop
                    layer.enabled: false
                }
                Rectangle {
                    visible: picture.visible
                    anchors.fill: parent
                    radius: 28
                    color: "transparent"
                    border.width: 3
                    border.color: Qt.rgba(1, 1, 1, 0.9)
                }
                PieceView {
                    objectName: "versusKing"
                    visible: !picture.visible
                    anchors.fill: parent
                    pieceColor: half.player.color === undefined ? 0 : half.player.color
                    pieceKind: 5
                    theme: half.boardTheme
                    pieceTheme: root.pieceTheme
                }
            }
            Text {
                objectName: half.upper ? "versusOpponentName" : "versusMeName"
                width: parent.width
                horizontalAlignment: Text.AlignHCenter
                text: half.player.name || ""
                textFormat: Text.PlainText
                font: DS.Font.make(true, 800, 28)
                fontSizeMode: Text.HorizontalFit
                minimumPixelSize: 17
                elide: Text.ElideRight
                maximumLineCount: 1
                color: "white"
                style: Text.Raised
                styleColor: Qt.rgba(0, 0, 0, 0.6)
            }
            Text {
                width: parent.width
                horizontalAlignment: Text.AlignHCenter
                visible: text.length > 0
                text: half.player.detail || ""
                textFormat: Text.PlainText
                font: DS.Font.make(true, 600, 16)
                color: Qt.rgba(1, 1, 1, 0.85)
                style: Text.Raised
                styleColor: Qt.rgba(0, 0, 0, 0.6)
            }
        }
    }

    Half {
        upper: true
        boardTheme: root.opponentTheme
        player: root.game ? root.game.versusOpponent : ({})
        y: root.together ? 0 : -root.half
    }
    Half {
        boardTheme: root.theme
        player: root.game ? root.game.versusMe : ({})
        y: root.half + (root.together ? 0 : root.half)
    }

    Rectangle {
        objectName: "versusLine"
        anchors.verticalCenter: parent.verticalCenter
        width: parent.width
        height: 3
        color: Qt.rgba(1, 1, 1, 0.9)
        opacity: root.leaving ? 0 : 1
        transform: Scale {
            origin.x: root.width / 2
            xScale: root.slidIn ? 1 : 0
            Behavior on xScale { enabled: !root.reduced; NumberAnimation { duration: 550; easing.type: Easing.OutCubic } }
        }
        Behavior on opacity { enabled: !root.reduced; NumberAnimation { duration: 500; easing.type: Easing.InQuad } }
    }

    Item {
        objectName: "versusBadge"
        anchors.centerIn: parent
        width: vs.implicitWidth + 44
        height: vs.implicitHeight + 12
        scale: root.leaving ? 2.4 : root.vsShown ? 1 : 0.2
        rotation: root.vsShown ? 0 : -18
        opacity: root.leaving ? 0 : root.vsShown ? 1 : 0
        Behavior on scale { enabled: !root.reduced; NumberAnimation { duration: root.leaving ? 500 : 450; easing.type: root.leaving ? Easing.InQuad : Easing.OutBack; easing.overshoot: 2.2 } }
        Behavior on rotation { enabled: !root.reduced; NumberAnimation { duration: 450; easing.type: Easing.OutBack; easing.overshoot: 2.2 } }
        Behavior on opacity { enabled: !root.reduced; NumberAnimation { duration: root.leaving ? 500 : 300 } }

        DS.Shadow {
            anchors.fill: parent
            cornerRadius: height / 2
            color: Qt.rgba(0, 0, 0, 0.5)
            blur: 14
            verticalOffset: 4
        }
        Rectangle {
            anchors.fill: parent
            radius: height / 2
            color: Qt.rgba(0, 0, 0, 0.55)
            border.width: 3
            border.color: Qt.rgba(1, 1, 1, 0.9)
        }
        Text {
            id: vs
            anchors.centerIn: parent
            text: "VS"
            font.family: DS.Font.rounded
            // Black; inside the kit `Font` names its own font singleton, not the enumeration.
            font.weight: 900
            font.pixelSize: 64
            font.italic: true
            color: "white"
        }
    }
}
