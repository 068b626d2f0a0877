/*
 * Keeps settings in a flat list that both methods search from the front by exact name; as a write
 * replaces or removes a match before it would append, a name stands there at most once.
 */
#include "core/dialogs/propertybag.h"

#include <algorithm>

QVariant MemoryPropertyBag::ReadProperty(const QString &name, const QVariant &defaultValue) const
{
    const auto found = std::find_if(pairs_.cbegin(), pairs_.cend(),
                                    [&name](const Pair &pair) { return pair.first == name; });
    return found == pairs_.cend() ? defaultValue : found->second;
}

void MemoryPropertyBag::WriteProperty(const QString &name, const QVariant &value,
                                      const QVariant &defaultValue)
{
    const auto found = std::find_if(pairs_.begin(), pairs_.end(),
                                    [&name](const Pair &pair) { return pair.first == name; });
    if (value == defaultValue) {
        // Without the removal, reading would still return the older value.
        if (found != pairs_.end())
            pairs_.erase(found);
    } else if (found != pairs_.end()) {
        found->second = value;
    } else {
        pairs_.append({name, value});
    }
}
