import QtQuick
import Tolvera.App
import Tolvera.Common
import Tolvera.Design as DS

// "Hammasi" or "Do'stlar": the leaderboard's scope, held by the league page.
DS.SegmentedPicker {
    id: root

    required property LeaguePageController page

    objectName: "scopePicker"
    Accessible.name: Lang.translate("Reyting jadvali")
    options: [{ value: "0", text: Lang.translate("Hammasi") }, { value: "1", text: Lang.translate("Do'stlar") }]
    value: String(page.boardScope)
    onPicked: value => root.page.boardScope = Number(value)
}
