// clang-format off
// First: the fixture's headers name a member that windows.h renames.
#include "fileviews/LocalViewGuiFixture.h"
// clang-format on

#include "filesources/FileProperty.h"
#include "filesources/SearchResultFileSource.h"
#include "fileviews/ColumnsFileView.h"
#include "platform/framework/Form.h"
#include "tools/search/FindDlg.h"

#include <windows.h>

#include <gtest/gtest.h>

#include <algorithm>

namespace search
{
namespace
{

class SelectDuplicatesGuiTest : public fileviewstest::TLocalViewGuiFixture
{
protected:
    SelectDuplicatesGuiTest()
        : TLocalViewGuiFixture("select-duplicates")
    {
    }

    // Three groups fed as a duplicate search is: each file with its group and a year of its own.
    fileviews::TFileView& FeedView()
    {
        // The years differ within each group, so "Newest" and "Oldest" have one answer each:
        // g1-new (2005), g2-b (2004) and g3-y (2006) are newest, while g1-old (2001), g2-a (2002)
        // and g3-x (2000) are oldest.
        const struct
        {
            const char* name;
            int group;
            WORD year;
        } files[] = {{"g1-old.txt", 1, 2001}, {"g1-new.txt", 1, 2005}, {"g1-mid.txt", 1, 2003}, {"g2-a.txt", 2, 2002},
                     {"g2-b.txt", 2, 2004},   {"g3-x.txt", 3, 2000},   {"g3-y.txt", 3, 2006}};
        auto tree = std::make_unique<filesources::TFileTreeNode>();
        for (const auto& file : files)
        {
            const std::string path = m_root + file.name;
            // The file stays empty. All seven therefore have the same size, and only the dates can
            // tell the files of a group apart.
            const HANDLE handle = ::CreateFileA(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
            // SYSTEMTIME goes year, month, day of week, day: this is 15 June at 12:00. The 0 for
            // the day of week does no harm, as the conversion ignores that field.
            SYSTEMTIME time{file.year, 6, 0, 15, 12, 0, 0, 0};
            FILETIME written{};
            ::SystemTimeToFileTime(&time, &written);
            ::SetFileTime(handle, nullptr, nullptr, &written);
            ::CloseHandle(handle);
            // The file is read back after its time is set and the handle closed, so the entry
            // carries the year from the table.
            std::unique_ptr<filesources::TFile> made = filesources::TFileSystemFileSource::CreateFileFromDisk(path);
            // The group travels as an int64 in a variant property, found by this name. Without it
            // the dialog could not tell which files belong together.
            auto group = filesources::TFileVariantProperty::CreateWithName(kDuplicatePropertyName);
            group->SetValue(filesources::TVariant(int64_t{file.group}));
            made->SetProperty(filesources::fpVariant, std::move(group));
            tree->AddSubNode(std::move(made));
        }
        rtl::RefPtr<filesources::TSearchResultFileSource> source(new filesources::TSearchResultFileSource());
        source->AddList(tree, filesources::TFileSystemFileSource::GetSharedInstance());
        m_form.SetClientSize(500, 300);
        m_form.Show();
        fileviews::TColumnsFileView& view =
            fileviews::CreateColumnsFileView(m_form, source, source->GetRootDir({}), {fileviews::vfNoWatch});
        view.SetAlign(framework::Align::Client);
        view.UpdateView();
        // The list fills while messages are pumped, so both conditions are awaited: seven files
        // present and loading over. A selection made earlier could miss files.
        EXPECT_TRUE(PumpUntil([&view] { return view.Files().Count() >= 7 && !view.IsLoadingFileList(); }));
        return view;
    }

    // The names come back sorted, so the expected lists do not depend on the order of the rows. No
    // selection at all gives an empty list.
    static std::vector<std::string> Selected(const fileviews::TFileView& view)
    {
        std::vector<std::string> names;
        if (std::unique_ptr<filesources::TFiles> files = view.CloneSelectedFiles())
            for (const filesources::TFile* file : *files)
                names.push_back(file->GetName());
        std::sort(names.begin(), names.end());
        return names;
    }

    // The view is created in this form. As a member it outlives the reference that FeedView
    // returns to the test.
    framework::Form m_form;
};

TEST_F(SelectDuplicatesGuiTest, EachFullySelectedGroupKeepsOneFileByTheMethod)
{
    fileviews::TFileView& view = FeedView();
    TfrmSelectDuplicates dialog(view);
    EXPECT_EQ(dialog.cmbIncludeMask->Text(), "*");
    EXPECT_TRUE(dialog.chkLeaveUnselected->Checked());
    EXPECT_EQ(dialog.cmbFirstMethod->Text(), "Newest");
    EXPECT_EQ(dialog.cmbSecondMethod->Text(), "Largest");
    dialog.SelectDuplicates();
    // Seven files, less the newest of each group (2005, 2004 and 2006), leave these four selected.
    EXPECT_EQ(Selected(view), (std::vector<std::string>{"g1-mid.txt", "g1-old.txt", "g2-a.txt", "g3-x.txt"}));

    dialog.cmbFirstMethod->SetItemIndex(dmOldest);
    // The handler is called directly, as a user's choice in the combo would, before the dialog is
    // run again.
    dialog.cmbFirstMethodChange();
    dialog.SelectDuplicates();
    // Now 2001, 2002 and 2000 are the ones left unselected. The files picked by the previous run
    // do not linger in the result.
    EXPECT_EQ(Selected(view), (std::vector<std::string>{"g1-mid.txt", "g1-new.txt", "g2-b.txt", "g3-y.txt"}));

    // A group with a file already unselected (the remove mask) is left as it is.
    dialog.cmbFirstMethod->SetItemIndex(dmNewest);
    dialog.cmbExcludeMask->SetText("g2-b.txt");
    dialog.SelectDuplicates();
    // The mask already took g2-b out, so group 2 is not fully selected. Had the method run on it
    // anyway, g2-a, the only one left, would have been unselected too.
    EXPECT_EQ(Selected(view), (std::vector<std::string>{"g1-mid.txt", "g1-old.txt", "g2-a.txt", "g3-x.txt"}));

    // "Last in group" disables the second method and keeps one file a group.
    dialog.cmbExcludeMask->SetText("");
    dialog.cmbFirstMethod->SetItemIndex(dmLastInGroup);
    dialog.cmbFirstMethodChange();
    EXPECT_FALSE(dialog.cmbSecondMethod->Enabled());
    dialog.SelectDuplicates();
    // Which file is last depends on the order of the rows, so just the number is checked: 7 files
    // less 3 groups.
    EXPECT_EQ(Selected(view).size(), 4u);

    // A remove mask matching every file: nothing stays selected, no group is touched.
    dialog.cmbExcludeMask->SetText("*");
    dialog.SelectDuplicates();
    EXPECT_TRUE(Selected(view).empty());
}

TEST_F(SelectDuplicatesGuiTest, ATemplateDisablesItsCombo)
{
    fileviews::TFileView& view = FeedView();
    TfrmSelectDuplicates dialog(view);
    // The hook takes the place of the question to the user: it writes the answer into the mask and
    // returns true to accept it.
    dialog.askMask = [](std::string& mask)
    {
        // A leading ">" marks the name of a search template instead of a file mask.
        mask = ">Docs";
        return true;
    };
    dialog.btnIncludeMaskClick(*dialog.cmbIncludeMask);
    EXPECT_EQ(dialog.cmbIncludeMask->Text(), ">Docs");
    EXPECT_FALSE(dialog.cmbIncludeMask->Enabled());
    dialog.askMask = [](std::string& mask)
    {
        mask = "*.txt";
        return true;
    };
    // A plain mask as the next answer makes the combo editable again.
    dialog.btnIncludeMaskClick(*dialog.cmbIncludeMask);
    EXPECT_TRUE(dialog.cmbIncludeMask->Enabled());
    dialog.chkLeaveUnselected->SetChecked(false);
    // With no file to be left unselected there is nothing for the methods to choose, so both
    // combos go grey.
    EXPECT_FALSE(dialog.cmbFirstMethod->Enabled());
    EXPECT_FALSE(dialog.cmbSecondMethod->Enabled());
}

} // namespace
} // namespace search
