import QtQuick
import Tolvera.App

// The online game as the main area loads it, by this file: its types load when a game first
// opens rather than with the shell.
OnlineGameScreen {
    id: root

    required property AppShell shell

    // The social menu over the round "more" symbol, sized and dotted by the game screen.
    opponentMenu: Component {
        PlayerModerationMenu {
            id: gameMenu
            property real size: 40
            property bool hasBadge: false
            client: OnlineClient
            implicitWidth: size
            implicitHeight: size
            label: Component {
                ModerationMenuIcon {
                    size: gameMenu.size
                    hasBadge: gameMenu.hasBadge
                }
            }
        }
    }
    moderationNotice: Component { ModerationNoticeAlert { client: OnlineClient } }
    onExitRequested: root.shell.select("play")
    onReviewRequested: request => root.shell.openReview(request)
}
