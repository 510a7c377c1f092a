import QtQuick
import Tolvera.App
import Tolvera.Common
import Tolvera.Design as DS

// Friend requests that wait for an answer; a request leaves with the server's next list.
DS.Card {
    id: root

    required property QtObject client

    objectName: "incomingRequestsCard"
    IncomingRequestsController {
        id: requests
        client: root.client
    }

    Column {
        width: parent.width
        spacing: 12
        DS.CardHeader {
            width: parent.width
            title: Lang.translate("Kelgan takliflar")
            subtitle: { Lang.revision; return requests.subtitle }
        }
        Repeater {
            model: requests.rows
            delegate: FriendRow {
                required property var modelData
                width: parent.width
                user: modelData
                actionSpacing: 12
                RowIconButton {
                    objectName: "accept-" + modelData.username
                    iconName: "checkmark"
                    label: Lang.translate("Qabul qilish")
                    tint: DS.Palette.success
                    onClicked: requests.respond(modelData.username, true)
                }
                RowIconButton {
                    objectName: "reject-" + modelData.username
                    iconName: "xmark"
                    label: Lang.translate("Rad etish")
                    tint: DS.Palette.danger
                    onClicked: requests.respond(modelData.username, false)
                }
            }
        }
    }
}
