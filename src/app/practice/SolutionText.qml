import QtQuick
import Tolvera.App
import Tolvera.Common
import Tolvera.Design as DS

// The solution's moves under their heading, once the solution is revealed.
Column {
    id: root

    required property PuzzleSession session

    visible: root.session.solutionText.length > 0
    spacing: 4

    Text {
        text: Lang.translate("Yechim")
        font: DS.Font.make(false, 600, 12)
        color: DS.Palette.textSecondary
    }
    Text {
        objectName: "solutionText"
        width: root.width
        wrapMode: Text.Wrap
        text: root.session.solutionText
        textFormat: Text.PlainText
        font: DS.Font.make(true, 700, 15)
        color: DS.Palette.textPrimary
    }
}
