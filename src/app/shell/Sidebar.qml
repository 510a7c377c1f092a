import QtQuick
import Tolvera.App
import Tolvera.Common
import Tolvera.Design as DS

// The wide layout's column: brand, nine section rows, the engine status and the account.
Item {
    id: root

    required property AppShell shell
    required property EngineState engine
    readonly property var rows: ["home", "play", "league", "puzzles", "learn", "analysis", "friends", "feedback", "settings"]
    readonly property string displayName: shell.online.accountDisplayName.trim()

    DS.AppLogo {
        id: logo
        x: 12
        y: 22
        size: 42
    }
    // The pages without a row of their own (statistics, account, ...) open from here.
    ProfileMenuButton {
        anchors.right: parent.right
        anchors.rightMargin: 4
        anchors.verticalCenter: logo.verticalCenter
        online: root.shell.online
        onPick: item => root.shell.openMenuPage(item)
    }

    // The rows shrink on a short window and scroll when even that is not enough, so the last ones
    // never slide under the account area.
    Flickable {
        id: rowArea
        objectName: "sidebarRows"
        anchors.top: logo.bottom
        anchors.topMargin: root.height < 760 ? 12 : 26
        anchors.bottom: footer.top
        anchors.bottomMargin: 10
        width: parent.width
        clip: contentHeight > height
        interactive: contentHeight > height
        contentHeight: rowList.height
        boundsBehavior: Flickable.StopAtBounds

        Column {
            id: rowList
            readonly property real rowHeight: Math.max(40, Math.min(28 + 26, (rowArea.height + spacing) / root.rows.length - spacing))
            width: rowArea.width
            spacing: root.height < 760 ? 4 : 6

            Repeater {
                model: root.rows
                delegate: DS.PressScaleButton {
                    id: row
                    required property string modelData
                    readonly property bool selected: root.shell.section === modelData
                    objectName: "row-" + modelData
                    width: rowList.width
                    height: rowList.rowHeight
                    Accessible.name: Lang.translate(SectionInfo.titleSource(modelData))
                    choiceTaken: selected
                    background: Item {
                        visible: row.selected
                        DS.Shadow { anchors.fill: plate; cornerRadius: plate.radius; color: Qt.rgba(0, 0, 0, 0.06); blur: 5; verticalOffset: 2 }
                        Rectangle { id: plate; anchors.fill: parent; radius: 13; color: DS.Palette.surface }
                    }
                    contentItem: Item {
                        SectionIcon {
                            id: icon
                            x: 14
                            anchors.verticalCenter: parent.verticalCenter
                            section: row.modelData
                            leagueTier: root.shell.online.leagueTier
                            size: 22
                            color: row.selected ? DS.Palette.accent : DS.Palette.textSecondary
                        }
                        Text {
                            anchors.left: icon.right
                            anchors.leftMargin: 14
                            anchors.right: bar.left
                            anchors.verticalCenter: parent.verticalCenter
                            text: Lang.translate(SectionInfo.titleSource(row.modelData))
                            font: DS.Font.make(false, row.selected ? 600 : 500, 16.5)
                            color: DS.Palette.textPrimary
                            elide: Text.ElideRight
                        }
                        Rectangle {
                            id: bar
                            visible: row.selected
                            anchors.right: parent.right
                            anchors.rightMargin: 14
                            anchors.verticalCenter: parent.verticalCenter
                            width: 4
                            height: 18
                            radius: 2
                            color: DS.Palette.accent
                        }
                    }
                    onClicked: root.shell.selectRow(modelData)
                }
            }
        }
    }

    Column {
        id: footer
        anchors.bottom: parent.bottom
        anchors.bottomMargin: 16
        width: parent.width
        spacing: 10

        Row {
            objectName: "engineStatus"
            x: 12
            width: parent.width - 24
            spacing: 6
            readonly property var line: SectionInfo.engineLine(root.engine.status, root.engine.name)
            Rectangle {
                anchors.verticalCenter: parent.verticalCenter
                width: 8
                height: 8
                radius: 4
                color: DS.Palette[parent.line.color]
            }
            Text {
                anchors.verticalCenter: parent.verticalCenter
                width: parent.width - 14
                text: parent.line.translated ? Lang.translate(parent.line.text) : parent.line.text
                textFormat: Text.PlainText
                font: DS.Font.make(false, 500, 13)
                color: DS.Palette.textSecondary
                elide: Text.ElideRight
            }
        }

        DS.PrimaryButton {
            objectName: "registerButton"
            visible: root.displayName.length === 0
            width: parent.width
            large: true
            iconName: "person.crop.circle.badge.plus"
            text: Lang.translate("Ro'yxatdan o'tish")
            onClicked: root.shell.showRegister()
        }

        DS.PressScaleButton {
            objectName: "profileCard"
            visible: root.displayName.length > 0
            width: parent.width
            height: 42 + 24
            readonly property bool selected: root.shell.section === "settings"
            // It opens the settings: read as the player and where it leads.
            Accessible.name: root.displayName + ", " + Lang.translate("Sozlamalar")
            // Without a player it is not shown, and not read either.
            Accessible.ignored: !visible
            choiceTaken: selected
            background: Rectangle {
                radius: 14
                color: parent.selected ? DS.Palette.surface
                                       : Qt.rgba(DS.Palette.surface.r, DS.Palette.surface.g, DS.Palette.surface.b, 0.6)
            }
            contentItem: Item {
                DS.Avatar {
                    id: avatar
                    x: 12
                    anchors.verticalCenter: parent.verticalCenter
                    size: 42
                    player: root.shell.online.localPlayer
                }
                Column {
                    anchors.left: avatar.right
                    anchors.leftMargin: 12
                    anchors.right: gear.left
                    anchors.rightMargin: 8
                    anchors.verticalCenter: parent.verticalCenter
                    spacing: 2
                    Text {
                        width: parent.width
                        text: root.displayName
                        textFormat: Text.PlainText
                        font: DS.Font.make(false, 600, 15.5)
                        color: DS.Palette.textPrimary
                        elide: Text.ElideRight
                    }
                    Text {
                        width: parent.width
                        text: ProgressStore.hasPuzzleRating ? Lang.translate("Masalalar: {0}", [ProgressStore.puzzleRatingText])
                                                            : Lang.translate("Reytingsiz")
                        font: DS.Font.make(false, 500, 13)
                        color: DS.Palette.textSecondary
                        elide: Text.ElideRight
                    }
                }
                DS.Icon {
                    id: gear
                    anchors.right: parent.right
                    anchors.rightMargin: 12
                    anchors.verticalCenter: parent.verticalCenter
                    name: "gearshape.fill"
                    size: 18
                    color: root.shell.section === "settings" ? DS.Palette.accent : DS.Palette.textSecondary
                }
            }
            onClicked: root.shell.select("settings")
        }
    }
}
