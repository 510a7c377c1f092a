import QtQuick
import Tolvera.Board

// One piece of a set, drawn as it looks on a board theme; fills the frame it is given.
Item {
    id: root

    property int pieceColor: 0
    property int pieceKind: 0
    property var theme: BoardThemes.board("emerald")
    property string pieceTheme: "smooth"
    readonly property bool ready: art.status === Image.Ready

    Image {
        id: art
        anchors.fill: parent
        source: BoardThemes.pieceSource(root.pieceTheme, root.theme, root.pieceColor, root.pieceKind)
        fillMode: Image.PreserveAspectFit
        smooth: true
    }
}
