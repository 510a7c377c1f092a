import QtQuick
import Tolvera.App

// The home screen as the shell composes it: the menu and bell buttons, the live game card and the
// bot picker in its slots, and its ways out answered here.
HomeScreen {
    id: root

    required property AppShell shell

    accountName: root.shell.online.accountDisplayName
    menuButton: Component {
        ProfileMenuButton {
            online: root.shell.online
            onPick: item => root.shell.openMenuPage(item)
        }
    }
    notificationsButton: Component {
        NotificationsButton {
            objectName: "homeNotifications"
            size: 44
            onClicked: root.shell.openMenuPage("notifications")
        }
    }
    liveGameCard: Component { LiveGameCard {} }
    botPicker: Component { BotPickerView {} }

    onLocalGameRequested: (minutes, increment) => root.shell.startLocalGame(minutes, increment)
    onOnlineSearchRequested: (minutes, increment) => root.shell.searchOnline(minutes, increment)
    onBotGameRequested: (level, color, minutes, increment) => root.shell.startBotGame(level, color, minutes, increment)
    onPuzzleRequested: puzzle => root.shell.openPuzzle(puzzle)
    onLessonRequested: lessonId => root.shell.openLesson(lessonId)
    onReviewRequested: request => root.shell.openReview(request)
    onHistoryRequested: root.shell.openHistory()
    onMenuPageRequested: section => root.shell.openMenuPage(section)
    onRegisterRequested: root.shell.showRegister()
    onLeagueRequested: root.shell.select("league")
}
