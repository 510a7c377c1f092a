import QtQuick
import Tolvera.DesignNative as DS
import "." as DS

// A button's content: an optional symbol before a one-line title that shrinks, then elides, to
// fit the button.
Item {
    id: root

    property string text
    property string iconName
    property color color
    property font font
    property real availableWidth: width

    Row {
        anchors.centerIn: parent
        spacing: 6
        DS.Icon {
            visible: root.iconName.length > 0
            name: root.iconName
            color: root.color
            size: 15
            anchors.verticalCenter: parent.verticalCenter
        }
        Text {
            // Without a title the symbol stands centred alone.
            visible: root.text.length > 0
            anchors.verticalCenter: parent.verticalCenter
            width: Math.min(implicitWidth, root.availableWidth - (root.iconName.length > 0 ? 21 : 0))
            text: root.text
            color: root.color
            font: root.font
            fontSizeMode: Text.HorizontalFit
            minimumPixelSize: 10
            horizontalAlignment: Text.AlignHCenter
            // A title shrunk to fit keeps its line's full height: drawn in the middle of it.
            verticalAlignment: Text.AlignVCenter
            elide: Text.ElideRight
            maximumLineCount: 1
        }
    }
}
