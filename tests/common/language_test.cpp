/*
 * Follows one stored language choice into C++ lookups, Lang objects and QML bindings. Most tests
 * open several Settings objects on one temporary INI file, so a write through one must show
 * through the others. The QML test uses the default Settings instead and checks bindings after a
 * change from C++ and after one through the QML singleton.
 */
#include "common/language.h"

#include <QQmlComponent>
#include <QQmlEngine>
#include <QSettings>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtQml/QQmlExtensionPlugin>

#include <gtest/gtest.h>

Q_IMPORT_QML_PLUGIN(Tolvera_CommonPlugin)

using namespace tolvera;

namespace {

class LanguageTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Moves the writable locations of QStandardPaths away from the user's own before a test
        // body creates any Settings.
        QStandardPaths::setTestModeEnabled(true);
        ASSERT_TRUE(m_dir.isValid());
        m_iniPath = m_dir.filePath("settings.ini");
    }
    // The active language belongs to the process, not to the fixture, so it is put back for the
    // next test.
    void TearDown() override { Localizer::setLanguage(AppLanguage::uz); }

    std::unique_ptr<Settings> settings() const { return std::make_unique<Settings>(m_iniPath); }
    // Reads through a plain QSettings to see the raw text, without the fallback of
    // currentAppLanguage.
    QString stored() const { return QSettings(m_iniPath, QSettings::IniFormat).value("tolvera.lang").toString(); }

private:
    QTemporaryDir m_dir;
    QString m_iniPath;
};

} // namespace

TEST_F(LanguageTest, ForeignStoredValueFallsBackAndStaysInPlace)
{
    auto store = settings();
    // Codes match by exact case, so "EN" counts as foreign. Reading falls back to the system
    // language but must not rewrite the stored text.
    store->setText("tolvera.lang", "EN");
    EXPECT_EQ(currentAppLanguage(*store), systemPreferredLanguage());
    EXPECT_EQ(store->text("tolvera.lang"), QString("EN"));
    store->setText("tolvera.lang", "ru");
    EXPECT_EQ(currentAppLanguage(*store), AppLanguage::ru);
}

TEST_F(LanguageTest, LangStoresValidChoicesAndSignalsOnlyRealChanges)
{
    auto store = settings();
    store->setText("tolvera.lang", "en");
    Lang lang(settings(), nullptr);
    EXPECT_EQ(lang.language(), "en");
    EXPECT_EQ(lang.translate("Durang"), "Draw");

    QSignalSpy changed(&lang, &Lang::languageChanged);
    const int before = lang.revision();
    lang.setLanguage("ru");
    EXPECT_EQ(stored(), "ru");
    EXPECT_EQ(changed.count(), 1);
    EXPECT_NE(lang.revision(), before);
    EXPECT_EQ(lang.translate("{0} / {1} masala", {3, "e4"}), "Задачи: 3 / e4");
    // Russian picks the plural form by number: 22 takes "пешки", 5 takes "пешек", and 21 in the
    // QML test takes "пешка".
    EXPECT_EQ(lang.translatePlural("Qurbonlik: {0} piyoda", 22), "Жертва: 22 пешки");
    EXPECT_EQ(qtr("{0} bilan o'ynash", QString("Aziz")), "Сыграть с Aziz");
    EXPECT_EQ(qtrPlural("Qurbonlik: {0} piyoda", 5), "Жертва: 5 пешек");

    // None of these three is a change: "RU" has the wrong case, "de" is not offered and "ru" is
    // already active. The signal count stays at 1.
    lang.setLanguage("RU");
    lang.setLanguage("de");
    lang.setLanguage("ru");
    EXPECT_EQ(changed.count(), 1);
    EXPECT_EQ(stored(), "ru");
    EXPECT_EQ(lang.displayName("ru"), "Русский");
    EXPECT_EQ(lang.languages(), (QStringList{"uz", "ru", "en"}));
}

TEST_F(LanguageTest, QmlBindingsFollowTheLanguageAtOnce)
{
    // The QML instance works on the application's settings (in test mode here).
    Settings store;
    store.setText("tolvera.lang", "uz");
    loadAppLanguage(store);

    QQmlEngine engine;
    engine.addImportPath(QStringLiteral("qrc:/"));
    engine.addImportPath(QStringLiteral(TOLVERA_BINARY_DIR "/qml"));
    QQmlComponent component(&engine);
    component.setData(R"(
        import QtQml
        import Tolvera.Common
        QtObject {
            property string plain: Lang.translate("Oq yutdi")
            property string filled: Lang.translate("{0} / {1} masala", [3, "e4"])
            property string plural: Lang.translatePlural("Qurbonlik: {0} piyoda", 21)
            property string marked: qsTr("Qora yutdi")
            property string revision: "r" + Lang.revision
        })",
                      QUrl());
    std::unique_ptr<QObject> root(component.create());
    ASSERT_TRUE(root) << component.errorString().toStdString();
    EXPECT_EQ(root->property("plain").toString(), "Oq yutdi");
    EXPECT_EQ(root->property("marked").toString(), "Qora yutdi");
    EXPECT_EQ(root->property("plural").toString(), "Qurbonlik: 21 piyoda");

    // Every instance follows the one stored choice.
    setCurrentAppLanguage(store, AppLanguage::ru);
    // No event loop runs in between, so the bindings must be up to date by the time
    // setCurrentAppLanguage returns.
    EXPECT_EQ(root->property("plain").toString(), "Белые выиграли");
    EXPECT_EQ(root->property("filled").toString(), "Задачи: 3 / e4");
    EXPECT_EQ(root->property("plural").toString(), "Жертва: 21 пешка");
    // The qsTr binding reads no Lang property, so it changes only if the engine is made to
    // retranslate.
    EXPECT_EQ(root->property("marked").toString(), "Чёрные выиграли");

    // Fetches the engine's own instance, the one the bindings use, and sets the language through
    // the property system as QML would.
    QObject* lang = engine.singletonInstance<Lang*>(qmlTypeId("Tolvera.Common", 1, 0, "Lang"));
    ASSERT_TRUE(lang);
    lang->setProperty("language", "en");
    EXPECT_EQ(root->property("plain").toString(), "White won");
    EXPECT_EQ(root->property("marked").toString(), "Black won");
    EXPECT_EQ(root->property("revision").toString(), "r" + QString::number(lang->property("revision").toInt()));
    EXPECT_EQ(currentAppLanguage(store), AppLanguage::en);
}

TEST_F(LanguageTest, AnyWriteOfTheKeyReachesTheNextLookup)
{
    auto store = settings();
    loadAppLanguage(*store);
    // Both revisions are read from short-lived Lang objects, so the count must outlive them and
    // grow across instances.
    const int revision = Lang(settings(), nullptr).revision();

    // Nothing reloads the language after this write or the next, which goes through a second
    // Settings object; the lookup itself must notice both.
    store->setText("tolvera.lang", "ru");
    EXPECT_EQ(qtr("Oq yutdi"), QString::fromUtf8("Белые выиграли"));
    settings()->setText("tolvera.lang", "en");
    EXPECT_EQ(qtr("Oq yutdi"), QString("White won"));
    EXPECT_GT(Lang(settings(), nullptr).revision(), revision);

    // With the key gone the system language applies again, not the last choice.
    store->remove("tolvera.lang");
    EXPECT_EQ(Localizer::language(), systemPreferredLanguage());
}
