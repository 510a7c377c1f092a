import QtQuick
import Tolvera.App
import Tolvera.Common
import Tolvera.Design as DS

// The bot picker over the play hub; start and cancel both close it. Each opening starts from the
// level last played: a level only tapped is not kept.
ModalCard {
    id: root

    signal started(var choice)
    signal cancelled()

    objectName: "botPickerSheet"
    cardWidth: 560
    dismissable: true
    onDismissRequested: root.cancelled()
    onOpenChanged: if (open) picker.picker.reset()

    // Wider and taller than the picker by the keyboard ring's reach, so its clip cuts no ring.
    Flickable {
        id: scroller
        readonly property real ringRoom: 6
        x: -ringRoom
        width: parent.width + 2 * ringRoom
        height: Math.min(picker.implicitHeight + 2 * ringRoom, root.height - 2 * 16 - 2 * 22)
        contentWidth: width
        contentHeight: picker.implicitHeight + 2 * ringRoom
        boundsBehavior: Flickable.StopAtBounds
        clip: true
        BotPickerView {
            id: picker
            x: scroller.ringRoom
            y: scroller.ringRoom
            width: parent.width - 2 * scroller.ringRoom
            showsHeader: true
            onStarted: choice => root.started(choice)
            onCancelled: root.cancelled()
        }
    }
}
