// Fakes for opening files in tools: a disk of file times, sources that copy out into temporary
// sources and take files back, and services that record what the launchers asked for.
#pragma once

#include "filesources/FileProperty.h"
#include "filesources/FileSource.h"
#include "filesources/FileSourceOperationKinds.h"
#include "main/commands/ShowForm.h"
#include "platform/rtl/MainThread.h"

#include <gtest/gtest.h>

#include <deque>
#include <map>
#include <set>

namespace commands::showfakes
{

using namespace filesources;

// The files the fakes "write", by full name, with their last-write times.
struct TFakeDisk
{
    // A name without an entry counts as a missing file for the fixture's `fileAge`. A fake copy
    // writes 100 and the fixture's `Touch` writes 200, so a touched copy differs from a fresh one.
    std::map<std::string, int64_t> times;
    // Filled when a temporary source is destroyed. Only the root is noted: the files copied into
    // that folder keep their entries in `times`.
    std::set<std::string> deletedFolders;
    std::set<std::string> keptFolders;
    // Holds copy lines only; what the services were asked goes to the fixture's own log.
    std::vector<std::string> log;
};

// 0x10 and 0x20 are the Windows directory and archive attribute bits. The size is 10 for a
// directory too, and has no tie to the 77 the fixture's `fileSize` answers.
inline std::unique_ptr<TFile> MakeFile(std::string_view name, std::string_view path, bool directory = false)
{
    auto file = std::make_unique<TFile>(path);
    file->SetAttributesProperty(TNtfsFileAttributesProperty::CreateWithAttributes(directory ? 0x10 : 0x20));
    file->SetName(name);
    file->SetSizeProperty(TFileSizeProperty::CreateWithSize(10));
    return file;
}

// A fresh folder "T:\tmp<n>\" that goes with the source unless it is kept.
class TFakeTempSource : public TFileSource
{
public:
    // The disk is held by reference and written to in the destructor, so it must outlive every
    // temporary source. Number 1 gives the root "T:\tmp1\".
    TFakeTempSource(TFakeDisk& disk, int number)
        : TFileSource("temp")
        , root("T:\\tmp" + std::to_string(number) + "\\")
        , m_disk(disk)
    {
    }
    ~TFakeTempSource() override
    {
        // `keep` is read only here, so it can be set at any time while the source lives. Until the
        // source is destroyed its root is in neither set, which lets a test tell a folder still in
        // use from one that is gone.
        if (keep)
            m_disk.keptFolders.insert(root);
        else
            m_disk.deletedFolders.insert(root);
    }
    TFileSourceProperties GetProperties() const override { return {fspDirectAccess}; }
    std::string GetCurrentRootDir() const override { return root; }

    std::string root;
    bool keep = false;

private:
    TFakeDisk& m_disk;
};

// How a fake copy ends.
enum class TCopyEnd
{
    Finished,
    SkipsLastFile, // the file is dropped from the total, as a skip after an error does
    // The files before the last one are copied; with a single file nothing is.
    Aborted,
};

class TFakeCopyOperation : public TFileSourceCopyOperation
{
public:
    // The file list is cloned, so the caller keeps its own. `end` is taken by value: changing the
    // source's setting afterwards does not alter an operation already made.
    TFakeCopyOperation(TFileSourceOperationType kind, const IFileSourceRef& source, const IFileSourceRef& target,
                       const TFiles& files, std::string_view targetPath, TFakeDisk& disk, TCopyEnd end)
        : TFileSourceCopyOperation(kind, source, target, files.Clone(), targetPath)
        , m_disk(disk)
        , m_end(end)
    {
    }
    const char* ClassName() const noexcept override { return "TFakeCopyOperation"; }
    // Copies nothing real: each file becomes a time on the fake disk and a line in its log.
    // `m_end` matters only at the last index, so an empty list runs through without any effect.
    void MainExecute() override
    {
        TFileSourceCopyOperationStatistics statistics;
        const int count = SourceFiles().GetCount();
        statistics.TotalFiles = count;
        for (int i = 0; i < count; ++i)
        {
            const TFile& file = *SourceFiles()[i];
            if (m_end == TCopyEnd::Aborted && i == count - 1)
            {
                // `CheckOperationState` has to leave the method once `Stop` was called: there is
                // no return here, and falling through would copy the last file after all.
                Stop();
                CheckOperationState();
            }
            if (m_end == TCopyEnd::SkipsLastFile && i == count - 1)
            {
                --statistics.TotalFiles;
                continue;
            }
            // The two parts are joined as they are, so the separator must come with the target
            // path: "T:\tmp1\" and "a.txt" give "T:\tmp1\a.txt".
            const std::string target = TargetPath() + file.GetName();
            // A second copy onto the same name sets 100 again and so wipes out an earlier `Touch`.
            m_disk.times[target] = 100;
            // The kind alone picks the wording: `fsoCopyIn` is logged as "copy back", any other
            // kind as "copy out". Tests search by these beginnings through `LinesOf`.
            m_disk.log.push_back((GetID() == fsoCopyIn ? "copy back " : "copy out ") + file.GetFullPath() + " > " +
                                 target + (overwrite ? " overwrite" : ""));
            ++statistics.DoneFiles;
            // Reported after each copied file, so an aborted copy of three files has last reported
            // two done.
            UpdateStatistics(statistics);
        }
    }
    // Must be set between creating and executing the operation; its only effect is the "
    // overwrite" at the end of the log lines.
    bool overwrite = false;

private:
    TFakeDisk& m_disk;
    TCopyEnd m_end;
};

// A source at "arc:" with the given properties and operations; copies end as told.
class TFakeToolSource : public TFileSource
{
public:
    // The class name is more than a label: the fixture's services take "temp" for a temporary
    // source and "multiarc" for a multi-archive one by comparing it.
    TFakeToolSource(TFakeDisk& disk, TFileSourceOperationTypes operations, TFileSourceProperties properties = {},
                    std::string className = "archive")
        : TFileSource(std::move(className))
        , m_disk(disk)
        , m_operations(operations)
        , m_properties(properties)
    {
    }
    TFileSourceOperationTypes GetOperationsTypes() const override { return m_operations; }
    TFileSourceProperties GetProperties() const override { return m_properties; }
    std::string GetCurrentAddress() const override { return "arc://box.zip"; }
    std::string GetRootDir(std::string_view) const override { return "\\"; }
    std::string GetCurrentRootDir() const override { return "\\"; }
    // Succeeds for any file and builds the path from the name alone: "a.txt" gives
    // "L:\real\a.txt", whatever folder the file is in.
    bool GetLocalName(const TFile& file, std::string& localPath) const override
    {
        localPath = "L:\\real\\" + file.GetName();
        return true;
    }
    // Each path lists the same `rootFiles`; the path only goes into the list and its files. The
    // caller owns the new list.
    std::unique_ptr<TFiles> GetFiles(std::string_view path) override
    {
        auto files = std::make_unique<TFiles>(path);
        for (const std::string& name : rootFiles)
            files->Add(MakeFile(name, path));
        return files;
    }
    std::unique_ptr<TFileSourceOperation> CreateCopyOutOperation(const IFileSourceRef& target, const TFiles& files,
                                                                 std::string_view targetPath) override
    {
        // Independent of `GetOperationsTypes`: a source can announce copying out and still fail to
        // create the operation.
        if (noCopyOut)
            return nullptr;
        return std::make_unique<TFakeCopyOperation>(fsoCopyOut, IFileSourceRef(this), target, files, targetPath, m_disk,
                                                    copyOutEnd);
    }
    std::unique_ptr<TFileSourceOperation> CreateCopyInOperation(const IFileSourceRef& source, const TFiles& files,
                                                                std::string_view targetPath) override
    {
        // Here this source is the target, the reverse of copying out, and the end comes from
        // `copyInEnd`, so a test can let the way out succeed and the way back fail.
        return std::make_unique<TFakeCopyOperation>(fsoCopyIn, source, IFileSourceRef(this), files, targetPath, m_disk,
                                                    copyInEnd);
    }
    // Keeping the reference keeps the child alive: a temporary source added here is not destroyed,
    // and its folder not noted as deleted, while this source holds it.
    void AddChild(IFileSourceRef source) override { children.push_back(std::move(source)); }

    bool noCopyOut = false;
    TCopyEnd copyOutEnd = TCopyEnd::Finished;
    TCopyEnd copyInEnd = TCopyEnd::Finished;
    std::vector<std::string> rootFiles;
    std::vector<IFileSourceRef> children;

private:
    TFakeDisk& m_disk;
    TFileSourceOperationTypes m_operations;
    TFileSourceProperties m_properties;
};

// The wait window: records what it shows and ends the wait when it is closed.
class TFakeWaitForm : public IWaitForm
{
public:
    void CloseWaitForm() override
    {
        // The form lets go of its source before the wait ends, so during `Done` the form itself no
        // longer keeps a temporary folder alive. `closed` turns true only after `Done` has
        // returned.
        source = nullptr;
        TWaitData::Done(std::move(waitData));
        closed = true;
    }
    IFileSourceRef source;
    std::unique_ptr<TWaitData> waitData;
    bool closed = false;
};

// Fills the launchers' services with recorders over a fake disk; restores empty ones after.
class ShowFormFixture : public ::testing::Test
{
protected:
    void SetUp() override
    {
        rtl::SetMainThread();
        TShowFormServices services;
        services.externalTools = &tools;
        // This and the other lambdas that capture `this` read the fields when called, so a test
        // may change a setting after `SetUp` and it takes effect at the next call.
        services.editWaitTime = [this] { return editWaitTime; };
        services.autoCopyBackward = [this] { return autoCopyBackward; };
        services.showViewer = [this](std::vector<std::string> names, int mode, std::unique_ptr<TWaitData> wait)
        {
            std::string text = "viewer mode=" + std::to_string(mode) + (wait ? " wait" : "");
            for (const std::string& name : names)
                text += " " + name;
            log.push_back(text);
            // Holding the wait data stands for a viewer still open: the wait goes on until the
            // test ends it. A second viewer call replaces what is held.
            viewerWait = std::move(wait);
        };
        services.showEditor = [this](const std::string& name, std::unique_ptr<TWaitData> wait)
        {
            log.push_back("editor " + name + (wait ? " wait" : ""));
            editorWait = std::move(wait);
        };
        services.showDiffer =
            [this](const std::string& left, const std::string& right, std::unique_ptr<TWaitData> wait, bool modal)
        {
            log.push_back("differ " + left + " " + right + (wait ? " wait" : "") + (modal ? " modal" : ""));
            differWait = std::move(wait);
        };
        services.findFileAction = [this](const TFile& file, std::string_view action, std::string& command,
                                         std::string& parameters, std::string& startPath)
        {
            // The key is action, space, extension: "view" for "a.txt" looks up "view txt". When
            // nothing is found the three output strings stay untouched.
            const auto found = actions.find(std::string(action) + " " + file.GetExtension());
            if (found == actions.end())
                return false;
            command = found->second;
            parameters = "%p";
            startPath = {};
            return true;
        };
        services.processExtCommand = [this](const std::string& program, const std::string& parameters,
                                            const std::string& folder, const TFile* file, bool terminal, bool keep)
        {
            // A null file leaves its field empty, so the separators before it stay: program "p",
            // parameters "%p", folder "f" and no file give "run p|%p|f|".
            log.push_back("run " + program + "|" + parameters + "|" + folder + "|" + (file ? file->GetFullPath() : "") +
                          (terminal ? "|terminal" : "") + (keep ? "|keep" : ""));
            return true;
        };
        services.executeFileByVerb =
            [this](const std::string& verb, const std::string& fileName, const std::string& folder)
        {
            log.push_back(verb + " " + fileName + " in " + folder);
            return opens;
        };
        services.expandVariables = [](const std::string& text)
        {
            std::string result = text;
            // Replaces the first occurrence only; 16 is the length of "%COMMANDER_PATH%".
            if (const size_t at = result.find("%COMMANDER_PATH%"); at != std::string::npos)
                result.replace(at, 16, "C:\\rv");
            return result;
        };
        services.createTempFileSource = [this](std::string& errorText) -> IFileSourceRef
        {
            // A failure does not raise `tempCount`, so the first folder made is "T:\tmp1\" however
            // many tries failed before it.
            if (!tempFolderError.empty())
            {
                errorText = tempFolderError;
                return nullptr;
            }
            auto* temporary = new TFakeTempSource(disk, ++tempCount);
            return IFileSourceRef(temporary);
        };
        services.isTempFileSource = [](const IFileSource& source) { return source.GetClassName() == "temp"; };
        // The cast is to a reference, so a source that is no `TFakeTempSource` throws
        // `std::bad_cast`, even one whose class name is "temp".
        services.keepTempFolder = [](IFileSource& source) { dynamic_cast<TFakeTempSource&>(source).keep = true; };
        services.isMultiArchive = [](const IFileSource& source) { return source.GetClassName() == "multiarc"; };
        // The cast is unchecked: the operation must be a `TFakeCopyOperation`, as those made by
        // `TFakeToolSource` are.
        services.setOverwrite = [](TFileSourceOperation& operation)
        { static_cast<TFakeCopyOperation&>(operation).overwrite = true; };
        services.addOperation = [this](std::unique_ptr<TFileSourceOperation> operation)
        {
            // Either the operation waits in `held` until the test executes it, or it runs to its
            // end before this call returns and is then destroyed.
            if (holdOperations)
                held.push_back(std::move(operation));
            else
                operation->Execute();
        };
        services.addOperationModal = [this](std::unique_ptr<TFileSourceOperation> operation)
        {
            // Logged before the run, and `holdOperations` is not asked: a modal operation is
            // executed at once in either case.
            log.push_back("modal");
            operation->Execute();
        };
        services.executeOperation = [](TFileSourceOperation& operation) { operation.Execute(); };
        services.msgWarning = [this](const std::string& text) { log.push_back("warning " + text); };
        services.msgError = [this](const std::string& text) { log.push_back("error " + text); };
        services.askYesNo = [this](const std::string& text)
        {
            log.push_back("ask " + text);
            // Answers are used up from the front, and yes is the default: with only `false`
            // queued, the first question gets no and the next one yes.
            if (answers.empty())
                return true;
            const bool answer = answers.front();
            answers.pop_front();
            return answer;
        };
        services.errorText = [](uint32_t code) { return "system error " + std::to_string(code); };
        services.fileAge = [this](const std::string& name) -> std::optional<int64_t>
        {
            const auto found = disk.times.find(name);
            if (found == disk.times.end())
                return std::nullopt;
            return found->second;
        };
        services.fileSize = [](const std::string&) { return int64_t(77); };
        services.showTempFileWaitForm = [this](const IFileSourceRef& source, const std::string& names,
                                               const std::string& from, std::unique_ptr<TWaitData> wait, bool modal)
        {
            log.push_back("wait form " + names + " from " + from + (modal ? " modal" : ""));
            forms.push_back(std::make_unique<TFakeWaitForm>());
            forms.back()->source = source;
            forms.back()->waitData = std::move(wait);
            // `forms` owns the form and the caller gets a bare pointer. Since the vector holds
            // pointers, adding more forms does not move this one; it stays valid until `TearDown`.
            return forms.back().get();
        };
        services.runToolProcess = [this](const std::string& commandLine)
        {
            log.push_back("process " + commandLine);
            return process;
        };
        // The work runs inside the call, as does a `synchronize` from within it, so everything is
        // done when `startThread` returns and tests need no waiting.
        services.startThread = [](std::function<void()> work) { work(); };
        services.synchronize = [](std::function<void()> call) { call(); };
        SetShowFormServices(std::move(services));
    }
    void TearDown() override
    {
        // Released while the services are still in place, for whatever their destruction sets off.
        viewerWait.reset();
        forms.clear();
        // The installed lambdas capture this fixture and `externalTools` points into it, so they
        // must be gone before it is.
        SetShowFormServices({});
    }

    // Changes a temporary copy as a tool would.
    void Touch(const std::string& name) { disk.times[name] = 200; }
    // Lines of the log that begin with `prefix`.
    std::vector<std::string> LinesOf(std::string_view prefix) const
    {
        // All matching service lines come first, then the disk's copy lines. The result therefore
        // shows no order between the two logs, only within each.
        std::vector<std::string> lines;
        for (const std::string& line : log)
            if (line.starts_with(prefix))
                lines.push_back(line);
        for (const std::string& line : disk.log)
            if (line.starts_with(prefix))
                lines.push_back(line);
        return lines;
    }

    // Declared first so that it is destroyed last: the operations and forms below can still hold
    // sources that write to it as they go.
    TFakeDisk disk;
    config::TExternalToolsOptions tools{};
    int32_t editWaitTime = 2000;
    bool autoCopyBackward = true;
    bool opens = true;
    bool holdOperations = false;
    std::string tempFolderError;
    int tempCount = 0;
    TToolProcessResult process{true, 0, 5000};
    std::map<std::string, std::string> actions; // "view txt" -> command
    std::deque<bool> answers;
    std::vector<std::string> log;
    std::vector<std::unique_ptr<TFileSourceOperation>> held;
    std::unique_ptr<TWaitData> viewerWait, editorWait, differWait;
    std::vector<std::unique_ptr<TFakeWaitForm>> forms;
};

} // namespace commands::showfakes
