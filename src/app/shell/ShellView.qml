import QtQuick
import Tolvera.App
import Tolvera.Common
import Tolvera.Design as DS

// What the window shows: the sidebar or the compact tabs around the main content, the alerts,
// the required sheets and the promotion overlay.
Rectangle {
    id: root

    required property AppShell shell
    // The wide arrangement only where the main area beside the 273-point sidebar has the 727 points
    // its screens are drawn for (a window of 1000, the wide minimum); the compact one below.
    readonly property bool compact: shell.isCompactWidth(width)
    readonly property EngineState engine: EngineState { service: EngineService }
    // While the welcome gate is up, what it covers takes no keys, clicks or assistive focus; once
    // it covers the window wholly, that is hidden too.
    readonly property bool gateUp: gate.mode.length > 0
    readonly property bool gateCovers: gateUp && gate.opacity >= 1
    // Where a page's open sheet goes, so that it dims and blocks the whole window.
    readonly property Item sheetLayer: sheetLayerItem

    color: DS.Palette.background

    // Wherever the keyboard goes, in the screens and in the sheets over them, it stays in sight.
    DS.FocusInView { item: root }
    // Every text shown reaches a screen reader.
    DS.ReadableTexts {}

    // The sidebar of the wide layout.
    Row {
        height: parent.height
        visible: !root.compact && !root.gateCovers
        enabled: !root.gateUp

        Rectangle {
            id: sidebarColumn
            width: 272
            height: parent.height
            color: DS.Palette.sidebar
            Sidebar {
                anchors.fill: parent
                anchors.leftMargin: 12
                anchors.rightMargin: 12
                shell: root.shell
                engine: root.engine
            }
        }
        Rectangle {
            width: 1
            height: parent.height
            color: DS.Palette.hairline
        }
    }

    // One main area for both layouts: a resize moves it and tells it the layout, so the screen
    // on it, and all it holds, stays.
    // Gives the keyboard to the screen on show, as a new screen takes it.
    function takeKeyboard() {
        if (gateUp)
            focusGate()
        else
            mainContent.takeKeyboard()
    }

    MainContentView {
        id: mainContent
        objectName: "mainContent"
        x: root.compact ? 0 : 273
        width: parent.width - x
        height: parent.height
        visible: !root.gateCovers
        enabled: !root.gateUp
        shell: root.shell
        compact: root.compact
        bottomInset: root.compact && root.shell.showsTabBar ? 62 + 4 : 0
        onKeyboardToSection: keyboardLed => root.focusSection(keyboardLed)
        onKeyboardToCover: if (root.gateUp) root.focusGate()
    }
    // The gate takes the keyboard at its first control.
    function focusGate() {
        const first = gate.item ? gate.item.nextItemInFocusChain(true) : null
        for (let i = first; i; i = i.parent) {
            if (i === gate.item) {
                first.forceActiveFocus(Qt.OtherFocusReason)
                return
            }
        }
    }
    // Gives the keyboard to where one is: the shown section's row, or its tab in the compact layout.
    function focusSection(keyboardLed) {
        const mark = findNamed(root, compact ? "tab-" + tabBar.selection : "row-" + shell.section)
        if (mark && mark.visible && mark.enabled)
            mark.forceActiveFocus(keyboardLed ? Qt.TabFocusReason : Qt.OtherFocusReason)
        else
            mainContent.takeKeyboard()
    }
    function findNamed(item, name) {
        if (item.objectName === name)
            return item
        for (let i = 0; i < item.children.length; ++i) {
            const found = findNamed(item.children[i], name)
            if (found)
                return found
        }
        return null
    }

    LiquidTabBar {
        id: tabBar
        objectName: "tabBar"
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.leftMargin: 18
        anchors.rightMargin: 18
        anchors.bottom: parent.bottom
        anchors.bottomMargin: 4
        visible: root.compact && opacity > 0 && !root.gateCovers
        // While it fades out above a screen that takes the whole height, it takes no more taps.
        enabled: !root.gateUp && root.shell.showsTabBar
        opacity: root.shell.showsTabBar ? 1 : 0
        transform: Translate {
            y: root.shell.showsTabBar ? 0 : tabBar.height + 12
            Behavior on y { enabled: !DS.Motion.reduced; SpringAnimation { spring: 3.5; damping: 0.35; epsilon: 0.5 } }
        }
        items: ["home", "play", "league", "practice", "analysis"]
        selection: root.shell.compactTab
        leagueTier: root.shell.online.leagueTier
        onSelect: tab => root.shell.selectTab(tab)
        // The bar has no use for Escape: the screen above it takes it.
        Keys.onEscapePressed: event => event.accepted = mainContent.passEscape()
        Behavior on opacity { enabled: !DS.Motion.reduced; NumberAnimation { duration: 200 } }
    }

    Item {
        id: sheetLayerItem
        objectName: "sheetLayer"
        anchors.fill: parent
        visible: !root.gateCovers
        enabled: !root.gateUp
    }
    RequiredSheets {
        anchors.fill: parent
        shell: root.shell
        usernamePicker: Component { UsernameSheet { client: OnlineClient; required: true; embedded: true } }
    }
    Alerts {
        anchors.fill: parent
        shell: root.shell
    }
    // Over everything while nobody is signed in, unless a guest choice or a stored sign-in says not.
    Loader {
        id: gate
        objectName: "welcomeGate"
        anchors.fill: parent
        z: 5
        readonly property string mode: root.shell.gateState === "welcome" || root.shell.gateState === "register"
                                       ? root.shell.gateState : ""
        active: mode.length > 0 || opacity > 0
        visible: active
        opacity: mode.length > 0 ? 1 : 0
        Behavior on opacity { enabled: !DS.Motion.reduced; NumberAnimation { duration: 250; easing.type: Easing.OutQuad } }
        // Once it goes, the keyboard it held goes to where the player now is.
        onModeChanged: {
            if (mode.length > 0)
                return
            const focused = root.Window.activeFocusItem
            let held = !focused
            for (let i = focused; i && !held; i = i.parent)
                held = i === gate
            if (held)
                Qt.callLater(() => root.focusSection(!!focused && focused.visualFocus === true))
        }
        onLoaded: Qt.callLater(root.focusGate)
        sourceComponent: WelcomeGate {
            mode: gate.mode.length > 0 ? gate.mode : "welcome"
            onGuest: root.shell.chooseGuest()
            onClose: root.shell.closeRegister()
        }
    }
    // An opened notification selects its section and brings the window to the front.
    Connections {
        target: AccountViews.push
        function onRouteChanged() {
            const route = AccountViews.push.consumeRoute()
            if (route.length > 0)
                root.shell.handlePushRoute(route)
        }
        function onActivationRequested(token) {
            AccountViews.push.activate(root.Window.window, token)
        }
    }
    PromotionOverlay {
        anchors.fill: parent
        z: 10
        shell: root.shell
        view: Component {
            LeaguePromotionScreen {
                league: root.shell.promotion
                playerName: root.shell.online.accountDisplayName
                player: root.shell.online.localPlayer
                onClosed: root.shell.closePromotion()
            }
        }
    }
}
