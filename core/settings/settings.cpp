/*
 * Builds the one Settings object on the first call to instance().
 */
#include "core/settings/settings.h"

Settings &Settings::instance()
{
    static Settings settings;
    return settings;
}
