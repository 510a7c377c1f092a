import QtQuick
import Tolvera.Board
import Tolvera.Common
import Tolvera.DesignNative as DS
import "." as DS

// Every board theme in two labelled groups; the caller owns the selection.
Column {
    id: root

    property string selectedId
    property real minimum: 76
    signal picked(string themeId)

    spacing: 14

    Repeater {
        model: [
            { title: Lang.translate("TEKSTURALI"), ids: DS.BoardThemeCatalogue.texturedIds },
            { title: Lang.translate("RANGLI"), ids: DS.BoardThemeCatalogue.coloredIds }
        ]
        delegate: Column {
            id: section
            required property var modelData
            readonly property int columns: Math.max(1, Math.floor((root.width + 10) / (root.minimum + 10)))
            readonly property real cellWidth: (root.width - (columns - 1) * 10) / columns
            width: root.width
            spacing: 8

            Text {
                text: section.modelData.title
                font: DS.Font.tracked(DS.Font.badge, 1.2)
                color: DS.Palette.textSecondary
            }
            Grid {
                columns: section.columns
                columnSpacing: 10
                rowSpacing: 12
                Repeater {
                    model: section.modelData.ids
                    delegate: DS.BoardThemeSwatch {
                        required property string modelData
                        objectName: "swatch-" + modelData
                        width: section.cellWidth
                        theme: BoardThemes.board(modelData)
                        isSelected: modelData === root.selectedId
                        onClicked: root.picked(modelData)
                    }
                }
            }
        }
    }
}
