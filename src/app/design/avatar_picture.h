#pragma once

#include <QByteArray>
#include <QHash>
#include <QImage>
#include <QList>
#include <QMutex>
#include <QObject>
#include <QQuickImageProvider>
#include <QSize>
#include <QString>
#include <QtQml/qqmlregistration.h>

#include <optional>

class QQmlEngine;
class QJSEngine;

namespace tolvera {

// A player's picture as the server hands it over: base64 text from other players. Only what an
// avatar is (a small JPEG, or PNG) is read, and only after its header says it is that small, so a
// picture that declares a huge size, a vector drawing or a cut-off file never reaches a decoder.
struct AvatarPicture {
    AvatarPicture() = delete;

    // An avatar is a 160 × 160 JPEG in at most this many base64 characters.
    static constexpr qsizetype maxTextLength = 38000;
    // Declared sides past this are refused unread: a few times the avatar's own side. (The image
    // reader's allocation limit is process-wide, so the bound is kept here instead.)
    static constexpr int maxSide = 640;

    // The picture's file bytes and format ("jpeg" or "png") when the text passes every check that
    // needs no decoding: length, strict base64, format, a complete file, declared size.
    struct Checked {
        QByteArray bytes;
        QByteArray format;
        QSize declared;
    };
    [[nodiscard]] static std::optional<Checked> check(const QString& text);

    // The picture decoded at no more than `drawn` (covering it, keeping the aspect); `drawn` empty
    // means the declared size. Null on any refusal.
    [[nodiscard]] static QImage decode(const QString& text, QSize drawn = {});
};

// Avatar texts by a short key, so a picture's source stays small and its text is checked once.
// Rows fill it on the main thread; the image loader reads it from its own thread.
class AvatarTexts {
public:
    static AvatarTexts& shared();
    // The key of an accepted text (checked without decoding); empty when the text is refused.
    [[nodiscard]] QString keep(const QString& text);
    [[nodiscard]] std::optional<QString> text(const QString& key) const;

private:
    mutable QMutex m_mutex;
    QHash<QString, QString> m_texts;
    QList<QString> m_order; // oldest first, to bound the store
    static constexpr int capacity = 400;
};

// "image://avatar/<key>": the picture decoded off the main thread at the size the view asks for.
class AvatarPictureProvider : public QQuickImageProvider {
public:
    static constexpr const char* providerId = "avatar";
    static constexpr int defaultSide = 160;
    AvatarPictureProvider();
    QImage requestImage(const QString& id, QSize* size, const QSize& requestedSize) override;
};

void installAvatarPictureProvider(QQmlEngine* engine);

// Sources for QML: AvatarPictures.source(base64) is empty when the text is refused, so the view
// shows the initials.
class AvatarPictures : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
public:
    static AvatarPictures* create(QQmlEngine* engine, QJSEngine* scriptEngine);
    [[nodiscard]] Q_INVOKABLE QString source(const QString& base64) const;
};

} // namespace tolvera
