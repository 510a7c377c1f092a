#pragma once

#include <QObject>
#include <QString>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>

namespace tolvera {

// Section facts for the views, by raw text. Titles come back as Uzbek source texts so that the
// view's Lang.translate() follows a change of language.
class SectionInfo : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    using QObject::QObject;

    Q_INVOKABLE QString titleSource(const QString& section) const;
    // "Bosh" for the home tab, else the section's title.
    Q_INVOKABLE QString tabTitleSource(const QString& section) const;
    Q_INVOKABLE QString systemImage(const QString& section) const;
    // The chess glyph standing for a league tier ("pawn" ... "king"); the pawn for anything else.
    Q_INVOKABLE QString tierGlyph(const QString& tier) const;
    // The engine status line: {text, translated, color} with color a palette token name.
    Q_INVOKABLE QVariantMap engineLine(const QString& status, const QString& name) const;
    // The profile menu's entries in order, {item, title (source), icon}.
    Q_INVOKABLE QVariantList menuItems() const;
};

} // namespace tolvera
