import QtQuick
import QtQuick.Controls.Basic
import Tolvera.App
import Tolvera.Common
import Tolvera.Design as DS

// Framing the picked picture: drag to move, pinch or slide to zoom; the frame is always covered.
// "Kesish" cuts the square the frame shows, "Bekor qilish" keeps the avatar as it was.
Column {
    id: root

    required property ProfileEditController editor
    readonly property AvatarCropState crop: editor.cropState
    readonly property real frame: crop ? crop.frame : 280

    spacing: 18

    Text {
        anchors.horizontalCenter: parent.horizontalCenter
        text: Lang.translate("Rasmni suring va kattalashtiring")
        font: DS.Font.headline
        color: DS.Palette.textPrimary
    }

    Rectangle {
        id: area
        objectName: "cropArea"
        anchors.horizontalCenter: parent.horizontalCenter
        width: root.frame
        height: root.frame
        color: "black"
        clip: true

        AvatarPictureItem {
            id: picture
            image: root.editor.cropImage
            readonly property real base: pixelSize.width > 0 && pixelSize.height > 0
                                         ? root.frame / Math.min(pixelSize.width, pixelSize.height) : 0
            readonly property real zoom: root.crop ? root.crop.zoom : 1
            width: pixelSize.width * base * zoom
            height: pixelSize.height * base * zoom
            x: (root.frame - width) / 2 + (root.crop ? root.crop.offset.x : 0)
            y: (root.frame - height) / 2 + (root.crop ? root.crop.offset.y : 0)
        }
        // The sheet's surface over the square's corners: the picture shows inside the rounded frame.
        Rectangle {
            anchors.fill: parent
            anchors.margins: -20
            radius: 44
            color: "transparent"
            border.width: 20
            border.color: DS.Palette.surface
        }
        Rectangle {
            anchors.fill: parent
            radius: 24
            color: "transparent"
            border.width: 3
            border.color: "white"
        }
        DragHandler {
            target: null
            dragThreshold: 10
            onTranslationChanged: if (active && root.crop) root.crop.dragChanged(translation)
            onActiveChanged: if (!active && root.crop) root.crop.dragEnded()
        }
        PinchHandler {
            target: null
            onActiveScaleChanged: if (active && root.crop) root.crop.pinchChanged(activeScale)
            onActiveChanged: if (!active && root.crop) root.crop.pinchEnded()
        }
    }

    Row {
        anchors.horizontalCenter: parent.horizontalCenter
        width: root.frame
        spacing: 10
        DS.Icon { name: "minus.magnifyingglass"; size: 18; color: DS.Palette.textSecondary; anchors.verticalCenter: parent.verticalCenter }
        Slider {
            objectName: "cropZoom"
            width: root.frame - 56
            from: 1
            to: 6
            value: root.crop ? root.crop.zoom : 1
            onMoved: if (root.crop) root.crop.sliderSet(value)
        }
        DS.Icon { name: "plus.magnifyingglass"; size: 18; color: DS.Palette.textSecondary; anchors.verticalCenter: parent.verticalCenter }
    }

    Row {
        anchors.horizontalCenter: parent.horizontalCenter
        width: root.frame
        spacing: 10
        DS.SecondaryButton {
            objectName: "cropCancel"
            width: (root.frame - 10) / 2
            text: Lang.translate("Bekor qilish")
            onClicked: root.editor.cancelCrop()
        }
        DS.PrimaryButton {
            objectName: "cropCut"
            width: (root.frame - 10) / 2
            text: Lang.translate("Kesish")
            onClicked: root.editor.cut()
        }
    }
}
