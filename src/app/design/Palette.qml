pragma Singleton
import QtQuick
import Tolvera.DesignNative as DS
import "." as DS

// The colour tokens: twelve follow the appearance, six are the same in light and dark.
QtObject {
    readonly property bool dark: DS.Appearance.dark

    readonly property color background: dark ? "#0E1117" : "#F3F1EC"
    readonly property color surface: dark ? "#171B23" : "#FFFFFF"
    readonly property color surfaceSecondary: dark ? "#1F2430" : "#F0EEE8"
    readonly property color surfaceTertiary: dark ? "#2A3040" : "#E4E1D9"
    readonly property color sidebar: dark ? "#0A0D12" : "#E9E6DF"
    readonly property color hairline: dark ? Qt.rgba(1, 1, 1, 0.07) : Qt.rgba(0, 0, 0, 0.07)
    readonly property color textPrimary: dark ? "#F2F3F5" : "#161A22"
    readonly property color textSecondary: dark ? "#9AA3B2" : "#6B7280"
    readonly property color accent: dark ? "#3DDBA8" : "#22B98C"
    readonly property color forest: "#05261B"
    readonly property color navy: "#1B2740"
    readonly property color indigo: "#2E3F6E"
    readonly property color success: dark ? "#34C77E" : "#1FA56A"
    readonly property color danger: dark ? "#F0575C" : "#D93D42"
    readonly property color neutral: dark ? "#9AA3B2" : "#7C8494"
    readonly property color cyan: "#19B8CC"
    readonly property color orange: "#FF7A3D"
    readonly property color gold: "#F2B84B"
    // Lessons, the classical time category, the rook tier and the feedback channel.
    readonly property color violet: "#7C6CF2"
    readonly property color periwinkle: "#5A87E8"
    // The sign-in providers' own button colours.
    readonly property color telegramTop: "#2AABEE"
    readonly property color telegramBottom: "#229ED9"
    readonly property color googleFill: dark ? "#131314" : "#FFFFFF"
    readonly property color googleText: dark ? "#E3E3E3" : "#1F1F1F"
    readonly property color googleBorder: dark ? "#8E918F" : "#747775"
}
