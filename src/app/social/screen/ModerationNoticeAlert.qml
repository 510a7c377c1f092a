import QtQuick
import Tolvera.App
import Tolvera.Common
import Tolvera.Design as DS

// The client's moderation notice (report sent, player blocked, failure) as an alert; closing it
// clears the notice for every screen.
DS.AlertBox {
    id: root

    required property QtObject client

    objectName: "moderationNotice"
    open: notice.shown
    title: { Lang.revision; return notice.title }
    message: { Lang.revision; return notice.message }
    buttons: [ { text: "OK", role: "cancel", action: () => notice.dismiss() } ]
    onDismissed: notice.dismiss()

    ModerationNoticeController {
        id: notice
        client: root.client
    }
}
