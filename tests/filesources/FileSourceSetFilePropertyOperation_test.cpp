/*
 * Tests how TFileSourceSetFilePropertyOperation selects, adapts and writes property values and
 * what it does when a write fails. TSetProperties passes each target file to the inherited
 * SetProperties, which calls back into SetNewProperty, where the attempt is recorded and fails as
 * the test has planned. The fixture gathers error lines through the shared log sink, and the
 * source records reloads. Operations run by Execute in the main thread, so results can be read as
 * soon as it returns.
 */
#include "OperationTestSupport.h"
#include "TestFileSources.h"
#include "filesources/FileSourceSetFilePropertyOperation.h"
#include "filesources/OperationServices.h"

#include <gtest/gtest.h>

#include <map>

namespace operationstest
{
namespace
{

constexpr uint32_t kReadOnly = 0x01, kHidden = 0x02, kArchive = 0x20;

class TPropertySource : public filesourcestest::TTestFileSource
{
public:
    TPropertySource()
        : TTestFileSource("properties")
    {
    }
    void ReloadPath(std::string_view path) override { reloads.emplace_back(path); }
    std::vector<std::string> reloads;
};

// Writes by the test's rules: a property type listed in `failures` fails that many times first.
class TSetProperties : public TFileSourceSetFilePropertyOperation
{
public:
    TSetProperties(const IFileSourceRef& fileSource, std::unique_ptr<TFiles> targetFiles, TFileProperties newProperties)
        : TFileSourceSetFilePropertyOperation(fileSource, std::move(targetFiles), std::move(newProperties))
    {
        // Every fixed property type is declared supported, so whether a value is written depends
        // only on the file, the source and the values given.
        for (int type = 0; type < kFixedFilePropertyCount; ++type)
            SupportedProperties.Include(static_cast<TFilePropertyType>(type));
    }
    const char* ClassName() const noexcept override { return "TSetProperties"; }

    struct Write
    {
        std::string file;
        TFilePropertyType type;
        std::string value;
    };
    std::vector<Write> writes;
    // Failures still to come for a type. A count of 1 fails once and then succeeds; -1 is never
    // counted down.
    std::map<TFilePropertyType, int> failures; // -1: always

protected:
    TSetFilePropertyResult SetNewProperty(TFile& file, TFileProperty& newProperty) override
    {
        const TFilePropertyType type = newProperty.GetID();
        // Recorded before the outcome is decided, so failed attempts and retries count as writes
        // too.
        writes.push_back({file.GetName(), type, Value(newProperty)});
        if (auto it = failures.find(type); it != failures.end() && it->second != 0)
        {
            if (it->second > 0)
                --it->second;
            return sfprError;
        }
        return sfprSuccess;
    }
    void MainExecute() override
    {
        // Target and template are paired by position, so the template list has to follow the order
        // of the targets. A null template leaves the operation's own values in use.
        for (int i = 0; i < TargetFiles().GetCount(); ++i)
            SetProperties(i, *TargetFiles().GetItem(i),
                          TemplateFiles() ? TemplateFiles()->GetItem(i) : static_cast<const TFile*>(nullptr));
    }

private:
    // Text for comparison: names as they are, attributes as decimal numbers. Other types give "?",
    // so tests with an owner check only the number of writes.
    static std::string Value(const TFileProperty& property)
    {
        if (auto* name = dynamic_cast<const TFileNameProperty*>(&property))
            return name->GetValue();
        if (auto* attributes = dynamic_cast<const TFileAttributesProperty*>(&property))
            return std::to_string(attributes->GetAttributes());
        return "?";
    }
};

std::unique_ptr<TFile> FileWith(std::string_view name, uint32_t attributes)
{
    auto file = std::make_unique<TFile>("\\dir\\");
    file->SetName(name);
    file->SetAttributesProperty(std::make_unique<TNtfsFileAttributesProperty>(attributes));
    return file;
}

class SetFilePropertyTest : public OperationFixture
{
protected:
    void SetUp() override
    {
        OperationFixture::SetUp();
        // The sink is shared by all operations and captures this fixture, so it has to be removed
        // before the fixture goes away.
        SetOperationLogSink(
            [this](rtl::TThread*, const std::string& text, TLogMessageType type, bool, bool toFile)
            {
                EXPECT_EQ(type, TLogMessageType::Error);
                EXPECT_TRUE(toFile);
                logLines.push_back(text);
            });
    }
    void TearDown() override
    {
        SetOperationLogSink({});
        OperationFixture::TearDown();
    }

    // Takes pointers to the file pointers because the elements of an initializer_list are const
    // and could not be moved from. The caller's variables are null afterwards.
    std::unique_ptr<TSetProperties> Operation(std::initializer_list<std::unique_ptr<TFile>*> files,
                                              TFileProperties values)
    {
        auto list = std::make_unique<TFiles>("\\dir\\");
        for (std::unique_ptr<TFile>* file : files)
            list->Add(std::move(*file));
        return std::make_unique<TSetProperties>(IFileSourceRef(source), std::move(list), std::move(values));
    }

    rtl::RefPtr<TPropertySource> source = rtl::MakeRef<TPropertySource>();
    std::vector<std::string> logLines;
};

TEST_F(SetFilePropertyTest, WritesOnlyTypesTheFileHasOrTheSourceCanRetrieve)
{
    auto file = FileWith("a", 0);
    TFileProperties values;
    values[fpName] = std::make_unique<TFileNameProperty>("b");
    values[fpOwner] = std::make_unique<TFileOwnerProperty>();
    auto operation = Operation({&file}, std::move(values));
    EXPECT_EQ(values[fpName], nullptr) << "the values are the operation's now";
    operation->Execute();
    ASSERT_EQ(operation->writes.size(), 1u) << "no owner on the file, and the source can't retrieve one";
    EXPECT_EQ(operation->writes[0].value, "b");

    // Now the source can retrieve an owner, so the value is written although the file itself still
    // has none.
    source->m_retrievable = {fpOwner};
    auto again = FileWith("a", 0);
    TFileProperties owner;
    owner[fpOwner] = std::make_unique<TFileOwnerProperty>();
    auto retrieving = Operation({&again}, std::move(owner));
    retrieving->Execute();
    EXPECT_EQ(retrieving->writes.size(), 1u);
    EXPECT_EQ(source->reloads.back(), "\\dir\\");
}

TEST_F(SetFilePropertyTest, TemplateFilesGiveTheValuesFileByFile)
{
    auto a = FileWith("a", 0), b = FileWith("b", 0), c = FileWith("c", 0);
    TFileProperties unused;
    // This value would be written to all three files if the templates did not take its place.
    unused[fpName] = std::make_unique<TFileNameProperty>("never");
    auto operation = Operation({&a, &b, &c}, std::move(unused));
    auto templates = std::make_unique<TFiles>("\\dir\\");
    for (const char* name : {"x", "y", "z"})
    {
        auto file = std::make_unique<TFile>("\\dir\\");
        file->SetName(name);
        templates->Add(std::move(file));
    }
    operation->SetTemplateFiles(std::move(templates));
    operation->Execute();
    ASSERT_EQ(operation->writes.size(), 3u);
    EXPECT_EQ(operation->writes[2].file, "c");
    EXPECT_EQ(operation->writes[2].value, "z");
}

TEST_F(SetFilePropertyTest, IncludeAndExcludeMasksWorkOnTheFilesOwnAttributes)
{
    auto a = FileWith("a", kHidden | kArchive), b = FileWith("b", 0);
    TFileProperties values;
    // With masks set, this 0 is not what gets written. File a starts with 0x22; adding 0x01 and
    // removing 0x02 gives 0x21, written as "33". File b starts with 0 and gets "1".
    values[fpAttributes] = std::make_unique<TNtfsFileAttributesProperty>(0);
    auto operation = Operation({&a, &b}, std::move(values));
    operation->IncludeAttributes = kReadOnly;
    operation->ExcludeAttributes = kHidden;
    operation->Execute();
    ASSERT_EQ(operation->writes.size(), 2u);
    EXPECT_EQ(operation->writes[0].value, std::to_string(kReadOnly | kArchive));
    EXPECT_EQ(operation->writes[1].value, std::to_string(kReadOnly));
}

TEST_F(SetFilePropertyTest, RetrySkipAllAndAbortAnswerTheErrors)
{
    // One answer is used up per question, so a third question would find the list empty. The first
    // failure is retried, and the second answer covers all later errors.
    std::vector<TFileSourceOperationUIResponse> answers{fsourRetry, fsourSkipAll};
    TScriptedUI ui(
        [&](const TFileSourceOperationUIResponses& offered)
        {
            EXPECT_EQ(offered, RetrySkipAbortResponses());
            const TFileSourceOperationUIResponse answer = answers.front();
            answers.erase(answers.begin());
            return answer;
        });
    auto a = FileWith("a", 0), b = FileWith("b", 0);
    TFileProperties values;
    values[fpName] = std::make_unique<TFileNameProperty>("new");
    values[fpAttributes] = std::make_unique<TNtfsFileAttributesProperty>(kArchive);
    auto operation = Operation({&a, &b}, std::move(values));
    // Both types fail on every attempt, so only the answers can move the operation on.
    operation->failures = {{fpName, -1}, {fpAttributes, -1}};
    operation->AddUserInterface(&ui);
    operation->Execute();
    EXPECT_EQ(ui.asked, 2) << "Retry asks again, Skip all asks no more";
    EXPECT_EQ(ui.lastMessage, "Cannot rename file \\dir\\a to new");
    // The rename of a is missing here because the user answered for it in person. Errors passed
    // over later by Skip all are logged instead, in the order they occur: name before attributes,
    // file a before file b.
    EXPECT_EQ(logLines, (std::vector<std::string>{"Error: Can not set attributes for \"\\dir\\a\"",
                                                  "Error: Cannot rename file \\dir\\b to new",
                                                  "Error: Can not set attributes for \"\\dir\\b\""}));
    EXPECT_EQ(operation->writes.size(), 5u) << "the rename of a twice, then one attempt each";
    EXPECT_EQ(operation->GetResult(), fsorFinished);

    TScriptedUI aborting([](const TFileSourceOperationUIResponses&) { return fsourAbort; });
    auto c = FileWith("c", 0);
    TFileProperties rename;
    rename[fpName] = std::make_unique<TFileNameProperty>("new");
    auto stopped = Operation({&c}, std::move(rename));
    // The write would fail for ever, so only the Abort answer can end this operation.
    stopped->failures = {{fpName, -1}};
    stopped->AddUserInterface(&aborting);
    stopped->Execute();
    EXPECT_EQ(stopped->GetResult(), fsorAborted);
}

TEST_F(SetFilePropertyTest, SkippedErrorsFromTheSettingAreLoggedAndNoReloadWhenNotWanted)
{
    // Turned on only while the operation is constructed and off again before Execute. The skipping
    // still takes effect, so the operation takes the setting over at construction; later changes
    // do not reach it.
    OperationSettings().SkipFileOpError = true;
    auto a = FileWith("a", 0);
    TFileProperties values;
    values[fpAttributes] = std::make_unique<TNtfsFileAttributesProperty>(kArchive);
    auto operation = Operation({&a}, std::move(values));
    OperationSettings().SkipFileOpError = false;
    // One failure is enough: a second attempt would succeed and add a success to the results, so
    // the single sfprError below shows that nothing was retried.
    operation->failures = {{fpAttributes, 1}};
    operation->ReloadAfter = false;
    std::vector<TSetFilePropertyResult> results;
    operation->OnSetFileProperty = [&](int index, const TFile&, const TFileProperty&, TSetFilePropertyResult result)
    {
        EXPECT_EQ(index, 0);
        results.push_back(result);
    };
    operation->Execute();
    EXPECT_EQ(logLines, std::vector<std::string>{"Error: Can not set attributes for \"\\dir\\a\""});
    EXPECT_EQ(results, std::vector<TSetFilePropertyResult>{sfprError});
    EXPECT_TRUE(source->reloads.empty());
    EXPECT_EQ(operation->GetDescription(fsoddJobAndTarget), "Setting property of \"\\dir\\a\"");
}

} // namespace
} // namespace operationstest
