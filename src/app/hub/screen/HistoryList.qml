import QtQuick
import QtQuick.Controls.Basic
import Tolvera.App
import Tolvera.Common
import Tolvera.Design as DS

// The saved games, newest first; a row opens its review, its context menu deletes it.
Rectangle {
    id: root

    signal back()
    signal review(var request)

    objectName: "historyList"
    color: DS.Palette.background
    Keys.onEscapePressed: root.back()

    HistoryListModel {
        id: historyModel
        history: GameHistory
        onReviewRequested: (request) => root.review(request)
    }

    Column {
        id: content
        x: 24
        y: 20
        width: Math.min(parent.width - 48, 720)
        height: parent.height - 40
        spacing: 14

        Row {
            id: header
            spacing: 10
            DS.IconButton {
                objectName: "historyBack"
                iconName: "chevron.left"
                size: 40
                anchors.verticalCenter: parent.verticalCenter
                onClicked: root.back()
                Accessible.name: Lang.translate("Orqaga")
            }
            Text {
                text: Lang.translate("O'yinlar tarixi")
                font: DS.Font.title
                color: DS.Palette.textPrimary
                anchors.verticalCenter: parent.verticalCenter
            }
        }

        // Saved data that could not be written or read: said here, where the games are missing.
        Text {
            id: notice
            objectName: "historyNotice"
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
            objectName: "historyEmpty"
            visible: GameHistory.isEmpty
            width: parent.width
            topPadding: 40
            bottomPadding: 40
            spacing: 10
            DS.Icon { name: "clock.arrow.circlepath"; size: 30; color: DS.Palette.textSecondary; anchors.horizontalCenter: parent.horizontalCenter }
            Text { text: Lang.translate("Hali o'yin yo'q"); font: DS.Font.bodyEmphasis; color: DS.Palette.textPrimary; anchors.horizontalCenter: parent.horizontalCenter }
            Text {
                width: parent.width
                horizontalAlignment: Text.AlignHCenter
                wrapMode: Text.Wrap
                text: Lang.translate("Tugagan o'yinlaringiz shu yerda saqlanadi va istalgan vaqt tahlil qilinadi.")
                font: DS.Font.caption
                color: DS.Palette.textSecondary
            }
        }

        ListView {
            id: list
            objectName: "historyRows"
            visible: !GameHistory.isEmpty
            width: parent.width
            height: parent.height - header.height - parent.spacing - (notice.visible ? notice.height + parent.spacing : 0)
            clip: true
            spacing: 8
            model: historyModel
            boundsBehavior: Flickable.StopAtBounds

            delegate: DS.PressScaleButton {
                id: row
                required property int index
                required property string title
                required property string subtitle
                required property string outcome
                required property string badgeText
                required property bool badgeIsResult
                objectName: "historyRow" + index
                Accessible.name: row.title + ", " + row.subtitle
                width: ListView.view.width
                height: 62
                onClicked: historyModel.review(row.index)
                background: Rectangle {
                    radius: 12
                    color: DS.Palette.surface
                    border.width: 1
                    border.color: DS.Palette.hairline
                }
                contentItem: Item {
                    Row {
                        x: 12
                        width: parent.width - 24
                        height: parent.height
                        spacing: 12
                        Rectangle {
                            width: 38
                            height: 38
                            radius: 10
                            anchors.verticalCenter: parent.verticalCenter
                            color: row.outcome === "win" ? DS.Palette.success
                                 : row.outcome === "loss" ? DS.Palette.danger : DS.Palette.neutral
                            Text {
                                anchors.centerIn: parent
                                text: row.badgeText
                                textFormat: Text.PlainText
                                color: "white"
                                font: DS.Font.make(true, 900, row.badgeIsResult ? 11 : 15)
                            }
                        }
                        Column {
                            width: parent.width - 38 - 20 - 2 * 12
                            spacing: 2
                            anchors.verticalCenter: parent.verticalCenter
                            Text { width: parent.width; text: row.title; textFormat: Text.PlainText; font: DS.Font.bodyEmphasis; color: DS.Palette.textPrimary; elide: Text.ElideRight }
                            Text { width: parent.width; text: row.subtitle; textFormat: Text.PlainText; font: DS.Font.caption; color: DS.Palette.textSecondary; elide: Text.ElideRight }
                        }
                        DS.Icon { name: "sparkles"; color: DS.Palette.cyan; size: 18; anchors.verticalCenter: parent.verticalCenter }
                    }
                    TapHandler {
                        acceptedButtons: Qt.RightButton
                        onTapped: menu.popup()
                    }
                    Menu {
                        id: menu
                        objectName: "historyRowMenu"
                        padding: 6
                        background: Rectangle {
                            implicitWidth: 200
                            radius: DS.Radius.medium
                            color: DS.Palette.surface
                            border.width: 1
                            border.color: DS.Palette.hairline
                        }
                        // Escape goes on closing the list once the menu is gone.
                        onClosed: root.forceActiveFocus()
                        MenuItem {
                            id: deleteItem
                            objectName: "historyDelete"
                            text: Lang.translate("O'chirish")
                            contentItem: Row {
                                spacing: 10
                                DS.Icon { name: "trash"; size: 16; color: DS.Palette.danger; anchors.verticalCenter: parent.verticalCenter }
                                Text { text: deleteItem.text; font: DS.Font.body; color: DS.Palette.danger; anchors.verticalCenter: parent.verticalCenter }
                            }
                            background: Rectangle { radius: 8; color: deleteItem.highlighted ? DS.Palette.surfaceSecondary : "transparent" }
                            onTriggered: historyModel.remove(row.index)
                        }
                    }
                }
            }
        }
    }
}
