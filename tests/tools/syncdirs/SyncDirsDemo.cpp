// Shows the synchronisation window for the screenshots (syncdirs-screenshots): "--mode=0" the window
// comparing two small folders, with a row of every action and state colour, a folder header and the
// status line; "--mode=1" the perform dialog with copies both ways and a deletion.
#include "config/ConfigPaths.h"
#include "filesources/filesystem/FileSystemFileSource.h"
#include "platform/framework/Application.h"
#include "platform/framework/DemoSupport.h"
#include "platform/framework/Wide.h"
#include "tools/syncdirs/SyncDirsDlg.h"
#include "tools/syncdirs/SyncDirsPerformDlg.h"

#include <windows.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>

namespace
{

namespace fs = std::filesystem;

// Makes a file of `size` bytes, all 'x', dated `minutes` after 9:00 UTC on a fixed day. Two files
// with the same size and minutes are therefore equal in both date and content.
void Write(const fs::path& file, size_t size, int minutes)
{
    fs::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary) << std::string(size, 'x');
    using namespace std::chrono;
    // The time is set once the stream on the line above has closed, since writing would replace it
    // with the current one.
    fs::last_write_time(file, file_clock::from_sys(time_point_cast<system_clock::duration>(
                                  sys_days{year{2026} / 3 / 14} + 9h + minutes * 1min)));
}

} // namespace

int wmain(int argc, wchar_t** argv)
{
    framework::Application& application = framework::Application::Instance();
    application.Initialize();
    // MAX_PATH + 1 is the longest result GetTempPathW can give.
    wchar_t temp[MAX_PATH + 1] = {};
    ::GetTempPathW(MAX_PATH + 1, temp);
    config::ConfigDir = framework::Narrow(temp);
    application.SetTitle("Ravlen");
    framework::demo::CloseAfterOption(application, argc, argv);
    const int mode = framework::demo::Option(argc, argv, L"mode", 0);

    // The perform dialog is filled with made-up counts and needs no folders, so this mode ends
    // before any file is written.
    if (mode == 1)
    {
        syncdirs::TfrmSyncDirsPerformDlg dialog;
        dialog.Fill(syncdirs::PerformChoice({2, 5, 1, 3, 1'843'200, 48'213'504}, true, true, 1),
                    "C:\\Projects\\website\\", "D:\\Backup\\website\\");
        dialog.ShowModal();
        return 0;
    }

    const fs::path root = fs::path(temp) / L"syncdirs-demo";
    // Files left from an earlier run would show up as extra rows, so the folder is made afresh.
    fs::remove_all(root);
    const fs::path left = root / "Photos", right = root / "Backup";
    Write(left / "album.txt", 1'204, 0);
    Write(right / "album.txt", 1'204, 0);
    // Left is 83 minutes newer (95 against 12), so this row points to the right. notes.md below is
    // the other way round, 60 minutes newer on the right.
    Write(left / "budget.xlsx", 48'213, 95);
    Write(right / "budget.xlsx", 47'980, 12);
    Write(left / "notes.md", 3'310, 0);
    Write(right / "notes.md", 3'520, 60);
    // Same time but 512 against 530 bytes: different, with no direction to copy in.
    Write(left / "readme.txt", 512, 0);
    Write(right / "readme.txt", 530, 0);
    // draft.doc and old.log exist on one side each, which gives a row for either one-sided case.
    Write(left / "draft.doc", 22'528, 30);
    Write(right / "old.log", 9'044, 5);
    Write(left / "same.bin", 65'536, 0);
    Write(right / "same.bin", 65'536, 0);
    // The subfolder gives the list its header row, with two equal pairs and one file on each side
    // alone.
    Write(left / "Trip 2025" / "beach.jpg", 2'483'201, 40);
    Write(right / "Trip 2025" / "beach.jpg", 2'483'201, 40);
    Write(left / "Trip 2025" / "hills.jpg", 3'120'448, 41);
    Write(right / "Trip 2025" / "sunset.jpg", 1'990'102, 42);
    Write(left / "Trip 2025" / "map.png", 310'114, 43);
    Write(right / "Trip 2025" / "map.png", 310'114, 43);

    const auto panel = [](const fs::path& folder)
    {
        syncdirs::TSyncDirsPanel side;
        side.fileSource = filesources::TFileSystemFileSource::GetSharedInstance();
        // The path of a panel ends in a backslash, which a path object does not add by itself.
        side.path = framework::Narrow(folder.wstring()) + "\\";
        return side;
    };
    const syncdirs::TSyncDirsPanel leftPanel = panel(left), rightPanel = panel(right);
    syncdirs::TfrmSyncDirsDlg& window = syncdirs::ShowSyncDirsDlg(&leftPanel, &rightPanel);
    window.chkSubDirs->SetChecked(true);
    // The rows have to exist before their records can be changed below.
    window.btnCompareClick();
    // The states and actions a comparison alone does not make.
    const auto set = [&window](const char* name, syncdirs::TFileSyncState state, syncdirs::TFileSyncState action)
    {
        // Looks the file up by its bare name in any folder. Header rows have no record and are
        // passed over, and a name that is not shown changes nothing.
        for (const syncdirs::TSyncRow& row : window.VisibleItems())
            if (row.record && row.text == name)
            {
                // Written straight into the comparison's record, so a row can show a pairing of
                // state and action that the rating would not give.
                row.record->SetState(state);
                row.record->SetAction(action);
            }
    };
    set("same.bin", syncdirs::fssUnknown, syncdirs::fssUnknown);
    set("draft.doc", syncdirs::fssCopyLeftToRight, syncdirs::fssDeleteLeft);
    set("old.log", syncdirs::fssCopyRightToLeft, syncdirs::fssDeleteRight);
    set("readme.txt", syncdirs::fssNotEqual, syncdirs::fssDeleteBoth);
    set("sunset.jpg", syncdirs::fssCopyRightToLeft, syncdirs::fssNone);
    window.Grid().Selection().Reset(2, static_cast<int>(window.VisibleItems().size()));
    // The records were changed without the grid being told, so it is asked to paint again.
    window.Grid().Invalidate();
    // Keeps the window up until the application ends, for instance when the option to close after
    // a while has been given.
    while (!application.Terminated())
        application.HandleMessage();
    return 0;
}
