import QtQuick
import QtQuick.Controls.Basic
import Tolvera.App
import Tolvera.Board
import Tolvera.Common
import Tolvera.Design as DS

// The full-window greeting while nobody is signed in: the sign-in panel, plus the guest choice at
// first start ("welcome") or a close button when opened on request ("register").
Rectangle {
    id: root

    // "welcome" or "register".
    required property string mode
    signal guest()
    signal close()

    color: DS.Palette.background

    // The gate covers everything: no click or wheel reaches the window behind it.
    MouseArea { anchors.fill: parent; hoverEnabled: true; onWheel: wheel => wheel.accepted = true }

    // Where the window is too low for the whole gate, the guest choice stays at its foot, in view
    // with the sign-in choices, and the rest scrolls above it.
    readonly property real guestHeight: root.mode === "welcome" ? guest.height + column.spacing : 0
    readonly property bool guestPinned: guestHeight > 0
        && 24 + panel.y + panel.height + guestHeight + 24 > height

    Flickable {
        id: scroller
        anchors.top: parent.top
        anchors.bottom: footer.top
        width: parent.width
        contentWidth: width
        contentHeight: column.implicitHeight + 48
        boundsBehavior: Flickable.StopAtBounds
        clip: true
        ScrollBar.vertical: DS.ScrollBar {}

        Column {
            id: column
            width: Math.min(440, scroller.width - 32)
            x: (scroller.width - width) / 2
            y: 24
            spacing: 18

            Item {
                visible: root.mode === "register"
                width: parent.width
                height: 40
                DS.IconButton {
                    objectName: "gateClose"
                    anchors.right: parent.right
                    size: 40
                    iconName: "xmark"
                    Accessible.name: Lang.translate("Yopish")
                    onClicked: root.close()
                }
            }

            Item {
                objectName: "gateLogo"
                width: 72
                height: 72
                anchors.horizontalCenter: parent.horizontalCenter
                Rectangle {
                    id: logoFrame
                    anchors.fill: parent
                    radius: 18
                    color: logo.status === Image.Ready ? "transparent" : DS.Palette.surfaceSecondary
                    clip: true
                    Image {
                        id: logo
                        anchors.fill: parent
                        source: "qrc:/images/AppLogo.png"
                        sourceSize: Qt.size(144, 144)
                        fillMode: Image.PreserveAspectFit
                        smooth: true
                        mipmap: true
                    }
                    PieceView {
                        visible: logo.status !== Image.Ready
                        anchors.fill: parent
                        pieceColor: 0
                        pieceKind: 1
                        theme: BoardThemes.board("ink")
                        pieceTheme: BoardThemes.storedPieceSet
                    }
                }
            }

            Column {
                width: parent.width
                spacing: 6
                Text {
                    width: parent.width
                    text: Lang.translate("Tolveraga xush kelibsiz")
                    Accessible.role: Accessible.Heading
                    Accessible.name: text
                    font: DS.Font.title
                    color: DS.Palette.textPrimary
                    horizontalAlignment: Text.AlignHCenter
                    wrapMode: Text.Wrap
                }
                Text {
                    width: parent.width
                    text: Lang.translate("Reyting, do'stlar va o'yinlaringiz saqlanib qolishi uchun ro'yxatdan o'ting.")
                    Accessible.role: Accessible.StaticText
                    Accessible.name: text
                    font: DS.Font.body
                    color: DS.Palette.textSecondary
                    horizontalAlignment: Text.AlignHCenter
                    wrapMode: Text.Wrap
                }
            }

            SignInPanel {
                id: panel
                objectName: "gatePanel"
                width: parent.width
                showsGuest: false
            }

            Item {
                id: guestSlot
                width: parent.width
                height: guest.height
                visible: root.mode === "welcome" && !root.guestPinned
            }
            Column {
                id: guest
                parent: root.guestPinned ? footer : guestSlot
                visible: root.mode === "welcome"
                width: column.width
                x: root.guestPinned ? column.x : 0
                y: root.guestPinned ? 12 : 0
                spacing: 8
                DS.SecondaryButton {
                    objectName: "gateGuest"
                    iconName: "person.crop.circle.badge.questionmark"
                    width: parent.width
                    text: Lang.translate("Mehmon sifatida davom etish")
                    onClicked: root.guest()
                }
                Text {
                    width: parent.width
                    text: Lang.translate("Mehmon reyting olmaydi va do'st qo'sha olmaydi.")
                    Accessible.role: Accessible.StaticText
                    Accessible.name: text
                    font: DS.Font.caption
                    color: DS.Palette.textSecondary
                    horizontalAlignment: Text.AlignHCenter
                    wrapMode: Text.Wrap
                }
            }
        }
    }

    Rectangle {
        id: footer
        anchors.bottom: parent.bottom
        width: parent.width
        height: root.guestPinned ? guest.height + 12 + 16 : 0
        color: DS.Palette.background
        Rectangle { width: parent.width; height: 1; color: DS.Palette.hairline; visible: root.guestPinned }
    }
}
