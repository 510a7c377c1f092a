import QtQuick
import Tolvera.App
import Tolvera.Common
import Tolvera.Design as DS

// The run of active days and this week's days, Monday first, today marked.
DS.Card {
    id: root

    required property HomeScreenModel model

    objectName: "streakCard"
    implicitHeight: column.implicitHeight + 2 * padding

    Column {
        id: column
        width: root.width - 2 * root.padding
        spacing: 12
        Row {
            width: parent.width
            spacing: 10
            DS.Icon {
                anchors.verticalCenter: parent.verticalCenter
                name: "flame.fill"
                size: 24
                color: root.model.streak >= 1 ? DS.Palette.orange : DS.Palette.textSecondary
            }
            Column {
                width: parent.width - 34
                Text {
                    objectName: "streakTitle"
                    width: parent.width
                    text: root.model.controller.streakTitle
                    font: DS.Font.headline
                    color: DS.Palette.textPrimary
                    elide: Text.ElideRight
                }
                Text {
                    width: parent.width
                    text: Lang.translate("Har kuni kamida bitta masala yeching")
                    font: DS.Font.caption
                    color: DS.Palette.textSecondary
                    wrapMode: Text.Wrap
                }
            }
        }
        Row {
            id: days
            width: parent.width
            Repeater {
                model: root.model.weekdayLabels
                Column {
                    id: day
                    required property string modelData
                    required property int index
                    readonly property bool active: root.model.weekDays[index] === true
                    readonly property bool today: index === root.model.todayIndex
                    objectName: "weekDay-" + index
                    width: days.width / 7
                    spacing: 6
                    Rectangle {
                        anchors.horizontalCenter: parent.horizontalCenter
                        width: 26
                        height: 26
                        radius: 13
                        color: day.active ? DS.Palette.orange : DS.Palette.surfaceSecondary
                        border.width: day.today && !day.active ? 1.5 : 0
                        border.color: Qt.rgba(DS.Palette.orange.r, DS.Palette.orange.g, DS.Palette.orange.b, 0.6)
                        DS.Icon { anchors.centerIn: parent; visible: day.active; name: "checkmark"; size: 12; color: "white" }
                    }
                    Text {
                        anchors.horizontalCenter: parent.horizontalCenter
                        text: day.modelData
                        font: DS.Font.make(false, day.today ? 700 : 500, 12)
                        color: day.today ? DS.Palette.textPrimary : DS.Palette.textSecondary
                    }
                }
            }
        }
    }
}
