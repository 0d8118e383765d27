// One template as the mask of every user: marking in a panel, a file colour and the copy filter pick
// the same files of one folder.
#include "config/FileColors.h"
#include "filesources/FileSourceUtil.h"
#include "filesources/filesystem/CopyEngineTestSupport.h"
#include "fileviews/FileViewWorkers.h"
#include "fileviews/LocalViewGuiFixture.h"
#include "fileviews/ViewTestSupport.h"
#include "platform/framework/Form.h"
#include "tools/search/SearchTemplate.h"

#include <windows.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>

namespace
{

using namespace fileviewstest;

constexpr config::TColor kDocsColor = 0x336699;

// Sets up a folder in which each criterion of the template has one file to refuse: "draft.doc"
// falls to the excluded names, "c.png" to the masks, "hidden.txt" to the attributes and "big.txt"
// to the size. That leaves "a.doc" and "b.TXT", the latter also showing that masks ignore case.
class SearchTemplateMasksGui : public TLocalViewGuiFixture
{
protected:
    SearchTemplateMasksGui()
        : TLocalViewGuiFixture("search-masks")
    {
    }
    void SetUp() override
    {
        TLocalViewGuiFixture::SetUp();
        // The hidden file is listed, so that the template's attribute test has something to refuse.
        m_settings.showSystemFiles = true;
        // The trailing backslash is needed, as file names are appended to this path directly.
        m_source = m_root + "fixture\\";
        std::filesystem::create_directories(m_source);
        for (const char* name : {"a.doc", "b.TXT", "draft.doc", "c.png", "hidden.txt"})
            std::ofstream(m_source + name) << "ten bytes.";
        // The limit of 1 with unit 1 means 1024 bytes: 3000 is over it, the ten bytes of the other
        // files are not.
        std::ofstream(m_source + "big.txt") << std::string(3000, 'x');
        ::SetFileAttributesA((m_source + "hidden.txt").c_str(), FILE_ATTRIBUTE_HIDDEN);

        search::TSearchTemplateRec record;
        record.FilesMasks = "*.doc;*.txt";
        record.ExcludeFiles = "draft*";
        record.IsFileSizeTo = true;
        record.FileSizeTo = 1;
        record.FileSizeUnit = 1;
        record.AttributesPattern = "h-";
        record.SearchDepth = -1;
        auto docs = std::make_unique<search::TSearchTemplate>();
        docs->SetTemplateName("Docs");
        docs->SetSearchRecord(record);
        m_templates.Add(std::move(docs));

        // The current services are read, changed in one pointer and set again, so whatever else
        // they hold stays in place.
        fileviews::TFileViewServices services = fileviews::FileViewServices();
        services.searchTemplates = &m_templates;
        fileviews::SetFileViewServices(services);
        m_form.SetClientSize(400, 300);
        m_view = &fileviews::TFileView::CreateNew<THeadlessView>(
            m_form, filesources::TFileSystemFileSource::GetSharedInstance(), m_source, {fileviews::vfNoWatch});
    }
    void TearDown() override
    {
        // The view is destroyed while the form, the templates and the base fixture's set-up still
        // exist.
        m_form.DestroyComponent(*m_view);
        TLocalViewGuiFixture::TearDown();
    }

    // Entries without a file or with an invalid name are left out, so the result can be handed to
    // the copy operation as it is.
    std::vector<std::string> Listed() const
    {
        std::vector<std::string> names;
        for (const fileviews::TDisplayFile* file : m_view->Files().List())
            if (file->FSFile() && file->FSFile()->IsNameValid())
                names.push_back(file->FSFile()->GetName());
        return names;
    }

    search::TSearchTemplateList m_templates;
    framework::Form m_form;
    THeadlessView* m_view = nullptr;
    std::string m_source;
};

// Neither the view nor a directory iterator promises the order the expected list is written in.
std::vector<std::string> Sorted(std::vector<std::string> names)
{
    std::sort(names.begin(), names.end());
    return names;
}

TEST_F(SearchTemplateMasksGui, MarkingColouringAndCopyingTakeTheSameFiles)
{
    const std::vector<std::string> expected = {"a.doc", "b.TXT"};
    // Six names prove that the hidden file is listed; if it were missing, the attribute criterion
    // would go untested.
    ASSERT_EQ(Listed().size(), 6u);

    // The three users write the name as ">Docs", ">docs" and ">DOCS", and all must reach the one
    // template.
    m_view->MarkGroup(">Docs", true);
    std::vector<std::string> marked;
    for (const fileviews::TDisplayFile* file : m_view->Files().List())
        if (file->Selected)
            marked.push_back(file->FSFile()->GetName());
    EXPECT_EQ(Sorted(marked), expected);

    config::TColorExt colors(&m_templates);
    auto rule = std::make_unique<config::TMaskItem>();
    // The rule stores a mask text, so it needs the list to find the template that the text names.
    rule->SetMasks(">docs", &m_templates);
    rule->colors = {kDocsColor, kDocsColor};
    colors.Add(std::move(rule));
    std::vector<std::string> coloured;
    for (const fileviews::TDisplayFile* file : m_view->Files().List())
        if (file->FSFile()->IsNameValid() && colors.GetColorBy(fileviews::TFileInfo(*file->FSFile())) == kDocsColor)
            coloured.push_back(file->FSFile()->GetName());
    EXPECT_EQ(Sorted(coloured), expected);

    const std::string target = m_root + "target\\";
    std::filesystem::create_directories(target);
    // The operation gets every listed file, which leaves the choice to its template alone.
    auto copy = copyenginetest::MakeCopy(m_source, Listed(), target);
    // The operation works with a clone; the template in the list stays where it is.
    copy->SetSearchTemplate(m_templates.FindTemplate(">DOCS")->CloneTemplate());
    copyenginetest::TScriptedUI ui;
    copyenginetest::RunOperation(*copy, ui);
    std::vector<std::string> copied;
    for (const auto& entry : std::filesystem::directory_iterator(target))
        copied.push_back(entry.path().filename().string());
    EXPECT_EQ(Sorted(copied), expected);
    // Refused files have to be passed over silently, without a question to the user.
    EXPECT_TRUE(ui.asked.empty());
}

} // namespace
