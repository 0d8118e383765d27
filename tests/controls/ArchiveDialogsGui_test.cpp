// The pack and extract dialogs: the types they offer, the names and boxes that follow the type, and
// the operations they queue on a recording archive back end (and, where the packer plug-in's own
// options matter, on our zip packer).
#include "TestData.h"
#include "config/ConfigKeys.h"
#include "config/Histories.h"
#include "controls/DialogScript.h"
#include "controls/ExtractDlg.h"
#include "controls/PackDlg.h"
#include "controls/QueueChoice.h"
#include "filesources/FileProperty.h"
#include "filesources/FileSourceUtil.h"
#include "filesources/archives/ArchiveCopyOperation.h"
#include "filesources/archives/ArchiveOperationOptions.h"
#include "filesources/archives/MultiArc.h"
#include "filesources/archives/WcxArchiveCopyOutOperation.h"
#include "filesources/archives/WcxArchiveFileSource.h"
#include "filesources/archives/WcxModuleList.h"
#include "filesources/filesystem/FileSystemFileSource.h"
#include "foundation/PathUtils.h"
#include "platform/framework/GuiTestFixture.h"

#include <windows.h>

#include <gtest/gtest.h>

namespace controls
{
namespace
{

using namespace filesources;
using namespace framework;
using namespace testing_support;

// A real pack operation with its work taken out: it keeps sources, target path and options for the
// tests to read, but running it changes nothing. Its own type also lets the options taker in SetUp
// recognise it.
class TRecordCopyIn : public TArchiveCopyInOperation
{
public:
    using TArchiveCopyInOperation::TArchiveCopyInOperation;
    const char* ClassName() const noexcept override { return "TRecordCopyIn"; }
    void MainExecute() override {}
    void UpdateStatisticsAtStartTime() override {}
};

// The same for extracting.
class TRecordCopyOut : public TArchiveCopyOutOperation
{
public:
    using TArchiveCopyOutOperation::TArchiveCopyOutOperation;
    const char* ClassName() const noexcept override { return "TRecordCopyOut"; }
    void MainExecute() override {}
    void UpdateStatisticsAtStartTime() override {}
};

// An archive of the recording back end: ".rec" files by name, of any type asked for; two top-level
// entries.
class TRecordArchive : public TArchiveFileSource
{
public:
    // In the initializer the inner name is the parameter, which hides the member of the same name,
    // so the member receives the type that was asked for.
    TRecordArchive(IFileSourceRef parent, std::string_view path, std::string type)
        : TArchiveFileSource("TRecordArchive", std::move(parent), path)
        , type(std::move(type))
    {
    }
    std::string GetArchiverName() const override { return "record"; }
    TFileSourceOperationTypes GetOperationsTypes() const override { return {fsoList, fsoCopyIn, fsoCopyOut}; }
    // The same two entries come back for whatever path is asked.
    std::unique_ptr<TFiles> GetFiles(std::string_view path) override
    {
        auto files = std::make_unique<TFiles>(path);
        for (const char* name : {"one.txt", "two.txt"})
        {
            std::unique_ptr<TFile> file = CreateFileObject(path);
            file->SetName(name);
            files->Add(std::move(file));
        }
        return files;
    }
    std::unique_ptr<TFileSourceOperation> CreateCopyInOperation(const IFileSourceRef& source, const TFiles& files,
                                                                std::string_view path) override
    {
        // The caller keeps its list, so the operation gets a copy. It also gets a reference to
        // this archive, through which ArchiveOf later reads the name and type.
        return std::make_unique<TRecordCopyIn>(source, IFileSourceRef(this), files.Clone(), path);
    }
    std::unique_ptr<TFileSourceOperation> CreateCopyOutOperation(const IFileSourceRef& target, const TFiles& files,
                                                                 std::string_view path) override
    {
        return std::make_unique<TRecordCopyOut>(IFileSourceRef(this), target, files.Clone(), path);
    }

    // Empty when the archive was opened by its name instead of by a type.
    std::string type;
};

bool IsRecordName(std::string_view name)
{
    // The length check comes first because size() - 4 would wrap around for a shorter name. A bare
    // ".rec" is no archive name either.
    return name.size() > 4 && name.substr(name.size() - 4) == ".rec";
}

// Keeps the operation alive after the dialog has handed it over, together with the queue it was
// meant for.
struct TQueued
{
    std::unique_ptr<TFileSourceOperation> operation;
    int32_t queue = 0;
};

class ArchiveDialogsGui : public framework::testing_support::GuiTestFixture
{
protected:
    void SetUp() override
    {
        framework::testing_support::GuiTestFixture::SetUp();
        // Back ends are registered for the whole process, so earlier ones are removed first; the
        // recording one then answers alone.
        ClearArchiveBackEnds();
        RegisterArchiveBackEnd(TArchiveBackEnd{
            &TFileSourceClass::Of<TRecordArchive>(),
            IsRecordName,
            {},
            [](const IFileSourceRef& source, std::string_view path, bool) {
                // By name, only ".rec" files open, and their type stays empty. The function after
                // this one is asked with a type and accepts any path, which is why
                // "C:\out\notes.zip" can be recorded as a zip.
                return IsRecordName(path) ? IArchiveFileSourceRef(new TRecordArchive(source, path, {}))
                                          : IArchiveFileSourceRef();
            },
            [](const IFileSourceRef& source, std::string_view path, std::string_view type, bool)
            { return IArchiveFileSourceRef(new TRecordArchive(source, path, std::string(type))); },
        });
        settings.lastUsedPacker = "zip";
        TArchiveDialogServices services;
        // The services point at members of this fixture, and their callbacks capture it, so
        // TearDown must take them out before the members are destroyed.
        services.packers = &packers;
        services.archivers = &archivers;
        services.settings = &settings;
        services.histories = &histories;
        services.addOperation = [this](std::unique_ptr<TFileSourceOperation> operation, int32_t queue) {
            queued.push_back({std::move(operation), queue});
        };
        // A fixed number that differs from 0 and 1, the queues set by hand in these tests, so a 7
        // shows that a new queue was asked for.
        services.newQueueIdentifier = [] { return 7; };
        services.showError = [this](const std::string& text) { errors.push_back(text); };
        SetArchiveDialogServices(std::move(services));
        RegisterArchiveOptionsTakers(
            [this](TFileSourceOperation& operation, const TArchivePackOptions& options)
            {
                // Each taker claims its own recording type and answers false for other operations,
                // such as those of the zip packer, whose options are read from the operation
                // itself.
                if (!dynamic_cast<TRecordCopyIn*>(&operation))
                    return false;
                packOptions.push_back(options);
                return true;
            },
            [this](TFileSourceOperation& operation, const TArchiveUnpackOptions& options)
            {
                if (!dynamic_cast<TRecordCopyOut*>(&operation))
                    return false;
                unpackOptions.push_back(options);
                return true;
            });
        ButtonFormQueue().Set(0);
        // Saved before the next line changes it, so that TearDown can restore the whole set.
        savedUtil = FileSourceUtilServices();
        FileSourceUtilServices().isFileSystemSource = [](const IFileSource& source)
        { return source.GetClassName() == "TFileSystemFileSource"; };
    }
    // Undoes SetUp while the base fixture is still up, which is why the base comes last. The
    // configured plug-ins are emptied for the tests that called UseOurZipPacker.
    void TearDown() override
    {
        FileSourceUtilServices() = savedUtil;
        SetArchiveDialogServices({});
        ClearArchiveOptionsTakers();
        ClearArchiveBackEnds();
        ConfiguredPackerPlugins().Clear();
        ButtonFormQueue().Set(1);
        framework::testing_support::GuiTestFixture::TearDown();
    }

    // The extension may be a list: "arc,arx" gives two types. The two extract commands differ on
    // purpose, as only the one with paths has a place for a password; the tests of the password
    // box build on that.
    void AddArchiver(const std::string& extension, const std::string& add, const std::string& addSelfExtract = {},
                     uint32_t flags = 0)
    {
        auto item = std::make_unique<TMultiArcItem>();
        item->SetExtension(extension);
        item->Add = add;
        item->AddSelfExtract = addSelfExtract;
        item->Extract = "%P x {-p%W} %AQ";
        item->ExtractWithoutPath = "%P e %AQ";
        item->Flags = flags;
        item->Enabled = true;
        archivers.Add(extension, std::move(item));
    }
    static std::unique_ptr<TFile> Entry(const std::string& path, const std::string& name, bool folder = false)
    {
        auto file = std::make_unique<TFile>(path);
        file->SetAttributesProperty(TNtfsFileAttributesProperty::CreateWithAttributes(folder ? FILE_ATTRIBUTE_DIRECTORY
                                                                                             : FILE_ATTRIBUTE_ARCHIVE));
        file->SetName(name);
        return file;
    }
    // The folder flag holds for all names of a call, so a mixed list takes two calls. The result
    // is the list passed in, not a copy.
    static TFiles& Fill(TFiles& files, std::initializer_list<const char*> names, bool folders = false)
    {
        for (const char* name : names)
            files.Add(Entry(files.GetPath(), name, folders));
        return files;
    }
    // Our zip packer under its zip entry, the only back end.
    static void UseOurZipPacker()
    {
        ClearArchiveBackEnds();
        RegisterWcxArchiveBackEnd();
        char exe[MAX_PATH] = {};
        ::GetModuleFileNameA(nullptr, exe, MAX_PATH);
        std::string folder = exe;
        // Cuts after the last backslash and keeps it: "C:\bin\test.exe" becomes "C:\bin\", to
        // which the plug-in path is added.
        folder.resize(folder.rfind('\\') + 1);
        ConfiguredPackerPlugins().Add("zip", 735, folder + "plugins\\wcx\\zip\\zip.wcx64");
    }
    IFileSourceRef Local() const { return IFileSourceRef(TFileSystemFileSource::GetSharedInstance().Get()); }
    std::unique_ptr<TfrmPackDlg> PackDlg(const TFiles& files, const std::string& target = "C:\\out\\")
    {
        auto form = std::make_unique<TfrmPackDlg>(Local(), Local(), files, target, "\\");
        // Called directly, so the form fills its types and name without being shown and without a
        // modal loop.
        form->FormShow();
        // A dialog that opens offers queue 1; OK starts at once.
        ButtonFormQueue().Set(0);
        return form;
    }
    // Empty when no radio item is chosen, as happens when the type comes from the list beside the
    // arrow.
    static std::string RadioText(const TfrmPackDlg& form)
    {
        const int index = form.rgPacker->ItemIndex();
        return index < 0 ? std::string() : form.rgPacker->Items()[static_cast<size_t>(index)];
    }
    // Gives "path as type". A pack operation has the archive as its target and an extract
    // operation has it as its source, so both ends are tried. An archive opened by name has no
    // type and ends in "as " with nothing after it; "?" stands for an archive of another back end.
    std::string ArchiveOf(size_t index) const
    {
        const auto* copy = dynamic_cast<const TFileSourceCopyOperation*>(queued.at(index).operation.get());
        const auto* archive = dynamic_cast<const TRecordArchive*>(copy->TargetFileSource().Get());
        if (!archive)
            archive = dynamic_cast<const TRecordArchive*>(copy->SourceFileSource().Get());
        return archive ? archive->GetArchiveFileName() + " as " + archive->type : std::string("?");
    }
    std::string TargetPathOf(size_t index) const
    {
        // The cast to a reference throws for an operation of another kind, which fails the test
        // instead of giving a wrong path.
        return dynamic_cast<const TFileSourceCopyOperation&>(*queued.at(index).operation).TargetPath();
    }

    TFileSourceUtilServices savedUtil;
    TWCXModuleList packers;
    TMultiArcList archivers;
    config::TMainSettings settings;
    config::THistories histories;
    std::vector<TQueued> queued;
    std::vector<std::string> errors;
    std::vector<TArchivePackOptions> packOptions;
    std::vector<TArchiveUnpackOptions> unpackOptions;
};

// --- Pack dialog -----------------------------------------------------------------------------------

TEST_F(ArchiveDialogsGui, TheTenthTypeStandsBesideTheArrowAndChoosingItClearsTheRadioItem)
{
    // Nine types fill the radio group, so the further types, here those of the archiver, go into
    // the list.
    for (int i = 0; i < 9; ++i)
        packers.Add("p" + std::to_string(i), 1 | 4, "C:\\plugins\\p.wcx64");
    // An entry that cannot create archives is not offered; the archiver's words are.
    packers.Add("ro", 4, "C:\\plugins\\p.wcx64");
    AddArchiver("arc,arx", "%P a %AQ @%LQU");
    TFiles files("C:\\data\\");
    Fill(files, {"notes.txt"});
    const auto form = PackDlg(files);
    EXPECT_EQ(form->rgPacker->Items().size(), 9u);
    EXPECT_EQ(form->cbPackerList->Items(), (std::vector<std::string>{"arc", "arx"}));
    EXPECT_TRUE(form->cbOtherPlugins->Visible());
    EXPECT_FALSE(form->cbPackerList->Enabled());
    // The last used packer is "zip", which is not among these types, so the first one is taken.
    EXPECT_EQ(RadioText(*form), "p0");
    EXPECT_EQ(form->edtPackCmd->Text(), "C:\\out\\notes.p0");

    // The radio group and the list exclude each other: ticking the box clears the radio item and
    // moves the type, the extension and the boxes to the first list entry. Choosing a radio item
    // further down unticks the box again.
    form->cbOtherPlugins->SetChecked(true);
    EXPECT_EQ(form->rgPacker->ItemIndex(), -1);
    EXPECT_TRUE(form->cbPackerList->Enabled());
    EXPECT_EQ(form->ArchiveType(), "arc");
    EXPECT_EQ(form->edtPackCmd->Text(), "C:\\out\\notes.arc");
    EXPECT_FALSE(form->PluginPacker());
    // An archiver keeps path names always.
    EXPECT_TRUE(form->cbStoreDir->Checked());
    EXPECT_FALSE(form->cbStoreDir->Enabled());

    form->rgPacker->SetItemIndex(3);
    EXPECT_FALSE(form->cbOtherPlugins->Checked());
    EXPECT_EQ(form->edtPackCmd->Text(), "C:\\out\\notes.p3");
}

TEST_F(ArchiveDialogsGui, LastUsedPackerIsChosenAgainEvenFromTheList)
{
    for (int i = 0; i < 10; ++i)
        packers.Add("p" + std::to_string(i), 1 | 4, "C:\\plugins\\p.wcx64");
    // Must be set before the form is built. "p9" is the tenth type and stands in the list, so
    // finding it has to tick the box as well.
    settings.lastUsedPacker = "p9";
    TFiles files("C:\\data\\");
    Fill(files, {"a.txt", "b.txt"});
    const auto form = PackDlg(files);
    EXPECT_TRUE(form->cbOtherPlugins->Checked());
    EXPECT_EQ(form->rgPacker->ItemIndex(), -1);
    EXPECT_EQ(form->edtPackCmd->Text(), "C:\\out\\data.p9");
}

TEST_F(ArchiveDialogsGui, TheProposedNameFollowsTheSelection)
{
    packers.Add("zip", 1 | 4, "C:\\plugins\\zip.wcx64");
    struct Case
    {
        const char* path;
        std::initializer_list<const char*> names;
        const char* expected;
    };
    // One entry gives its own name without the extension, several give the name of their folder.
    const Case cases[] = {
        {"C:\\data\\", {"notes.txt"}, "C:\\out\\notes.zip"},
        {"C:\\data\\", {"a.txt", "b.txt"}, "C:\\out\\data.zip"},
        // The contents of a drive root have no folder to be named after.
        {"D:\\", {"a.txt", "b.txt"}, "C:\\out\\archive.zip"},
    };
    for (const Case& c : cases)
    {
        TFiles files(c.path);
        Fill(files, c.names);
        EXPECT_EQ(PackDlg(files)->edtPackCmd->Text(), c.expected) << c.path;
    }
}

TEST_F(ArchiveDialogsGui, AOneFilePackerWithAFolderChecksAndLocksTarFirst)
{
    // The flags decide the boxes: without 4 the packer takes a single file, so the folder below
    // forces a tar around it, and 16 is what enables the options button.
    packers.Add("zip", 1 | 4 | 16, "C:\\plugins\\zip.wcx64");
    packers.Add("gz", 1, "C:\\plugins\\zip.wcx64");
    TFiles files("C:\\data\\");
    // Two calls, because the first marks its names as folders.
    Fill(files, {"sub"}, true);
    Fill(files, {"notes.txt"});
    const auto form = PackDlg(files);
    EXPECT_EQ(form->edtPackCmd->Text(), "C:\\out\\data.zip");
    EXPECT_FALSE(form->cbPutInTarFirst->Checked());
    EXPECT_TRUE(form->btnConfig->Enabled());

    form->rgPacker->SetItemIndex(1);
    EXPECT_TRUE(form->cbPutInTarFirst->Checked());
    EXPECT_FALSE(form->cbPutInTarFirst->Enabled());
    // Type and extension part ways here: the type chosen is still gz, but the name must carry
    // ".tar.gz".
    EXPECT_EQ(form->ArchiveExtension(), ".tar.gz");
    EXPECT_EQ(form->edtPackCmd->Text(), "C:\\out\\data.tar.gz");
    EXPECT_FALSE(form->btnConfig->Enabled());

    // Back to zip: the tar box lets go and the extension with it.
    form->rgPacker->SetItemIndex(0);
    EXPECT_FALSE(form->cbPutInTarFirst->Checked());
    EXPECT_EQ(form->edtPackCmd->Text(), "C:\\out\\data.zip");
}

TEST_F(ArchiveDialogsGui, SeparateArchivesShowAStarAndMakeOneArchivePerEntryInOneNewQueue)
{
    packers.Add("zip", 1 | 4, "C:\\plugins\\zip.wcx64");
    TFiles files("C:\\data\\");
    Fill(files, {"report.txt", "a.txt", "b.txt"});
    const auto form = PackDlg(files);
    form->cbCreateSeparateArchives->SetChecked(true);
    // The "*.*" stands for the full name of each entry, so "report.txt" becomes "report.txt.zip"
    // and keeps its own extension.
    EXPECT_EQ(form->edtPackCmd->Text(), "C:\\out\\*.*.zip");
    TPackJob(form->Choices()).Pack(Local(), files);
    ASSERT_EQ(queued.size(), 3u);
    EXPECT_EQ(ArchiveOf(0), "C:\\out\\report.txt.zip as zip");
    EXPECT_EQ(ArchiveOf(1), "C:\\out\\a.txt.zip as zip");
    EXPECT_EQ(ArchiveOf(2), "C:\\out\\b.txt.zip as zip");
    for (const TQueued& item : queued)
    {
        // The dialog was set to queue 0. Several operations at once get a new queue, and all three
        // share it, so the identifier is asked for once per job, not per archive.
        EXPECT_EQ(item.queue, 7);
        EXPECT_EQ(dynamic_cast<const TFileSourceCopyOperation&>(*item.operation).SourceFiles().GetCount(), 1);
    }
    EXPECT_EQ(settings.lastUsedPacker, "zip");

    // Turning the box off brings back the name after the folder.
    form->cbCreateSeparateArchives->SetChecked(false);
    EXPECT_EQ(form->edtPackCmd->Text(), "C:\\out\\data.zip");
}

TEST_F(ArchiveDialogsGui, SelfExtractingSwitchesToExeAndBack)
{
    // The two commands are opposites: packing has a place for a password but none for volumes,
    // self-extracting has volumes but no password. Each box is enabled by the place for it in the
    // command now in force.
    AddArchiver("arc", "%P a {-p%W} %AQ @%LQU", "%P s {-v%V} %AQ @%LQU");
    TFiles files("C:\\data\\");
    Fill(files, {"notes.txt"});
    const auto form = PackDlg(files);
    EXPECT_TRUE(form->cbCreateSFX->Enabled());
    EXPECT_TRUE(form->cbEncrypt->Enabled());
    EXPECT_FALSE(form->cbMultivolume->Enabled());
    form->cbCreateSFX->SetChecked(true);
    // Only the extension changes; the type stays arc, so turning the box off can return to ".arc".
    EXPECT_EQ(form->edtPackCmd->Text(), "C:\\out\\notes.exe");
    EXPECT_TRUE(form->cbCreateSFX->Checked());
    // The self-extracting command splits but does not encrypt.
    EXPECT_TRUE(form->cbMultivolume->Enabled());
    EXPECT_FALSE(form->cbEncrypt->Enabled());
    form->cbCreateSFX->SetChecked(false);
    EXPECT_EQ(form->edtPackCmd->Text(), "C:\\out\\notes.arc");
}

TEST_F(ArchiveDialogsGui, APasswordThatDiffersIsAskedAgainAndCancelPacksNothing)
{
    // The answers of a dialog filled in by hand, so the job can be tested without a form.
    TPackChoices choices;
    choices.targetFileSource = Local();
    choices.archiveName = "C:\\out\\notes.arc";
    choices.archiveType = "arc";
    choices.extension = ".arc";
    choices.encrypt = true;
    TFiles files("C:\\data\\");
    Fill(files, {"notes.txt"});

    // One answer for each prompt: "one" and "two" differ, which shows the message and starts both
    // prompts again; the second pair agrees. A fifth prompt would run past the end, and at() would
    // throw.
    std::vector<std::string> answers = {"one", "two", "same", "same"};
    std::vector<std::string> prompts, messages;
    TPackJob job(choices);
    job.askPassword = [&](const std::string& prompt, std::string& value)
    {
        prompts.push_back(prompt);
        value = answers.at(prompts.size() - 1);
        return true;
    };
    job.showMessage = [&](const std::string& text) { messages.push_back(text); };
    job.Pack(Local(), files);
    EXPECT_EQ(prompts, (std::vector<std::string>{
                           "Please enter the password:", "Please re-enter the password for verification:",
                           "Please enter the password:", "Please re-enter the password for verification:"}));
    EXPECT_EQ(messages, std::vector<std::string>{"Passwords are different!"});
    ASSERT_EQ(packOptions.size(), 1u);
    EXPECT_EQ(packOptions[0].password, "same");
    // Encryption is the only option set, and it gives the flag 4.
    EXPECT_EQ(packOptions[0].packingFlags, 4);

    TPackJob cancelled(choices);
    cancelled.askPassword = [](const std::string&, std::string&) { return false; };
    cancelled.Pack(Local(), files);
    // Still the one operation of the first job, so the cancelled one added nothing.
    EXPECT_EQ(queued.size(), 1u);
}

TEST_F(ArchiveDialogsGui, ANameWithoutAFolderLandsBesideTheSourceFiles)
{
    packers.Add("zip", 1 | 4, "C:\\plugins\\zip.wcx64");
    TFiles files("C:\\data\\");
    Fill(files, {"a.txt", "b.txt"});
    const auto form = PackDlg(files);
    // Typed without a folder, the name is not completed with the target "C:\out\" but with the
    // folder of the sources.
    form->edtPackCmd->SetText("mine.zip");
    form->cbMoveToArchive->SetChecked(true);
    TPackJob(form->Choices()).Pack(Local(), files);
    ASSERT_EQ(queued.size(), 1u);
    EXPECT_EQ(ArchiveOf(0), "C:\\data\\mine.zip as zip");
    // A single operation keeps the queue of the dialog, unlike the separate archives above.
    EXPECT_EQ(queued[0].queue, 0);
    const auto& copyIn = dynamic_cast<const TArchiveCopyInOperation&>(*queued[0].operation);
    // Moving into the archive gives the flag 1; no other packing option is set here.
    EXPECT_EQ(copyIn.PackingFlags, 1);
    EXPECT_TRUE(copyIn.SkipTargetReload);
    EXPECT_EQ(copyIn.SourceFiles().GetCount(), 2);
}

TEST_F(ArchiveDialogsGui, OkPacksAndRemembersThePackerCancelDoesNeither)
{
    packers.Add("zip", 1 | 4, "C:\\plugins\\zip.wcx64");
    packers.Add("tar", 1 | 4, "C:\\plugins\\zip.wcx64");
    TFiles files("C:\\data\\");
    Fill(files, {"a.txt"});
    const auto run = [&](bool ok)
    {
        DialogScript script;
        // The script must be started before the dialog opens, as ShowPackDlg returns only when it
        // is closed. The step answers false as long as the form is not there yet.
        script.Then(
            [ok]
            {
                TfrmPackDlg* form = OpenForm<TfrmPackDlg>();
                if (!form)
                    return false;
                form->rgPacker->SetItemIndex(1);
                (ok ? form->btnOK : form->btnCancel)->Click();
                return true;
            });
        script.Start();
        std::vector<std::string> prepared;
        // The caller's function gets the files and the pack step, and must call that step itself
        // for anything to be queued. The names it saw tell whether the dialog reached it at all.
        ShowPackDlg(Local(), Local(), files, "C:\\out\\", "\\",
                    [&](const IFileSourceRef& source, const TFiles& local, const auto& pack)
                    {
                        prepared.push_back(local[0]->GetName());
                        pack(source, local);
                    });
        return prepared;
    };
    // The script chooses tar before Cancel as well, so the unchanged "zip" shows that the choice
    // is stored on OK, not when it is made.
    EXPECT_TRUE(run(false).empty());
    EXPECT_EQ(settings.lastUsedPacker, "zip");
    EXPECT_EQ(run(true), std::vector<std::string>{"a.txt"});
    EXPECT_EQ(settings.lastUsedPacker, "tar");
    ASSERT_EQ(queued.size(), 1u);
    EXPECT_EQ(ArchiveOf(0), "C:\\out\\a.tar as tar");
}

// --- Extract dialog --------------------------------------------------------------------------------

TEST_F(ArchiveDialogsGui, ThreeArchivesFromTheFreeQueueShareANewQueueOneKeepsTheDialogsQueue)
{
    TfrmExtractDlg form(Local());
    // Set after the form is built, as in PackDlg, so the extraction starts from queue 0.
    ButtonFormQueue().Set(0);
    TFiles three("C:\\data\\");
    Fill(three, {"x.rec", "y.rec", "z.rec"});
    form.Extract(Local(), three, Local(), "C:\\to\\");
    ASSERT_EQ(queued.size(), 3u);
    for (const TQueued& item : queued)
        EXPECT_EQ(item.queue, 7);
    // The archives are recognised by their names, so there is no type after "as".
    EXPECT_EQ(ArchiveOf(2), "C:\\data\\z.rec as ");
    EXPECT_EQ(TargetPathOf(2), "C:\\to\\");

    // Emptied so that the count below covers the second extraction alone.
    queued.clear();
    TFiles one("C:\\data\\");
    Fill(one, {"x.rec"});
    form.Extract(Local(), one, Local(), "C:\\to\\");
    ASSERT_EQ(queued.size(), 1u);
    EXPECT_EQ(queued[0].queue, 0);
}

TEST_F(ArchiveDialogsGui, TargetsResolveAgainstTheArchiveAndTheSubfolderBoxHasThreeStates)
{
    TfrmExtractDlg form(Local());
    ButtonFormQueue().Set(0);
    TFiles one("C:\\data\\");
    Fill(one, {"x.rec"});
    // Inside C:\data\x.rec, a relative target lies beside the archive.
    const IFileSourceRef archive(new TRecordArchive(Local(), "C:\\data\\x.rec", {}));
    TFiles entries("\\");
    Fill(entries, {"one.txt"});
    form.Extract(archive, entries, Local(), "sub");
    form.Extract(Local(), one, Local(), "..\\up");
    form.cbInSeparateFolder->SetState(CheckState::Checked);
    form.Extract(Local(), one, Local(), "C:\\to");
    // Checked adds the subfolder to the target path at once: "C:\to" and "x.rec" give "C:\to\x\".
    // In the grayed state the path stays as typed and a flag on the operation passes the matter
    // on.
    form.cbInSeparateFolder->SetState(CheckState::Grayed);
    form.Extract(Local(), one, Local(), "C:\\to\\");
    ASSERT_EQ(queued.size(), 4u);
    EXPECT_EQ(TargetPathOf(0), "C:\\data\\sub\\");
    EXPECT_EQ(TargetPathOf(1), "C:\\up\\");
    EXPECT_EQ(TargetPathOf(2), "C:\\to\\x\\");
    EXPECT_EQ(TargetPathOf(3), "C:\\to\\");
    const auto flags = [&](size_t index)
    { return dynamic_cast<const TArchiveCopyOutOperation&>(*queued[index].operation).ExtractFlags; };
    EXPECT_EQ(flags(2), 0u);
    EXPECT_EQ(flags(3), kExtractIntoArchiveFolder);
}

TEST_F(ArchiveDialogsGui, FilesNoBackEndKnowsByNameOrContentArePassedOverSilently)
{
    // Our zip packer alone, under its zip entry: a .7z it neither claims by name nor reads by content;
    // a .tar.xz it does not claim by name but reads by content, as it reads xz and tar.
    UseOurZipPacker();
    TFiles files(::testing_support::TestDataPath("controls/"));
    for (const char* name : {"unknown.7z", "unknown.tar.xz"})
        files.Add(TFileSystemFileSource::CreateFileFromDisk(files.GetPath() + name));
    TfrmExtractDlg form(Local());
    ButtonFormQueue().Set(0);
    form.Extract(Local(), files, Local(), "C:\\to\\");
    // Passing over the .7z leaves one operation and no error message.
    ASSERT_EQ(queued.size(), 1u);
    const auto* copyOut = dynamic_cast<const TFileSourceCopyOperation*>(queued[0].operation.get());
    const auto* archive = dynamic_cast<const TArchiveFileSource*>(copyOut->SourceFileSource().Get());
    ASSERT_TRUE(archive);
    EXPECT_EQ(foundation::ExtractNamePart(archive->GetArchiveFileName()), "unknown.tar.xz");
    EXPECT_TRUE(errors.empty());
}

TEST_F(ArchiveDialogsGui, AnArchiverWithoutPathlessExtractLocksThePathBoxOn)
{
    AddArchiver("arc", "%P a %AQ");
    // Without this command the archiver can extract only with paths.
    archivers.GetItem(0)->ExtractWithoutPath.clear();
    TfrmExtractDlg form(Local());
    ButtonFormQueue().Set(0);
    // Unticked before the type is set, so the tick found afterwards must come from SetArchiveType.
    form.cbExtractPath->SetChecked(false);
    form.SetArchiveType("arc");
    EXPECT_TRUE(form.cbExtractPath->Checked());
    EXPECT_FALSE(form.cbExtractPath->Enabled());
    // Its extract command takes a password.
    EXPECT_TRUE(form.edtPassword->Enabled());

    // This archiver keeps both commands, so the box stays free. Unticking it switches to the
    // command without paths, which has no place for a password.
    AddArchiver("arx", "%P a %AQ");
    TfrmExtractDlg other(Local());
    other.edtPassword->SetEnabled(false);
    other.SetArchiveType("arx");
    EXPECT_TRUE(other.cbExtractPath->Enabled());
    other.cbExtractPath->SetChecked(false);
    // The command without paths takes none.
    EXPECT_FALSE(other.edtPassword->Enabled());
}

TEST_F(ArchiveDialogsGui, CancelKeepsOverwriteAndTheMaskHistoryGrowsOnce)
{
    TFiles files("C:\\data\\");
    Fill(files, {"x.rec"});
    const auto run = [&](bool ok, bool overwrite)
    {
        DialogScript script;
        script.Then(
            [ok, overwrite]
            {
                TfrmExtractDlg* form = OpenForm<TfrmExtractDlg>();
                if (!form)
                    return false;
                form->cbFileMask->SetText("*.txt");
                form->cbOverwrite->SetChecked(overwrite);
                (ok ? form->btnOK : form->btnCancel)->Click();
                return true;
            });
        script.Start();
        ShowExtractDlg(Local(), files, Local(), "C:\\to\\");
    };
    // Mask and overwrite are changed before Cancel, so the empty history and the unchanged setting
    // show that both are stored on OK alone.
    run(false, true);
    EXPECT_FALSE(settings.fileOperationsExtractOverwrite);
    EXPECT_TRUE(histories[config::HistoryKind::FileMask].empty());
    EXPECT_TRUE(queued.empty());
    run(true, true);
    // The second run enters the same mask, and the history must not hold it twice; the extraction
    // itself is queued both times.
    run(true, true);
    EXPECT_TRUE(settings.fileOperationsExtractOverwrite);
    ASSERT_EQ(histories[config::HistoryKind::FileMask].size(), 1u);
    EXPECT_EQ(histories[config::HistoryKind::FileMask][0].text, "*.txt");
    ASSERT_EQ(queued.size(), 2u);
    EXPECT_EQ(dynamic_cast<const TArchiveCopyOutOperation&>(*queued[1].operation).ExtractMask, "*.txt");
    // The setting gives the box its first state.
    EXPECT_TRUE(TfrmExtractDlg(Local()).cbOverwrite->Checked());
}

TEST_F(ArchiveDialogsGui, ATargetOutsideTheLocalFileSystemIsRefused)
{
    TFiles files("C:\\data\\");
    Fill(files, {"x.rec"});
    // An archive as the target, where the dialog can write only to the local file system. The
    // refusal goes through the showError service.
    const IFileSourceRef archive(new TRecordArchive(Local(), "C:\\data\\y.rec", {}));
    ShowExtractDlg(Local(), files, archive, "\\");
    EXPECT_EQ(errors, std::vector<std::string>{"Function not supported!"});
    EXPECT_TRUE(queued.empty());
}

// Inside an archive the entries chosen took only the mask: overwriting, path names and the password
// were lost on the way.
TEST_F(ArchiveDialogsGui, EntriesChosenInsideAnArchiveTakeEveryAnswerOfTheDialog)
{
    const IFileSourceRef archive(new TRecordArchive(Local(), "C:\\data\\x.rec", {}));
    TFiles entries("\\");
    Fill(entries, {"one.txt"});
    TfrmExtractDlg form(archive);
    form.cbFileMask->SetText("*.txt");
    form.cbOverwrite->SetChecked(true);
    form.cbExtractPath->SetChecked(false);
    form.edtPassword->SetText("secret");
    // The whole set of answers reaches the options taker, which copies it at the time of the call.
    // The path box has the opposite sense of the option: unticked means extractWithoutPath.
    form.Extract(archive, entries, Local(), "C:\\to\\");
    ASSERT_EQ(unpackOptions.size(), 1u);
    EXPECT_EQ(unpackOptions[0].extractMask, "*.txt");
    EXPECT_TRUE(unpackOptions[0].overwrite);
    EXPECT_TRUE(unpackOptions[0].extractWithoutPath);
    EXPECT_EQ(unpackOptions[0].password, "secret");
}

// The same for our packer plug-in inside a zip: existing files are overwritten (option 2) and the
// entries land without their folders.
TEST_F(ArchiveDialogsGui, EntriesChosenInsideAPackerPluginArchiveOverwriteAndDropPaths)
{
    UseOurZipPacker();
    const IArchiveFileSourceRef archive = GetArchiveFileSourceForPath(
        Local(), ::testing_support::TestDataPath("filesources/archives/debian.zip"), {}, false, false);
    // Later lines use the archive and its entries directly, so the test has to stop here when the
    // zip cannot be opened or is empty.
    ASSERT_TRUE(archive);
    const std::unique_ptr<TFiles> entries = archive->GetFiles(archive->GetCurrentRootDir());
    ASSERT_TRUE(entries && entries->GetCount() > 0);
    TfrmExtractDlg form{IFileSourceRef(archive.Get())};
    form.cbOverwrite->SetChecked(true);
    form.cbExtractPath->SetChecked(false);
    form.Extract(IFileSourceRef(archive.Get()), *entries, Local(), "C:\\to\\");
    ASSERT_EQ(queued.size(), 1u);
    // The recording taker does not claim this operation, so the result is read from its own
    // fields.
    const auto* copyOut = dynamic_cast<const TWcxArchiveCopyOutOperation*>(queued[0].operation.get());
    ASSERT_TRUE(copyOut);
    EXPECT_EQ(copyOut->FileExistsOption, 2);
    EXPECT_TRUE(copyOut->ExtractWithoutPath);
}

// An archiver's whole archives asked every existing file although "Overwrite existing files" was
// checked: the answer now reaches its back end, which sets option 2 as the packer plug-ins do.
TEST_F(ArchiveDialogsGui, WholeArchivesOfAnArchiverTakeOverwrite)
{
    AddArchiver("rec", "%P a %AQ");
    TFiles files("C:\\data\\");
    Fill(files, {"x.rec"});
    TfrmExtractDlg form(Local());
    ButtonFormQueue().Set(0);
    // Ties the form to the archiver added above; the file itself is still opened by the recording
    // back end.
    form.SetArchiveType("rec");
    form.cbOverwrite->SetChecked(true);
    form.edtPassword->SetText("pw");
    form.Extract(Local(), files, Local(), "C:\\to\\");
    ASSERT_EQ(unpackOptions.size(), 1u);
    EXPECT_TRUE(unpackOptions[0].overwrite);
    // The path box was not touched and stays ticked, so paths are kept.
    EXPECT_FALSE(unpackOptions[0].extractWithoutPath);
    EXPECT_EQ(unpackOptions[0].password, "pw");
}

} // namespace
} // namespace controls
