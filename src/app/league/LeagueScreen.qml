import QtQuick
import QtQuick.Controls.Basic
import Tolvera.App
import Tolvera.Common
import Tolvera.Design as DS

// The league section: where the player stands, the league game or registration, the leaderboard
// preview and the ladder, with the rules, tier and full leaderboard sheets.
Item {
    id: root

    property bool compact: false
    readonly property LeagueScreenModel model: LeagueScreenModel {
        onOnlineSearchRequested: (minutes, increment) => root.onlineSearchRequested(minutes, increment)
        onRegisterRequested: root.registerRequested()
    }
    readonly property LeaguePageController page: model.page
    property bool showsRules: false
    property int lockedTier: -1
    property bool showsFullBoard: false
    readonly property real inset: compact ? 16 : 28

    // The ways out, for the shell: the league game's search, the welcome gate's registration.
    signal onlineSearchRequested(int minutes, int increment)
    signal registerRequested()

    objectName: "page-league"

    Component.onCompleted: root.page.appeared(root.compact)
    Connections {
        target: root.page
        function onScrollToTier(tier) {
            const row = ladder.rowOf(tier)
            if (!row)
                return
            const centre = row.mapToItem(flick.contentItem, 0, row.height / 2).y
            // As near the tier's row as the play button lets: the button stays in view.
            const button = tierCard.primaryButton
            const top = button.mapToItem(flick.contentItem, 0, 0).y - root.inset
            const bottom = top + button.height + 2 * root.inset
            const near = Math.max(bottom - flick.height, Math.min(top, centre - flick.height / 2))
            const target = Math.max(0, Math.min(flick.contentHeight - flick.height, near))
            scroll.to = target
            scroll.restart()
        }
    }
    // The keyboard moving on stops the glide, which would carry the focused control out of sight.
    Connections {
        target: root.Window.window
        function onActiveFocusItemChanged() { scroll.stop() }
    }

    Rectangle { anchors.fill: parent; color: DS.Palette.background }

    Flickable {
        id: flick
        objectName: "leagueFlick"
        anchors.fill: parent
        contentWidth: width
        contentHeight: column.implicitHeight + root.inset + 28
        clip: true
        boundsBehavior: Flickable.StopAtBounds
        ScrollBar.vertical: DS.ScrollBar {}

        NumberAnimation {
            id: scroll
            target: flick
            property: "contentY"
            duration: DS.Motion.reduced ? 0 : 500
            easing.type: Easing.InOutQuad
        }

        Column {
            id: column
            width: Math.min(1100, flick.width - 2 * root.inset)
            x: (flick.width - width) / 2
            y: root.inset
            spacing: 20

            Item {
                id: header
                width: parent.width
                height: Math.max(titles.implicitHeight, 40)
                Column {
                    id: titles
                    anchors.left: parent.left
                    anchors.right: rulesButton.left
                    anchors.rightMargin: 12
                    spacing: 4
                    Text {
                        text: Lang.translate("Liga")
                        font: DS.Font.make(true, 700, 30)
                        color: DS.Palette.textPrimary
                    }
                    Text {
                        width: parent.width
                        text: Lang.translate("Piyodadan Shohgacha: har darajada 10 xil raqibni yenging")
                        font: DS.Font.body
                        color: DS.Palette.textSecondary
                        wrapMode: Text.Wrap
                    }
                }
                DS.IconButton {
                    id: rulesButton
                    objectName: "rulesButton"
                    anchors.right: parent.right
                    y: 2
                    size: 40
                    iconName: "questionmark"
                    Accessible.name: Lang.translate("Qanday hisoblanadi?")
                    onClicked: root.showsRules = true
                }
            }

            Grid {
                id: body
                width: parent.width
                columns: root.compact ? 1 : 2
                columnSpacing: 20
                rowSpacing: 20
                readonly property real sideWidth: root.compact ? width : 360
                readonly property real mainWidth: root.compact ? width : width - 360 - 20

                Column {
                    width: body.mainWidth
                    spacing: 20
                    CurrentTierCard {
                        id: tierCard
                        width: parent.width
                        model: root.model
                        room: flick.height - column.y - header.height - column.spacing
                    }
                    BeatenOpponentsCard { width: parent.width; model: root.model; visible: root.page.hasLeague }
                }
                Column {
                    width: body.sideWidth
                    spacing: 20
                    DS.Card {
                        id: preview
                        objectName: "leaderboardPreview"
                        width: parent.width
                        implicitHeight: previewColumn.implicitHeight + 2 * padding
                        Column {
                            id: previewColumn
                            width: preview.width - 2 * preview.padding
                            spacing: 12
                            Row {
                                spacing: 10
                                DS.Icon { anchors.verticalCenter: parent.verticalCenter; name: "list.number"; size: 18; color: DS.Palette.accent }
                                Text {
                                    anchors.verticalCenter: parent.verticalCenter
                                    text: Lang.translate("Reyting jadvali")
                                    font: DS.Font.headline
                                    color: DS.Palette.textPrimary
                                }
                            }
                            LeaderboardScopePicker { width: parent.width; page: root.page }
                            LeaderboardList { width: parent.width; model: root.model; limit: 10 }
                            DS.SecondaryButton {
                                objectName: "showWholeBoard"
                                visible: root.page.offersFullBoard
                                width: parent.width
                                text: Lang.translate("Hammasini ko'rish")
                                onClicked: root.showsFullBoard = true
                            }
                        }
                    }
                    TierLadderCard {
                        id: ladder
                        width: parent.width
                        model: root.model
                        onOpenTier: tier => root.lockedTier = tier
                    }
                }
            }
        }
    }

    LeagueRulesSheet {
        anchors.fill: parent
        model: root.model
        open: root.showsRules
        onDismissed: root.showsRules = false
    }
    LeagueTierSheet {
        anchors.fill: parent
        model: root.model
        open: root.lockedTier >= 0
        tier: Math.max(0, root.lockedTier)
        onDismissed: root.lockedTier = -1
    }
    LeaderboardSheet {
        anchors.fill: parent
        model: root.model
        open: root.showsFullBoard
        onDismissed: root.showsFullBoard = false
    }
}
