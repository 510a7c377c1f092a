import QtQuick
import Tolvera.App
import Tolvera.Board
import Tolvera.Common
import Tolvera.Design as DS

// The wide layout's column beside the board: the game and the players, the status pieces, and the
// moves above the actions.
Column {
    id: root

    required property OnlineGameScreenModel screenModel
    required property Component opponentMenu
    readonly property QtObject game: screenModel.controller

    objectName: "onlineSideColumn"
    spacing: 16

    component NameText: Text {
        textFormat: Text.PlainText
        elide: Text.ElideRight
        font: DS.Font.caption
        color: DS.Palette.textSecondary
    }

    DS.Card {
        width: parent.width
        height: header.implicitHeight + 36
        Row {
            id: header
            width: parent.width
            spacing: 12
            DS.Icon { name: "bolt.fill"; size: 22; color: DS.Palette.gold; anchors.verticalCenter: parent.verticalCenter }
            Column {
                width: parent.width - 22 - 2 * 30 - 3 * parent.spacing
                anchors.verticalCenter: parent.verticalCenter
                spacing: 2
                Text {
                    objectName: "onlineTitle"
                    text: root.screenModel.title
                    font: DS.Font.headline
                    color: DS.Palette.textPrimary
                }
                // The user's name, a dash, the opponent's: two long names share the line, so
                // that neither is lost behind the other.
                Row {
                    id: names
                    objectName: "onlineNames"
                    readonly property int userSide: root.game.userColor < 0 ? 0 : root.game.userColor
                    readonly property var rows: { root.screenModel.namesLine; return [root.screenModel.player(userSide), root.screenModel.player(1 - userSide)] }
                    readonly property real room: parent.width - dash.implicitWidth
                    readonly property real mine: userName.implicitWidth
                    readonly property real theirs: opponentName.implicitWidth
                    Accessible.role: Accessible.StaticText
                    Accessible.name: root.screenModel.namesLine
                    NameText {
                        id: userName
                        width: Math.min(implicitWidth, names.mine + names.theirs <= names.room ? names.mine
                                                       : Math.max(names.room / 2, names.room - names.theirs))
                        text: names.rows[0].name || ""
                    }
                    NameText { id: dash; text: " \u2013 " }
                    NameText {
                        id: opponentName
                        width: Math.min(implicitWidth, names.room - userName.width)
                        text: names.rows[1].name || ""
                    }
                }
            }
            OpponentMenu {
                anchors.verticalCenter: parent.verticalCenter
                screenModel: root.screenModel
                menu: root.opponentMenu
                size: 30
            }
            DS.PressScaleButton {
                objectName: "onlineClose"
                width: 30
                height: 30
                anchors.verticalCenter: parent.verticalCenter
                Accessible.name: Lang.translate("Yopish")
                background: Rectangle { radius: width / 2; color: DS.Palette.surfaceSecondary }
                contentItem: Item { DS.Icon { anchors.centerIn: parent; name: "xmark"; size: 13; color: DS.Palette.textPrimary } }
                onClicked: root.game.requestLeave()
            }
        }
    }

    OnlineBanners {
        width: parent.width
        screenModel: root.screenModel
    }

    DS.Card {
        objectName: "movesCard"
        width: parent.width
        height: Math.max(220, root.height - y)
        padding: 0
        Item {
            width: parent.width
            height: parent.height
            Column {
                objectName: "firstMoveHint"
                visible: root.screenModel.moveCount === 0
                anchors.centerIn: moves
                width: moves.width - 48
                spacing: 8
                DS.Icon { name: "hand.point.up.left.fill"; size: 26; color: DS.Palette.accent; anchors.horizontalCenter: parent.horizontalCenter }
                Text {
                    width: parent.width
                    horizontalAlignment: Text.AlignHCenter
                    wrapMode: Text.Wrap
                    text: root.game.firstMoveHint
                    font: DS.Font.bodyEmphasis
                    color: DS.Palette.textPrimary
                }
            }
            MoveListView {
                id: moves
                objectName: "onlineMoveList"
                textColor: DS.Palette.textPrimary
                numberColor: DS.Palette.textSecondary
                rowFont: DS.Font.make(true, Font.Normal, 14)
                visible: root.screenModel.moveCount > 0
                x: 16
                y: 8
                width: parent.width - 32
                height: parent.height - actions.height - 28 - 1 - 8
                board: root.game.model
            }
            Rectangle { x: 0; y: actions.y - 14; width: parent.width; height: 1; color: DS.Palette.hairline }
            OnlineActionBar {
                id: actions
                x: 14
                y: parent.height - height - 14
                width: parent.width - 28
                game: root.game
                showsFlip: false
                enabled: !root.game.hasResult
            }
        }
    }
}
