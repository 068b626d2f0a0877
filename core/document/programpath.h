#pragma once
// Where the program's own files live: its data folder and its browser module
// stand in one layout under one root, installed or in the build tree.

#include <QString>

// The root above the program's own folder when the data folder stands there
// (an installed or unpacked program, or one of this build's programs), else
// this build tree, for a program of another build that links the layers.
QString programRoot();
// The data folder under the root (ends with "/").
QString programDataPath();
