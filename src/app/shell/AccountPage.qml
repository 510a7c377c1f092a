import QtQuick
import Tolvera.App
import Tolvera.Common
import Tolvera.Design as DS

// The account page; the account card of the sign-in feature is its content.
DS.MenuPage {
    objectName: "page-account"
    title: Lang.translate("Hisob")
    subtitle: Lang.translate("Onlayn hisobingiz va mamlakat")

    AccountCard {
        objectName: "accountCard"
        width: parent.width
        usernamePicker: Component { UsernameSheet { client: OnlineClient } }
    }
}
