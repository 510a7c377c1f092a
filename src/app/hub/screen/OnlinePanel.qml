import QtQuick
import Tolvera.App
import Tolvera.Common
import Tolvera.Design as DS

// Matchmaking: a time control and the search, or the waiting card while the server searches;
// the errors in place. The match itself starts from the server and replaces the hub.
Column {
    id: root

    required property QtObject panel
    // The ratings card's tiles of the signed-in account, and the card (its tiles) from the shell.
    property var ratings: []
    property Component ratingsCard

    objectName: "onlinePanel"
    spacing: 16
    // Where the keyboard goes when its control goes: once the search runs, on the way to cancel
    // it, not back to the top of the panel.
    readonly property var firstControl: root.panel.isSearching ? "cancelSearch" : undefined
    Keys.onEscapePressed: root.panel.leave()
    Keys.onReturnPressed: if (!root.panel.isSearching) root.panel.startSearch()
    Keys.onEnterPressed: if (!root.panel.isSearching) root.panel.startSearch()

    // A new panel (a new visit, or a search handed over) prepares once.
    property QtObject prepared: null
    function prepare() {
        if (panel && prepared !== panel) {
            prepared = panel
            panel.prepare()
        }
    }
    onPanelChanged: prepare()
    Component.onCompleted: prepare()

    DS.PanelHeader {
        title: Lang.translate("Onlayn o'ynash")
        onBack: root.panel.leave()
    }

    DS.Card {
        objectName: "waitingCard"
        visible: root.panel.isSearching
        width: parent.width
        height: visible ? waiting.implicitHeight + 36 : 0
        Column {
            id: waiting
            width: parent.width
            spacing: 14
            DS.ChessLoader { size: 44; anchors.horizontalCenter: parent.horizontalCenter }
            Text {
                anchors.horizontalCenter: parent.horizontalCenter
                text: Lang.translate("Raqib izlanmoqda…")
                font: DS.Font.headline
                color: DS.Palette.textPrimary
            }
            Text {
                objectName: "waitingLine"
                anchors.horizontalCenter: parent.horizontalCenter
                text: root.panel.waitingLine
                font: DS.Font.caption
                color: DS.Palette.textSecondary
            }
            DS.SecondaryButton {
                objectName: "cancelSearch"
                anchors.horizontalCenter: parent.horizontalCenter
                text: Lang.translate("Bekor qilish")
                onClicked: {
                    // The button goes with the search: a keyboard player goes back to what started it.
                    const led = visualFocus
                    root.panel.cancel()
                    if (led && startButton.visible)
                        startButton.forceActiveFocus(Qt.TabFocusReason)
                }
            }
        }
    }

    Column {
        visible: !root.panel.isSearching
        width: parent.width
        spacing: 12
        Text {
            text: Lang.translate("Vaqt nazorati")
            font: DS.Font.make(false, 700, 12)
            color: DS.Palette.textSecondary
        }
        TimeChips {
            width: parent.width
            selection: root.panel.timeIndex
            onPicked: index => root.panel.timeIndex = index
        }
        DS.PrimaryButton {
            id: startButton
            objectName: "startSearch"
            width: parent.width
            large: true
            iconName: "bolt.fill"
            text: root.panel.searchTitle
            onClicked: root.panel.startSearch()
        }
        // Asked for while the server cannot be reached: it waits, and says so.
        Row {
            objectName: "searchQueued"
            visible: root.panel.searchQueued
            width: parent.width
            spacing: 8
            // Once the client has given the connection up, its note says what to do.
            DS.ChessLoader {
                objectName: "searchQueuedSpinner"
                visible: root.panel.connectionNotice.kind !== "failed"
                size: 16
                anchors.verticalCenter: parent.verticalCenter
            }
            Text {
                width: parent.width - 24
                anchors.verticalCenter: parent.verticalCenter
                text: Lang.translate("Qidiruv server bilan aloqa tiklanganda boshlanadi.")
                font: DS.Font.caption
                color: DS.Palette.textSecondary
                wrapMode: Text.Wrap
            }
        }
    }

    // Registration is offered only without an account, and this panel needs one: nothing to do.
    Loader {
        width: parent.width
        sourceComponent: root.ratingsCard
        onLoaded: item.tiles = Qt.binding(() => root.ratings)
    }

    DS.ErrorNote {
        objectName: "addressError"
        visible: root.panel.invalidAddress
        width: parent.width
        text: root.panel.invalidAddressText
    }
    DS.ConnectionNote {
        objectName: "connectionError"
        visible: root.panel.connectionNotice.retry === true
        width: parent.width
        notice: root.panel.connectionNotice
        onRetry: root.panel.retryConnection()
    }
    DS.ErrorNote {
        objectName: "lastError"
        visible: text.length > 0
        width: parent.width
        text: root.panel.lastError
    }
    Text {
        width: parent.width
        wrapMode: Text.Wrap
        text: Lang.translate("Raqib shu serverga ulangan, shu turdagi o'yin izlayotgan boshqa o'yinchi bo'ladi.")
        font: DS.Font.caption
        color: DS.Palette.textSecondary
    }
}
