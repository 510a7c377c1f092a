import QtQuick
import QtQuick.Dialogs
import Tolvera.App
import Tolvera.Board
import Tolvera.Common
import Tolvera.Design as DS

// The celebration of a new tier or crown: the old medallion shrinks away, the new one springs in
// with a burst of rays, then the texts and buttons appear. The controller times the phases; a tap
// anywhere skips to the end, and only "Davom etish" closes it.
Item {
    id: root

    required property LeaguePromotionController controller
    // The player's picture map (name, avatar, initials, tint), worn on the new medallion.
    property var player: ({})
    property bool reduceMotion: DS.Motion.reduced
    readonly property int phase: controller.phase
    readonly property color tint: DS.LeagueStyle.color(controller.tier)
    signal closed()

    objectName: "leaguePromotion"

    Component.onCompleted: root.controller.start(root.reduceMotion)

    // Each value follows the phase with the animation of the step that set it.
    component Follow: Behavior {
        enabled: !root.reduceMotion || root.phase === 3
        NumberAnimation {
            duration: root.reduceMotion ? 300 : root.phase === 1 ? 350 : root.phase === 2 ? 600 : 450
            easing.type: root.reduceMotion ? Easing.InOutQuad : root.phase === 1 ? Easing.InQuad
                         : root.phase === 2 ? Easing.OutBack : Easing.OutCubic
        }
    }

    Rectangle {
        anchors.fill: parent
        gradient: Gradient {
            GradientStop { position: 0; color: DS.LeagueStyle.night }
            GradientStop { position: 1; color: DS.Palette.navy }
        }
    }
    MouseArea {
        objectName: "promotionTapArea"
        anchors.fill: parent
        onClicked: root.controller.skipToEnd()
    }

    Item {
        id: rays
        objectName: "promotionRays"
        width: 520
        height: 520
        anchors.centerIn: parent
        anchors.verticalCenterOffset: -90
        opacity: root.phase >= 2 ? 1 : 0
        scale: root.phase >= 2 ? 1 : 0.4
        Follow on opacity {}
        Follow on scale {}
        RotationAnimation on rotation {
            running: root.controller.spin && !root.reduceMotion
            from: 0
            to: 30
            duration: 18000
            loops: Animation.Infinite
        }
        Repeater {
            model: 12
            Rectangle {
                required property int index
                width: 26
                height: 260
                radius: 13
                x: rays.width / 2 - width / 2
                y: rays.height / 2 - height
                transformOrigin: Item.Bottom
                rotation: index * 30
                gradient: Gradient {
                    GradientStop { position: 0; color: "transparent" }
                    GradientStop { position: 1; color: Qt.rgba(root.tint.r, root.tint.g, root.tint.b, 0.35) }
                }
            }
        }
    }

    Column {
        id: column
        anchors.fill: parent
        spacing: 22

        Item {
            width: parent.width
            height: Math.max(0, (column.height - 240 - headline.height - actions.height - 4 * column.spacing) / 2)
        }
        Item {
            objectName: "medallionStack"
            width: parent.width
            height: 240
            DS.LeagueMedallion {
                objectName: "previousMedallion"
                visible: root.controller.previousTier >= 0
                anchors.centerIn: parent
                tier: Math.max(0, root.controller.previousTier)
                size: 170
                scale: root.phase >= 1 ? 0.2 : 1
                opacity: root.phase >= 1 ? 0 : 1
                Follow on scale {}
                Follow on opacity {}
            }
            DS.Shadow {
                anchors.fill: newMedallion
                cornerRadius: width / 2
                visible: newMedallion.opacity > 0
                blur: root.phase >= 2 ? 36 : 0
                color: Qt.rgba(root.tint.r, root.tint.g, root.tint.b, 0.8)
                opacity: newMedallion.opacity
                scale: newMedallion.scale
                Follow on blur {}
            }
            DS.LeagueMedallion {
                id: newMedallion
                objectName: "newMedallion"
                anchors.centerIn: parent
                tier: root.controller.tier
                size: 190
                scale: root.phase >= 2 ? 1 : 0.2
                opacity: root.phase >= 2 ? 1 : 0
                rotation: root.phase >= 2 || root.reduceMotion ? 0 : -25
                Follow on scale {}
                Follow on opacity {}
                Follow on rotation {}
            }
            Rectangle {
                objectName: "promotionAvatar"
                visible: (root.player.name || "").length > 0
                x: newMedallion.x + newMedallion.width - width + 6
                y: newMedallion.y + newMedallion.height - height + 6
                width: 64 + 8
                height: width
                radius: 0.3 * width
                color: "white"
                opacity: root.phase >= 3 ? 1 : 0
                scale: root.phase >= 3 ? 1 : 0.6
                Follow on opacity {}
                Follow on scale {}
                DS.Avatar {
                    anchors.centerIn: parent
                    size: 64
                    player: root.player
                }
            }
            DS.Icon {
                objectName: "crownSymbol"
                visible: root.controller.isCrown
                anchors.horizontalCenter: parent.horizontalCenter
                y: parent.height / 2 - 118 - height / 2 + (root.phase >= 3 ? 0 : 20)
                size: 44
                name: "crown.fill"
                color: DS.Palette.gold
                opacity: root.phase >= 3 ? 1 : 0
                Follow on opacity {}
                Follow on y {}
            }
        }
        Column {
            id: headline
            objectName: "promotionHeadline"
            width: parent.width
            spacing: 8
            opacity: root.phase >= 3 ? 1 : 0
            transform: Translate {
                y: root.phase >= 3 ? 0 : 16
                Follow on y {}
            }
            Follow on opacity {}
            Text {
                objectName: "promotionKicker"
                anchors.horizontalCenter: parent.horizontalCenter
                text: root.controller.kicker
                font: DS.Font.tracked(DS.Font.make(true, 800, 15), 2)
                color: root.tint
            }
            Text {
                objectName: "promotionTitle"
                anchors.horizontalCenter: parent.horizontalCenter
                text: root.controller.title
                font: DS.Font.make(true, 900, 46)
                color: "white"
            }
            Text {
                objectName: "promotionSubline"
                x: 32
                width: parent.width - 64
                text: root.controller.subline
                font: DS.Font.body
                color: Qt.rgba(1, 1, 1, 0.75)
                horizontalAlignment: Text.AlignHCenter
                wrapMode: Text.Wrap
            }
        }
        Item {
            width: parent.width
            height: Math.max(0, (column.height - 240 - headline.height - actions.height - 4 * column.spacing) / 2)
        }
        Column {
            id: actions
            objectName: "promotionActions"
            width: Math.min(360, parent.width - 48)
            anchors.horizontalCenter: parent.horizontalCenter
            bottomPadding: 24
            spacing: 10
            opacity: root.phase >= 3 ? 1 : 0
            enabled: root.phase >= 3
            Follow on opacity {}
            DS.SecondaryButton {
                objectName: "promotionShare"
                visible: root.controller.canShare
                width: parent.width
                onDark: true
                iconName: "square.and.arrow.up"
                text: Lang.translate("Ulashish")
                onClicked: shareDialog.open()
            }
            DS.PrimaryButton {
                objectName: "promotionContinue"
                width: parent.width
                large: true
                tint: root.tint
                text: Lang.translate("Davom etish")
                onClicked: root.controller.close()
            }
        }
    }

    Connections {
        target: root.controller
        function onCloseRequested() { root.closed() }
    }

    // Linux has no share sheet: the picture is saved where the player chooses and copied.
    FileDialog {
        id: shareDialog
        objectName: "shareDialog"
        title: root.controller.shareTitle
        fileMode: FileDialog.SaveFile
        nameFilters: ["PNG (*.png)"]
        defaultSuffix: "png"
        onAccepted: root.controller.shareTo(selectedFile)
    }
}
