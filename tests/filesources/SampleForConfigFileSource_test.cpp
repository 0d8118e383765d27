#include "OperationTestSupport.h"
#include "filesources/SampleForConfigFileSource.h"

#include <gtest/gtest.h>

#include <random>
#include <set>

namespace filesourcestest
{
namespace
{

using namespace filesources;

rtl::TDateTime g_now = 0;

rtl::TDateTime TestNow()
{
    return g_now;
}

class SampleForConfigTest : public operationstest::OperationFixture
{
protected:
    void SetUp() override
    {
        OperationFixture::SetUp();
        SetSampleForConfigClock(&TestNow);
    }
    void TearDown() override
    {
        SetSampleForConfigClock(nullptr);
        OperationFixture::TearDown();
    }

    // Name and size of every listed file.
    static std::vector<std::pair<std::string, int64_t>> List(const IFileSourceRef& source, std::string_view path)
    {
        std::unique_ptr<TFileSourceOperation> operation = source->CreateListOperation(path);
        auto* list = dynamic_cast<TFileSourceListOperation*>(operation.get());
        EXPECT_NE(list, nullptr);
        list->Execute();
        const std::unique_ptr<TFiles> files = list->ReleaseFiles();
        std::vector<std::pair<std::string, int64_t>> result;
        for (int i = 0; i < files->GetCount(); ++i)
        {
            EXPECT_EQ((*files)[i]->GetPath(), "\\\\Ravlen\\");
            result.emplace_back((*files)[i]->GetName(), (*files)[i]->GetSize());
        }
        return result;
    }
};

TEST_F(SampleForConfigTest, OneDayListsTheSameThirtyPlausibleFiles)
{
    const IFileSourceRef source(new TSampleForConfigFileSource());
    g_now = 46000.25; // a morning
    const auto morning = List(source, "\\");
    g_now = 46000.99; // the same day's evening
    const auto evening = List(source, "C:\\anything\\");
    ASSERT_EQ(morning.size(), 30u);
    EXPECT_EQ(morning, evening);

    const std::set<std::string> first = {"config", "Step", "Prog", "setup", "Report", "Skip",
                                         "Closer", "Face", "Win",  "Unix",  "App",    "Klopp"};
    const std::set<std::string> extensions = {"bin",  "exe", "txt", "s19", "Rar", "zip",
                                              "xlsx", "pdf", "cpp", "pas", "DPR", "tmp"};
    for (const auto& [name, size] : morning)
    {
        EXPECT_GE(size, 5000) << name;
        EXPECT_LT(size, 1005000) << name;
        const size_t dot = name.rfind('.');
        ASSERT_NE(dot, std::string::npos) << name;
        EXPECT_TRUE(extensions.contains(name.substr(dot + 1))) << name;
        bool known = false;
        for (const std::string& part : first)
            known = known || name.starts_with(part);
        EXPECT_TRUE(known) << name;
    }

    g_now = 46001.25;
    EXPECT_NE(List(source, "\\"), morning);
}

TEST_F(SampleForConfigTest, ListingLeavesOtherRandomNumbersAlone)
{
    // Seeding a shared generator daily would make its other users repeat their numbers.
    std::srand(7);
    const int expected = std::rand();
    std::srand(7);
    const IFileSourceRef source(new TSampleForConfigFileSource());
    g_now = 46000.5;
    List(source, "\\");
    EXPECT_EQ(std::rand(), expected);
}

TEST_F(SampleForConfigTest, OffersOnlyListingAndEveryPathIsItsRoot)
{
    const IFileSourceRef source(new TSampleForConfigFileSource());
    EXPECT_EQ(source->GetOperationsTypes(), TFileSourceOperationTypes{fsoList});
    EXPECT_EQ(source->GetProperties(), TFileSourceProperties{fspVirtual});
    EXPECT_EQ(source->GetSupportedFileProperties(), (TFilePropertiesTypes{fpName, fpSize}));
    for (const char* path : {"\\", "C:\\some\\folder\\", "\\\\Ravlen\\"})
    {
        EXPECT_EQ(source->GetRootDir(path), path);
        EXPECT_TRUE(source->IsPathAtRoot(path)) << path;
    }
    EXPECT_TRUE(source->SetCurrentWorkingDirectory("X:\\nowhere\\"));
    EXPECT_EQ(source->CreateCopyOperation(TFiles("\\"), "\\"), nullptr);
    EXPECT_TRUE(source->IsInterface<ISampleForConfigFileSource>());
    const std::unique_ptr<TFile> file = source->CreateFileObject("\\");
    EXPECT_NE(file->GetCommentProperty(), nullptr);
    EXPECT_NE(file->GetOwnerProperty(), nullptr);
    EXPECT_NE(file->GetLinkProperty(), nullptr);
    std::string local;
    EXPECT_TRUE(source->GetLocalName(*file, local));
}

} // namespace
} // namespace filesourcestest
