import QtQuick
import Tolvera.App
import QtQuick.Controls.Basic
import Tolvera.Board
import Tolvera.Common
import Tolvera.Design as DS

// Language, appearance, board theme, piece set, sounds, legal-move dots and premoves; each
// choice is stored at once. A live preview board, and the credits of what we ship.
Flickable {
    id: root

    property bool compact: false
    // The account card, which the shell passes in: it belongs to the account feature.
    property Component accountCard: null
    signal close()

    readonly property SettingsController settings: SettingsController { engineService: EngineService }
    readonly property real inset: compact ? 16 : 28

    objectName: "settingsScreen"
    // Escape goes back as the back button does, where there is one.
    Keys.onEscapePressed: event => {
        if (root.compact)
            root.close()
        else
            event.accepted = false
    }
    contentWidth: width
    contentHeight: page.implicitHeight + 2 * inset
    clip: true
    boundsBehavior: Flickable.StopAtBounds
    ScrollBar.vertical: DS.ScrollBar {}

    Rectangle {
        parent: root
        z: -1
        anchors.fill: parent
        color: DS.Palette.background
    }

    Column {
        id: page
        width: Math.min(1200, root.width - 2 * root.inset)
        x: (root.width - width) / 2
        y: root.inset
        spacing: 28

        Column {
            width: parent.width
            spacing: 4
            DS.PressScaleButton {
                objectName: "backButton"
                Accessible.name: Lang.translate("Bosh sahifa")
                visible: root.compact
                height: 36
                width: back.implicitWidth
                contentItem: Row {
                    id: back
                    spacing: 4
                    DS.Icon { name: "chevron.left"; size: 16; color: DS.Palette.accent; anchors.verticalCenter: parent.verticalCenter }
                    Text { text: Lang.translate("Bosh sahifa"); font: DS.Font.bodyEmphasis; color: DS.Palette.accent; anchors.verticalCenter: parent.verticalCenter }
                }
                onClicked: root.close()
            }
            Text {
                text: Lang.translate("Sozlamalar")
                font: DS.Font.display
                color: DS.Palette.textPrimary
                Accessible.role: Accessible.Heading
                Accessible.name: text
            }
            Text {
                width: parent.width
                text: Lang.translate("Taxta va figuralar mavzusini o'zingizga moslang")
                Accessible.role: Accessible.StaticText
                Accessible.name: text
                font: DS.Font.body
                color: DS.Palette.textSecondary
                wrapMode: Text.Wrap
            }
            // A choice that did not reach the disk lasts only until the app closes: said here, as
            // it is made.
            Text {
                objectName: "settingsStorageNotice"
                readonly property string note: { Lang.revision; return StorageNotice.settingsText }
                visible: note.length > 0
                width: parent.width
                topPadding: 6
                text: note
                textFormat: Text.PlainText
                Accessible.role: Accessible.StaticText
                Accessible.name: text
                font: DS.Font.caption
                color: DS.Palette.danger
                wrapMode: Text.Wrap
            }
        }

        // Regular: choices on the left, the 320-point preview on the right; compact: one column.
        // The preview column gives way (down to 260) before the choices get narrower than 360.
        Grid {
            id: cards
            width: parent.width
            columns: root.compact ? 1 : 2
            columnSpacing: 24
            rowSpacing: 16
            readonly property real rightWidth: Math.max(260, Math.min(320, width - 24 - 360))
            readonly property real leftWidth: root.compact ? width : width - rightWidth - 24

            Column {
                width: parent.leftWidth
                spacing: root.compact ? 16 : 20

                Item {
                    id: compactAccountSlot
                    width: parent.width
                    visible: root.compact
                    height: accountCard.parent === this ? accountCard.height : 0
                }

                DS.Card {
                    width: parent.width
                    Column {
                        width: parent.width
                        spacing: 16
                        DS.CardHeader { width: parent.width; title: Lang.translate("Til"); subtitle: Lang.translate("Ilova tili darhol almashadi") }
                        DS.LanguagePicker { width: parent.width }
                    }
                }

                Loader { width: parent.width; active: root.compact; visible: active; sourceComponent: previewCard }
                DS.Card {
                    width: parent.width
                    Column {
                        width: parent.width
                        spacing: 16
                        DS.CardHeader { width: parent.width; title: Lang.translate("Taxta mavzusi"); subtitle: Lang.translate("O'yin taxtasining ranglar palitrasi") }
                        DS.BoardThemeGrid {
                            objectName: "boardThemeGrid"
                            width: parent.width
                            minimum: 76
                            selectedId: root.settings.boardTheme
                            onPicked: id => root.settings.boardTheme = id
                        }
                    }
                }
                DS.Card {
                    width: parent.width
                    Column {
                        width: parent.width
                        spacing: 16
                        DS.CardHeader { width: parent.width; title: Lang.translate("Figuralar to'plami"); subtitle: Lang.translate("Tolvera figuralarining ko'rinishi va dizayni") }
                        Column {
                            width: parent.width
                            spacing: 12
                            Repeater {
                                model: root.settings.pieceSetIds
                                delegate: PieceSetRow {
                                    width: parent.width
                                    compact: root.compact
                                    settings: root.settings
                                }
                            }
                        }
                    }
                }
                DS.Card {
                    width: parent.width
                    Column {
                        width: parent.width
                        spacing: 14
                        DS.CardHeader { width: parent.width; title: Lang.translate("O'yin sozlamalari"); subtitle: Lang.translate("Yurishlar va qulayliklar") }
                        DS.Toggle {
                            objectName: "soundsToggle"
                            width: parent.width
                            text: Lang.translate("Yurish ovozlari")
                            checked: root.settings.soundsEnabled
                            onToggled: root.settings.soundsEnabled = checked
                        }
                        Rectangle { width: parent.width; height: 1; color: DS.Palette.hairline }
                        Column {
                            width: parent.width
                            spacing: 8
                            Text { text: Lang.translate("Mavzu"); font: DS.Font.bodyEmphasis; color: DS.Palette.textPrimary }
                            DS.SegmentedPicker {
                                objectName: "appearancePicker"
                                Accessible.name: Lang.translate("Mavzu")
                                width: parent.width
                                options: DS.Appearance.modes.map(raw => ({ value: raw, text: Lang.translate(DS.Appearance.titleSource(raw)), icon: DS.Appearance.systemImage(raw) }))
                                value: DS.Appearance.mode
                                onPicked: value => DS.Appearance.mode = value
                            }
                        }
                        Rectangle { width: parent.width; height: 1; color: DS.Palette.hairline }
                        DS.Toggle {
                            objectName: "legalMovesToggle"
                            width: parent.width
                            text: Lang.translate("Mumkin yurishlarni ko'rsatish")
                            checked: root.settings.showsLegalMoves
                            onToggled: root.settings.showsLegalMoves = checked
                        }
                        Rectangle { width: parent.width; height: 1; color: DS.Palette.hairline }
                        DS.Toggle {
                            objectName: "premoveToggle"
                            width: parent.width
                            text: Lang.translate("Oldindan yurish (Premove)")
                            detail: Lang.translate("Raqib yurishini kutmasdan oldindan yurib qo'yish")
                            checked: root.settings.premoveEnabled
                            onToggled: root.settings.premoveEnabled = checked
                        }
                    }
                }
            }
            Column {
                width: cards.rightWidth
                visible: !root.compact
                spacing: 20
                Loader { width: parent.width; active: !root.compact; sourceComponent: previewCard }
                Item {
                    id: wideAccountSlot
                    width: parent.width
                    height: accountCard.parent === this ? accountCard.height : 0
                }
            }
        }

        // One account card for both layouts, moved between them: a sheet it has open stays open
        // when the window crosses the compact width.
        Loader {
            id: accountCard
            parent: root.compact ? compactAccountSlot : wideAccountSlot
            width: parent ? parent.width : 0
            sourceComponent: root.accountCard
        }

        Column {
            objectName: "credits"
            width: parent.width
            spacing: 6
            Repeater {
                model: [root.settings.engineCredit, root.settings.puzzleCredit, root.settings.artworkCredit]
                Text {
                    required property string modelData
                    width: page.width
                    visible: modelData.length > 0
                    text: modelData
                    textFormat: Text.PlainText
                    font: DS.Font.caption
                    color: DS.Palette.textSecondary
                    horizontalAlignment: Text.AlignHCenter
                    wrapMode: Text.Wrap
                }
            }
            DS.PressScaleButton {
                objectName: "sourceLink"
                Accessible.name: linkText.text
                anchors.horizontalCenter: parent.horizontalCenter
                height: 28
                width: linkText.implicitWidth
                contentItem: Text {
                    id: linkText
                    text: Lang.translate("Stockfish manba kodi (GPLv3)")
                    font: DS.Font.caption
                    color: DS.Palette.accent
                    verticalAlignment: Text.AlignVCenter
                }
                onClicked: Qt.openUrlExternally(root.settings.engineSourceUrl)
            }
        }
    }

    Component {
        id: previewCard
        DS.Card {
            padding: 18
            Column {
                width: parent.width
                spacing: 14
                DS.CardHeader {
                    width: parent.width
                    title: Lang.translate("Jonli ko'rinish")
                    subtitle: {
                        Lang.revision
                        return root.settings.boardThemeName(root.settings.boardTheme) + " \u00B7 "
                               + root.settings.pieceSetName(root.settings.pieceTheme)
                    }
                }
                BoardView {
                    objectName: "previewBoard"
                    anchors.horizontalCenter: parent.horizontalCenter
                    width: Math.min(parent.width, 360)
                    height: width
                    model: root.settings.previewModel
                    theme: BoardThemes.board(root.settings.boardTheme)
                    pieceTheme: root.settings.pieceTheme
                }
                Text {
                    width: parent.width
                    text: Lang.translate("Tanlangan mavzular barcha bo'limlarda qo'llaniladi.")
                    font: DS.Font.caption
                    color: DS.Palette.textSecondary
                    horizontalAlignment: Text.AlignHCenter
                    wrapMode: Text.Wrap
                }
            }
        }
    }
}
