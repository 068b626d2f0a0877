#pragma once
// The status bar's note that the browser shows pages without its sandbox.

class QStatusBar;

// Adds the note when the browser runs so, nothing otherwise.
void addSandboxField(QStatusBar *bar);
