import QtQuick
import Tolvera.Common
import Tolvera.DesignNative as DS
import "." as DS

// One count of the result card: the classification's badge and number over its name, in its
// colour. Brilliant and great tiles swing between two looks while `glow` pulses.
Item {
    id: root

    required property string classification
    required property int count
    required property bool isAnimated
    property bool isReviewing: false
    // 0 to 1: how far the pulse has swung; only animated tiles follow it.
    property real glow: 0

    readonly property var style: (Lang.revision, DS.ClassificationStyles.of(classification))
    readonly property color tint: style.color !== undefined ? style.color : DS.Palette.accent
    readonly property real lit: isAnimated ? glow : 0

    objectName: "resultTile-" + classification
    // Read as one: the class and its count, or that the count is still being worked out.
    Accessible.role: Accessible.StaticText
    Accessible.name: tileTitle.text + ": " + (isReviewing ? Lang.translate("Yuklanmoqda") : String(count))
    implicitWidth: titleFloor.advanceWidth + 8 + 4
    implicitHeight: 56

    function tinted(alpha) { return Qt.rgba(tint.r, tint.g, tint.b, alpha) }

    Rectangle {
        anchors.fill: parent
        radius: DS.Radius.small
        color: root.isAnimated ? root.tinted(0.08 + 0.08 * root.lit) : DS.Palette.surfaceSecondary
        border.width: root.isAnimated ? 1.5 : 1
        border.color: root.isAnimated ? root.tinted(0.35 + 0.4 * root.lit) : DS.Palette.hairline
    }

    Column {
        anchors.centerIn: parent
        width: parent.width - 8
        spacing: 4

        Row {
            anchors.horizontalCenter: parent.horizontalCenter
            spacing: 6
            height: 22

            Item {
                width: 20
                height: 20
                anchors.verticalCenter: parent.verticalCenter
                scale: 1 + 0.12 * root.lit
                DS.Shadow {
                    visible: root.isAnimated
                    anchors.fill: parent
                    cornerRadius: width / 2
                    // One shadow picture, faded: a blur that changed every frame would draw a new one each time.
                    color: root.tint
                    opacity: 0.2 + 0.6 * root.lit
                    blur: 4
                }
                DS.ClassificationBadge {
                    objectName: "tileBadge"
                    anchors.fill: parent
                    classification: root.classification
                    size: 20
                }
            }
            DS.ChessLoader {
                visible: root.isReviewing
                Accessible.ignored: true
                size: 14
                anchors.verticalCenter: parent.verticalCenter
            }
            Text {
                objectName: "tileCount"
                visible: !root.isReviewing
                Accessible.ignored: true
                anchors.verticalCenter: parent.verticalCenter
                text: root.count
                font: DS.Font.make(true, 900, 16)
                color: DS.Palette.textPrimary
                scale: visible ? 1 : 0
                Behavior on scale { enabled: !DS.Motion.reduced; NumberAnimation { duration: 200; easing.type: Easing.OutBack } }
            }
        }
        // The tile's least width: its title whole at the least size.
        TextMetrics { id: titleFloor; font: DS.Font.make(true, 700, 9); text: tileTitle.text }
        Text {
            id: tileTitle
            objectName: "tileTitle"
            Accessible.ignored: true
            width: parent.width
            horizontalAlignment: Text.AlignHCenter
            text: root.style.title !== undefined ? root.style.title : ""
            font: DS.Font.make(true, 700, 11.5)
            fontSizeMode: Text.HorizontalFit
            minimumPixelSize: 9
            elide: Text.ElideRight
            maximumLineCount: 1
            color: root.tint
        }
    }
}
