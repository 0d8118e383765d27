/*
 * Puts real windows behind the plug-in dialogs, which otherwise only keep their state in memory.
 * `InstallPluginDialogs` registers the services; from then on the factory makes a
 * `TWinDialogControl` for each control, and the first one, made without a form, owns the window
 * that the others are created in. Setters pass values down to the real control, while events go up
 * through `Raise` to the dialog's `RaiseEvent`. `ShowModal` applies what can only be settled once
 * the form is built, runs the modal loop and then cuts the controls off from the dialog.
 */
#include "filesources/plugins/DialogBoxWin.h"

#include "config/GlobalSettings.h"
#include "controls/FileNameEdit.h"
#include "filesources/plugins/DialogBox.h"
#include "filesources/plugins/Extension.h"
#include "filesources/plugins/PluginDialogs.h"
#include "platform/framework/Application.h"
#include "platform/framework/ExtControls.h"
#include "platform/framework/Form.h"
#include "platform/framework/StdControls.h"
#include "platform/rtl/MainThread.h"
#include "platform/rtl/Utf8.h"

#include <windows.h>

#include <filesystem>

namespace filesources
{

namespace
{

using namespace framework;
using Kind = TDialogControlKind;

// A dialog control over one of the program's controls. State the user can change (texts, checks,
// selections) is read from the control; the rest is kept by the base and handed on when set.
class TWinDialogControl final : public TDialogControl
{
public:
    // A null `form` means the dialog itself, which gets a window of its own; otherwise a timer or
    // a control is made through the dialog's form and held here by plain pointer, never deleted
    // here. The handlers capture `this`, so the object has to stay at its address, which the base
    // ensures by forbidding copies.
    TWinDialogControl(const TDialogClassInfo& info, std::string name, TWinDialogControl* form,
                      TWinDialogControl* parent)
        : TDialogControl(info, std::move(name))
    {
        if (form == nullptr)
        {
            m_ownForm = std::make_unique<Form>();
            m_ownForm->SetBorderStyle(BorderStyle::Dialog);
            m_ownForm->SetBorderIcons(BorderIconSystemMenu);
            m_ownForm->SetPosition(FormPosition::MainFormCenter);
            m_ownForm->SetKeyPreview(true);
            m_control = m_ownForm.get();
            // The form raises only these two events; `Wire` serves the controls placed on it.
            m_ownForm->onShow = [this](Form&) { Raise("OnShow"); };
            m_ownForm->onClose = [this](Form&, CloseAction&) { Raise("OnClose"); };
            m_control->SetName(Name());
            return;
        }
        Form& owner = *form->m_ownForm;
        m_form = &owner;
        if (Kind() == Kind::Timer)
        {
            // A timer leaves `m_control` null, which is why so many methods test it. The interval
            // is read from the base by its qualified name: `m_timer` is already set, so the
            // override would answer the new timer's own value instead of the default of 1000.
            m_timer = &owner.Make<Timer>();
            m_timer->SetInterval(static_cast<unsigned>(TDialogControl::Interval()));
            m_timer->onTimer = [this](Timer&) { Raise("OnTimer"); };
            return;
        }
        m_control = &Create(owner);
        m_control->SetName(Name());
        // Children of a group box go on its inner panel, those of other containers directly on the
        // control.
        if (parent != nullptr && parent->m_control != nullptr)
            m_control->SetParent(parent->m_inner != nullptr ? parent->m_inner : parent->m_control);
        if (Kind() == Kind::GroupBox)
        {
            // Positions inside a group count from below its caption: its controls sit on a panel
            // that fills the group's client area.
            auto& inner = owner.Make<Panel>();
            inner.SetBevelOuter(Bevel::None);
            inner.SetShowCaption(false);
            inner.SetAlign(Align::Client);
            inner.SetParent(m_control);
            m_inner = &inner;
        }
        // Comes last because it looks at the finished control to choose which handlers to attach.
        Wire();
    }

    std::string Text() const override { return m_control != nullptr ? m_control->Text() : TDialogControl::Text(); }
    void SetText(std::string text) override
    {
        // The control gets a copy first, since the base then takes the string by move. A memo's
        // text is not kept in the base at all: its lines live in the control, and a second copy
        // would go stale as the user types.
        if (m_control != nullptr)
            m_control->SetText(text);
        if (!IsLines())
            TDialogControl::SetText(std::move(text));
    }
    // Either `m_timer` or `m_control` is set, never both, so one test picks the object to ask.
    bool Enabled() const override { return m_timer ? m_timer->Enabled() : m_control->Enabled(); }
    void SetEnabled(bool enabled) override
    {
        if (m_timer)
            m_timer->SetEnabled(enabled);
        else
            m_control->SetEnabled(enabled);
    }
    bool Visible() const override { return m_control ? m_control->Visible() : false; }
    void SetVisible(bool visible) override
    {
        // The dialog itself is shown or hidden through its window handle, the controls through the
        // framework. A timer has neither, so the call does nothing for it.
        if (m_control && m_control != m_ownForm.get())
            m_control->SetVisible(visible);
        else if (m_ownForm)
            ::ShowWindow(m_ownForm->Handle(), visible ? SW_SHOW : SW_HIDE);
    }
    // A plug-in places its controls in the units of its form, those of 96 dpi; the form scales what
    // it holds once it is shown, and what the plug-in places later is scaled here.
    TDialogBounds Bounds() const override
    {
        if (m_control == nullptr)
            return {};
        const Rect r = m_control->GetBounds();
        // The dialog itself has no `m_form`, so its own bounds pass through unscaled (96/96).
        const int dpi = m_form != nullptr ? m_form->CurrentDpi() : 96;
        return {::MulDiv(r.left, 96, dpi), ::MulDiv(r.top, 96, dpi), ::MulDiv(r.Width(), 96, dpi),
                ::MulDiv(r.Height(), 96, dpi)};
    }
    void SetBounds(const TDialogBounds& b) override
    {
        if (m_control == nullptr)
            return;
        // The inverse of `Bounds`. `MulDiv` rounds to the nearest integer, so at 120 dpi a width
        // of 75 becomes 94 (from 93.75) and reads back as 75 (from 75.2).
        const int dpi = m_form != nullptr ? m_form->CurrentDpi() : 96;
        m_control->SetBounds(::MulDiv(b.left, dpi, 96), ::MulDiv(b.top, dpi, 96), ::MulDiv(b.width, dpi, 96),
                             ::MulDiv(b.height, dpi, 96));
    }
    int CheckState() const override
    {
        // The cast relies on the framework's enumeration having the values 0, 1 and 2 in the order
        // of the base's check states.
        if (auto* box = As<CheckBox>())
            return static_cast<int>(box->State());
        return TDialogControl::CheckState();
    }
    void SetCheckState(int state) override
    {
        TDialogControl::SetCheckState(state);
        if (auto* box = As<CheckBox>(); box && state >= 0 && state <= 2)
        {
            // Graying is allowed before the state is set, so that state 2 is accepted even when
            // the form did not ask for it. A later 0 or 1 puts the box back to what `AllowGrayed`
            // says.
            box->SetAllowGrayed(AllowGrayed() || state == 2);
            box->SetState(static_cast<framework::CheckState>(state));
        }
    }

    // Memos answer from the control's current lines, other lists from the base's items. As in the
    // base, an index is not checked here, so callers compare it with `ItemCount` first.
    size_t ItemCount() const override { return IsLines() ? Lines().size() : TDialogControl::ItemCount(); }
    std::string Item(size_t index) const override { return IsLines() ? Lines()[index] : TDialogControl::Item(index); }
    intptr_t ItemObject(size_t index) const override { return IsLines() ? 0 : TDialogControl::ItemObject(index); }
    void SetItem(size_t index, std::string text) override
    {
        if (IsLines())
            EditLines([&](std::vector<std::string>& lines) { lines[index] = std::move(text); });
        else
        {
            TDialogControl::SetItem(index, std::move(text));
            PushItems();
        }
    }
    void SetItemObject(size_t index, intptr_t object) override
    {
        // Lines have no place for an object: for a memo the value is dropped and `ItemObject`
        // answers 0.
        if (!IsLines())
            TDialogControl::SetItemObject(index, object);
    }
    void InsertItem(size_t index, std::string text, intptr_t object) override
    {
        if (IsLines())
            EditLines([&](std::vector<std::string>& lines)
                      { lines.insert(lines.begin() + static_cast<ptrdiff_t>(index), std::move(text)); });
        else
        {
            TDialogControl::InsertItem(index, std::move(text), object);
            PushItems();
        }
    }
    void DeleteItem(size_t index) override
    {
        if (IsLines())
            EditLines([&](std::vector<std::string>& lines)
                      { lines.erase(lines.begin() + static_cast<ptrdiff_t>(index)); });
        else
        {
            TDialogControl::DeleteItem(index);
            PushItems();
        }
    }
    void ClearItems() override
    {
        if (IsLines())
            EditLines([](std::vector<std::string>& lines) { lines.clear(); });
        else
        {
            TDialogControl::ClearItems();
            PushItems();
        }
    }
    // The user can move the selection without the base hearing of it, so the control is asked
    // first; the base's index counts only for kinds without a selection here.
    int ItemIndex() const override
    {
        if (auto* list = As<ListBox>())
            return list->ItemIndex();
        if (auto* combo = As<ComboBox>())
            return combo->ItemIndex();
        if (auto* group = As<RadioGroup>())
            return group->ItemIndex();
        return TDialogControl::ItemIndex();
    }
    void SetItemIndex(int index) override
    {
        TDialogControl::SetItemIndex(index);
        // Read back from the base, so that the control gets the index the base settled on rather
        // than the one passed in.
        const int kept = TDialogControl::ItemIndex();
        if (auto* list = As<ListBox>())
            list->SetItemIndex(kept);
        else if (auto* combo = As<ComboBox>())
            combo->SetItemIndex(kept);
        else if (auto* group = As<RadioGroup>())
            group->SetItemIndex(kept);
    }

    void SetMaxLength(int length) override
    {
        TDialogControl::SetMaxLength(length);
        if (Edit* edit = EditField())
            edit->SetMaxLength(length);
    }
    void SetPasswordChar(char c) override
    {
        TDialogControl::SetPasswordChar(c);
        // The step through `unsigned char` prevents sign extension: where `char` is signed, 0xB7
        // would otherwise widen to 0xFFB7 instead of 0x00B7.
        if (Edit* edit = EditField())
            edit->SetPasswordChar(static_cast<wchar_t>(static_cast<unsigned char>(c)));
    }
    void SetReadOnly(bool readOnly) override
    {
        TDialogControl::SetReadOnly(readOnly);
        if (Edit* edit = EditField())
            edit->SetReadOnly(readOnly);
    }
    bool DroppedDown() const override
    {
        // The state comes from the combo box alone, because the user opens and closes the list
        // too; the base's flag is not used.
        auto* combo = As<ComboBox>();
        return combo != nullptr && combo->DroppedDown();
    }
    void SetDroppedDown(bool down) override
    {
        if (auto* combo = As<ComboBox>())
            combo->SetDroppedDown(down);
    }
    void SetPosition(int position) override
    {
        TDialogControl::SetPosition(position);
        if (auto* bar = As<ProgressBar>())
            bar->SetPosition(position);
    }
    void SetMinimum(int value) override
    {
        TDialogControl::SetMinimum(value);
        // The bar takes both limits in one call, so the other one comes from the base: setting a
        // minimum of 10 on a new bar gives the range 10 to 100.
        if (auto* bar = As<ProgressBar>())
            bar->SetRange(Minimum(), Maximum());
    }
    void SetMaximum(int value) override
    {
        TDialogControl::SetMaximum(value);
        if (auto* bar = As<ProgressBar>())
            bar->SetRange(Minimum(), Maximum());
    }
    void SetMarquee(bool marquee) override
    {
        TDialogControl::SetMarquee(marquee);
        if (auto* bar = As<ProgressBar>())
            bar->SetMarquee(marquee);
    }
    // Only a timer has an interval here; other controls answer 0 and ignore a new value, whatever
    // default the base holds.
    int Interval() const override { return m_timer ? static_cast<int>(m_timer->Interval()) : 0; }
    void SetInterval(int interval) override
    {
        if (m_timer)
            m_timer->SetInterval(static_cast<unsigned>(interval));
    }
    void SetColumns(int columns) override
    {
        TDialogControl::SetColumns(columns);
        if (auto* group = As<RadioGroup>())
            group->SetColumns(columns);
    }
    void SetFontName(std::string name) override
    {
        // The base must have the new name before `ApplyFont` runs, as that reads name and size
        // back from it.
        TDialogControl::SetFontName(name);
        ApplyFont();
    }
    void SetFontSize(int size) override
    {
        TDialogControl::SetFontSize(size);
        ApplyFont();
    }
    void SetFocus() override
    {
        if (m_control != nullptr && m_control->CanFocus())
            m_control->SetFocus();
    }
    void Redraw() override
    {
        if (m_control != nullptr)
            m_control->Invalidate();
    }

    Form* OwnForm() const noexcept { return m_ownForm.get(); }
    // Modal result, default, cancel and hint have setters that are not virtual, so changing them
    // touches only the base. `ShowModal` calls this for each control just before the form appears
    // to hand the values on.
    void ApplyButton()
    {
        if (auto* button = As<Button>())
        {
            button->SetModalResult(ModalResult());
            button->SetDefault(IsDefault());
            button->SetCancel(IsCancel());
        }
        if (m_control != nullptr)
            m_control->SetHint(Hint());
    }

private:
    void ApplyFont()
    {
        if (m_control == nullptr)
            return;
        // Size 0 and the name "default" are the system's message font.
        Font font = m_control->GetFont();
        font.SetName(FontName());
        font.SetPointSize(FontSize());
        m_control->SetFont(font);
    }

    template <class T> T* As() const { return dynamic_cast<T*>(m_control); }

    bool IsLines() const { return Kind() == Kind::Memo || Kind() == Kind::SynEdit; }
    // Dereferences the cast unchecked, which holds because `Create` makes a `Memo` for both kinds
    // that `IsLines` accepts.
    std::vector<std::string> Lines() const { return As<Memo>()->Lines(); }
    // Takes a copy of all lines, lets `change` work on it and writes the whole list back, so a
    // change to one line replaces the memo's entire content.
    template <class F> void EditLines(F change)
    {
        std::vector<std::string> lines = Lines();
        change(lines);
        As<Memo>()->SetLines(lines);
    }

    // Replaces the real control's list with the base's items. Each change to the items must end
    // here, or the window shows an old list.
    void PushItems()
    {
        std::vector<std::string> items;
        for (size_t i = 0; i < TDialogControl::ItemCount(); ++i)
            items.push_back(TDialogControl::Item(i));
        // Must be read before the items are replaced, and through the override, since the base may
        // not know what the user has selected.
        const int index = ItemIndex();
        if (auto* list = As<ListBox>())
            list->SetItems(std::move(items));
        else if (auto* combo = As<ComboBox>())
        {
            // What the user typed into a combo box need not be one of its items, so the text is
            // saved and put back around the replacement.
            const std::string text = combo->Text();
            combo->SetItems(std::move(items));
            combo->SetText(text);
        }
        else if (auto* group = As<RadioGroup>())
            group->SetItems(items);
        // Restores the selection by number if it still exists: with index 2 and three items,
        // deleting one leaves two, 2 < 2 fails and nothing is selected again.
        if (index >= 0 && static_cast<size_t>(index) < TDialogControl::ItemCount())
            SetItemIndex(index);
    }

    // The text field to configure: the inner one of an edit with a button, the control itself for
    // a plain edit, null for anything else.
    Edit* EditField() const
    {
        if (auto* button = dynamic_cast<EditButton*>(m_control))
            return &button->Field();
        return As<Edit>();
    }

    // Several kinds share one class, so code that must tell them apart has to use `Kind()` and not
    // a cast. Timers never get here, as the constructor returns before.
    Control& Create(Form& owner)
    {
        switch (Kind())
        {
        case Kind::Button:
        case Kind::BitBtn:
            return owner.Make<Button>();
        case Kind::FileNameEdit:
            return owner.Make<controls::TFileNameEdit>();
        case Kind::DirectoryEdit:
            return owner.Make<controls::TDirectoryEdit>();
        case Kind::ComboBox:
            return owner.Make<ComboBox>();
        case Kind::ListBox:
            return owner.Make<ListBox>();
        case Kind::CheckBox:
            return owner.Make<CheckBox>();
        case Kind::GroupBox:
            return owner.Make<GroupBox>();
        case Kind::Label:
        case Kind::DividerBevel:
            return owner.Make<Label>();
        case Kind::Edit:
            return owner.Make<Edit>();
        case Kind::Memo:
        case Kind::SynEdit:
            return owner.Make<Memo>();
        case Kind::Image:
            return owner.Make<Image>();
        case Kind::RadioGroup:
            return owner.Make<RadioGroup>();
        case Kind::ProgressBar:
            return owner.Make<ProgressBar>();
        default:
        {
            // Tab sheets, scroll boxes and page controls hold their controls like a plain panel.
            auto& panel = owner.Make<Panel>();
            panel.SetBevelOuter(Bevel::None);
            panel.SetShowCaption(false);
            return panel;
        }
        }
    }

    void Raise(std::string_view event, std::uint16_t* key = nullptr, unsigned shift = 0)
    {
        // The dialog is looked up at the moment of the event. While it is null, before `SetBox` or
        // after `ShowModal` has cleared it, the event is dropped.
        if (TDialogBox* box = Box())
            box->RaiseEvent(*this, event, key, shift);
    }

    void Wire()
    {
        Control& control = *m_control;
        control.onClick = [this](Control&) { Raise("OnClick"); };
        control.onDblClick = [this](Control&) { Raise("OnDblClick"); };
        control.onEnter = [this](Control&) { Raise("OnEnter"); };
        control.onExit = [this](Control&) { Raise("OnExit"); };
        control.onKeyDown = [this](Control&, std::uint16_t& key, unsigned shift) { Raise("OnKeyDown", &key, shift); };
        control.onKeyUp = [this](Control&, std::uint16_t& key, unsigned shift) { Raise("OnKeyUp", &key, shift); };
        if (auto* box = As<CheckBox>())
            box->onChange = [this](CheckBox&) { Raise("OnChange"); };
        else if (auto* combo = As<ComboBox>())
        {
            combo->onChange = [this](ComboBox&) { Raise("OnChange"); };
            // Picking an entry reaches the plug-in as OnClick, just as for a radio group; changes
            // of the text arrive as OnChange.
            combo->onSelect = [this](ComboBox&) { Raise("OnClick"); };
        }
        else if (auto* list = As<ListBox>())
            list->onSelectionChange = [this](ListBox&) { Raise("OnSelectionChange"); };
        else if (auto* group = As<RadioGroup>())
            group->onSelectionChanged = [this](RadioGroup&) { Raise("OnClick"); };
        else if (Edit* edit = EditField())
        {
            edit->onChange = [this](Edit&) { Raise("OnChange"); };
            // In an edit with a button the inner field has the focus, so it gets copies of the key
            // and focus handlers. They must already be assigned above; having captured `this`,
            // they still report the outer control by its name.
            if (edit != m_control)
            {
                edit->onKeyDown = control.onKeyDown;
                edit->onKeyUp = control.onKeyUp;
                edit->onEnter = control.onEnter;
                edit->onExit = control.onExit;
            }
        }
    }

    // Set only for the dialog itself, and the only member here that owns anything.
    std::unique_ptr<Form> m_ownForm;
    Form* m_form = nullptr; // the dialog's form, for the controls in it
    // The real control, or the form for the dialog itself; null for a timer.
    Control* m_control = nullptr;
    Control* m_inner = nullptr; // a group box's client area
    Timer* m_timer = nullptr;
};

// Reads a number the form gave for a property that is merely kept. A missing entry, another type
// or a value outside 0 to 10000 gives `fallback`, so a ClientWidth of 20000 counts as not given.
int KeptInteger(TDialogControl& control, const char* name, int fallback)
{
    const auto it = control.Kept().find(name);
    if (it == control.Kept().end())
        return fallback;
    const auto* number = std::get_if<int64_t>(&it->second.value);
    return number != nullptr && *number >= 0 && *number <= 10000 ? static_cast<int>(*number) : fallback;
}

// Expects a dialog whose controls were all made by the factory installed below, since the casts
// are not checked. Returns the modal result and also stores it in the dialog.
int ShowModal(TDialogBox& dialog)
{
    auto& root = static_cast<TWinDialogControl&>(dialog.Form());
    Form& form = *root.OwnForm();
    for (const auto& control : dialog.Controls())
        static_cast<TWinDialogControl&>(*control).ApplyButton();
    const TDialogBounds bounds = root.Bounds();
    const int clientWidth = KeptInteger(root, "ClientWidth", 0);
    const int clientHeight = KeptInteger(root, "ClientHeight", 0);
    // The client size counts only when both parts are given: a ClientWidth of 400 alone leaves the
    // form's bounds in force, and 320 by 240 steps in if those are empty.
    if (clientWidth > 0 && clientHeight > 0)
        form.SetClientSize(clientWidth, clientHeight);
    else if (bounds.width <= 0 || bounds.height <= 0)
        form.SetClientSize(320, 240);
    // Both callbacks are set before the form is shown, because the plug-in can send messages as
    // early as its OnShow event. A positive result ends the modal loop with that value; zero or
    // less closes the form as the user would.
    dialog.onClose = [&form](int result)
    {
        if (result > 0)
            form.SetModalResult(result);
        else
            form.Close();
    };
    dialog.onShow = [&form](bool show) { ::ShowWindow(form.Handle(), show ? SW_SHOW : SW_HIDE); };
    const int result = form.ShowModal();
    // The controls go with the dialog: nothing they raise from here on reaches the plug-in.
    for (const auto& control : dialog.Controls())
        control->SetBox(nullptr);
    dialog.SetModalResult(result);
    return result;
}

// Finds the module that contains `address` and builds the translation file's name from its path
// and the current language. The answer is empty when the module, its path or the language code
// cannot be had.
std::string TranslationFileName(const void* address)
{
    HMODULE module = nullptr;
    // The flags make the call take an address inside the module instead of a name and leave the
    // reference count alone, so there is no handle to release.
    if (!::GetModuleHandleExW(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
                              static_cast<LPCWSTR>(address), &module))
        return {};
    std::wstring path(32768, L'\0');
    const DWORD length = ::GetModuleFileNameW(module, path.data(), static_cast<DWORD>(path.size()));
    // A return equal to the buffer size means the path was cut off, which is treated like a
    // failure.
    if (length == 0 || length >= path.size())
        return {};
    path.resize(length);
    const std::string languageCode = ExtensionLanguageCode(config::gPOFileName);
    if (languageCode.empty())
        return {};
    return ExtensionTranslationFileName(rtl::WideToUtf8(path), languageCode);
}

} // namespace

void InstallPluginDialogs()
{
    TPluginDialogServices services;
    services.showModal = ShowModal;
    // Windows belong to the thread that created them, so dialog work is passed through
    // `rtl::Synchronize`.
    services.synchronize = [](const std::function<void()>& call) { rtl::Synchronize(call); };
    services.makeControl = [](const TDialogClassInfo& info, std::string name, TDialogControl* form,
                              TDialogControl* parent) -> std::unique_ptr<TDialogControl>
    {
        // The casts hold because `form` and `parent` come from this same factory; null stays null
        // and selects the dialog itself or a control without a parent.
        return std::make_unique<TWinDialogControl>(info, std::move(name), static_cast<TWinDialogControl*>(form),
                                                   static_cast<TWinDialogControl*>(parent));
    };
    services.translationFileName = TranslationFileName;
    SetPluginDialogServices(std::move(services));
}

void RemovePluginDialogs()
{
    // Empty services replace the installed ones, so dialogs built afterwards no longer get real
    // controls from here.
    SetPluginDialogServices({});
}

} // namespace filesources
