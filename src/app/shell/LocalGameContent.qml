import QtQuick
import Tolvera.App

// The local game as the main area loads it, by this file: the game's types load when a game
// first opens rather than with the shell.
GameScreen {}
