// The path edit's own completion in a real window: keys typed into it list a directory once, the
// drop-down offers what matches, sizes itself to its items, and Up, Down and Escape work on it.
#include "controls/LUXPathEdit.h"
#include "foundation/TestFolder.h"
#include "platform/framework/GuiTestFixture.h"

#include <windows.h>

#include <gtest/gtest.h>

namespace controls
{
namespace
{

using framework::Form;

// Wine's SHAutoComplete answers S_FALSE, a success, without completing anything: the tests make the
// shell's completion fail, as it does where it cannot attach, so that the edit completes itself.
HRESULT NoShellCompletion(HWND, DWORD)
{
    return E_NOTIMPL;
}

class LUXPathEditGui : public framework::testing_support::GuiTestFixture
{
protected:
    void SetUp() override
    {
        framework::testing_support::GuiTestFixture::SetUp();
        TLUXPathEdit::SetAutoCompleteFunction(&NoShellCompletion);
        form.SetClientSize(400, 200);
        edit = &form.Add<TLUXPathEdit>();
        edit->SetBounds(10, 10, 380, 23);
        form.Show();
        edit->SetFocus();
        ASSERT_TRUE(PumpUntil([&] { return edit->Focused(); }));
        ASSERT_TRUE(edit->OwnCompletion());
    }
    void TearDown() override
    {
        TLUXPathEdit::SetAutoCompleteFunction(nullptr);
        framework::testing_support::GuiTestFixture::TearDown();
    }

    // The loop translates the key into its character, as for a real key; the release comes after it.
    void Key(WORD key)
    {
        ::PostMessageW(edit->Handle(), WM_KEYDOWN, key, 1);
        Drain();
        ::PostMessageW(edit->Handle(), WM_KEYUP, key, 0xC0000001);
        Drain();
    }
    void Drain()
    {
        MSG message;
        PumpUntil([&] { return !::PeekMessageW(&message, edit->Handle(), WM_KEYFIRST, WM_KEYLAST, PM_NOREMOVE); });
        framework::Application::Instance().ProcessMessages();
    }
    // Puts `start` into the edit with its caret at the end, then types `typed` (small letters and
    // digits) key by key.
    void Type(const std::string& start, const std::string& typed)
    {
        edit->SetText(start);
        edit->SetSelection(static_cast<int>(testing_support::Wide(start).size()), 0);
        for (char c : typed)
            Key(static_cast<WORD>(::VkKeyScanW(static_cast<wchar_t>(c)) & 0xFF));
    }
    int DropDownHeight() const
    {
        RECT r{};
        ::GetWindowRect(edit->DropDownHandle(), &r);
        return r.bottom - r.top;
    }
    int ItemHeight() { return static_cast<int>(edit->ListBox().Perform(LB_GETITEMHEIGHT, 0, 0)); }

    Form form;
    TLUXPathEdit* edit = nullptr;
    testing_support::TestFolder folder;
};

void MakeFolder(const std::string& path, bool hidden = false)
{
    ASSERT_TRUE(::CreateDirectoryW(testing_support::Wide(path).c_str(), nullptr));
    if (hidden)
        ::SetFileAttributesW(testing_support::Wide(path).c_str(), FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_DIRECTORY);
}

TEST_F(LUXPathEditGui, ThreeLettersAfterTheRootListItOnceAndOfferItsEntriesInAnyCase)
{
    Type("C:\\", "pro");
    ASSERT_TRUE(edit->DropDownShown()) << edit->Text() << " " << edit->ListingCount() << " "
                                       << edit->ListBox().Items().size();
    EXPECT_EQ(edit->ListingCount(), 1);
    const std::vector<std::string> items = edit->ListBox().Items();
    EXPECT_NE(std::find(items.begin(), items.end(), "C:\\Program Files"), items.end());
    for (const std::string& item : items)
        EXPECT_EQ(::CompareStringOrdinal(testing_support::Wide(item.substr(0, 6)).c_str(), 6, L"C:\\pro", 6, TRUE),
                  CSTR_EQUAL)
            << item;
    Type(edit->Text(), "g");
    EXPECT_EQ(edit->ListingCount(), 1);
    EXPECT_TRUE(edit->DropDownShown());
    // The edit kept the focus and the form the activation.
    EXPECT_TRUE(edit->Focused());
    EXPECT_EQ(::GetActiveWindow(), form.Handle());
}

TEST_F(LUXPathEditGui, FoldersOnlyAndHiddenEntriesFollowTheObjectTypes)
{
    MakeFolder(folder / "alpha");
    MakeFolder(folder / "ahidden", true);
    testing_support::WriteFileBytes(folder / "afile.txt", "x");
    edit->SetObjectTypes(otFolders);
    Type(folder.Path(), "a");
    EXPECT_EQ(edit->ListBox().Items(), (std::vector<std::string>{folder / "alpha"}));
    // One item: as high as the edit.
    EXPECT_EQ(DropDownHeight(), edit->Height());

    edit->SetObjectTypes(otFolders | otNonFolders | otHidden);
    edit->SetVisible(false); // forgets the listed directory
    edit->SetVisible(true);
    edit->SetFocus();
    ASSERT_TRUE(PumpUntil([&] { return edit->Focused(); }));
    Type(folder.Path(), "a");
    EXPECT_EQ(edit->ListBox().Items(),
              (std::vector<std::string>{folder / "ahidden", folder / "alpha", folder / "afile.txt"}));
}

TEST_F(LUXPathEditGui, EscapeOrMovingTheFormHidesTheDropDownAndASecondEscapeReachesTheOwner)
{
    MakeFolder(folder / "one");
    int escapes = 0;
    edit->OnKeyESCAPE = [&](framework::Control&) { ++escapes; };
    Type(folder.Path(), "o");
    ASSERT_TRUE(edit->DropDownShown());
    Key(VK_ESCAPE);
    EXPECT_FALSE(edit->DropDownShown());
    EXPECT_EQ(escapes, 0);
    Key(VK_ESCAPE);
    EXPECT_EQ(escapes, 1);

    // Moving the form takes the list away too.
    Type(folder.Path(), "o");
    ASSERT_TRUE(edit->DropDownShown());
    ::SetWindowPos(form.Handle(), nullptr, 40, 40, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    EXPECT_FALSE(edit->DropDownShown());
    EXPECT_TRUE(edit->Focused());
}

TEST_F(LUXPathEditGui, TheDropDownGrowsWithItsItemsAndDownFromTheLastLeavesTheDirectory)
{
    for (int i = 0; i < 3; ++i)
        MakeFolder(folder / ("b" + std::to_string(i)));
    for (int i = 0; i < 10; ++i)
        MakeFolder(folder / ("c" + std::to_string(i)));
    Type(folder.Path(), "b");
    ASSERT_EQ(edit->ListBox().Items().size(), 3u);
    EXPECT_EQ(DropDownHeight(), 4 * ItemHeight());

    Key(VK_DOWN);
    EXPECT_EQ(edit->Text(), folder / "b0");
    EXPECT_EQ(edit->SelStart(), static_cast<int>(testing_support::Wide(folder / "b").size()));
    Key(VK_DOWN);
    Key(VK_DOWN);
    EXPECT_EQ(edit->Text(), folder / "b2");
    Key(VK_DOWN);
    EXPECT_EQ(edit->ListBox().ItemIndex(), -1);
    EXPECT_EQ(edit->Text(), folder.Path());
    Key(VK_UP);
    EXPECT_EQ(edit->Text(), folder / "b2");

    Type(folder.Path(), "c");
    ASSERT_EQ(edit->ListBox().Items().size(), 10u);
    EXPECT_EQ(DropDownHeight(), 11 * ItemHeight());
    EXPECT_EQ(edit->ListingCount(), 1);
    // A text without a backslash never shows it.
    Type("", "c");
    EXPECT_FALSE(edit->DropDownShown());
}

} // namespace
} // namespace controls
