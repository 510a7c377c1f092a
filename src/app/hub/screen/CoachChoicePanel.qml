import QtQuick
import QtQuick.Controls.Basic
import Tolvera.App
import Tolvera.Board
import Tolvera.Common
import Tolvera.Design as DS

// A game with the coach: a tier, a precise level from the list, the colour, and the start.
Column {
    id: root

    required property QtObject panel
    signal back()

    // The height the panel may take in view, 0 for no bound.
    property real viewHeight: 0
    // The header, the start button and the gaps between them, which never scroll.
    readonly property real fixedHeight: header.height + 4 + start.height + 3 * spacing

    objectName: "coachChoicePanel"
    spacing: 14
    Keys.onEscapePressed: root.back()

    DS.PanelHeader {
        id: header
        title: Lang.translate("Ustoz bilan")
        onBack: root.back()
    }

    // Beneath the header everything scrolls in the height the panel has, so that the start button
    // stays at its foot, as in the bot picker; taller than its content by the keyboard ring's
    // reach, so its clip cuts no ring above or below.
    Flickable {
        id: body
        readonly property real ringRoom: 6
        objectName: "coachPanelBody"
        width: parent.width
        height: root.viewHeight > 0 ? Math.min(contentHeight, Math.max(0, root.viewHeight - root.fixedHeight)) : contentHeight
        contentWidth: width
        contentHeight: bodyColumn.height + 2 * ringRoom
        boundsBehavior: Flickable.StopAtBounds
        interactive: contentHeight > height + 1
        clip: true
        ScrollBar.vertical: DS.ScrollBar {}
        Column {
            id: bodyColumn
            y: body.ringRoom
            width: body.width
            spacing: 14

            // Introduction.
            Rectangle {
                width: parent.width
                height: intro.implicitHeight + 28
                radius: 12
                color: DS.Palette.surface
                border.width: 1
                border.color: DS.Palette.hairline
                Row {
                    id: intro
                    x: 14
                    y: 14
                    width: parent.width - 28
                    spacing: 14
                    CoachAvatarView { size: 60 }
                    Column {
                        width: intro.width - 60 - intro.spacing
                        spacing: 5
                        Row {
                            spacing: 6
                            Text { text: Lang.translate("Ustoz"); font: DS.Font.headline; color: DS.Palette.textPrimary }
                            Text {
                                anchors.verticalCenter: parent.verticalCenter
                                text: Lang.translate("Grossmeyster Ustoz")
                                font: DS.Font.make(false, 700, 12)
                                color: DS.Palette.accent
                            }
                        }
                        Row {
                            width: parent.width
                            spacing: 6
                            DS.Icon { name: "quote.bubble.fill"; size: 11; color: DS.Palette.accent; y: 2 }
                            Text {
                                objectName: "coachGreeting"
                                width: parent.width - 17
                                wrapMode: Text.Wrap
                                // The straight quotes frame the greeting unless its translation brings its own.
                                text: {
                                    const greeting = Lang.translate("Assalomu alaykum! Keling, birgalikda yangi o'yin boshlaymiz.")
                                    return /^[«"“„]/.test(greeting) ? greeting : "\"" + greeting + "\""
                                }
                                font.family: DS.Font.caption.family
                                font.pixelSize: DS.Font.caption.pixelSize
                                font.italic: true
                                color: DS.Palette.textSecondary
                            }
                        }
                    }
                }
            }

            // Status: the current tier and the colour.
            Item {
                width: parent.width
                height: Math.max(tierStatus.implicitHeight, colourChoice.implicitHeight) + 2
                Column {
                    id: tierStatus
                    x: 2
                    y: 2
                    spacing: 2
                    Text { text: Lang.translate("Faol toifa"); font: DS.Font.caption; color: DS.Palette.textSecondary }
                    Row {
                        spacing: 4
                        Text {
                            objectName: "activeTier"
                            text: root.panel.selectedTierName
                            font: DS.Font.bodyEmphasis
                            color: DS.Palette.textPrimary
                        }
                        DS.Icon { name: "chevron.up"; size: 11; color: DS.Palette.accent; anchors.verticalCenter: parent.verticalCenter }
                    }
                }
                Column {
                    id: colourChoice
                    anchors.right: parent.right
                    anchors.rightMargin: 2
                    y: 2
                    spacing: 4
                    Text {
                        anchors.right: parent.right
                        text: Lang.translate("Siz qaysi rangda?")
                        font: DS.Font.make(false, 700, 12)
                        color: DS.Palette.textSecondary
                    }
                    Row {
                        anchors.right: parent.right
                        spacing: 6
                        Repeater {
                            model: [0, 1, 2]
                            DS.PressScaleButton {
                                id: swatch
                                required property int modelData
                                readonly property bool selected: root.panel.playAs === modelData
                                objectName: "playAs-" + modelData
                                width: 34
                                height: 34
                                Accessible.name: { Lang.revision; return [Lang.translate("Oq"), Lang.translate("Tasodifiy"), Lang.translate("Qora")][modelData] }
                                choiceTaken: selected
                                background: Rectangle {
                                    radius: 7
                                    // The black king needs a light square under it on a dark surface.
                                    color: swatch.modelData === 2 && DS.Palette.dark ? DS.Palette.textSecondary
                                         : swatch.selected ? DS.Palette.surfaceSecondary : DS.Palette.surface
                                    border.width: swatch.selected ? 2 : 1
                                    border.color: swatch.selected ? DS.Palette.accent : DS.Palette.hairline
                                }
                                contentItem: Item {
                                    PieceView {
                                        visible: swatch.modelData !== 1
                                        anchors.centerIn: parent
                                        width: 22
                                        height: 22
                                        pieceColor: swatch.modelData === 2 ? 1 : 0
                                        pieceKind: 5
                                        theme: BoardThemes.board("ink")
                                        pieceTheme: "classic"
                                    }
                                    Text {
                                        visible: swatch.modelData === 1
                                        anchors.centerIn: parent
                                        text: "?"
                                        font: DS.Font.make(true, 900, 15)
                                        color: DS.Palette.textPrimary
                                    }
                                }
                                onClicked: root.panel.playAs = modelData
                            }
                        }
                    }
                }
            }

            // Tiers.
            Column {
                width: parent.width
                spacing: 9
                Repeater {
                    model: root.panel.tiers
                    DS.PressScaleButton {
                        id: tierCard
                        required property var modelData
                        readonly property bool selected: root.panel.selectedTier === modelData.tier
                        objectName: "tier-" + modelData.tier
                        width: parent.width
                        height: tierText.implicitHeight + 24
                        background: Rectangle {
                            radius: 12
                            color: tierCard.selected ? DS.Palette.surfaceSecondary : DS.Palette.surface
                            border.width: tierCard.selected ? 2 : 1
                            border.color: tierCard.selected ? DS.Palette.accent : DS.Palette.hairline
                            Behavior on color { enabled: !DS.Motion.reduced; ColorAnimation { duration: 250; easing.type: Easing.OutCubic } }
                        }
                        contentItem: Item {
                            Column {
                                id: tierText
                                x: 14
                                width: parent.width - 28 - 26
                                anchors.verticalCenter: parent.verticalCenter
                                spacing: 3
                                Text { text: tierCard.modelData.name; font: DS.Font.bodyEmphasis; color: DS.Palette.textPrimary }
                                Text {
                                    width: parent.width
                                    wrapMode: Text.Wrap
                                    text: tierCard.modelData.description
                                    font: DS.Font.caption
                                    color: DS.Palette.textSecondary
                                }
                            }
                            DS.Icon {
                                anchors.right: parent.right
                                anchors.rightMargin: 14
                                anchors.verticalCenter: parent.verticalCenter
                                name: tierCard.selected ? "checkmark.circle.fill" : "circle"
                                size: 18
                                color: tierCard.selected ? DS.Palette.accent : DS.Palette.hairline
                            }
                        }
                        onClicked: root.panel.selectTier(modelData.tier)
                    }
                }
            }

            // The level list and its toggle.
            DS.PressScaleButton {
                objectName: "toggleLevels"
                width: parent.width
                height: 38
                background: Rectangle {
                    radius: 10
                    color: DS.Palette.surfaceSecondary
                    border.width: 1
                    border.color: DS.Palette.hairline
                }
                contentItem: Item {
                    Row {
                        x: 14
                        anchors.verticalCenter: parent.verticalCenter
                        spacing: 8
                        DS.Icon {
                            name: root.panel.showLevels ? "chevron.up.circle.fill" : "chevron.down.circle.fill"
                            size: 14
                            color: DS.Palette.accent
                            anchors.verticalCenter: parent.verticalCenter
                        }
                        Text {
                            text: root.panel.levelsTitle
                            font: DS.Font.make(false, 700, 12)
                            color: DS.Palette.textSecondary
                            anchors.verticalCenter: parent.verticalCenter
                        }
                    }
                    Text {
                        anchors.right: parent.right
                        anchors.rightMargin: 14
                        anchors.verticalCenter: parent.verticalCenter
                        text: "100 – 3200 Elo"
                        font: DS.Font.caption
                        color: DS.Palette.accent
                    }
                }
                onClicked: root.panel.toggleLevels()
            }
            // The level list fades in while it slides down from the top edge, and back out.
            Column {
                id: levels
                objectName: "coachLevels"
                property real progress: root.panel.showLevels ? 1 : 0
                Behavior on progress { enabled: !DS.Motion.reduced; NumberAnimation { duration: 250; easing.type: Easing.OutCubic } }
                visible: progress > 0
                opacity: progress
                height: implicitHeight * progress
                clip: progress < 1
                transform: Translate { y: -(1 - levels.progress) * 16 }
                width: parent.width
                spacing: 6
                Repeater {
                    model: root.panel.coaches
                    DS.PressScaleButton {
                        id: coachRow
                        required property var modelData
                        readonly property bool selected: root.panel.selectedCoach === modelData.id
                        objectName: "coach-" + modelData.id
                        width: parent.width
                        height: 40
                        background: Rectangle {
                            radius: 10
                            color: coachRow.selected ? DS.Palette.surfaceSecondary : DS.Palette.surface
                            border.width: coachRow.selected ? 1.5 : 1
                            border.color: coachRow.selected ? DS.Palette.accent : DS.Palette.hairline
                            Behavior on color { enabled: !DS.Motion.reduced; ColorAnimation { duration: 250; easing.type: Easing.OutCubic } }
                        }
                        contentItem: Item {
                            Text {
                                x: 14
                                anchors.verticalCenter: parent.verticalCenter
                                text: coachRow.modelData.levelName
                                textFormat: Text.PlainText
                                font: coachRow.selected ? DS.Font.bodyEmphasis : DS.Font.body
                                color: coachRow.selected ? DS.Palette.textPrimary : DS.Palette.textSecondary
                            }
                            Row {
                                anchors.right: parent.right
                                anchors.rightMargin: 14
                                anchors.verticalCenter: parent.verticalCenter
                                spacing: 6
                                Rectangle {
                                    visible: coachRow.selected
                                    width: tierBadge.implicitWidth + 16
                                    height: tierBadge.implicitHeight + 4
                                    radius: height / 2
                                    color: Qt.rgba(DS.Palette.accent.r, DS.Palette.accent.g, DS.Palette.accent.b, 0.12)
                                    Text {
                                        id: tierBadge
                                        anchors.centerIn: parent
                                        text: coachRow.modelData.tierName
                                        font: DS.Font.caption
                                        color: DS.Palette.accent
                                    }
                                }
                                DS.Icon {
                                    visible: coachRow.selected
                                    name: "checkmark"
                                    size: 12
                                    color: DS.Palette.accent
                                    anchors.verticalCenter: parent.verticalCenter
                                }
                                Text {
                                    visible: !coachRow.selected
                                    text: "~" + (coachRow.modelData.elo || "")
                                    font: DS.Font.caption
                                    color: DS.Palette.textSecondary
                                }
                            }
                        }
                        onClicked: root.panel.selectCoach(modelData.id)
                    }
                }
            }
        }
    }
    Item { width: 1; height: 4 }
    DS.PrimaryButton {
        id: start
        objectName: "startCoachGame"
        width: parent.width
        large: true
        iconName: "play.fill"
        text: root.panel.startTitle
        onClicked: root.panel.start()
    }
}
