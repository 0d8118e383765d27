/*
 * Keeps the list of live file sources and settles how a copy or a move between two of them is
 * done. Find turns a listed pointer into a counted reference under the lock that sources also need
 * to enter and leave. A consult travels as one TFileSourceConsultParams: the manager fills in
 * defaults, the processors of the two sides may change them, and the caller reads the result.
 * ConsultBeforeOperate has to run before ConsultOperation on the same params, since the second
 * starts from the first one's verdict.
 */
#include "filesources/FileSourceManager.h"

#include "filesources/Services.h"

#include <algorithm>
#include <atomic>

namespace filesources
{

namespace
{

// Plain pointers with no destructor of their own, so they can still be read, as null, after the
// static instance is gone.
std::atomic<TFileSourceManager*> s_manager{nullptr};
std::atomic<TDefaultFileSourceProcessor*> s_defaultProcessor{nullptr};

// The manager and the default processor live from their first use to the end of the program; a
// source that outlives them finds them gone.
struct ManagerInstance
{
    ManagerInstance()
    {
        s_manager.store(&manager);
        s_defaultProcessor.store(&processor);
    }
    // This body runs before the members are destroyed: whoever asks from then on gets null and not
    // a manager that is being taken down.
    ~ManagerInstance()
    {
        s_defaultProcessor.store(nullptr);
        s_manager.store(nullptr);
    }
    TFileSourceManager manager;
    TDefaultFileSourceProcessor processor;
};

ManagerInstance& Instance()
{
    static ManagerInstance s_instance;
    return s_instance;
}

// Folds only A to Z, so "FTP" equals "ftp", while any other byte, such as those of an accented
// letter in UTF-8, must match exactly. The size test comes first and keeps std::equal inside b.
bool SameAsciiText(std::string_view a, std::string_view b) noexcept
{
    const auto lower = [](char ch) { return (ch >= 'A' && ch <= 'Z') ? static_cast<char>(ch + ('a' - 'A')) : ch; };
    return a.size() == b.size() &&
           std::equal(a.begin(), a.end(), b.begin(), [&](char x, char y) { return lower(x) == lower(y); });
}

} // namespace

TFileSourceManager* FileSourceManager()
{
    // Called only to create the instance on first use. After its destruction the call doesn't
    // build it again, and the null in s_manager is the answer.
    Instance();
    return s_manager.load();
}

TDefaultFileSourceProcessor* DefaultFileSourceProcessor()
{
    Instance();
    return s_defaultProcessor.load();
}

bool IsSameFileSourceForCopy(const IFileSourceRef& a, const IFileSourceRef& b)
{
    return a && b && a->GetOperationsTypes().Contains(fsoCopy) && b->GetOperationsTypes().Contains(fsoCopy) &&
           a->Equals(b) && SameAsciiText(a->GetCurrentAddress(), b->GetCurrentAddress());
}

// TFileSourceManager

TFileSourceManager::~TFileSourceManager()
{
    std::lock_guard lock(m_fileSourcesLock);
    if (!m_fileSources.empty())
        LogDebug("Warning: Destroying manager with existing file sources!");
    // The entries hold no reference, so dropping them leaves every source as it was.
    m_fileSources.clear();
}

void TFileSourceManager::Add(TFileSource& source)
{
    std::lock_guard lock(m_fileSourcesLock);
    // Compared by the address of the object. A second Add changes nothing, so a source has one
    // entry at most.
    if (std::find(m_fileSources.begin(), m_fileSources.end(), &source) != m_fileSources.end())
    {
        LogDebug("Error: File source already exists in manager!");
        return;
    }
    m_fileSources.push_back(&source);
}

void TFileSourceManager::Remove(TFileSource& source)
{
    std::lock_guard lock(m_fileSourcesLock);
    // Nothing happens for a source that isn't listed. While Find holds the lock, a dying source
    // waits here, which keeps the object valid for TryAddRef.
    std::erase(m_fileSources, &source);
}

IFileSourceRef TFileSourceManager::Find(const TFileSourceClass& sourceClass, std::string_view address,
                                        bool caseSensitive)
{
    // A source whose count reached 0 is being destroyed and waits on the lock to leave the list: it
    // is skipped before anything else is asked of it. References taken for sources that don't match
    // are given back after the lock, since giving back the last one destroys the source, which then
    // takes the lock to leave.
    std::vector<IFileSourceRef> checked;
    IFileSourceRef found;
    {
        std::lock_guard lock(m_fileSourcesLock);
        for (TFileSource* source : m_fileSources)
        {
            if (!source->TryAddRef())
                continue;
            // The smart pointer takes a reference of its own and Release gives back the one from
            // TryAddRef: a count of 1 goes to 2, to 3 and back to 2.
            IFileSourceRef reference(static_cast<IFileSource*>(source));
            source->Release();
            const std::string sourceAddress = source->GetCurrentAddress();
            if (source->IsClass(sourceClass) &&
                (caseSensitive ? sourceAddress == address : SameAsciiText(sourceAddress, address)))
            {
                found = std::move(reference);
                break;
            }
            checked.push_back(std::move(reference));
        }
    }
    checked.clear();
    return found;
}

int TFileSourceManager::GetCount() const
{
    std::lock_guard lock(m_fileSourcesLock);
    return static_cast<int>(m_fileSources.size());
}

void TFileSourceManager::ConsultBeforeOperate(TFileSourceConsultParams& params)
{
    // The result starts as a plain yes to the requested operation. ResultFileSource and
    // ThroughTemporaryCopy stay as the caller passed them until a processor sets them.
    params.Result = fcrSupported;
    params.ResultOperationType = params.OperationType;
    params.ResultTargetPath = params.TargetPath;
    params.Handled = false;

    params.Side = 0;
    params.AskedFileSource = params.SourceFileSource;
    params.PartnerFileSource = params.TargetFileSource;
    if (params.SourceFileSource)
        if (TFileSourceProcessor* processor = params.SourceFileSource->GetProcessor())
            processor->ConsultBeforeOperate(params);

    // The target is read only now, so a replacement made by the first processor counts.
    if (!params.Handled && params.TargetFileSource)
    {
        params.Side = 1;
        params.AskedFileSource = params.TargetFileSource;
        params.PartnerFileSource = params.SourceFileSource;
        if (TFileSourceProcessor* processor = params.TargetFileSource->GetProcessor())
            processor->ConsultBeforeOperate(params);
    }
}

void TFileSourceManager::ConsultOperation(TFileSourceConsultParams& params)
{
    // The verdict of the first consult stands unless a processor changes it.
    params.ResultTargetPath = params.TargetPath;
    // Cleared again, or a decision from the first consult would keep the target side from being
    // asked.
    params.Handled = false;

    params.Side = 0;
    params.AskedFileSource = params.SourceFileSource;
    params.PartnerFileSource = params.TargetFileSource;
    if (params.SourceFileSource)
        if (TFileSourceProcessor* processor = params.SourceFileSource->GetProcessor())
            processor->ConsultOperation(params);

    if (!params.Handled && params.TargetFileSource)
    {
        params.Side = 1;
        params.AskedFileSource = params.TargetFileSource;
        params.PartnerFileSource = params.SourceFileSource;
        if (TFileSourceProcessor* processor = params.TargetFileSource->GetProcessor())
            processor->ConsultOperation(params);
    }
}

// TDefaultFileSourceProcessor

void TDefaultFileSourceProcessor::ConsultBeforeOperate(TFileSourceConsultParams& params)
{
    switch (params.OperationType)
    {
    case fsoCopy:
        ConsultCopy(params);
        break;
    case fsoMove:
        ConsultMove(params);
        break;
    default:
        break;
    }
}

void TDefaultFileSourceProcessor::ConsultOperation(TFileSourceConsultParams& params)
{
    if (params.OperationType != fsoCopy || params.Side != 0)
        return;
    // A target above the source's own directory: the source copies within itself.
    if (params.TargetPath.starts_with(".."))
    {
        params.ResultOperationType = fsoCopy;
        params.ThroughTemporaryCopy = false;
        params.ResultFileSource = params.SourceFileSource;
        // Ends the consult; an earlier verdict of fsoCopyOut through a temporary directory has
        // just been replaced by a direct copy.
        params.Handled = true;
    }
}

void TDefaultFileSourceProcessor::ConsultCopy(TFileSourceConsultParams& params)
{
    // A target that shares this processor must not judge the pair a second time. Handled stays
    // false, so a target with another processor can still overrule the verdict.
    if (params.Side != 0)
        return;
    const IFileSourceRef& source = params.SourceFileSource;
    const IFileSourceRef& target = params.TargetFileSource;
    if (IsSameFileSourceForCopy(source, target))
    {
        params.ResultFileSource = source;
    }
    else if (source && target && source->GetOperationsTypes().Contains(fsoCopyOut) &&
             target->GetOperationsTypes().Contains(fsoCopyIn))
    {
        params.ResultOperationType = fsoCopyOut;
        params.ThroughTemporaryCopy = true;
        params.ResultFileSource = source;
    }
    else
    {
        params.Result = fcrUnsupported;
    }
}

void TDefaultFileSourceProcessor::ConsultMove(TFileSourceConsultParams& params)
{
    if (params.Side != 0)
        return;
    // Unlike for a copy, the addresses must match exactly, case included. If they match but one
    // side lacks fsoMove, the copy out and in is still tried before the move is refused.
    const IFileSourceRef& source = params.SourceFileSource;
    const IFileSourceRef& target = params.TargetFileSource;
    if (!source || !target)
        params.Result = fcrUnsupported;
    else if (source->GetCurrentAddress() == target->GetCurrentAddress() &&
             source->GetOperationsTypes().Contains(fsoMove) && target->GetOperationsTypes().Contains(fsoMove))
        params.Result = fcrSupported;
    else if (source->GetOperationsTypes().Contains(fsoCopyOut) && target->GetOperationsTypes().Contains(fsoCopyIn))
        params.Result = fcrByCopyOutIn;
    else
        params.Result = fcrUnsupported;
}

} // namespace filesources
