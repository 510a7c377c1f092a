import QtQuick
import Tolvera.App
import Tolvera.Board
import Tolvera.Common
import Tolvera.Design as DS

// The Play section: whom to play with (online, bots, coach, friend) and the saved games. A chosen
// entry opens its panel in place of the menu; wide windows show a free board beside it.
Item {
    id: root

    property bool compact: false
    // The route to open on ("menu", "history", ...) and a search another screen asked for.
    property string initialRoute
    property var pendingSearch
    // What other features show here: the account's sign-in panel, the ratings card, the bot picker.
    property Component signInPanel
    property Component ratingsCard
    property Component botPicker

    // The ways out, for the shell. A negative minutes value plays without a clock.
    signal startGameRequested(var setup)
    signal localGameRequested(int minutes, int increment)
    signal botGameRequested(string level, int color, int minutes, int increment)
    signal reviewRequested(var request)
    signal pendingSearchConsumed()

    readonly property PlayHubModel model: PlayHubModel {
        initialRoute: root.initialRoute
        pendingSearch: root.pendingSearch
        onStartGameRequested: setup => root.startGameRequested(setup)
        onLocalGameRequested: (minutes, increment) => root.localGameRequested(minutes, increment)
        onPendingSearchConsumed: root.pendingSearchConsumed()
    }
    readonly property QtObject hub: model.hub
    readonly property string route: model.route

    objectName: "playHub"
    // The menu or the route's page takes the keyboard, not the free board beside it; Escape
    // reaches the page from its controls.
    readonly property Item keyboardHome: route === "history" ? (compact ? compactHistory : wideHistory)
                                                             : compact ? narrowContent : wideContent

    Rectangle { anchors.fill: parent; color: DS.Palette.background }

    // Wide: the preview board column and the 440-wide column of the menu or the route. Where both
    // do not fit, the board gives way down to 240, then the column narrows: they never overlap.
    Item {
        id: wide
        visible: !root.compact
        anchors.fill: parent
        anchors.margins: 24
        readonly property real column: Math.min(440, Math.max(0, width - 32 - 240))
        readonly property real side: Math.max(0, Math.min(height - 92 - 20, width - column - 32))
        readonly property real topSpace: Math.max(0, (height - (side + 92 + 20)) * 0.5)

        Column {
            id: preview
            objectName: "previewColumn"
            x: Math.max(0, (wide.width - wide.column - 32 - width) / 2)
            y: wide.topSpace
            width: wide.side
            spacing: 10
            PreviewRow {
                player: ({ name: Lang.translate("Raqib"), tint: "#2A2E37", initials: Lang.translate("Raqib").charAt(0).toUpperCase() })
                caption: Lang.translate("bo'sh taxta")
            }
            BoardView {
                objectName: "previewBoard"
                width: wide.side
                height: wide.side
                model: root.model.previewBoard
                theme: BoardThemes.storedBoard
                pieceTheme: BoardThemes.storedPieceSet
            }
            PreviewRow {
                player: root.model.userPlayer
                caption: Lang.translate("Siz")
            }
        }
        Flickable {
            id: sideScroll
            visible: root.route !== "history"
            x: wide.width - wide.column
            // Its top lines up with the board's.
            y: wide.topSpace + 46 + 10
            width: wide.column
            height: wide.height - y
            contentWidth: width
            contentHeight: wideContent.height + 8
            boundsBehavior: Flickable.StopAtBounds
            clip: true
            Loader {
                id: wideContent
                width: parent.width
                active: wide.visible
                sourceComponent: routeContent
            }
        }
        // The saved games in the same column, scrolling in their own list; the list keeps its
        // margins, so it stands a margin further out to line up with the menu.
        Loader {
            id: wideHistory
            objectName: "historyColumn"
            x: wide.width - wide.column - 24
            y: sideScroll.y - 20
            width: wide.column + 48
            height: wide.height - y + 24
            active: wide.visible && root.route === "history"
            sourceComponent: historyList
        }
    }

    // Compact: one scrolling column with the title over the menu.
    Flickable {
        id: narrow
        visible: root.compact && root.route !== "history"
        anchors.fill: parent
        contentWidth: width
        contentHeight: narrowColumn.height + 32
        boundsBehavior: Flickable.StopAtBounds
        clip: true
        Column {
            id: narrowColumn
            x: 16
            y: 8
            width: narrow.width - 32
            spacing: 16
            DS.ScreenTitle {
                visible: root.route === "menu"
                width: parent.width
                title: Lang.translate("O'ynash")
                subtitle: Lang.translate("Kim bilan o'ynaymiz?")
            }
            Loader {
                id: narrowContent
                width: parent.width
                active: narrow.visible
                sourceComponent: routeContent
            }
        }
    }

    Loader {
        id: compactHistory
        anchors.fill: parent
        active: root.compact && root.route === "history"
        sourceComponent: historyList
    }
    Component {
        id: historyList
        HistoryList {
            onBack: root.hub.go("menu")
            onReview: request => root.reviewRequested(request)
        }
    }

    BotPickerSheet {
        anchors.fill: parent
        picker: root.botPicker
        open: root.hub.showBotPicker
        onCancelled: root.hub.showBotPicker = false
        onStarted: choice => {
            root.hub.showBotPicker = false
            root.botGameRequested(choice.level, choice.color, choice.minutes, choice.increment)
        }
    }

    component PreviewRow: Row {
        property var player: ({})
        property string caption
        height: 46
        spacing: 10
        DS.Avatar { anchors.verticalCenter: parent.verticalCenter; player: parent.player; size: 34 }
        Text {
            anchors.verticalCenter: parent.verticalCenter
            text: parent.player.name || ""
            textFormat: Text.PlainText
            font: DS.Font.bodyEmphasis
            color: DS.Palette.textPrimary
        }
        Text {
            anchors.verticalCenter: parent.verticalCenter
            text: parent.caption
            font: DS.Font.caption
            color: DS.Palette.textSecondary
        }
    }

    Component {
        id: routeContent
        Item {
            readonly property Item keyboardHome: page.item
            implicitHeight: page.item ? page.item.implicitHeight : 0
            height: implicitHeight
            Loader {
                id: page
                width: parent.width
                sourceComponent: root.route === "online" ? (root.model.needsSignIn ? onlineSignIn : onlinePanel)
                    : root.route === "friend" ? (root.model.needsSignIn ? friendSignIn : friendPanel)
                    : root.route === "coach" ? coachPanel : menu
                // A new page eases in.
                onLoaded: if (!DS.Motion.reduced) pageIn.restart()
            }
            NumberAnimation {
                id: pageIn
                target: page
                property: "opacity"
                from: 0
                to: 1
                duration: 180
                easing.type: Easing.InOutQuad
            }
        }
    }

    Component {
        id: menu
        Column {
            objectName: "playMenu"
            spacing: 14
            PlayTile {
                objectName: "tile-online"
                width: parent.width
                iconName: "bolt.fill"
                tint: "#F2B84B"
                title: Lang.translate("Onlayn o'ynash")
                subtitle: Lang.translate("Haqiqiy odamga qarshi, vaqt nazorati bilan")
                onClicked: root.hub.go("online")
            }
            PlayTile {
                objectName: "tile-bots"
                width: parent.width
                iconName: "cpu"
                tint: "#5A87E8"
                title: Lang.translate("Botlar bilan")
                subtitle: Lang.translate("Yangi boshlovchidan grossmeysterga qadar")
                onClicked: root.hub.showBotPicker = true
            }
            PlayTile {
                objectName: "tile-coach"
                width: parent.width
                iconName: "graduationcap.fill"
                tint: "#7C6CF2"
                title: Lang.translate("Ustoz bilan")
                subtitle: Lang.translate("O'ynab turib o'rganing: ustoz maslahat beradi")
                onClicked: root.hub.go("coach")
            }
            PlayTile {
                objectName: "tile-friend"
                width: parent.width
                iconName: "person.2.fill"
                tint: "#4FAE5B"
                title: Lang.translate("Do'st bilan")
                subtitle: Lang.translate("Taklif kodi yuboring yoki bir taxtada o'ynang")
                onClicked: root.hub.go("friend")
            }
            DS.PressScaleButton {
                objectName: "historyLink"
                Accessible.name: Lang.translate("O'yinlar tarixi")
                topPadding: 8
                leftPadding: 6
                rightPadding: 6
                contentItem: Row {
                    spacing: 8
                    DS.Icon { name: "clock.arrow.circlepath"; size: 16; color: DS.Palette.textSecondary; anchors.verticalCenter: parent.verticalCenter }
                    Text {
                        text: Lang.translate("O'yinlar tarixi")
                        font: DS.Font.bodyEmphasis
                        color: DS.Palette.textSecondary
                        anchors.verticalCenter: parent.verticalCenter
                    }
                }
                onClicked: root.hub.go("history")
            }
        }
    }
    Component {
        id: onlineSignIn
        HubSignInSlot {
            panel: root.signInPanel
            title: Lang.translate("Onlayn o'ynash")
            onBack: root.hub.go("menu")
        }
    }
    Component {
        id: friendSignIn
        HubSignInSlot {
            panel: root.signInPanel
            title: Lang.translate("Do'st bilan")
            showsLocal: true
            onBack: root.hub.go("menu")
            onStartLocal: root.localGameRequested(10, 0)
        }
    }
    Component {
        id: onlinePanel
        OnlinePanel {
            panel: root.model.onlinePanel
            ratingsCard: root.ratingsCard
            ratings: root.model.ratings
        }
    }
    Component {
        id: friendPanel
        FriendPanel { panel: root.model.friendPanel }
    }
    Component {
        id: coachPanel
        CoachChoicePanel {
            viewHeight: root.compact ? narrow.height - 8 - 32 : sideScroll.height - 8
            panel: root.model.coachPanel
            onBack: root.hub.go("menu")
        }
    }
}
