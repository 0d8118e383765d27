// The file operations page in the real window: the buffer sizes as the user types them, the
// confirmation bits, and the recycle-bin box asking the hot-keys page to pair the delete keys only
// when the user toggles it.
#include "options/OptionsWindowFixture.h"
#include "options/pages/OptionsFileOperations.h"

#include <windows.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace options
{
namespace
{

using namespace framework;
using namespace testing_support;

// Stands in for the hot-keys page under its class name, recording what it was asked.
class TFakeHotkeysPage final
    : public TOptionsEditor
    , public IDeleteHotkeysPairing
{
public:
    static const TOptionsEditorClass kClass;
    TFakeHotkeysPage()
        : TOptionsEditor(kClass)
    {
    }
    void AddDeleteWithShiftHotkey(bool useTrash) override { s_calls.push_back(useTrash); }

    static inline std::vector<bool> s_calls;
};

const foundation::ResourceString rsFakeHotkeysTitle{"test.rsfakehotkeys", "Fake hot keys"};
const TOptionsEditorClass TFakeHotkeysPage::kClass{kHotkeysPageClassName,      &rsFakeHotkeysTitle, {}, 5, false, {},
                                                   &MakePage<TFakeHotkeysPage>};

class OptionsFileOperationsGui : public OptionsWindowFixture
{
protected:
    TfrmOptionsFileOperations& OpenPage(TfrmOptions*& window)
    {
        mainwindow::TfrmMain& main = StartMainWindow();
        window = &RunOptionsCommand(main, {"TfrmOptionsFileOperations"});
        return PageOf<TfrmOptionsFileOperations>(*window);
    }

    static void TypeInto(Edit& edit, const std::wstring& text)
    {
        Click(edit);
        Settle();
        edit.SelectAll();
        TypeText(text);
        ASSERT_TRUE(Reaches([&] { return edit.Text() == std::string(text.begin(), text.end()); }));
    }

    void ClickOk(TfrmOptions& window)
    {
        Click(*window.btnOK);
        ASSERT_TRUE(Reaches([] { return GetOptionsForm() == nullptr; }));
        Settle();
    }
};

TEST_F(OptionsFileOperationsGui, BufferSizesShowKilobytesAndKeepTheValueForTextsThatAreNoFittingNumber)
{
    struct Case
    {
        std::wstring typed;
        int32_t stored;
    };
    const Case cases[] = {{L"1024", 1048576}, {L"abc", 524288}, {L"0", 524288}, {L"3000000", 524288}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(std::string(c.typed.begin(), c.typed.end()));
        {
            config::TConfigChain& first = StartConfiguration();
            first.settings.fileOperationsBufferSize = 524288;
            first.SaveConfiguration();
        }
        StartConfiguration();
        TfrmOptions* window = nullptr;
        TfrmOptionsFileOperations& page = OpenPage(window);
        EXPECT_EQ(page.edtBufferSize->Text(), "512");
        EXPECT_EQ(page.edtHashBufferSize->Text(), "8192");
        TypeInto(*page.edtBufferSize, c.typed);
        ClickOk(*window);
        EXPECT_EQ(StartConfiguration().settings.fileOperationsBufferSize, c.stored);
        m_window.reset();
        Settle();
    }
}

TEST_F(OptionsFileOperationsGui, ConfirmationsAreRebuiltFromTheCheckedBoxes)
{
    StartConfiguration().SaveConfiguration();
    StartConfiguration();
    TfrmOptions* window = nullptr;
    TfrmOptionsFileOperations& page = OpenPage(window);
    EXPECT_TRUE(page.cbDeleteToTrashConfirmation->Checked());
    EXPECT_FALSE(page.cbTestArchiveConfirmation->Checked());
    for (CheckBox* box : {page.cbCopyConfirmation, page.cbMoveConfirmation, page.cbDeleteConfirmation,
                          page.cbDeleteToTrashConfirmation, page.cbTestArchiveConfirmation})
    {
        Click(*box);
        Settle();
    }
    ClickOk(*window);
    EXPECT_EQ(StartConfiguration().settings.fileOperationsConfirmations, 32);
}

TEST_F(OptionsFileOperationsGui, TheRecycleBinBoxPairsTheDeleteKeysOnlyWhenTheUserTogglesIt)
{
    TOptionsEditorClassList& list = OptionsEditorClassList();
    list.Add(TFakeHotkeysPage::kClass);
    TFakeHotkeysPage::s_calls.clear();
    StartConfiguration();
    TfrmOptions* window = nullptr;
    TfrmOptionsFileOperations& page = OpenPage(window);
    EXPECT_TRUE(TFakeHotkeysPage::s_calls.empty()) << "loading the page pairs nothing";
    Click(*page.cbDeleteToTrash);
    ASSERT_TRUE(Reaches([] { return TFakeHotkeysPage::s_calls.size() == 1; }));
    Click(*page.cbDeleteToTrash);
    ASSERT_TRUE(Reaches([] { return TFakeHotkeysPage::s_calls.size() == 2; }));
    EXPECT_EQ(TFakeHotkeysPage::s_calls, (std::vector<bool>{false, true}));
    window->ReloadPages();
    EXPECT_EQ(TFakeHotkeysPage::s_calls.size(), 2u) << "reloading pairs nothing";
    Application::Instance().DestroyComponent(*window);
    Settle();
    list.Delete(list.Count() - 1);
}

} // namespace
} // namespace options
