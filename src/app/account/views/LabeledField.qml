import QtQuick
import QtQuick.Controls.Basic
import Tolvera.App
import Tolvera.Common
import Tolvera.Design as DS

// A caption above a plain text field on the secondary surface.
Column {
    id: root

    property string label
    property string placeholder
    property alias text: field.text
    property alias field: field
    property bool secret: false
    // A fixed text before what is typed ("@" before a user name), not part of the value.
    property string prefix
    signal submitted()
    signal edited(string text)

    spacing: 5

    Text {
        Accessible.ignored: true
        text: root.label
        font: DS.Font.make(false, 600, 12)
        color: DS.Palette.textSecondary
    }
    Rectangle {
        width: root.width
        height: 40
        radius: DS.Radius.small
        color: DS.Palette.surfaceSecondary
        Text {
            id: prefixText
            objectName: root.objectName + "Prefix"
            visible: root.prefix.length > 0
            x: 10
            anchors.verticalCenter: parent.verticalCenter
            text: root.prefix
            textFormat: Text.PlainText
            Accessible.ignored: true
            font: DS.Font.bodyEmphasis
            color: DS.Palette.textSecondary
        }
        TextField {
            id: field
            objectName: root.objectName + "Input"
            anchors.fill: parent
            leftPadding: prefixText.visible ? prefixText.x + prefixText.width + 6 : 10
            rightPadding: 10
            placeholderText: root.placeholder
            // The caption names the field; the placeholder only describes it.
            Accessible.name: root.label
            Accessible.description: root.placeholder
            placeholderTextColor: DS.Palette.textSecondary
            color: DS.Palette.textPrimary
            font: DS.Font.body
            echoMode: root.secret ? TextInput.Password : TextInput.Normal
            background: null
            onTextEdited: root.edited(text)
            onAccepted: root.submitted()
        }
    }
}
