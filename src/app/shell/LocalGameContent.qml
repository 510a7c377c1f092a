import QtQuick
import Tolvera.App

// The local game as the main area loads it, by this file: the game's types load when a game
// first opens rather than with the shell.
GameScreen {
    id: root

    required property AppShell shell

    setup: root.shell.activeGame || ({})
    themeSettings: SettingsController {}
    onExitRequested: root.shell.exitGame()
    onRematchRequested: setup => root.shell.startGame(setup)
    onReviewRequested: request => root.shell.openReview(request)
}
