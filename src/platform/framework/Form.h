// Forms (top-level windows: borders, position, showing, modal display with a modal result, window
// state, dropped files, pixel density) and frames (composite controls to embed).
#pragma once

#include "platform/framework/Control.h"

#include <functional>
#include <string>
#include <vector>

namespace framework
{

class MainMenu;
class ActionList;

enum class BorderStyle
{
    None,
    Single,
    Sizeable,
    Dialog,
    ToolWindow,
    SizeToolWindow,
};

enum BorderIcon : unsigned
{
    BorderIconSystemMenu = 1,
    BorderIconMinimize = 2,
    BorderIconMaximize = 4,
    BorderIconHelp = 8,
};

enum class FormPosition
{
    Designed,
    Default,
    ScreenCenter, // centred on the work area of the main form's monitor
    MainFormCenter,
    OwnerFormCenter, // centred on the window it is modal to
};

enum class WindowState
{
    Normal,
    Minimized,
    Maximized,
    FullScreen,
};

enum class CloseAction
{
    None,
    Hide,
    Free,
    Minimize,
};

// Whom a modal form disables: only the window it is modal to, or every other form.
enum class ModalScope
{
    Owner,
    Application,
};

// The values are those of the Windows dialog results.
enum ModalResult : int
{
    mrNone = 0,
    mrOk = 1,
    mrCancel = 2,
    mrAbort = 3,
    mrRetry = 4,
    mrIgnore = 5,
    mrYes = 6,
    mrNo = 7,
    mrClose = 8,
    mrHelp = 9,
    mrAll = 12,
    mrNoToAll = 13,
    mrYesToAll = 14,
};

// Named properties a form keeps between sessions (its bounds and state); the storage behind it is
// the caller's (an INI section, say).
class SessionStorage
{
public:
    virtual ~SessionStorage() = default;
    virtual bool ReadInteger(const std::string& key, int& value) = 0;
    virtual void WriteInteger(const std::string& key, int value) = 0;
};

class Form : public Control
{
public:
    Form();
    ~Form() override;

    BorderStyle GetBorderStyle() const noexcept { return m_borderStyle; }
    void SetBorderStyle(BorderStyle style);
    unsigned BorderIcons() const noexcept { return m_borderIcons; }
    void SetBorderIcons(unsigned icons);
    FormPosition Position() const noexcept { return m_position; }
    void SetPosition(FormPosition position) { m_position = position; }
    WindowState GetWindowState() const;
    void SetWindowState(WindowState state);
    bool KeyPreview() const noexcept { return m_keyPreview; }
    void SetKeyPreview(bool keyPreview) { m_keyPreview = keyPreview; }
    void SetAllowDropFiles(bool allow);
    // A hidden control of the form gets its window only when it is first shown or its window is asked
    // for: a form of many hidden controls (the options window's pages, the main window's bars) starts
    // sooner. On in every form unless it turns it off, before its window is made; its controls keep
    // their state in the object until then and must not count on a window made while they are hidden.
    void SetWindowsForShownControlsOnly(bool only) { m_windowsForShownControlsOnly = only; }
    bool WindowsForShownControlsOnly() const noexcept { return m_windowsForShownControlsOnly; }
    // The controls' windows wait until the form is first shown, when the layout has the form's final
    // size (a maximized one's too): each is made once, in its place, instead of made and moved by every
    // layout pass before. A control's window asked for before (Handle) is made at once. Off unless the
    // form turns it on, before its window is made.
    void SetChildWindowsWaitForShow(bool wait) { m_childWindowsWaitForShow = wait; }
    bool ChildWindowsWaitForShow() const noexcept { return m_childWindowsWaitForShow && !m_childWindowsMade; }
    bool ShowInTaskBar() const noexcept { return m_showInTaskBar; }
    void SetShowInTaskBar(bool show) { m_showInTaskBar = show; }
    MainMenu* Menu() const noexcept { return m_menu; }
    void SetMenu(MainMenu* menu);

    Control* ActiveControl() const noexcept { return m_activeControl; }
    void SetActiveControl(Control* control);
    // The buttons Enter and Escape press: the ones set here, else the first marked so in the form.
    Control* DefaultButton() const { return m_defaultButton ? m_defaultButton : FindButton(false); }
    void SetDefaultButton(Control* button) { m_defaultButton = button; }
    Control* CancelButton() const { return m_cancelButton ? m_cancelButton : FindButton(true); }
    void SetCancelButton(Control* button) { m_cancelButton = button; }

    void SetVisible(bool visible) override;
    void SetBounds(int left, int top, int width, int height) override;
    void SetClientSize(int width, int height) override;
    void Close();
    bool CloseQuery();
    // Shows the form modally and returns its modal result once a button or Close ended it. Only
    // the window it is modal to is disabled (with ModalScope::Owner); worker calls into the main
    // thread go on being served meanwhile.
    int ShowModal();
    int GetModalResult() const noexcept { return m_modalResult; }
    void SetModalResult(int result) { m_modalResult = result; }
    bool IsModal() const noexcept { return m_modal; }
    ModalScope GetModalScope() const noexcept { return m_modalScope; }
    void SetModalScope(ModalScope scope) { m_modalScope = scope; }
    HWND ModalParent() const noexcept { return m_modalParent; }
    // A top-level window this one stays above while it is not modal (the system's owner); null: none.
    // The form keeps its own task-bar button.
    HWND PopupParent() const noexcept { return m_popupParent; }
    void SetPopupParent(HWND owner);

    // The density the layout values are in now; the design density is what the code gives them in.
    int CurrentDpi() const noexcept { return m_dpi; }
    int DesignDpi() const noexcept { return m_designDpi; }
    void SetDesignDpi(int dpi) { m_designDpi = m_dpi = dpi; }

    // Key routing (from the application's message loop).
    bool IsShortCut(std::uint16_t key, unsigned shift);
    bool DialogKey(Control* target, std::uint16_t& key, unsigned shift);
    bool Mnemonic(char32_t character);
    void FocusChanged(Control* control);
    void ControlDestroyed(Control* control) noexcept;

    void RunLayout();
    void ScheduleLayout();
    // A form's width and height are those of its client area; this is what the frame adds.
    Size FrameSize() const;

    // A window class of the form's own (registered on first use) instead of the framework's common one,
    // and a named window property that marks the window as ours for other programs.
    void SetWindowClassName(std::wstring name) { m_windowClassName = std::move(name); }
    void SetWindowProperty(std::wstring name) { m_windowProperty = std::move(name); }

    void SetSessionStorage(SessionStorage* storage) { m_session = storage; }
    void SaveSession();
    void RestoreSession();

    // When the window is first made (at the first Show, ShowModal or HandleNeeded), before it shows;
    // the form's texts have been translated by then (Translation.h).
    std::function<void(Form&)> onCreate;
    std::function<void(Form&)> onShow;
    std::function<void(Form&)> onHide;
    std::function<void(Form&)> onActivate;
    std::function<void(Form&)> onDeactivate;
    std::function<void(Form&)> onDestroy;
    std::function<void(Form&, CloseAction&)> onClose;
    std::function<void(Form&, bool& canClose)> onCloseQuery;
    std::function<void(Form&, const std::vector<std::string>& files)> onDropFiles;
    std::function<void(Form&)> onWindowStateChange;
    std::function<void(Form&, int oldDpi, int newDpi)> onDpiChanged;

protected:
    void FillCreateParams(CreateParams& params) override;
    void CreateHandle() override;
    Rect CreationBounds() const override;
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    Color DefaultColor() const override { return kColorBtnFace; }
    // The modal loop; a progress window replaces it to do its work between messages.
    virtual void ExecuteModal();
    virtual void DoClose(CloseAction& action);
    // Rescales the layout for a new density (the form's own answer may scale less, or more).
    virtual void ScaleForDpi(int newDpi);

private:
    void CloseModal();
    void PassOwnedForms();
    void PlaceOnFirstShow();
    // The windows that waited for the first show, made now at their laid-out bounds.
    void MakeWaitingChildWindows();
    void ApplyFontsTree(Control& control);
    Control* FindButton(bool cancel) const;
    void SyncBoundsFromWindow();
    // After the window took `width` x `height` + its frame: a menu bar that wraps at that width has
    // rows the frame did not count, so the window grows by them once; a window whose rect `before`
    // fitted its monitor's work area is kept inside it.
    void FitClient(int width, int height, const RECT& before);
    DWORD WindowStyle() const;
    DWORD WindowExStyle() const;

    BorderStyle m_borderStyle = BorderStyle::Sizeable;
    unsigned m_borderIcons = BorderIconSystemMenu | BorderIconMinimize | BorderIconMaximize;
    FormPosition m_position = FormPosition::Designed;
    WindowState m_windowState = WindowState::Normal;
    WindowState m_stateBeforeFullScreen = WindowState::Normal;
    Rect m_boundsBeforeFullScreen;
    bool m_keyPreview = false;
    bool m_allowDropFiles = false;
    bool m_showInTaskBar = true;
    bool m_shownOnce = false;
    bool m_windowsForShownControlsOnly = true;
    bool m_childWindowsWaitForShow = false;
    bool m_childWindowsMade = false;
    bool m_modal = false;
    bool m_inLayout = false;
    bool m_layoutPending = false;
    bool m_created = false;
    bool m_translated = false;
    ModalScope m_modalScope = ModalScope::Owner;
    int m_modalResult = 0;
    HWND m_modalParent = nullptr;
    HWND m_popupParent = nullptr;
    // The windows the modal loop disabled, enabled again at its end.
    std::vector<HWND> m_modalDisabled;
    MainMenu* m_menu = nullptr;
    Control* m_activeControl = nullptr;
    Control* m_focusedControl = nullptr;
    Control* m_defaultButton = nullptr;
    Control* m_cancelButton = nullptr;
    int m_dpi = 96;
    int m_designDpi = 96;
    SessionStorage* m_session = nullptr;
    std::wstring m_windowClassName;
    std::wstring m_windowProperty;
};

// A composite control built like a form and embedded in one.
class Frame : public Control
{
public:
    Frame();

protected:
    void FillCreateParams(CreateParams& params) override;
};

} // namespace framework
