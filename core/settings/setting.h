#pragma once
// One setting: a value of one type kept by QSettings under its key, its
// default while nothing usable is kept, and a signal when it changes.

#include <QObject>
#include <QString>
#include <QVariant>

#include <utility>

// What a setting is without its type: its key, its storage and its signal.
class StoredSetting : public QObject
{
    Q_OBJECT
public:
    // The name it is kept under on disk.
    const QString &key() const { return key_; }

signals:
    // Set to another value, from any window.
    void changed();

protected:
    explicit StoredSetting(const char *key);

    QVariant stored() const;
    void store(const QVariant &value);

private:
    QString key_;
};

template <typename T>
class Setting : public StoredSetting
{
public:
    Setting(const char *key, T byDefault)
        : StoredSetting(key)
        , byDefault_(std::move(byDefault))
    {
    }

    const T &byDefault() const { return byDefault_; }

    // The kept value; the default when none is kept or it does not read as a T.
    T value() const
    {
        const QVariant kept = stored();
        return kept.isValid() && kept.canConvert<T>() ? kept.value<T>() : byDefault_;
    }

    void setValue(const T &value)
    {
        const bool differs = value != this->value();
        store(QVariant::fromValue(value));
        if (differs)
            emit changed();
    }

    // Calls apply with the value now and with each new value while context lives.
    template <typename Apply>
    void follow(const QObject *context, Apply apply) const
    {
        apply(value());
        connect(this, &StoredSetting::changed, context, [this, apply] { apply(value()); });
    }

private:
    T byDefault_;
};
