// The common dialogs of the system (open, save, folder, font, colour), a plain message box for the
// time before the program's own ones exist, and the clipboard's text.
#pragma once

#include "platform/framework/Canvas.h"

#include <windows.h>

#include <functional>
#include <string>
#include <vector>

struct tagCHOOSEFONTW;

namespace framework
{

class Control;

// MessageBoxW with the application's title when `caption` is empty; returns the button's ID.
int ShowMessageBox(const std::string& text, const std::string& caption, unsigned flags);

enum FileDialogOption : unsigned
{
    FileMustExist = 1,
    PathMustExist = 2,
    AllowMultiSelect = 4,
    OverwritePrompt = 8,
    NoChangeDirectory = 16,
    ShowHidden = 32,
};

class FileDialog
{
public:
    std::string title;
    std::string initialDir;
    std::string fileName;
    // "Text files|*.txt|All files|*.*"
    std::string filter;
    int filterIndex = 1; // from 1, as the system counts
    std::string defaultExt;
    unsigned options = PathMustExist | NoChangeDirectory;
    std::vector<std::string> files; // every chosen file (one unless AllowMultiSelect)

    bool Execute(Control* owner = nullptr);

protected:
    explicit FileDialog(bool save)
        : m_save(save)
    {
    }

private:
    bool m_save;
};

class OpenDialog : public FileDialog
{
public:
    OpenDialog()
        : FileDialog(false)
    {
        options |= FileMustExist;
    }
};

class SaveDialog : public FileDialog
{
public:
    SaveDialog()
        : FileDialog(true)
    {
        options |= OverwritePrompt;
    }
};

class SelectDirectoryDialog
{
public:
    std::string title;
    std::string directory; // where it starts, and the choice
    bool Execute(Control* owner = nullptr);
};

class FontDialog
{
public:
    Font font;
    bool fixedPitchOnly = false;
    bool noStyleChoice = false;
    // Called when the dialog window exists, with the request it was made from.
    // (The request's type is named by its tag: <commdlg.h> here would rename FindText, ReplaceText and
    // the like in every unit that shows a dialog.)
    std::function<void(HWND dialog, const ::tagCHOOSEFONTW& request)> onShow;
    bool Execute(Control* owner = nullptr);
};

class ColorDialog
{
public:
    Color color = kColorBlack;
    COLORREF customColors[16] = {};
    bool Execute(Control* owner = nullptr);
};

// OpenClipboard and CloseClipboard, with `owner` as the clipboard's owner while it is open.
class ClipboardScope
{
public:
    explicit ClipboardScope(HWND owner = nullptr) noexcept;
    ClipboardScope(const ClipboardScope&) = delete;
    ClipboardScope& operator=(const ClipboardScope&) = delete;
    ~ClipboardScope();
    bool IsOpen() const noexcept { return m_open; }

private:
    bool m_open = false;
};

bool SetClipboardText(const std::string& text);
std::string ClipboardText();
bool ClipboardHasText();

} // namespace framework
