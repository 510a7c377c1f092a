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
    // A closed review leaves its screen gone: the keyboard goes to where one is (the section's
    // row or tab), which the shell finds.
    signal keyboardToSection(bool keyboardLed)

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
            if (!screen || !root.visible || !root.enabled || !screen.Window.window)
                return
            if (contains(screen, screen.Window.activeFocusItem) && !keeper.isLost())
                return
            if (loader.leftReview) {
                loader.leftReview = false
                root.keyboardToSection(loader.keyboardLed)
                return
            }
            const home = homeOf(screen)
            if (!home || isLoader(home))
                return
            // A section built again (another language) or its twin (the practice switch) keeps
            // the keyboard on the control that was pressed.
            const kept = regain !== true && loader.keyboardLed && loader.keptFocus.length > 0
                ? findNamed(home, loader.keptFocus) : null
            loader.keptFocus = ""
            if (kept && kept.visible && kept.enabled) {
                kept.forceActiveFocus(Qt.TabFocusReason)
                return
            }
            // Otherwise the screen itself holds it, so no ring or board cursor shows under the
            // pointer, and Tab goes on from there to the first control.
            const led = regain === true ? keeper.keyboardLed : loader.keyboardLed
            const first = led ? firstControlOf(home) : null
            if (first)
                first.forceActiveFocus(Qt.TabFocusReason)
            else
                home.forceActiveFocus(Qt.OtherFocusReason)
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
        // The innermost screen shown: a screen names the one it shows in its place (a lesson in
        // the list's), a loader gives its item.
        function homeOf(item) {
            for (let depth = 0; depth < 10 && item; ++depth) {
                const inner = item.keyboardHome !== undefined ? item.keyboardHome : isLoader(item) ? item.item : null
                if (!inner || !inner.visible)
                    break
                item = inner
            }
            return item
        }
        // The control a screen names as its first (the board of a game), else its first stop.
        function firstControlOf(home) {
            if (home.firstControl !== undefined) {
                const named = findNamed(home, home.firstControl)
                if (named && named.visible && named.enabled)
                    return named
            }
            const first = home.nextItemInFocusChain(true)
            return first && first !== home && contains(home, first) && first.enabled ? first : null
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
        property string keptFocus: ""
        property bool focusPending: false
        function reload() {
            focusPending = true
            const focused = root.Window.activeFocusItem
            keyboardLed = (!!focused && focused.visualFocus === true) || keeper.keyboardLed
            keptFocus = shownContent === "section" && root.shell.mainContent === "section" && loader.item
                && contains(loader.item, focused) ? focused.objectName : ""
            leftReview = shownContent === "review" && root.shell.mainContent !== "review"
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
            const content = root.shell.mainContent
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
