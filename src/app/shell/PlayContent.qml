import QtQuick
import Tolvera.App

// The Play section as the shell composes it: the sign-in panel, the ratings card and the bot picker
// in its slots, and its ways out answered here.
PlayHub {
    id: root

    required property AppShell shell

    initialRoute: root.shell.playRoute
    pendingSearch: root.shell.onlineSearchTime
    signInPanel: Component {
        SignInPanel {
            objectName: "hubSignInPanel"
            showsBack: true
            showsGuest: true
            draftKey: "hubSignIn"
        }
    }
    ratingsCard: Component { RatingsCard {} }
    botPicker: Component { BotPickerView {} }

    onStartGameRequested: setup => root.shell.startGame(setup)
    onLocalGameRequested: (minutes, increment) => root.shell.startLocalGame(minutes, increment)
    onBotGameRequested: (level, color, minutes, increment) => root.shell.startBotGame(level, color, minutes, increment)
    onReviewRequested: request => root.shell.openReview(request)
    // Later: the hub may be taking the search over while the shell is still building it.
    onPendingSearchConsumed: Qt.callLater(root.shell.clearPendingSearch)
}
