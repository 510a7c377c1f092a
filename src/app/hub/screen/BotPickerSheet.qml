import QtQuick
import Tolvera.App
import Tolvera.Common
import Tolvera.Design as DS

// The bot picker over the play hub; start and cancel both close it. Each opening starts from the
// level last played: a level only tapped is not kept.
DS.ModalCard {
    id: root

    signal started(var choice)
    signal cancelled()

    objectName: "botPickerSheet"
    cardWidth: 560
    dismissable: true
    onDismissRequested: root.cancelled()
    onOpenChanged: if (open) picker.picker.reset()

    BotPickerView {
        id: picker
        width: parent.width
        availableHeight: root.height - 2 * 16 - 2 * 22
        showsHeader: true
        onStarted: choice => root.started(choice)
        onCancelled: root.cancelled()
    }
}
