#pragma once

#include <QObject>
#include <QString>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

namespace tolvera {

// The frame around the puzzle trainer and the lesson list. It keeps no choice of its own: it shows
// the section it is given and hands the user's pick to its owner, which changes the section.
class PracticeFrame : public QObject {
    Q_OBJECT
    QML_ELEMENT

    // "practice", "puzzles" or "learn", as the shell's section names them.
    Q_PROPERTY(QString section READ section WRITE setSection NOTIFY sectionChanged)
    Q_PROPERTY(bool compact READ isCompact WRITE setCompact NOTIFY compactChanged)
    // The segment shown as chosen: "learn" for the learn section, "puzzles" otherwise.
    Q_PROPERTY(QString selection READ selection NOTIFY sectionChanged)
    Q_PROPERTY(bool showsLessons READ showsLessons NOTIFY sectionChanged)
    // Only the compact layout has the puzzles and lessons switch.
    Q_PROPERTY(bool showsSwitch READ isCompact NOTIFY compactChanged)

public:
    using QObject::QObject;

    [[nodiscard]] QString section() const { return m_section; }
    void setSection(const QString& section);
    [[nodiscard]] bool isCompact() const { return m_compact; }
    void setCompact(bool compact);
    [[nodiscard]] QString selection() const;
    [[nodiscard]] bool showsLessons() const { return selection() == QLatin1String("learn"); }

    // The switch's segments, in order: {"section", "title"} maps.
    Q_INVOKABLE static QVariantList segments();
    Q_INVOKABLE static QString switchTitle();
    // A segment the user picked: reported once, and only when it differs from what is shown.
    Q_INVOKABLE void pick(const QString& segment);

signals:
    void sectionChanged();
    void compactChanged();
    void picked(const QString& section);

private:
    QString m_section = QStringLiteral("puzzles");
    bool m_compact = false;
};

} // namespace tolvera
