import QtQuick
import Tolvera.App
import Tolvera.Board
import Tolvera.Common
import Tolvera.Design as DS

// One piece set: the selection ring, its name and credit, and six sample pieces.
DS.PressScaleButton {
    id: root

    required property string modelData
    required property SettingsController settings
    property bool compact: false
    readonly property bool selected: settings.pieceTheme === modelData
    readonly property var board: BoardThemes.board(settings.boardTheme)
    readonly property real sample: compact ? 28 : 32

    objectName: "pieceSet-" + modelData
    // Read as its name, with the credit after it; the sample pieces are pictures only.
    Accessible.name: { Lang.revision; return settings.pieceSetName(modelData) }
    Accessible.description: { Lang.revision; return settings.pieceSetCredit(modelData) }
    choiceTaken: selected
    height: content.implicitHeight + 28
    onClicked: settings.pieceTheme = modelData

    background: Rectangle {
        radius: 12
        color: root.selected ? Qt.rgba(DS.Palette.accent.r, DS.Palette.accent.g, DS.Palette.accent.b, 0.08)
                             : Qt.rgba(DS.Palette.surfaceSecondary.r, DS.Palette.surfaceSecondary.g, DS.Palette.surfaceSecondary.b, 0.5)
        border.width: 1.5
        border.color: root.selected ? DS.Palette.accent : "transparent"
    }

    component Samples: Row {
        spacing: root.compact ? 4 : 6
        Repeater {
            // king, queen, knight in white on the light square, then in black on the dark one
            model: [[0, 5], [0, 4], [0, 1], [1, 5], [1, 4], [1, 1]]
            Rectangle {
                required property var modelData
                width: root.sample + 4
                height: root.sample + 4
                radius: 6
                color: modelData[0] === 0 ? root.board.lightSquare : root.board.darkSquare
                Image {
                    anchors.centerIn: parent
                    width: root.sample
                    height: root.sample
                    sourceSize: Qt.size(root.sample * 2, root.sample * 2)
                    source: BoardThemes.pieceSource(root.modelData, root.board, parent.modelData[0], parent.modelData[1])
                    asynchronous: true
                    // Each sample is shown once; kept in the picture cache it would outlive the page.
                    cache: false
                }
            }
        }
    }

    contentItem: Item {
        Row {
            id: content
            x: 14
            y: 14
            width: parent.width - 28
            spacing: 16

            Rectangle {
                anchors.verticalCenter: parent.verticalCenter
                width: 20
                height: 20
                radius: 10
                color: "transparent"
                border.width: 2
                border.color: root.selected ? DS.Palette.accent
                                            : Qt.rgba(DS.Palette.textSecondary.r, DS.Palette.textSecondary.g, DS.Palette.textSecondary.b, 0.4)
                Rectangle {
                    visible: root.selected
                    anchors.centerIn: parent
                    width: 10
                    height: 10
                    radius: 5
                    color: DS.Palette.accent
                }
            }
            Column {
                anchors.verticalCenter: parent.verticalCenter
                width: content.width - 36 - (root.compact ? 0 : wideSamples.width + 16)
                spacing: 2
                // A long name wraps rather than being cut.
                Text {
                    objectName: "pieceSetRowName"
                    width: parent.width
                    text: { Lang.revision; return root.settings.pieceSetName(root.modelData) }
                    font: DS.Font.headline
                    color: DS.Palette.textPrimary
                    wrapMode: Text.Wrap
                    maximumLineCount: 2
                    elide: Text.ElideRight
                }
                Text {
                    width: parent.width
                    text: { Lang.revision; return root.settings.pieceSetCredit(root.modelData) }
                    font: DS.Font.caption
                    color: DS.Palette.textSecondary
                    wrapMode: Text.Wrap
                    maximumLineCount: 2
                    elide: Text.ElideRight
                }
                Item { visible: root.compact; width: 1; height: 6 }
                Samples { visible: root.compact }
            }
            Samples {
                id: wideSamples
                visible: !root.compact
                anchors.verticalCenter: parent.verticalCenter
            }
        }
    }
}
