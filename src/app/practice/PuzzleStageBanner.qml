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

    DS.Card {
        anchors.centerIn: parent
        width: Math.min(380, root.width - 32)
        height: bannerColumn.implicitHeight + 2 * padding
        padding: 24
        scale: root.trainer.showsStageUp || BoardThemes.reducedMotion ? 1 : 0.9
        Behavior on scale {
            enabled: !BoardThemes.reducedMotion
            NumberAnimation { duration: 260; easing.type: Easing.OutBack }
        }

        Column {
            id: bannerColumn
            width: parent.width
            spacing: 12

            Rectangle {
                anchors.horizontalCenter: parent.horizontalCenter
                width: 96
                height: 96
                radius: 48
                color: DS.Palette.surfaceSecondary
                border.width: 2
                border.color: DS.Palette.gold
                PieceView {
                    anchors.fill: parent
                    anchors.margins: 14
                    pieceColor: 0
                    pieceKind: Math.max(0, root.trainer.stageUpPiece)
                    theme: BoardThemes.storedBoard
                    pieceTheme: BoardThemes.storedPieceSet
                }
            }
            Text {
                width: parent.width
                horizontalAlignment: Text.AlignHCenter
                text: Lang.translate("Yangi bosqich!")
                font: DS.Font.caption
                color: DS.Palette.gold
            }
            Text {
                objectName: "stageBannerTitle"
                width: parent.width
                horizontalAlignment: Text.AlignHCenter
                wrapMode: Text.Wrap
                text: root.trainer.stageUpStageTitle
                font: DS.Font.title
                color: DS.Palette.textPrimary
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
                text: Lang.translate("Davom etish")
                onClicked: root.trainer.closeStageUp()
            }
        }
    }
}
