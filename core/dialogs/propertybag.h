#pragma once
// The host's store of a control's saved settings: name and value pairs.

#include <QList>
#include <QString>
#include <QVariant>

#include <utility>

class PropertyBag
{
public:
    virtual ~PropertyBag() = default;

    // The stored value, or the default when none is stored.
    virtual QVariant ReadProperty(const QString &name, const QVariant &defaultValue) const = 0;
    // A value equal to its default is not stored.
    virtual void WriteProperty(const QString &name, const QVariant &value,
                               const QVariant &defaultValue) = 0;
};

// Pairs kept in memory in the order they were first written.
class MemoryPropertyBag final : public PropertyBag
{
public:
    using Pair = std::pair<QString, QVariant>;

    QVariant ReadProperty(const QString &name, const QVariant &defaultValue) const override;
    void WriteProperty(const QString &name, const QVariant &value,
                       const QVariant &defaultValue) override;

    const QList<Pair> &pairs() const { return pairs_; }

private:
    QList<Pair> pairs_;
};
