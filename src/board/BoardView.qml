import QtQuick
import QtQuick.Controls.Basic
import Tolvera.Common
import Tolvera.Board

// A chessboard showing a BoardModel and taking the pointer for it. The model decides what a tap or
// a drop does; the view decides when to ask and what the user sees meanwhile.
Item {
    id: root

    required property BoardModel model
    property var theme: BoardThemes.board("emerald")
    property string pieceTheme: "smooth"
    property bool showsCoordinates: true
    // BoardArrow values or maps {from, to, color, weight}; squares as indexes or names.
    property var arrows: []
    // The first square glows, every further one gets a target ring.
    property var hintSquares: []
    // Unset (invalid) colours fall back to the theme's last-move colour.
    property color moveHighlightColor
    property color moveFromHighlightColor
    // Pieces of this colour are drawn upside down; -1 for none.
    property int rotatedPieceColor: -1
    property bool reduceMotion: BoardThemes.reducedMotion

    readonly property alias interaction: interaction
    readonly property alias boardItem: board
    readonly property real cell: board.width / 8
    readonly property bool premoving: model.isWaitingForOpponent && model.isPremoveEnabled
    readonly property color premoveColor: BoardThemes.premoveColor

    implicitWidth: 400
    implicitHeight: 400

    BoardInteraction {
        id: interaction
        model: root.model
        cell: root.cell
    }

    // The centre of a square as drawn, in the view's coordinates: overlays stay on their square,
    // also while the board turns.
    function squareCenter(square) {
        const area = board.squareRect(square)
        return Qt.point(board.x + area.x + area.width / 2, board.y + area.y + area.height / 2)
    }

    Item {
        id: board

        readonly property rect frame: interaction.boardFrame(root.width, root.height)
        readonly property real cell: width / 8
        readonly property int orientation: root.model.orientation
        // While an animated flip shows: how far the pieces and marks still are from their new
        // squares (1 as it starts, 0 at rest). The squares and the pointer take the new
        // orientation at once.
        property real turn: 0
        property bool turnRequested: false

        x: frame.x
        y: frame.y
        width: frame.width
        height: frame.height

        // Where a square is drawn now; restingRect is where it stands once the board is still.
        function squareRect(square) {
            return interaction.squareRect(square, board.cell, board.orientation, board.turn)
        }
        function restingRect(square) {
            return interaction.squareRect(square, board.cell, board.orientation)
        }

        onOrientationChanged: {
            // A turn in progress turns back from where it is.
            const left = turning.running ? 1 - turn : 1
            turning.stop()
            if (turnRequested && !root.reduceMotion) {
                turn = left
                turning.duration = 250 * left
                turning.start()
            } else {
                turn = 0
            }
            turnRequested = false
        }

        Connections {
            target: root.model
            function onTurnAnimationRequested() { board.turnRequested = true }
        }

        NumberAnimation {
            id: turning
            target: board
            property: "turn"
            to: 0
            // Ease in and out.
            easing.type: Easing.Bezier
            easing.bezierCurve: [0.42, 0, 0.58, 1, 1, 1]
        }

        BoardSquaresLayer {
            objectName: "squares"
            anchors.fill: parent
            theme: root.theme
            orientation: board.orientation
            showsCoordinates: root.showsCoordinates
        }

        BoardHighlightsLayer {
            anchors.fill: parent
            model: root.model
            theme: root.theme
            orientation: board.orientation
            turn: board.turn
            moveHighlightColor: root.moveHighlightColor
            moveFromHighlightColor: root.moveFromHighlightColor
        }

        Repeater {
            model: root.hintSquares
            delegate: HintMarkItem {
                id: hint

                required property var modelData
                required property int index
                readonly property rect area: board.squareRect(modelData)

                x: area.x
                y: area.y
                width: board.cell
                height: board.cell
                glow: index === 0
                occupied: {
                    root.model.pieces
                    return interaction.pieceColorAt(modelData) >= 0
                }

                SequentialAnimation on opacity {
                    running: hint.glow && !root.reduceMotion
                    loops: Animation.Infinite
                    NumberAnimation { from: 1.0; to: 0.72; duration: 900; easing.type: Easing.InOutQuad }
                    NumberAnimation { from: 0.72; to: 1.0; duration: 900; easing.type: Easing.InOutQuad }
                    onRunningChanged: if (!running) hint.opacity = 1
                }
            }
        }

        BoardHighlightsLayer {
            anchors.fill: parent
            overHints: true
            model: root.model
            theme: root.theme
            orientation: board.orientation
            turn: board.turn
        }

        // The square a dragged piece hovers over.
        Rectangle {
            id: hoverMarker

            readonly property bool shown: interaction.isDragging && !interaction.returning
                                          && interaction.hovered >= 0 && interaction.hovered !== interaction.dragFrom
            readonly property color tint: root.premoving ? root.premoveColor : root.theme.selection
            // Under the pointer, which meets the board as it will stand.
            readonly property rect area: board.restingRect(Math.max(0, interaction.hovered))

            objectName: "hoverMarker"
            visible: shown
            width: 0.94 * board.cell
            height: width
            x: area.x + 0.03 * board.cell
            y: area.y + 0.03 * board.cell
            radius: 0.12 * board.cell
            color: Qt.rgba(tint.r, tint.g, tint.b, 0.24)
            border.color: Qt.rgba(tint.r, tint.g, tint.b, 0.95)
            border.width: 0.05 * board.cell

            Behavior on x {
                enabled: hoverMarker.shown && !root.reduceMotion
                NumberAnimation { duration: 220; easing.type: Easing.OutCubic }
            }
            Behavior on y {
                enabled: hoverMarker.shown && !root.reduceMotion
                NumberAnimation { duration: 220; easing.type: Easing.OutCubic }
            }
        }

        BoardTargetsLayer {
            anchors.fill: parent
            visible: root.model.showsLegalMoves
            model: root.model
            orientation: board.orientation
            turn: board.turn
        }

        Item {
            id: piecesLayer
            objectName: "pieces"
            anchors.fill: parent

            Repeater {
                model: PlacedPieceModel {
                    id: placed
                    board: root.model
                    retainsLeaving: !interaction.instant && !root.reduceMotion
                }

                delegate: Item {
                    id: placedPiece

                    required property int pieceId
                    required property int square
                    required property int pieceColor
                    required property int pieceKind
                    required property bool present
                    required property bool entering
                    readonly property rect area: board.squareRect(square)
                    // Drops and reduced motion show their result at once.
                    readonly property bool animated: !interaction.instant && !root.reduceMotion
                    property bool arrived: !entering

                    objectName: "piece-" + pieceId
                    // A change of square slides from the old square; a change of size does not.
                    property int shownSquare: -1
                    property real slideX: 0
                    property real slideY: 0

                    x: area.x + slideX
                    y: area.y + slideY
                    z: present ? 1 : 0
                    width: board.cell
                    height: board.cell
                    opacity: present && arrived ? 1 : 0
                    scale: !present ? 0.55 : arrived ? 1 : 0.85

                    Component.onCompleted: {
                        shownSquare = square
                        arrived = true
                    }
                    onOpacityChanged: if (!present && opacity === 0) Qt.callLater(placed.purge, pieceId)
                    onSquareChanged: {
                        slide.stop()
                        // The first square, set while the piece is made, is no move.
                        if (animated && shownSquare >= 0) {
                            const from = board.squareRect(shownSquare)
                            const to = board.squareRect(square)
                            slideX = from.x - to.x + slideX
                            slideY = from.y - to.y + slideY
                            slide.start()
                        } else {
                            slideX = 0
                            slideY = 0
                        }
                        shownSquare = square
                    }

                    ParallelAnimation {
                        id: slide
                        NumberAnimation {
                            target: placedPiece
                            property: "slideX"
                            to: 0
                            duration: 180
                            easing.type: Easing.OutCubic
                        }
                        NumberAnimation {
                            target: placedPiece
                            property: "slideY"
                            to: 0
                            duration: 180
                            easing.type: Easing.OutCubic
                        }
                    }

                    Behavior on opacity {
                        enabled: placedPiece.animated
                        NumberAnimation { duration: 180 }
                    }
                    Behavior on scale {
                        enabled: placedPiece.animated
                        NumberAnimation { duration: 180 }
                    }

                    PieceView {
                        objectName: "pieceArt"
                        anchors.fill: parent
                        // The lifted piece stands in for it while it is dragged; taken from under
                        // the pointer, it is not drawn back on its square to fade there.
                        opacity: placedPiece.pieceId === interaction.liftedPiece
                                 || (!placedPiece.present && placedPiece.pieceId === interaction.takenPiece) ? 0 : 1
                        turned: root.rotatedPieceColor === placedPiece.pieceColor
                        pieceColor: placedPiece.pieceColor
                        pieceKind: placedPiece.pieceKind
                        theme: root.theme
                        pieceTheme: root.pieceTheme
                    }
                }
            }
        }

        BoardArrowsLayer {
            id: arrowsLayer
            anchors.fill: parent
            arrows: root.arrows
            orientation: board.orientation
            turn: board.turn
            onArrowsChanged: if (!root.reduceMotion) arrowFade.restart()

            NumberAnimation {
                id: arrowFade
                target: arrowsLayer
                property: "opacity"
                from: 0.4
                to: 1
                duration: 150
                easing.type: Easing.InOutQuad
            }
        }

        // One element per square for assistive technologies; takes no pointer.
        Repeater {
            model: 64
            delegate: Item {
                required property int index
                readonly property rect area: board.restingRect(index)

                x: area.x
                y: area.y
                width: board.cell
                height: board.cell
                Accessible.role: Accessible.Button
                Accessible.name: {
                    Lang.revision
                    root.model.pieces
                    return interaction.accessibleName(index)
                }
                Accessible.selectable: true
                Accessible.selected: root.model.selectedSquare === index
                Accessible.onPressAction: root.model.handleTap(index)
            }
        }

        // The board's one keyboard stop: arrows walk the squares as they are seen, Space or Return
        // taps the focused one, Escape drops the selection.
        Item {
            id: keyboard

            objectName: "boardKeys"
            anchors.fill: parent
            // A picture of a position takes no stop (its squares are still named); a board that
            // stops taking moves keeps the keyboard until it leaves.
            activeFocusOnTab: root.model.interactiveSides !== 0 || activeFocus
            Accessible.role: Accessible.Button
            Accessible.name: {
                Lang.revision
                root.model.pieces
                interaction.model
                const square = interaction.accessibleName(interaction.focusSquare)
                return interaction.announcement.length > 0 ? interaction.announcement + ". " + square : square
            }
            Accessible.onPressAction: interaction.activateFocus()

            Keys.onPressed: event => {
                switch (event.key) {
                case Qt.Key_Left: interaction.moveFocus(-1, 0); break
                case Qt.Key_Right: interaction.moveFocus(1, 0); break
                case Qt.Key_Up: interaction.moveFocus(0, 1); break
                case Qt.Key_Down: interaction.moveFocus(0, -1); break
                case Qt.Key_Space:
                case Qt.Key_Return:
                case Qt.Key_Enter: interaction.activateFocus(); break
                case Qt.Key_Escape:
                    if (root.model.selectedSquare < 0 && root.model.pendingPromotion === undefined) {
                        event.accepted = false
                        return
                    }
                    interaction.cancelSelection()
                    break
                default:
                    event.accepted = false
                    return
                }
                event.accepted = true
            }

            Rectangle {
                readonly property rect area: board.squareRect(interaction.focusSquare)

                objectName: "keyboardCursor"
                visible: keyboard.activeFocus
                x: area.x
                y: area.y
                width: board.cell
                height: board.cell
                radius: 0.08 * board.cell
                color: "transparent"
                // Ink or white by the theme, lined with the other where one alone is too faint.
                border.color: root.theme.cursorRing
                border.width: Math.max(2, 0.06 * board.cell)
                Rectangle {
                    objectName: "keyboardCursorLining"
                    anchors.fill: parent
                    anchors.margins: parent.border.width
                    radius: Math.max(0, parent.radius - parent.border.width)
                    color: "transparent"
                    visible: root.theme.cursorLining.a > 0
                    border.color: root.theme.cursorLining
                    border.width: Math.max(1.5, 0.03 * board.cell)
                }
            }
        }

        MouseArea {
            id: pointer

            property point start

            objectName: "pointer"
            anchors.fill: parent
            enabled: root.model.interactiveSides !== 0
            acceptedButtons: Qt.LeftButton
            preventStealing: true

            onPressed: mouse => {
                start = Qt.point(mouse.x, mouse.y)
                interaction.pointerChanged(start, start)
            }
            onPositionChanged: mouse => interaction.pointerChanged(start, Qt.point(mouse.x, mouse.y))
            onReleased: mouse => interaction.pointerEnded(start, Qt.point(mouse.x, mouse.y))
            // A gesture taken away ends like a release off the board.
            onCanceled: interaction.pointerEnded(start, Qt.point(-1e6, -1e6))
        }

        TapHandler {
            acceptedButtons: Qt.RightButton
            onTapped: (point, button) => {
                if (root.model.premove !== undefined)
                    premoveMenu.popup()
            }
        }

        Menu {
            id: premoveMenu
            objectName: "premoveMenu"
            MenuItem {
                objectName: "cancelPremove"
                text: Lang.translate("Oldindan yurishni bekor qilish")
                onTriggered: root.model.clearPremove()
            }
        }

        Loader {
            id: picker

            // Where the keyboard was when the choice opened: it goes back there afterwards.
            property Item returnTo: null

            objectName: "promotionPicker"
            anchors.fill: parent
            active: root.model.pendingPromotion !== undefined
            sourceComponent: promotionPicker
            // The choice takes the keyboard; it shows where only when the keyboard led here.
            onLoaded: {
                returnTo = root.Window.activeFocusItem
                item.keyboardLed = keyboard.activeFocus
                item.forceActiveFocus(Qt.OtherFocusReason)
            }
            onActiveChanged: {
                if (active)
                    return
                const target = returnTo
                returnTo = null
                if (!target)
                    return
                // Unless the keyboard left the board meanwhile.
                const focused = root.Window.activeFocusItem
                let onBoard = !focused || focused === root.Window.contentItem
                for (let i = focused; i && !onBoard; i = i.parent)
                    onBoard = i === root
                if (onBoard && target.visible && target.enabled)
                    target.forceActiveFocus(Qt.OtherFocusReason)
            }
        }

        // The piece being dragged, above everything.
        Item {
            id: lifted

            readonly property int pieceColor: interaction.liftedColor
            readonly property int pieceKind: interaction.liftedKind
            readonly property bool returning: interaction.returning

            objectName: "liftedPiece"
            visible: pieceColor >= 0 && pieceKind >= 0
            z: 10
            width: board.cell
            height: board.cell
            x: interaction.location.x - board.cell / 2
            y: interaction.location.y - board.cell / 2 - (returning ? 0 : 0.12 * board.cell)
            scale: returning ? 1.0 : 1.15

            Behavior on x {
                enabled: lifted.returning && !root.reduceMotion
                NumberAnimation { duration: 200; easing.type: Easing.OutCubic }
            }
            Behavior on y {
                enabled: lifted.returning && !root.reduceMotion
                NumberAnimation { duration: 200; easing.type: Easing.OutCubic }
            }
            Behavior on scale {
                enabled: lifted.returning && !root.reduceMotion
                NumberAnimation { duration: 200; easing.type: Easing.OutCubic }
            }

            SoftShadowItem {
                readonly property real blur: (lifted.returning ? 0.03 : 0.16) * board.cell
                x: 0.1 * board.cell - blur
                y: (lifted.returning ? 0.02 : 0.14) * board.cell + 0.55 * board.cell - blur
                width: 0.8 * board.cell + 2 * blur
                height: 0.4 * board.cell + 2 * blur
                strength: lifted.returning ? 0.1 : 0.36
            }

            PieceView {
                anchors.fill: parent
                visible: lifted.visible
                turned: root.rotatedPieceColor === lifted.pieceColor
                pieceColor: Math.max(0, lifted.pieceColor)
                pieceKind: Math.max(0, lifted.pieceKind)
                theme: root.theme
                pieceTheme: root.pieceTheme
            }
        }
    }

    Component {
        id: promotionPicker

        // Arrows and Tab go round the four choices, Space or Return takes one, Escape cancels as a
        // tap beside them does.
        FocusScope {
            id: pickerRoot

            readonly property var promotion: root.model.pendingPromotion
            property int current: 0
            property bool keyboardLed: false
            // Whether the choices run down the screen from the promotion square.
            readonly property bool downwards: promotion !== undefined
                && interaction.promotionChoiceCenter(1, promotion.to, board.cell, board.orientation).y
                   > interaction.promotionChoiceCenter(0, promotion.to, board.cell, board.orientation).y

            function step(by) {
                current = (current + by + 4) % 4
                keyboardLed = true
            }

            Keys.onPressed: event => {
                switch (event.key) {
                case Qt.Key_Tab:
                case Qt.Key_Right: step(1); break
                case Qt.Key_Backtab:
                case Qt.Key_Left: step(-1); break
                case Qt.Key_Down: step(downwards ? 1 : -1); break
                case Qt.Key_Up: step(downwards ? -1 : 1); break
                case Qt.Key_Space:
                case Qt.Key_Return:
                case Qt.Key_Enter:
                    if (event.isAutoRepeat)
                        break
                    root.model.completePromotion(interaction.promotionChoiceKind(current))
                    break
                case Qt.Key_Escape: root.model.cancelPromotion(); break
                default:
                    event.accepted = false
                    return
                }
                event.accepted = true
            }

            // Dims the board; a tap outside the choices cancels the promotion.
            Rectangle {
                objectName: "promotionDim"
                anchors.fill: parent
                radius: 0.08 * board.cell
                color: Qt.rgba(0, 0, 0, 0.4)

                MouseArea {
                    anchors.fill: parent
                    onClicked: root.model.cancelPromotion()
                }
            }

            Repeater {
                model: 4
                delegate: Item {
                    id: choice

                    required property int index
                    readonly property point center: pickerRoot.promotion === undefined ? Qt.point(0, 0)
                        : interaction.promotionChoiceCenter(index, pickerRoot.promotion.to, board.cell,
                                                                 board.orientation)
                    readonly property int kind: interaction.promotionChoiceKind(index)
                    readonly property int color: pickerRoot.promotion === undefined ? 0 : pickerRoot.promotion.color

                    objectName: "promotionChoice" + index
                    focus: index === pickerRoot.current
                    x: center.x - board.cell / 2
                    y: center.y - board.cell / 2
                    width: board.cell
                    height: board.cell
                    Accessible.role: Accessible.Button
                    Accessible.name: index === 0 ? Lang.translate("farzin") : ["ot", "rux", "fil"][index - 1]
                    Accessible.onPressAction: root.model.completePromotion(kind)

                    SoftShadowItem {
                        x: -0.05 * board.cell
                        y: -0.05 * board.cell
                        width: board.cell * 1.1
                        height: board.cell * 1.1
                        strength: 0.33
                    }
                    Rectangle {
                        anchors.fill: parent
                        radius: width / 2
                        color: root.theme.lightSquare
                    }
                    PieceView {
                        anchors.fill: parent
                        anchors.margins: 0.06 * board.cell
                        turned: root.rotatedPieceColor === choice.color
                        pieceColor: choice.color
                        pieceKind: choice.kind
                        theme: root.theme
                        pieceTheme: root.pieceTheme
                    }
                    MouseArea {
                        anchors.fill: parent
                        onClicked: root.model.completePromotion(choice.kind)
                    }
                    Rectangle {
                        objectName: "promotionRing"
                        visible: choice.activeFocus && pickerRoot.keyboardLed
                        anchors.fill: parent
                        anchors.margins: -Math.max(2, 0.06 * board.cell)
                        radius: width / 2
                        color: "transparent"
                        border.color: root.theme.selection
                        border.width: Math.max(2, 0.06 * board.cell)
                    }
                }
            }
        }
    }
}
