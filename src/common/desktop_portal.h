#pragma once

#include <QObject>
#include <QDBusMessage>
#include <QVariant>

#include <optional>

namespace tolvera {

// Follows the desktop's appearance settings through the freedesktop settings portal: the colour
// scheme, and whether the user asked for less motion (the portal's own "reduced-motion" key, or the
// desktop interface's animations switch where the portal has none). Without a session bus or a
// portal it knows nothing, which reads as light and full motion.
class DesktopPortal : public QObject {
    Q_OBJECT

public:
    explicit DesktopPortal(QObject* parent = nullptr);

    // Nothing until the portal has answered, or when it has no preference.
    [[nodiscard]] std::optional<bool> prefersDark() const { return m_prefersDark; }
    [[nodiscard]] bool reducedMotion() const;
    // Whether reducedMotion() is the desktop's answer yet: false while the portal's first answers
    // are on their way, so that a motion at start-up can wait for them.
    [[nodiscard]] bool reducedMotionKnown() const;
    // Whether the portal has replied to the colour scheme's read, with a value or an error: a
    // portal that has is up, and answers the same read again at once.
    [[nodiscard]] bool replied() const { return m_replied; }
    // A fixed answer in place of the desktop's, for views shown where no desktop answers (the
    // offscreen tests); nothing gives the desktop's back.
    void overrideReducedMotion(std::optional<bool> reduced);

    // The one watcher of the process.
    static DesktopPortal& shared();

signals:
    void prefersDarkChanged();
    void reducedMotionChanged();
    void reducedMotionKnownChanged();
    void repliedChanged();

private slots:
    void settingChanged(const QDBusMessage& message);

private:
    void read(const QString& group, const QString& key);
    void apply(const QString& group, const QString& key, const QVariant& value);

    std::optional<bool> m_prefersDark;
    // The appearance namespace's answer wins over the animations switch once it has one.
    std::optional<bool> m_reducedMotion;
    std::optional<bool> m_animationsOff;
    std::optional<bool> m_reducedMotionOverride;
    // The motion keys asked for and not yet answered.
    int m_motionReadsPending = 0;
    bool m_replied = false;
};

// The portal's "color-scheme" value: 1 prefers dark, 2 prefers light, 0 or anything else has no
// preference.
[[nodiscard]] std::optional<bool> prefersDarkFromPortal(const QVariant& value);
// The portal's "reduced-motion" value: 1 reduces, 0 does not; anything else is unknown.
[[nodiscard]] std::optional<bool> reducedMotionFromPortal(const QVariant& value);
// The desktop interface's "enable-animations": false reduces motion.
[[nodiscard]] std::optional<bool> animationsOffFromPortal(const QVariant& value);

} // namespace tolvera
