import QtQuick
import Tolvera.Design as DS

// A row of the explorer's list, the whole row pressable. A book move: the numbered move in a grey
// badge, the opening it leads to, the count of lines and a chevron. A search result (opening set):
// the ECO code in a green badge beside the name, the book's moves below.
DS.PressScaleButton {
    id: root

    property string badge
    property string title
    property string subtitle
    property bool dimTitle: false
    property string trailing
    property bool opening: false

    height: opening ? result.implicitHeight + 18 : Math.max(moveBadge.height, moveTitle.implicitHeight) + 20
    // Read as the row reads: badge, title, second line, count.
    Accessible.name: [badge, title, subtitle, trailing].filter(part => part.length > 0).join(", ")
    background: Rectangle {
        color: root.pressed ? DS.Palette.surfaceSecondary : "transparent"
        Rectangle {
            anchors.bottom: parent.bottom
            width: parent.width
            height: 1
            color: DS.Palette.hairline
            opacity: 0.6
        }
    }
    contentItem: Item {
        // A book move.
        Rectangle {
            id: moveBadge
            visible: !root.opening
            x: 14
            anchors.verticalCenter: parent.verticalCenter
            width: moveText.implicitWidth + 16
            height: moveText.implicitHeight + 8
            radius: 6
            color: DS.Palette.surfaceSecondary
            Text {
                id: moveText
                anchors.centerIn: parent
                text: root.badge
                textFormat: Text.PlainText
                font.family: "monospace"
                font.pixelSize: 13
                font.weight: Font.Bold
                color: DS.Palette.textPrimary
            }
        }
        Text {
            id: moveTitle
            visible: !root.opening
            anchors { left: moveBadge.right; leftMargin: 12; right: count.left; rightMargin: 12; verticalCenter: parent.verticalCenter }
            text: root.title
            textFormat: Text.PlainText
            font: DS.Font.make(false, root.dimTitle ? 400 : 500, 13)
            color: root.dimTitle ? DS.Palette.textSecondary : DS.Palette.textPrimary
            elide: Text.ElideRight
            maximumLineCount: 1
        }
        Text {
            id: count
            visible: !root.opening
            anchors { right: chevron.left; rightMargin: 12; verticalCenter: parent.verticalCenter }
            text: root.trailing
            font: DS.Font.make(false, 500, 11)
            color: DS.Palette.textSecondary
        }
        DS.Icon {
            id: chevron
            visible: !root.opening
            anchors { right: parent.right; rightMargin: 14; verticalCenter: parent.verticalCenter }
            name: "chevron.right"
            size: 11
            color: DS.Palette.textSecondary
            opacity: 0.6
        }

        // A search result.
        Column {
            id: result
            visible: root.opening
            x: 14
            width: parent.width - 28
            anchors.verticalCenter: parent.verticalCenter
            spacing: 3
            Row {
                width: parent.width
                spacing: 8
                Rectangle {
                    id: ecoBadge
                    anchors.verticalCenter: parent.verticalCenter
                    width: ecoText.implicitWidth + 12
                    height: ecoText.implicitHeight + 4
                    radius: 4
                    color: Qt.rgba(DS.Palette.accent.r, DS.Palette.accent.g, DS.Palette.accent.b, 0.18)
                    Text {
                        id: ecoText
                        anchors.centerIn: parent
                        text: root.badge
                        textFormat: Text.PlainText
                        font: DS.Font.make(true, 900, 11)
                        color: DS.Palette.accent
                    }
                }
                Text {
                    width: parent.width - ecoBadge.width - parent.spacing
                    anchors.verticalCenter: parent.verticalCenter
                    text: root.title
                    textFormat: Text.PlainText
                    font: DS.Font.make(false, 600, 13)
                    color: DS.Palette.textPrimary
                    elide: Text.ElideRight
                    maximumLineCount: 1
                }
            }
            Text {
                width: parent.width
                text: root.subtitle
                textFormat: Text.PlainText
                font.family: "monospace"
                font.pixelSize: 11
                color: DS.Palette.textSecondary
                elide: Text.ElideRight
                maximumLineCount: 1
            }
        }
    }
}
