// The file-tool commands over fake panels: what each checks, which files it takes and what it hands
// to its dialog or queues.
#include "MainCommandsFakes.h"
#include "filesources/FileProperty.h"
#include "filesources/FileSourceOperationKinds.h"
#include "filesources/FileSourceSetFilePropertyOperation.h"
#include "main/commands/MainCommandsFileTools.h"

#include <gtest/gtest.h>

namespace commands::fakes
{
namespace
{

class TCombineRecord : public TFileSourceCombineOperation
{
public:
    using TFileSourceCombineOperation::TFileSourceCombineOperation;
    const char* ClassName() const noexcept override { return "TCombineRecord"; }
    void MainExecute() override {}
    void UpdateStatisticsAtStartTime() override {}
};

class TSetPropertiesRecord : public TFileSourceSetFilePropertyOperation
{
public:
    TSetPropertiesRecord(const IFileSourceRef& source, const TFiles& files, const TFileProperties& values,
                         TFilePropertiesTypes supported)
        : TFileSourceSetFilePropertyOperation(source, files.Clone(), CloneValues(values))
    {
        SupportedProperties = supported;
    }
    const char* ClassName() const noexcept override { return "TSetPropertiesRecord"; }
    void MainExecute() override {}

private:
    static TFileProperties CloneValues(const TFileProperties& values)
    {
        TFileProperties copy;
        for (size_t i = 0; i < values.size(); ++i)
            if (values[i])
                copy[i] = values[i]->Clone();
        return copy;
    }
    TSetFilePropertyResult SetNewProperty(TFile&, TFileProperty&) override { return sfprSuccess; }
};

class TToolSource : public TFakeSource
{
public:
    std::unique_ptr<TFileSourceOperation> CreateSetFilePropertyOperation(const TFiles& files,
                                                                         const TFileProperties& values) override
    {
        return std::make_unique<TSetPropertiesRecord>(IFileSourceRef(this), files, values, settable);
    }
    TFilePropertiesTypes settable{fpName, fpAttributes, fpModificationTime, fpCreationTime, fpLastAccessTime};
    using TFakeSource::TFakeSource;
    std::unique_ptr<TFileSourceOperation> CreateExecuteOperation(const TFile& file, std::string_view basePath,
                                                                 std::string_view verb) override
    {
        return std::make_unique<TRecordedOperation>(IFileSourceRef(this), fsoExecute,
                                                    std::string(verb) + " " + file.GetName() + " in " +
                                                        std::string(basePath));
    }
    std::unique_ptr<TFileSourceOperation> CreateCalcStatisticsOperation(const TFiles& files) override
    {
        if (noStatistics)
            return nullptr;
        return std::make_unique<TRecordedOperation>(IFileSourceRef(this), fsoCalcStatistics,
                                                    std::to_string(files.GetCount()) + " files");
    }
    bool noStatistics = false;
    std::unique_ptr<TFileSourceOperation> CreateCombineOperation(const TFiles& files, std::string_view target) override
    {
        return std::make_unique<TCombineRecord>(IFileSourceRef(this), files.Clone(), target);
    }
};

class TToolWindow : public TFakeMainWindow
{
public:
    void AddOperation(std::unique_ptr<TFileSourceOperation> operation) override
    {
        if (auto* combine = dynamic_cast<TCombineRecord*>(operation.get()))
        {
            std::string text = "combine " + combine->TargetFile() +
                               " auto=" + std::to_string(combine->FindPartsAutomatically) + " parts=";
            for (int i = 0; i < combine->SourceFiles().GetCount(); ++i)
                text += combine->SourceFiles()[i]->GetName() + ";";
            queued.push_back(text);
            return;
        }
        if (auto* setProperties = dynamic_cast<TSetPropertiesRecord*>(operation.get()))
        {
            queued.push_back("set properties of " + std::to_string(setProperties->TargetFiles().GetCount()) + " files");
            return;
        }
        TFakeMainWindow::AddOperation(std::move(operation));
    }
};

class FileToolCommands : public ::testing::Test
{
protected:
    FileToolCommands()
    {
        window.active.source = local;
        window.other.source = local;
        window.active.path = "C:\\dir\\";
        window.other.path = "D:\\other\\";
        TFileToolForms forms;
        const auto link = [this](const char* kind)
        {
            return [this, kind](const std::string& existing, const std::string& name, const std::string& current)
            {
                dialogs.push_back(std::string(kind) + " " + existing + " | " + name + " | " + current);
                return linkAnswer;
            };
        };
        forms.symLink = link("sym");
        forms.hardLink = link("hard");
        forms.linker = [this](const IFileSourceRef&, const TFiles& files, const std::string& target)
        {
            std::string text = "linker " + target + ":";
            for (int i = 0; i < files.GetCount(); ++i)
                text += " " + files[i]->GetName();
            dialogs.push_back(text);
            return true;
        };
        forms.fileProperties = [this](const IFileSourceRef&, const TFiles& files)
        {
            std::string text = "properties:";
            for (int i = 0; i < files.GetCount(); ++i)
                text += " " + files[i]->GetName();
            dialogs.push_back(text);
        };
        forms.editComment = [this](const std::string& fileName)
        {
            dialogs.push_back("comment " + fileName);
            return true;
        };
        forms.splitter = [this](const IFileSourceRef&, const TFile& file, const std::string& target)
        {
            dialogs.push_back("splitter " + file.GetFullPath() + " to " + target);
            return true;
        };
        forms.setFileProperties = [this](TFileSourceSetFilePropertyOperation& operation)
        {
            std::string text = "attributes:";
            for (const TFilePropertyType type : {fpAttributes, fpModificationTime, fpCreationTime, fpLastAccessTime})
                text += operation.NewProperties()[type] ? " " + std::to_string(type) : std::string();
            dialogs.push_back(text);
            return setPropertiesAnswer;
        };
        forms.readFileTimes = [this](TFile& file) { dialogs.push_back("times of " + file.GetName()); };
        SetFileToolForms(std::move(forms));
    }
    ~FileToolCommands() override { SetFileToolForms({}); }

    void Select(std::initializer_list<const char*> names, uint32_t attributes = kArchive)
    {
        for (const char* name : names)
            window.active.selection.push_back(MakeFile(name, attributes));
    }
    void Run(const char* command, const TCommandParams& params = {}) { commands.ExecuteCommand(command, params); }

    IFileSourceRef local = new TToolSource("local", {fsoCombine, fsoSplit}, {fspDirectAccess});
    TToolWindow window;
    TMainCommands commands{window, nullptr};
    std::vector<std::string> dialogs;
    bool linkAnswer = true;
    bool setPropertiesAnswer = true;
};

TEST_F(FileToolCommands, LinkCommandsProposeANameInTheRightFolder)
{
    struct Case
    {
        const char* name;
        const char* command;
        bool otherLocal;
        TCommandParams params;
        const char* expected;
    };
    const Case cases[] = {
        {"other panel local", "cm_SymLink", true, {}, "sym C:\\dir\\report.txt | D:\\other\\report.txt | C:\\dir\\"},
        {"other panel not local",
         "cm_HardLink",
         false,
         {},
         "hard C:\\dir\\report.txt | C:\\dir\\report.txt | C:\\dir\\"},
        {"folder parameter",
         "cm_SymLink",
         true,
         {"C:\\Links\\"},
         "sym C:\\dir\\report.txt | C:\\Links\\report.txt | C:\\dir\\"},
        // The parameter is taken as it stands: without a delimiter the two texts just join.
        {"folder parameter without delimiter",
         "cm_HardLink",
         true,
         {"C:\\Links"},
         "hard C:\\dir\\report.txt | C:\\Linksreport.txt | C:\\dir\\"},
    };
    for (const Case& c : cases)
    {
        dialogs.clear();
        window.active.selection.clear();
        window.other.source = c.otherLocal ? local : IFileSourceRef(new TFakeSource("archive", {}));
        Select({"report.txt"});
        Run(c.command, c.params);
        ASSERT_EQ(dialogs.size(), 1u) << c.name;
        EXPECT_EQ(dialogs[0], c.expected) << c.name;
    }
}

TEST_F(FileToolCommands, LinkCommandsReloadOnlyAfterOk)
{
    Select({"report.txt"});
    linkAnswer = false;
    Run("cm_SymLink");
    EXPECT_TRUE(window.active.events.empty());
    EXPECT_TRUE(window.messages.empty());
}

TEST_F(FileToolCommands, LinkCommandsRefuseWhatTheyCannotLink)
{
    Run("cm_SymLink");
    Select({"a.txt", "b.txt"});
    Run("cm_HardLink");
    window.active.source = new TFakeSource("archive", {fsoCombine});
    Run("cm_SymLink");
    EXPECT_EQ(window.messages,
              (std::vector<std::string>{"warning No files selected.", "warning Too many files selected.",
                                        "warning Function not supported!"}));
    EXPECT_TRUE(dialogs.empty());
}

TEST_F(FileToolCommands, LinkOfAMappedSourceTakesTheLocalFile)
{
    auto* mapped = new TFakeSource("mapped", {}, {fspLinksToLocalFiles});
    mapped->localNames["item"] = "E:\\cache\\item";
    window.active.source = mapped;
    window.active.path = "plugin:\\folder\\";
    Select({"item"});
    Run("cm_SymLink");
    ASSERT_EQ(dialogs.size(), 1u);
    EXPECT_EQ(dialogs[0], "sym E:\\cache\\item | D:\\other\\item | plugin:\\folder\\");
}

TEST_F(FileToolCommands, FileLinkerOpensTheDialogOrCombinesAFirstPartDirectly)
{
    Select({"data.002", "data.001"});
    Run("cm_FileLinker");
    EXPECT_EQ(dialogs, (std::vector<std::string>{"linker D:\\other\\: data.002 data.001"}));

    window.active.selection.clear();
    Select({"data.001"});
    Run("cm_FileLinker");
    EXPECT_EQ(window.queued, (std::vector<std::string>{"combine D:\\other\\data auto=1 parts=data.001;"}));
    EXPECT_EQ(dialogs.size(), 1u);
}

TEST_F(FileToolCommands, FileLinkerRefusesFoldersAndFilesWithoutExtension)
{
    Select({"data"});
    Run("cm_FileLinker");
    window.active.selection.clear();
    Select({"part.001"});
    Select({"folder"}, kDirectory);
    Run("cm_FileLinker");
    EXPECT_EQ(window.messages, (std::vector<std::string>{"warning Invalid selection.", "warning Invalid selection."}));
    EXPECT_TRUE(window.queued.empty());
    EXPECT_TRUE(dialogs.empty());
}

TEST_F(FileToolCommands, FileSpliterTakesTheFileUnderTheCursor)
{
    window.active.active = MakeFile("..", kDirectory);
    Run("cm_FileSpliter");
    window.active.active = MakeFile("photos", kDirectory);
    Run("cm_FileSpliter");
    window.active.active = MakeFile("movie.mkv");
    Run("cm_FileSpliter");
    EXPECT_EQ(window.messages, (std::vector<std::string>{"warning Invalid selection.", "warning Invalid selection."}));
    EXPECT_EQ(dialogs, (std::vector<std::string>{"splitter C:\\dir\\movie.mkv to D:\\other\\"}));

    window.active.source = new TFakeSource("archive", {});
    Run("cm_FileSpliter");
    EXPECT_EQ(window.messages.back(), "warning Function not supported!");
}

// With an archive in the other panel its path ("\\") is no target: the parts and the joined file go
// beside the files instead.
TEST_F(FileToolCommands, SplitAndCombineTakeALocalTargetWhenTheOtherPanelShowsAnArchive)
{
    window.other.source = new TFakeSource("archive", {});
    window.other.path = "\\";
    window.active.active = MakeFile("movie.mkv");
    Run("cm_FileSpliter");
    Select({"data.002", "data.001"});
    Run("cm_FileLinker");
    EXPECT_EQ(dialogs, (std::vector<std::string>{"splitter C:\\dir\\movie.mkv to C:\\dir\\",
                                                 "linker C:\\dir\\: data.002 data.001"}));
    window.active.selection.clear();
    Select({"data.001"});
    Run("cm_FileLinker");
    EXPECT_EQ(window.queued, (std::vector<std::string>{"combine C:\\dir\\data auto=1 parts=data.001;"}));
}

TEST_F(FileToolCommands, FilePropertiesShowTheSystemDialogOrRunThePluginsVerb)
{
    Select({"a.txt", "b.txt"});
    Run("cm_FileProperties");
    EXPECT_EQ(dialogs, (std::vector<std::string>{"properties: a.txt b.txt"}));

    // A plug-in's own properties: its execute operation with the verb, run at once.
    window.active.source = new TToolSource("plugin", {fsoExecute});
    window.active.path = "\\\\plugin\\folder\\";
    window.active.active = MakeFile("entry");
    Run("cm_FileProperties");
    EXPECT_EQ(window.queued, (std::vector<std::string>{"sync properties entry in \\\\plugin\\folder\\"}));

    // Neither local nor executing: nothing.
    window.active.source = new TFakeSource("archive", {});
    Run("cm_FileProperties");
    EXPECT_EQ(dialogs.size(), 1u);
    EXPECT_TRUE(window.messages.empty());
}

TEST_F(FileToolCommands, SetFilePropertiesStartsFromTheCursorsFileAndQueuesOnlyOnOk)
{
    auto* source = new TToolSource("local", {fsoSetFileProperty}, {fspDirectAccess});
    window.active.source = source;
    Run("cm_SetFileProperties");
    EXPECT_TRUE(dialogs.empty()) << "no file under the cursor";

    Select({"a.txt", "b.txt"});
    window.active.active = MakeFile("a.txt");
    window.active.active->SetModificationTimeProperty(std::make_unique<TFileModificationDateTimeProperty>(45000.0));
    Run("cm_SetFileProperties");
    setPropertiesAnswer = false;
    Run("cm_SetFileProperties");
    const std::string values = "attributes: " + std::to_string(fpAttributes) + " " + std::to_string(fpModificationTime);
    EXPECT_EQ(dialogs, (std::vector<std::string>{"times of a.txt", values, "times of a.txt", values}));
    EXPECT_EQ(window.queued, (std::vector<std::string>{"set properties of 2 files"}));

    // Only renaming, or no property operation at all: nothing to change here.
    source->settable = {fpName};
    Run("cm_SetFileProperties");
    window.active.source = new TFakeSource("archive", {});
    Run("cm_SetFileProperties");
    EXPECT_EQ(window.messages,
              (std::vector<std::string>{"warning Function not supported!", "warning Function not supported!"}));
    EXPECT_EQ(dialogs.size(), 5u) << "only the times were read";
}

TEST_F(FileToolCommands, CalculateSpaceQueuesTheStatisticsOrSaysWhyNot)
{
    Select({"a.txt", "photos"});
    auto* source = new TToolSource("local", {fsoCalcStatistics}, {fspDirectAccess});
    window.active.source = source;
    Run("cm_CalculateSpace");
    EXPECT_EQ(window.queued, (std::vector<std::string>{"now " + std::to_string(fsoCalcStatistics) + " 2 files"}));

    source->noStatistics = true;
    Run("cm_CalculateSpace");
    window.active.source = new TFakeSource("archive", {});
    Run("cm_CalculateSpace");
    EXPECT_EQ(window.messages,
              (std::vector<std::string>{"warning Function not supported!", "warning Function not supported!"}));
    EXPECT_EQ(window.queued.size(), 1u);
}

TEST_F(FileToolCommands, CountDirContentAsksTheActiveView)
{
    Run("cm_CountDirContent");
    EXPECT_EQ(window.active.events, (std::vector<std::string>{"count folders"}));
    EXPECT_TRUE(window.other.events.empty());
}

TEST_F(FileToolCommands, EditCommentTakesTheFileUnderTheCursor)
{
    window.active.active = MakeFile("..", kDirectory);
    Run("cm_EditComment");
    window.active.active = MakeFile("notes.txt");
    Run("cm_EditComment");
    EXPECT_EQ(dialogs, (std::vector<std::string>{"comment C:\\dir\\notes.txt"}));
    EXPECT_EQ(window.active.events, (std::vector<std::string>{"reload"}));

    // An archive-like source has no comments; a mapped one comments on the local file.
    window.active.source = new TFakeSource("archive", {fsoCopyOut});
    Run("cm_EditComment");
    auto* mapped = new TFakeSource("mapped", {}, {fspLinksToLocalFiles});
    mapped->localNames["notes.txt"] = "E:\\cache\\notes.txt";
    window.active.source = mapped;
    Run("cm_EditComment");
    EXPECT_EQ(window.messages,
              (std::vector<std::string>{"warning No files selected.", "warning Function not supported!"}));
    EXPECT_EQ(dialogs.back(), "comment E:\\cache\\notes.txt");
}

} // namespace
} // namespace commands::fakes
