import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Dialogs
import Tolvera.App
import Tolvera.Common
import Tolvera.Design as DS

// The profile editor: the display name and the avatar (pick, crop, remove), saved in one request;
// it closes itself when the server took the save. Cropping replaces the form until it ends.
Column {
    id: root

    readonly property ProfileEditController editor: AccountViews.newProfileEditor(root)
    signal done()

    spacing: 18
    // Non-empty: the typed name survives this sheet (a layout switch builds another one).
    property string draftKey
    Component.onCompleted: {
        editor.appeared()
        if (draftKey.length > 0)
            editor.keepDraft(draftKey)
    }

    Connections {
        target: root.editor
        function onDismissRequested() { root.done() }
    }

    Item {
        width: root.width
        height: 36
        visible: !root.editor.cropping
        Text {
            anchors.left: parent.left
            anchors.right: close.left
            anchors.rightMargin: 10
            anchors.verticalCenter: parent.verticalCenter
            text: Lang.translate("Profilni tahrirlash")
            font: DS.Font.title
            fontSizeMode: Text.HorizontalFit
            minimumPixelSize: 15
            elide: Text.ElideRight
            color: DS.Palette.textPrimary
        }
        DS.SecondaryButton {
            id: close
            objectName: "profileClose"
            anchors.right: parent.right
            implicitWidth: 100
            height: 36
            text: Lang.translate("Yopish")
            onClicked: root.done()
        }
    }

    AvatarCropView {
        objectName: "cropView"
        visible: root.editor.cropping
        width: root.width
        editor: root.editor
    }

    Column {
        objectName: "profileForm"
        visible: !root.editor.cropping && root.editor.accountName.length > 0
        width: root.width
        spacing: 18

        AccountAvatar {
            objectName: "profilePreview"
            anchors.horizontalCenter: parent.horizontalCenter
            size: 96
            displayName: root.editor.accountName
            avatar: root.editor.shownAvatar
        }
        DS.SecondaryButton {
            objectName: "pickPicture"
            iconName: "photo.on.rectangle"
            width: parent.width
            text: Lang.translate("Rasm tanlash")
            onClicked: pictureDialog.open()
        }
        DS.DestructiveButton {
            objectName: "removePicture"
            iconName: "trash"
            visible: root.editor.shownAvatar.length > 0
            width: parent.width
            text: Lang.translate("Rasmni olib tashlash")
            onClicked: root.editor.removeAvatar()
        }
        LabeledField {
            objectName: "profileName"
            width: parent.width
            label: Lang.translate("Ism")
            placeholder: Lang.translate("Ismingiz")
            text: root.editor.name
            onEdited: text => {
                root.editor.name = text
                // A cut name shows as cut at once.
                if (field.text !== root.editor.name)
                    field.text = root.editor.name
            }
        }
        Text {
            objectName: "profileError"
            width: parent.width
            visible: text.length > 0
            text: root.editor.errorText
            textFormat: Text.PlainText
            font: DS.Font.caption
            color: DS.Palette.danger
            wrapMode: Text.Wrap
        }
        DS.PrimaryButton {
            objectName: "saveProfile"
            width: parent.width
            large: true
            iconName: root.editor.waiting ? "" : "checkmark"
            text: root.editor.waiting ? "" : Lang.translate("Saqlash")
            enabled: root.editor.canSave
            opacity: enabled || root.editor.waiting ? 1 : 0.5
            onClicked: root.editor.save()
            DS.ChessLoader {
                visible: root.editor.waiting
                anchors.centerIn: parent
                size: 20
                tint: DS.Palette.forest
            }
        }
    }

    FileDialog {
        id: pictureDialog
        objectName: "pictureDialog"
        title: Lang.translate("Rasm tanlash")
        nameFilters: [Lang.translate("Rasmlar") + " (*.jpg *.jpeg *.png *.webp)"]
        onAccepted: root.editor.pickFile(AccountViews.localPath(selectedFile))
    }
}
