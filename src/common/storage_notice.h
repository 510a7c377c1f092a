#pragma once

#include <QMutex>
#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

#include <map>
#include <optional>

class QQmlEngine;
class QJSEngine;

namespace tolvera {

// What the player is told when a store other than the saved games could not write its file or found
// it damaged: one short localised note per store, shown until a later write of that store succeeds
// (a damaged file's note stays for the session). Reports may come from any thread.
class StorageNotice : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(QString text READ text NOTIFY textChanged)
    Q_PROPERTY(QString settingsText READ settingsText NOTIFY textChanged)

public:
    enum class Store { settings, reviews, progress };

    [[nodiscard]] static StorageNotice& shared();
    static StorageNotice* create(QQmlEngine* engine, QJSEngine* scriptEngine);

    // The outcome of one write of the store's file; a good one also means the file reads again.
    void saved(Store store, bool ok);
    // The store's file (for progress: its record) could not be read; its bytes were kept at
    // asidePath (empty: they could not be).
    void damaged(Store store, const QString& asidePath);
    // The reviews file is there but could not be opened or read: it is left as it is and not
    // written until it can be read again. (The settings never replace a file they could not read.)
    void unreadable(Store store);

    // Localised; empty while all is well.
    [[nodiscard]] QString text() const;
    // Only what concerns the settings file: what the settings screen tells at a choice that will
    // not last.
    [[nodiscard]] QString settingsText() const;
    // Forgets every report (tests).
    void reset();

signals:
    void textChanged();

private:
    StorageNotice();
    void changed();
    [[nodiscard]] QString lines(std::optional<Store> only) const;

    struct State {
        bool unsaved = false;
        bool damaged = false;
        bool unreadable = false;
        QString aside;
    };
    mutable QMutex m_mutex;
    std::map<Store, State> m_states;
};

} // namespace tolvera
