// The fixture of the options window's tests: a real main window, a configuration folder the program
// wrote and a language folder, the window's environment over them, and the clicks, keys and looks at
// the tree that the tests share.
#pragma once

#include "config/ConfigChain.h"
#include "config/ConfigFiles.h"
#include "config/ConfigPaths.h"
#include "config/GlobalSettings.h"
#include "controls/DialogScript.h"
#include "controls/MsgForm.h"
#include "foundation/TestFolder.h"
#include "main/window/MainWindowGuiFixture.h"
#include "options/OptionsWindow.h"
#include "options/pages/OptionsConfiguration.h"
#include "platform/framework/Application.h"

#include <windows.h>

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace options::testing_support
{

using namespace framework;

// Mouse and keys as the system delivers them.
inline void ClickAt(Control& control, Point point)
{
    // Where the control is on the screen, which is what the user aims at (a graphic one through its parent).
    const Point screen = control.ClientToScreen(point);
    ::SetCursorPos(screen.x, screen.y);
    INPUT inputs[2] = {};
    inputs[0].type = inputs[1].type = INPUT_MOUSE;
    inputs[0].mi.dwFlags = MOUSEEVENTF_LEFTDOWN;
    inputs[1].mi.dwFlags = MOUSEEVENTF_LEFTUP;
    ::SendInput(2, inputs, sizeof(INPUT));
}

inline void Click(Control& control)
{
    // A control below the fold of the page box is scrolled up first, as the user would.
    for (Control* parent = control.Parent(); parent; parent = parent->Parent())
        if (auto* box = dynamic_cast<ScrollBox*>(parent))
        {
            const Point top = box->ScreenToClient(control.ClientToScreen({0, 0}));
            if (top.y + control.Height() > box->ClientHeight() || top.y < 0)
            {
                box->ScrollTo({0, std::max(0, box->ChildOffset().y + top.y - 10)});
                for (int i = 0; i < 20; ++i)
                    Application::Instance().ProcessMessages();
            }
        }
    RECT client{};
    ::GetClientRect(control.Handle(), &client);
    ClickAt(control, {client.right / 2, client.bottom / 2});
}

inline void TypeText(const std::wstring& text)
{
    for (const wchar_t character : text)
    {
        INPUT inputs[2] = {};
        inputs[0].type = inputs[1].type = INPUT_KEYBOARD;
        inputs[0].ki.wScan = inputs[1].ki.wScan = character;
        inputs[0].ki.dwFlags = KEYEVENTF_UNICODE;
        inputs[1].ki.dwFlags = KEYEVENTF_UNICODE | KEYEVENTF_KEYUP;
        ::SendInput(2, inputs, sizeof(INPUT));
    }
}

// Every file of the folder and below it, by its path inside the folder.
inline std::map<std::string, std::string> FolderFiles(const std::string& folder, const std::string& prefix = {})
{
    std::map<std::string, std::string> files;
    for (const std::string& name : ::testing_support::ListFolder(folder))
    {
        const std::string path = folder + name;
        if (::GetFileAttributesW(::testing_support::Wide(path).c_str()) & FILE_ATTRIBUTE_DIRECTORY)
            files.merge(FolderFiles(path + "\\", prefix + name + "\\"));
        else
            files[prefix + name] = ::testing_support::ReadFileBytes(path);
    }
    return files;
}

// Answers the message boxes whose text `match` takes with `button`, from a timer, which every message
// loop serves, the boxes' own included; counts the boxes it answered.
class BoxAnswerer
{
public:
    BoxAnswerer(std::function<bool(const std::string&)> match, filesources::TMyMsgButton button)
    {
        s_match = std::move(match);
        s_button = button;
        s_answered = 0;
        m_timer = ::SetTimer(nullptr, 0, 50,
                             [](HWND, UINT, UINT_PTR, DWORD)
                             {
                                 if (auto* box = controls::testing_support::OpenForm<controls::TfrmMsg>(
                                         [](controls::TfrmMsg& form) { return s_match(form.lblMsg->Caption()); });
                                     box && box->Tag() == 0)
                                 {
                                     box->SetTag(1);
                                     ++s_answered;
                                     controls::testing_support::PostClick(
                                         *controls::testing_support::ButtonOf(*box, s_button));
                                 }
                             });
    }
    ~BoxAnswerer() { ::KillTimer(nullptr, m_timer); }
    int Answered() const noexcept { return s_answered; }

private:
    static inline std::function<bool(const std::string&)> s_match;
    static inline filesources::TMyMsgButton s_button = filesources::msmbOK;
    static inline int s_answered = 0;
    UINT_PTR m_timer = 0;
};

class OptionsWindowFixture : public mainwindow::testing_support::MainWindowGuiFixture
{
protected:
    void SetUp() override
    {
        MainWindowGuiFixture::SetUp();
        m_saved = {config::ConfigDir, config::LanguageDir, config::CmdLineConfigDir, config::EarlyConfigFileName};
        m_savedSplash = config::gSplashForm;
        config::ConfigDir = ConfigFolder();
        config::LanguageDir = m_root / "language\\";
        config::CmdLineConfigDir.clear();
        config::EarlyConfigFileName = m_root / "early.ini";
        ::CreateDirectoryW(::testing_support::Wide(config::LanguageDir).c_str(), nullptr);
        m_location = {m_root / "app\\settings\\", ConfigFolder(), "", m_root / "app\\"};
        // A question at start (values the reader could not use) is answered Continue, as a user would,
        // unless a test closes it (m_configAnswer -1).
        config::SetConfigDialogServices(
            {[this](const std::string&, const std::string& text, const std::vector<std::string>&, int, int)
             {
                 m_configQuestions.push_back(text);
                 return m_configAnswer;
             },
             [this](const std::string& text) { m_configErrors.push_back(text); }});
        ResetLastOptionsEditorClass();
        ReloadOptionsCatalogue();
        UnlockConfigurationSaveForTests();
    }
    void TearDown() override
    {
        if (TfrmOptions* window = GetOptionsForm())
            Application::Instance().DestroyComponent(*window);
        Settle();
        SetOptionsEnvironment({});
        m_chain.reset();
        config::SetConfigDialogServices({});
        config::ConfigDir = m_saved[0];
        config::LanguageDir = m_saved[1];
        config::CmdLineConfigDir = m_saved[2];
        config::EarlyConfigFileName = m_saved[3];
        config::gSplashForm = m_savedSplash;
        UnlockConfigurationSaveForTests();
        MainWindowGuiFixture::TearDown();
    }

    std::string ConfigFolder() const { return m_root / "user\\"; }

    // The configuration the program reads from the folder (writing it first when it is empty), and
    // the options window's environment over it and over the main window.
    config::TConfigChain& StartConfiguration(config::ConfigChainHooks hooks = {})
    {
        m_chain.reset();
        m_chain = std::make_unique<config::TConfigChain>(config::SystemConfigFiles(), m_location, std::move(hooks));
        EXPECT_TRUE(m_chain->InitConfiguration());
        TOptionsEnvironment environment;
        environment.configuration = m_chain.get();
        environment.updateMainWindowView = [this] { ++m_viewUpdates; };
        environment.editFile = [this](const std::string& fileName) { m_edited.push_back(fileName); };
        SetOptionsEnvironment(std::move(environment));
        return *m_chain;
    }

    mainwindow::TfrmMain& StartMainWindow()
    {
        mainwindow::TfrmMain& window = MakeWindow();
        // A new window from a command must come to the front as the user's would.
        ::SetForegroundWindow(window.Handle());
        return window;
    }

    // The main window's command, as a key, button or menu item runs it.
    TfrmOptions& RunOptionsCommand(mainwindow::TfrmMain& window, const std::vector<std::string>& params)
    {
        window.CommandTable().ExecuteCommand("cm_Options", params);
        EXPECT_TRUE(Reaches([] { return GetOptionsForm() && ::IsWindowVisible(GetOptionsForm()->Handle()); }));
        Settle();
        return *GetOptionsForm();
    }

    static std::string CurrentClass(const TfrmOptions& window)
    {
        for (const auto& view : window.Views())
            if (view->treeNode == window.tvTreeView->Selected())
                return std::string(view->editorClass->name);
        return {};
    }

    static TOptionsEditorView& ViewOf(const TfrmOptions& window, std::string_view className)
    {
        for (const auto& view : window.Views())
            if (view->editorClass->name == className)
                return *view;
        throw std::logic_error("no view of " + std::string(className));
    }

    template <class Page> static Page& PageOf(TfrmOptions& window)
    {
        TOptionsEditor* page = window.FindEditor(Page::kClass);
        EXPECT_NE(page, nullptr);
        return dynamic_cast<Page&>(*page);
    }

    // The titles of the nodes that have rows, top to bottom.
    static std::vector<std::string> ShownTitles(const TfrmOptions& window)
    {
        std::vector<std::string> titles;
        for (const TreeRow& row : window.tvTreeView->Items().Rows())
            titles.push_back(row.node->Text());
        return titles;
    }

    // Clicks the row of the page in the tree.
    static void ClickPage(TfrmOptions& window, std::string_view className)
    {
        TreeNode& node = *ViewOf(window, className).treeNode;
        window.tvTreeView->MakeVisible(node);
        const Rect row = window.tvTreeView->TextRect(node);
        ClickAt(*window.tvTreeView, {row.left + 4, (row.top + row.bottom) / 2});
    }

    ::testing_support::TestFolder m_root;
    config::ConfigLocation m_location;
    std::unique_ptr<config::TConfigChain> m_chain;
    std::vector<std::string> m_configErrors;
    std::vector<std::string> m_configQuestions;
    int m_configAnswer = 0;
    std::vector<std::string> m_edited;
    int m_viewUpdates = 0;
    std::vector<std::string> m_saved;
    bool m_savedSplash = true;
};

} // namespace options::testing_support
