// The main and middle tool bars and the function-key bar: how the bars are filled (stored, imported
// once from an older bar file, or the defaults), how their buttons run, are moved, inserted and
// deleted with the mouse, take dropped files and travel through the clipboard, and what the function
// keys do beyond their commands.
#include "config/ConfigKeys.h"
#include "config/ConfigPaths.h"
#include "controls/OSFormHelpers.h"
#include "controls/ShowMsg.h"
#include "filesources/File.h"
#include "filesources/MultiListFileSource.h"
#include "fileviews/FileView.h"
#include "fileviews/icons/PixMapManager.h"
#include "foundation/DebugLog.h"
#include "foundation/FilePrimitives.h"
#include "foundation/Keyboard.h"
#include "foundation/PathUtils.h"
#include "foundation/PathVariables.h"
#include "foundation/RunningPrograms.h"
#include "foundation/SafeSave.h"
#include "main/commands/IFormCommands.h"
#include "main/hotkeys/HotkeyManager.h"
#include "main/toolbar/LuxToolBar.h"
#include "main/toolbar/ToolBarClipboard.h"
#include "main/window/MainWindow.h"
#include "main/window/ToolbarsLogic.h"
#include "options/OptionsWindow.h"
#include "options/pages/OptionsToolbar.h"
#include "platform/framework/Application.h"
#include "platform/framework/Dialogs.h"
#include "platform/framework/DragManager.h"
#include "platform/framework/Menus.h"
#include "platform/framework/StdControls.h"

#include <windows.h>

#include <algorithm>
#include <string>
#include <vector>

namespace mainwindow
{

using namespace framework;
using fileviews::TFileView;
using toolbar::TLUXCommandItem;
using toolbar::TLUXProgramItem;
using toolbar::TLUXToolBar;
using toolbar::TLUXToolButton;

namespace
{

// Shared by the whole program, not kept per window. DropFilesOnProgramButton hands the program to
// this runner when one is set and otherwise starts it itself.
TfrmMain::TToolbarProgramRunner s_programRunner;

// The path style of the tool-bar options (0 icon, 1 command, 2 start path).
std::string ApplyToolbarPathStyle(int kind, const std::string& path)
{
    // The settings are read on each call, so a changed path style applies from the next button
    // made.
    return options::pages::ApplyToolbarPathStyle(kind, path, options::ToolbarPathStyleOf(options::OptionsSettings()));
}

// What a program button's start folder turns into before use: its %-variables expanded.
std::string PrepareStartPath(const std::string& path)
{
    return foundation::ExpandVariables(path);
}

// The real disk behind IBarFiles, the interface ImportMainToolbar does its file work through. It
// holds no state, so a local instance per import is enough.
class TBarFilesOnDisk final : public IBarFiles
{
public:
    bool FileExists(const std::string& name) const override { return foundation::FileExists(name); }
    std::optional<std::string> ReadFile(const std::string& name) const override
    {
        // A file that cannot be read becomes an empty optional and a line in the debug log, so the
        // import sees a missing bar file and no exception reaches the window's start.
        try
        {
            return foundation::ReadWholeFile(name);
        }
        catch (const std::exception& error)
        {
            foundation::LogDebug("Bar file " + name + ": " + error.what());
            return std::nullopt;
        }
    }
    bool RenameFile(const std::string& from, const std::string& to) override
    {
        return foundation::RenameFile(from, to);
    }
};

// Null when the button's parent is not a tool bar; the handlers that work on the bar test for that
// before they touch it.
TLUXToolBar* BarOf(TLUXToolButton& button)
{
    return dynamic_cast<TLUXToolBar*>(button.Parent());
}

// The file under the active panel's cursor, unless it is the parent entry.
std::unique_ptr<filesources::TFile> ActiveFileOf(TFileView* view)
{
    // The caller owns the copy it gets. Null covers no panel, no file, the ".." entry and an empty
    // name alike, so the drag handlers also use this as a plain test of whether there is anything
    // to drop.
    if (!view)
        return nullptr;
    std::unique_ptr<filesources::TFile> file = view->CloneActiveFile();
    if (!file || file->GetName() == ".." || file->GetName().empty())
        return nullptr;
    return file;
}

// The program button a file from a panel makes.
std::unique_ptr<TLUXProgramItem> ProgramItemFor(const filesources::TFile& file)
{
    // The kinds 1, 2 and 0 choose the path style for command, start folder and icon separately.
    // For notes.txt the command and icon come from its full path, the start path from its folder,
    // and the hint is "notes". Params is not filled in.
    auto item = std::make_unique<TLUXProgramItem>();
    item->Command = ApplyToolbarPathStyle(1, file.GetFullPath());
    item->StartPath = ApplyToolbarPathStyle(2, file.GetPath());
    item->Icon = ApplyToolbarPathStyle(0, file.GetFullPath());
    item->Hint = foundation::ExtractNameWithoutExt(file.GetName());
    return item;
}

// The bars' nodes are named as the configuration has always named them.
std::string_view NodeNameOf(const TfrmMain& window, const TLUXToolBar& bar)
{
    // The bars are told apart by address, and anything but the middle bar counts as the main one.
    // A third bar passed here would be read from and written over the main bar's node.
    return &bar == window.MiddleToolBar ? kMiddleToolbarName : kMainToolbarName;
}

// All the modifiers are masked and compared as a whole, so Ctrl+Shift does not count. btnF8Click
// needs this strict test.
bool OnlyShiftHeld()
{
    using namespace foundation;
    return (GetCurrentShiftState() & (ssShift | ssCtrl | ssAlt | ssMeta | ssAltGr)) == ssShift;
}

// Shift counts here whatever else is held with it, unlike in OnlyShiftHeld. The drag handlers use
// it to choose between rearranging the bar and dropping files on a button.
bool ShiftHeld()
{
    return (foundation::GetCurrentShiftState() & foundation::ssShift) != 0;
}

} // namespace

// The runner is stored for all windows, and a later call replaces the earlier one.
void TfrmMain::SetToolbarProgramRunner(TToolbarProgramRunner runner)
{
    s_programRunner = std::move(runner);
}

// The one place that decides where the bars are stored: loading, saving, importing and filling
// with defaults all ask here, so they work on the same configuration.
foundation::TXmlConfig& TfrmMain::ToolbarConfig()
{
    if (m_environment.mainConfig)
        return *m_environment.mainConfig;
    // Without a main configuration the bars live as long as the window.
    if (!m_ownToolbarConfig)
        m_ownToolbarConfig = std::make_unique<foundation::TXmlConfig>();
    return *m_ownToolbarConfig;
}

// Needs the bars, the popup menu, F8 and the key panel to exist already. Both bars share the same
// handlers: button events find their bar through the button's parent, bar events through the
// captured pointer. Call it once, as a second call would add the menu items again.
void TfrmMain::InstallToolbars()
{
    for (TLUXToolBar* bar : {MainToolBar, MiddleToolBar})
    {
        bar->onToolButtonMouseDown = [this](TLUXToolButton& button, const MouseEvent& event)
        { MainToolBarToolButtonMouseDown(button, event); };
        bar->onToolButtonMouseUp = [this](TLUXToolButton& button, const MouseEvent& event)
        { MainToolBarToolButtonMouseUp(button, event); };
        bar->onMouseUp = [this, bar](Control&, const MouseEvent& event) { MainToolBarMouseUp(*bar, event); };
        bar->onToolButtonDragOver = [this](TLUXToolButton& button, framework::DragObject& source, Point,
                                           DragState state, bool& accept, int index)
        { MainToolBarToolButtonDragOver(button, source, state, accept, index); };
        bar->onToolButtonDragDrop = [this](TLUXToolButton& button, framework::DragObject& source, Point)
        { MainToolBarToolButtonDragDrop(button, source); };
        bar->onDragOver = [this, bar](Control&, framework::DragObject& source, Point, DragState, bool& accept)
        { MainToolBarDragOver(*bar, source, accept); };
        bar->onDragDrop = [this, bar](Control&, framework::DragObject& source, Point)
        { MainToolBarDragDrop(*bar, source); };
        bar->onLoadButtonGlyph = [this](toolbar::TLUXToolItem& item, int size, Color)
        { return MainToolBarLoadButtonGlyph(item, size); };
        bar->onLoadButtonOverlay = [this](toolbar::TLUXToolItem& item, int size, Color)
        { return MainToolBarLoadButtonOverlay(item, size); };
        bar->onToolItemShortcutsHint = [this](TLUXToolBar& owner, toolbar::TLUXNormalItem& item)
        { return MainToolBarToolItemShortcutsHint(owner, item); };
    }

    // The item pointers are kept because pmToolBarPopup shows and hides them each time the menu
    // opens.
    tbEdit = &pmToolBar->Add("Edit", [this](MenuItem&) { tbEditClick(); });
    tbDelete = &pmToolBar->Add("Delete", [this](MenuItem&) { tbDeleteClick(); });
    tbChangeDir = &pmToolBar->Add("CD", [this](MenuItem&) { tbChangeDirClick(); });
    tbSeparator = &pmToolBar->Add("-");
    // Cut and Copy share one handler, which compares the sender with tbCut to tell them apart.
    tbCut = &pmToolBar->Add("Cut", [this](MenuItem& item) { tbCopyClick(item); });
    tbCopy = &pmToolBar->Add("Copy", [this](MenuItem& item) { tbCopyClick(item); });
    tbPaste = &pmToolBar->Add("Paste", [this](MenuItem&) { tbPasteClick(); });
    pmToolBar->onPopup = [this](PopupMenu&) { pmToolBarPopup(); };

    btnF8->onClick = [this](Control&) { btnF8Click(); };
    btnF8->onMouseDown = [this](Control&, const MouseEvent& event) { btnF8MouseDown(event); };
    // The wheel handler goes to the keys that are on the panel now; a key added later would have
    // to be given it separately.
    for (Control* key : pnlKeys->Controls())
        key->onMouseWheel = [this](Control&, unsigned shift, int delta, Point)
        { return btnF3MouseWheel(shift, delta); };
}

// --- Filling the bars ---

void TfrmMain::LoadToolbar(TLUXToolBar& bar)
{
    // A bar without a node in the configuration is left as it is, neither cleared nor filled.
    // Defaults come from CreateDefaultToolbar.
    foundation::TXmlConfig& config = ToolbarConfig();
    const xml::Element* node = config.LocateNode(config.GetRootNode(), ToolbarNodePath(NodeNameOf(*this, bar)), false);
    if (!node)
        return;
    bar.LoadConfiguration(config, node, toolbar::TLUXToolBarExtendedLoader(&CommandTable()), false);
}

// The drop and menu handlers call this after changing a bar. Moves made during a drag change only
// the bar on screen and reach the configuration with the drop.
void TfrmMain::SaveToolbar(TLUXToolBar& bar)
{
    SaveToolbarItems(ToolbarConfig(), NodeNameOf(*this, bar), bar.Items());
}

void TfrmMain::LoadMainToolbar(const std::string& fileName)
{
    // The hotkeys are optional: without a hotkey manager or a "Main" form the pointer stays null
    // and the import is still started.
    TBarFilesOnDisk files;
    hotkeys::THotkeys* mainHotkeys = nullptr;
    if (hotkeys::THotKeyManager* manager = hotkeys::HotMan())
        if (hotkeys::THMForm* form = manager->Forms().Find("Main"))
            mainHotkeys = &form->Hotkeys;
    foundation::TXmlConfig& config = ToolbarConfig();
    ImportMainToolbar(files, config, config::ConfigDir, fileName, *MainToolBar, &CommandTable(), mainHotkeys,
                      [this, &config]
                      {
                          // The bar must be in the configuration before the configuration is
                          // written, or the file would lack the imported buttons.
                          SaveToolbar(*MainToolBar);
                          // A configuration without a file name, such as the window's own
                          // fallback, is not written. A failed save is only logged, and the
                          // imported bar stays in use.
                          if (!config.FileName().empty() && !config.Save())
                              foundation::LogDebug("The configuration could not be saved after the bar import");
                      });
}

void TfrmMain::CreateDefaultToolbar()
{
    // The defaults go to the configuration only: the window view loads the bars from it once, so the
    // buttons, their windows and their pictures are not made twice.
    struct TItemsOnly final : toolbar::IToolButtonSink
    {
        // Takes over the items a real bar would turn into buttons; they are dropped with this
        // object when fill returns.
        void AppendItem(toolbar::TToolItemPtr item) override { items.Add(std::move(item)); }
        toolbar::TLUXToolBarItems items;
    };
    foundation::TXmlConfig& config = ToolbarConfig();
    const auto fill = [&](TLUXToolBar& bar, std::string_view name, std::span<const TDefaultToolButton> buttons)
    {
        TItemsOnly defaults;
        // Only a bar without buttons gets defaults, so a bar the user has filled is never
        // overwritten. The same object is passed twice, as the sink that receives items and as the
        // list that holds them, so every appended item shows up in the list.
        if (bar.Items().Count() == 0)
            FillDefaultToolbar(config, name, defaults, defaults.items, buttons, &CommandTable());
    };
    fill(*MainToolBar, kMainToolbarName, DefaultMainToolbarButtons());
    fill(*MiddleToolBar, kMiddleToolbarName, DefaultMiddleToolbarButtons());
}

// Changes the bar alone. The caller has to use SaveToolbar if the button is to be stored.
void TfrmMain::AddDefaultCommandButton(TLUXToolBar& bar, std::string_view command)
{
    bar.AddButton(MakeDefaultCommandItem(&CommandTable(), command));
}

void TfrmMain::AddDefaultSeparator(TLUXToolBar& bar, int style)
{
    bar.AddButton(MakeDefaultSeparatorItem(style));
}

// --- Running buttons ---

void TfrmMain::ExecuteToolbarCommandItem(TLUXCommandItem& item)
{
    // A drag can end in a click on the moved button. The flag makes that click do nothing, and it
    // is cleared below in either case, so a drag swallows one click at most and the next one runs
    // the command.
    if (!ToolButtonDragging)
    {
        // The main bar's setting speaks for the middle bar too.
        const commands::TCommandExecResult result = CommandTable().ExecuteCommand(item.Command(), item.Params);
        // Only an unknown command is reported here, and only if the settings ask for it; other
        // results pass without a message.
        if (result == commands::cerNotFound && m_settings->layoutButtonBarReportErrorWithCommands)
            controls::MsgError("Command not found! (" + item.Command() + ")");
    }
    ToolButtonDragging = false;
}

void TfrmMain::ExecuteToolbarProgramItem(TLUXProgramItem& item)
{
    // The same guard against the click that ends a drag as in ExecuteToolbarCommandItem.
    if (!ToolButtonDragging)
    {
        // Variables are expanded here in the command and the start folder, while Params is handed
        // on as stored. The error message below shows the command as stored, which is the text the
        // user can find in the button's options.
        const bool ran = ProcessExtCommand(foundation::ExpandVariables(item.Command), item.Params,
                                           PrepareStartPath(item.StartPath), false);
        if (!ran && m_settings->layoutButtonBarReportErrorWithCommands)
            controls::MsgError("Problem executing command (" + item.Command + ")");
    }
    ToolButtonDragging = false;
}

void TfrmMain::EditToolbarButton(TLUXToolBar& bar, TLUXToolButton* button)
{
    // The same page class opens the options and then finds the editor in them, so both steps must
    // use one value.
    const options::TOptionsEditorClass& page =
        &bar == MiddleToolBar ? options::TfrmOptionsToolbarMiddle::kClass : options::TfrmOptionsToolbar::kClass;
    options::IOptionsHost* host = options::ShowOptions(page);
    auto* editor = host ? dynamic_cast<options::TfrmOptionsToolbarBase*>(host->FindEditor(page)) : nullptr;
    // The button is selected only if it sits on the edited bar, as its Tag is an index within that
    // bar. With a null button the page just opens.
    if (editor && button && BarOf(*button) == &bar)
        editor->SelectButton(static_cast<int>(button->Tag()));
}

// --- The mouse on the bars ---

void TfrmMain::MainToolBarToolButtonMouseDown(TLUXToolButton& button, const MouseEvent& event)
{
    // Each press starts clean, so a flag left over from an earlier drag cannot swallow this click.
    ToolButtonDragging = false;
    // -1 means that no file has been inserted as a new button yet; the drag-over handler relies on
    // it.
    ToolButtonInsertIndex = -1;
    // Only Shift with the left button starts a drag. A plain press stays a click that runs the
    // button.
    if (event.button == MouseButton::Left && (event.shift & ShiftShift))
    {
        // The starting index is remembered so that hovering over the button's own place does not
        // count as a move.
        ToolButtonDragIndex = static_cast<int32_t>(button.Tag());
        // The drag begins only after the mouse has moved past the threshold of 5, so a Shift+click
        // with a slight tremble is still a click.
        button.BeginDrag(DragStart::AfterThreshold, 5);
    }
}

void TfrmMain::MainToolBarToolButtonMouseUp(TLUXToolButton& button, const MouseEvent& event)
{
    if (event.button != MouseButton::Right)
        return;
    // The menu carries the button's address in its Tag until the next popup. Whoever removes the
    // button must set the Tag to 0 first, as tbDeleteClick and tbCopyClick do.
    pmToolBar->SetTag(reinterpret_cast<std::intptr_t>(&button));
    pmToolBar->Popup(button.ClientToScreen(event.point), BarOf(button));
}

void TfrmMain::MainToolBarMouseUp(TLUXToolBar& bar, const MouseEvent& event)
{
    if (event.button != MouseButton::Right)
        return;
    // 0 stands for the empty part of the bar. It must be set, or the menu would still act on the
    // button of the previous popup.
    pmToolBar->SetTag(0);
    pmToolBar->Popup(bar.ClientToScreen(event.point), &bar);
}

// Without Shift a file may be dropped on a program button. With Shift the bar is rearranged while
// the mouse moves: a dragged button changes place, or the panel's file becomes a new button that
// follows the mouse. The drop itself then only has to save.
void TfrmMain::MainToolBarToolButtonDragOver(TLUXToolButton& button, framework::DragObject& source, DragState state,
                                             bool& accept, int index)
{
    TLUXToolBar* bar = BarOf(button);
    auto* draggedButton = dynamic_cast<TLUXToolButton*>(source.Source());
    // Refusing is the starting point, so each early return below leaves the drop refused.
    accept = false;
    // The button the mouse leaves has another index by now when it was moved: only where the mouse
    // is counts.
    if (!bar || state == DragState::Leave)
        return;
    if (!ShiftHeld())
    {
        // Any source but a tool button will do here, as long as the target is a program button and
        // the active panel has a usable file under its cursor.
        accept = !draggedButton && dynamic_cast<TLUXProgramItem*>(button.ToolItem()) && ActiveFileOf(ActiveFrame());
        return;
    }
    // A button moves only within its own bar, because its Tag is an index there and would name
    // another button elsewhere.
    if (draggedButton && BarOf(*draggedButton) != bar)
        return;
    // The first hover with a file inserts the new button. From then on ToolButtonInsertIndex is 0
    // or more, so later hovers move that button and do not insert another.
    if (!draggedButton && ToolButtonInsertIndex < 0)
    {
        std::unique_ptr<filesources::TFile> file = ActiveFileOf(ActiveFrame());
        if (!file)
            return;
        bar->InsertButton(index, ProgramItemFor(*file));
        // Laid out at once: the next move must find the buttons where they are shown.
        bar->Realign();
        ToolButtonDragIndex = index;
        // The new button stands where the hovered one stood; it follows the mouse from there.
        ToolButtonInsertIndex = index;
        // Tells MainToolBarDragDrop that the file is already on the bar.
        ToolButtonDragging = true;
        accept = true;
        return;
    }
    // Moves happen only when the hovered index changes, since this handler runs again and again
    // while the mouse rests. With a file inserted at 2 and the mouse now over 4, the button goes
    // from 2 to 4 and both indexes become 4; further hovers at 4 do nothing.
    if (index != ToolButtonDragIndex)
    {
        ToolButtonDragging = true;
        // A dragged button knows its present place by its Tag. An inserted one is not the drag
        // source, so its place has to be tracked in ToolButtonInsertIndex.
        if (draggedButton)
            bar->MoveButton(static_cast<int>(draggedButton->Tag()), index);
        else
        {
            bar->MoveButton(ToolButtonInsertIndex, index);
            ToolButtonInsertIndex = index;
        }
        bar->Realign();
        ToolButtonDragIndex = index;
    }
    accept = true;
}

void TfrmMain::MainToolBarToolButtonDragDrop(TLUXToolButton& button, framework::DragObject& source)
{
    TLUXToolBar* bar = BarOf(button);
    if (!bar)
        return;
    // The bar took its new order during the drag, so only the bookkeeping and the saving are left.
    if (ShiftHeld())
    {
        // A move or an insertion just ended.
        ToolButtonInsertIndex = -1;
        SaveToolbar(*bar);
        return;
    }
    // A tool button dropped without Shift is not a file, so it must not start the program.
    if (dynamic_cast<TLUXToolButton*>(source.Source()))
        return;
    if (auto* item = dynamic_cast<TLUXProgramItem*>(button.ToolItem()))
        DropFilesOnProgramButton(*item);
}

void TfrmMain::DropFilesOnProgramButton(TLUXProgramItem& item)
{
    TFileView* view = ActiveFrame();
    if (!view)
        return;
    // What is dropped is taken from the active panel, its selection or else the file under the
    // cursor, and not from the drag object. The button's own Params take no part.
    std::unique_ptr<fileviews::TFiles> files = view->CloneSelectedOrActiveFiles();
    if (!files || files->GetCount() == 0)
        return;
    std::vector<std::string> paths;
    // The parent entry is skipped, so a program is never started on ".."; if nothing else is left,
    // it is not started at all.
    for (int i = 0; i < files->GetCount(); ++i)
        if (const filesources::TFile* file = (*files)[i]; file && file->GetName() != "..")
            paths.push_back(file->GetFullPath());
    if (paths.empty())
        return;
    const filesources::IFileSourceRef source = view->GetFileSource();
    const bool listOfFiles = source && dynamic_cast<filesources::IMultiListFileSource*>(source.Get()) != nullptr;
    // The names go as they are: no placeholder in a file name may change what the program gets.
    const std::string parameters = DroppedFilesParameters(paths, listOfFiles, view->GetCurrentAddress());
    const std::string command = foundation::ExpandVariables(item.Command);
    // The command is first tried as one of the program's own commands. Any result but success, not
    // only an unknown name, leads on to running it as an external program.
    if (CommandTable().ExecuteCommand(command, {parameters}) == commands::cerSuccess)
        return;
    const std::string startPath = PrepareStartPath(item.StartPath);
    if (s_programRunner)
        s_programRunner(command, parameters, startPath);
    else
        foundation::RunExternalCommand(command, parameters, startPath, false, false, false);
}

void TfrmMain::MainToolBarDragOver(TLUXToolBar&, framework::DragObject& source, bool& accept)
{
    // On the empty part of a bar only files are welcome, with or without Shift. A dragged button
    // has no index to move to there.
    accept = !dynamic_cast<TLUXToolButton*>(source.Source()) && ActiveFileOf(ActiveFrame()) != nullptr;
}

void TfrmMain::MainToolBarDragDrop(TLUXToolBar& bar, framework::DragObject& source)
{
    // ToolButtonDragging means the file was already inserted while it passed over the buttons;
    // adding it again would give two. The bar is saved in both cases, which also stores that
    // earlier insertion.
    if (!dynamic_cast<TLUXToolButton*>(source.Source()) && !ToolButtonDragging)
        if (std::unique_ptr<filesources::TFile> file = ActiveFileOf(ActiveFrame()))
            bar.AddButton(ProgramItemFor(*file));
    SaveToolbar(bar);
    ToolButtonDragging = false;
}

// --- Pictures and hints ---

Bitmap TfrmMain::MainToolBarLoadButtonGlyph(toolbar::TLUXToolItem& item, int size)
{
    auto* normal = dynamic_cast<toolbar::TLUXNormalItem*>(&item);
    // An item that is not a normal one, an empty icon name or a missing icon manager gives an
    // empty bitmap.
    if (!normal || normal->Icon.empty() || !fileviews::icons::PixMapManager)
        return {};
    std::unique_ptr<Bitmap> bitmap = fileviews::icons::PixMapManager->LoadIconBitmap(normal->Icon, size, true);
    // The loader returns null when it has no picture, so the pointer is tested before the bitmap
    // is moved out of it.
    return bitmap ? std::move(*bitmap) : Bitmap();
}

Bitmap TfrmMain::MainToolBarLoadButtonOverlay(toolbar::TLUXToolItem& item, int size)
{
    // Only menu items get the small emblem, which sets them apart from buttons that run something.
    if (!dynamic_cast<toolbar::TLUXMenuItem*>(&item) || !fileviews::icons::PixMapManager)
        return {};
    std::unique_ptr<Bitmap> bitmap = fileviews::icons::PixMapManager->GetThemeIcon("emblem-symbolic-link", size);
    return bitmap ? std::move(*bitmap) : Bitmap();
}

std::string TfrmMain::MainToolBarToolItemShortcutsHint(TLUXToolBar& bar, toolbar::TLUXNormalItem& item)
{
    hotkeys::THotKeyManager* manager = hotkeys::HotMan();
    hotkeys::THMForm* form = manager ? manager->Forms().Find("Main") : nullptr;
    if (!form)
        return {};
    // The page name tells ToolItemShortcutsText which bar's shortcuts to look for, so an item on
    // one bar does not show those of the other.
    const std::string_view page = &bar == MiddleToolBar ? "TfrmOptionsToolbarMiddle" : "TfrmOptionsToolbar";
    return ToolItemShortcutsText(form->Hotkeys, page, item.GetID());
}

// --- The tool-bar menu ---

TLUXToolButton* TfrmMain::ToolBarMenuButton() const
{
    // The Tag holds a bare address that says nothing about the button's life, so it may be used
    // only while the button still exists. Null means the menu was opened on the empty part of a
    // bar.
    return reinterpret_cast<TLUXToolButton*>(pmToolBar->Tag());
}

TLUXToolBar* TfrmMain::ToolBarMenuBar() const
{
    // Both mouse-up handlers pass the bar as the popup's component, so the bar is known even when
    // no button was hit.
    return dynamic_cast<TLUXToolBar*>(pmToolBar->PopupComponent());
}

void TfrmMain::pmToolBarPopup()
{
    TLUXToolButton* button = ToolBarMenuButton();
    const bool onButton = button != nullptr;
    tbCut->SetVisible(onButton);
    tbCopy->SetVisible(onButton);
    tbDelete->SetVisible(onButton);
    // Hidden first, so the item does not keep the folder of an earlier popup; only a program
    // button brings it back.
    tbChangeDir->SetVisible(false);
    if (auto* program = button ? dynamic_cast<TLUXProgramItem*>(button->ToolItem()) : nullptr)
    {
        tbChangeDir->SetCaption("CD " + PrepareStartPath(program->StartPath));
        tbChangeDir->SetVisible(true);
    }
    // The clipboard is looked at on every opening, as its contents may have changed since.
    const bool paste = toolbar::ClipboardHasToolBarData(ClipboardText());
    tbPaste->SetVisible(paste);
    // On the empty part of a bar with nothing to paste, only Edit is left and the separator goes
    // too.
    tbSeparator->SetVisible(onButton || paste);
    tbEdit->SetVisible(true);
}

void TfrmMain::tbEditClick()
{
    // Without a button the options page opens with none selected.
    if (TLUXToolBar* bar = ToolBarMenuBar())
        EditToolbarButton(*bar, ToolBarMenuButton());
}

void TfrmMain::tbDeleteClick()
{
    TLUXToolButton* button = ToolBarMenuButton();
    TLUXToolBar* bar = button ? BarOf(*button) : nullptr;
    if (!bar)
        return;
    if (!controls::MsgYesNo("Delete selected \"" + button->Hint() + "\"?"))
        return;
    // The Tag is cleared before the removal, so the menu never holds the address of a button that
    // is gone. The bar was looked up earlier for the same reason.
    pmToolBar->SetTag(0);
    bar->RemoveButton(button);
    SaveToolbar(*bar);
}

void TfrmMain::tbChangeDirClick()
{
    TLUXToolButton* button = ToolBarMenuButton();
    // The item is checked again here, since the Tag may be 0 or name a button that is no program.
    if (auto* program = button ? dynamic_cast<TLUXProgramItem*>(button->ToolItem()) : nullptr)
        CommandTable().ExecuteCommand("cm_ChangeDir", {PrepareStartPath(program->StartPath)});
}

void TfrmMain::tbCopyClick(MenuItem& sender)
{
    TLUXToolButton* button = ToolBarMenuButton();
    TLUXToolBar* bar = button ? BarOf(*button) : nullptr;
    if (!bar || !button->ToolItem())
        return;
    const bool cut = &sender == tbCut;
    const std::string text =
        cut ? toolbar::CutToolItemText(*button->ToolItem()) : toolbar::CopyToolItemText(*button->ToolItem());
    // A cut button goes only once its text is safe on the clipboard.
    if (!SetClipboardText(text))
        return;
    if (cut)
    {
        pmToolBar->SetTag(0);
        bar->RemoveButton(button);
    }
    SaveToolbar(*bar);
}

void TfrmMain::tbPasteClick()
{
    TLUXToolBar* bar = ToolBarMenuBar();
    if (!bar)
        return;
    const std::string text = ClipboardText();
    // Empty text and the short line form are passed over silently; other text that gives no item
    // ends in the message below.
    if (text.empty() || IsShortToolbarLineForm(text))
        return;
    std::string error;
    toolbar::TToolItemPtr item;
    // A thrown error and a null result are treated alike: no item, one warning, and the bar stays
    // unchanged.
    try
    {
        item = toolbar::PasteToolItemText(text, &CommandTable(), error);
    }
    catch (const std::exception& failure)
    {
        foundation::LogDebug(std::string("Tool-bar paste: ") + failure.what());
        item.reset();
    }
    if (!item)
    {
        controls::ShowMessageBox(toolbar::rsClipboardContainsInvalidToolbarData.Str(), Application::Instance().Title(),
                                 MB_OK | MB_ICONWARNING);
        return;
    }
    // The new button goes before the clicked one. From the empty part of the bar the button passed
    // here is null.
    bar->InsertButtonBefore(ToolBarMenuButton(), std::move(item));
    SaveToolbar(*bar);
}

// --- The function keys ---

void TfrmMain::btnF8Click()
{
    // Shift alone asks for the opposite of the trash setting for this one deletion. Ctrl+Shift and
    // other mixtures run the plain command.
    if (OnlyShiftHeld())
        CommandTable().ExecuteCommand("cm_Delete", {"trashcan=reversesetting"});
    else
        CommandTable().ExecuteCommand("cm_Delete", {});
}

void TfrmMain::btnF8MouseDown(const MouseEvent& event)
{
    if (event.button != MouseButton::Right)
        return;
    // The event's point is relative to the key, while the menu needs screen coordinates.
    const Point at = btnF8->ClientToScreen(event.point);
    controls::ShowRecycleBinContextMenu(btnF8, at.x, at.y, {});
}

bool TfrmMain::btnF3MouseWheel(unsigned shift, int delta)
{
    // Without the setting, without Ctrl or without movement nothing changes and the result is
    // false.
    if (!m_settings->mouseZoomWithCtrlWheel || !(shift & ShiftCtrl) || delta == 0)
        return false;
    config::TRVFontOptions& font = m_settings->fonts[config::rvfFunctionButtons];
    // One event changes the size by one step, however large delta is, and never past the font's
    // limits. At a limit the size stays, yet the result is still true.
    if (delta < 0 && font.size > font.minValue)
        --font.size;
    else if (delta > 0 && font.size < font.maxValue)
        ++font.size;
    // The bar's height depends on the font, so it has to follow the new size.
    UpdateFunctionKeyBarHeight();
    return true;
}

} // namespace mainwindow
