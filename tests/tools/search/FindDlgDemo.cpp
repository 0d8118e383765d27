// Shows the find-files window for the screenshots (find-files-screenshots): "--mode=0" the Standard
// page with two start folders, masks and a text in two encodings, "--mode=1" the Advanced page with
// dates, sizes, an attribute pattern and duplicates, "--mode=2" the attribute editor, "--mode=3" the
// Results page after a search of a folder of its own, "--mode=4" the "Load/Save" page with three
// templates, the second selected.
#include "platform/framework/Application.h"
#include "platform/framework/DemoSupport.h"
#include "platform/framework/Wide.h"
#include "tools/search/FindDlg.h"
#include "tools/search/SearchTemplate.h"

#include <windows.h>

#include <memory>

int wmain(int argc, wchar_t** argv)
{
    framework::Application& application = framework::Application::Instance();
    application.Initialize();
    application.SetTitle("Ravlen");
    framework::demo::CloseAfterOption(application, argc, argv);
    const int mode = framework::demo::Option(argc, argv, L"mode", 0);

    std::unique_ptr<framework::Form> form;
    if (mode == 4)
    {
        const auto add = [](const char* name, const char* masks, const char* startPath)
        {
            auto made = std::make_unique<search::TSearchTemplate>();
            made->SetTemplateName(name);
            search::TSearchTemplateRec record;
            record.FilesMasks = masks;
            record.StartPath = startPath;
            made->SetSearchRecord(record);
            search::SearchTemplates().Add(std::move(made));
        };
        add("Sources", "*.cpp;*.h", "");
        add("Photos of 2024", "*.jpg;*.png;*.heic", "D:\\Pictures\\2024");
        add("Office documents", "*.docx;*.xlsx;*.odt", "");
        auto window = std::make_unique<search::TfrmFindDlg>();
        window->Show();
        window->pgcSearch->SetActivePageIndex(search::fpLoadSave);
        window->lbSearchTemplates->SetItemIndex(1);
        window->lbSearchTemplatesSelectionChange();
        form = std::move(window);
    }
    else if (mode == 3)
    {
        wchar_t temp[MAX_PATH + 1] = {};
        ::GetTempPathW(MAX_PATH + 1, temp);
        const std::wstring folder = std::wstring(temp) + L"find-files-demo\\";
        ::CreateDirectoryW(folder.c_str(), nullptr);
        ::CreateDirectoryW((folder + L"notes").c_str(), nullptr);
        for (const wchar_t* name : {L"report-2024.txt", L"readme.txt", L"notes\\meeting.txt", L"notes\\ideas.txt",
                                    L"notes\\todo.txt", L"photo.jpg", L"budget.xlsx"})
        {
            const HANDLE file = ::CreateFileW((folder + name).c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                                              FILE_ATTRIBUTE_NORMAL, nullptr);
            ::CloseHandle(file);
        }
        auto window = std::make_unique<search::TfrmFindDlg>();
        window->Show();
        window->cmbFindPathStart->SetText(framework::Narrow(folder));
        window->cmbFindFileMask->SetText("*.txt");
        window->Pull();
        window->cm_Start();
        form = std::move(window);
    }
    else if (mode == 2)
    {
        auto editor = std::make_unique<search::TfrmAttributesEdit>();
        editor->Reset();
        editor->cbDirectory->SetState(framework::CheckState::Unchecked);
        editor->cbArchive->SetState(framework::CheckState::Checked);
        editor->cbHidden->SetState(framework::CheckState::Unchecked);
        editor->Show();
        form = std::move(editor);
    }
    else
    {
        auto window = std::make_unique<search::TfrmFindDlg>();
        search::TSearchTemplateRec record;
        record.StartPath = "C:\\Projects;D:\\Archive\\2024";
        record.ExcludeDirectories = ".git;node_modules";
        record.FilesMasks = "*.cpp;*.h;*.txt";
        record.ExcludeFiles = "*.bak";
        record.SearchDepth = -1;
        record.IsPartialNameSearch = true;
        record.TextEncoding = "Default";
        if (mode == 0)
        {
            record.IsFindText = true;
            record.FindText = "TODO";
            record.TextEncoding = "UTF-8|UTF-16LE";
        }
        else
        {
            record.IsDateFrom = true;
            record.DateTimeFrom = rtl::EncodeDate(2024, 1, 15);
            record.IsDateTo = true;
            record.IsTimeTo = true;
            record.DateTimeTo = rtl::EncodeDate(2024, 6, 30) + rtl::EncodeTime(18, 0, 0, 0);
            record.NotOlderThan = 1;
            record.NotOlderThanUnit = 3;
            record.IsFileSizeFrom = true;
            record.FileSizeFrom = 4;
            record.IsFileSizeTo = true;
            record.FileSizeTo = 512;
            record.FileSizeUnit = 1;
            record.AttributesPattern = "d-a+h-";
            record.Duplicates = true;
            record.DuplicateName = true;
            record.DuplicateSize = true;
            record.DuplicateHash = true;
        }
        window->Show();
        window->LoadSearchRecord(record);
        form = std::move(window);
    }
    while (!application.Terminated())
        application.HandleMessage();
    return 0;
}
