import QtQuick
import Tolvera.App
import Tolvera.Common
import Tolvera.Design as DS

// The invitation, friend-request and declined-invitation alerts, over any screen.
Item {
    id: root

    required property AppShell shell
    readonly property OnlineState online: shell.online
    readonly property var request: shell.pendingFriendRequest

    // One alert at a time: the one up stays until it is answered, then the next one wanted, in
    // this order, takes its turn.
    readonly property var wanted: [
        root.online.incomingInvite !== undefined && root.online.incomingInvite !== null,
        !!root.request,
        root.online.declinedBy.length > 0
    ]
    property int showing: -1
    onWantedChanged: {
        if (showing < 0 || !wanted[showing])
            showing = wanted.indexOf(true)
    }
    Component.onCompleted: showing = wanted.indexOf(true)

    DS.AlertBox {
        objectName: "inviteAlert"
        anchors.fill: parent
        open: root.showing === 0
        title: Lang.translate("{0} sizni o'ynashga taklif qilyapti", [root.shell.inviteTitle])
        message: Lang.translate("Vaqt nazorati: {0}", [root.shell.inviteMessage])
        buttons: [
            { text: Lang.translate("Qabul qilish"), role: "default", action: () => root.online.acceptInvite() },
            { text: Lang.translate("Rad etish"), role: "cancel", action: () => root.online.declineInvite() }
        ]
        onDismissed: root.online.declineInvite()
    }
    DS.AlertBox {
        objectName: "friendAlert"
        anchors.fill: parent
        open: root.showing === 1
        title: root.request ? Lang.translate("{0} sizni do'stlikka taklif qilyapti", [root.request.displayName]) : ""
        message: root.request ? Lang.translate("@{0} · Qabul qilsangiz, ikkalangiz bir-biringizning do'stlar ro'yxatida paydo bo'lasiz.", [root.request.username]) : ""
        // Every way out puts the sender off for this window, so the alert is not raised again
        // before the server's list catches up.
        function answer(accept) {
            const username = root.request.username
            root.shell.postponeFriendRequest()
            if (accept !== undefined) root.online.respondToFriendRequest(username, accept)
        }
        buttons: [
            { text: Lang.translate("Qabul qilish"), role: "default", action: () => answer(true) },
            { text: Lang.translate("Rad etish"), role: "destructive", action: () => answer(false) },
            { text: Lang.translate("Keyinroq"), role: "cancel", action: () => answer(undefined) }
        ]
        onDismissed: answer(undefined)
    }
    DS.AlertBox {
        objectName: "declinedAlert"
        anchors.fill: parent
        open: root.showing === 2
        title: Lang.translate("{0} taklifni rad etdi.", [root.online.declinedBy])
        buttons: [ { text: "OK", role: "cancel", action: () => root.online.clearDeclinedBy() } ]
        onDismissed: root.online.clearDeclinedBy()
    }
}
