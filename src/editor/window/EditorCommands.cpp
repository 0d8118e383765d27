// The editor window's actions, menus and tool bar, its 26 commands and its place among the
// command-owning windows.
#include "config/ConfigKeys.h"
#include "controls/ShowMsg.h"
#include "editor/manager/HighlighterManager.h"
#include "editor/search/EditSearchReplace.h"
#include "editor/window/EditorWindow.h"
#include "foundation/ConvEncoding.h"
#include "foundation/LocalClock.h"
#include "foundation/PathUtils.h"
#include "main/commands/CommandTexts.h"
#include "main/datamodules/ComData.h"
#include "main/hotkeys/HotkeyManager.h"
#include "platform/framework/Actions.h"
#include "platform/framework/Application.h"
#include "platform/framework/Dialogs.h"
#include "platform/framework/Menus.h"
#include "platform/framework/ToolBar.h"
#include "platform/rtl/DateTime.h"
#include "platform/rtl/Format.h"
#include "platform/rtl/ResourceStrings.h"

#include <windows.h>

#include <charconv>

namespace editor::window
{
namespace
{

// RegisterHotkeys and RegisterEditorCommands both pass this name, so the window's key bindings and
// its command class meet under one key. It is also the category of each action. It is an
// identifier, not a caption, and stays untranslated.
constexpr std::string_view kFormName = "Editor";
const rtl::ResourceString rsEditAboutText{"ulng.rseditabouttext", "Internal Editor of Ravlen."};
const rtl::ResourceString rsEditCannotSaveProtected{
    "ulng.rseditcannotsaveprotected",
    "%s is read-only, hidden or a system file and is not saved under its name: save it with \"Save as\"."};
const rtl::ResourceString rsMsgFileReloadWarning{
    "ulng.rsmsgfilereloadwarning", "Are you sure you want to reload the current file and lose the changes?"};
const rtl::ResourceString rsEditGotoLineTitle{"ulng.rseditgotolinetitle", "Goto Line"};
const rtl::ResourceString rsEditGotoLineQuery{"ulng.rseditgotolinequery", "Goto line:"};
const rtl::ResourceString rsDlgButtonOther{"ulng.rsdlgbuttonother", "Ot&her"};
const rtl::ResourceString rsMsgNewFile{"ulng.rsmsgnewfile", "New file"};

using commands::CommandMethod;
// Each command here has an action in kActions with the same ending: cm_FileNew belongs to
// actFileNew. A new command needs a line in both tables, and a place in BuildMenus or BuildToolBar
// if it is to be seen. actFileClose is the one action without a command.
const commands::TCommandMethodEntry kMethods[] = {
    {"cm_FileNew", CommandMethod<&TfrmEditor::cm_FileNew>},
    {"cm_FileOpen", CommandMethod<&TfrmEditor::cm_FileOpen>},
    {"cm_FileReload", CommandMethod<&TfrmEditor::cm_FileReload>},
    {"cm_FileSave", CommandMethod<&TfrmEditor::cm_FileSave>},
    {"cm_FileSaveAs", CommandMethod<&TfrmEditor::cm_FileSaveAs>},
    {"cm_FileExit", CommandMethod<&TfrmEditor::cm_FileExit>},
    {"cm_ConfHigh", CommandMethod<&TfrmEditor::cm_ConfHigh>},
    {"cm_About", CommandMethod<&TfrmEditor::cm_About>},
    {"cm_EditUndo", CommandMethod<&TfrmEditor::cm_EditUndo>},
    {"cm_EditRedo", CommandMethod<&TfrmEditor::cm_EditRedo>},
    {"cm_EditCut", CommandMethod<&TfrmEditor::cm_EditCut>},
    {"cm_EditCopy", CommandMethod<&TfrmEditor::cm_EditCopy>},
    {"cm_EditPaste", CommandMethod<&TfrmEditor::cm_EditPaste>},
    {"cm_EditDelete", CommandMethod<&TfrmEditor::cm_EditDelete>},
    {"cm_EditSelectAll", CommandMethod<&TfrmEditor::cm_EditSelectAll>},
    {"cm_EditFind", CommandMethod<&TfrmEditor::cm_EditFind>},
    {"cm_EditRplc", CommandMethod<&TfrmEditor::cm_EditRplc>},
    {"cm_EditFindNext", CommandMethod<&TfrmEditor::cm_EditFindNext>},
    {"cm_EditFindPrevious", CommandMethod<&TfrmEditor::cm_EditFindPrevious>},
    {"cm_EditGotoLine", CommandMethod<&TfrmEditor::cm_EditGotoLine>},
    {"cm_EditTimeDate", CommandMethod<&TfrmEditor::cm_EditTimeDate>},
    {"cm_EditLineEndCrLf", CommandMethod<&TfrmEditor::cm_EditLineEndCrLf>},
    {"cm_EditLineEndLf", CommandMethod<&TfrmEditor::cm_EditLineEndLf>},
    {"cm_EditLineEndCr", CommandMethod<&TfrmEditor::cm_EditLineEndCr>},
    {"cm_ZoomIn", CommandMethod<&TfrmEditor::cm_ZoomIn>},
    {"cm_ZoomOut", CommandMethod<&TfrmEditor::cm_ZoomOut>},
};

// The pictures of the editor image list.
enum EditorImage
{
    // The values are positions in the list from datamodules::EditorImages(), so they must follow
    // its order. An action without a picture carries -1 in kActions instead of a value from here.
    kImageNew = 0,
    kImageOpen = 1,
    kImageSave = 2,
    kImageSaveAs = 3,
    kImageConfig = 4,
    kImageCut = 5,
    kImageCopy = 6,
    kImagePaste = 7,
    kImageUndo = 8,
    kImageRedo = 9,
    kImageFind = 10,
    kImageReplace = 11,
    kImageExit = 12,
    kImageAbout = 13,
    kImageDelete = 14,
    kImageSelectAll = 15,
    kImageGotoLine = 16,
    kImageReload = 17,
};

struct TActionSpec
{
    const char* name;
    const char* caption;
    int image;
};

// BuildActions turns each row into one action. The caption also serves as the hint, and its
// ampersand marks the menu's access key. Menus, tool bar and commands look the actions up by the
// name in the first column, so renaming a row means changing those strings too.
const TActionSpec kActions[] = {
    {"actFileNew", "&New", kImageNew},
    {"actFileOpen", "&Open", kImageOpen},
    {"actFileReload", "Reload", kImageReload},
    {"actFileSave", "&Save", kImageSave},
    {"actFileSaveAs", "Save &As...", kImageSaveAs},
    {"actFileClose", "&Close", -1},
    {"actFileExit", "E&xit", kImageExit},
    {"actConfHigh", "Configuration", kImageConfig},
    {"actAbout", "About", kImageAbout},
    {"actEditUndo", "Undo", kImageUndo},
    {"actEditRedo", "Redo", kImageRedo},
    {"actEditCut", "Cu&t", kImageCut},
    {"actEditCopy", "Copy", kImageCopy},
    {"actEditPaste", "Paste", kImagePaste},
    {"actEditDelete", "Delete", kImageDelete},
    {"actEditSelectAll", "Select&All", kImageSelectAll},
    {"actEditFind", "&Find", kImageFind},
    {"actEditFindNext", "Find next", -1},
    {"actEditFindPrevious", "Find previous", -1},
    {"actEditRplc", "&Replace", kImageReplace},
    {"actEditGotoLine", "Goto Line...", kImageGotoLine},
    {"actEditTimeDate", "Time/Date", -1},
    {"actEditLineEndCrLf", "Windows (CRLF)", -1},
    {"actEditLineEndLf", "Unix (LF)", -1},
    {"actEditLineEndCr", "Mac (CR)", -1},
    {"actZoomIn", "Zoom In", -1},
    {"actZoomOut", "Zoom Out", -1},
};

} // namespace

// The method table is tied to the class here; RegisterEditorCommands announces this same object to
// the command registry.
const commands::TCommandClass TfrmEditor::kCommandClass{"TfrmEditor", nullptr, kMethods};

// Callers use the result at once without testing it, so the name passed must be one from kActions
// and BuildActions must have run before.
framework::Action* TfrmEditor::FindAction(std::string_view name) const
{
    return m_actionList->Find(name);
}

// Runs first of the three builders, because menus and tool bar take their captions, pictures and
// handlers from these actions. TFormCommands is made last, when the list it is given is complete.
void TfrmEditor::BuildActions()
{
    m_actionList = &Make<framework::ActionList>();
    m_actionList->SetName("ActListEdit");
    m_actionList->SetImages(datamodules::EditorImages());
    for (const TActionSpec& spec : kActions)
    {
        framework::Action& action = m_actionList->Add(spec.name, spec.caption);
        action.SetHint(spec.caption);
        action.SetImageIndex(spec.image);
        action.SetCategory(std::string(kFormName));
    }
    // Closing is Exit's: the action stays for the hot keys of older configurations and does nothing.
    FindAction("actFileClose")->onExecute = [](framework::Action&) {};
    // The other actions run their commands through the table, which binds them now.
    m_formCommands = &Make<commands::TFormCommands>(*this, m_actionList);
}

// Builds the main menu and the context menu from the actions. The menu items with state of their
// own (line ends, encodings, highlighters) are kept in members, because later code checks or
// disables them or reads their captions for the status hints.
void TfrmEditor::BuildMenus()
{
    m_mainMenu = &Make<framework::MainMenu>();
    m_mainMenu->SetName("MainMenu1");
    // Without settings the menus carry no pictures.
    if (EditorServices().settings && EditorServices().settings->iconsShowInMenusEnabled)
        m_mainMenu->SetImages(datamodules::EditorImages());
    // A name that begins with "-" gives a separator; any other is looked up as an action, whose
    // caption the item takes over, so it is added with an empty one.
    const auto items = [this](framework::MenuItem& menu, std::initializer_list<const char*> actions)
    {
        for (const char* name : actions)
        {
            if (*name == '-')
                menu.AddSeparator();
            else
                menu.Add({}).SetAction(FindAction(name));
        }
    };
    items(m_mainMenu->Add("&File"), {"actFileNew", "actFileOpen", "actFileReload", "-", "actFileSave", "actFileSaveAs",
                                     "-", "actConfHigh", "-", "actFileExit"});
    framework::MenuItem& edit = m_mainMenu->Add("&Edit");
    items(edit, {"actEditUndo", "actEditRedo", "-", "actEditCut", "actEditCopy", "actEditPaste", "actEditDelete",
                 "actEditSelectAll", "-", "actEditFind", "actEditFindNext", "actEditFindPrevious", "actEditRplc",
                 "actEditGotoLine", "-", "actEditTimeDate", "-"});
    // The Edit list above ends with "-", so this submenu stands below a separator of its own.
    m_miLineEnd = &edit.Add("End Of Line");
    for (const char* name : {"actEditLineEndCrLf", "actEditLineEndLf", "actEditLineEndCr"})
    {
        framework::MenuItem& item = m_miLineEnd->Add({});
        item.SetAction(FindAction(name));
        item.SetRadioItem(true);
    }
    m_miEncoding = &m_mainMenu->Add("En&coding");
    m_miEncodingIn = &m_miEncoding->Add("Open as");
    m_miEncodingIn->SetName("miEncodingIn");
    m_miEncodingOut = &m_miEncoding->Add("Save as");
    m_miEncodingOut->SetName("miEncodingOut");
    // The same encodings are listed twice: true makes the items that decode the file's bytes
    // again, false those that choose the encoding of the next save.
    BuildEncodingMenu(*m_miEncodingIn, true);
    BuildEncodingMenu(*m_miEncodingOut, false);
    m_miHighlight = &m_mainMenu->Add("Syntax highlight");
    m_miHighlight->SetName("miHighlight");
    BuildHighlightMenu();
    items(m_mainMenu->Add("&Help"), {"actAbout"});
    SetMenu(m_mainMenu);

    m_contextMenu = &Make<framework::PopupMenu>();
    m_contextMenu->SetName("pmContextMenu");
    // The context menu shares its actions with the main menu, so disabling an action shows in
    // both.
    items(m_contextMenu->Items(),
          {"actEditUndo", "-", "actEditCut", "actEditCopy", "actEditPaste", "actEditDelete", "-", "actEditSelectAll"});
}

// Fills the highlighter menu from the shared list. Entries that IsOtherHighlighter accepts go into
// a submenu, which is made when the first of them turns up, so no empty submenu appears when there
// are none. An entry without a highlighter stays in the main list.
void TfrmEditor::BuildHighlightMenu()
{
    if (!editor::manager::dmHighl)
        return;
    const editor::manager::THighlighterList& list = editor::manager::dmHighl->SynHighlighterList;
    framework::MenuItem* other = nullptr;
    for (int index = 0; index < list.Count(); ++index)
    {
        framework::TSynCustomHighlighter* highlighter = list[index].highlighter;
        const bool isOther = highlighter && editor::manager::IsOtherHighlighter(*highlighter);
        if (isOther && !other)
            other = &m_miHighlight->Add(rsDlgButtonOther.Str());
        framework::MenuItem& item = (isOther ? *other : *m_miHighlight).Add(list[index].name);
        item.SetTag(index);
        // The handler keeps the position, not the pointer, and asks for the highlighter at the
        // click. The module is tested again there because it may be gone by then.
        item.onClick = [this, index](framework::MenuItem&)
        {
            if (editor::manager::dmHighl)
                ChooseHighlighter(editor::manager::dmHighl->GetHighlighterByIndex(index));
        };
    }
    // The submenu stands last, after every highlighter of the main list.
    if (other)
    {
        m_miHighlight->Remove(*other);
        m_miHighlight->Append(*other);
    }
}

// The caption of each item is the encoding name itself, and the click handler passes it on as
// such. Changing the captions for display would therefore change which encoding is chosen.
void TfrmEditor::BuildEncodingMenu(framework::MenuItem& menu, bool in)
{
    for (const std::string& encoding : foundation::ListTextEncodings())
    {
        framework::MenuItem& item = menu.Add(encoding);
        item.SetRadioItem(true);
        // Two radio groups keep the choice for reading apart from the choice for writing.
        item.SetGroupIndex(in ? 1 : 2);
        item.onClick = [this, in](framework::MenuItem& clicked)
        {
            if (in)
                ChooseEncodingIn(clicked.Caption());
            else
                ChooseEncodingOut(clicked.Caption());
        };
    }
}

// Needs the actions of BuildActions. The bar is as high as the tool icons plus a margin: with the
// fallback size of 24 the buttons get Scale96(30).
void TfrmEditor::BuildToolBar()
{
    m_toolBar = &Add<framework::ToolBar>();
    m_toolBar->SetName("tbToolBar");
    m_toolBar->SetAlign(framework::Align::Top);
    m_toolBar->SetAutoSize(true);
    // The icon theme lacks pictures for several of these commands: the buttons say what they do.
    const int toolSize = EditorServices().settings ? EditorServices().settings->iconsToolSize : 24;
    m_toolBar->SetButtonHeight(Scale96(toolSize + 6));
    for (const char* name :
         {"actFileNew", "actFileOpen", "actFileSave", "-", "actEditCut", "actEditCopy", "actEditPaste", "-",
          "actEditUndo", "actEditRedo", "-", "actEditFind", "actEditRplc", "-", "actConfHigh"})
    {
        framework::ToolButton& button = m_toolBar->AddButton<framework::CaptionToolButton>();
        // A separator is a narrow disabled button without an action. Its automatic size is
        // switched off first so that the width set here holds.
        if (*name == '-')
        {
            button.SetEnabled(false);
            button.SetAutoSize(false);
            button.SetWidth(Scale96(8));
            continue;
        }
        // The action goes in before the width is measured, since the caption to be measured comes
        // from it.
        button.SetAction(FindAction(name));
        button.SetShowHint(true);
        // The bar places its buttons by their widths and sizes none itself.
        button.SetWidth(button.MeasureContent(0).width);
    }
}

// The flag is set only when the registration succeeded, and UnregisterHotkeys relies on it to
// leave the manager alone otherwise.
void TfrmEditor::RegisterHotkeys()
{
    if (hotkeys::RegisterFormWithActions(*this, kFormName, *m_actionList))
        m_hotkeysRegistered = true;
}

// Tells whether a key press is one bound to cm_FileSave for this very window. The key handler set
// in the constructor asks this when the save action is disabled. Without a manager, a registered
// form or a real key the answer is no.
bool TfrmEditor::IsSaveKey(std::uint16_t key, unsigned shift) const
{
    // Bits of the shift state outside kKeyModifiers are dropped, as they would spoil the
    // comparison with the configured key.
    const framework::ShortCut pressed{key, shift & framework::kKeyModifiers};
    hotkeys::THotKeyManager* manager = hotkeys::HotMan();
    const hotkeys::THMForm* form = manager && !pressed.IsEmpty() ? manager->Forms().FindByForm(this) : nullptr;
    if (!form)
        return false;
    const std::string text = framework::ShortCutToText(pressed);
    for (size_t index = 0; index < form->Hotkeys.Count(); ++index)
    {
        const hotkeys::THotkey& hotkey = form->Hotkeys[index];
        // Bindings are stored as text, so the pressed key was turned into text as well. A binding
        // of several strokes does not count: its first stroke alone is not yet a request to save.
        if (hotkey.Command == "cm_FileSave" && hotkey.Shortcuts.size() == 1 && hotkey.Shortcuts.front() == text)
            return true;
    }
    return false;
}

void TfrmEditor::UnregisterHotkeys()
{
    if (hotkeys::THotKeyManager* manager = hotkeys::HotMan(); manager && m_hotkeysRegistered)
        manager->UnRegisterForm(*this);
    m_hotkeysRegistered = false;
}

void RegisterEditorCommands()
{
    commands::RegisterCommandsForm(TfrmEditor::kCommandClass, std::string(kFormName), commands::rsHotkeyCategoryEditor);
}

// File commands

void TfrmEditor::cm_FileNew(const commands::TCommandParams&)
{
    // CanDiscardText may save, ask or refuse; nothing has changed yet when it says no.
    if (!CanDiscardText())
        return;
    // The translated "New file" becomes the file name too, so it shows in the caption and in the
    // question about unsaved changes. m_newFile is what tells it from a real path.
    SetFileName(rsMsgNewFile.Str());
    SetEditorText({});
    // Comes after the text is replaced, so that the empty text does not count as an edit.
    m_editor->SetModified(false);
    // A protected file opened earlier may have left the action disabled.
    FindAction("actFileSave")->SetEnabled(true);
    m_newFile = true;
    m_fileBuffer.clear();
    m_lossyOpen = false;
    UpdateStatus();
}

void TfrmEditor::cm_FileOpen(const commands::TCommandParams&)
{
    if (!CanDiscardText())
        return;
    // The variable is both the name suggested and the name chosen. A new file suggests none, since
    // its name is only a label. The askOpenFileName hook, when set, takes the place of the dialog.
    std::string name = m_newFile ? std::string() : m_fileName;
    if (!(askOpenFileName ? askOpenFileName(name) : datamodules::AskFileName(false, name, this)))
        return;
    OpenFile(name);
}

void TfrmEditor::cm_FileReload(const commands::TCommandParams&)
{
    if (m_newFile)
        return;
    // Asks its own question rather than CanDiscardText's, whose "Yes" would save the text over the
    // very file that is to be read again.
    if (m_editor->Modified() && !controls::MsgYesNo(rsMsgFileReloadWarning.Str()))
        return;
    // The file is opened from scratch, so its encoding is detected anew and a choice made under
    // "Open as" is lost.
    OpenFile(m_fileName);
}

// CanDiscardText calls this too and then looks at the modified flag. Each path that does not write
// the file must therefore leave the flag set, or closing would lose the text.
void TfrmEditor::cm_FileSave(const commands::TCommandParams& params)
{
    if (m_newFile)
    {
        cm_FileSaveAs(params);
        return;
    }
    if (!FindAction("actFileSave")->Enabled())
    {
        // The save key of such a file says why nothing happens.
        controls::MsgWarning(rtl::Format(rsEditCannotSaveProtected.Text(), {m_fileName}));
        return;
    }
    SaveFile(m_fileName);
}

void TfrmEditor::cm_FileSaveAs(const commands::TCommandParams&)
{
    std::string name = m_fileName;
    if (!(askSaveFileName ? askSaveFileName(name) : datamodules::AskFileName(true, name, this)))
        return;
    // The file is written before the name and m_newFile change, because SaveFile compares both
    // with the target to decide about the UTF-16 mark. A failed save leaves the window with its
    // old name.
    if (!SaveFile(name))
        return;
    // This name has just been written, so plain saving is open again even if the former file was
    // protected.
    FindAction("actFileSave")->SetEnabled(true);
    SetFileName(name);
    m_newFile = false;
    if (editor::manager::dmHighl)
    {
        // The new extension may call for another highlighter: saving "notes.txt" as "notes.cpp"
        // looks up ".cpp". A name without an extension passes an empty string, not a lone dot.
        const std::string extension = foundation::ExtractExtWithoutDot(name);
        ChooseHighlighter(
            editor::manager::dmHighl->GetHighlighter(*m_editor, extension.empty() ? std::string() : "." + extension));
    }
}

void TfrmEditor::cm_FileExit(const commands::TCommandParams&)
{
    Close();
}

void TfrmEditor::cm_ConfHigh(const commands::TCommandParams&)
{
    // Recorded before the options open, so that LastEditor() returns this window while they run.
    SetLastEditor(this);
    if (EditorServices().showOptions)
        EditorServices().showOptions();
}

void TfrmEditor::cm_About(const commands::TCommandParams&)
{
    controls::MsgOK(rsEditAboutText.Str());
}

// Edit commands

void TfrmEditor::cm_EditUndo(const commands::TCommandParams&)
{
    m_editor->Undo();
    UpdateStatus();
}

void TfrmEditor::cm_EditRedo(const commands::TCommandParams&)
{
    m_editor->Redo();
}

void TfrmEditor::cm_EditCut(const commands::TCommandParams&)
{
    m_editor->CutToClipboard();
}

void TfrmEditor::cm_EditCopy(const commands::TCommandParams&)
{
    m_editor->CopyToClipboard();
}

void TfrmEditor::cm_EditPaste(const commands::TCommandParams&)
{
    m_editor->PasteFromClipboard();
}

void TfrmEditor::cm_EditDelete(const commands::TCommandParams&)
{
    m_editor->ClearSelection();
}

void TfrmEditor::cm_EditSelectAll(const commands::TCommandParams&)
{
    m_editor->SelectAll();
}

void TfrmEditor::ShowSearchDialog(int mode)
{
    // Stands in when the program supplied no histories. Being static, it is shared by all editor
    // windows and lasts until the program ends.
    static config::THistories s_ownHistories;
    const TEditorServices& services = EditorServices();
    const bool findWordAtCursor = services.settings ? services.settings->editorFindWordAtCursor : true;
    // The mode is the number of a TSearchDialogMode: cm_EditFind passes 0 and cm_EditRplc passes
    // 1, so the order of that enumeration matters here.
    editor::search::ShowSearchReplaceDialog(this, *m_editor, static_cast<editor::search::TSearchDialogMode>(mode),
                                            m_searchOptions, services.histories ? *services.histories : s_ownHistories,
                                            findWordAtCursor);
}

void TfrmEditor::cm_EditFind(const commands::TCommandParams&)
{
    ShowSearchDialog(0);
}

void TfrmEditor::cm_EditRplc(const commands::TCommandParams&)
{
    ShowSearchDialog(1);
}

// Serves both "Find next" and "Find previous". While FirstTextSearch is set there is nothing to
// repeat, so the search dialog opens with the direction already in the flags. After that the
// search runs directly with this window's options, and an empty search text does nothing.
void TfrmEditor::RepeatSearch(bool backwards)
{
    if (editor::search::FirstTextSearch)
    {
        if (backwards)
            m_searchOptions.Flags |= framework::ssoBackwards;
        else
            m_searchOptions.Flags &= ~static_cast<std::uint32_t>(framework::ssoBackwards);
        ShowSearchDialog(0);
        return;
    }
    if (m_searchOptions.SearchText.empty())
        return;
    if (backwards)
    {
        // From the start of what the last search found, so that it is not found again.
        const framework::Point begin = m_editor->BlockBegin();
        m_editor->SetLogicalCaretXY(begin);
        m_editor->SetBlockBegin(begin);
        m_editor->SetBlockEnd(begin);
    }
    editor::search::DoSearchReplaceText(*m_editor, false, backwards, m_searchOptions);
    // After one search the next goes on from the caret instead of covering the whole text again.
    m_searchOptions.Flags &= ~static_cast<std::uint32_t>(framework::ssoEntireScope);
}

void TfrmEditor::cm_EditFindNext(const commands::TCommandParams&)
{
    RepeatSearch(false);
}

void TfrmEditor::cm_EditFindPrevious(const commands::TCommandParams&)
{
    RepeatSearch(true);
}

void TfrmEditor::cm_EditGotoLine(const commands::TCommandParams&)
{
    std::string answer;
    if (!controls::ShowInputQuery(rsEditGotoLineTitle.Str(), rsEditGotoLineQuery.Str(), answer))
        return;
    int line = 1;
    const char* end = answer.data() + answer.size();
    // The whole answer must be a number. For "12x" from_chars stores 12 but stops at the "x", so
    // the line is put back to 1. An empty or too large answer gives 1 as well.
    if (const auto [stop, error] = std::from_chars(answer.data(), end, line); error != std::errc() || stop != end)
        line = 1;
    m_editor->SetCaretXY({1, line});
    m_editor->SetTopLine(std::max(1, line - m_editor->LinesInWindow() / 2));
}

void TfrmEditor::cm_EditTimeDate(const commands::TCommandParams&)
{
    // In this format "nn" stands for minutes, since "mm" is the month, and "ddddd" for the short
    // date. The text replaces the selection, or goes in at the caret when there is none.
    m_editor->SetSelText(rtl::FormatDateTime("hh:nn ddddd", foundation::LocalNow()));
}

void TfrmEditor::cm_EditLineEndCrLf(const commands::TCommandParams&)
{
    // The three line-end commands change no text in the control: they set the break that SaveFile
    // passes to EncodeEditorText.
    ChangeLineBreak(rtl::TextLineBreakStyle::CRLF);
}

void TfrmEditor::cm_EditLineEndLf(const commands::TCommandParams&)
{
    ChangeLineBreak(rtl::TextLineBreakStyle::LF);
}

void TfrmEditor::cm_EditLineEndCr(const commands::TCommandParams&)
{
    ChangeLineBreak(rtl::TextLineBreakStyle::CR);
}

void TfrmEditor::cm_ZoomIn(const commands::TCommandParams&)
{
    ZoomFont(true);
}

void TfrmEditor::cm_ZoomOut(const commands::TCommandParams&)
{
    ZoomFont(false);
}

} // namespace editor::window
