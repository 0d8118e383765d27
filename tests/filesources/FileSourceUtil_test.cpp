#include "OperationTestSupport.h"
#include "filesources/FileSourceSetFilePropertyOperation.h"
#include "filesources/FileSourceUtil.h"

#include <gtest/gtest.h>

namespace filesourcestest
{
namespace
{

using namespace filesources;

// What the view and the services were asked, in order.
std::vector<std::string> g_calls;

struct FakeView
{
    IFileSourceRef source;
    std::string path;

    IFileSourceRef GetFileSource() const { return source; }
    std::string GetCurrentPath() const { return path; }
    std::string GetCurrentAddress() const { return source ? source->GetCurrentAddress() : std::string(); }
    void SetCurrentPath(std::string_view newPath)
    {
        g_calls.push_back("SetCurrentPath " + std::string(newPath));
        path = newPath;
    }
    void AddFileSource(const IFileSourceRef& newSource, std::string_view newPath)
    {
        g_calls.push_back("AddFileSource " + newSource->GetClassName() + " " + std::string(newPath));
        source = newSource;
        path = newPath;
    }
    void ChangePathToChild(const TFile& file) { g_calls.push_back("ChangePathToChild " + file.GetName()); }
};

class TFakeExecute : public TFileSourceExecuteOperation
{
public:
    TFakeExecute(const IFileSourceRef& source, std::unique_ptr<TFile> file, std::string_view path,
                 TFileSourceExecuteOperationResult result, std::string text)
        : TFileSourceExecuteOperation(source, std::move(file), path, "open")
        , m_result(result)
        , m_text(std::move(text))
    {
    }
    const char* ClassName() const noexcept override { return "TFakeExecute"; }

protected:
    void MainExecute() override
    {
        g_calls.push_back("execute " + ExecutableFile().GetName() + " in " + CurrentPath());
        ExecuteResult = m_result;
        ResultText = m_text;
    }

private:
    TFileSourceExecuteOperationResult m_result;
    std::string m_text;
};

// A source of any class name, capabilities and execute outcome.
class TFakeSource : public TFileSource
{
public:
    TFakeSource(std::string className, TFileSourceProperties properties, TFileSourceOperationTypes operations,
                std::string address = {})
        : TFileSource(std::move(className))
        , m_properties(properties)
        , m_operations(operations)
        , m_address(std::move(address))
    {
    }
    ~TFakeSource() override
    {
        if (destroyed)
            *destroyed = true;
    }
    TFileSourceProperties GetProperties() const override { return m_properties; }
    TFileSourceOperationTypes GetOperationsTypes() const override { return m_operations; }
    std::string GetCurrentAddress() const override { return m_address; }
    bool GetLocalName(const TFile& file, std::string& localPath) const override
    {
        g_calls.push_back("GetLocalName " + file.GetName());
        localPath = localFolder + file.GetName();
        return !localFolder.empty();
    }
    std::unique_ptr<TFileSourceOperation> CreateExecuteOperation(const TFile& file, std::string_view path,
                                                                 std::string_view) override
    {
        return std::make_unique<TFakeExecute>(IFileSourceRef(this), file.Clone(), path, executeResult, resultText);
    }
    std::unique_ptr<TFileSourceOperation> CreateCopyOutOperation(const IFileSourceRef& target, const TFiles& files,
                                                                 std::string_view path) override;

    TFileSourceExecuteOperationResult executeResult = fseorDone;
    std::string resultText;
    std::string localFolder;
    TFileSourceOperationResult copyOutResult = fsorFinished;
    bool* destroyed = nullptr;

private:
    TFileSourceProperties m_properties;
    TFileSourceOperationTypes m_operations;
    std::string m_address;
};

class TFakeCopyOut : public TFileSourceCopyOutOperation
{
public:
    using TFileSourceCopyOutOperation::TFileSourceCopyOutOperation;
    const char* ClassName() const noexcept override { return "TFakeCopyOut"; }

protected:
    void MainExecute() override {}
};

std::unique_ptr<TFileSourceOperation> TFakeSource::CreateCopyOutOperation(const IFileSourceRef& target,
                                                                          const TFiles& files, std::string_view path)
{
    g_calls.push_back("copy out " + files[0]->GetName() + " to " + std::string(path));
    return std::make_unique<TFakeCopyOut>(IFileSourceRef(this), target, files.Clone(), path);
}

class TFakeArchive
    : public TFileSource
    , public IArchiveFileSource
{
public:
    explicit TFakeArchive(IFileSourceRef parent, std::string path)
        : TFileSource("TFakeArchive")
    {
        SetParentFileSource(std::move(parent));
        SetCurrentAddress(std::move(path));
    }
    bool ArchiveFileChanged() override { return false; }
    std::string GetArchiverName() const override { return "fake"; }
};

IFileSourceRef FileSystemSource()
{
    return IFileSourceRef(new TFakeSource("TFileSystemFileSource", {fspDirectAccess},
                                          {fsoList, fsoExecute, fsoCalcChecksum, fsoCopy, fsoCopyOut}));
}

IFileSourceRef PluginSource(TFileSourceOperationTypes operations = {fsoList, fsoExecute, fsoCopyOut})
{
    return IFileSourceRef(new TFakeSource("TWfxPluginFileSource", {}, operations, "wfx://root"));
}

std::unique_ptr<TFile> MakeFile(std::string_view path, std::string_view name)
{
    auto file = std::make_unique<TFile>(path);
    file->SetName(name);
    return file;
}

bool IsZipName(std::string_view name)
{
    return name.size() > 4 && name.substr(name.size() - 4) == ".zip";
}

class FileSourceUtilTest : public operationstest::OperationFixture
{
protected:
    void SetUp() override
    {
        OperationFixture::SetUp();
        g_calls.clear();
        m_saved = FileSourceUtilServices();
        TFileSourceUtilServices& services = FileSourceUtilServices();
        services.isFileSystemSource = [](const IFileSource& source)
        { return source.GetClassName().find("FileSystemFileSource") != std::string::npos; };
        m_shared = FileSystemSource();
        services.sharedFileSystemSource = [this] { return m_shared; };
        services.canReadDirectory = [this](const std::string& path)
        {
            g_calls.push_back("canRead " + path);
            return path == readableFolder;
        };
        services.findFileAction =
            [this](const TFile&, std::string_view action, std::string& command, std::string&, std::string&)
        {
            command = "open-with-" + std::string(action);
            return association != Association::None;
        };
        services.processExtCommand =
            [this](const std::string& command, const std::string&, const std::string&, const TFile* file, bool, bool)
        {
            g_calls.push_back("run " + command + (file ? " with " + file->GetName() : ""));
            return command == "cm_CheckSumVerify" || association == Association::Ran;
        };
        services.isChecksumFileExt = [](std::string_view ext) { return ext == "sha256"; };
        services.showError = [](const std::string& text) { g_calls.push_back("error " + text); };
        services.executeOperation = [](TFileSourceOperation& operation, bool) { operation.Execute(); };
        services.runOperationModal = [this](std::unique_ptr<TFileSourceOperation> operation)
        {
            operation->Execute();
            return copyOutResult;
        };
        services.createTempSource = [this]
        {
            g_calls.push_back("temp source");
            auto* made = new TFakeSource("TTempFileSystemFileSource", {fspDirectAccess}, {fsoList, fsoCopyIn});
            temporaryDestroyed = false;
            made->destroyed = &temporaryDestroyed;
            auto temporary = IFileSourceRef(made);
            m_temporary = temporary->GetObject();
            return temporary;
        };
        services.createTempSourceWithPath = [](const std::string& directory)
        {
            g_calls.push_back("temp source at " + directory);
            return IFileSourceRef(
                new TFakeSource("TTempFileSystemFileSource", {fspDirectAccess}, {fsoList, fsoCopyIn}));
        };
        FileSourceViewServices<FakeView>().showFileExecuteYourSelf = [](FakeView&, const TFile& file, bool all)
        {
            g_calls.push_back("yourself " + file.GetName() + (all ? " all" : ""));
            return false;
        };
        SetDebugLogSink(
            [](std::string_view line)
            {
                if (!line.starts_with("Creating ") && !line.starts_with("Destroying "))
                    g_calls.push_back("log " + std::string(line));
            });
        RegisterArchiveBackEnd(TArchiveBackEnd{
            nullptr,
            IsZipName,
            [](const IFileSourceRef& source, std::string_view path)
            { return IArchiveFileSourceRef(new TFakeArchive(source, std::string(path))); },
            [](const IFileSourceRef& source, std::string_view path, bool)
            {
                return IsZipName(path) ? IArchiveFileSourceRef(new TFakeArchive(source, std::string(path)))
                                       : IArchiveFileSourceRef();
            },
            {},
        });
    }
    void TearDown() override
    {
        FileSourceUtilServices() = m_saved;
        FileSourceViewServices<FakeView>().showFileExecuteYourSelf = nullptr;
        SetDebugLogSink(nullptr);
        ClearArchiveBackEnds();
        VfsModuleList().Clear();
        OperationFixture::TearDown();
    }

    enum class Association
    {
        None,
        Ran,
        NotRun
    };
    Association association = Association::None;
    std::string readableFolder;
    TFileSourceOperationResult copyOutResult = fsorFinished;
    IFileSourceRef m_shared;
    TFileSource* m_temporary = nullptr;
    bool temporaryDestroyed = false;

private:
    TFileSourceUtilServices m_saved;
};

struct OpenCase
{
    const char* name;
    bool plugin;          // the view shows a plug-in source, else the local file system
    const char* fileName; // in "C:\d\"
    int association;      // 0 none, 1 ran, 2 not run
    TFileSourceExecuteOperationResult result;
    const char* resultText;
    std::vector<std::string> expected;
};

TEST_F(FileSourceUtilTest, OpenChosenFileFollowsTheRules)
{
    const std::vector<OpenCase> cases = {
        {"archive elsewhere: its folder first",
         false,
         "a.zip",
         1,
         fseorDone,
         "",
         {"SetCurrentPath C:\\d\\", "AddFileSource TFakeArchive \\"}},
        {"association ran", false, "doc.txt", 1, fseorDone, "", {"run open-with-open"}},
        {"association not run, then the checksum file",
         false,
         "sums.sha256",
         2,
         fseorDone,
         "",
         {"run open-with-open", "run cm_CheckSumVerify"}},
        {"association not run, then execute",
         false,
         "doc.txt",
         2,
         fseorDone,
         "",
         {"run open-with-open", "execute doc.txt in C:\\d\\"}},
        {"non-local source skips association and checksum",
         true,
         "sums.sha256",
         1,
         fseorDone,
         "",
         {"execute sums.sha256 in C:\\d\\"}},
        {"failed with text",
         false,
         "a.exe",
         0,
         fseorFailed,
         "No access",
         {"execute a.exe in C:\\d\\", "error No access"}},
        {"failed without text",
         false,
         "a.exe",
         0,
         fseorFailed,
         "",
         {"execute a.exe in C:\\d\\", "error Cannot open existing file"}},
        {"copy out and run",
         true,
         "a.exe",
         0,
         fseorCopyOutAllAndRun,
         "",
         {"execute a.exe in C:\\d\\", "yourself a.exe all", "log Execution error!"}},
        {"change path: plain path in the file system",
         false,
         "l.lnk",
         0,
         fseorChangePath,
         "C:\\target\\",
         {"execute l.lnk in C:\\d\\", "log Change directory to C:\\target\\", "SetCurrentPath C:\\target\\"}},
        {"change path: readable local folder while a plug-in is shown",
         true,
         "x",
         0,
         fseorChangePath,
         "C:\\readable\\",
         {"execute x in C:\\d\\", "log Change directory to C:\\readable\\", "canRead C:\\readable",
          "AddFileSource TFileSystemFileSource C:\\readable\\"}},
        {"change path: unreadable folder while a plug-in is shown",
         true,
         "x",
         0,
         fseorChangePath,
         "\\inside\\",
         {"execute x in C:\\d\\", "log Change directory to \\inside\\", "canRead \\inside",
          "SetCurrentPath \\inside\\"}},
        {"change path: a wfx URL goes through ChooseFileSource",
         true,
         "x",
         0,
         fseorChangePath,
         "wfx://root/path",
         {"execute x in C:\\d\\", "log Change directory to wfx://root/path",
          "AddFileSource TWfxPluginFileSource \\path\\"}},
        {"change path: a backslash before :// makes a plain path",
         true,
         "x",
         0,
         fseorChangePath,
         "\\a\\b://c",
         {"execute x in C:\\d\\", "log Change directory to \\a\\b://c", "canRead \\a\\b://c",
          "SetCurrentPath \\a\\b://c"}},
        {"change path: the log line has no password",
         true,
         "x",
         0,
         fseorChangePath,
         "ftp://user:secret@host/dir/",
         {"execute x in C:\\d\\", "log Change directory to ftp://user@host/dir/",
          "AddFileSource TFileSystemFileSource ftp://user:secret@host/dir/", "canRead ftp://user:secret@host/dir/"}},
    };
    for (const OpenCase& c : cases)
    {
        SCOPED_TRACE(c.name);
        g_calls.clear();
        VfsModuleList().Clear();
        TVfsModule wfx;
        wfx.ClassName = "TWfxPluginFileSource";
        wfx.IsSupportedPath = [](std::string_view path) { return path.starts_with("wfx://"); };
        wfx.CreateWithURI = [](const TURI&) { return PluginSource(); };
        VfsModuleList().Add(wfx);
        association = static_cast<Association>(c.association);
        readableFolder = "C:\\readable";
        IFileSourceRef source = c.plugin ? PluginSource() : FileSystemSource();
        auto* fake = dynamic_cast<TFakeSource*>(source.Get());
        fake->executeResult = c.result;
        fake->resultText = c.resultText;
        FakeView view{source, c.plugin || c.association != 1 ? "C:\\d\\" : "C:\\elsewhere\\"};
        const auto file = MakeFile("C:\\d\\", c.fileName);
        OpenChosenFile(view, source, *file);
        EXPECT_EQ(g_calls, c.expected);
    }
}

TEST_F(FileSourceUtilTest, TheVirtualRootEntersPluginsAndVirtualPlaces)
{
    IFileSourceRef root(new TFakeSource("TVfsFileSource", {fspVirtual}, {fsoList}));
    FileSourceUtilServices().isVirtualRoot = [](const IFileSource& source)
    { return source.GetClassName() == "TVfsFileSource"; };
    FileSourceUtilServices().createWfxByRootName = [](std::string_view name)
    { return name == "FTP" ? PluginSource() : IFileSourceRef(); };
    TVfsModule network;
    network.Name = "Network";
    network.ClassName = "TWinNetFileSource";
    network.Create = [] { return IFileSourceRef(new TFakeSource("TWinNetFileSource", {fspVirtual}, {fsoList})); };
    VfsModuleList().Add(network);

    for (const char* name : {"FTP", "Network", "Nothing"})
    {
        FakeView view{root, "\\"};
        OpenChosenFile(view, root, *MakeFile("\\", name));
    }
    EXPECT_EQ(g_calls, (std::vector<std::string>{"AddFileSource TWfxPluginFileSource \\",
                                                 "AddFileSource TWinNetFileSource \\"}));
}

TEST_F(FileSourceUtilTest, FindFileSourceForPathMatchesSmbHostsWithoutCase)
{
    TVfsModule module;
    module.ClassName = "TFakeSource";
    module.SourceClass = &TFileSourceClass::Of<TFakeSource>();
    module.IsSupportedPath = [](std::string_view path) { return path.find("://") != std::string_view::npos; };
    module.CreateWithURI = [](const TURI& uri)
    { return IFileSourceRef(new TFakeSource("TFakeSource", {}, {fsoList}, uri.Protocol + "://" + uri.Host)); };
    VfsModuleList().Add(module);
    IFileSourceRef smb(new TFakeSource("TFakeSource", {}, {fsoList}, "smb://Server"));
    IFileSourceRef ftp(new TFakeSource("TFakeSource", {}, {fsoList}, "ftp://Server"));

    std::string path = "smb://server/share/dir";
    EXPECT_TRUE(FindFileSourceForPath(path, {})->Equals(smb));
    EXPECT_EQ(path, "\\share\\dir\\");

    path = "ftp://user:pw@server/pub/";
    const IFileSourceRef made = FindFileSourceForPath(path, {});
    ASSERT_TRUE(made);
    EXPECT_FALSE(made->Equals(ftp));
    EXPECT_EQ(made->GetCurrentAddress(), "ftp://server");
    EXPECT_EQ(path, "\\pub\\");
}

TEST_F(FileSourceUtilTest, ChooseFileSourceKeepsOrLeavesTheCurrentSource)
{
    readableFolder = "rel\\dir";
    for (bool keep : {true, false})
    {
        SCOPED_TRACE(keep);
        g_calls.clear();
        FakeView view{PluginSource(), "\\"};
        const bool shown = ChooseFileSource(view, "rel\\dir", keep);
        EXPECT_TRUE(shown);
        if (keep)
            EXPECT_EQ(g_calls, (std::vector<std::string>{"SetCurrentPath rel\\dir"}));
        else
            EXPECT_EQ(g_calls,
                      (std::vector<std::string>{"AddFileSource TFileSystemFileSource rel\\dir", "canRead rel\\dir"}));
    }
    FakeView view{PluginSource(), "\\"};
    EXPECT_FALSE(ChooseFileSource(view, "C:\\missing\\", false));
}

TEST_F(FileSourceUtilTest, ChooseFileSystemFileSourceLeavesATemporarySourceByANewEntry)
{
    IFileSourceRef temporary(new TFakeSource("TTempFileSystemFileSource", {fspDirectAccess}, {fsoList}));
    FakeView view{temporary, "C:\\t\\"};
    ChooseFileSystemFileSource(view, "C:\\x\\");
    FakeView local{FileSystemSource(), "C:\\"};
    ChooseFileSystemFileSource(local, "C:\\y\\");
    EXPECT_EQ(g_calls,
              (std::vector<std::string>{"AddFileSource TFileSystemFileSource C:\\x\\", "SetCurrentPath C:\\y\\"}));
}

TEST_F(FileSourceUtilTest, GetCopyOperationTypeByTheSources)
{
    const IFileSourceRef local = FileSystemSource();
    const IFileSourceRef otherLocal = FileSystemSource();
    const IFileSourceRef plugin = PluginSource({fsoList, fsoCopy, fsoCopyIn, fsoCopyOut});
    const IFileSourceRef readOnly = PluginSource({fsoList});
    struct Case
    {
        IFileSourceRef source, target;
        bool found;
        TFileSourceOperationType type;
    } const cases[] = {
        {local, local, true, fsoCopy},     {plugin, plugin, true, fsoCopy},  {local, otherLocal, true, fsoCopyOut},
        {plugin, local, true, fsoCopyOut}, {local, plugin, true, fsoCopyIn}, {readOnly, plugin, false, fsoList},
        {local, readOnly, false, fsoList},
    };
    for (const Case& c : cases)
    {
        TFileSourceOperationType type = fsoList;
        EXPECT_EQ(GetCopyOperationType(c.source, c.target, type), c.found);
        EXPECT_EQ(type, c.type);
    }
}

TEST_F(FileSourceUtilTest, AnArchiveInsideAPluginIsCopiedOutOnlyWhenSomeoneMayOpenIt)
{
    const IFileSourceRef plugin = PluginSource();
    const auto other = MakeFile("\\dir\\", "notes.bin");
    EXPECT_FALSE(GetArchiveFileSource(plugin, *other, {}, false, false));
    EXPECT_TRUE(g_calls.empty());

    const IArchiveFileSourceRef byContent = GetArchiveFileSource(plugin, *other, {}, true, false);
    ASSERT_TRUE(byContent);
    EXPECT_EQ(g_calls, (std::vector<std::string>{"temp source", "copy out notes.bin to \\"}));
    EXPECT_TRUE(byContent->GetParentFileSource()->GetObject() == m_temporary);

    // A copy that did not finish leaves no archive, and the temporary source goes at once.
    g_calls.clear();
    copyOutResult = fsorAborted;
    EXPECT_FALSE(GetArchiveFileSource(plugin, *MakeFile("\\dir\\", "a.zip"), {}, false, false));
    EXPECT_EQ(g_calls, (std::vector<std::string>{"temp source", "copy out a.zip to \\"}));
    EXPECT_TRUE(temporaryDestroyed);
}

// An archive opened by its content that nothing opens is said once: by the back end that knew the file
// and could not open it, else as of an unknown format; an archive chosen by name says nothing.
TEST_F(FileSourceUtilTest, AnArchiveOpenedByContentThatNothingOpensIsSaidOnce)
{
    struct Case
    {
        const char* name;
        bool byContent;
        bool backEndSays; // the back end knows the file and shows why it cannot open it
        std::vector<std::string> expected;
    };
    const std::vector<Case> cases = {
        {"content nobody knows", true, false, {"error C:\\d\\a.7z: Archive format unknown"}},
        {"known and damaged", true, true, {"error C:\\d\\a.7z: damaged"}},
        {"chosen by name", false, false, {}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        ClearArchiveBackEnds();
        const bool says = c.backEndSays;
        // Two back ends, so that the one that said why is not followed by a second box.
        for (int i = 0; i < 2; ++i)
            RegisterArchiveBackEnd(TArchiveBackEnd{
                nullptr,
                [](std::string_view) { return false; },
                [says, i](const IFileSourceRef&, std::string_view path)
                {
                    if (says && i == 0)
                        ShowArchiveError(std::string(path) + ": damaged");
                    return IArchiveFileSourceRef();
                },
                [](const IFileSourceRef&, std::string_view, bool) { return IArchiveFileSourceRef(); },
                {},
            });
        g_calls.clear();
        FakeView view{m_shared, "C:\\d\\"};
        EXPECT_FALSE(OpenArchiveInView(view, m_shared, *MakeFile("C:\\d\\", "a.7z"), c.byContent));
        EXPECT_EQ(g_calls, c.expected);
    }
}

TEST_F(FileSourceUtilTest, AnArchiveLinkedToLocalFilesOpensInPlace)
{
    auto* linked = new TFakeSource("TLinked", {fspLinksToLocalFiles}, {fsoList, fsoCopyOut});
    linked->localFolder = "C:\\cache\\";
    const IFileSourceRef source(linked);
    const IArchiveFileSourceRef archive = GetArchiveFileSource(source, *MakeFile("\\x\\", "a.zip"), {}, false, false);
    ASSERT_TRUE(archive);
    EXPECT_EQ(archive->GetCurrentAddress(), "C:\\cache\\a.zip");
    EXPECT_EQ(g_calls, (std::vector<std::string>{"GetLocalName a.zip", "temp source at C:\\cache\\"}));
    EXPECT_TRUE(archive->GetParentFileSource()->GetParentFileSource()->Equals(source));
}

class TFakeRename : public TFileSourceSetFilePropertyOperation
{
public:
    TFakeRename(const IFileSourceRef& source, std::unique_ptr<TFiles> files, TFileProperties properties,
                bool supportsNames, bool abort)
        : TFileSourceSetFilePropertyOperation(source, std::move(files), std::move(properties))
        , m_abort(abort)
    {
        if (supportsNames)
            SupportedProperties.Include(fpName);
    }
    const char* ClassName() const noexcept override { return "TFakeRename"; }

protected:
    void MainExecute() override
    {
        g_calls.push_back("rename to " + static_cast<const TFileNameProperty&>(*NewProperties()[fpName]).GetValue() +
                          (SkipErrors ? " quietly" : ""));
        if (m_abort)
            RaiseAbortOperation();
    }
    TSetFilePropertyResult SetNewProperty(TFile&, TFileProperty&) override { return sfprSuccess; }

private:
    bool m_abort;
};

// A source whose set-property operation renames, aborts or knows no names.
class TRenamingSource : public TFakeSource
{
public:
    TRenamingSource(bool supportsNames, bool abort)
        : TFakeSource("TRenaming", {fspDirectAccess}, {fsoList, fsoSetFileProperty})
        , m_supportsNames(supportsNames)
        , m_abort(abort)
    {
    }
    std::unique_ptr<TFileSourceOperation> CreateSetFilePropertyOperation(const TFiles& files,
                                                                         const TFileProperties& properties) override
    {
        TFileProperties copies;
        copies[fpName] = properties[fpName]->Clone();
        return std::make_unique<TFakeRename>(IFileSourceRef(this), files.Clone(), std::move(copies), m_supportsNames,
                                             m_abort);
    }

private:
    bool m_supportsNames;
    bool m_abort;
};

TEST_F(FileSourceUtilTest, RenameFileInSourceAnswersHowItWent)
{
    const auto file = MakeFile("C:\\d\\", "old.txt");
    struct Case
    {
        IFileSourceRef source;
        bool interactive;
        TRenameFileResult result;
        std::vector<std::string> calls;
    } const cases[] = {
        {IFileSourceRef(new TRenamingSource(true, false)), true, rfrRenamed, {"rename to new.txt"}},
        {IFileSourceRef(new TRenamingSource(true, false)), false, rfrRenamed, {"rename to new.txt quietly"}},
        {IFileSourceRef(new TRenamingSource(true, true)), true, rfrAborted, {"rename to new.txt"}},
        {IFileSourceRef(new TRenamingSource(false, false)), true, rfrFailed, {}},
        {PluginSource(), true, rfrFailed, {}},
    };
    for (const Case& c : cases)
    {
        g_calls.clear();
        EXPECT_EQ(RenameFileInSource(c.source, *file, "new.txt", c.interactive), c.result);
        EXPECT_EQ(g_calls, c.calls);
    }
}

TEST_F(FileSourceUtilTest, EnterDirectoryLinkTriesTheListingThenTheTarget)
{
    uint32_t error = 0;
    std::string target;
    FileSourceUtilServices().probeDirectory = [&](const std::string& pattern)
    {
        g_calls.push_back("probe " + pattern);
        return error;
    };
    FileSourceUtilServices().readLinkTarget = [&](const std::string&) { return target; };
    const auto link = MakeFile("C:\\d\\", "link");
    struct Case
    {
        uint32_t error;
        const char* target;
        std::vector<std::string> calls;
    } const cases[] = {
        {0, "", {"probe C:\\d\\link\\*", "SetCurrentPath C:\\d\\link\\"}},
        {5, "..\\t", {"probe C:\\d\\link\\*", "SetCurrentPath C:\\t\\"}},
        {5, "", {"probe C:\\d\\link\\*", "error Change current directory to \"C:\\d\\link\" failed!"}},
        {3, "", {"probe C:\\d\\link\\*", "ChangePathToChild link"}},
    };
    for (const Case& c : cases)
    {
        g_calls.clear();
        error = c.error;
        target = c.target;
        FakeView view{FileSystemSource(), "C:\\d\\"};
        EnterDirectoryLink(view, *link);
        EXPECT_EQ(g_calls, c.calls);
    }
    g_calls.clear();
    FakeView plugin{PluginSource(), "\\"};
    EnterDirectoryLink(plugin, *link);
    EXPECT_EQ(g_calls, (std::vector<std::string>{"ChangePathToChild link"}));
}

} // namespace
} // namespace filesourcestest
