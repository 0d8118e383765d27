// Hot keys in a real window: keys posted to a registered form reach the manager before its controls.
#include "foundation/Keyboard.h"
#include "main/commands/FormCommands.h"
#include "main/hotkeys/HotkeyWindows.h"
#include "main/hotkeys/MemoryHotkeyFiles.h"
#include "platform/framework/Form.h"
#include "platform/framework/GuiTestFixture.h"
#include "platform/framework/StdControls.h"

#include <windows.h>

#include <set>

namespace hotkeys
{
namespace
{

using framework::testing_support::GuiTestFixture;

// Holds the keys the test says; Xvfb cannot hold them for real while a message is posted.
class HeldKeys final : public foundation::IKeyboardLayout
{
public:
    // The high bit is what Win32 key state calls set for a key that is down, so a key listed in
    // `held` reads as pressed and any other as up.
    uint16_t KeyState(uint8_t key) const override { return held.contains(key) ? 0x8000 : 0; }
    bool MouseButtonsSwapped() const override { return false; }
    foundation::TKeyboardState KeyboardState() const override { return {}; }
    std::u16string ToUnicode(uint8_t, const foundation::TKeyboardState&) const override { return {}; }
    bool DetectAltGr() const override { return false; }

    std::set<uint8_t> held;
};

// The form is its own command table to outside callers: each interface call is forwarded to
// `table`, which finds the method through `kClass`. The edit and `editKeys` show which keys got
// past the hot keys.
class CommandForm
    : public framework::Form
    , public commands::IFormCommands
    , public commands::ICommandPublisher
{
public:
    CommandForm()
    {
        SetClientSize(300, 120);
        edit = &Add<framework::Edit>();
        edit->SetBounds(10, 10, 200, 23);
        // Only records the key and leaves the reference unchanged, so the edit goes on handling it
        // as usual.
        edit->onKeyDown = [this](framework::Control&, std::uint16_t& key, unsigned) { editKeys.push_back(key); };
        table = &Make<commands::TFormCommands>(*this, nullptr);
    }

    void cm_Run(const commands::TCommandParams&) { ++runs; }

    commands::TCommandExecResult ExecuteCommand(std::string_view command,
                                                const commands::TCommandParams& params) override
    {
        return table->ExecuteCommand(command, params);
    }
    std::string GetCommandCaption(std::string_view command, commands::TCommandCaptionType type) const override
    {
        return table->GetCommandCaption(command, type);
    }
    void GetCommandsList(rtl::TStringList& list) const override { table->GetCommandsList(list); }
    framework::Action* GetCommandAction(std::string_view command) const override
    {
        return table->GetCommandAction(command);
    }
    void GetCommandCategoriesList(rtl::TStringList& list, int sortType) const override
    {
        table->GetCommandCategoriesList(list, sortType);
    }
    void GetCommandsListForACommandCategory(rtl::TStringList& list, std::string_view category,
                                            int sortType) const override
    {
        table->GetCommandsListForACommandCategory(list, category, sortType);
    }
    void ExtractCommandFields(std::string_view line, std::string& category, std::string& command, std::string& hint,
                              std::string& hotkey, bool& isCategoryTitle) const override
    {
        table->ExtractCommandFields(line, category, command, hint, hotkey, isCategoryTitle);
    }

    static const commands::TCommandClass kClass;
    const commands::TCommandClass& CommandClass() const override { return kClass; }

    framework::Edit* edit;
    commands::TFormCommands* table;
    int runs = 0;
    std::vector<std::uint16_t> editKeys;
};

// The string is the name a hot key must carry to reach the method: a binding to "cm_Run"
// increments `runs`. The array comes after the class because it takes the address of a member.
constexpr commands::TCommandMethodEntry kMethods[] = {{"cm_Run", commands::CommandMethod<&CommandForm::cm_Run>}};
const commands::TCommandClass CommandForm::kClass{"CommandForm", nullptr, kMethods};

class HotkeyKeysGui : public GuiTestFixture
{
protected:
    void SetUp() override
    {
        GuiTestFixture::SetUp();
        foundation::SetKeyboardLayout(&keys);
        // Runs after the layout is swapped, so that whatever it reads from the layout comes from
        // `keys`.
        foundation::InitKeyboard();
        manager.SetWindows(&FrameworkHotkeyWindows());
    }
    void TearDown() override
    {
        // `keys` is a member of this fixture, so the global pointer to it has to go before the
        // fixture is destroyed.
        foundation::SetKeyboardLayout(nullptr);
        foundation::InitKeyboard();
        GuiTestFixture::TearDown();
    }

    // Posts the key to the window and lets the loop route it.
    void Post(HWND window, std::uint16_t key)
    {
        ::PostMessageW(window, WM_KEYDOWN, key, 1);
        MSG message;
        // PM_NOREMOVE only looks at the queue, so the key stays there for the loop to dispatch.
        // The wait ends once no WM_KEYDOWN is left for this window, and the call below then
        // handles what the key caused.
        PumpUntil([&] { return !::PeekMessageW(&message, window, WM_KEYDOWN, WM_KEYDOWN, PM_NOREMOVE); });
        framework::Application::Instance().ProcessMessages();
    }

    HeldKeys keys;
    test::MemoryHotkeyFiles files;
    // Declared after `files`, which it is built on, and so destroyed before it.
    THotKeyManager manager{files, "1.0"};
};

TEST_F(HotkeyKeysGui, ABoundKeyRunsItsCommandBeforeTheEditAndOthersReachIt)
{
    CommandForm form;
    manager.RegisterForm(form, "Main");
    // Find is dereferenced unchecked, which relies on the registration above having created the
    // "Main" entry.
    manager.Forms().Find("Main")->Hotkeys.Add({"Ctrl+K"}, {}, "cm_Run");
    form.Show();
    form.edit->SetFocus();
    ASSERT_TRUE(PumpUntil([&] { return form.edit->Focused(); }));

    // The posted message carries only 'K'. Ctrl comes from the fake layout, and together they make
    // Ctrl+K.
    keys.held = {foundation::vk::kLControl};
    Post(form.edit->Handle(), 'K');
    EXPECT_EQ(form.runs, 1);
    EXPECT_TRUE(form.editKeys.empty());

    // With the focus on the form itself the form's handler still comes first.
    form.SetActiveControl(nullptr); // else the form hands its focus on to the control
    form.SetFocus();
    ASSERT_TRUE(PumpUntil([&] { return ::GetFocus() == form.Handle(); }));
    Post(form.Handle(), 'K');
    EXPECT_EQ(form.runs, 2);

    form.edit->SetFocus();
    ASSERT_TRUE(PumpUntil([&] { return form.edit->Focused(); }));
    // Without Ctrl, the 'A' below matches no binding and must reach the edit.
    keys.held.clear();
    Post(form.edit->Handle(), 'A');
    EXPECT_EQ(form.runs, 2);
    // A single entry also proves that neither earlier 'K' leaked into the edit.
    EXPECT_EQ(form.editKeys, (std::vector<std::uint16_t>{'A'}));
    // `form` is a local and the manager belongs to the fixture, so the form is taken out while
    // both still exist.
    manager.UnRegisterForm(form);
}

} // namespace
} // namespace hotkeys
