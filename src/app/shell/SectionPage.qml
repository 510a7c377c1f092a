import QtQuick
import Tolvera.App
import Tolvera.Design as DS

// An empty page with its title: the frame of a section whose screen is not plugged in yet.
DS.MenuPage {
    property bool closable: false
    showsBack: compact && closable
}
