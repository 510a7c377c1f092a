import QtQuick
import Tolvera.App
import Tolvera.Common
import Tolvera.Design as DS

// Choosing or changing the user name friends find the player by. The required mode has no cancel
// and offers signing out; the sheet is done once the account has the name.
Column {
    id: root

    required property QtObject client
    property bool required: false
    // Inside the shell's required sheet, which has its own title and sign-out button.
    property bool embedded: false
    readonly property alias controller: sheet
    signal done()

    objectName: "usernameSheetBody"
    spacing: 14

    UsernameSheetController {
        id: sheet
        client: root.client
        required: root.required
        onDone: root.done()
    }
    Component.onCompleted: sheet.didAppear()

    Item {
        visible: !root.embedded
        width: root.width
        height: Math.max(heading.implicitHeight, cancel.visible ? cancel.height : 0)
        Text {
            id: heading
            anchors.left: parent.left
            anchors.right: cancel.visible ? cancel.left : parent.right
            anchors.verticalCenter: parent.verticalCenter
            text: "Username"
            font: DS.Font.title
            color: DS.Palette.textPrimary
        }
        DS.SecondaryButton {
            id: cancel
            objectName: "usernameCancel"
            visible: !root.required
            anchors.right: parent.right
            width: 130
            text: Lang.translate("Bekor qilish")
            onClicked: sheet.cancel()
        }
    }
    Text {
        width: root.width
        text: { Lang.revision; return sheet.explanation }
        font: DS.Font.body
        color: DS.Palette.textSecondary
        wrapMode: Text.Wrap
    }
    UsernameField {
        objectName: "usernameSheetField"
        width: root.width
        prompt: { Lang.revision; return sheet.prompt }
        text: sheet.username
        onTextChanged: sheet.username = text
        onSubmitted: sheet.save()
    }
    Text {
        width: root.width
        text: { Lang.revision; return sheet.ruleText }
        font: DS.Font.caption
        color: DS.Palette.textSecondary
        wrapMode: Text.Wrap
    }
    FriendNote {
        objectName: "usernameError"
        width: root.width
        visible: text.length > 0
        isError: true
        text: sheet.errorText
    }
    DS.PrimaryButton {
        objectName: "usernameSave"
        width: root.width
        enabled: sheet.canSave
        text: sheet.isSaving ? "" : Lang.translate("Saqlash")
        iconName: sheet.isSaving ? "" : "checkmark.circle.fill"
        onClicked: sheet.save()
        DS.ChessLoader {
            anchors.centerIn: parent
            visible: sheet.isSaving
            size: 16
        }
    }
    DS.SecondaryButton {
        objectName: "usernameSignOut"
        visible: root.required && !root.embedded
        width: root.width
        iconName: "rectangle.portrait.and.arrow.right"
        text: Lang.translate("Hisobdan chiqish")
        onClicked: sheet.signOut()
    }
}
