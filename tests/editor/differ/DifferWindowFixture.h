// The differ window tests' fixture: a temporary folder for the files compared, the open windows
// found and discarded, and the message boxes answered by their texts.
#pragma once

#include "UniqueTempName.h"
#include "controls/DialogScript.h"
#include "editor/differ/DifferWindow.h"
#include "platform/framework/Application.h"
#include "platform/framework/GuiTestFixture.h"

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace editor::differ::testing_support
{

using controls::testing_support::DialogScript;
using controls::testing_support::FindButton;
using controls::testing_support::OpenForm;
using controls::testing_support::PostClick;

class DifferWindowFixture : public framework::testing_support::GuiTestFixture
{
protected:
    void SetUp() override
    {
        GuiTestFixture::SetUp();
        controls::InstallDialogs();
        m_folder = std::filesystem::temp_directory_path() / ::testing_support::UniqueTempName("differ-window-");
        std::filesystem::create_directories(m_folder);
    }
    void TearDown() override
    {
        for (TfrmDiffer* window : Windows())
            window->Discard();
        Settle();
        std::error_code error;
        std::filesystem::remove_all(m_folder, error);
        GuiTestFixture::TearDown();
    }
    std::string Write(const std::string& name, const std::string& bytes)
    {
        const std::filesystem::path path = m_folder / name;
        std::ofstream(path, std::ios::binary).write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        return path.string();
    }
    static std::vector<TfrmDiffer*> Windows()
    {
        std::vector<TfrmDiffer*> windows;
        for (framework::Form* form : framework::Screen::Instance().Forms())
            if (auto* window = dynamic_cast<TfrmDiffer*>(form))
                windows.push_back(window);
        return windows;
    }
    static TfrmDiffer* ShownWindow()
    {
        for (TfrmDiffer* window : Windows())
            if (window->Visible())
                return window;
        return nullptr;
    }
    // A shown window compared without the first-show messages.
    TfrmDiffer& Opened(const std::string& left, const std::string& right)
    {
        TfrmDiffer& window = framework::Application::Instance().Make<TfrmDiffer>();
        window.Show();
        window.OpenFileLeft(left);
        window.OpenFileRight(right);
        return window;
    }
    // Answers the next box whose text is `message` with the button captioned `button`.
    static DialogScript& Answer(DialogScript& script, const std::string& message, const std::string& button)
    {
        return script.OnBox(message, [button](controls::TfrmMsg& box) { PostClick(*FindButton(box, button)); });
    }

    // Closes the next message box, whatever it says, with its first button; its text goes to `text`.
    static DialogScript& Dismiss(DialogScript& script, std::string& text)
    {
        return script.Then(
            [&text]
            {
                controls::TfrmMsg* box = OpenForm<controls::TfrmMsg>();
                if (!box)
                    return false;
                text = box->lblMsg->Caption();
                PostClick(*box->buttons.front());
                return true;
            });
    }

    std::filesystem::path m_folder;
};

} // namespace editor::differ::testing_support
