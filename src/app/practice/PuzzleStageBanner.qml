import QtQuick
import Tolvera.App
import Tolvera.Board
import Tolvera.Common
import Tolvera.Design as DS

// The banner for a stage just reached: its piece, its title and what comes next.
Item {
    id: root

    required property PuzzleTrainerController trainer

    objectName: "stageBanner"
    visible: opacity > 0
    opacity: trainer.showsStageUp ? 1 : 0
    Behavior on opacity {
        enabled: !BoardThemes.reducedMotion
        NumberAnimation { duration: 220 }
    }
    // The path under it takes no keys while it is up; the keyboard goes to its button.
    DS.CoverGuard {
        cover: root
        active: root.trainer.showsStageUp
    }

    Rectangle {
        anchors.fill: parent
        color: Qt.rgba(0, 0, 0, 0.45)
    }
    // Only while shown: a banner fading out lets the taps through to the path.
    MouseArea {
        anchors.fill: parent
        enabled: root.trainer.showsStageUp
        onClicked: root.trainer.closeStageUp()
    }

    // The card grows in and the trophy swings upright as it appears.
    Item {
        id: card
        readonly property bool appear: root.trainer.showsStageUp || BoardThemes.reducedMotion
        width: Math.min(340, root.width - 48)
        height: bannerColumn.implicitHeight + 48
        anchors.centerIn: parent
        scale: appear ? 1 : 0.85
        Behavior on scale {
            enabled: !BoardThemes.reducedMotion
            SpringAnimation { spring: 4; damping: 0.3; epsilon: 0.005 }
        }

        DS.Shadow {
            anchors.fill: parent
            cornerRadius: 28
            blur: 60
            verticalOffset: 10
            color: Qt.rgba(0, 0, 0, 0.3)
        }
        Rectangle {
            anchors.fill: parent
            radius: 28
            color: DS.Palette.surface
            // A tap on the card itself does not close it.
            MouseArea { anchors.fill: parent }
        }

        Column {
            id: bannerColumn
            x: 24
            y: 24
            width: parent.width - 48
            spacing: 14

            Item {
                width: parent.width
                height: trophy.height * 1.25 + 12
                PathTrophy {
                    id: trophy
                    objectName: "stageBannerTrophy"
                    anchors.horizontalCenter: parent.horizontalCenter
                    y: 12 + trophy.height * 0.125
                    kind: Math.max(0, root.trainer.stageUpPiece)
                    earned: true
                    scale: card.appear ? 1.25 : 0.4
                    rotation: card.appear ? 0 : -25
                    Behavior on scale {
                        enabled: !BoardThemes.reducedMotion
                        SpringAnimation { spring: 4; damping: 0.3; epsilon: 0.005 }
                    }
                    Behavior on rotation {
                        enabled: !BoardThemes.reducedMotion
                        SpringAnimation { spring: 4; damping: 0.3; epsilon: 0.25 }
                    }
                }
            }
            Text {
                width: parent.width
                horizontalAlignment: Text.AlignHCenter
                wrapMode: Text.Wrap
                text: Lang.translate("Bosqich yakunlandi!")
                font: DS.Font.title
                color: DS.Palette.textPrimary
            }
            Text {
                objectName: "stageBannerTitle"
                width: parent.width
                horizontalAlignment: Text.AlignHCenter
                wrapMode: Text.Wrap
                text: root.trainer.stageUpStageTitle
                font: DS.Font.headline
                color: DS.Palette.gold
            }
            Text {
                width: parent.width
                horizontalAlignment: Text.AlignHCenter
                wrapMode: Text.Wrap
                text: root.trainer.stageUpNextText
                font: DS.Font.body
                color: DS.Palette.textSecondary
            }
            DS.PrimaryButton {
                objectName: "stageBannerClose"
                width: parent.width
                large: true
                text: Lang.translate("Davom etish")
                onClicked: root.trainer.closeStageUp()
            }
        }
    }
}
