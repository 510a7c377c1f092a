import QtQuick
import QtQuick.Controls.Basic
import Tolvera.App
import Tolvera.Common
import Tolvera.Design as DS

// The home section: the greeting and pills, the league nudge, a game running elsewhere, quick play,
// ratings, the daily puzzle, puzzles, lessons, the streak and the recent games; every card opens its
// activity through the model's signals, which the shell answers. The shell hands in what other
// features and the shell show here: the menu and bell buttons, the live game card, the bot picker.
Item {
    id: root

    property bool compact: false
    // Empty without an account: the compact layout then offers registration.
    property string accountName
    property Component menuButton
    property Component notificationsButton
    property Component liveGameCard
    // Its started(choice) starts the game, cancelled() closes it.
    property Component botPicker

    // The ways out, as HomeScreenModel names them.
    signal localGameRequested(int minutes, int increment)
    signal onlineSearchRequested(int minutes, int increment)
    signal botGameRequested(string level, int color, int minutes, int increment)
    signal puzzleRequested(var puzzle)
    signal lessonRequested(string lessonId)
    signal reviewRequested(var request)
    signal historyRequested()
    signal menuPageRequested(string section)
    signal registerRequested()
    signal leagueRequested()

    readonly property HomeScreenModel model: HomeScreenModel {
        onLocalGameRequested: (minutes, increment) => root.localGameRequested(minutes, increment)
        onOnlineSearchRequested: (minutes, increment) => root.onlineSearchRequested(minutes, increment)
        onBotGameRequested: (level, color, minutes, increment) => root.botGameRequested(level, color, minutes, increment)
        onPuzzleRequested: puzzle => root.puzzleRequested(puzzle)
        onLessonRequested: lessonId => root.lessonRequested(lessonId)
        onReviewRequested: request => root.reviewRequested(request)
        onHistoryRequested: root.historyRequested()
        onMenuPageRequested: section => root.menuPageRequested(section)
        onRegisterRequested: root.registerRequested()
        onLeagueRequested: root.leagueRequested()
    }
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
                    Loader {
                        id: menuButton
                        visible: root.compact
                        anchors.right: parent.right
                        anchors.verticalCenter: parent.verticalCenter
                        sourceComponent: root.menuButton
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
                    Loader {
                        visible: !root.compact
                        anchors.verticalCenter: parent.verticalCenter
                        sourceComponent: root.notificationsButton
                    }
                }
                DS.PrimaryButton {
                    objectName: "homeRegister"
                    // The sidebar's rule from the same source, so the two layouts never disagree.
                    visible: root.compact && root.accountName.trim().length === 0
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
                    Loader {
                        width: parent.width
                        // The card hides while no game runs; the column then leaves no gap.
                        visible: item !== null && item.shown
                        sourceComponent: root.liveGameCard
                    }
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
            id: pickerLoader
            width: parent ? parent.width : 0
            active: root.showBotPicker
            sourceComponent: root.botPicker
            onLoaded: {
                item.availableHeight = Qt.binding(() => pickerSheet.height - 2 * 16 - 2 * 22)
                item.showsHeader = true
                item.picker.timeKey = root.home.timeLabel
            }
        }
        Connections {
            target: pickerLoader.item
            function onCancelled() { root.showBotPicker = false }
            function onStarted(choice) {
                root.showBotPicker = false
                root.model.startBot(choice)
            }
        }
    }
}
