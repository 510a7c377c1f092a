import QtQuick
import Tolvera.Common
import Tolvera.DesignNative as DS
import "." as DS

// The connection as a page that needs the server shows it: a spinner while connecting, and after
// a failure its reason with "Qayta urinish", also while the client keeps trying. `notice` is the
// map the page's controller gives ({kind, title, reason, busy, retry}); the texts come translated.
Rectangle {
    id: root

    property var notice: ({})
    readonly property string kind: notice && notice.kind ? notice.kind : "none"
    readonly property bool failed: kind === "failed"
    readonly property color tint: failed ? DS.Palette.danger : DS.Palette.accent
    signal retry()

    objectName: "connectionNote"
    visible: kind !== "none"
    implicitWidth: 320
    implicitHeight: visible ? column.implicitHeight + 24 : 0
    radius: DS.Radius.medium
    color: Qt.rgba(tint.r, tint.g, tint.b, 0.12)

    Accessible.role: Accessible.AlertMessage
    Accessible.name: title.text + (reason.text.length > 0 ? ". " + reason.text : "")

    DS.ChessLoader {
        id: loader
        x: 12
        y: 12
        size: 16
        tint: DS.Palette.accent
        visible: root.notice.busy === true
        running: visible
    }
    DS.Icon {
        x: 12
        y: 12
        visible: !loader.visible
        name: "exclamationmark.triangle.fill"
        size: 16
        color: root.tint
    }
    Column {
        id: column
        x: 38
        y: 12
        width: root.width - x - 12
        spacing: 6
        Text {
            id: title
            objectName: "connectionTitle"
            width: parent.width
            text: root.notice.title || ""
            textFormat: Text.PlainText
            font: DS.Font.bodyEmphasis
            color: DS.Palette.textPrimary
            wrapMode: Text.Wrap
        }
        Text {
            id: reason
            objectName: "connectionReason"
            visible: text.length > 0
            width: parent.width
            text: root.notice.reason || ""
            textFormat: Text.PlainText
            font: DS.Font.caption
            color: DS.Palette.textSecondary
            wrapMode: Text.Wrap
        }
        DS.SecondaryButton {
            objectName: "connectionRetry"
            visible: root.notice.retry === true
            iconName: "arrow.clockwise"
            text: Lang.translate("Qayta urinish")
            onClicked: root.retry()
        }
    }
}
