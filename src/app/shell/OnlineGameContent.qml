import QtQuick
import Tolvera.App

// The online game as the main area loads it, by this file: its types load when a game first
// opens rather than with the shell.
OnlineGameScreen {}
