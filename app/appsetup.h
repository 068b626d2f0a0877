#pragma once
// Process-wide set-up shared by the program and its tests.

class QApplication;

// Before the QApplication exists: what the embedded browser needs.
void prepareProcess();
// Whether the browser engine shows pages without its sandbox: as root, where
// it refuses the sandbox, or when the user turned the sandbox off.
bool browserWithoutSandbox();
// After: Russian translation of Qt's own texts and the design's fonts.
void setUpApplication(QApplication &app);
