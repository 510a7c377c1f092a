import QtQuick
import QtQuick.Controls.Basic
import Tolvera.App
import Tolvera.Board
import Tolvera.Common
import Tolvera.Design as DS

// The wide layout's column beside the board: what is being played with the way out, the finished
// game, the coach, and the moves or the settings over draw, resign and take back. When the cards
// are taller than the window the whole column scrolls.
Flickable {
    id: root

    required property QtObject game
    required property QtObject settings

    objectName: "sidePanel"
    contentWidth: width
    contentHeight: cards.height
    boundsBehavior: Flickable.StopAtBounds
    clip: true
    ScrollBar.vertical: DS.ScrollBar {}

    readonly property string symbol: {
        if (game.isCoachGame)
            return "graduationcap.fill"
        if (game.hasOpponent)
            return "cpu"
        return ["bolt.fill", "flame.fill", "clock.fill", "hourglass"][game.timeCategory] || "rectangle.split.2x1"
    }
    readonly property color symbolTint: game.hasOpponent || game.timeCategory < 0 ? DS.Palette.accent
        : [DS.Palette.gold, DS.Palette.orange, DS.Palette.accent, DS.Palette.violet][game.timeCategory]
    readonly property string headline: game.hasOpponent ? game.opponentTitle
        : game.hasTimeControl ? game.modeTitle : Lang.translate("Erkin o'yin")
    readonly property string subline: game.hasOpponent ? game.opponentSubtitle
        : game.hasTimeControl ? Lang.translate("Bir taxtada ikki kishi") : ""

    Column {
        id: cards
        width: root.width
        spacing: 16

        DS.Card {
            objectName: "gameHeader"
            width: parent.width
            implicitHeight: Math.max(30, titles.implicitHeight) + 2 * padding
            Item {
                width: parent.width
                height: Math.max(30, titles.implicitHeight)
                Row {
                    anchors.verticalCenter: parent.verticalCenter
                    width: parent.width - exit.width - 12
                    spacing: 12
                    DS.Icon {
                        anchors.verticalCenter: parent.verticalCenter
                        name: root.symbol
                        size: 22
                        color: root.symbolTint
                    }
                    Column {
                        id: titles
                        anchors.verticalCenter: parent.verticalCenter
                        width: parent.width - 34
                        spacing: 2
                        Text {
                            objectName: "gameHeaderTitle"
                            width: parent.width
                            wrapMode: Text.Wrap
                            text: root.headline
                            textFormat: Text.PlainText
                            font: DS.Font.headline
                            color: DS.Palette.textPrimary
                        }
                        Text {
                            visible: text.length > 0
                            width: parent.width
                            wrapMode: Text.Wrap
                            text: root.subline
                            textFormat: Text.PlainText
                            font: DS.Font.caption
                            color: DS.Palette.textSecondary
                        }
                    }
                }
                DS.PressScaleButton {
                    id: exit
                    objectName: "exit"
                    anchors.right: parent.right
                    anchors.verticalCenter: parent.verticalCenter
                    width: 30
                    height: 30
                    Accessible.name: Lang.translate("Bosh sahifaga qaytish")
                    ToolTip.text: Accessible.name
                    ToolTip.visible: hovered
                    ToolTip.delay: 600
                    background: Rectangle { radius: width / 2; color: DS.Palette.surfaceSecondary }
                    contentItem: Item {
                        DS.Icon { anchors.centerIn: parent; name: "xmark"; size: 13; color: DS.Palette.textPrimary }
                    }
                    // The wide layout leaves at once, also a running game.
                    onClicked: root.game.leave()
                }
            }
        }

        GameOverCard {
            visible: root.game.isGameOver
            width: parent.width
            game: root.game
        }

        CoachPanel {
            visible: root.game.isCoachGame
            width: parent.width
            game: root.game
        }

        DS.Card {
            id: tabs
            objectName: "panelTabs"
            width: parent.width
            padding: 0
            height: Math.max(260, root.height - y)
            implicitHeight: height

            Column {
                width: parent.width
                height: tabs.height

                Item {
                    width: parent.width
                    height: 36 + 28
                    DS.SegmentedPicker {
                        objectName: "panelTabPicker"
                        x: 14
                        y: 14
                        width: parent.width - 28
                        options: [
                            { value: "0", text: Lang.translate("Yurishlar") },
                            { value: "1", text: Lang.translate("Sozlamalar") }
                        ]
                        value: String(root.game.panelTab)
                        onPicked: value => root.game.panelTab = Number(value)
                    }
                }
                Rectangle { width: parent.width; height: 1; color: DS.Palette.hairline }

                Item {
                    id: tabContent
                    width: parent.width
                    height: tabs.height - 64 - 2 - actions.height

                    Column {
                        visible: root.game.panelTab === 0 && root.game.moveCount === 0
                        anchors.centerIn: parent
                        width: parent.width - 48
                        spacing: 10
                        DS.Icon {
                            anchors.horizontalCenter: parent.horizontalCenter
                            name: "hand.point.up.left.fill"
                            size: 28
                            color: DS.Palette.accent
                        }
                        Text {
                            width: parent.width
                            horizontalAlignment: Text.AlignHCenter
                            wrapMode: Text.Wrap
                            text: root.game.emptyMovesText
                            textFormat: Text.PlainText
                            font: DS.Font.bodyEmphasis
                            color: DS.Palette.textPrimary
                        }
                        Text {
                            width: parent.width
                            horizontalAlignment: Text.AlignHCenter
                            wrapMode: Text.Wrap
                            text: Lang.translate("Figurani sudrang yoki bosib, keyin katakni tanlang")
                            font: DS.Font.caption
                            color: DS.Palette.textSecondary
                        }
                    }
                    MoveListView {
                        objectName: "moveList"
                        visible: root.game.panelTab === 0 && root.game.moveCount > 0
                        x: 16
                        width: parent.width - 32
                        height: parent.height
                        board: root.game.model
                        textColor: DS.Palette.textPrimary
                        numberColor: DS.Palette.textSecondary
                        rowFont: DS.Font.make(true, Font.Normal, 14)
                    }
                    Flickable {
                        visible: root.game.panelTab === 1
                        anchors.fill: parent
                        anchors.margins: 16
                        contentHeight: settingsContent.implicitHeight
                        clip: true
                        boundsBehavior: Flickable.StopAtBounds
                        GameSettingsContent {
                            id: settingsContent
                            width: parent.width
                            game: root.game
                            settings: root.settings
                        }
                    }
                }
                Rectangle { width: parent.width; height: 1; color: DS.Palette.hairline }

                Row {
                    id: actions
                    objectName: "panelActions"
                    x: 14
                    width: parent.width - 28
                    height: 44 + 28
                    topPadding: 14
                    spacing: 8
                    enabled: !root.game.isGameOver
                    readonly property real buttonWidth: (width - 2 * spacing) / 3

                    PanelButton {
                        objectName: "draw"
                        text: Lang.translate("Durang")
                        iconName: "equal.circle"
                        onClicked: root.game.agreeDraw()
                    }
                    PanelButton {
                        objectName: "resign"
                        text: Lang.translate("Taslim")
                        iconName: "flag.fill"
                        onClicked: root.game.confirmResign = true
                    }
                    PanelButton {
                        objectName: "takeBack"
                        text: Lang.translate("Orqaga")
                        iconName: "arrow.uturn.backward"
                        onClicked: root.game.takeBack()
                    }
                }
            }
        }

    }

    component PanelButton: DS.SecondaryButton {
        id: button
        property string iconName
        width: actions.buttonWidth
        height: 44
        leftPadding: 6
        rightPadding: 6
        contentItem: Item {
            Row {
                anchors.centerIn: parent
                spacing: 6
                DS.Icon {
                    anchors.verticalCenter: parent.verticalCenter
                    name: button.iconName
                    size: 15
                    color: DS.Palette.textPrimary
                }
                Text {
                    anchors.verticalCenter: parent.verticalCenter
                    width: Math.min(implicitWidth, button.availableWidth - 21)
                    text: button.text
                    font: DS.Font.make(true, 600, 14)
                    fontSizeMode: Text.HorizontalFit
                    minimumPixelSize: 10
                    elide: Text.ElideRight
                    maximumLineCount: 1
                    color: DS.Palette.textPrimary
                }
            }
        }
    }
}
