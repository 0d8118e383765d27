#include "filesources/filesystem/FileSystemListOperation.h"

#include "filesources/filesystem/FileSystemEntries.h"
#include "filesources/filesystem/FileSystemFileSource.h"
#include "foundation/DirectoryEnumeration.h"
#include "foundation/FileTypes.h"
#include "foundation/Links.h"

namespace filesources
{

namespace
{

std::string WithDelimiter(std::string_view path)
{
    std::string result(path);
    if (!result.empty() && result.back() != '\\')
        result += '\\';
    return result;
}

bool IsDot(const std::string& name) noexcept
{
    return name == ".";
}

bool IsDotDot(const std::string& name) noexcept
{
    return name == "..";
}

} // namespace

TFileSystemListOperation::TFileSystemListOperation(const rtl::RefPtr<IFileSource>& fileSource, std::string_view path)
    : TFileSourceListOperation(fileSource, path)
{
    m_files = std::make_unique<TFiles>(path);
}

void TFileSystemListOperation::MainExecute()
{
    if (!m_files)
        m_files = std::make_unique<TFiles>(m_path);
    m_files->Clear();
    const std::string& path = m_files->GetPath();
    if (GetFlatView())
    {
        m_files->SetFlat(true);
        TFlatViewGuard guard;
        ListFlat(path, path, guard);
        return;
    }

    const bool atRoot = GetFileSource()->IsPathAtRoot(path);
    foundation::TSearchRecEx rec;
    if (foundation::FindFirst(path + "*", 0, rec) == 0)
    {
        do
        {
            CheckOperationState();
            if (IsDot(rec.Name))
                continue;
            if (IsDotDot(rec.Name) && atRoot)
                continue;
            m_files->Add(TFileSystemFileSource::CreateFileFromSearchRec(path, rec));
        } while (foundation::FindNext(rec) == 0);
    }
    else if (!atRoot)
    {
        // The user can always leave a folder that can't be read.
        std::unique_ptr<TFile> parent = TFileSystemFileSource::CreateFile(path);
        parent->SetName("..");
        parent->SetAttributes(foundation::kAttrDirectory);
        m_files->Add(std::move(parent));
    }
    foundation::FindClose(rec);
}

void TFileSystemListOperation::ListFlat(const std::string& folder, const std::string& realFolder, TFlatViewGuard& guard)
{
    foundation::TSearchRecEx rec;
    if (foundation::FindFirst(folder + "*", 0, rec) != 0)
        return;
    guard.Enter(realFolder);
    do
    {
        CheckOperationState();
        if (IsDot(rec.Name) || IsDotDot(rec.Name))
            continue;
        if ((rec.Attr & foundation::kAttrDirectory) == 0)
        {
            m_files->Add(TFileSystemFileSource::CreateFileFromSearchRec(folder, rec));
            continue;
        }
        const std::string subFolder = folder + rec.Name + "\\";
        if ((rec.Attr & foundation::kAttrReparsePoint) == 0)
        {
            ListFlat(subFolder, realFolder + rec.Name + "\\", guard);
            continue;
        }
        // A link that leads back into the folders being listed would never end: it is listed as an
        // entry of its own instead.
        const std::string target = WithDelimiter(foundation::ResolveLinkChain(folder + rec.Name));
        if (guard.LeadsBack(target))
            m_files->Add(TFileSystemFileSource::CreateFileFromSearchRec(folder, rec));
        else
            ListFlat(subFolder, target.empty() ? realFolder + rec.Name + "\\" : target, guard);
    } while (foundation::FindNext(rec) == 0);
    guard.Leave();
}

} // namespace filesources
