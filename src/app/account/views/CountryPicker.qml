import QtQuick
import QtQuick.Controls.Basic
import Tolvera.App
import Tolvera.Common
import Tolvera.Design as DS

// The searchable country list: the locale's country suggested on top while nothing is typed, then
// every match. It only reports the code; its owner sends it and closes it.
Column {
    id: root

    // The shell's form: the country must be chosen before anything else.
    property bool isRequired: false
    property real listHeight: 340
    signal picked(string code)

    spacing: 10
    // Its sheet keeps it between showings: each showing starts from an empty search at the top.
    onVisibleChanged: if (visible) {
        search.clear()
        countries.query = ""
        list.positionViewAtBeginning()
    }

    CountryPickerModel {
        id: countries
    }
    Binding {
        target: countries
        property: "required"
        value: root.isRequired
    }

    Rectangle {
        width: root.width
        height: 40
        radius: DS.Radius.small
        color: DS.Palette.surfaceSecondary
        TextField {
            id: search
            objectName: "countrySearch"
            anchors.fill: parent
            leftPadding: 10
            rightPadding: 10
            placeholderText: Lang.translate("Qidirish")
            Accessible.name: Lang.translate("Qidirish")
            placeholderTextColor: DS.Palette.textSecondary
            color: DS.Palette.textPrimary
            font: DS.Font.body
            background: null
            onTextEdited: countries.query = text
        }
    }

    Column {
        width: root.width
        spacing: 4
        visible: countries.hasSuggestion
        CountrySectionTitle { width: root.width; text: Lang.translate("Taklif") }
        CountryRow {
            objectName: "suggestedCountry"
            width: root.width
            code: countries.suggestedCode
            name: countries.suggestedName
            flag: countries.suggestedFlag
            onPicked: code => root.picked(code)
        }
    }
    CountrySectionTitle { objectName: "countrySectionTitle"; width: root.width; text: countries.sectionTitle }

    ListView {
        id: list
        objectName: "countryList"
        width: root.width
        height: root.listHeight
        clip: true
        boundsBehavior: Flickable.StopAtBounds
        model: countries
        ScrollBar.vertical: DS.ScrollBar {}

        delegate: CountryRow {
            objectName: "country-" + code
            width: list.width
            onPicked: code => root.picked(code)
        }
    }
}
