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

    // A screen that shows something in its start's place (an open lesson) goes back to its start
    // when its row or tab is pressed again.
    Connections {
        target: root.shell
        function onSectionReselected() {
            if (root.item && typeof root.item.backToStart === "function")
                root.item.backToStart()
        }
    }

    sourceComponent: {
        switch (shell.section) {
        case "settings": return settingsComponent
        case "stats": return statsComponent
        case "account": return accountComponent
        case "play": return playComponent
        case "practice": return puzzlesComponent
        case "puzzles": return puzzlesComponent
        case "learn": return lessonsComponent
        case "analysis": return analysisComponent
        case "friends": return friendsComponent
        case "notifications": return notificationsComponent
        case "feedback": return feedbackComponent
        case "home": return homeComponent
        case "league": return leagueComponent
        default: return pageComponent
        }
    }

    Component {
        id: settingsComponent
        SettingsScreen {
            compact: root.compact
            accountCard: Component {
                AccountCard {
                    objectName: "settingsAccountCard"
                    usernamePicker: Component { UsernameSheet { client: OnlineClient } }
                }
            }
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
        id: playComponent
        PlayContent {
            shell: root.shell
            compact: root.compact
        }
    }
    Component {
        id: analysisComponent
        AnalysisScreen {
            compact: root.compact
            initialText: root.shell.analysisText
            initialFailure: root.shell.analysisError
            onReviewRequested: request => root.shell.openReview(request)
        }
    }
    Component {
        id: puzzlesComponent
        PuzzleTrainerScreen {
            compact: root.compact
            section: root.shell.section
            initialPuzzle: root.shell.puzzleToOpen
            onPick: section => root.shell.select(section)
        }
    }
    Component {
        id: lessonsComponent
        LessonsScreen {
            compact: root.compact
            section: root.shell.section
            lessonId: root.shell.lessonToOpen
            startPracticing: root.shell.startPracticing
            onPick: section => root.shell.select(section)
        }
    }
    Component {
        id: homeComponent
        HomeContent {
            shell: root.shell
            compact: root.compact
        }
    }
    Component {
        id: leagueComponent
        LeagueScreen {
            compact: root.compact
            onOnlineSearchRequested: (minutes, increment) => root.shell.searchOnline(minutes, increment)
            onRegisterRequested: root.shell.showRegister()
        }
    }
    Component {
        id: friendsComponent
        FriendsPage {
            client: OnlineClient
            compact: root.compact
            onClose: root.shell.closePage()
            onInvite: root.shell.openFriendPlay()
            onSignIn: root.shell.showRegister()
        }
    }
    Component {
        id: notificationsComponent
        NotificationsPage {
            client: OnlineClient
            compact: root.compact
            onClose: root.shell.closePage()
        }
    }
    Component {
        id: feedbackComponent
        FeedbackPage {
            client: OnlineClient
            push: AccountViews.push
            compact: root.compact
            onClose: root.shell.closePage()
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
