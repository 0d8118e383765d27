#include "main/hotkeys/HotkeyWindows.h"
#include "platform/framework/Form.h"

#include <windows.h>

#include <cxxabi.h>

#include <cstdlib>
#include <memory>
#include <typeinfo>

namespace hotkeys
{
namespace
{

unsigned ToFrameworkShift(foundation::TShiftState shift)
{
    unsigned result = shift & (framework::ShiftShift | framework::ShiftAlt | framework::ShiftCtrl |
                               framework::ShiftLeft | framework::ShiftRight | framework::ShiftMiddle);
    if (shift & foundation::ssMeta)
        result |= framework::ShiftMeta;
    // The system itself reports AltGr as Ctrl+Alt.
    if (shift & foundation::ssAltGr)
        result |= framework::ShiftCtrl | framework::ShiftAlt;
    return result;
}

// The form's own handler as the manager calls it; kept whole so that it can be put back as it was.
struct OriginalHandler
{
    framework::Form* form;
    std::function<void(framework::Control&, std::uint16_t&, unsigned)> handler;

    void operator()(uint16_t& key, foundation::TShiftState shift) const
    {
        handler(*form, key, ToFrameworkShift(shift));
    }
};

class FrameworkWindows final : public IHotkeyWindows
{
public:
    framework::Component* ParentFormOf(framework::Component& control) override
    {
        auto* asControl = dynamic_cast<framework::Control*>(&control);
        return asControl != nullptr ? asControl->ParentForm() : nullptr;
    }

    // The window that has the keyboard focus now, when it is one of the form's controls: the form's
    // remembered active control may be stale while the form itself has the focus.
    framework::Component* FocusedControlOf(framework::Component& form) override
    {
        // The focus may sit in a window inside a control (the edit of a combo box).
        HWND window = ::GetFocus();
        framework::Control* focused = nullptr;
        while (window != nullptr && (focused = framework::Control::FindControl(window)) == nullptr)
            window = ::GetParent(window);
        if (focused == nullptr || focused == &form || focused->ParentForm() != &form)
            return nullptr;
        return focused;
    }

    std::string ClassNameOf(framework::Component& form) override
    {
        const char* mangled = typeid(form).name();
        int status = 0;
        std::unique_ptr<char, decltype(&std::free)> name(abi::__cxa_demangle(mangled, nullptr, nullptr, &status),
                                                         &std::free);
        return status == 0 && name ? std::string(name.get()) : std::string(mangled);
    }

    commands::IFormCommands* FormCommandsOf(framework::Component& form) override
    {
        if (auto* commands = dynamic_cast<commands::IFormCommands*>(&form))
            return commands;
        auto* owner = dynamic_cast<commands::IFormCommandsOwner*>(&form);
        return owner != nullptr ? &owner->OwnedFormCommands() : nullptr;
    }

    TKeyDownHandler HookKeyDown(framework::Component& form, TKeyDownHandler handler) override
    {
        auto* asForm = dynamic_cast<framework::Form*>(&form);
        if (asForm == nullptr)
            return nullptr;
        TKeyDownHandler previous;
        if (asForm->onKeyDown)
            previous = OriginalHandler{asForm, std::move(asForm->onKeyDown)};
        asForm->onKeyDown = [handler = std::move(handler)](framework::Control&, std::uint16_t& key, unsigned shift)
        { handler(key, shift); };
        asForm->SetKeyPreview(true);
        return previous;
    }

    void RestoreKeyDown(framework::Component& form, TKeyDownHandler previous) override
    {
        auto* asForm = dynamic_cast<framework::Form*>(&form);
        if (asForm == nullptr)
            return;
        const OriginalHandler* original = previous.target<OriginalHandler>();
        asForm->onKeyDown = original != nullptr ? original->handler : nullptr;
    }
};

} // namespace

IHotkeyWindows& FrameworkHotkeyWindows()
{
    static FrameworkWindows windows;
    return windows;
}

} // namespace hotkeys
