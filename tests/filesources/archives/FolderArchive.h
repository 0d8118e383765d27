// A fake archive back end over folders: "<name>.zip" on disk is an archive whose entries are the
// files and folders of "<name>.zip.d\", plus names the test adds that no folder could hold ("..\evil"),
// which its copy-out writes as naively as a careless packer would. It records what it is asked.
#pragma once

#include "filesources/FileSourceOperationKinds.h"
#include "filesources/FileSourceUtil.h"
#include "filesources/archives/ArchiveFileSource.h"
#include "foundation/TestFolder.h"

#include <windows.h>

#include <string>
#include <vector>

namespace archivestest
{

using namespace filesources;

// Both the knobs a test turns and the record it reads afterwards. One instance is shared by the
// archives and operations below, so its state carries over until RegisterFolderArchives() resets
// it.
struct TFolderArchiveScript
{
    // Read anew on each GetOperationsTypes() call, so a change takes effect on archives that
    // already exist.
    TFileSourceOperationTypes operations{fsoList, fsoCopyOut, fsoTestArchive};
    // When false, CreateTestArchiveOperation() still records the call but returns null.
    bool makesTestOperation = true;
    int abortedCopyOut = 0; // the number of the copy-out that the user stops, counted from 1; 0 none
    // Counts copy-outs that began executing, not those merely created, and includes the aborted
    // one.
    int copyOuts = 0;
    std::vector<std::string> extraEntries; // written with the bytes "evil"
    // Entries in call order: "list <path>", "extract <name>" and "test <archive file name>".
    std::vector<std::string> calls;
};

// A static inside an inline function is one object for the whole program, so test files that
// include this header see the same script.
inline TFolderArchiveScript& FolderArchiveScript()
{
    static TFolderArchiveScript s_script;
    return s_script;
}

// Does no work when executed; that a test was requested shows in the "test" entry recorded when
// the operation is created.
class TFolderArchiveTest : public TFileSourceTestArchiveOperation
{
public:
    using TFileSourceTestArchiveOperation::TFileSourceTestArchiveOperation;
    const char* ClassName() const noexcept override { return "TFolderArchiveTest"; }

protected:
    void MainExecute() override {}
};

class TFolderArchiveCopyOut : public TFileSourceCopyOutOperation
{
public:
    TFolderArchiveCopyOut(const IFileSourceRef& source, const IFileSourceRef& target, std::unique_ptr<TFiles> files,
                          std::string_view path, std::string contentFolder)
        : TFileSourceCopyOutOperation(source, target, std::move(files), path)
        , m_contentFolder(std::move(contentFolder))
    {
    }
    const char* ClassName() const noexcept override { return "TFolderArchiveCopyOut"; }

protected:
    void MainExecute() override
    {
        // Counts first, then compares. With abortedCopyOut = 2 the first run reaches 1 and copies,
        // and the second reaches 2 and throws before any "extract" is recorded. With 0 nothing
        // matches, as the count starts at 1.
        if (++FolderArchiveScript().copyOuts == FolderArchiveScript().abortedCopyOut)
            throw EFileSourceOperationAborting();
        for (int i = 0; i < SourceFiles().GetCount(); ++i)
        {
            const std::string& name = SourceFiles()[i]->GetName();
            FolderArchiveScript().calls.push_back("extract " + name);
            // Plain concatenation: for the target "C:\t\" the entry "..\evil" becomes
            // "C:\t\..\evil", which is "C:\evil", outside the target.
            CopyTree(m_contentFolder + name, TargetPath() + name);
        }
    }

private:
    // Copies one entry, calling itself for the children of a folder. A folder is created before
    // its contents, because the files need it to exist.
    static void CopyTree(const std::string& from, const std::string& to)
    {
        using namespace testing_support;
        const DWORD attributes = ::GetFileAttributesW(Wide(from).c_str());
        // Must be tested before the directory bit: INVALID_FILE_ATTRIBUTES has all bits set and
        // would pass for a folder. No such path on disk means the entry came from extraEntries.
        if (attributes == INVALID_FILE_ATTRIBUTES)
            WriteFileBytes(to, "evil");
        else if (attributes & FILE_ATTRIBUTE_DIRECTORY)
        {
            ::CreateDirectoryW(Wide(to).c_str(), nullptr);
            for (const std::string& name : ListFolder(from + "\\"))
                CopyTree(from + "\\" + name, to + "\\" + name);
        }
        else
            WriteFileBytes(to, ReadFileBytes(from));
    }

    // Ends in a backslash, so entry names are appended directly.
    std::string m_contentFolder;
};

class TFolderArchive : public TArchiveFileSource
{
public:
    // For "C:\a.zip" the contents are read from "C:\a.zip.d\".
    TFolderArchive(IFileSourceRef parent, std::string_view path)
        : TArchiveFileSource("TFolderArchive", std::move(parent), path)
        , m_contentFolder(std::string(path) + ".d\\")
    {
    }
    std::string GetArchiverName() const override { return "folder"; }
    TFileSourceOperationTypes GetOperationsTypes() const override { return FolderArchiveScript().operations; }
    // Lists the top level of the content folder whatever `path` asks for; the path is only
    // recorded and passed on to the file objects. Folders show up as entries, but their children
    // do not.
    std::unique_ptr<TFiles> GetFiles(std::string_view path) override
    {
        FolderArchiveScript().calls.push_back("list " + std::string(path));
        auto files = std::make_unique<TFiles>(path);
        for (const std::string& name : testing_support::ListFolder(m_contentFolder))
        {
            std::unique_ptr<TFile> file = CreateFileObject(path);
            file->SetName(name);
            const DWORD attributes = ::GetFileAttributesW(testing_support::Wide(m_contentFolder + name).c_str());
            // Keeps only the directory bit, so attributes such as read-only or archive, which vary
            // with the disk, do not reach the listing.
            file->SetAttributes(attributes & FILE_ATTRIBUTE_DIRECTORY);
            files->Add(std::move(file));
        }
        // Extra entries follow the ones from disk and are listed as plain files, since nothing on
        // disk could supply attributes.
        for (const std::string& name : FolderArchiveScript().extraEntries)
        {
            std::unique_ptr<TFile> file = CreateFileObject(path);
            file->SetName(name);
            file->SetAttributes(0);
            files->Add(std::move(file));
        }
        return files;
    }
    std::unique_ptr<TFileSourceOperation> CreateCopyOutOperation(const IFileSourceRef& target, const TFiles& files,
                                                                 std::string_view path) override
    {
        // The operation gets its own clone of the list, so the caller's list may go away before it
        // executes.
        return std::make_unique<TFolderArchiveCopyOut>(IFileSourceRef(this), target, files.Clone(), path,
                                                       m_contentFolder);
    }
    std::unique_ptr<TFileSourceOperation> CreateTestArchiveOperation(const TFiles& files) override
    {
        // Recorded before the null return, so a test can see that the operation was asked for even
        // when none is made.
        FolderArchiveScript().calls.push_back("test " + GetArchiveFileName());
        if (!FolderArchiveScript().makesTestOperation)
            return nullptr;
        return std::make_unique<TFolderArchiveTest>(IFileSourceRef(this), files.Clone());
    }

private:
    std::string m_contentFolder;
};

// Needs at least one character before the extension: "a.zip" passes, ".zip" alone does not. The
// comparison is case-sensitive, so "a.ZIP" is refused.
inline bool IsFolderArchiveName(std::string_view name)
{
    return name.size() > 4 && name.substr(name.size() - 4) == ".zip";
}

inline void RegisterFolderArchives()
{
    // Wipes settings and record, so call this first and adjust the script afterwards; anything set
    // earlier is lost.
    FolderArchiveScript() = {};
    RegisterArchiveBackEnd(TArchiveBackEnd{
        &TFileSourceClass::Of<TFolderArchive>(),
        IsFolderArchiveName,
        {},
        [](const IFileSourceRef& source, std::string_view path, bool)
        {
            // An empty reference means that this back end does not take the file.
            return IsFolderArchiveName(path) ? IArchiveFileSourceRef(new TFolderArchive(source, path))
                                             : IArchiveFileSourceRef();
        },
        {},
    });
}

} // namespace archivestest
