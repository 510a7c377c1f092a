#pragma once

#include <QObject>
#include <QVariantList>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>

#include <memory>

namespace tolvera {

class BotPicker;

// The bot picker for QML: the ladder, the colour and the clock; starting resolves the choice into
// the shell's startBotGame arguments.
class BotPickerModel : public QObject {
    Q_OBJECT
    QML_ELEMENT
    // {id, name, elo, blurb}, weakest first.
    Q_PROPERTY(QVariantList levels READ levels CONSTANT)
    Q_PROPERTY(QString levelId READ levelId WRITE setLevelId NOTIFY changed)
    // 0 white, 1 random, 2 black.
    Q_PROPERTY(int colorChoice READ colorChoice WRITE setColorChoice NOTIFY changed)
    // {key, label, minutes, increment}; the first, key "", plays without a clock.
    Q_PROPERTY(QVariantList timeOptions READ timeOptions CONSTANT)
    Q_PROPERTY(QString timeKey READ timeKey WRITE setTimeKey NOTIFY changed)
    Q_PROPERTY(QString startTitle READ startTitle NOTIFY changed)

public:
    explicit BotPickerModel(QObject* parent = nullptr);
    ~BotPickerModel() override;

    [[nodiscard]] QVariantList levels() const;
    [[nodiscard]] QString levelId() const;
    void setLevelId(const QString& id);
    [[nodiscard]] int colorChoice() const;
    void setColorChoice(int choice);
    [[nodiscard]] QVariantList timeOptions() const;
    [[nodiscard]] QString timeKey() const;
    void setTimeKey(const QString& key);
    [[nodiscard]] QString startTitle() const;

    // {level, color (0 white, 1 black), minutes (-1 without a clock), increment}; stores the level.
    Q_INVOKABLE QVariantMap start();
    // A new showing of the picker: the stored level again, white, the stored time.
    Q_INVOKABLE void reset();

signals:
    void changed();

private:
    std::unique_ptr<BotPicker> m_picker;
};

} // namespace tolvera
