import QtQuick
import Tolvera.App
import Tolvera.Common
import Tolvera.Design as DS

// The country sheet, then the user-name sheet, for a signed-in account that lacks them. Neither
// can be dismissed; each closes when the account has what it asks for. A refused request shows
// its error in place, and signing out is always offered, so a sheet never traps the player.
Item {
    id: root
    objectName: "requiredSheets"

    required property AppShell shell
    // A refusal is the answer to a country sent from here: nothing is shown before one is.
    property bool countrySent: false
    // The pickers of the sign-in and friends features are plugged in here.
    property Component countryPicker: Component {
        CountryPicker {
            isRequired: true
            onPicked: code => {
                root.countrySent = true
                root.shell.online.setCountry(code)
            }
        }
    }
    property Component usernamePicker: null

    DS.ModalCard {
        objectName: "countrySheet"
        anchors.fill: parent
        open: root.shell.needsCountry
        SheetBody {
            title: Lang.translate("Mamlakat")
            picker: root.countryPicker
            shell: root.shell
            showsError: root.countrySent
        }
    }
    DS.ModalCard {
        objectName: "usernameSheet"
        anchors.fill: parent
        open: root.shell.needsUsername
        SheetBody {
            title: Lang.translate("Foydalanuvchi nomi")
            picker: root.usernamePicker
            shell: root.shell
        }
    }

    component SheetBody: Column {
        id: body
        required property string title
        required property var picker
        required property AppShell shell
        property bool showsError: true
        width: parent ? parent.width : 0
        spacing: 14

        Text {
            width: parent.width
            text: body.title
            font: DS.Font.title
            color: DS.Palette.textPrimary
            wrapMode: Text.Wrap
        }
        Loader {
            width: parent.width
            active: body.picker !== null
            sourceComponent: body.picker
        }
        Text {
            objectName: "sheetError"
            width: parent.width
            visible: body.showsError && text.length > 0
            text: body.shell.online.accountError
            textFormat: Text.PlainText
            font: DS.Font.caption
            color: DS.Palette.danger
            wrapMode: Text.Wrap
        }
        DS.DestructiveButton {
            objectName: "sheetSignOut"
            width: parent.width
            text: Lang.translate("Hisobdan chiqish")
            onClicked: body.shell.online.signOut()
        }
    }
}
