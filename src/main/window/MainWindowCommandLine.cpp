// The command line below the panels, the built-in terminal above it, and typing into the command line
// from a panel. What a line does is CommandLineLogic's; this side answers its questions with the
// window's panels, drives, terminal and command table.
#include "config/ConfigKeys.h"
#include "config/Histories.h"
#include "controls/ShowMsg.h"
#include "controls/terminal/PtyDeviceWin.h"
#include "controls/terminal/VirtualTerminal.h"
#include "filesources/FileSourceOperationKinds.h"
#include "filesources/FileSourceUtil.h"
#include "filesources/shell/RunCommands.h"
#include "fileviews/FileView.h"
#include "fileviews/QuickViewPanel.h"
#include "foundation/DriveRecord.h"
#include "foundation/FilePrimitives.h"
#include "foundation/Keyboard.h"
#include "foundation/PathUtils.h"
#include "foundation/PathVariables.h"
#include "foundation/RunningPrograms.h"
#include "foundation/UserFolders.h"
#include "main/commands/IFormCommands.h"
#include "main/drives/DrivesList.h"
#include "main/window/CommandLineLogic.h"
#include "main/window/MainWindow.h"
#include "platform/framework/Application.h"
#include "platform/framework/Canvas.h"
#include "platform/framework/ExtControls.h"
#include "platform/framework/Handles.h"
#include "platform/framework/Notebook.h"
#include "platform/framework/StdControls.h"
#include "platform/rtl/Utf8.h"

#include <windows.h>

#include <algorithm>
#include <string>
#include <vector>

namespace mainwindow
{

using fileviews::TFileView;
using framework::Control;

namespace
{

constexpr std::uint16_t kVkSelect = 0x29;

bool ViewFocused(const TFileView* view)
{
    // The focus lies on the view's grid rather than on the view itself.
    if (!view || !view->Handle())
        return false;
    const HWND focus = ::GetFocus();
    return focus && (focus == view->Handle() || ::IsChild(view->Handle(), focus));
}

// A view without a source counts as lacking every property, so the answer is false.
bool HasProperty(const TFileView& view, filesources::TFileSourceProperty property)
{
    const filesources::IFileSourceRef source = view.GetFileSource();
    return source && source->GetProperties().Contains(property);
}

std::string TrimmedBlanks(const std::string& text)
{
    const size_t first = text.find_first_not_of(" \t");
    return first == std::string::npos ? std::string() : text.substr(first);
}

// The window's answers to the routing of a typed line.
class TWindowCommandLineHost final : public ICommandLineHost
{
public:
    // Holds references, so it must not outlive the window or the view. It is made for one line,
    // and m_view stays the view that was active when the line began, even if the line activates
    // another.
    TWindowCommandLineHost(TfrmMain& window, TFileView& view)
        : m_window(window)
        , m_view(view)
    {
    }
    bool DirectAccess() const override { return HasProperty(m_view, filesources::fspDirectAccess); }
    std::string CurrentPath() const override { return m_view.GetCurrentPath(); }
    std::string ExpandVariables(const std::string& text) const override { return foundation::ExpandVariables(text); }
    std::string HomeFolder() const override { return foundation::GetUserHomeDir(); }
    bool FileExists(const std::string& path) const override { return foundation::FileExists(path); }
    void GoToRoot() override { m_window.CommandTable().ExecuteCommand("cm_ChangeDirToRoot", {}); }
    void GoToParent() override { m_view.ChangePathToParent(true); }
    // The source is chosen first, because the file is looked up in the folder just opened. The
    // returned path is read back from the view, so it tells where the view ended up rather than
    // what was asked for.
    std::string OpenFolder(const std::string& folder, const std::string& fileName) override
    {
        filesources::ChooseFileSource(m_view, folder);
        if (!fileName.empty())
            m_view.SetActiveFile(fileName);
        return m_view.GetCurrentPath();
    }
    // TerminalChangeDir and TerminalWrite use the console without a null test, so they may be
    // called only after this has returned true.
    bool TerminalActive() const override { return m_window.Settings().layoutTermWindow && m_window.PseudoConsole(); }
    void TerminalChangeDir(const std::string& path) override { m_window.PseudoConsole()->ChangeDir(path); }
    void TerminalWrite(const std::string& text) override { m_window.PseudoConsole()->WriteStr(text); }
    // The position of a name is the index OpenDrive expects: both go by the same DrivesList, so no
    // entry may be skipped here. Without a list there are no names and so no valid index.
    std::vector<std::string> DriveDisplayNames() const override
    {
        std::vector<std::string> names;
        if (m_window.DrivesList)
            for (int i = 0; i < m_window.DrivesList->GetCount(); ++i)
                names.push_back(m_window.DrivesList->GetItem(i)->DisplayName);
        return names;
    }
    void OpenDrive(size_t index) override
    {
        m_window.SetPanelDrive(m_window.SelectedPanel, m_window.DrivesList->GetItem(static_cast<int>(index)), false);
    }
    void RunExternal(const std::string& program, const std::string& parameters, const std::string& path,
                     bool runInTerminal) override
    {
        m_window.ProcessExtCommand(program, parameters, path, runInTerminal);
    }
    void ShowCommandLineError(const std::string& message) override
    {
        controls::ShowMessageBox(message, "Error in command line", MB_OK | MB_ICONERROR);
    }
    void ExecuteInSource(const std::string& line) override { m_window.ExecuteInFileSource(line); }

private:
    TfrmMain& m_window;
    TFileView& m_view;
};

} // namespace

void TfrmMain::InstallCommandLine()
{
    // Key preview gives the form's handlers the keys that go to a focused child; FormKeyDown and
    // FormKeyPress rely on it to take typing from a panel.
    SetKeyPreview(true);
    edtCommand->onKeyDown = [this](Control&, std::uint16_t& key, unsigned shift) { edtCommandKeyDown(key, shift); };
    edtCommand->onExit = [this](Control&) { edtCommandExit(); };
    // Kept between 1 and 16 rows: a history limit of 5 gives 5, a limit of 50 gives 16 and a limit
    // of 0 gives 1.
    edtCommand->SetDropDownCount(std::max<int>(1, std::min<int>(m_settings->history.maxStringItems, 16)));
    onKeyDown = [this](Control&, std::uint16_t& key, unsigned shift) { FormKeyDown(key, shift); };
    onKeyUp = [this](Control&, std::uint16_t&, unsigned shift) { UpdateDragCursors(shift); };
    onKeyPress = [this](Control&, std::string& character) { FormKeyPress(character); };
    ConsoleSplitter->onMoved = [this](framework::Splitter&) { ConsoleSplitterMoved(); };
    // The prompt takes a third of the row: it is shortened again whenever the window's width changes.
    pnlCommand->onResize = [this](Control&) { UpdateCommandLinePath(); };
}

bool TfrmMain::IsCommandLineVisible() const
{
    return edtCommand->Visible() && pnlCommand->Visible() && pnlCmdLine->Visible();
}

// Brings the line up even when the layout setting hides it; edtCommandExit puts it away again once
// it is left empty. A hidden edit means the source runs no commands (see UpdateCommandLinePath),
// and then nothing is shown or focused.
void TfrmMain::ShowCommandLine(bool focus)
{
    if (!edtCommand->Visible())
        return;
    if (!m_settings->layoutCmdLine || !IsCommandLineVisible())
    {
        pnlCommand->Show();
        pnlCmdLine->Show();
    }
    if (focus && edtCommand->CanFocus())
        edtCommand->SetFocus();
}

void TfrmMain::InsertIntoCommandLine(const std::string& text)
{
    ShowCommandLine(true);
    // Text goes to the end wherever the caret was. The caret is placed last, after focus and text
    // have changed, so that the next key adds to the line instead of replacing a selection.
    edtCommand->SetText(edtCommand->Text() + text);
    SetCommandLineCaretAtEnd();
}

void TfrmMain::SetCommandLineCaretAtEnd()
{
    if (!edtCommand->Handle())
        return;
    // CB_SETEDITSEL counts UTF-16 units, and so does this length. The UTF-8 size of Text() could
    // be too large: "é" takes two bytes but one unit. Equal start and end leave no selection.
    const int end = static_cast<int>(::GetWindowTextLengthW(edtCommand->Handle()));
    ::SendMessageW(edtCommand->Handle(), CB_SETEDITSEL, 0, MAKELPARAM(end, end));
}

bool TfrmMain::CommandLineEmpty() const
{
    return edtCommand->Text().empty();
}

void TfrmMain::RunCommandLine(bool runInTerminal)
{
    TFileView* view = ActiveFrame();
    if (!view)
        return;
    // Programs started by the line inherit this folder, so relative names resolve against the
    // panel.
    foundation::SetCurrentDir(view->GetCurrentPath());
    ExecuteCommandLine(edtCommand->Text(), runInTerminal);
    edtCommand->SetText({});
    // The line may have replaced the active view (another source, another tab).
    if (TFileView* active = ActiveFrame())
    {
        active->Reload();
        FocusFileView(*active);
    }
}

// Records the line first, in the drop-down list and in the stored history, and runs it afterwards,
// so a line that fails or finds no active view is remembered too.
void TfrmMain::ExecuteCommandLine(const std::string& line, bool runInTerminal)
{
    std::vector<std::string> items = edtCommand->Items();
    PushCommandHistory(items, line, m_settings->history.maxStringItems);
    edtCommand->SetItems(items);
    if (config::THistories* histories = Histories())
    {
        // The stored list is rebuilt from the drop-down's items rather than added to, which keeps
        // both in the same order and length.
        config::THistoryList& kept = (*histories)[config::HistoryKind::CommandLine];
        kept.clear();
        for (const std::string& item : items)
            kept.push_back({item});
    }
    edtCommand->SetDroppedDown(false);

    TFileView* view = ActiveFrame();
    if (!view)
        return;
    TWindowCommandLineHost host(*this, *view);
    // The qualifier is needed: inside this member the plain name finds
    // TfrmMain::ExecuteCommandLine and not the free function.
    mainwindow::ExecuteCommandLine(host, line, runInTerminal);
}

// Passes the line to the view's source as an execute operation and acts on the result in the view.
// It ends quietly without a view, a source, an active file or a fitting operation.
void TfrmMain::ExecuteInFileSource(const std::string& line)
{
    TFileView* view = ActiveFrame();
    const filesources::IFileSourceRef source = view ? view->GetFileSource() : filesources::IFileSourceRef();
    if (!source)
        return;
    std::unique_ptr<filesources::TFile> file = view->CloneActiveFile();
    if (!file)
        return;
    const std::string path = view->GetCurrentPath();
    // The copy stands for the current folder.
    file->SetFullPath(path);
    std::unique_ptr<filesources::TFileSourceOperation> operation =
        source->CreateExecuteOperation(*file, path, "quote " + line);
    auto* execute = dynamic_cast<filesources::TFileSourceExecuteOperation*>(operation.get());
    if (!execute)
        return;
    execute->Execute();
    switch (execute->ExecuteResult)
    {
    case filesources::fseorDone:
        view->Reload();
        break;
    case filesources::fseorFailed:
        controls::MsgError(execute->ResultText.empty() ? std::string("Cannot open existing file")
                                                       : execute->ResultText);
        break;
    case filesources::fseorChangePath:
    {
        // The target is tried in this order: with "://" in it, it names another source; if the
        // process can change to it, it is a local folder; otherwise it is a path inside the
        // present source. SetCurrentDir is both the test and the change of folder.
        const std::string& target = execute->ResultText;
        if (target.find("://") != std::string::npos)
            filesources::ChooseFileSource(*view, target);
        else if (foundation::SetCurrentDir(foundation::StripTrailingDelimiter(target)))
            filesources::ChooseFileSystemFileSource(*view, target);
        else
            view->SetCurrentPath(target);
        break;
    }
    default:
        break;
    }
}

bool TfrmMain::ProcessExtCommand(const std::string& program, const std::string& parameters, const std::string& path,
                                 bool runInTerminal)
{
    return filesources::shell::ProcessExtCommand(program, parameters, path, nullptr, runInTerminal, runInTerminal);
}

// Setting key to 0 marks it as used. The order of the branches matters: while the list is dropped
// down, Enter and Escape just close it, so the branch that runs the line must come later.
void TfrmMain::edtCommandKeyDown(std::uint16_t& key, unsigned shift)
{
    const bool dropped = edtCommand->DroppedDown();
    if (!dropped && (key == VK_UP || key == VK_DOWN))
    {
        if (TFileView* view = ActiveFrame())
            FocusFileView(*view);
        key = 0;
    }
    else if (dropped && (key == VK_RETURN || key == VK_ESCAPE || key == kVkSelect))
    {
        edtCommand->SetDroppedDown(false);
        key = 0;
    }
    else if (key == VK_TAB)
    {
        if (TFileView* view = ActiveFrame())
            FocusFileView(*view);
        key = 0;
    }
    else if (key == VK_ESCAPE)
    {
        // Escape works in two steps: the first press clears the text, and a press on an empty line
        // returns to the panel.
        if (!CommandLineEmpty())
            edtCommand->SetText({});
        else if (TFileView* view = ActiveFrame())
            FocusFileView(*view);
        key = 0;
    }
    else if (key == VK_RETURN || key == kVkSelect)
    {
        bool inTerminal = false;
        if (EnterRunsCommandLine(shift, inTerminal))
        {
            RunCommandLine(inTerminal);
            key = 0;
        }
    }
    TypeShortcutIntoCommandLine(shift, key);
}

// Undoes the temporary display made by ShowCommandLine: with the setting off, an empty line
// disappears on losing focus, while one with text stays. pnlCommand remains if the terminal is on.
void TfrmMain::edtCommandExit()
{
    if (!m_settings->layoutCmdLine && IsCommandLineVisible() && CommandLineEmpty())
    {
        pnlCmdLine->Hide();
        pnlCommand->SetVisible(m_settings->layoutTermWindow);
    }
}

bool TfrmMain::PanelFocused() const
{
    return ViewFocused(FrameLeft()) || ViewFocused(FrameRight());
}

void TfrmMain::FormKeyDown(std::uint16_t& key, unsigned shift)
{
    UpdateDragCursors(shift);
    // If no window of this thread has the focus, the active view takes it first, so that the
    // PanelFocused test below can find it there.
    if (!::GetFocus())
        if (TFileView* view = ActiveFrame())
            FocusFileView(*view);
    if (!PanelFocused())
        return;
    const int32_t action = config::GetKeyTypingAction(m_settings->keyTypingActions, shift);
    // Action 1 for the held modifiers sends typing to the command line; Backspace, Enter, Escape
    // and Space touch the line only then.
    const bool typing = action == 1;
    switch (key)
    {
    case VK_BACK:
        if (IsCommandLineVisible() && typing && !CommandLineEmpty())
        {
            std::string text = edtCommand->Text();
            // UTF-8 continuation bytes have the form 10xxxxxx. For "aé", bytes 61 C3 A9, cut
            // starts at 2, steps back over A9 to 1, and the erase leaves "a". The empty test above
            // keeps size() - 1 from wrapping.
            size_t cut = text.size() - 1;
            // A whole UTF-8 character goes.
            while (cut > 0 && (static_cast<unsigned char>(text[cut]) & 0xC0) == 0x80)
                --cut;
            text.erase(cut);
            edtCommand->SetText(text);
            edtCommand->SetFocus();
            SetCommandLineCaretAtEnd();
            key = 0;
        }
        break;
    case VK_TAB:
        // Only a plain Tab: with modifiers it is another key (Ctrl+Tab, Ctrl+Shift+Tab, a user's hot key).
        if ((shift & framework::kKeyModifiers) != 0)
            break;
        // The quick view takes the other side's place while it is shown.
        if (!fileviews::IsQuickViewShown())
            SetActiveFrame(SelectedPanel == 0 ? 1 : 0);
        key = 0;
        break;
    case VK_RETURN:
    case kVkSelect:
        if (IsCommandLineVisible() && typing && !CommandLineEmpty())
        {
            // Shift has to be the sole modifier: Ctrl+Shift+Enter, if it gets here, runs the line
            // outside the terminal.
            RunCommandLine((shift & framework::kKeyModifiers) == framework::ShiftShift);
            key = 0;
        }
        break;
    case VK_ESCAPE:
        if (IsCommandLineVisible() && typing && !CommandLineEmpty())
        {
            edtCommand->SetText({});
            key = 0;
        }
        break;
    case VK_SPACE:
        // Unlike the other cases this one needs no visible line, since InsertIntoCommandLine shows
        // it. With an empty line the space is left to the panel.
        if (typing && !CommandLineEmpty())
        {
            InsertIntoCommandLine(" ");
            key = 0;
        }
        break;
    default:
        break;
    }
    TypeShortcutIntoCommandLine(shift, key);
}

void TfrmMain::TypeShortcutIntoCommandLine(unsigned shift, std::uint16_t& key)
{
    const std::string typed = TypeShortcutCharacter(m_settings->keyTypingActions, foundation::HasKeyboardAltGr(), shift,
                                                    key, CommandLineEmpty(), &foundation::KeyToCharacter);
    if (typed.empty())
        return;
    InsertIntoCommandLine(typed);
    key = 0;
}

void TfrmMain::FormKeyPress(std::string& character)
{
    if (!PanelFocused() || character.empty())
        return;
    const unsigned shift = framework::KeyboardShift();
    const config::TKeyTypingActions& actions = m_settings->keyTypingActions;
    // Either rule is enough. The second also weighs whether the layout shows the line and whether
    // it holds more than blanks. Clearing the character marks it as used, as key = 0 does in the
    // key-down handlers.
    if (TypedCharacterGoesToCommandLine(actions, foundation::HasKeyboardAltGr(), shift, character) ||
        KeyPressGoesToCommandLine(actions, shift, m_settings->layoutCmdLine, !TrimmedBlanks(edtCommand->Text()).empty(),
                                  character))
    {
        InsertIntoCommandLine(character);
        character.clear();
    }
}

// Brings prompt, edit, terminal folder and process folder in line with the active view, so it has
// to run after the path, the source or the row's width changes.
void TfrmMain::UpdateCommandLinePath()
{
    TFileView* view = ActiveFrame();
    const filesources::IFileSourceRef source = view ? view->GetFileSource() : filesources::IFileSourceRef();
    if (!source)
        return;
    const std::string path = foundation::StripTrailingDelimiter(view->GetCurrentPath());
    const bool direct = source->GetProperties().Contains(filesources::fspDirectAccess);
    if (source->GetOperationsTypes().Contains(filesources::fsoExecute))
    {
        lblCommandPath->Show();
        lblCommandPath->SetHint(path);
        const int width = pnlCommand->Width() / 3;
        // Text is measured with the label's own font and DPI, or the shortened prompt would not
        // fit. The DC is declared before the canvas, so it is released after it.
        framework::WindowDc screen(nullptr);
        framework::Canvas canvas(screen.Get(), lblCommandPath->Dpi());
        canvas.SetFont(lblCommandPath->GetFont());
        const std::string caption = foundation::ShortenPathToWidth(
            path + ">", [&canvas](std::string_view text) { return canvas.TextWidth(text); }, width);
        lblCommandPath->SetCaption(caption);
        if (direct && m_settings->layoutTermWindow && m_pseudoConsole)
            m_pseudoConsole->ChangeDir(path);
        edtCommand->Show();
    }
    else
    {
        // Hiding the edit also makes ShowCommandLine do nothing and IsCommandLineVisible return
        // false.
        lblCommandPath->Hide();
        edtCommand->Hide();
    }
    if (direct && !source->GetProperties().Contains(filesources::fspLinksToLocalFiles))
        foundation::SetCurrentDir(path);
}

void TfrmMain::ChangeTerminalDirectory(const std::string& path)
{
    if (m_pseudoConsole)
        m_pseudoConsole->ChangeDir(path);
}

// Can be called again after a settings change: an existing terminal and its device are kept and
// get just the new font, while switching the setting off frees both.
void TfrmMain::UpdateTerminal()
{
    const bool on = m_settings->layoutTermWindow;
    if (on)
    {
        if (!m_terminal)
        {
            m_terminal = &pgConsole->Add<controls::TVirtualTerminal>();
            m_terminal->SetAlign(framework::Align::Client);
        }
        framework::Font font;
        config::ApplyFontOptions(m_settings->fonts[config::rvfConsole], font);
        m_terminal->SetFont(font);
        if (!m_pseudoConsole)
        {
            m_pseudoConsole = std::make_unique<controls::TPtyDevice>();
            m_terminal->SetPtyDevice(m_pseudoConsole.get());
            m_terminal->SetConnected(true);
        }
    }
    else
        FreeTerminal();
    nbConsole->SetVisible(on);
    ConsoleSplitter->SetVisible(on);
}

// The terminal is parted from the device and destroyed first, because it was given a bare pointer
// to it; the device goes last. Both members end up null, so a second call does nothing.
void TfrmMain::FreeTerminal() noexcept
{
    if (m_terminal)
    {
        m_terminal->Hide();
        m_terminal->SetPtyDevice(nullptr);
        pgConsole->DestroyComponent(*m_terminal);
        m_terminal = nullptr;
    }
    m_pseudoConsole.reset();
}

void TfrmMain::ToggleFullscreenConsole()
{
    if (!m_settings->layoutTermWindow)
    {
        if (controls::ShowMessageBox("Built-in terminal window disabled. Do you want to enable it?", MainTitle,
                                     MB_YESNO | MB_ICONWARNING) == IDYES)
            framework::Application::Instance().QueueAsyncCall(
                [this] { CommandTable().ExecuteCommand("cm_Options", {"TfrmOptionsLayout"}); }, this);
        return;
    }
    // More than 1 pixel of panels left means the console is not full size yet: it takes their
    // height, so 200 and 400 make 600. Otherwise it shrinks to nothing; the height before the
    // first toggle is not restored.
    if (pnlNotebooks->Height() > 1)
    {
        nbConsole->SetHeight(nbConsole->Height() + pnlNotebooks->Height());
        if (m_terminal)
        {
            m_terminal->Show();
            if (m_terminal->CanFocus())
                m_terminal->SetFocus();
        }
    }
    else
    {
        if (m_terminal)
            m_terminal->Hide();
        nbConsole->SetHeight(0);
        if (TFileView* view = ActiveFrame(); view && view->CanFocus())
            view->SetFocus();
    }
}

void TfrmMain::ConsoleSplitterMoved()
{
    // The splitter has already resized the console; hiding the terminal at no height keeps its shell.
    if (nbConsole->Height() <= 0)
    {
        if (m_terminal)
            m_terminal->Hide();
        nbConsole->SetHeight(0);
    }
    else if (m_terminal)
        m_terminal->Show();
}

} // namespace mainwindow
