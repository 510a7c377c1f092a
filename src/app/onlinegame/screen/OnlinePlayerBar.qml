import QtQuick
import QtQuick.Controls.Basic
import Tolvera.App
import Tolvera.Board
import Tolvera.Common
import Tolvera.Design as DS

// One side of the online game: avatar, name line (flag, rating, "siz" or the offline mark), the
// pieces it has taken with the material lead, and its clock.
Item {
    id: root

    required property OnlineGameScreenModel screenModel
    required property int side
    property var theme
    property string pieceTheme

    readonly property QtObject game: screenModel.controller
    readonly property var row: { screenModel.moveCount; game.hasResult; game.showOpponentDisconnected; return screenModel.player(side) }
    readonly property var captured: { screenModel.moveCount; return screenModel.capturedPieces(side) }
    readonly property int lead: { screenModel.moveCount; return screenModel.materialAdvantage(side) }

    objectName: "onlinePlayer-" + side
    implicitHeight: 56

    DS.Avatar {
        id: avatar
        anchors.verticalCenter: parent.verticalCenter
        player: root.row.player || ({})
        size: 42
    }
    Column {
        anchors.left: avatar.right
        anchors.leftMargin: 12
        anchors.right: clock.left
        anchors.rightMargin: 12
        anchors.verticalCenter: parent.verticalCenter
        spacing: 3
        // Read as one line: name, rating, "siz", a lost connection, and whose turn it is.
        Accessible.role: Accessible.StaticText
        Accessible.name: {
            Lang.revision
            const parts = [root.row.name || ""]
            if (root.row.rating)
                parts.push(String(root.row.rating))
            if (root.row.isUser === true)
                parts.push(Lang.translate("siz"))
            if (root.row.disconnected === true)
                parts.push(Lang.translate("uzildi"))
            if (root.game.runningClock === root.side)
                parts.push(Lang.translate("yurish navbati"))
            return parts.filter(part => part.length > 0).join(", ")
        }
        DS.PlayerNameLine {
            id: nameLine
            room: parent.width
            name: root.row.name || ""
            nameObjectName: "onlineName-" + root.side
            ratingMark: ratingText
            DS.LeagueBadge {
                id: tierBadge
                objectName: "onlineTier-" + root.side
                visible: root.row.tier !== undefined && root.row.tier >= 0
                anchors.verticalCenter: parent.verticalCenter
                tier: Math.max(0, root.row.tier || 0)
                size: 18
            }
            Text {
                id: flagText
                visible: (root.row.flag || "").length > 0
                text: root.row.flag || ""
                textFormat: Text.PlainText
                font: DS.Font.bodyEmphasis
                HoverHandler { id: flagHover }
                ToolTip.visible: flagHover.hovered
                ToolTip.text: root.row.countryName || ""
            }
            Text {
                id: ratingText
                objectName: "onlineRating-" + root.side
                visible: text.length > 0 && !nameLine.ratingBelow
                anchors.verticalCenter: parent.verticalCenter
                text: root.row.rating || ""
                font: DS.Font.make(false, 600, 12)
                color: DS.Palette.textSecondary
            }
            Text {
                id: userText
                visible: root.row.isUser === true
                anchors.verticalCenter: parent.verticalCenter
                text: Lang.translate("siz")
                font: DS.Font.caption
                color: DS.Palette.textSecondary
            }
            Row {
                id: offlineMark
                objectName: "offlineMark-" + root.side
                visible: root.row.disconnected === true
                anchors.verticalCenter: parent.verticalCenter
                spacing: 3
                DS.Icon { name: "wifi.slash"; size: 12; color: DS.Palette.danger; anchors.verticalCenter: parent.verticalCenter }
                Text { text: Lang.translate("uzildi"); font: DS.Font.make(false, 700, 12); color: DS.Palette.danger }
            }
        }
        // A rating that would cut the name stands here, before the taken pieces.
        Row {
            spacing: 6
            height: 18
            Text {
                visible: nameLine.ratingBelow
                anchors.verticalCenter: parent.verticalCenter
                text: ratingText.text
                font: ratingText.font
                color: DS.Palette.textSecondary
            }
            Row {
                objectName: "onlineCaptured-" + root.side
                spacing: -6
                height: 18
                Repeater {
                    model: root.captured
                    PieceView {
                        required property var modelData
                        width: 18; height: 18
                        pieceColor: modelData.color
                        pieceKind: modelData.kind
                        // On a dark bar black pieces take the light rim of the dark board.
                        theme: DS.Palette.dark ? BoardThemes.board("midnight") : root.theme
                        pieceTheme: root.pieceTheme
                    }
                }
                Text {
                    visible: root.lead > 0
                    leftPadding: 10
                    text: "+" + root.lead
                    font: DS.Font.caption
                    color: DS.Palette.textSecondary
                    anchors.verticalCenter: parent.verticalCenter
                }
            }
        }
    }
    ClockPill {
        id: clock
        objectName: "onlineClock-" + root.side
        anchors.right: parent.right
        anchors.verticalCenter: parent.verticalCenter
        text: root.side === 0 ? root.game.whiteClockText : root.game.blackClockText
        Accessible.role: Accessible.StaticText
        Accessible.name: text
        seconds: root.side === 0 ? root.game.whiteSeconds : root.game.blackSeconds
        active: root.game.runningClock === root.side
    }
}
