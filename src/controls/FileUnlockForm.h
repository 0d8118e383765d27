// The unlock window: the processes that hold a file, with their handles, and the buttons that close
// a handle inside its process or end the process. Each button acts on exactly the row shown, and
// only while its process and handle are still the ones that were found.
#pragma once

#include "controls/OSForms.h"
#include "filesources/filesystem/FileUnlockRules.h"
#include "platform/framework/Grids.h"
#include "platform/framework/StdControls.h"

#include <cstdint>
#include <functional>
#include <string>

namespace controls
{

class TfrmFileUnlock final : public TModalDialog
{
public:
    explicit TfrmFileUnlock(const filesources::TProcessInfoArray& processes);

    framework::StringGrid* stgFileHandles;
    framework::Button* btnUnlock;
    framework::Button* btnUnlockAll;
    framework::Button* btnClose;
    framework::Button* btnTerminate;

    void FormShow();
    void stgFileHandlesSelection(int col, int row);
    void stgFileHandlesDblClick();
    void btnUnlockClick();
    void btnUnlockAllClick();
    void btnTerminateClick();

    // The data row selected (from 1), -1 when none is.
    int SelectedRow() const noexcept { return m_selected; }
    // The rows left, in order.
    const filesources::TProcessInfoArray& Rows() const noexcept { return m_rows; }

private:
    void SelectRow(int row);
    // False when the row stays: the handle could not be closed, or no longer is the one found.
    bool UnlockRow(int row);
    void DeleteRow(int row);
    void CloseWhenDone();
    void EnforceMinimumWidths();

    filesources::TProcessInfoArray m_rows;
    std::vector<int> m_minimumWidths;
    int m_selected = -1;
};

// Shows the window for `processes` on the main thread (a calling operation thread waits) and returns
// whether it closed with every row handled. `processes` keeps the rows left.
bool ShowFileUnlock(filesources::TProcessInfoArray& processes);

// Installs the process finder and this window as the delete operation's hooks. Start-up calls it
// once the dialogs are installed; it also starts the search for the file handles' type number.
void InstallFileUnlock();

// Called on the main thread once the window shows (tests answer it, the screenshot photographs it).
void SetFileUnlockShownHook(std::function<void(TfrmFileUnlock&)> hook);

} // namespace controls
