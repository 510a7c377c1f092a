import QtQuick
import Tolvera.App
import Tolvera.Common
import Tolvera.Design as DS

// The shared result card over the board, fed from the online match: the outcome and its line,
// the time with the rating change, the quick review's counts, review and leave.
GameResultModal {
    id: root

    required property OnlineGameScreenModel screenModel
    readonly property QtObject online: screenModel.controller

    game: QtObject {
        readonly property int userOutcome: root.online.outcome
        readonly property string outcomeSentence: root.online.resultText
        readonly property string timeLabel: {
            const rating = root.online.modalRating
            if (rating === undefined)
                return root.online.timeLabel
            const delta = root.online.modalRatingDelta
            return root.online.timeLabel + " · " + root.online.ratingLabel + ": " + rating
                + (delta !== 0 ? " (" + (delta > 0 ? "+" : "") + delta + ")" : "")
        }
        readonly property bool isReviewing: root.online.isReviewing
        readonly property var statItems: root.screenModel.statItems
        readonly property string newGameTitle: Lang.translate("Yangi o'yin")
        function openReview() { root.online.openReview() }
        function rematch() { root.online.exit() }
        function leave() { root.online.exit() }
        function dismissGameOverModal() { root.online.dismissGameOverModal() }
    }
}
