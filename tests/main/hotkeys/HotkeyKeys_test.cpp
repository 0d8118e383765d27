// Key presses in registered windows, with fake windows, keyboard and clock.
#include "foundation/DebugLog.h"
#include "foundation/Keyboard.h"
#include "main/hotkeys/HotkeyManager.h"
#include "main/hotkeys/MemoryHotkeyFiles.h"
#include "platform/framework/Actions.h"
#include "platform/rtl/StringList.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>

namespace hotkeys
{
namespace
{

using foundation::vk::kLControl;
using foundation::vk::kLMenu;
using foundation::vk::kRMenu;
using foundation::vk::kShift;
constexpr uint16_t kF2 = 0x71, kF5 = 0x74;

class FakeKeyboard final : public foundation::IKeyboardLayout
{
public:
    uint16_t KeyState(uint8_t key) const override { return held.contains(key) ? 0x8000 : 0; }
    bool MouseButtonsSwapped() const override { return false; }
    foundation::TKeyboardState KeyboardState() const override
    {
        foundation::TKeyboardState state{};
        // The same held keys as a snapshot, where the down flag is the high bit of a byte rather
        // than of a 16-bit word.
        for (uint8_t key : held)
            state[key] = 0x80;
        return state;
    }
    std::u16string ToUnicode(uint8_t, const foundation::TKeyboardState&) const override { return {}; }
    bool DetectAltGr() const override { return altGr; }

    std::set<uint8_t> held;
    bool altGr = false;
};

// A window's command table: records what ran; some commands are disabled, unknown ones are not found.
class FakeCommands final : public commands::IFormCommands
{
public:
    commands::TCommandExecResult ExecuteCommand(std::string_view command, const commands::TCommandParams&) override
    {
        // Both refusals return before the command is recorded, so `ran` lists only commands that
        // reported success. The two results are kept apart because the manager has to let the key
        // go on in either case.
        if (disabled.contains(std::string(command)))
            return commands::cerDisabled;
        if (command == "cm_Unknown")
            return commands::cerNotFound;
        ran.emplace_back(command);
        return commands::cerSuccess;
    }
    std::string GetCommandCaption(std::string_view, commands::TCommandCaptionType) const override { return {}; }
    void GetCommandsList(rtl::TStringList&) const override {}
    framework::Action* GetCommandAction(std::string_view) const override { return nullptr; }
    void GetCommandCategoriesList(rtl::TStringList&, int) const override {}
    void GetCommandsListForACommandCategory(rtl::TStringList&, std::string_view, int) const override {}
    void ExtractCommandFields(std::string_view, std::string&, std::string&, std::string&, std::string&,
                              bool&) const override
    {
    }

    std::vector<std::string> ran;
    std::set<std::string> disabled;
};

// Forms and controls are plain components; a form's own key handler records what reached it.
class FakeWindows final : public IHotkeyWindows
{
public:
    framework::Component* ParentFormOf(framework::Component& control) override
    {
        const auto found = formOf.find(&control);
        return found == formOf.end() ? nullptr : found->second;
    }
    // The lookup inserts a null entry for a form no test has set, which means that nothing in it
    // has the focus.
    framework::Component* FocusedControlOf(framework::Component& form) override { return focused[&form]; }
    std::string ClassNameOf(framework::Component&) override { return "TFakeForm"; }
    commands::IFormCommands* FormCommandsOf(framework::Component& form) override
    {
        const auto found = commandsOf.find(&form);
        return found == commandsOf.end() ? nullptr : found->second;
    }
    TKeyDownHandler HookKeyDown(framework::Component& form, TKeyDownHandler handler) override
    {
        // The old handler is handed to the caller, who must keep it for RestoreKeyDown; the map
        // holds just the current one. Hooking a form twice would therefore return the first hook,
        // not the form's own handler.
        TKeyDownHandler previous = std::move(handlers[&form]);
        handlers[&form] = std::move(handler);
        return previous;
    }
    void RestoreKeyDown(framework::Component& form, TKeyDownHandler previous) override
    {
        handlers[&form] = std::move(previous);
    }

    // The maps are keyed by address and own none of the components, so a test that frees a
    // component early should also drop the entries it may look up again.
    std::map<framework::Component*, framework::Component*> formOf;
    std::map<framework::Component*, framework::Component*> focused;
    std::map<framework::Component*, commands::IFormCommands*> commandsOf;
    std::map<framework::Component*, TKeyDownHandler> handlers;
};

class HotkeyKeysTest : public ::testing::Test
{
protected:
    HotkeyKeysTest()
    {
        foundation::SetKeyboardLayout(&keyboard);
        foundation::InitKeyboard();
        manager.SetWindows(&windows);
        // The clock reads `now` at each call, so a test moves time simply by adding milliseconds
        // to it.
        manager.SetClock([this] { return now; });
        // Shift is masked out before the lookup: Shift alone gives `typingNone`, and Shift+Alt
        // gives `typingAlt`.
        manager.SetTypingActionSource([this](foundation::TShiftState shift)
                                      { return TypingAction(shift & ~foundation::ssShift); });
    }
    ~HotkeyKeysTest() override
    {
        foundation::SetKeyboardLayout(nullptr);
        foundation::InitKeyboard();
    }

    int32_t TypingAction(foundation::TShiftState shift) const
    {
        if (shift == 0)
            return typingNone;
        if (shift == foundation::ssAlt)
            return typingAlt;
        // Any other combination, such as Ctrl or Ctrl+Alt, has no typing action.
        return 0;
    }

    // A form of that name with its own key handler and command table.
    framework::Component& AddForm(const std::string& name, FakeCommands& commands)
    {
        // Each form is allocated separately so that its address survives growth of the vector; the
        // maps in `windows` and the returned reference depend on it.
        framework::Component& form = *forms.emplace_back(std::make_unique<framework::Component>());
        windows.commandsOf[&form] = &commands;
        // Must be set before RegisterForm, which puts the manager's handler in this slot and keeps
        // the one it finds there. A key the manager does not consume then ends up in `passed`.
        windows.handlers[&form] = [this](uint16_t& key, foundation::TShiftState) { passed.push_back(key); };
        manager.RegisterForm(form, name);
        return form;
    }

    // Presses `key` with the modifier keys held, as the window would; returns whether it was consumed.
    bool Press(framework::Component& form, uint16_t key, std::set<uint8_t> modifiers = {})
    {
        keyboard.held = std::move(modifiers);
        // A copy, so the handler being run stays alive even if a command replaces the form's entry
        // in the map.
        const TKeyDownHandler handler = windows.handlers[&form];
        if (handler)
            handler(key, 0);
        keyboard.held.clear();
        return key == 0;
    }

    // Keys belong to the form's name, not to one window: two forms registered as "Viewer" share
    // this list, and it outlives both.
    THotkeys& FormKeys(std::string_view name) { return manager.Forms().FindOrCreate(name).Hotkeys; }

    FakeKeyboard keyboard;
    FakeWindows windows;
    test::MemoryHotkeyFiles files;
    // Member order matters here. The manager is destroyed before `files`, `windows` and
    // `keyboard`, so its destructor can still give handlers back through `windows`. `forms` comes
    // later and is therefore destroyed first, while the manager still exists.
    THotKeyManager manager{files, "1.0"};
    uint64_t now = 10'000;
    int32_t typingNone = 0;
    int32_t typingAlt = 0;
    std::vector<std::unique_ptr<framework::Component>> forms;
    std::vector<uint16_t> passed;
};

TEST_F(HotkeyKeysTest, ASequenceMustBeFinishedWithinASecond)
{
    FakeCommands commands;
    framework::Component& main = AddForm("Main", commands);
    FormKeys("Main").Add({"Ctrl+K", "Ctrl+C"}, {}, "cm_Sequence");
    FormKeys("Main").Add({"Ctrl+C"}, {}, "cm_Copy");

    EXPECT_TRUE(Press(main, 'K', {kLControl}));
    EXPECT_TRUE(commands.ran.empty()); // nothing runs halfway
    // The limit is inclusive: Ctrl+K at 10000 and Ctrl+C at 11000 still form the sequence. It also
    // wins over the single-key Ctrl+C binding, which would match as well.
    now += 1000;
    EXPECT_TRUE(Press(main, 'C', {kLControl}));
    EXPECT_EQ(commands.ran, (std::vector<std::string>{"cm_Sequence"}));

    commands.ran.clear();
    EXPECT_TRUE(Press(main, 'K', {kLControl}));
    // Ctrl+K was pressed at 11000 and the clock now shows 12001, one millisecond past the limit.
    now += 1001;
    EXPECT_TRUE(Press(main, 'C', {kLControl})); // too late: a first key again
    EXPECT_EQ(commands.ran, (std::vector<std::string>{"cm_Copy"}));
    EXPECT_TRUE(passed.empty());
}

TEST_F(HotkeyKeysTest, AKeyThatContinuesNothingGoesOnAndEndsTheSequence)
{
    FakeCommands commands;
    framework::Component& main = AddForm("Main", commands);
    FormKeys("Main").Add({"Ctrl+K", "Ctrl+C"}, {}, "cm_Sequence");
    FormKeys("Main").Add({"Ctrl+C"}, {}, "cm_Copy");

    EXPECT_TRUE(Press(main, 'K', {kLControl}));
    EXPECT_FALSE(Press(main, kF2));
    EXPECT_EQ(passed, (std::vector<uint16_t>{kF2}));
    // The clock has not moved since Ctrl+K, so only the F2 in between can have ended the sequence.
    // Had it survived, cm_Sequence would run here.
    EXPECT_TRUE(Press(main, 'C', {kLControl}));
    EXPECT_EQ(commands.ran, (std::vector<std::string>{"cm_Copy"}));
}

TEST_F(HotkeyKeysTest, TheFocusedControlComesFirstAndADisabledCommandFallsThrough)
{
    FakeCommands commands;
    framework::Component& main = AddForm("Main", commands);
    framework::Component panel, other;
    // The owner has to be known before RegisterControl, which finds the form through this map and
    // returns null without one. `other` gets an owner too but is never registered.
    windows.formOf[&panel] = windows.formOf[&other] = &main;
    ASSERT_NE(manager.RegisterControl(panel, "Files Panel"), nullptr);
    manager.Forms().Find("Main")->Controls.Find("Files Panel")->Hotkeys.Add({"F5"}, {}, "cm_PanelCopy");
    FormKeys("Main").Add({"F5"}, {}, "cm_Copy");

    struct Case
    {
        framework::Component* focused;
        std::set<std::string> disabled;
        const char* ran; // null: the key reached the window
    };
    // The rows walk down the chain of control, form and window. In the second, cm_PanelCopy is
    // disabled, so F5 falls to the form and runs cm_Copy; in the third both refuse, and the form's
    // own handler receives F5.
    const Case cases[] = {
        {&panel, {}, "cm_PanelCopy"},
        {&panel, {"cm_PanelCopy"}, "cm_Copy"},
        {&panel, {"cm_PanelCopy", "cm_Copy"}, nullptr},
        {&other, {}, "cm_Copy"}, // an unregistered control has no keys of its own
        {nullptr, {}, "cm_Copy"},
    };
    for (const Case& c : cases)
    {
        windows.focused[&main] = c.focused;
        commands.disabled = c.disabled;
        commands.ran.clear();
        passed.clear();
        const bool consumed = Press(main, kF5);
        EXPECT_EQ(consumed, c.ran != nullptr);
        EXPECT_EQ(commands.ran, c.ran ? std::vector<std::string>{c.ran} : std::vector<std::string>{});
        EXPECT_EQ(passed, c.ran ? std::vector<uint16_t>{} : std::vector<uint16_t>{kF5});
    }

    // A command the window does not have goes on as well.
    FormKeys("Main").Add({"F2"}, {}, "cm_Unknown");
    // The loop's last case leaves nothing disabled, so it is the cerNotFound result that lets F2
    // through.
    passed.clear();
    EXPECT_FALSE(Press(main, kF2));
    EXPECT_EQ(passed, (std::vector<uint16_t>{kF2}));
}

TEST_F(HotkeyKeysTest, TypingGuardLetsLettersTypeWhereTypingIsConfigured)
{
    struct Case
    {
        const char* form;
        int32_t typingNone, typingAlt;
        bool altGrLayout;
        std::set<uint8_t> held;
        uint16_t key;
        bool binds;
    };
    // In the Shift row the source masks Shift away and returns `typingNone`, 1, so 'A' is typed
    // although Shift+A is bound. In the Ctrl row it returns 0 and Ctrl+K runs. The two Ctrl+Alt
    // rows with AltGr differ only in `typingNone`: with 1 the Q is typed, with 0 the binding runs.
    const Case cases[] = {
        {"Main", 1, 0, false, {}, 'A', false},       // typed into the command line
        {"Main", 1, 0, false, {kShift}, 'A', false}, // Shift does not count
        {"Main", 1, 0, false, {}, '7', false},
        {"Main", 1, 0, false, {}, kF5, true},          // not a letter
        {"Main", 1, 0, false, {kLControl}, 'K', true}, // no typing action for Ctrl
        {"Main", 0, 0, false, {}, 'A', true},
        {"Main", 0, 2, false, {kLMenu}, 'A', false},             // typing action for Alt
        {"Viewer", 1, 2, false, {}, 'A', true},                  // only the main window types
        {"Viewer", 0, 0, true, {kRMenu}, 'Q', false},            // AltGr types everywhere
        {"Viewer", 1, 0, true, {kLControl, kLMenu}, 'Q', false}, // Ctrl+Alt is AltGr there
        {"Viewer", 0, 0, true, {kLControl, kLMenu}, 'Q', true},
        {"Viewer", 1, 0, false, {kLControl, kLMenu}, 'Q', true}, // a layout without AltGr
    };
    for (const Case& c : cases)
    {
        keyboard.altGr = c.altGrLayout;
        // Repeated in each case so that the changed `altGr` answer is taken up.
        foundation::InitKeyboard();
        typingNone = c.typingNone;
        typingAlt = c.typingAlt;
        FakeCommands commands;
        framework::Component& form = AddForm(c.form, commands);
        THotkeys& keys = FormKeys(c.form);
        // The list is kept under the form's name from one case to the next, so without this the
        // same keys would be added again each time.
        keys.Clear();
        // Every key pressed in the table is bound in the form it needs, so a key that passes
        // through does so because of the typing guard and not for want of a binding.
        for (const char* text : {"A", "Shift+A", "7", "F5", "Ctrl+K", "Alt+A", "Q", "Ctrl+Alt+Q"})
            keys.Add({text}, {}, std::string("cm_") + text);
        passed.clear();
        const bool consumed = Press(form, c.key, c.held);
        EXPECT_EQ(consumed, c.binds) << c.form << " key " << c.key << " typing " << c.typingNone << c.typingAlt;
        EXPECT_EQ(commands.ran.size(), c.binds ? 1u : 0u) << c.form << " key " << c.key;
        EXPECT_EQ(passed.size(), c.binds ? 0u : 1u) << c.form << " key " << c.key;
        // Takes the form out before `commands`, which is local to this pass of the loop, goes
        // away.
        manager.UnRegisterForm(form);
    }
}

// The typed keys belong to the manager: a key of another window starts afresh.
TEST_F(HotkeyKeysTest, ASequenceBegunInOneWindowIsNotFinishedInAnother)
{
    FakeCommands viewerCommands, secondViewerCommands, mainCommands;
    framework::Component& viewer = AddForm("Viewer", viewerCommands);
    framework::Component& secondViewer = AddForm("Viewer", secondViewerCommands);
    framework::Component& main = AddForm("Main", mainCommands);
    FormKeys("Viewer").Add({"Ctrl+K", "Ctrl+X"}, {}, "cm_ViewerSequence");
    FormKeys("Main").Add({"Ctrl+K", "Ctrl+C"}, {}, "cm_MainSequence");

    EXPECT_TRUE(Press(viewer, 'K', {kLControl}));
    // Main has no binding that starts with Ctrl+C, so the key passes through. If the viewer's
    // Ctrl+K still counted here, cm_MainSequence would run.
    EXPECT_FALSE(Press(main, 'C', {kLControl}));
    EXPECT_TRUE(mainCommands.ran.empty());

    EXPECT_TRUE(Press(viewer, 'K', {kLControl}));
    // Both viewers share one list of bindings, so this shows that a sequence is tied to the window
    // itself and not to its name.
    EXPECT_FALSE(Press(secondViewer, 'X', {kLControl}));
    // The sequence is typed again from the start, and the key pressed in the other window does not
    // get in its way.
    EXPECT_TRUE(Press(viewer, 'K', {kLControl}));
    EXPECT_TRUE(Press(viewer, 'X', {kLControl}));
    EXPECT_TRUE(secondViewerCommands.ran.empty());
    EXPECT_EQ(viewerCommands.ran, (std::vector<std::string>{"cm_ViewerSequence"}));
}

TEST_F(HotkeyKeysTest, ActionShortcutsFollowTheFormsOwnHotkeys)
{
    FakeCommands commands;
    framework::Component& main = AddForm("Main", commands);
    THMForm& holder = *manager.Forms().Find("Main");
    // Commands and actions are paired by what follows their prefixes: cm_Copy sets the shortcut of
    // actCopy.
    holder.Hotkeys.Add({"F5"}, {}, "cm_Copy");
    holder.Hotkeys.Add({"Shift+F5"}, {"confirmation=0"}, "cm_Copy");
    holder.Hotkeys.Add({"Alt+F7"}, {"mode=1"}, "cm_Find");
    holder.Controls.FindOrCreate("Files Panel").Hotkeys.Add({"Ctrl+Z"}, {}, "cm_Undo");
    auto actions = std::make_unique<framework::ActionList>();
    framework::Action& copy = actions->Add("actCopy");
    framework::Action& find = actions->Add("actFind");
    framework::Action& view = actions->Add("actView", "", framework::TextToShortCut("Ctrl+Q"));
    framework::Action& undo = actions->Add("actUndo");
    const auto text = [](const framework::Action& action) { return framework::ShortCutToText(action.GetShortCut()); };

    // Registration applies the bindings that exist already. No binding for cm_View exists yet, so
    // actView keeps its Ctrl+Q.
    holder.RegisterActionList(*actions);
    EXPECT_EQ(text(copy), "F5");
    EXPECT_EQ(text(find), ""); // a hot key with parameters never sets one
    EXPECT_EQ(text(undo), ""); // control hot keys never do

    holder.Hotkeys.Add({"F3"}, {}, "cm_View");
    EXPECT_EQ(text(view), "Ctrl+Q"); // an added hot key does not override
    holder.Hotkeys.UpdateHotkey(*holder.Hotkeys.Find({"F3"}));
    EXPECT_EQ(text(view), "F3"); // an updated one does
    holder.Hotkeys.Add({"Alt+F3"}, {"x=1"}, "cm_View");
    holder.Hotkeys.UpdateHotkey(*holder.Hotkeys.Find({"Alt+F3"}));
    // Even an explicit update leaves F3 in place, because the Alt+F3 binding has a parameter.
    EXPECT_EQ(text(view), "F3");

    THotkey* f5 = holder.Hotkeys.Find({"F5"});
    holder.Hotkeys.Remove(f5);
    EXPECT_EQ(text(copy), "Shift+F5"); // the next hot key of the command, parameters or not
    holder.Hotkeys.Clear();
    EXPECT_EQ(text(copy), "");
    // Clearing leaves the action without a shortcut; the Ctrl+Q it was created with does not come
    // back.
    EXPECT_EQ(text(view), "");

    // A destroyed action list is forgotten: later changes reach no freed action.
    actions.reset();
    // The list has removed itself from the holder on destruction. `copy`, `find`, `view` and
    // `undo` dangle from here on and must not be read.
    EXPECT_TRUE(holder.ActionLists().empty());
    holder.Hotkeys.Add({"F5"}, {}, "cm_Copy");
    (void)main;
}

TEST_F(HotkeyKeysTest, DestroyedAndUnregisteredWindowsLeaveNoRecord)
{
    FakeCommands commands;
    auto form = std::make_unique<framework::Component>();
    windows.commandsOf[form.get()] = &commands;
    bool ownHandlerRan = false;
    windows.handlers[form.get()] = [&](uint16_t&, foundation::TShiftState) { ownHandlerRan = true; };
    // The holder belongs to the name "Viewer" and stays in the manager after its forms are gone,
    // which is why the pointer can be used until the end of the test.
    THMForm* holder = manager.RegisterForm(*form, "Viewer");
    auto control = std::make_unique<framework::Component>();
    windows.formOf[control.get()] = form.get();
    THMControl* controlHolder = manager.RegisterControl(*control, "Text files");
    ASSERT_NE(controlHolder, nullptr);
    ASSERT_EQ(controlHolder->Objects.size(), 1u);

    // No UnRegisterControl call is made: destroying the component alone must remove it from
    // `Objects`.
    control.reset();
    EXPECT_TRUE(controlHolder->Objects.empty());
    FormKeys("Viewer").Add({"Ctrl+K", "Ctrl+X"}, {}, "cm_Sequence");
    // Leaves a sequence half typed, so that the form is destroyed while the manager is still
    // waiting for a second key.
    EXPECT_TRUE(Press(*form, 'K', {kLControl}));
    // The fake's entries for the form are dropped while its address is still valid.
    windows.handlers.erase(form.get());
    windows.commandsOf.erase(form.get());
    form.reset();
    EXPECT_TRUE(holder->Objects.empty());

    // Unregistering gives the form its own handler back.
    framework::Component again;
    windows.handlers[&again] = [&](uint16_t&, foundation::TShiftState) { ownHandlerRan = true; };
    manager.RegisterForm(again, "Viewer");
    // Were the second call to hook again, it would save the manager's own handler as the previous
    // one, and unregistering could not restore the form's.
    manager.RegisterForm(again, "Viewer"); // once only
    EXPECT_EQ(holder->Objects.size(), 1u);
    manager.UnRegisterForm(again);
    EXPECT_TRUE(holder->Objects.empty());
    // 'X' alone is bound to nothing. The handler is called straight from the map, so the flag
    // shows that the form's own one is back in place.
    uint16_t key = 'X';
    windows.handlers[&again](key, 0);
    EXPECT_TRUE(ownHandlerRan);

    // A form that outlives its manager gets its own handler back as well.
    ownHandlerRan = false;
    {
        // A second manager on the same windows hooks the form and is destroyed at the end of the
        // block without any UnRegisterForm, so its destructor has to do the restoring.
        THotKeyManager shortLived(files, "1.0");
        shortLived.SetWindows(&windows);
        shortLived.RegisterForm(again, "Viewer");
    }
    windows.handlers[&again](key, 0);
    EXPECT_TRUE(ownHandlerRan);
}

TEST_F(HotkeyKeysTest, AControlOfAnUnregisteredFormIsNotRegistered)
{
    const std::string logName = ::testing::TempDir() + "hotman-debug.log";
    // Removes what an earlier run may have left, so that the searches below see only messages of
    // this test.
    std::filesystem::remove(logName);
    ASSERT_TRUE(foundation::TRVLogger::Instance().SetFileName(logName));
    framework::Component form, control, orphan;
    form.SetName("frmViewer");
    windows.formOf[&control] = &form;
    EXPECT_EQ(manager.RegisterControl(control, "Text files"), nullptr);
    EXPECT_EQ(manager.RegisterControl(orphan, "Text files"), nullptr); // no form: ignored
    foundation::TRVLogger::Instance().SetFileName("");
    std::ifstream log(logName);
    std::stringstream text;
    text << log.rdbuf();
    EXPECT_NE(text.str().find("HotMan: Failed registering Text files: Form TFakeForm:frmViewer not registered."),
              std::string::npos);
    // The search resumes one character after the first hit; finding nothing means a single message
    // was logged, so the orphan control produced none.
    EXPECT_EQ(text.str().find("HotMan", text.str().find("HotMan") + 1), std::string::npos);
    // The failed attempt must not create an entry for the form as a side effect.
    EXPECT_EQ(manager.Forms().Find("Viewer"), nullptr);
}

} // namespace
} // namespace hotkeys
