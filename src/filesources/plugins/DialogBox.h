// The dialog a plug-in builds from a form description and drives through message codes and property
// access. `TDialogControl` keeps a control's state itself, which is all a dialog needs when nothing is
// shown (and what the tests drive); the window layer derives from it to forward to real controls.
// Everything here is called with whatever a plug-in passes: a wrong name, index or type does nothing
// and answers the "not done" value, and nothing here raises past the dialog functions.
#pragma once

#include "filesources/plugins/ExtensionApi.h"
#include "filesources/plugins/FormText.h"

#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace config
{
class TPOFile;
}

namespace filesources
{

// Events the dialog procedure receives.
constexpr int32_t kDialogEventClose = 1;
constexpr int32_t kDialogEventKeyDown = 7;
constexpr int32_t kDialogEventKeyUp = 8;
constexpr int32_t kDialogEventClick = 0x1001;
constexpr int32_t kDialogEventDblClick = 0x1002;
constexpr int32_t kDialogEventChange = 0x1003;
constexpr int32_t kDialogEventGotFocus = 0x1004;
constexpr int32_t kDialogEventShow = 0x1005;
constexpr int32_t kDialogEventKillFocus = 0x1006;
constexpr int32_t kDialogEventTimer = 0x1007;

enum class TDialogControlKind
{
    Form,
    Timer,
    Button,
    BitBtn,
    FileNameEdit,
    DirectoryEdit,
    ComboBox,
    ListBox,
    CheckBox,
    GroupBox,
    Label,
    Panel,
    Edit,
    Memo,
    Image,
    SynEdit,
    TabSheet,
    ScrollBox,
    RadioGroup,
    PageControl,
    ProgressBar,
    DividerBevel,
};

struct TDialogClassInfo
{
    std::string_view name;
    TDialogControlKind kind;
    bool visual;
    bool container; // may hold other controls
};

// The classes a form and DialogBoxCreateControl may name (ASCII case ignored); null for others.
const TDialogClassInfo* FindDialogClass(std::string_view className);

class TDialogBox;

struct TDialogBounds
{
    int32_t left = 0, top = 0, width = 0, height = 0;
};

class TDialogControl
{
public:
    TDialogControl(const TDialogClassInfo& info, std::string name);
    virtual ~TDialogControl() = default;
    TDialogControl(const TDialogControl&) = delete;
    TDialogControl& operator=(const TDialogControl&) = delete;

    const TDialogClassInfo& Info() const noexcept { return m_info; }
    TDialogControlKind Kind() const noexcept { return m_info.kind; }
    const std::string& Name() const noexcept { return m_name; }
    TDialogControl* Parent() const noexcept { return m_parent; }
    const std::vector<TDialogControl*>& Children() const noexcept { return m_children; }
    void AddChild(TDialogControl* child);
    // The events the window layer raises reach this dialog.
    TDialogBox* Box() const noexcept { return m_box; }
    void SetBox(TDialogBox* box) { m_box = box; }

    // A list: the items of a combo box, list box or radio group, the lines of a memo.
    bool HasList() const noexcept;
    bool HasItemIndex() const noexcept;
    bool HasMaxLength() const noexcept;
    bool IsEdit() const noexcept;

    virtual std::string Text() const { return m_text; }
    virtual void SetText(std::string text);
    virtual bool Enabled() const { return m_enabled; }
    virtual void SetEnabled(bool enabled) { m_enabled = enabled; }
    virtual bool Visible() const { return m_visible; }
    virtual void SetVisible(bool visible) { m_visible = visible; }
    virtual TDialogBounds Bounds() const { return m_bounds; }
    virtual void SetBounds(const TDialogBounds& bounds) { m_bounds = bounds; }
    // 0 unchecked, 1 checked, 2 grayed.
    virtual int CheckState() const { return m_checkState; }
    virtual void SetCheckState(int state);
    bool AllowGrayed() const noexcept { return m_allowGrayed; }
    void SetAllowGrayed(bool allow) { m_allowGrayed = allow; }

    virtual size_t ItemCount() const { return m_items.size(); }
    virtual std::string Item(size_t index) const { return m_items[index].text; }
    virtual intptr_t ItemObject(size_t index) const { return m_items[index].object; }
    virtual void SetItem(size_t index, std::string text) { m_items[index].text = std::move(text); }
    virtual void SetItemObject(size_t index, intptr_t object) { m_items[index].object = object; }
    virtual void InsertItem(size_t index, std::string text, intptr_t object);
    virtual void DeleteItem(size_t index);
    virtual void ClearItems();
    virtual int ItemIndex() const { return m_itemIndex; }
    virtual void SetItemIndex(int index);

    virtual int MaxLength() const { return m_maxLength; }
    virtual void SetMaxLength(int length) { m_maxLength = length; }
    virtual char PasswordChar() const { return m_passwordChar; }
    virtual void SetPasswordChar(char c) { m_passwordChar = c; }
    virtual bool DroppedDown() const { return m_droppedDown; }
    virtual void SetDroppedDown(bool down) { m_droppedDown = down; }
    virtual int Position() const { return m_position; }
    virtual void SetPosition(int position) { m_position = position; }
    virtual int Minimum() const { return m_minimum; }
    virtual void SetMinimum(int value) { m_minimum = value; }
    virtual int Maximum() const { return m_maximum; }
    virtual void SetMaximum(int value) { m_maximum = value; }
    virtual bool Marquee() const { return m_marquee; }
    virtual void SetMarquee(bool marquee) { m_marquee = marquee; }
    virtual int Interval() const { return m_interval; }
    virtual void SetInterval(int interval) { m_interval = interval; }
    virtual std::string FontName() const { return m_fontName; }
    virtual void SetFontName(std::string name) { m_fontName = std::move(name); }
    virtual int FontSize() const { return m_fontSize; }
    virtual void SetFontSize(int size) { m_fontSize = size; }
    virtual bool ReadOnly() const { return m_readOnly; }
    virtual void SetReadOnly(bool readOnly) { m_readOnly = readOnly; }
    virtual int Columns() const { return m_columns; }
    virtual void SetColumns(int columns) { m_columns = columns; }
    virtual void SetFocus() {}
    virtual void Redraw() {}

    int64_t Tag() const noexcept { return m_tag; }
    void SetTag(int64_t tag) { m_tag = tag; }
    int ModalResult() const noexcept { return m_modalResult; }
    void SetModalResult(int result) { m_modalResult = result; }
    bool IsDefault() const noexcept { return m_default; }
    void SetDefault(bool value) { m_default = value; }
    bool IsCancel() const noexcept { return m_cancel; }
    void SetCancel(bool value) { m_cancel = value; }
    const std::string& Hint() const noexcept { return m_hint; }
    void SetHint(std::string hint) { m_hint = std::move(hint); }

    // Event property (OnClick, ...) -> the handler's name; empty when unbound.
    std::string EventHandler(std::string_view event) const;
    void SetEventHandler(std::string_view event, std::string handler);

    // Properties the form may set that change nothing the dialog functions see (layout hints and the
    // like), kept as written so that reading them back answers the same.
    std::map<std::string, TFormValue, std::less<>>& Kept() noexcept { return m_kept; }

private:
    struct ListItem
    {
        std::string text;
        intptr_t object = 0;
    };

    const TDialogClassInfo& m_info;
    std::string m_name;
    TDialogControl* m_parent = nullptr;
    TDialogBox* m_box = nullptr;
    std::vector<TDialogControl*> m_children;
    std::string m_text;
    std::string m_hint;
    bool m_enabled = true;
    bool m_visible = true;
    TDialogBounds m_bounds;
    int m_checkState = 0;
    bool m_allowGrayed = false;
    std::vector<ListItem> m_items;
    int m_itemIndex = -1;
    int m_maxLength = 0;
    char m_passwordChar = 0;
    bool m_droppedDown = false;
    int m_position = 0;
    int m_minimum = 0;
    int m_maximum = 100;
    bool m_marquee = false;
    int m_interval = 1000;
    std::string m_fontName = "default";
    int m_fontSize = 0;
    bool m_readOnly = false;
    int m_columns = 1;
    int64_t m_tag = 0;
    int m_modalResult = 0;
    bool m_default = false;
    bool m_cancel = false;
    std::map<std::string, std::string, std::less<>> m_events;
    std::map<std::string, TFormValue, std::less<>> m_kept;
};

// Makes the controls of a dialog; the window layer hands one that makes real ones. `form` is null for
// the dialog itself; `parent` is null for the dialog and for controls that are not visual.
using TDialogControlFactory = std::function<std::unique_ptr<TDialogControl>(
    const TDialogClassInfo& info, std::string name, TDialogControl* form, TDialogControl* parent)>;

class TDialogBox
{
public:
    // Builds the dialog from the form. Translated captions come from `translation` when given. Null
    // with `error` set when the form names an unknown class or property, a bad value, or two controls
    // of one name: a plug-in never sees half a dialog.
    static std::unique_ptr<TDialogBox> Create(const TFormObject& form, TDialogProc proc, uintptr_t dialogData,
                                              const config::TPOFile* translation, std::string& error,
                                              const TDialogControlFactory& factory = {});
    ~TDialogBox();

    TDialogHandle Handle() const noexcept { return reinterpret_cast<TDialogHandle>(this); }
    TDialogControl& Form() const noexcept { return *m_controls.front(); }
    // The control of that name (ASCII case ignored); the dialog for an empty name; else null.
    TDialogControl* Find(std::string_view name) const;
    const std::vector<std::unique_ptr<TDialogControl>>& Controls() const noexcept { return m_controls; }

    // The message table; -1 for a name that is not found.
    intptr_t Message(std::string_view controlName, int32_t message, intptr_t wParam, intptr_t lParam);
    // 1 when set or read, else 0; -1 for a name that is not found.
    intptr_t SetProperty(std::string_view controlName, std::string_view propertyName, const void* value,
                         int32_t valueType);
    intptr_t GetProperty(std::string_view controlName, std::string_view propertyName, void* buffer, int32_t valueType,
                         int32_t bufferSize);
    // The new control, or null for an unknown class, a name in use or a parent that cannot hold it.
    TDialogControl* CreateControl(std::string_view parentName, std::string name, std::string_view className);

    // Tells the procedure of the event the control's property `event` (OnClick, ...) is bound to, when
    // it is bound to one of the dialog's handlers; its wParam comes from the control's state. Key events
    // pass `key`, which the procedure may change, and the shift state.
    void RaiseEvent(TDialogControl& control, std::string_view event, uint16_t* key = nullptr, unsigned shift = 0);

    int ModalResult() const noexcept { return m_modalResult; }
    void SetModalResult(int result) { m_modalResult = result; }
    // What the window layer does for messages 1, 7, 8 and 14 while the dialog is shown.
    std::function<void(int result)> onClose;
    std::function<uint16_t(uint16_t key, bool down)> onKey;
    std::function<void(bool show)> onShow;
    std::function<unsigned()> shiftState;

private:
    TDialogBox(TDialogProc proc, uintptr_t dialogData, TDialogControlFactory factory);
    std::unique_ptr<TDialogControl> Make(const TDialogClassInfo& info, std::string name, TDialogControl* parent);
    bool Build(const TFormObject& object, TDialogControl* parent, const config::TPOFile* translation,
               std::string& error);
    intptr_t ListMessage(TDialogControl& control, int32_t message, intptr_t wParam, intptr_t lParam);

    TDialogProc m_proc;
    uintptr_t m_dialogData;
    TDialogControlFactory m_factory;
    std::vector<std::unique_ptr<TDialogControl>> m_controls; // the form first
    std::array<int32_t, 4> m_boundsBuffer{};
    std::string m_textBuffer;
    std::string m_propertyText;
    int m_modalResult = 0;
    std::string m_translationBase;
};

// The handler names a form may bind events to.
bool IsDialogHandler(std::string_view name);

// Live dialogs by handle, so that a stale or made-up handle reaches nothing. `Lock` is held by every
// dialog function while it works on a dialog; the dialog is removed under it before it is freed.
class TDialogRegistry
{
public:
    static void Add(TDialogBox* dialog);
    static void Remove(TDialogBox* dialog);
    // Runs `action` with the live dialog of that handle; `fallback` when there is none.
    static intptr_t With(TDialogHandle handle, intptr_t fallback, const std::function<intptr_t(TDialogBox&)>& action);
};

} // namespace filesources
