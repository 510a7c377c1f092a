import QtQuick
import QtQuick.Controls.Basic
import Tolvera.App
import Tolvera.Common
import Tolvera.Design as DS

// The home section: the greeting and pills, the league nudge, a game running elsewhere, quick play,
// ratings, the daily puzzle, puzzles, lessons, the streak and the recent games; every card opens its
// activity through the shell.
Item {
    id: root

    required property AppShell shell
    property bool compact: false
    readonly property HomeScreenModel model: HomeScreenModel { shell: root.shell }
    readonly property HomeController home: model.controller
    property bool showBotPicker: false
    readonly property real regularWidth: Math.min(1240, width) - 56
    readonly property bool wide: regularWidth >= 900

    objectName: "page-home"

    Component.onCompleted: root.home.appeared()

    Rectangle { anchors.fill: parent; color: DS.Palette.background }

    Flickable {
        id: flick
        objectName: "homeFlick"
        anchors.fill: parent
        contentWidth: width
        contentHeight: page.implicitHeight + (root.compact ? 8 + 24 : 56)
        clip: true
        boundsBehavior: Flickable.StopAtBounds
        ScrollBar.vertical: DS.ScrollBar {}

        Column {
            id: page
            readonly property real side: root.compact ? 16 : 28
            width: root.compact ? flick.width - 32 : root.regularWidth
            x: (flick.width - width) / 2
            y: root.compact ? 8 : 28
            spacing: root.compact ? 16 : 24

            // Header: greeting, pills and (compact) the menu and the register button.
            Grid {
                id: header
                width: parent.width
                columns: !root.compact && root.wide ? 2 : 1
                rowSpacing: root.compact ? 12 : 14
                columnSpacing: 12
                Item {
                    width: !root.compact && root.wide ? header.width - pills.implicitWidth - 12 : header.width
                    height: Math.max(greeting.implicitHeight, menuButton.visible ? menuButton.height : 0)
                    Text {
                        id: greeting
                        objectName: "greeting"
                        anchors.left: parent.left
                        anchors.right: menuButton.visible ? menuButton.left : parent.right
                        anchors.verticalCenter: parent.verticalCenter
                        text: root.home.greeting
                        font: root.compact ? DS.Font.make(true, 700, 26) : DS.Font.display
                        color: DS.Palette.textPrimary
                        fontSizeMode: Text.HorizontalFit
                        minimumPixelSize: 18
                        elide: Text.ElideRight
                        maximumLineCount: 1
                    }
                    ProfileMenuButton {
                        id: menuButton
                        visible: root.compact
                        anchors.right: parent.right
                        anchors.verticalCenter: parent.verticalCenter
                        online: root.shell.online
                        onPick: item => root.home.openMenuPage(
                                    ["friends", "stats", "notifications", "account", "feedback", "settings"].indexOf(item))
                    }
                }
                Row {
                    id: pills
                    spacing: root.compact ? 8 : 10
                    DS.StatPill {
                        objectName: "streakPill"
                        anchors.verticalCenter: parent.verticalCenter
                        systemImage: "flame.fill"
                        text: root.home.streakText
                        tint: DS.Palette.orange
                    }
                    DS.StatPill {
                        objectName: "puzzlePill"
                        anchors.verticalCenter: parent.verticalCenter
                        systemImage: "puzzlepiece.fill"
                        text: root.home.puzzleRatingText
                        tint: DS.Palette.accent
                    }
                    LeaguePill { anchors.verticalCenter: parent.verticalCenter; home: root.home }
                    NotificationsButton {
                        objectName: "homeNotifications"
                        visible: !root.compact
                        anchors.verticalCenter: parent.verticalCenter
                        size: 44
                        onClicked: root.home.openNotifications()
                    }
                }
                DS.PrimaryButton {
                    objectName: "homeRegister"
                    // The sidebar's rule from the same source, so the two layouts never disagree.
                    visible: root.compact && root.shell.online.accountDisplayName.trim().length === 0
                    width: header.width
                    iconName: "person.crop.circle.badge.plus"
                    text: Lang.translate("Ro'yxatdan o'tish")
                    onClicked: root.home.showRegister()
                }
            }

            Grid {
                id: body
                width: parent.width
                columns: !root.compact && root.wide ? 2 : 1
                columnSpacing: 20
                rowSpacing: root.compact ? 16 : 20
                readonly property real mainWidth: columns === 2 ? width - 300 - 20 : width

                Column {
                    width: body.mainWidth
                    spacing: root.compact ? 16 : 20
                    LeagueNudgeRow { width: parent.width; home: root.home; visible: root.home.showsLeagueNudge }
                    // Shown while a game of this account runs on another device; its button moves it here.
                    LiveGameCard { width: parent.width }
                    QuickPlayCard {
                        width: parent.width
                        home: root.home
                        compact: root.compact
                        onBotRequested: root.showBotPicker = true
                    }
                    // The compact layout's copies; the wide one has them in its side column.
                    Loader {
                        active: root.compact
                        visible: active
                        width: parent.width
                        sourceComponent: RatingsCard { tiles: root.model.ratings; onRegister: root.home.showRegister() }
                    }
                    Loader {
                        active: root.compact
                        visible: active
                        width: parent.width
                        sourceComponent: DailyPuzzleCard { model: root.model }
                    }
                    Row {
                        width: parent.width
                        spacing: root.compact ? 12 : 20
                        readonly property real cardHeight: Math.max(root.compact ? 205 : 190, lessonsCard.neededHeight)
                        PuzzlesCard { width: (parent.width - parent.spacing) / 2; height: parent.cardHeight; model: root.model }
                        LessonsCard { id: lessonsCard; width: (parent.width - parent.spacing) / 2; height: parent.cardHeight; model: root.model }
                    }
                    Loader {
                        active: root.compact
                        visible: active
                        width: parent.width
                        sourceComponent: StreakCard { model: root.model }
                    }
                    RecentGamesCard { width: parent.width; model: root.model; onPlayRequested: root.showBotPicker = true }
                }
                // The side column (wide) or the row under the main column (medium width).
                Loader {
                    active: !root.compact
                    visible: active
                    sourceComponent: sideCards
                }
            }
        }
    }

    Component {
        id: sideCards
        Grid {
            columns: root.wide ? 1 : 2
            width: root.wide ? 300 : body.width
            columnSpacing: 20
            rowSpacing: 20
            readonly property real cellWidth: root.wide ? 300 : (body.width - 20) / 2
            DailyPuzzleCard { width: parent.cellWidth; model: root.model }
            Column {
                width: parent.cellWidth
                spacing: 20
                RatingsCard { width: parent.width; tiles: root.model.ratings; onRegister: root.home.showRegister() }
                StreakCard { width: parent.width; model: root.model }
            }
        }
    }

    // The same picker as the play hub's: its own title block and close button, 560 wide, its
    // choices scrolling when the window is too low for them.
    DS.ModalCard {
        id: pickerSheet
        objectName: "botPickerSheet"
        anchors.fill: parent
        open: root.showBotPicker
        cardWidth: 560
        dismissable: true
        onDismissRequested: root.showBotPicker = false
        Loader {
            width: parent ? parent.width : 0
            active: root.showBotPicker
            sourceComponent: BotPickerView {
                availableHeight: pickerSheet.height - 2 * 16 - 2 * 22
                showsHeader: true
                Component.onCompleted: picker.timeKey = root.home.timeLabel
                onCancelled: root.showBotPicker = false
                onStarted: choice => {
                    root.showBotPicker = false
                    root.model.startBot(choice)
                }
            }
        }
    }
}
