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
        function focusScreen() {
            const screen = loader.item
            if (!screen || !root.visible || !root.enabled || !screen.Window.window)
                return
            if (contains(screen, screen.Window.activeFocusItem))
                return
            if (loader.leftReview) {
                loader.leftReview = false
                root.keyboardToSection(loader.keyboardLed)
                return
            }
            // Otherwise the screen itself holds it, so no ring or board cursor shows under the
            // pointer, and Tab goes on from there to the first control.
            const first = screen.nextItemInFocusChain(true)
            if (loader.keyboardLed && first && first !== screen && contains(screen, first))
                first.forceActiveFocus(Qt.TabFocusReason)
            else
                screen.forceActiveFocus(Qt.OtherFocusReason)
        }
        function contains(screen, item) {
            for (let i = item; i; i = i.parent) {
                if (i === screen)
                    return true
            }
            return false
        }
        // Whether the keyboard led here: then the new screen shows where its focus went.
        property bool keyboardLed: false
        property bool leftReview: false
        function reload() {
            const focused = root.Window.activeFocusItem
            keyboardLed = !!focused && focused.visualFocus === true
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
