pragma Singleton
import QtQuick

// Corner radii: cards use large, buttons medium.
QtObject {
    readonly property real large: 20
    readonly property real medium: 12
    readonly property real small: 10
}
