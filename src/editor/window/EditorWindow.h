// The program's own text editor: one window a file, opened and saved in the file's encoding and line
// break or others on purpose, highlighted by the manager's choice for its extension. A save writes a
// temporary file beside the old one and replaces it when complete, and refuses a character the chosen
// encoding cannot hold, so the editor never leaves a file cut or silently changed.
#pragma once

#include "controls/FormCommandsHost.h"
#include "controls/OSForms.h"
#include "editor/search/SearchReplaceRules.h"
#include "platform/framework/editor/SynEdit.h"
#include "platform/rtl/StringList.h"

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

namespace config
{
struct TMainSettings;
struct THistories;
} // namespace config

namespace foundation
{
class TIniPropStorageEx;
}

namespace framework
{
class Action;
class ActionList;
class MainMenu;
class MenuItem;
class PopupMenu;
class StatusBar;
class ToolBar;
} // namespace framework

namespace editor::window
{

class TfrmEditor
    : public controls::TAloneForm
    , public controls::TFormCommandsHost
{
public:
    TfrmEditor();
    ~TfrmEditor() override;

    static const commands::TCommandClass kCommandClass;
    const commands::TCommandClass& CommandClass() const override { return kCommandClass; }

    // The window's commands; each ignores its parameters.
    void cm_FileNew(const commands::TCommandParams& params);
    void cm_FileOpen(const commands::TCommandParams& params);
    void cm_FileReload(const commands::TCommandParams& params);
    void cm_FileSave(const commands::TCommandParams& params);
    void cm_FileSaveAs(const commands::TCommandParams& params);
    void cm_FileExit(const commands::TCommandParams& params);
    void cm_ConfHigh(const commands::TCommandParams& params);
    void cm_About(const commands::TCommandParams& params);
    void cm_EditUndo(const commands::TCommandParams& params);
    void cm_EditRedo(const commands::TCommandParams& params);
    void cm_EditCut(const commands::TCommandParams& params);
    void cm_EditCopy(const commands::TCommandParams& params);
    void cm_EditPaste(const commands::TCommandParams& params);
    void cm_EditDelete(const commands::TCommandParams& params);
    void cm_EditSelectAll(const commands::TCommandParams& params);
    void cm_EditFind(const commands::TCommandParams& params);
    void cm_EditRplc(const commands::TCommandParams& params);
    void cm_EditFindNext(const commands::TCommandParams& params);
    void cm_EditFindPrevious(const commands::TCommandParams& params);
    void cm_EditGotoLine(const commands::TCommandParams& params);
    void cm_EditTimeDate(const commands::TCommandParams& params);
    void cm_EditLineEndCrLf(const commands::TCommandParams& params);
    void cm_EditLineEndLf(const commands::TCommandParams& params);
    void cm_EditLineEndCr(const commands::TCommandParams& params);
    void cm_ZoomIn(const commands::TCommandParams& params);
    void cm_ZoomOut(const commands::TCommandParams& params);

    // Reads the whole file and shows it; false, with the user told why, when it could not be read:
    // the window then keeps its text, name and highlighter.
    bool OpenFile(const std::string& fileName);
    // Writes the text in EncodingOut and the text's break through a temporary file that replaces the
    // old one; false, the text still modified and the old file unchanged, when it failed.
    bool SaveFile(const std::string& fileName);
    void ApplyEditorOptions();

    framework::TSynEdit& Editor() const noexcept { return *m_editor; }
    const std::string& FileName() const noexcept { return m_fileName; }
    bool NewFile() const noexcept { return m_newFile; }
    const std::string& EncodingIn() const noexcept { return m_encodingIn; }
    const std::string& EncodingOut() const noexcept { return m_encodingOut; }
    const std::string& EncodingCaption() const noexcept { return m_encodingCaption; }
    std::string StatusText(size_t panel) const;
    std::string StatusHint(size_t panel) const;
    framework::Action* FindAction(std::string_view name) const;
    framework::MenuItem& EncodingInMenu() const noexcept { return *m_miEncodingIn; }
    framework::MenuItem& EncodingOutMenu() const noexcept { return *m_miEncodingOut; }
    framework::MenuItem& HighlightMenu() const noexcept { return *m_miHighlight; }
    editor::search::TEditSearchOptions& SearchOptions() noexcept { return m_searchOptions; }

    // An "Open as" item: the text read again from the buffer in that encoding.
    void ChooseEncodingIn(const std::string& caption);
    // A "Save as" item: the encoding of the next save.
    void ChooseEncodingOut(const std::string& caption);
    void ChooseHighlighter(framework::TSynCustomHighlighter* highlighter);
    void ZoomFont(bool zoomIn);
    void ThemeChanged();
    static constexpr unsigned kThemeChangedMessage = 45137;

    // The wheel over the editor: Ctrl alone zooms and takes the event while the font can change.
    void EditorMouseWheel(bool up, unsigned shift, bool& handled);
    void EditorReplaceText(const std::string& search, const std::string& replace, framework::TSynReplaceAction& action);

    // The open and save dialogs: the name they start at in, the chosen one out, true when the user
    // confirmed. Unset, the common dialogs ask.
    std::function<bool(std::string& fileName)> askOpenFileName;
    std::function<bool(std::string& fileName)> askSaveFileName;

    // Hides the window and frees it from the asynchronous call queue, once.
    void Discard();

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

private:
    void Build();
    void BuildActions();
    void BuildMenus();
    void BuildToolBar();
    void BuildHighlightMenu();
    void BuildEncodingMenu(framework::MenuItem& menu, bool in);
    void CheckEncodingItem(framework::MenuItem& menu, std::string_view encoding);
    void SetFileName(const std::string& fileName);
    void SetLineBreak(rtl::TextLineBreakStyle style);
    // The user's change of the break: the next save writes every line anew, so the text is modified.
    void ChangeLineBreak(rtl::TextLineBreakStyle style);
    void ShowSearchDialog(int mode);
    void UpdateStatus();
    void EditorStatusChange(framework::TSynStatusChanges changes);
    void FormCloseQuery(bool& canClose);
    // The close question before the text goes: true when it may.
    bool CanDiscardText();
    void RepeatSearch(bool backwards);
    void SetEditorText(std::string text);
    void RegisterHotkeys();
    // Whether the key is one the hot keys bind to the save command of this window.
    bool IsSaveKey(std::uint16_t key, unsigned shift) const;
    void UnregisterHotkeys();

    framework::TSynEdit* m_editor = nullptr;
    framework::StatusBar* m_statusBar = nullptr;
    framework::ToolBar* m_toolBar = nullptr;
    framework::ActionList* m_actionList = nullptr;
    framework::MainMenu* m_mainMenu = nullptr;
    framework::PopupMenu* m_contextMenu = nullptr;
    framework::MenuItem* m_miEncoding = nullptr;
    framework::MenuItem* m_miEncodingIn = nullptr;
    framework::MenuItem* m_miEncodingOut = nullptr;
    framework::MenuItem* m_miHighlight = nullptr;
    framework::MenuItem* m_miLineEnd = nullptr;
    foundation::TIniPropStorageEx* m_sessionStorage = nullptr;

    std::string m_fileName;
    bool m_newFile = false;
    std::string m_fileBuffer;
    std::string m_encodingIn;
    std::string m_encodingOut;
    std::string m_encodingCaption;
    std::string m_highlighterName;
    editor::search::TEditSearchOptions m_searchOptions;
    // The file's bytes do not come back from decoding and encoding: the first save asks first.
    bool m_lossyOpen = false;
    // The file began with its UTF-16 byte-order mark; one that had none gets none from a save in the
    // encoding it was opened in.
    bool m_fileHasMark = false;
    bool m_hotkeysRegistered = false;
    bool m_discarded = false;
    // The window's own remembered answer to the elevation question, swapped in around its file accesses.
    int32_t m_elevationAnswer = 0;
};

// The most recently shown editor window; null once any editor window went.
TfrmEditor* LastEditor() noexcept;
void SetLastEditor(TfrmEditor* window) noexcept;

// What the windows use of the program: its settings (fonts, editor options, zoom, icons), the search
// histories and the options window at the editor page. Start-up sets them; unset, a window starts
// from the defaults, its search dialog keeps no history and its configuration command does nothing.
struct TEditorServices
{
    config::TMainSettings* settings = nullptr;
    config::THistories* histories = nullptr;
    std::function<void()> showOptions;
};
void SetEditorServices(TEditorServices services);
const TEditorServices& EditorServices() noexcept;
bool HasEditorServices() noexcept;

// Start-up: the window's commands under the hot-key category "Editor".
void RegisterEditorCommands();

// A new window on the file, or untitled for an empty name. Null when the file could not be opened
// (the user was told; the window is gone). `prepare` sees the window before it is shown, and
// `showAsync` shows it from the asynchronous call queue, after the caller returned.
TfrmEditor* ShowEditor(const std::string& fileName, bool showAsync = false,
                       const std::function<void(TfrmEditor&)>& prepare = {});

} // namespace editor::window
