#pragma once

#include <QFont>
#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

class QQmlEngine;
class QJSEngine;

namespace tolvera {

// The two shipped families: rounded for titles and figures, sans for the rest. Both have digits of
// one width and cover Uzbek Latin and Cyrillic.
inline const QString roundedFamily = QStringLiteral("Tolvera Rounded");
inline const QString sansFamily = QStringLiteral("Tolvera Sans");

// Adds the shipped font files to the application's font database, once; from any thread, a caller
// during the first call waits for it. False when one is missing.
bool loadDesignFonts();

// A font of the design: family, weight and pixel size.
[[nodiscard]] QFont designFont(const QString& family, int weight, double pixelSize);

// The font tokens (DS.Font.display ...), fixed sizes that do not follow the desktop's text size.
class DesignFont : public QObject {
    Q_OBJECT
    QML_NAMED_ELEMENT(Font)
    QML_SINGLETON
    Q_PROPERTY(QFont display READ display CONSTANT)
    Q_PROPERTY(QFont title READ title CONSTANT)
    Q_PROPERTY(QFont headline READ headline CONSTANT)
    Q_PROPERTY(QFont body READ body CONSTANT)
    Q_PROPERTY(QFont bodyEmphasis READ bodyEmphasis CONSTANT)
    Q_PROPERTY(QFont caption READ caption CONSTANT)
    Q_PROPERTY(QFont badge READ badge CONSTANT)
    Q_PROPERTY(QFont figure READ figure CONSTANT)
    Q_PROPERTY(QFont figureBold READ figureBold CONSTANT)
    Q_PROPERTY(QString rounded READ rounded CONSTANT)
    Q_PROPERTY(QString sans READ sans CONSTANT)

public:
    using QObject::QObject;
    static DesignFont* create(QQmlEngine* engine, QJSEngine* scriptEngine);

    [[nodiscard]] QFont display() const { return designFont(roundedFamily, QFont::Bold, 30); }
    [[nodiscard]] QFont title() const { return designFont(roundedFamily, QFont::Bold, 22); }
    [[nodiscard]] QFont headline() const { return designFont(roundedFamily, QFont::DemiBold, 16); }
    [[nodiscard]] QFont body() const { return designFont(sansFamily, QFont::Normal, 14); }
    [[nodiscard]] QFont bodyEmphasis() const { return designFont(sansFamily, QFont::DemiBold, 14); }
    [[nodiscard]] QFont caption() const { return designFont(sansFamily, QFont::Medium, 12); }
    [[nodiscard]] QFont badge() const { return designFont(roundedFamily, QFont::Bold, 11); }
    [[nodiscard]] QFont figure() const { return designFont(roundedFamily, QFont::DemiBold, 26); }
    [[nodiscard]] QFont figureBold() const { return designFont(roundedFamily, QFont::Bold, 26); }
    [[nodiscard]] QString rounded() const { return roundedFamily; }
    [[nodiscard]] QString sans() const { return sansFamily; }

    // Any size and weight of either family, for the few places the tokens do not cover.
    Q_INVOKABLE QFont make(bool rounded, int weight, double pixelSize) const;
    // The font with extra space between letters (section labels in capitals).
    Q_INVOKABLE QFont tracked(QFont font, double spacing) const;
};

} // namespace tolvera
