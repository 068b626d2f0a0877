#pragma once
// Where the program's own files live (ends with "/").

#include <QString>

// The installed share/tessarin/ next to the program's bin/, else the build
// tree's copy.
QString programDataPath();
