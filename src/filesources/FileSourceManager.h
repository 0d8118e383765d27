// The registry of every live file source, through which code finds a source to reuse by class and
// address, and the consult: for a copy or a move between two sources, which one creates the
// operation and of which kind. Each source names a processor; the source side's is asked first, the
// target side's unless the first one settled the matter.
#pragma once

#include "filesources/FileSource.h"

#include <mutex>
#include <string>
#include <string_view>
#include <vector>

namespace filesources
{

enum TFileSourceConsultResult : int32_t
{
    fcrSupported = 0,
    fcrByCopyOutIn = 1, // only as a copy out followed by a copy in
    fcrUnsupported = 2,
    fcrStop = 3, // the caller stops without a message
};

struct TFileSourceConsultParams
{
    bool Handled = false; // a processor decided for good; the other side is not asked
    int32_t Side = 0;     // 0 the source, 1 the target
    TFileSourceOperationType OperationType = fsoCopy;
    const TFiles* Files = nullptr; // not owned
    std::string TargetPath;
    IFileSourceRef SourceFileSource; // a processor may put another source here
    IFileSourceRef TargetFileSource; // may be null
    IFileSourceRef AskedFileSource;
    IFileSourceRef PartnerFileSource;
    TFileSourceConsultResult Result = fcrSupported;
    TFileSourceOperationType ResultOperationType = fsoCopy;
    IFileSourceRef ResultFileSource;
    std::string ResultTargetPath;
    // Copy out into a temporary local directory, then copy in from there.
    bool ThroughTemporaryCopy = false;
};

class TFileSourceProcessor
{
public:
    virtual ~TFileSourceProcessor() = default;
    // Before the copy or move dialog is shown.
    virtual void ConsultBeforeOperate(TFileSourceConsultParams& params) = 0;
    // After the dialog, when the target path is final.
    virtual void ConsultOperation(TFileSourceConsultParams& params) = 0;
};

class TDefaultFileSourceProcessor : public TFileSourceProcessor
{
public:
    void ConsultBeforeOperate(TFileSourceConsultParams& params) override;
    void ConsultOperation(TFileSourceConsultParams& params) override;

private:
    void ConsultCopy(TFileSourceConsultParams& params);
    void ConsultMove(TFileSourceConsultParams& params);
};

// Both offer a plain copy, they are one object and their addresses match without regard to case.
bool IsSameFileSourceForCopy(const IFileSourceRef& a, const IFileSourceRef& b);

class TFileSourceManager
{
public:
    TFileSourceManager() = default;
    TFileSourceManager(const TFileSourceManager&) = delete;
    TFileSourceManager& operator=(const TFileSourceManager&) = delete;
    // Sources still registered are left alone; they find the manager gone when they end.
    ~TFileSourceManager();

    // The registry holds no reference: a source enters in its constructor and leaves in its
    // destructor. Add, Remove and Find may be called from any thread.
    void Add(TFileSource& source);
    void Remove(TFileSource& source);
    // The first source in registration order of the class (or a descendant) with the address.
    IFileSourceRef Find(const TFileSourceClass& sourceClass, std::string_view address, bool caseSensitive = true);
    template <class T> IFileSourceRef Find(std::string_view address, bool caseSensitive = true)
    {
        return Find(TFileSourceClass::Of<T>(), address, caseSensitive);
    }
    int GetCount() const;

    // In the main thread.
    void ConsultBeforeOperate(TFileSourceConsultParams& params);
    void ConsultOperation(TFileSourceConsultParams& params);

private:
    mutable std::mutex m_fileSourcesLock;
    std::vector<TFileSource*> m_fileSources;
};

// The program's manager; null once it has been destroyed at the end of the program.
TFileSourceManager* FileSourceManager();
// The processor of every source class that has no processor of its own; null with the manager gone.
TDefaultFileSourceProcessor* DefaultFileSourceProcessor();

} // namespace filesources
