import QtQuick
import Tolvera.App
import Tolvera.Common
import Tolvera.Design as DS

// The shared result card over the board, fed from the online match: the outcome and its line,
// the rating with its change, the quick review's counts, review and leave.
DS.GameResultModal {
    id: root

    required property OnlineGameScreenModel screenModel
    readonly property QtObject online: screenModel.controller

    title: root.online.outcome === 0 ? Lang.translate("Siz yutdingiz!")
        : root.online.outcome === 1 ? Lang.translate("Siz yutqazdingiz")
        : root.online.outcome === 2 ? Lang.translate("Durang") : Lang.translate("O'yin tugadi")
    reason: root.online.resultText
    statItems: root.screenModel.statItems
    isReviewing: root.online.isReviewing
    rating: root.online.modalRating
    ratingDelta: root.online.modalRatingDelta
    ratingLabel: root.online.ratingLabel
    timeLabel: root.online.timeLabel
    league: root.online.modalLeague
    storageNote: { Lang.revision; return GameHistory.unsavedNotice }
    onDismissed: root.online.dismissGameOverModal()
    onReviewRequested: root.online.openReview()
    onNewGameRequested: root.online.exit()
    onRematchRequested: root.online.exit()
}
