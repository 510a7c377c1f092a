import QtQuick
import Tolvera.Common
import Tolvera.DesignNative as DS
import "." as DS

// The three interface languages by their own names; a choice switches every text at once.
DS.SegmentedPicker {
    objectName: "languagePicker"
    Accessible.name: Lang.translate("Til")
    options: Lang.languages.map(raw => ({ value: raw, text: Lang.displayName(raw) }))
    value: Lang.language
    onPicked: value => Lang.language = value
}
