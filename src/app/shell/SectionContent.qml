import QtQuick
import Tolvera.App
import Tolvera.Common
import Tolvera.Design as DS

// The selected section's screen. A section whose screen belongs to another feature shows its
// page frame with the section's title until that screen is plugged in here.
Loader {
    id: root

    required property AppShell shell
    property bool compact: false

    sourceComponent: {
        switch (shell.section) {
        case "settings": return settingsComponent
        case "stats": return statsComponent
        case "account": return accountComponent
        case "play": return shell.playRoute === "history" ? historyComponent : pageComponent
        default: return pageComponent
        }
    }

    Component {
        id: settingsComponent
        SettingsScreen {
            compact: root.compact
            onClose: root.shell.closePage()
        }
    }
    Component {
        id: statsComponent
        StatsPage {
            compact: root.compact
            onClose: root.shell.closePage()
        }
    }
    Component {
        id: accountComponent
        AccountPage {
            compact: root.compact
            onClose: root.shell.closePage()
        }
    }
    Component {
        id: historyComponent
        HistoryList {
            onBack: root.shell.selectRow("play")
            onReview: (request) => root.shell.openReview(request)
        }
    }
    Component {
        id: pageComponent
        SectionPage {
            objectName: "page-" + root.shell.section
            compact: root.compact
            title: Lang.translate(SectionInfo.titleSource(root.shell.section))
            closable: ["friends", "notifications", "feedback"].indexOf(root.shell.section) >= 0
            onClose: root.shell.closePage()
        }
    }
}
