import QtQuick
import Tolvera.App
import Tolvera.Common
import Tolvera.Design as DS

// The chosen scope's standings up to a limit, the player's own below an ellipsis when it is not
// among them; a text when signed out, offline or empty, and the loader until the first answer.
Column {
    id: root

    required property LeagueScreenModel model
    property int limit: 10
    readonly property var board: {
        const page = root.model.page
        // Re-read whenever the page says the leaderboard, its scope or the connection changed.
        page.leaderboardState, page.leaderboardText, page.boardScope
        return root.model.leaderboard(root.limit)
    }

    objectName: "leaderboardList"
    spacing: 6

    Item {
        objectName: "leaderboardLoader"
        visible: root.board.state === "loading"
        width: parent.width
        height: 22 + 36
        DS.ChessLoader { anchors.centerIn: parent; size: 22; tint: DS.Palette.accent }
    }
    Text {
        objectName: "leaderboardText"
        visible: root.board.state !== "loading" && root.board.state !== "rows"
        width: parent.width
        topPadding: 8
        bottomPadding: 8
        text: root.board.text || ""
        font: DS.Font.caption
        color: DS.Palette.textSecondary
        wrapMode: Text.Wrap
    }
    Repeater {
        model: root.board.rows || []
        LeaderboardRow {
            required property var modelData
            width: root.width
            entry: modelData
        }
    }
    Item {
        objectName: "leaderboardEllipsis"
        visible: !!root.board.ownRow
        width: parent.width
        height: 13 + 4
        DS.Icon { anchors.centerIn: parent; name: "ellipsis"; size: 16; color: DS.Palette.textSecondary }
    }
    Loader {
        active: !!root.board.ownRow
        width: parent.width
        sourceComponent: LeaderboardRow {
            width: root.width
            entry: root.board.ownRow
        }
    }
}
