/*
 * Registers the bundled fonts and builds QFont values from family, weight and size. designFont()
 * loads the files first, so a font can be asked for at any time without a setup call. Creating the
 * QML singleton also installs the symbol provider.
 */
#include "app/design/symbol_icons.h"
#include "app/design/design_fonts.h"

#include <QDir>
#include <QFontDatabase>
#include <QResource>

#include <algorithm>
#include <mutex>

namespace tolvera {

bool loadDesignFonts()
{
    static bool loaded = false;
    static std::once_flag once;
    std::call_once(once, [] {
        loaded = true;
        const QStringList files = QDir(QStringLiteral(":/fonts")).entryList({QStringLiteral("Tolvera*")}, QDir::Files);
        for (const QString& file : files) {
            // The files are stored uncompressed: the database reads them where they lie.
            const QResource resource(QStringLiteral(":/fonts/") + file);
            const QByteArray data = resource.compressionAlgorithm() == QResource::NoCompression
                ? QByteArray::fromRawData(reinterpret_cast<const char*>(resource.data()), resource.size())
                : resource.uncompressedData();
            // The file is added before the earlier result is consulted, so one failure does not
            // keep the others from loading.
            loaded = QFontDatabase::addApplicationFontFromData(data) >= 0 && loaded;
        }
        // An empty folder would otherwise leave the result true.
        loaded = loaded && files.size() >= 2;
    });
    return loaded;
}

QFont designFont(const QString& family, int weight, double pixelSize)
{
    loadDesignFonts();
    QFont font(family);
    font.setWeight(QFont::Weight(weight));
    // Qt wants a pixel size above zero: 0.4 rounds to 0 and is raised to 1.
    font.setPixelSize(std::max(1, qRound(pixelSize)));
    font.setHintingPreference(QFont::PreferNoHinting);
    return font;
}

DesignFont* DesignFont::create(QQmlEngine* engine, QJSEngine*)
{
    installSymbolProvider(engine);
    loadDesignFonts();
    return new DesignFont();
}

QFont DesignFont::make(bool rounded, int weight, double pixelSize) const
{
    return designFont(rounded ? roundedFamily : sansFamily, weight, pixelSize);
}

} // namespace tolvera

namespace tolvera {

QFont DesignFont::tracked(QFont font, double spacing) const
{
    // Changes the by-value copy; the caller's font keeps its spacing.
    font.setLetterSpacing(QFont::AbsoluteSpacing, spacing);
    return font;
}

} // namespace tolvera

#include "moc_design_fonts.cpp"
