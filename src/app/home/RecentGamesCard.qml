import QtQuick
import Tolvera.App
import Tolvera.Common
import Tolvera.Design as DS

// The five newest saved games, each opening its review, and the whole history; an invitation to a
// first game while there is none.
DS.Card {
    id: root

    required property HomeScreenModel model
    readonly property HomeController home: model.controller
    signal playRequested()

    objectName: "recentGamesCard"
    implicitHeight: column.implicitHeight + 2 * padding

    Column {
        id: column
        width: root.width - 2 * root.padding
        spacing: 14
        DS.CardHeader {
            objectName: "recentGamesHeader"
            width: parent.width
            title: Lang.translate("Oxirgi o'yinlar")
            subtitle: root.model.savedGameCount > 0 ? Lang.translate("Bosing: o'yinni tahlil qilish")
                                                    : Lang.translate("Tugagan o'yinlar shu yerda saqlanadi")
            actionTitle: root.model.recentGamesAction
            action: root.model.savedGameCount > 0 ? () => root.home.openHistory() : null
        }
        // Saved data that could not be written or read: said where the games would be missing.
        Text {
            objectName: "recentGamesNotice"
            readonly property string note: { Lang.revision; return [GameHistory.notice, StorageNotice.text].filter(t => t.length > 0).join("\n") }
            visible: note.length > 0
            width: parent.width
            text: note
            textFormat: Text.PlainText
            wrapMode: Text.Wrap
            font: DS.Font.caption
            color: DS.Palette.danger
        }
        Column {
            visible: root.model.savedGameCount > 0
            width: parent.width
            spacing: 8
            Repeater {
                model: root.model.recentGames
                DS.PressScaleButton {
                    id: gameRow
                    required property var modelData
                    required property int index
                    objectName: "recentGame-" + index
                    width: column.width
                    height: 36 + 20
                    Accessible.name: modelData.title + ", " + modelData.result
                    background: Rectangle {
                        radius: DS.Radius.medium
                        color: Qt.rgba(DS.Palette.surfaceSecondary.r, DS.Palette.surfaceSecondary.g,
                                       DS.Palette.surfaceSecondary.b, 0.55)
                    }
                    contentItem: Item {
                        OutcomeBadge {
                            id: badge
                            x: 12
                            anchors.verticalCenter: parent.verticalCenter
                            outcome: gameRow.modelData.outcome
                            text: gameRow.modelData.badge
                        }
                        Column {
                            anchors.left: badge.right
                            anchors.leftMargin: 12
                            anchors.right: trailing.left
                            anchors.rightMargin: 8
                            anchors.verticalCenter: parent.verticalCenter
                            spacing: 2
                            Text {
                                width: parent.width
                                text: gameRow.modelData.title
                                textFormat: Text.PlainText
                                font: DS.Font.bodyEmphasis
                                color: DS.Palette.textPrimary
                                elide: Text.ElideRight
                            }
                            Text {
                                width: parent.width
                                text: gameRow.modelData.detail
                                textFormat: Text.PlainText
                                font: DS.Font.caption
                                color: DS.Palette.textSecondary
                                elide: Text.ElideRight
                            }
                        }
                        Column {
                            id: trailing
                            anchors.right: chevron.left
                            anchors.rightMargin: 12
                            anchors.verticalCenter: parent.verticalCenter
                            spacing: 2
                            Text {
                                anchors.right: parent.right
                                text: gameRow.modelData.result
                                textFormat: Text.PlainText
                                font: DS.Font.bodyEmphasis
                                color: DS.Palette.textPrimary
                            }
                            Text {
                                anchors.right: parent.right
                                text: gameRow.modelData.age
                                textFormat: Text.PlainText
                                font: DS.Font.caption
                                color: DS.Palette.textSecondary
                            }
                        }
                        DS.Icon {
                            id: chevron
                            anchors.right: parent.right
                            anchors.rightMargin: 12
                            anchors.verticalCenter: parent.verticalCenter
                            name: "chevron.right"
                            size: 11
                            color: Qt.rgba(DS.Palette.textSecondary.r, DS.Palette.textSecondary.g, DS.Palette.textSecondary.b, 0.7)
                        }
                    }
                    onClicked: root.home.openRecentGame(index)
                }
            }
        }
        Column {
            objectName: "recentGamesEmpty"
            visible: root.model.savedGameCount === 0
            width: parent.width
            topPadding: 22
            bottomPadding: 22
            spacing: 10
            DS.Icon { anchors.horizontalCenter: parent.horizontalCenter; name: "clock.arrow.circlepath"; size: 30; color: DS.Palette.textSecondary }
            Text {
                anchors.horizontalCenter: parent.horizontalCenter
                text: Lang.translate("Hali o'yin yo'q")
                font: DS.Font.headline
                color: DS.Palette.textPrimary
            }
            Text {
                anchors.horizontalCenter: parent.horizontalCenter
                width: Math.min(320, parent.width)
                text: Lang.translate("Botga, do'stingizga yoki onlayn raqibga qarshi o'ynang: natijalar va statistika shu yerda paydo bo'ladi.")
                font: DS.Font.caption
                color: DS.Palette.textSecondary
                horizontalAlignment: Text.AlignHCenter
                wrapMode: Text.Wrap
            }
            DS.SecondaryButton {
                objectName: "firstGame"
                anchors.horizontalCenter: parent.horizontalCenter
                width: Math.min(240, parent.width)
                text: Lang.translate("Birinchi o'yinni boshlash")
                onClicked: root.playRequested()
            }
        }
    }
}
