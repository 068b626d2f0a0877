#pragma once
// Qt's own dialogs for the dialog records: each is shown modally over the
// record's owner, returns whether the user confirmed and writes what was
// chosen into the record.

#include "core/dialogs/dialogrecords.h"

namespace DialogLayer {

bool ChooseFont(ChooseFontRecord &record);
bool GetOpenFileName(OpenFileNameRecord &record);
bool GetSaveFileName(OpenFileNameRecord &record);
bool ChooseColor(ChooseColorRecord &record);
bool PageSetupDlg(PageSetupRecord &record);
bool PrintDlg(PrintDlgRecord &record);

} // namespace DialogLayer
