import QtQuick
import Tolvera.App
import Tolvera.Common
import Tolvera.Design as DS

// The statistics page: the streak and the puzzle rating, and below them the statistics card.
DS.MenuPage {
    objectName: "page-stats"
    title: Lang.translate("Statistika")
    subtitle: Lang.translate("O'yinlaringiz va mashqlaringiz natijalari")

    Row {
        spacing: 8
        DS.StatPill {
            systemImage: "flame.fill"
            text: Lang.translate("{0} kun", [ProgressStore.currentStreak])
            tint: DS.Palette.orange
        }
        DS.StatPill {
            systemImage: "puzzlepiece.fill"
            text: ProgressStore.puzzleRatingText
            tint: DS.Palette.accent
        }
    }
    PlayerStatsCard {
        width: parent.width
    }
}
