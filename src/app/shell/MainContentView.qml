import QtQuick
import Tolvera.App
import Tolvera.Common
import Tolvera.Design as DS

// The main area: a review, the online game, the local game, else the selected section. The
// section's screen is built anew when the language changes.
Item {
    id: root

    required property AppShell shell
    property bool compact: false
    property real bottomInset: 0

    function takeKeyboard() {
        loader.focusScreen()
    }
    // Escape pressed on the compact tab bar goes to the innermost screen shown as if pressed on
    // its last control or its first (an inner page goes back); says whether it was taken.
    function passEscape() {
        const homes = loader.item ? loader.homesOf(loader.item) : []
        const home = homes[homes.length - 1]
        if (!home)
            return false
        const last = loader.lastControl.length > 0 ? loader.usable(loader.findNamed(home, loader.lastControl)) : null
        return keeper.passEscape(last || loader.firstControlOf(home) || home)
    }
    // A closed review leaves its screen gone: the keyboard goes to where one is (the section's
    // row or tab), which the shell finds.
    signal keyboardToSection(bool keyboardLed)
    // The keyboard fell out while the main area is covered (the welcome gate): the cover takes it.
    signal keyboardToCover()

    Loader {
        id: loader
        anchors.fill: parent
        anchors.bottomMargin: root.bottomInset
        // The section counts only while a section is shown: a game on screen stays as it is when a
        // row of the sidebar is chosen (the shell keeps an online game up while it runs). It is
        // read in any case, so that the key follows the shell's first signal of a change, before
        // the screen going away sees its game gone.
        readonly property string key: {
            const section = root.shell.section
            const content = root.shell.mainContent
            return content + "|" + (content === "section" ? section : "") + "|" + Lang.language
        }
        property string shownContent: ""
        onKeyChanged: reload()
        Component.onCompleted: reload()
        // A new screen takes the keyboard, at its first control when the keyboard led here, unless
        // it placed the focus itself or the main area is covered.
        onLoaded: Qt.callLater(focusScreen)
        // `regain`: the keyboard fell out of the screen, rather than a new screen opening.
        function focusScreen(regain) {
            // A screen just loaded is given the keyboard once it is built, not before.
            if (regain === true && loader.focusPending)
                return
            if (regain !== true)
                loader.focusPending = false
            const screen = loader.item
            if (!screen || !screen.Window.window)
                return
            if (!root.visible || !root.enabled) {
                // What covers the main area holds the keyboard instead.
                if (regain === true)
                    root.keyboardToCover()
                return
            }
            const homes = homesOf(screen)
            const change = followHomes(homes)
            if (contains(screen, screen.Window.activeFocusItem) && !keeper.isLost())
                return
            if (loader.leftReview) {
                loader.leftReview = false
                root.keyboardToSection(loader.keyboardLed)
                return
            }
            const home = homes[homes.length - 1]
            if (!home || isLoader(home))
                return
            // A section built again (another language) or its twin (the practice switch) keeps
            // the keyboard on the control that was pressed.
            const kept = regain !== true && loader.keyboardLed ? firstUsableNamed(home, loader.keptFocus) : null
            loader.keptFocus = []
            if (kept) {
                kept.forceActiveFocus(Qt.TabFocusReason)
                return
            }
            // Otherwise the screen itself holds it, so no ring or board cursor shows under the
            // pointer, and Tab goes on from there to the first control.
            const led = regain === true ? keeper.keyboardLed : loader.keyboardLed
            const first = !led ? null
                : regain === true ? (change.opener.length > 0 ? usable(findNamed(home, change.opener)) : null)
                                    || (change.same ? firstControlIn(keeper.lastPlace(), home) : null)
                                    || firstControlOf(home)
                : firstControlOf(home)
            if (first)
                first.forceActiveFocus(Qt.TabFocusReason)
            else
                home.forceActiveFocus(Qt.OtherFocusReason)
        }
        // The screens shown inside each other, outermost first: a screen names the one it shows
        // in its place (a lesson in the list's), a loader gives its item.
        function homesOf(item) {
            const homes = []
            for (let depth = 0; depth < 10 && item; ++depth) {
                homes.push(item)
                const inner = item.keyboardHome !== undefined ? item.keyboardHome : isLoader(item) ? item.item : null
                if (!inner || !inner.visible)
                    break
                item = inner
            }
            return homes
        }
        // Notes which control opened each inner screen, so that closing it gives the keyboard
        // back there (to the lesson's card, not the first control of the list).
        function followHomes(homes) {
            const before = loader.homes
            let common = 0
            while (common < before.length && common < homes.length && before[common] === homes[common])
                ++common
            const opened = before.length === common && homes.length > common
            const closed = homes.length === common && before.length > common
            const opener = closed ? loader.openers[common] || "" : ""
            const openers = loader.openers.slice(0, common)
            for (let i = common; i < homes.length; ++i)
                openers.push(opened && i === common ? loader.lastControl : "")
            loader.homes = homes
            loader.openers = openers
            return { opener: opener, same: common === homes.length && common === before.length }
        }
        function usable(item) {
            return item && item.visible && item.enabled ? item : null
        }
        function contains(screen, item) {
            for (let i = item; i; i = i.parent) {
                if (i === screen)
                    return true
            }
            return false
        }
        function isLoader(item) {
            return "sourceComponent" in item && "asynchronous" in item
        }
        // The control a screen names as its first (the board of a game), else its first stop.
        function firstControlOf(home) {
            if (home.firstControl !== undefined) {
                const named = findNamed(home, home.firstControl)
                if (named && named.visible && named.enabled)
                    return named
            }
            return firstControlIn(home, home)
        }
        // The first stop inside `place`, which lies inside `home`.
        function firstControlIn(place, home) {
            if (!place || !contains(home, place) || (place !== home && isLoader(place)))
                return null
            const first = place.nextItemInFocusChain(true)
            return first && first !== place && contains(place, first) && first.enabled ? first : null
        }
        function firstUsableNamed(home, names) {
            for (const name of names) {
                const found = usable(findNamed(home, name))
                if (found)
                    return found
            }
            return null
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
        // Whether the keyboard led here: then the new screen shows where its focus went.
        property bool keyboardLed: false
        property bool leftReview: false
        // The controls to give the keyboard back to, by name, the first one shown wins.
        property var keptFocus: []
        // What the section showed when a bot game opened from it: the pressed control, and the
        // one that opened the card it sat in (the bot picker's start goes with its card).
        property var gameOpeners: []
        property bool focusPending: false
        property var homes: []
        property var openers: []
        // The last control inside the screen that held the keyboard, by name.
        property string lastControl: ""
        // The same outside any card up over the screen.
        property string lastControlOutsideCards: ""
        function reload() {
            focusPending = true
            const focused = root.Window.activeFocusItem
            keyboardLed = (!!focused && focused.visualFocus === true) || keeper.keyboardLed
            const content = root.shell.mainContent
            if (shownContent === "section" && content === "localGame")
                gameOpeners = [lastControl, lastControlOutsideCards]
            keptFocus = shownContent === "section" && content === "section" && loader.item && contains(loader.item, focused)
                ? [focused.objectName]
                : shownContent === "localGame" && content === "section" ? gameOpeners : []
            lastControl = ""
            lastControlOutsideCards = ""
            leftReview = shownContent === "review" && root.shell.mainContent !== "review"
            homes = []
            openers = []
            // The new screen fades in: a game or review over 0.2 s, a section over 0.15 s.
            const first = shownContent.length === 0
            fadeIn.duration = shownContent !== root.shell.mainContent ? 200 : 150
            shownContent = root.shell.mainContent
            fadeIn.stop()
            opacity = first || DS.Motion.reduced ? 1 : 0
            source = ""
            sourceComponent = null
            // A game, a review and the online game are loaded by their files, so their types load
            // when one first opens rather than with the shell, and go again once it has closed.
            const file = content === "localGame" ? "LocalGameContent.qml"
                : content === "review" ? "ReviewContent.qml"
                : content === "onlineGame" ? "OnlineGameContent.qml" : ""
            if (file.length > 0)
                setSource(file, { shell: root.shell, compact: Qt.binding(() => root.compact) })
            else
                sourceComponent = content === "section" ? sectionComponent : coverComponent
            if (opacity < 1)
                fadeIn.start()
            releaseTimer.restart()
        }
    }
    // Whenever the keyboard falls out of every control (an intro ends, a card or an inner screen
    // closes, a pressed button turns disabled), the screen shown takes it, or the card up over it.
    DS.KeyboardKeeper {
        id: keeper
        area: root
        onLost: loader.focusScreen(true)
    }
    Connections {
        target: root.Window.window
        function onActiveFocusItemChanged() {
            const focused = root.Window.activeFocusItem
            if (focused && focused.activeFocusOnTab && focused.objectName.length > 0 && loader.contains(loader.item, focused)) {
                loader.lastControl = focused.objectName
                if (!keeper.inCover(focused))
                    loader.lastControlOutsideCards = focused.objectName
            }
        }
    }
    // Once the screens settle, what the closed one built is given back: the window drops the
    // pictures no item shows any more, then the shell the rest.
    Timer {
        id: releaseTimer
        interval: 1500
        onTriggered: {
            if (root.Window.window)
                root.Window.window.releaseResources()
            root.shell.releaseClosedScreens()
        }
    }
    NumberAnimation {
        id: fadeIn
        target: loader
        property: "opacity"
        to: 1
        easing.type: Easing.InOutQuad
    }

    Component {
        id: sectionComponent
        SectionContent {
            shell: root.shell
            compact: root.compact
        }
    }
    // An online game gets its screen from its own feature; until then the page says
    // what covers the window.
    Component {
        id: coverComponent
        SectionPage {
            objectName: "cover-" + root.shell.mainContent
            compact: root.compact
            title: Lang.translate("O'ynash")
            onClose: root.shell.exitGame()
        }
    }
}
