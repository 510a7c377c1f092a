import QtQuick
import Tolvera.App
import Tolvera.Common
import Tolvera.Design as DS

// The bot picker over the play hub; start and cancel both close it. Each opening starts from the
// level last played: a level only tapped is not kept.
DS.ModalCard {
    id: root

    // The picker view: its picker model, started(choice) and cancelled().
    property Component picker
    signal started(var choice)
    signal cancelled()

    objectName: "botPickerSheet"
    cardWidth: 560
    dismissable: true
    onDismissRequested: root.cancelled()
    onOpenChanged: if (open && view.item) view.item.picker.reset()

    Loader {
        id: view
        width: parent.width
        sourceComponent: root.picker
        onLoaded: {
            item.availableHeight = Qt.binding(() => root.height - 2 * 16 - 2 * 22)
            item.showsHeader = true
        }
    }
    Connections {
        target: view.item
        function onStarted(choice) { root.started(choice) }
        function onCancelled() { root.cancelled() }
    }
}
