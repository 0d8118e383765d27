// Typing a filter into the hot-keys page one letter at a time ("ctrl+shift+f"), sorted by keys, over
// the main window's every command with the default keys and 1,000 more: each keystroke's refill of
// the command grid, beside filling a bare framework string grid with the same rows. Best of five.
//   hotkeys_filter_bench.exe
#include "config/ConfigChain.h"
#include "config/ConfigFiles.h"
#include "config/DefaultHotkeys.h"
#include "foundation/Keyboard.h"
#include "main/commands/CommandTexts.h"
#include "main/commands/FormCommands.h"
#include "main/commands/MainCommands.h"
#include "main/hotkeys/HotkeyManager.h"
#include "options/OptionsEditor.h"
#include "options/pages/OptionsHotkeys.h"
#include "platform/framework/Application.h"
#include "platform/framework/Form.h"
#include "platform/framework/Grids.h"

#include <windows.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

using namespace framework;

namespace
{

// The page must be given a host to initialise. This one ignores reload requests and finds no other
// editor.
class TNoHost final : public options::IOptionsHost
{
public:
    virtual ~TNoHost() = default;
    void ReloadPages() override {}
    options::TOptionsEditor* FindEditor(const options::TOptionsEditorClass&) override { return nullptr; }
};

double Seconds(std::chrono::steady_clock::time_point start)
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

} // namespace

int wmain()
{
    Application& application = Application::Instance();
    application.Initialize();
    foundation::InitKeyboard();
    // The form name here is the one the hot keys are filed under further down, "Main".
    commands::RegisterCommandsForm(commands::TMainCommands::kClass, "Main", commands::rsHotkeyCategoryMain);

    wchar_t temp[MAX_PATH] = {};
    ::GetTempPathW(MAX_PATH, temp);
    std::string folder;
    for (const wchar_t* c = temp; *c; ++c)
        folder += static_cast<char>(*c);
    // GetTempPathW ends its result with a backslash, so the folder's name can follow directly.
    folder += "ravlen-hotkeys-bench\\";
    ::CreateDirectoryW(std::wstring(folder.begin(), folder.end()).c_str(), nullptr);
    hotkeys::THotKeyManager& manager = config::ProgramHotKeyManager();
    hotkeys::SetHotMan(&manager);
    std::string name = "shortcuts.scf";
    // The defaults go in before the extra keys, so the count printed at the end covers both.
    config::AddDefaultHotkeys(manager, config::SystemConfigFiles(), folder, name);
    // 1,000 more keys of every modifier set, on the commands in turn.
    const char* modifiers[] = {"Ctrl+", "Alt+", "Shift+", "Ctrl+Shift+", "Ctrl+Alt+", "Shift+Alt+"};
    hotkeys::THMForm& main = manager.Forms().FindOrCreate("Main");
    // Both the extra keys' commands and the modulo that picks them come from this list, so it must
    // not be empty.
    std::vector<std::string> commandNames;
    for (const commands::TCommandMethodEntry& entry : commands::TMainCommands::kClass.methods)
        if (entry.name.starts_with("cm_"))
            commandNames.emplace_back(entry.name);
    // 26 letters and 12 function keys make 38, which with six modifier sets gives 228 single
    // shortcuts.
    std::vector<std::string> keys;
    for (char c = 'A'; c <= 'Z'; ++c)
        keys.emplace_back(1, c);
    for (int f = 1; f <= 12; ++f)
        keys.push_back("F" + std::to_string(f));
    // Past the single keys, two-key sequences.
    for (int i = 0; i < 1000; ++i)
    {
        // The modifier changes at each step and the key at every sixth: 0 is Ctrl+A, 1 is Alt+A, 6
        // is Ctrl+B. From 228 on the single shortcuts are used up, so a second key follows: 229 is
        // Alt+A, then B.
        const std::string key = modifiers[i % 6] + keys[static_cast<size_t>(i / 6) % keys.size()];
        hotkeys::TStringArray shortcuts{key};
        if (i >= 6 * static_cast<int>(keys.size()))
            shortcuts.push_back(keys[static_cast<size_t>(i) % keys.size()]);
        // Stepping by seven spreads the keys over the command list instead of giving neighbours to
        // neighbouring commands.
        main.Hotkeys.Add(shortcuts, {}, commandNames[static_cast<size_t>(i * 7) % commandNames.size()]);
    }

    Form form;
    form.SetBounds(0, 0, 900, 700);
    options::TfrmOptionsHotkeys& page = form.Make<options::TfrmOptionsHotkeys>();
    TNoHost host;
    // The page is initialised after all the keys are added, so its load meets the full set.
    page.InitPage(form, host, options::kInitPageLoad);
    form.Show();
    page.SelectSortOrder(1);
    StringGrid& bare = form.Add<StringGrid>();
    bare.SetBounds(0, 0, 900, 300);
    // Three columns and one heading row, to match the three cells copied from each row of the
    // page's grid.
    bare.SetColCount(3);
    bare.SetFixedRows(1);
    bare.SetFixedCols(0);
    // Messages left over from showing the form are handled here, so they don't fall into the first
    // timed keystroke.
    application.ProcessMessages();

    const std::string typed = "ctrl+shift+f";
    double pageBest = 1e9;
    double bareBest = 1e9;
    size_t rowsSeen = 0;
    for (int round = 0; round < 5; ++round)
    {
        double pageTotal = 0;
        double bareTotal = 0;
        // Reset each round, so the rows printed are those of one pass over the filter, not of
        // five.
        rowsSeen = 0;
        // Twelve keystrokes a round: "c", "ct", "ctr" and so on to the whole filter.
        for (size_t length = 1; length <= typed.size(); ++length)
        {
            auto start = std::chrono::steady_clock::now();
            // Only the work done before SetText returns is timed.
            page.edtFilter->SetText(typed.substr(0, length));
            pageTotal += Seconds(start);

            const int rows = page.stgCommands->RowCount();
            // The texts are copied out between the two timings, so the bare grid pays for filling
            // alone and not for reading the page. Row 0 is the heading and is left out.
            std::vector<std::vector<std::string>> texts;
            for (int row = 1; row < rows; ++row)
                texts.push_back(
                    {page.stgCommands->Cell(0, row), page.stgCommands->Cell(1, row), page.stgCommands->Cell(2, row)});
            rowsSeen += texts.size();
            start = std::chrono::steady_clock::now();
            bare.BeginUpdate();
            // Cutting back to the heading first makes the grid fill from empty at each keystroke,
            // rather than overwrite the previous rows.
            bare.SetRowCount(1);
            bare.SetRowCount(rows);
            for (size_t i = 0; i < texts.size(); ++i)
                bare.SetRowTexts(static_cast<int>(i) + 1, texts[i]);
            bare.EndUpdate();
            bareTotal += Seconds(start);
        }
        // Emptied outside the timing, so that the next round's first letter again narrows an
        // unfiltered list.
        page.edtFilter->SetText({});
        // The two bests are kept apart and may come from different rounds.
        pageBest = std::min(pageBest, pageTotal);
        bareBest = std::min(bareBest, bareTotal);
    }
    std::printf("%zu main-window hot keys, %zu rows over %zu keystrokes, best of 5: page %.2f ms, bare grid %.2f ms; "
                "page / grid %.2f (goal at most 2)\n",
                main.Hotkeys.Count(), rowsSeen, typed.size(), pageBest * 1e3, bareBest * 1e3, pageBest / bareBest);
    // The filter's first letters match many commands: a page that listed none filtered nothing.
    if (rowsSeen == 0)
    {
        std::printf("the page listed no command: the timing is void\n");
        return 1;
    }
    return 0;
}
