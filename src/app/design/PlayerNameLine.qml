import QtQuick
import Tolvera.Design as DS

// A player's name with the marks beside it (rating, flag, badges), on a line of `room` points.
// Where the name would be cut beside its rating, the rating goes below (the owner shows it there
// while `ratingBelow`); a name still too long shrinks to 12 px before it is cut.
Row {
    id: root

    property string name
    property string nameObjectName
    property real room
    // The mark that moves below first; it hides itself while `ratingBelow`.
    property Item ratingMark: null

    // What the marks other than the rating take, with their spacing.
    readonly property real marksWidth: {
        let total = 0
        for (let i = 0; i < children.length; ++i) {
            const mark = children[i]
            if (mark !== nameText && mark !== root.ratingMark && mark.visible)
                total += mark.width + spacing
        }
        return total
    }
    readonly property real ratingWidth: ratingMark && ratingMark.text.length > 0 ? ratingMark.implicitWidth + spacing : 0
    readonly property bool ratingBelow: ratingWidth > 0 && nameMetrics.advanceWidth + ratingWidth + marksWidth > room
    readonly property real nameRoom: Math.max(40, room - marksWidth - (ratingBelow ? 0 : ratingWidth))

    spacing: 6

    TextMetrics { id: nameMetrics; font: DS.Font.bodyEmphasis; text: root.name }
    Text {
        id: nameText
        objectName: root.nameObjectName
        anchors.verticalCenter: parent.verticalCenter
        // Measured at its full size: the width of a text that fits by shrinking would follow the
        // shrunken font down.
        width: Math.min(Math.ceil(nameMetrics.advanceWidth) + 1, root.nameRoom)
        text: root.name
        textFormat: Text.PlainText
        fontSizeMode: Text.HorizontalFit
        minimumPixelSize: 12
        elide: Text.ElideRight
        font: DS.Font.bodyEmphasis
        color: DS.Palette.textPrimary
    }
}
