import QtQuick
import Tolvera.App

// The review as the main area loads it, by this file: its types load when a review first opens
// rather than with the shell.
ReviewScreen {
    id: screen

    required property AppShell shell

    ReviewScreenModel { id: reviewModel; request: screen.shell.reviewRequest }
    controller: reviewModel.controller
    onClose: screen.shell.closeReview()
}
