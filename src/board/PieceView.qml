import QtQuick
import Tolvera.Board

// One piece of a set, drawn as it looks on a board theme; fills the frame it is given. The square
// under it carries the accessible name, so the piece itself is hidden from accessibility.
Item {
    id: root

    property int pieceColor: 0
    property int pieceKind: 0
    property var theme: BoardThemes.board("emerald")
    property string pieceTheme: "smooth"
    // Turned round for the player across the table; the shadow still falls downwards.
    property bool turned: false
    // Drawn live when no baked picture could be made.
    readonly property bool live: art.status === Image.Error
    readonly property bool ready: art.status === Image.Ready || live

    // The picture is asked for at the next power of two above the drawn size: it is then drawn
    // at least half size, which linear filtering does cleanly (a small board from the full
    // picture comes out jagged), and resizing the board seldom asks again.
    readonly property int pictureSize: {
        const needed = Math.ceil(Math.max(width, height) * Screen.devicePixelRatio)
        let size = 16
        while (size < needed && size < 512)
            size *= 2
        return size
    }

    Accessible.ignored: true

    Image {
        id: art
        anchors.fill: parent
        source: root.width > 0 ? BoardThemes.pieceSource(root.pieceTheme, root.theme, root.pieceColor, root.pieceKind, root.turned) : ""
        sourceSize: Qt.size(root.pictureSize, root.pictureSize)
        fillMode: Image.PreserveAspectFit
        smooth: true
    }

    Loader {
        anchors.fill: parent
        active: root.live
        rotation: root.turned ? 180 : 0
        sourceComponent: PieceArtItem {
            pieceColor: root.pieceColor
            pieceKind: root.pieceKind
            pieceTheme: root.pieceTheme
            theme: root.theme
        }
    }
}
