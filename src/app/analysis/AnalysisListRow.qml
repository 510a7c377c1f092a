import QtQuick
import Tolvera.Design as DS

// A row of the explorer's list: a badge (move or ECO code), a title with an optional second line
// and a trailing count; the whole row is pressable.
DS.PressScaleButton {
    id: root

    property string badge
    property string title
    property string subtitle
    property bool dimTitle: false
    property string trailing

    height: Math.max(48, texts.implicitHeight + 20)
    // Read as the row reads: badge, title, second line, count.
    Accessible.name: [badge, title, subtitle, trailing].filter(part => part.length > 0).join(", ")
    background: Rectangle {
        color: root.pressed ? DS.Palette.surfaceSecondary : "transparent"
        Rectangle { anchors.bottom: parent.bottom; width: parent.width; height: 1; color: DS.Palette.hairline }
    }
    contentItem: Item {
        Rectangle {
            id: badgeBox
            x: 14
            anchors.verticalCenter: parent.verticalCenter
            width: Math.max(56, badgeText.implicitWidth + 14)
            height: badgeText.implicitHeight + 8
            radius: 6
            color: Qt.rgba(DS.Palette.accent.r, DS.Palette.accent.g, DS.Palette.accent.b, 0.18)
            Text {
                id: badgeText
                anchors.centerIn: parent
                text: root.badge
                textFormat: Text.PlainText
                font: DS.Font.badge
                color: DS.Palette.accent
            }
        }
        Column {
            id: texts
            anchors { left: badgeBox.right; leftMargin: 10; right: trailingText.left; rightMargin: 10; verticalCenter: parent.verticalCenter }
            spacing: 1
            Text {
                width: parent.width
                text: root.title
                textFormat: Text.PlainText
                font: DS.Font.body
                color: root.dimTitle ? DS.Palette.textSecondary : DS.Palette.textPrimary
                elide: Text.ElideRight
            }
            Text {
                visible: root.subtitle.length > 0
                width: parent.width
                text: root.subtitle
                textFormat: Text.PlainText
                font: DS.Font.caption
                color: DS.Palette.textSecondary
                elide: Text.ElideRight
            }
        }
        Text {
            id: trailingText
            anchors { right: parent.right; rightMargin: 14; verticalCenter: parent.verticalCenter }
            text: root.trailing
            font: DS.Font.caption
            color: DS.Palette.textSecondary
        }
    }
}
