#pragma once
// Process-wide set-up shared by the program and its tests.

class QApplication;

// Before the QApplication exists: what the embedded browser needs.
void prepareProcess();
// After: Russian translation of Qt's own texts and the design's fonts.
void setUpApplication(QApplication &app);
