import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Dialogs
import Tolvera.App
import Tolvera.Common
import Tolvera.Design as DS

// The review mode's import panel: paste, open or type a game, see why it failed or what was read,
// and hand it to the engine review.
Column {
    id: root

    required property GameImportController panel
    readonly property AnalysisBoardController board: panel.board
    // The height to fill beside the board: the analyze button then sits at its foot. 0: as tall as
    // the content (below the board, in one scrolling column).
    property real fillHeight: 0
    readonly property real contentHeight: restHeight + editorCard.height
    readonly property real restHeight: header.height + buttons.height
                                       + (banner.visible ? banner.height + spacing : 0)
                                       + (loadedCard.visible ? loadedCard.height + spacing : 0)
                                       + analyzeButton.height + 3 * spacing
    // Beside the board the editor gives up height first, so that the analyze button stays at the
    // window's foot.
    readonly property real editorRoom: fillHeight > 0 ? fillHeight - restHeight : Number.POSITIVE_INFINITY

    objectName: "importPanel"
    spacing: 14

    DS.Card {
        id: header
        width: parent.width
        padding: 14
        Column {
            width: parent.width
            spacing: 4
            Row {
                spacing: 8
                DS.Icon { name: "doc.plaintext.fill"; size: 18; color: DS.Palette.accent; anchors.verticalCenter: parent.verticalCenter }
                Text { text: Lang.translate("PGN biriktirish"); font: DS.Font.headline; color: DS.Palette.textPrimary; anchors.verticalCenter: parent.verticalCenter }
            }
            Text {
                width: parent.width
                text: Lang.translate("Tolvera o'yini PGN matnini qo'ying yoki .pgn faylini yuklang")
                font: DS.Font.caption
                color: DS.Palette.textSecondary
                wrapMode: Text.Wrap
            }
        }
    }

    Row {
        id: buttons
        width: parent.width
        spacing: 8
        readonly property real buttonWidth: (width - (root.panel.hasText ? 56 : 0) - 8) / 2
        DS.SecondaryButton {
            objectName: "pasteButton"
            width: parent.buttonWidth
            iconName: "doc.on.clipboard"
            text: Lang.translate("Buferdan qo'yish")
            onClicked: root.panel.pasteFromClipboard()
        }
        DS.SecondaryButton {
            objectName: "openFileButton"
            width: parent.buttonWidth
            iconName: "doc.badge.plus"
            text: Lang.translate("Fayldan")
            onClicked: fileDialog.open()
        }
        DS.SecondaryButton {
            objectName: "clearButton"
            visible: root.panel.hasText
            width: 48
            iconName: "trash"
            Accessible.name: Lang.translate("Tozalash")
            onClicked: root.panel.clearText()
        }
    }

    DS.Card {
        id: editorCard
        width: parent.width
        padding: 0
        ScrollView {
            id: editorScroll
            objectName: "pgnScroll"
            Accessible.name: Lang.translate("PGN biriktirish")
            ScrollBar.vertical: DS.ScrollBar {}
            ScrollBar.horizontal: DS.ScrollBar { policy: ScrollBar.AlwaysOff }
            width: parent.width
            height: Math.max(root.fillHeight > 0 ? 90 : 140, Math.min(220, root.editorRoom, Math.max(140, editor.implicitHeight)))
            TextArea {
                id: editor
                objectName: "pgnEditor"
                Accessible.name: Lang.translate("PGN biriktirish")
                Accessible.description: root.panel.placeholderText
                text: root.panel.text
                textFormat: TextEdit.PlainText
                wrapMode: TextEdit.Wrap
                font.family: "monospace"
                font.pixelSize: 12
                color: DS.Palette.textPrimary
                selectByMouse: true
                padding: 12
                background: null
                onTextChanged: if (text !== root.panel.text) root.panel.text = text
                // Tab moves on instead of typing a tab: the field is no trap for the keyboard.
                Keys.onTabPressed: nextItemInFocusChain(true).forceActiveFocus(Qt.TabFocusReason)
                Keys.onBacktabPressed: nextItemInFocusChain(false).forceActiveFocus(Qt.BacktabFocusReason)
                // A game pasted whole shows from its first line, not scrolled to the caret at its end.
                Keys.onPressed: event => {
                    if (!event.matches(StandardKey.Paste) || selectedText.length !== length)
                        return
                    event.accepted = true
                    paste()
                    Qt.callLater(() => editorScroll.contentItem.contentY = 0)
                }
            }
        }
        Text {
            visible: !root.panel.hasText
            x: 16
            y: 16
            width: parent.width - 32
            text: root.panel.placeholderText
            textFormat: Text.PlainText
            font.family: "monospace"
            font.pixelSize: 13
            color: DS.Palette.textSecondary
            opacity: 0.6
            wrapMode: Text.Wrap
        }
    }

    Rectangle {
        id: banner
        objectName: "failureBanner"
        visible: root.panel.hasFailure
        width: parent.width
        height: visible ? failure.implicitHeight + 28 : 0
        radius: DS.Radius.medium
        color: Qt.rgba(DS.Palette.danger.r, DS.Palette.danger.g, DS.Palette.danger.b, 0.12)
        border.width: 1
        border.color: Qt.rgba(DS.Palette.danger.r, DS.Palette.danger.g, DS.Palette.danger.b, 0.35)
        Row {
            x: 14
            y: 14
            width: parent.width - 28
            spacing: 12
            DS.Icon {
                id: warning
                name: "exclamationmark.triangle.fill"
                size: 18
                color: DS.Palette.danger
            }
            Text {
                id: failure
                objectName: "failureMessage"
                width: parent.width - warning.width - parent.spacing
                text: root.panel.failureMessage
                textFormat: Text.PlainText
                font: DS.Font.body
                color: DS.Palette.textPrimary
                wrapMode: Text.Wrap
            }
        }
    }

    DS.Card {
        id: loadedCard
        objectName: "loadedGameCard"
        visible: root.board.hasLoadedGame
        width: parent.width
        padding: 12
        Column {
            width: parent.width
            spacing: 6
            Item {
                width: parent.width
                height: ready.implicitHeight
                Row {
                    spacing: 6
                    DS.Icon { name: "checkmark.circle.fill"; size: 16; color: DS.Palette.success; anchors.verticalCenter: parent.verticalCenter }
                    Text { id: ready; text: Lang.translate("PGN tayyor"); font: DS.Font.bodyEmphasis; color: DS.Palette.success }
                }
                Text {
                    objectName: "loadedMoveCount"
                    anchors.right: parent.right
                    anchors.verticalCenter: parent.verticalCenter
                    text: Lang.translate("{0} yurish", [root.board.loadedMoveCount])
                    font: DS.Font.caption
                    color: DS.Palette.textSecondary
                }
            }
            Text {
                objectName: "loadedEvent"
                visible: root.board.loadedEvent.length > 0
                width: parent.width
                text: Lang.translate("Musobaqa: {0}", [root.board.loadedEvent])
                textFormat: Text.PlainText
                font: DS.Font.caption
                color: DS.Palette.textSecondary
                elide: Text.ElideRight
            }
        }
    }

    Item {
        width: parent.width
        height: Math.max(0, root.fillHeight - root.contentHeight - root.spacing)
        visible: height > 0
    }

    DS.PrimaryButton {
        id: analyzeButton
        objectName: "analyzeButton"
        width: parent.width
        large: true
        enabled: root.panel.canAnalyze
        opacity: enabled ? 1 : 0.5
        text: root.panel.analyzeLabel
        labelFont: DS.Font.bodyEmphasis
        iconName: root.panel.isLoading ? "" : "sparkles"
        onClicked: root.panel.analyze()
        // While a link loads, the loader stands just before the label, as the symbol otherwise does.
        TextMetrics { id: analyzeMetrics; font: analyzeButton.labelFont; text: analyzeButton.text }
        DS.ChessLoader {
            visible: root.panel.isLoading
            size: 16
            x: Math.max(analyzeButton.leftPadding, (analyzeButton.width - analyzeMetrics.advanceWidth) / 2 - 8 - width)
            anchors.verticalCenter: parent.verticalCenter
        }
    }

    FileDialog {
        id: fileDialog
        objectName: "pgnFileDialog"
        title: Lang.translate("PGN faylini tanlang")
        nameFilters: ["PGN (*.pgn)", "* (*)"]
        onAccepted: root.panel.openFile(selectedFile)
    }
}
