#pragma once

#include <QColor>
#include <QHash>
#include <QImage>
#include <QObject>
#include <QQuickImageProvider>
#include <QSize>
#include <QString>
#include <QtQml/qqmlregistration.h>

#include <optional>

class QQmlEngine;
class QJSEngine;

namespace tolvera {

// Where a system symbol name's icon lives: a file of the shipped icon subset.
struct SymbolIcon {
    QString icon;   // the icon set's name, "house"
    QString weight; // "regular" or "fill"

    [[nodiscard]] QString resourcePath() const { return QStringLiteral(":/icons/") + weight + u'/' + icon + QStringLiteral(".svg"); }
    friend bool operator==(const SymbolIcon&, const SymbolIcon&) = default;
};

// The one table from symbol names to icons (src/app/design/symbols.tsv, also read by the script
// that copies the icon subset).
[[nodiscard]] const QHash<QString, SymbolIcon>& symbolTable();
[[nodiscard]] std::optional<SymbolIcon> symbolIcon(const QString& name);
// The icon drawn in one colour at a size; a null image for an unknown name.
[[nodiscard]] QImage renderSymbol(const QString& name, const QColor& color, QSize size);

// "image://symbol/<name>/<aarrggbb>": the icon of a symbol name in a colour.
class SymbolImageProvider : public QQuickImageProvider {
public:
    static constexpr const char* providerId = "symbol";
    SymbolImageProvider() : QQuickImageProvider(QQuickImageProvider::Image) {}
    QImage requestImage(const QString& id, QSize* size, const QSize& requestedSize) override;
};

// Adds the symbol image provider to an engine that has none.
void installSymbolProvider(QQmlEngine* engine);

// Symbol sources for QML: Symbols.source("house.fill", color).
class Symbols : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    using QObject::QObject;
    static Symbols* create(QQmlEngine* engine, QJSEngine* scriptEngine);

    Q_INVOKABLE QString source(const QString& name, const QColor& color) const;
    Q_INVOKABLE bool has(const QString& name) const;
};

} // namespace tolvera
