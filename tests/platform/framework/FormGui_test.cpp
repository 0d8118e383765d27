/*
 * Drives the form library with real windows: a test builds a form from the library's own controls,
 * feeds it Windows messages or queued calls, and compares the state, the layout or a log of
 * handler calls with what it expects. Posted messages and queued calls do nothing until a loop
 * runs, so results are read after PumpUntil, ProcessMessages or a ShowModal that has returned.
 * Sent messages and direct calls are checked at once. MessageForm serves the modal and layout
 * tests, KeyForm the keyboard tests. The Application object is shared by the tests, so hooks and
 * settings put on it are taken back before the locals they refer to go.
 */
#include "platform/framework/Actions.h"
#include "platform/framework/Application.h"
#include "platform/framework/Canvas.h"
#include "platform/framework/Dialogs.h"
#include "platform/framework/ExtControls.h"
#include "platform/framework/Form.h"
#include "platform/framework/GuiTestFixture.h"
#include "platform/framework/Menus.h"
#include "platform/framework/StdControls.h"
#include "platform/rtl/MainThread.h"

#include <windows.h>

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <map>
#include <string>
#include <thread>
#include <vector>

namespace framework
{
namespace
{

// Adds nothing to the base, which brings PumpUntil, Settle and the exception count m_exceptions
// that the tests below use.
class FormGui : public testing_support::GuiTestFixture
{
};

// A dialog like the message box: a label and six buttons in rows of three.
struct MessageForm : Form
{
    // The pointers refer to controls that Add made on the form or its panel. Nothing here deletes
    // them, and they are of use only while the form lives.
    Label* label;
    Panel* buttons;
    // In order of creation, so answers[i] is the button with modal result 100 + i.
    std::vector<Button*> answers;

    // Captions are taken modulo six, so a count above six would repeat them while the modal
    // results stay distinct.
    explicit MessageForm(int count)
    {
        SetBorderStyle(BorderStyle::Dialog);
        SetAutoSize(true);
        // The layout and DPI tests rely on this number: the client area must be at least 250 wide,
        // scaled from 96 dpi.
        GetConstraints().minWidth = 250;
        GetChildSizing().leftRightSpacing = 6;
        GetChildSizing().topBottomSpacing = 6;
        SetPosition(FormPosition::ScreenCenter);
        SetCaption("Message");
        label = &Add<Label>();
        label->SetCaption("Copy 3 files & folders?");
        // The caption has a literal "&", which would otherwise be read as the mark of a mnemonic
        // and not be shown.
        label->SetShowAccelChar(false);
        label->SetAlign(Align::Top);
        // The DPI test expects the label's left edge at the scaled 12 of this spacing, not at 12
        // plus the form's own 6.
        label->SetBorderSpacing({12, 12, 12, 0, 0});
        buttons = &Add<Panel>();
        buttons->SetBevelOuter(Bevel::None);
        buttons->SetAlign(Align::Client);
        buttons->GetBorderSpacing().around = 12;
        ChildSizing& sizing = buttons->GetChildSizing();
        sizing.layout = ChildLayout::LeftToRightThenTopToBottom;
        // With six buttons this gives two rows, answers 0 to 2 above answers 3 to 5.
        sizing.controlsPerLine = 3;
        sizing.horizontalSpacing = 12;
        sizing.leftRightSpacing = 12;
        sizing.verticalSpacing = 4;
        sizing.enlargeHorizontal = ChildResize::HomogenousChildResize;
        buttons->SetAutoSize(true);
        const char* captions[] = {"&Yes", "&No", "&Cancel", "&Overwrite", "S&kip All", "Overwrite All Ol&der"};
        for (int i = 0; i < count; ++i)
        {
            Button& button = buttons->Add<Button>();
            button.SetCaption(captions[i % 6]);
            button.SetAutoSize(true);
            button.GetConstraints().minWidth = 75;
            // Starting at 100 gives each button a result of its own, so a returned value tells
            // which one was pressed: the fifth button, index 4, gives 104.
            button.SetModalResult(100 + i);
            answers.push_back(&button);
        }
    }
};

TEST_F(FormGui, ShowModalReturnsTheResultOfThePostedClick)
{
    MessageForm form(6);
    // Queued before ShowModal, because that call does not return until the form has a result. The
    // modal loop then runs the lambda, when the button's window exists, and the lambda only posts
    // the click, so the button gets it from the loop like a user's click.
    Application::Instance().QueueAsyncCall([&] { ::PostMessageW(form.answers[4]->Handle(), BM_CLICK, 0, 0); }, &form);
    EXPECT_EQ(form.ShowModal(), 104);
    EXPECT_FALSE(form.Visible());
    EXPECT_FALSE(form.IsModal());
}

TEST_F(FormGui, ClosingWithoutAnswerIsCancelAndCloseActionNoneKeepsItOpen)
{
    MessageForm form(3);
    int closeAttempts = 0;
    // The action comes in by reference. The first attempt is turned down by setting None; the
    // second leaves the action as it was given, and the form closes.
    form.onClose = [&](Form&, CloseAction& action)
    {
        if (++closeAttempts == 1)
            action = CloseAction::None;
    };
    Application::Instance().QueueAsyncCall([&] { ::PostMessageW(form.Handle(), WM_CLOSE, 0, 0); }, &form);
    int result = -1;
    Application::Instance().QueueAsyncCall(
        [&]
        {
            // Still open after the first close was refused: close again.
            EXPECT_TRUE(form.IsModal());
            ::PostMessageW(form.Handle(), WM_CLOSE, 0, 0);
        },
        &form);
    result = form.ShowModal();
    // No button was pressed, so the result can only come from the closing itself.
    EXPECT_EQ(result, mrCancel);
    // Exactly one refused and one accepted attempt: a third would mean that closing asks the
    // handler more than once.
    EXPECT_EQ(closeAttempts, 2);
}

TEST_F(FormGui, LaidOutButtonsFitWithoutOverlapping)
{
    MessageForm form(6);
    // The form is not shown in this test. Making the windows and running the layout by hand gives
    // final bounds at once, with no messages to pump.
    form.HandleNeeded();
    form.RunLayout();
    const Rect panel = form.buttons->GetBounds();
    EXPECT_GE(form.ClientWidth(), 250);
    EXPECT_LE(panel.right, form.ClientWidth());
    EXPECT_LE(panel.bottom, form.ClientHeight());
    for (size_t i = 0; i < form.answers.size(); ++i)
    {
        const Rect a = form.answers[i]->GetBounds();
        // A button's bounds are relative to the panel, so they are held against the panel's width
        // and height and not against its right and bottom edges in the form.
        EXPECT_LE(a.right, panel.Width()) << i;
        EXPECT_LE(a.bottom, panel.Height()) << i;
        // The caption fits the button.
        EXPECT_GE(a.Width(), form.answers[i]->MeasureContent(-1).width) << i;
        // Starting at i + 1 compares each pair once: 15 pairs for six buttons.
        for (size_t j = i + 1; j < form.answers.size(); ++j)
            EXPECT_FALSE(a.Intersects(form.answers[j]->GetBounds())) << i << " " << j;
    }
    // Rows of three: the fourth button starts the second row under the first.
    EXPECT_EQ(form.answers[3]->Left(), form.answers[0]->Left());
    // Together with the equal left edges this proves the wrap: the fourth button is below the
    // first and not merely somewhere else.
    EXPECT_GT(form.answers[3]->Top(), form.answers[0]->Top());
    // The windows are where the layout put them.
    RECT window{};
    ::GetWindowRect(form.answers[5]->Handle(), &window);
    ::MapWindowPoints(HWND_DESKTOP, form.buttons->Handle(), reinterpret_cast<POINT*>(&window), 2);
    // The rectangle was turned from screen into panel coordinates as two points, so it can be
    // compared directly with the bounds the layout keeps.
    EXPECT_EQ(window.left, form.answers[5]->Left());
    EXPECT_EQ(window.bottom - window.top, form.answers[5]->Height());
}

TEST_F(FormGui, ModalToASecondaryWindowLeavesTheMainWindowEnabled)
{
    // The three forms make a chain: main makes the viewer, and the viewer makes the dialog. Which
    // windows a modal dialog disables depends on that chain.
    Form main;
    main.SetCaption("Main");
    main.Show();
    Form& viewer = main.Make<Form>();
    viewer.SetCaption("Viewer");
    viewer.Show();
    MessageForm& dialog = viewer.Make<MessageForm>(2);
    // Both flags start at the opposite of what is expected, so the test also fails if the queued
    // call never runs.
    bool mainEnabled = false;
    bool viewerEnabled = true;
    Application::Instance().QueueAsyncCall(
        [&]
        {
            mainEnabled = ::IsWindowEnabled(main.Handle()) != 0;
            viewerEnabled = ::IsWindowEnabled(viewer.Handle()) != 0;
            // Setting a result is enough to end the modal loop; no button has to be pressed.
            dialog.SetModalResult(mrOk);
        },
        &dialog);
    EXPECT_EQ(dialog.ShowModal(), mrOk);
    // These were sampled while the dialog was open: by default it blocks only the form it belongs
    // to, and the main window stays usable.
    EXPECT_TRUE(mainEnabled);
    EXPECT_FALSE(viewerEnabled);
    // Read after ShowModal has returned, so this shows that the viewer was enabled again.
    EXPECT_TRUE(::IsWindowEnabled(viewer.Handle()));

    // Modal to the whole program, every other form is disabled.
    MessageForm& global = viewer.Make<MessageForm>(1);
    // The same owner as before, so the scope alone makes the difference. mainEnabled still holds
    // true from the first dialog and has to be overwritten with false.
    global.SetModalScope(ModalScope::Application);
    Application::Instance().QueueAsyncCall(
        [&]
        {
            mainEnabled = ::IsWindowEnabled(main.Handle()) != 0;
            global.SetModalResult(mrOk);
        },
        &global);
    global.ShowModal();
    EXPECT_FALSE(mainEnabled);
    EXPECT_TRUE(::IsWindowEnabled(main.Handle()));
}

TEST_F(FormGui, WorkerSynchronizeIsServedInsideShowModal)
{
    MessageForm form(1);
    // 0 means the function never ran, 1 that it ran on the main thread and 2 that it ran on
    // another.
    std::atomic<int> ranOnMainThread{0};
    std::thread worker;
    Application::Instance().QueueAsyncCall(
        [&]
        {
            // The thread is started from inside the modal loop, so its request arrives while the
            // main thread is held in ShowModal.
            worker = std::thread(
                [&]
                {
                    // Only the function passed here sets the form's result. If the modal loop did
                    // not serve such requests, ShowModal would not return.
                    rtl::Synchronize(
                        [&]
                        {
                            ranOnMainThread = rtl::IsMainThread() ? 1 : 2;
                            form.SetModalResult(mrYes);
                        });
                });
        },
        &form);
    EXPECT_EQ(form.ShowModal(), mrYes);
    // A std::thread that is still joinable when destroyed ends the program, and the worker also
    // uses locals of this test by reference. The result mrYes shows that the thread was started,
    // so there is one to join.
    worker.join();
    EXPECT_EQ(ranOnMainThread.load(), 1);
}

// An edit inside a panel inside the form, with an action on F5, gives a key several stops on its
// way. Each handler writes its name to the log, so the order of the entries is the route the key
// took.
struct KeyForm : Form
{
    Panel* panel;
    Edit* edit;
    ActionList* actions;
    Action* refresh;
    std::vector<std::string> log;

    KeyForm()
    {
        SetClientSize(300, 200);
        panel = &Add<Panel>();
        panel->SetAlign(Align::Client);
        edit = &panel->Add<Edit>();
        edit->SetBounds(10, 10, 100, 23);
        actions = &Make<ActionList>();
        refresh = &actions->Add("actRefresh", "Refresh", ShortCut{VK_F5, ShiftNone});
        refresh->onExecute = [this](Action&) { log.push_back("action"); };
        // The key is passed by reference and left unchanged here, so it travels on to the panel
        // and then to the actions.
        edit->onKeyDown = [this](Control&, std::uint16_t& key, unsigned)
        {
            if (key == VK_F5)
                log.push_back("edit");
        };
        panel->onKeyDown = [this](Control&, std::uint16_t& key, unsigned)
        {
            if (key == VK_F5)
                log.push_back("panel");
            // F5 is only noted and passed on, while F6 is taken. The two keys let one form show
            // both outcomes.
            if (key == VK_F6)
            {
                log.push_back("panel took F6");
                // Zero marks the key as taken, and nothing further along the route gets it.
                key = 0;
            }
        };
    }
};

TEST_F(FormGui, KeysGoToTheFocusedControlThenItsParentsThenTheActions)
{
    KeyForm form;
    form.Show();
    form.edit->SetFocus();
    // Keys are posted to the edit's window, so the focus has to be there first; without it the
    // rest of the test has no meaning.
    ASSERT_TRUE(PumpUntil([&] { return form.edit->Focused(); }));

    ::PostMessageW(form.edit->Handle(), WM_KEYDOWN, VK_F5, 1);
    ASSERT_TRUE(PumpUntil([&] { return form.log.size() >= 3; }));
    EXPECT_EQ(form.log, (std::vector<std::string>{"edit", "panel", "action"}));

    // A parent that takes the key keeps it from the actions.
    form.log.clear();
    // The shortcut moves to F6, the key the panel takes. Otherwise the action would stay silent
    // simply because F6 is not its key, and the test would prove nothing.
    form.refresh->SetShortCut({VK_F6, ShiftNone});
    ::PostMessageW(form.edit->Handle(), WM_KEYDOWN, VK_F6, 1);
    ASSERT_TRUE(PumpUntil([&] { return !form.log.empty(); }));
    // The wait ends at the first entry. Handling the remaining messages gives an action that
    // wrongly still runs the chance to show up in the log.
    Application::Instance().ProcessMessages();
    EXPECT_EQ(form.log, (std::vector<std::string>{"panel took F6"}));

    // With key preview the form sees the key first and may take it.
    form.log.clear();
    // The action is still on F6 and the panel would still take it, so a log with "form" alone
    // shows that the form came before both.
    form.SetKeyPreview(true);
    form.onKeyDown = [&](Control&, std::uint16_t& key, unsigned)
    {
        form.log.push_back("form");
        key = 0;
    };
    ::PostMessageW(form.edit->Handle(), WM_KEYDOWN, VK_F6, 1);
    ASSERT_TRUE(PumpUntil([&] { return !form.log.empty(); }));
    Application::Instance().ProcessMessages();
    EXPECT_EQ(form.log, (std::vector<std::string>{"form"}));

    // Also while the form itself has the focus, and then the form sees the key once.
    form.log.clear();
    form.SetActiveControl(nullptr); // else the form hands its focus on to the control
    form.SetFocus();
    ASSERT_TRUE(PumpUntil([&] { return ::GetFocus() == form.Handle(); }));
    ::PostMessageW(form.Handle(), WM_KEYDOWN, VK_F6, 1);
    ASSERT_TRUE(PumpUntil([&] { return !form.log.empty(); }));
    Application::Instance().ProcessMessages();
    // The form is now both the focused control and the previewing one; a second entry would mean
    // that it was asked in both roles.
    EXPECT_EQ(form.log, (std::vector<std::string>{"form"}));
    form.edit->SetFocus();
    ASSERT_TRUE(PumpUntil([&] { return form.edit->Focused(); }));

    // The hook before the control (the hot-key manager) comes before everything.
    form.log.clear();
    // The hook is told which control the key is meant for, and the log entry differs if that is
    // not the edit. Preview is still on, so the hook is also shown to come before the form.
    Application::Instance().onKeyDownBefore = [&](Control* target, std::uint16_t& key, unsigned)
    {
        form.log.push_back(target == form.edit ? "hook on edit" : "hook");
        key = 0;
    };
    ::PostMessageW(form.edit->Handle(), WM_KEYDOWN, VK_F6, 1);
    ASSERT_TRUE(PumpUntil([&] { return !form.log.empty(); }));
    // The hook belongs to the shared Application but refers to this test's form, so it has to go
    // before the form does.
    Application::Instance().onKeyDownBefore = nullptr;
    EXPECT_EQ(form.log, (std::vector<std::string>{"hook on edit"}));
}

TEST_F(FormGui, CharactersArriveAsUtf8AndEscapePressesTheCancelButton)
{
    KeyForm form;
    Button& cancel = form.panel->Add<Button>();
    // Escape is sent to the edit and not to this button, so a click can only come from the form
    // looking for its cancel button.
    cancel.SetCancel(true);
    cancel.SetBounds(10, 50, 75, 25);
    int cancelled = 0;
    cancel.onClick = [&](Control&) { ++cancelled; };
    std::string typed;
    // The handler gets a character as a string because one character may take several UTF-8 bytes.
    form.edit->onKeyPress = [&](Control&, std::string& character) { typed += character; };
    form.Show();
    form.edit->SetFocus();
    ::PostMessageW(form.edit->Handle(), WM_CHAR, 0x00E9, 1);
    ::PostMessageW(form.edit->Handle(), WM_CHAR, 0xD83D, 1);
    ::PostMessageW(form.edit->Handle(), WM_CHAR, 0xDE00, 1);
    // U+00E9 gives two bytes. The halves D83D and DE00 make up the single character U+1F600, which
    // gives four, so six bytes are expected in all. The first half cannot be turned into UTF-8
    // alone and has to wait for the second.
    ASSERT_TRUE(PumpUntil([&] { return typed.size() >= 6; }));
    EXPECT_EQ(typed, "\xC3\xA9\xF0\x9F\x98\x80");
    ::PostMessageW(form.edit->Handle(), WM_KEYDOWN, VK_ESCAPE, 1);
    ASSERT_TRUE(PumpUntil([&] { return cancelled == 1; }));
}

// Keys through the system's input queue, to the window in front.
void SendKey(WORD key)
{
    // Zeroed, so the first entry has no flags and means key down; the second gets the key-up flag.
    // Sent in one call, the press and the release stay together.
    INPUT inputs[2]{};
    inputs[0].type = inputs[1].type = INPUT_KEYBOARD;
    inputs[0].ki.wVk = inputs[1].ki.wVk = key;
    inputs[1].ki.dwFlags = KEYEVENTF_KEYUP;
    ::SendInput(2, inputs, sizeof(INPUT));
}

TEST_F(FormGui, EnterOnABoxPressesTheDefaultButtonSpaceTogglesItAndEnterOnAButtonPressesThatButton)
{
    // Each row pairs a maker with the reader of the checked state. The casts are unchecked, so
    // `on` may be given only a box from `make` of the same row; for the toggle box this relies on
    // its being a kind of CheckBox.
    const struct
    {
        const char* what;
        std::function<ButtonControl&(Panel&)> make;
        std::function<bool(ButtonControl&)> on;
    } cases[] = {
        {"check box", [](Panel& panel) -> ButtonControl& { return panel.Add<CheckBox>(); },
         [](ButtonControl& box) { return static_cast<CheckBox&>(box).Checked(); }},
        {"toggle box", [](Panel& panel) -> ButtonControl& { return panel.Add<ToggleBox>(); },
         [](ButtonControl& box) { return static_cast<CheckBox&>(box).Checked(); }},
        {"radio button", [](Panel& panel) -> ButtonControl& { return panel.Add<RadioButton>(); },
         [](ButtonControl& box) { return static_cast<RadioButton&>(box).Checked(); }},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        // A new form for each kind of box, so the counters, the focus and the checked state start
        // afresh.
        KeyForm form;
        ButtonControl& box = c.make(*form.panel);
        box.SetCaption("&Option");
        box.SetBounds(10, 50, 120, 25);
        Button& ok = form.panel->Add<Button>();
        ok.SetCaption("OK");
        ok.SetDefault(true);
        ok.SetBounds(10, 80, 75, 25);
        Button& other = form.panel->Add<Button>();
        other.SetCaption("Other");
        other.SetBounds(90, 80, 75, 25);
        int defaults = 0, others = 0;
        // Holds the state of the box at the moment of the default click, which tells a box changed
        // before the click from one changed after it.
        bool onAtDefault = false;
        ok.onClick = [&](Control&)
        {
            ++defaults;
            onAtDefault = c.on(box);
        };
        other.onClick = [&](Control&) { ++others; };
        form.Show();
        ::SetForegroundWindow(form.Handle());
        // SendKey reaches whichever window is in front, so no key is sent until this form is
        // there.
        ASSERT_TRUE(PumpUntil([&] { return ::GetForegroundWindow() == form.Handle(); }));
        box.SetFocus();
        ASSERT_TRUE(PumpUntil([&] { return ::GetFocus() == box.Handle(); }));

        // The box starts unchecked, so becoming checked shows that Space worked. It also gives
        // Enter a state that it could wrongly undo.
        SendKey(VK_SPACE);
        ASSERT_TRUE(PumpUntil([&] { return c.on(box); })) << "Space did not set the box";
        SendKey(VK_RETURN);
        ASSERT_TRUE(PumpUntil([&] { return defaults == 1; })) << "Enter did not press the default button";
        EXPECT_TRUE(onAtDefault);
        // The click has been counted, but a late second effect of the same key could still follow.
        // Letting things settle makes the two checks after it worth something.
        Settle();
        EXPECT_TRUE(c.on(box)) << "Enter changed the box";
        EXPECT_EQ(defaults, 1);

        // With a button focused, Enter belongs to that button. The default button's count must
        // therefore stay at 1 from the earlier press.
        other.SetFocus();
        ASSERT_TRUE(PumpUntil([&] { return ::GetFocus() == other.Handle(); }));
        SendKey(VK_RETURN);
        ASSERT_TRUE(PumpUntil([&] { return others == 1; })) << "Enter did not press the focused button";
        Settle();
        EXPECT_EQ(defaults, 1);
        EXPECT_EQ(others, 1);
    }
}

TEST_F(FormGui, MenuItemClickRunsBeforeItsAction)
{
    Form form;
    ActionList& actions = form.Make<ActionList>();
    std::vector<std::string> log;
    Action& close = actions.Add("actCloseTab", "&Close tab");
    close.onExecute = [&](Action&) { log.push_back("action"); };
    MainMenu& menu = form.Make<MainMenu>();
    MenuItem& file = menu.Add("&File");
    MenuItem& item = file.Add("");
    // Linking the action gives the item the action's caption, as the next check shows.
    item.SetAction(&close);
    EXPECT_EQ(item.Caption(), "&Close tab");
    // The item's own handler runs first and swaps the action's handler. The swapped one must then
    // run for this same click, so the action's handler has to be looked up after the item's
    // handler has returned.
    item.onClick = [&](MenuItem&)
    {
        log.push_back("item");
        // A click handler may redirect the action for this one run.
        close.onExecute = [&](Action& action)
        {
            log.push_back("redirected");
            // The redirected handler puts an ordinary one back, so the change lasts for one run.
            action.onExecute = [&](Action&) { log.push_back("action"); };
        };
    };
    form.SetMenu(&menu);
    form.Show();
    // Through the window, as a click on the menu arrives.
    ::PostMessageW(form.Handle(), WM_COMMAND, MAKEWPARAM(item.CommandId(), 0), 0);
    ASSERT_TRUE(PumpUntil([&] { return log.size() >= 2; }));
    // No "action" entry: the click ran the redirected handler in place of the original one.
    EXPECT_EQ(log, (std::vector<std::string>{"item", "redirected"}));
    log.clear();
    // Run directly and not through the menu, so the item's handler stays out and only the restored
    // handler writes.
    close.Execute();
    EXPECT_EQ(log, (std::vector<std::string>{"action"}));
}

TEST_F(FormGui, AClickHandlerThatRebuildsItsMenuLeavesTheActionToRun)
{
    // Declared before the menu and so destroyed after it: the action outlives the items linked to
    // it.
    ActionList actions;
    Action& open = actions.Add("actOpen");
    std::vector<Component*> senders;
    // The sender is read while the action runs, the only moment at which the tests ask for it.
    open.onExecute = [&](Action& action) { senders.push_back(action.Sender()); };
    PopupMenu menu;
    MenuItem& history = menu.Add("History");
    MenuItem& entry = history.Add("entry");
    entry.SetAction(&open);
    entry.onClick = [&](MenuItem&)
    {
        // As a history menu does: its entries are made anew, this one among the freed.
        history.Clear();
        history.Add("fresh");
    };
    // The handler frees this very item, so `entry` must not be used after this call. The action
    // still has to run, and once only.
    entry.Click();
    ASSERT_EQ(senders.size(), 1u);
    EXPECT_EQ(senders[0], nullptr) << "the freed item is no sender";
    ASSERT_EQ(history.Count(), 1u);

    // An item that stays is its action's sender.
    MenuItem& kept = menu.Add("kept");
    kept.SetAction(&open);
    // An empty handler is enough to send this click along the same path as the first, through a
    // handler and then the action.
    kept.onClick = [](MenuItem&) {};
    kept.Click();
    ASSERT_EQ(senders.size(), 2u);
    EXPECT_EQ(senders[1], &kept);
}

TEST_F(FormGui, RadioItemsAndActionGroupsCheckOneAtATime)
{
    PopupMenu menu;
    MenuItem& a = menu.Add("A");
    MenuItem& b = menu.Add("B");
    MenuItem& other = menu.Add("Other");
    // Only these two are radio items in group 1. `other` stays outside, so its check mark must
    // survive when b is checked.
    for (MenuItem* item : {&a, &b})
    {
        item->SetRadioItem(true);
        item->SetGroupIndex(1);
    }
    a.SetChecked(true);
    other.SetChecked(true);
    b.SetChecked(true);
    EXPECT_FALSE(a.Checked());
    EXPECT_TRUE(b.Checked());
    EXPECT_TRUE(other.Checked());

    ActionList list;
    Action& left = list.Add("actLeft");
    Action& right = list.Add("actRight");
    left.SetGroupIndex(3);
    right.SetGroupIndex(3);
    // With auto-check on, Execute itself sets the mark, though these actions have no handler.
    // Running `right` then has to clear `left`, which shares its group index.
    left.SetAutoCheck(true);
    right.SetAutoCheck(true);
    left.Execute();
    right.Execute();
    EXPECT_FALSE(left.Checked());
    EXPECT_TRUE(right.Checked());
}

TEST_F(FormGui, QueuedCallsAndTimersRunInOrder)
{
    std::vector<std::string> log;
    Application& application = Application::Instance();
    application.QueueAsyncCall([&] { log.push_back("first"); });
    application.QueueAsyncCall(
        [&]
        {
            log.push_back("second");
            // Queued while the queue is being worked through, so it goes to the end: after "third"
            // and not straight after "second".
            application.QueueAsyncCall([&] { log.push_back("queued by second"); });
        });
    application.QueueAsyncCall([&] { log.push_back("third"); });
    Timer timer;
    int ticks = 0;
    timer.SetInterval(15);
    timer.onTimer = [&](Timer& t)
    {
        log.push_back("tick");
        // The timer is turned off from inside its own handler, which therefore has to allow that.
        if (++ticks == 3)
            t.SetEnabled(false);
    };
    timer.SetEnabled(true);
    ASSERT_TRUE(PumpUntil([&] { return ticks == 3; }));
    // Four queued calls and three ticks make seven entries. Stopping here if there are fewer also
    // keeps begin() + 4 below inside the vector.
    ASSERT_GE(log.size(), 7u);
    // The first four entries hold no tick: even the call queued last comes before the timer's
    // first one.
    EXPECT_EQ(std::vector<std::string>(log.begin(), log.begin() + 4),
              (std::vector<std::string>{"first", "second", "third", "queued by second"}));
    EXPECT_EQ(std::count(log.begin(), log.end(), "tick"), 3);

    // A component that goes takes its pending calls with it.
    bool ran = false;
    {
        Panel owner;
        // The second argument ties the call to the panel, which is destroyed at the end of this
        // block while the call still waits.
        application.QueueAsyncCall([&] { ran = true; }, &owner);
    }
    // Both the message loop and the synchronise queue get their chance, so a call that had
    // survived its owner would run here.
    application.ProcessMessages();
    rtl::CheckSynchronize();
    EXPECT_FALSE(ran);
}

TEST_F(FormGui, ExceptionsInHandlersReachTheApplicationEvent)
{
    KeyForm form;
    form.Show();
    form.edit->onChange = [](Edit&) { throw std::runtime_error("handler failed"); };
    form.edit->SetText("changed");
    Application::Instance().ProcessMessages();
    // The exception thrown by the change handler must not leave the test's own calls; it has to be
    // counted by the fixture instead.
    EXPECT_EQ(m_exceptions, 1);
    // Cleared because this one exception was expected.
    m_exceptions = 0;
}

TEST_F(FormGui, DpiChangeScalesTheLayoutWithNothingClippedOrOverlapping)
{
    MessageForm form(6);
    form.Show();
    // Taken from the running system and not assumed to be 96, so the later checks compare with
    // scaled values.
    const int dpi = form.CurrentDpi();
    const int labelHeight = form.label->Height();
    const int clientWidth = form.ClientWidth();
    RECT window{};
    ::GetWindowRect(form.Handle(), &window);
    // Half as much again, for example 96 to 144.
    const int newDpi = dpi * 3 / 2;
    // Windows sends this message with a proposed window rectangle in lParam and the new DPI in
    // both words of wParam. The rectangle keeps its corner and grows by the same factor of 3/2.
    RECT suggested{window.left, window.top, window.left + (window.right - window.left) * 3 / 2,
                   window.top + (window.bottom - window.top) * 3 / 2};
    ::SendMessageW(form.Handle(), WM_DPICHANGED, MAKEWPARAM(newDpi, newDpi), reinterpret_cast<LPARAM>(&suggested));
    EXPECT_EQ(form.CurrentDpi(), newDpi);
    // The minimum width of 250 has to grow as well: at 144 dpi it is 375.
    EXPECT_GE(form.ClientWidth(), ScaleByDpi(250, newDpi, 96));
    EXPECT_GT(form.ClientWidth(), clientWidth);
    EXPECT_GT(form.label->Height(), labelHeight);
    // 12 pixels of spacing became 18.
    EXPECT_EQ(form.label->Left(), ScaleByDpi(12, newDpi, dpi));
    const Rect panel = form.buttons->GetBounds();
    EXPECT_LE(panel.right, form.ClientWidth());
    EXPECT_LE(panel.bottom, form.ClientHeight());
    for (size_t i = 0; i < form.answers.size(); ++i)
    {
        const Rect a = form.answers[i]->GetBounds();
        // The text is measured again at the new DPI, so a button that kept its old width would
        // fail here.
        EXPECT_GE(a.Width(), form.answers[i]->MeasureContent(-1).width) << i;
        EXPECT_LE(a.right, panel.Width()) << i;
        for (size_t j = i + 1; j < form.answers.size(); ++j)
            EXPECT_FALSE(a.Intersects(form.answers[j]->GetBounds())) << i << " " << j;
    }
    form.Hide();
}

TEST_F(FormGui, ClicksAreCountedUpToFour)
{
    Form form;
    form.SetClientSize(200, 100);
    PaintBox& box = form.Add<PaintBox>();
    box.SetAlign(Align::Client);
    // Indexing creates a missing entry as 0, so the handlers and the checks need no set-up.
    std::map<std::string, int> counts;
    box.onClick = [&](Control&) { ++counts["click"]; };
    box.onDblClick = [&](Control&) { ++counts["double"]; };
    box.onTripleClick = [&](Control&) { ++counts["triple"]; };
    box.onQuadClick = [&](Control&) { ++counts["quadruple"]; };
    // The press of the second extra button is posted last and serves as an end mark: once it is
    // counted, the eight left-button messages before it have been handled.
    box.onMouseDown = [&](Control&, const MouseEvent& event)
    {
        if (event.button == MouseButton::X2)
            ++counts["x2"];
    };
    form.Show();
    // The paint box has no window: the form's gets the clicks over it.
    const LPARAM point = MAKELPARAM(20, 20);
    // Only the first press is a plain button-down; the next three arrive as double-click messages.
    // Telling the second, third and fourth apart is thus up to the form's own count.
    for (int i = 0; i < 4; ++i)
    {
        ::PostMessageW(form.Handle(), i == 0 ? WM_LBUTTONDOWN : WM_LBUTTONDBLCLK, MK_LBUTTON, point);
        ::PostMessageW(form.Handle(), WM_LBUTTONUP, 0, point);
    }
    ::PostMessageW(form.Handle(), WM_XBUTTONDOWN, MAKEWPARAM(0, XBUTTON2), point);
    ASSERT_TRUE(PumpUntil([&] { return counts["x2"] == 1; }));
    // One each: a press raises only the event for its place in the series, so the double click
    // does not count as a second click.
    EXPECT_EQ(counts["click"], 1);
    EXPECT_EQ(counts["double"], 1);
    EXPECT_EQ(counts["triple"], 1);
    EXPECT_EQ(counts["quadruple"], 1);
    form.Hide();
}

TEST_F(FormGui, FocusEntersAndLeavesContainersAndMnemonicsPressButtons)
{
    Form form;
    form.SetClientSize(300, 200);
    Frame& frame = form.Add<Frame>();
    frame.SetBounds(0, 0, 150, 100);
    Edit& inside = frame.Add<Edit>();
    Edit& outside = form.Add<Edit>();
    outside.SetBounds(160, 10, 100, 23);
    Button& button = form.Add<Button>();
    button.SetCaption("&Overwrite");
    button.SetBounds(160, 50, 100, 25);
    std::vector<std::string> log;
    // Builds a handler for each event. The log is held by reference and the text by value, since
    // `what` is a parameter that is gone once the lambda returns.
    auto record = [&](const char* what) { return [&log, what](Control&) { log.push_back(what); }; };
    frame.onEnter = record("frame enter");
    frame.onExit = record("frame exit");
    inside.onEnter = record("inside enter");
    inside.onExit = record("inside exit");
    outside.onEnter = record("outside enter");
    button.onClick = record("overwrite");
    form.Show();
    inside.SetFocus();
    ASSERT_TRUE(PumpUntil([&] { return inside.Focused(); }));
    // Drops the entries from the first move of the focus, so the next check sees only the way out
    // of the frame.
    log.clear();
    outside.SetFocus();
    ASSERT_TRUE(PumpUntil([&] { return outside.Focused(); }));
    // From the inside out: the edit is left before the frame around it, and only then is the other
    // edit entered.
    EXPECT_EQ(log, (std::vector<std::string>{"inside exit", "frame exit", "outside enter"}));

    log.clear();
    ::PostMessageW(outside.Handle(), WM_SYSCHAR, 'o', 1 << 29);
    // The character was sent with bit 29 set, which says that Alt is held. The focused edit has no
    // use for it, so the form has to find the button whose caption marks that letter, whatever its
    // case.
    ASSERT_TRUE(PumpUntil([&] { return !log.empty(); }));
    EXPECT_EQ(log.back(), "overwrite");
    form.Hide();
}

TEST_F(FormGui, ControlsKeepTheirStateWhenTheirWindowsAreMadeAgain)
{
    Form form;
    form.SetClientSize(300, 200);
    Panel& panel = form.Add<Panel>();
    panel.SetAlign(Align::Client);
    Edit& edit = panel.Add<Edit>();
    ComboBox& combo = panel.Add<ComboBox>();
    combo.SetStyle(ComboStyle::DropDownList);
    CheckBox& check = panel.Add<CheckBox>();
    // The windows are made first, so the values below are set on live controls and have to be
    // carried over when those windows go.
    form.HandleNeeded();
    edit.SetText("typed");
    combo.SetItems({"one", "two", "three"});
    combo.SetItemIndex(2);
    check.SetChecked(true);
    // Taking the panel off the form destroys its window and with it those of its children. From
    // here until SetParent below, the state lives only in the objects.
    panel.SetParent(nullptr);
    EXPECT_FALSE(edit.HandleAllocated());
    EXPECT_EQ(edit.Text(), "typed");
    panel.SetParent(&form);
    ASSERT_TRUE(edit.HandleAllocated());
    EXPECT_EQ(edit.Text(), "typed");
    // A new native list knows neither the items nor the choice, so both have to be put back; the
    // text then follows from index 2.
    EXPECT_EQ(combo.ItemIndex(), 2);
    EXPECT_EQ(combo.Text(), "three");
    EXPECT_TRUE(check.Checked());

    // The history of an input field: the newest first, no duplicates, a limited length.
    ComboBox history;
    history.SetItems({"a", "b", "c"});
    // "c" is already there and moves to the front: c, a, b. Adding "d" gives d, c, a, b, and the
    // limit of 3 drops "b". This box has no window at all, so the history works without one.
    history.AddToHistory("c", 3);
    history.AddToHistory("d", 3);
    EXPECT_EQ(history.Items(), (std::vector<std::string>{"d", "c", "a"}));
    EXPECT_EQ(history.Text(), "d");
}

TEST_F(FormGui, SpinEditStepsWithinItsRange)
{
    Form form;
    SpinEdit& spin = form.Add<SpinEdit>();
    spin.SetRange(0, 2);
    spin.SetIncrement(0.75);
    spin.SetDecimalPlaces(2);
    form.HandleNeeded();
    spin.Step(1);
    EXPECT_EQ(spin.Field().Text(), "0.75");
    // 0.75 plus three steps of 0.75 would be 3.0, which the range cuts to 2.
    spin.Step(3);
    EXPECT_DOUBLE_EQ(spin.Value(), 2.0);
    // Typed text is not held to the range when it is entered; reading the value brings -7 up to
    // the lower bound.
    spin.Field().SetText("-7");
    EXPECT_DOUBLE_EQ(spin.Value(), 0.0);
    // Without decimals the field shows 1.4 rounded to "1".
    spin.SetDecimalPlaces(0);
    spin.SetValue(1.4);
    EXPECT_EQ(spin.Field().Text(), "1");
}

// Keeps a form's session values in a map in place of a lasting store. The map is public so that a
// test can look at what was saved and plant values of its own.
class MemoryStorage : public SessionStorage
{
public:
    bool ReadInteger(const std::string& key, int& value) override
    {
        auto it = values.find(key);
        // A missing key is reported by the return value, and `value` is left as the caller set it.
        if (it == values.end())
            return false;
        value = it->second;
        return true;
    }
    void WriteInteger(const std::string& key, int value) override { values[key] = value; }
    std::map<std::string, int> values;
};

TEST_F(FormGui, SessionStorageKeepsBoundsAndBringsBackAnUnreachableWindow)
{
    // Declared outside the block, so it outlives both the form that saves into it and the one that
    // reads from it.
    MemoryStorage storage;
    {
        Form form;
        form.SetBounds(100, 120, 300, 200);
        form.SetSessionStorage(&storage);
        form.Show();
        // Saved while the form is still shown, so the values are those of a live window.
        form.SaveSession();
        form.Hide();
    }
    EXPECT_EQ(storage.values["Left"], 100);
    EXPECT_EQ(storage.values["Top"], 120);
    EXPECT_EQ(storage.values["Width"], 300);
    EXPECT_EQ(storage.values["Height"], 200);

    // Saved on a monitor that is gone, minimised: back on a monitor, in the normal state.
    storage.values["Left"] = 30000;
    // The size saved by the first form stays in the storage; only the position and the state are
    // replaced.
    storage.values["Top"] = 30000;
    storage.values["WindowState"] = static_cast<int>(WindowState::Minimized);
    Form restored;
    restored.SetSessionStorage(&storage);
    restored.RestoreSession();
    // Asked with the same unreachable point as was stored, so this is the monitor the form is
    // expected to land on.
    const Rect work = Screen::Instance().MonitorOfPoint({30000, 30000}).workArea;
    EXPECT_LE(restored.Left() + restored.Width(), work.right);
    EXPECT_LE(restored.Top() + restored.Height(), work.bottom);
    EXPECT_EQ(restored.GetWindowState(), WindowState::Normal);
    // The window is moved back into view and not shrunk.
    EXPECT_EQ(restored.Width(), 300);
}

TEST_F(FormGui, ClipboardTextRoundTrips)
{
    // Line ends and characters of two, three and four UTF-8 bytes. The last one needs a surrogate
    // pair in UTF-16, so the round trip also covers that conversion.
    const std::string text = "Caption\r\n-------\r\n\r\nK\xC3\xB6ln \xE2\x86\x92 \xF0\x9F\x93\x81";
    ASSERT_TRUE(SetClipboardText(text));
    EXPECT_TRUE(ClipboardHasText());
    EXPECT_EQ(ClipboardText(), text);
}

// A page taller than its box: the vertical bar takes its width from the children, not their right
// edge, and a box that scrolls only vertically shows no horizontal bar.
TEST_F(FormGui, AScrollBoxKeepsItsChildrenClearOfTheVerticalBar)
{
    Form form;
    form.SetClientSize(400, 300);
    ScrollBox& box = form.Add<ScrollBox>();
    box.SetAlign(Align::Client);
    box.SetHorizontalScrolling(false);
    Panel& page = box.Add<Panel>();
    page.SetAlign(Align::Top);
    // Three times the height of the client area, so the vertical bar has to appear.
    page.SetHeight(900);
    form.Show();
    form.RunLayout();
    RECT client{};
    ::GetClientRect(box.Handle(), &client);
    const LONG style = ::GetWindowLongW(box.Handle(), GWL_STYLE);
    EXPECT_TRUE(style & WS_VSCROLL);
    EXPECT_FALSE(style & WS_HSCROLL);
    // The client rectangle leaves out the bar, so a page exactly that wide ends where the bar
    // begins.
    EXPECT_EQ(page.Width(), client.right);
}

TEST_F(FormGui, SplitterDragResizesItsNeighbourAndScrollBoxShiftsItsChildren)
{
    Form form;
    form.SetClientSize(400, 300);
    Panel& left = form.Add<Panel>();
    left.SetAlign(Align::Left);
    left.SetWidth(100);
    Splitter& splitter = form.Add<Splitter>();
    splitter.SetLeft(100);
    ScrollBox& box = form.Add<ScrollBox>();
    box.SetAlign(Align::Client);
    Panel& tall = box.Add<Panel>();
    tall.SetBounds(0, 0, 50, 900);
    int moved = 0;
    splitter.onMoved = [&](Splitter&) { ++moved; };
    form.Show();
    form.RunLayout();
    // The mouse positions below depend on this: x = 102 has to fall on the splitter, which reaches
    // from 100 to 145 - 40 = 105.
    ASSERT_EQ(splitter.Left(), 100);
    // The splitter has no window: the form hands it the mouse over it.
    ASSERT_TRUE(splitter.DrawnByParent());
    ::SendMessageW(form.Handle(), WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(102, 50));
    ::SendMessageW(form.Handle(), WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(142, 50));
    ::SendMessageW(form.Handle(), WM_LBUTTONUP, 0, MAKELPARAM(142, 50));
    // The mouse went from 102 to 142, so the panel grows by 40, from 100 to 140. The splitter
    // follows to 140, and the box begins after its 5 pixels at 145.
    EXPECT_EQ(left.Width(), 140);
    EXPECT_EQ(splitter.Left(), 140);
    EXPECT_EQ(box.Left(), 145);
    // Reported once for the whole drag.
    EXPECT_EQ(moved, 1);

    box.ScrollTo({0, 200});
    RECT window{};
    ::GetWindowRect(tall.Handle(), &window);
    ::MapWindowPoints(HWND_DESKTOP, box.Handle(), reinterpret_cast<POINT*>(&window), 2);
    // The child's real window has moved: scrolled down by 200, its top lies 200 above the box's
    // client area.
    EXPECT_EQ(window.top, -200);
    // Past the end it stops at the last page.
    box.ScrollTo({0, 5000});
    ::GetWindowRect(tall.Handle(), &window);
    ::MapWindowPoints(HWND_DESKTOP, box.Handle(), reinterpret_cast<POINT*>(&window), 2);
    // 5000 is far past the 900 of the content. The offset is cut so that the child's lower edge
    // meets the lower edge of the box.
    EXPECT_EQ(window.bottom, box.ClientHeight());
    form.Hide();
}

TEST_F(FormGui, PageControlShowsOnlyTheActivePageInsideItsTabs)
{
    Form form;
    form.SetClientSize(300, 200);
    PageControl& pages = form.Add<PageControl>();
    pages.SetAlign(Align::Client);
    TabSheet& first = pages.AddPage("&First");
    TabSheet& second = pages.AddPage("&Second");
    int changes = 0;
    // Set after the pages were added, so only the switch below can count.
    pages.onChange = [&](PageControl&) { ++changes; };
    form.HandleNeeded();
    form.RunLayout();
    EXPECT_EQ(pages.ActivePage(), &first);
    EXPECT_TRUE(first.Visible());
    EXPECT_FALSE(second.Visible());
    // The area that is left inside the tabs. The active page has to fill it exactly, or it would
    // cover the tab row.
    const Rect inner = pages.LayoutClientRect();
    EXPECT_GT(inner.top, 0); // below the tab row
    EXPECT_EQ(first.GetBounds(), inner);
    pages.SetActivePageIndex(1);
    EXPECT_EQ(changes, 1);
    EXPECT_TRUE(second.Visible());
    EXPECT_FALSE(first.Visible());
    // The native tab control has its own idea of the selected tab, which has to follow the change
    // made in code.
    EXPECT_EQ(::SendMessageW(pages.Handle(), TCM_GETCURSEL, 0, 0), 1);
}

// The settings' default fonts are named "default": that is the message font, whose face the system's
// font links extend to the other scripts, and never a face of no font left to the mapper.
TEST_F(FormGui, TheDefaultFontNameIsTheMessageFont)
{
    NONCLIENTMETRICSW metrics{};
    // The system call needs the size of the structure filled in beforehand.
    metrics.cbSize = sizeof metrics;
    ASSERT_TRUE(::SystemParametersInfoW(SPI_GETNONCLIENTMETRICS, sizeof metrics, &metrics, 0));
    for (const char* name : {"default", "Default", ""})
    {
        // The name is matched whatever its case, and the made font is asked for its face, so the
        // test sees what Windows was really given.
        const Font font(name, 10);
        LOGFONTW made{};
        ASSERT_NE(::GetObjectW(font.Handle(96), sizeof made, &made), 0) << name;
        EXPECT_STREQ(made.lfFaceName, metrics.lfMessageFont.lfFaceName) << name;
    }
    LOGFONTW named{};
    // The counterpart: a real face name must pass through unchanged. The temporary Font lives
    // until the end of this statement, long enough for its handle to be read.
    ASSERT_NE(::GetObjectW(Font("Courier New", 10).Handle(96), sizeof named, &named), 0);
    EXPECT_STREQ(named.lfFaceName, L"Courier New");
}

TEST_F(FormGui, HintsShowAfterThePauseAndTellTheirLongPart)
{
    Form form;
    form.SetClientSize(200, 100);
    Button& button = form.Add<Button>();
    button.SetBounds(10, 10, 100, 30);
    // The bar divides the short part from the long one, and onHint is expected to get the long
    // one.
    button.SetHint("Copy|Copies the selected files to the other panel");
    std::vector<std::string> hints;
    Application& application = Application::Instance();
    application.onHint = [&](const std::string& hint) { hints.push_back(hint); };
    // Shortened so that the test need not wait long; it is set back to 500 below.
    application.hintPause = 50;
    form.Show();
    // The middle of the 100 by 30 button. The cursor itself is moved there, and the message posted
    // after it names the same point.
    const Point centre = button.ClientToScreen({50, 15});
    ::SetCursorPos(centre.x, centre.y);
    ::PostMessageW(button.Handle(), WM_MOUSEMOVE, 0, MAKELPARAM(50, 15));
    auto hintWindow = []
    {
        HWND window = ::FindWindowW(L"RavlenHint", nullptr);
        return window && ::IsWindowVisible(window);
    };
    // The outcome is kept and not asserted here: a failed ASSERT would leave the test before the
    // shared Application is restored, with onHint still referring to the local vector.
    const bool shown = PumpUntil(hintWindow);
    application.onHint = nullptr;
    application.hintPause = 500;
    ASSERT_FALSE(hints.empty());
    EXPECT_EQ(hints.front(), "Copies the selected files to the other panel");
    EXPECT_TRUE(shown);
    application.CancelHint();
    EXPECT_FALSE(hintWindow());
    form.Hide();
}

TEST_F(FormGui, FullScreenCoversTheMonitorAndComesBack)
{
    Form form;
    form.SetBounds(50, 60, 300, 200);
    Panel& panel = form.Add<Panel>();
    panel.SetAlign(Align::Client);
    int changes = 0;
    form.onWindowStateChange = [&](Form&) { ++changes; };
    form.Show();
    RECT before{};
    ::GetWindowRect(form.Handle(), &before);
    form.SetWindowState(WindowState::FullScreen);
    // Lets the messages that follow from the change be handled before anything is measured.
    Application::Instance().ProcessMessages();
    const MonitorInfo monitor = Screen::Instance().MonitorOfWindow(form.Handle());
    RECT full{};
    ::GetWindowRect(form.Handle(), &full);
    // The whole monitor and not just its work area, so the taskbar is covered too.
    EXPECT_EQ(Rect(full.left, full.top, full.right, full.bottom), monitor.bounds);
    EXPECT_EQ(form.GetWindowState(), WindowState::FullScreen);
    // The children follow the new client area.
    EXPECT_EQ(panel.Width(), monitor.bounds.Width());
    form.SetWindowState(WindowState::Normal);
    Application::Instance().ProcessMessages();
    RECT after{};
    ::GetWindowRect(form.Handle(), &after);
    EXPECT_EQ(Rect(after.left, after.top, after.right, after.bottom),
              Rect(before.left, before.top, before.right, before.bottom));
    // The bounds given at the start count the client area, so 300 is the width without the frame.
    EXPECT_EQ(form.ClientWidth(), 300);
    EXPECT_GE(changes, 2);
    form.Hide();
}

// The rightmost column that `text` inks when painted at the left of a bitmap far wider than it.
int RightmostInkColumn(const Font& font, int dpi, std::string_view text, unsigned format)
{
    // Text that reached the right edge would be cut off there and give too small a result, so the
    // bitmap has to stay wider than any text measured.
    constexpr int kWidth = 1200;
    constexpr int kHeight = 200;
    Bitmap bitmap;
    bitmap.SetSize(kWidth, kHeight);
    {
        // The canvas ends with this block, before the pixels are read back from the bitmap.
        Canvas canvas(bitmap.Dc(), dpi);
        canvas.SetFont(font);
        canvas.FillRect({0, 0, kWidth, kHeight}, kColorWhite);
        canvas.SetTextColor(kColorBlack);
        canvas.TextRect({0, 0, kWidth, kHeight}, text, format);
    }
    // Sampled from the far corner, which the text does not reach, so the comparison holds for the
    // colour the bitmap really stores.
    const COLORREF background = ::GetPixel(bitmap.Dc(), kWidth - 1, kHeight - 1);
    // Searches from the right, column by column, so the first pixel that differs gives the answer,
    // faint edge pixels included.
    for (int x = kWidth - 1; x >= 0; --x)
        for (int y = 0; y < kHeight; ++y)
            if (::GetPixel(bitmap.Dc(), x, y) != background)
                return x;
    // Nothing was painted at all.
    return -1;
}

// "f" and the like paint past their advance width: at the end of a line they were cut off by the
// width the label measured for itself (the delete question lost the end of its longest line).
TEST_F(FormGui, AutoSizedLabelIsAsWideAsTheTextItPaints)
{
    Form form;
    form.SetBounds(0, 0, 900, 200);
    Label& label = form.Add<Label>();
    label.SetAutoSize(true);
    for (const char* text :
         {"with every attachment and the comments of", "the comments of\r\n all departments.docx\"",
          "Delete 7 selected files/directories into trash can?\r\n\"Minutes of the planning meeting, the staff rota "
          "for the\r\n winter months and the budget for the next financial year, with the comments of\r\n all.docx\"",
          "staff\r\nrota f"})
    {
        label.SetCaption(text);
        // Painted with the label's own font and DPI, so the ink and the measured width belong to
        // the same glyphs.
        const int ink = RightmostInkColumn(label.GetFont(), label.Dpi(), text, TextExpandTabs);
        // Columns count from 0, so the width has to be greater than the last inked one: ink in
        // column 99 needs a width of 100.
        EXPECT_GT(label.MeasureContent(0).width, ink) << text;
        // The texts hold no "&", so they look the same with and without mnemonics, and both ways
        // of measuring have to leave room for the ink.
        label.SetShowAccelChar(false);
        EXPECT_GT(label.MeasureContent(0).width, ink) << text;
        label.SetShowAccelChar(true);
    }
    form.Show();
    ASSERT_TRUE(PumpUntil([&] { return label.Width() > 10; }));
    // The label still has the last caption of the loop. Here it is the width the layout really
    // gave it that counts, not the one it measured.
    EXPECT_GT(label.Width(), RightmostInkColumn(label.GetFont(), label.Dpi(), label.Caption(), TextExpandTabs));
    form.Hide();
}

// Stored colours name the form's background, which the system's own list lacks (it answers black).
TEST(CanvasColors, SystemColoursAndTheFormsBackgroundTurnIntoTheirValues)
{
    EXPECT_EQ(ColorToRgb(kColorForm), ::GetSysColor(COLOR_BTNFACE));
    EXPECT_EQ(ColorToRgb(kColorWindowText), ::GetSysColor(COLOR_WINDOWTEXT));
    // The default colour has no value of its own and is replaced by the second argument.
    EXPECT_EQ(ColorToRgb(kColorDefault, kColorHighlight), ::GetSysColor(COLOR_HIGHLIGHT));
    // A plain colour passes through unchanged, with its red, green and blue in the order that
    // Windows uses.
    EXPECT_EQ(ColorToRgb(Rgb(1, 2, 3)), RGB(1, 2, 3));
}

} // namespace
} // namespace framework
