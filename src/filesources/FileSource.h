// The abstract file source: everything the program browses or operates on (the local disks, an
// archive, a plug-in file system, search results) is one, reached through the counted interface
// IFileSource. The base offers every operation with a neutral answer (nothing supported, no
// operation, empty texts), the capability sets, the reload listeners, the child sources that must
// live as long as their parent, and the connections that some sources lend to one operation at a time.
#pragma once

#include "filesources/File.h"
#include "filesources/FileSourceOperation.h"
#include "filesources/FileSourceOperationTypes.h"
#include "filesources/Method.h"
#include "platform/rtl/Interfaced.h"

#include <array>
#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

// The Win32 headers define some of the names below as macros (CreateDirectoryW, GetObjectW, ...);
// code that includes both calls the system functions by their W names.
#undef CreateDirectory
#undef CreateFile
#undef GetClassName
#undef GetFreeSpace
#undef GetObject

namespace filesources
{

class IFileSource;
class TFileSource;
class TFileSourceConnection;
class TFileSourceProcessor;
class TFileSourceWatcher;
// The handler of a view's mouse and key events that a source may supply; no source has one yet.
class TFileSourceViewEventHandler;

using IFileSourceRef = rtl::RefPtr<IFileSource>;

enum TFileSourceProperty : uint8_t
{
    fspDirectAccess = 0,       // entries are real local paths that other programs can open
    fspVirtual = 2,            // a namespace rather than a directory tree
    fspLinksToLocalFiles = 3,  // GetLocalName maps entries to local files
    fspUsesConnections = 4,    // every operation first obtains a connection
    fspNoBackground = 5,       // operations run at once under a modal progress window
    fspNoBackgroundCopyIn = 6, // copying in cannot run in the background
    fspNoBackgroundCopyOut = 7,
    fspListFlatView = 8,  // the flat view of all subdirectories is allowed
    fspTopLevel = 10,     // the root does not lead out of the source to a parent
    fspOwnColumnSet = 11, // GetDefaultView gives the source's own columns
    fspOwnContextMenu = 12,
    fspOwnIcons = 13,
};

using TFileSourceProperties = TEnumSet<TFileSourceProperty, 14>;

enum TPathType : uint8_t
{
    ptNone = 0,
    ptRelative = 1,
    ptAbsolute = 2,
};

using TPathsArray = std::vector<std::string>;

struct TURI
{
    std::string Protocol;
    std::string Username;
    std::string Password;
    std::string Host;
    uint16_t Port = 0;
    std::string Path;
    std::string Document;
    std::string Params;
    std::string Bookmark;
    bool HasAuthority = false;
};

// protocol:[//][user[:password]@]host[:port]path document[?params][#bookmark]
std::string EncodeURI(const TURI& uri);

struct TPoint
{
    int32_t X = 0;
    int32_t Y = 0;
};

enum TFileSourceFieldAlignment : uint8_t
{
    taLeftJustify,
    taRightJustify,
};

// One column of a source's own column set.
struct TFileSourceField
{
    std::string Content; // the column's function text
    std::string Header;
    int32_t Width = 0; // pixels
    TFileSourceFieldAlignment Align = taLeftJustify;
};
using TFileSourceFields = std::vector<TFileSourceField>;

// New values for the set-file-property operation, by fixed property type.
using TFileProperties = std::array<std::unique_ptr<TFileProperty>, kFixedFilePropertyCount>;

struct TFileSourceEventParams
{
    int32_t EventType = 0; // 0 is a reload, the only kind there is
    IFileSourceRef FileSource;
    TPathsArray Paths; // empty: everything
    // Reload events leave these empty.
    std::string Text;
    uint64_t Word = 0;
};

using TFileSourceEventListener = TMethod<const TFileSourceEventParams&>;

// A class of file sources: true for a source of the class or of a descendant.
class TFileSourceClass
{
public:
    template <class T> static const TFileSourceClass& Of() noexcept
    {
        static const TFileSourceClass s_class(&Test<T>);
        return s_class;
    }
    bool IsInstance(const TFileSource& source) const noexcept { return m_test(source); }

private:
    using TestFunction = bool (*)(const TFileSource&) noexcept;
    explicit TFileSourceClass(TestFunction test) noexcept
        : m_test(test)
    {
    }
    template <class T> static bool Test(const TFileSource& source) noexcept
    {
        if constexpr (std::is_base_of_v<T, TFileSource>)
            return true;
        else
            return dynamic_cast<const T*>(&source) != nullptr;
    }

    TestFunction m_test;
};

// The interface every holder of a source uses; the methods keep the order of the binary interface.
class IFileSource : public virtual rtl::IInterface
{
public:
    virtual TFileSourceWatcher* GetWatcher() const = 0;
    virtual TFileSourceProcessor* GetProcessor() const = 0;
    virtual TFileSourceViewEventHandler* GetViewEventHandler() = 0;
    // The same object.
    bool Equals(const IFileSource* other) const noexcept { return other && other->GetObject() == GetObject(); }
    bool Equals(const IFileSourceRef& other) const noexcept { return Equals(other.Get()); }
    template <class I> bool IsInterface() const noexcept
    {
        if constexpr (std::is_base_of_v<I, IFileSource>)
            return true;
        else
            return dynamic_cast<const I*>(this) != nullptr;
    }
    virtual bool IsClass(const TFileSourceClass& sourceClass) const noexcept = 0;
    template <class T> bool IsClass() const noexcept { return IsClass(TFileSourceClass::Of<T>()); }
    virtual TFileSource* GetObject() const noexcept = 0;
    virtual const TURI& GetURI() const noexcept = 0;
    virtual const std::string& GetClassName() const noexcept = 0;
    virtual long GetRefCount() const noexcept = 0;
    virtual std::string GetFileSystem() const = 0;
    virtual std::string GetCurrentAddress() const = 0;
    virtual std::string GetCurrentWorkingDirectory() const = 0;
    virtual bool SetCurrentWorkingDirectory(std::string_view path) = 0;
    virtual TFilePropertiesTypes GetSupportedFileProperties() const = 0;
    virtual TFilePropertiesTypes GetRetrievableFileProperties() const = 0;
    virtual TFileSourceOperationTypes GetOperationsTypes() const = 0;
    virtual TFileSourceProperties GetProperties() const = 0;
    virtual std::unique_ptr<TFiles> GetFiles(std::string_view path) = 0;
    virtual IFileSourceRef GetParentFileSource() const = 0;
    virtual void SetParentFileSource(IFileSourceRef source) = 0;
    virtual std::unique_ptr<TFile> CreateFileObject(std::string_view path) const = 0;
    virtual bool CanRetrieveProperties(const TFile& file, const TFilePropertiesTypes& types) const = 0;
    virtual void RetrieveProperties(TFile& file, const TFilePropertiesTypes& types,
                                    const std::vector<std::string>& variantNames) = 0;
    // The factories: null means the kind is not supported. The operations clone the lists.
    virtual std::unique_ptr<TFileSourceOperation> CreateListOperation(std::string_view path) = 0;
    virtual std::unique_ptr<TFileSourceOperation> CreateCopyOperation(const TFiles& sourceFiles,
                                                                      std::string_view targetPath) = 0;
    virtual std::unique_ptr<TFileSourceOperation> CreateCopyInOperation(const IFileSourceRef& sourceFileSource,
                                                                        const TFiles& sourceFiles,
                                                                        std::string_view targetPath) = 0;
    virtual std::unique_ptr<TFileSourceOperation> CreateCopyOutOperation(const IFileSourceRef& targetFileSource,
                                                                         const TFiles& sourceFiles,
                                                                         std::string_view targetPath) = 0;
    virtual std::unique_ptr<TFileSourceOperation> CreateMoveOperation(const TFiles& sourceFiles,
                                                                      std::string_view targetPath) = 0;
    virtual std::unique_ptr<TFileSourceOperation> CreateDeleteOperation(const TFiles& files) = 0;
    virtual std::unique_ptr<TFileSourceOperation> CreateWipeOperation(const TFiles& files) = 0;
    virtual std::unique_ptr<TFileSourceOperation> CreateSplitOperation(const TFile& sourceFile,
                                                                       std::string_view targetPath) = 0;
    virtual std::unique_ptr<TFileSourceOperation> CreateCombineOperation(const TFiles& sourceFiles,
                                                                         std::string_view targetFile) = 0;
    virtual std::unique_ptr<TFileSourceOperation> CreateCreateDirectoryOperation(std::string_view basePath,
                                                                                 std::string_view directoryPath) = 0;
    virtual std::unique_ptr<TFileSourceOperation> CreateExecuteOperation(const TFile& executableFile,
                                                                         std::string_view basePath,
                                                                         std::string_view verb) = 0;
    virtual std::unique_ptr<TFileSourceOperation> CreateTestArchiveOperation(const TFiles& sourceFiles) = 0;
    virtual std::unique_ptr<TFileSourceOperation> CreateCalcChecksumOperation(const TFiles& files,
                                                                              std::string_view targetPath,
                                                                              std::string_view targetMask) = 0;
    virtual std::unique_ptr<TFileSourceOperation> CreateCalcStatisticsOperation(const TFiles& files) = 0;
    virtual std::unique_ptr<TFileSourceOperation> CreateSetFilePropertyOperation(
        const TFiles& targetFiles, const TFileProperties& newProperties) = 0;
    virtual const TFileSourceOperationClass* GetOperationClass(TFileSourceOperationType type) const noexcept = 0;
    virtual bool IsSystemFile(const TFile& file) const = 0;
    virtual bool IsHiddenFile(const TFile& file) const = 0;
    virtual std::string GetFileName(const TFile& file) const = 0;
    virtual std::string GetDisplayFileName(const TFile& file) const = 0;
    virtual bool IsPathAtRoot(std::string_view path) const = 0;
    virtual std::string GetParentDir(std::string_view path) const = 0;
    virtual std::string GetRootDir(std::string_view path) const = 0;
    virtual std::string GetCurrentRootDir() const = 0;
    virtual TPathType GetPathType(std::string_view path) const = 0;
    // An icon index, -1 for none; `icon` receives a handle or 0.
    virtual int32_t GetCustomIcon(const TFile& file, int32_t iconSize, uintptr_t& icon) = 0;
    virtual bool GetFreeSpace(std::string_view path, int64_t& freeSize, int64_t& totalSize) = 0;
    virtual std::string MapToRealPath(std::string_view virtualPath) const = 0;
    virtual bool GetLocalName(const TFile& file, std::string& localPath) const = 0;
    // Without an operation.
    virtual bool CreateDirectory(std::string_view path) = 0;
    virtual bool FileSystemEntryExists(std::string_view path) = 0;
    virtual bool GetDefaultView(TFileSourceFields& columns) = 0;
    // False: the caller shows its own menu.
    virtual bool ShowOwnContextMenu(const TFiles& files, TPoint screenPoint) = 0;
    virtual TFileSourceConnection* GetConnection(TFileSourceOperation& operation) = 0;
    // For an operation that waited for a connection and is going away.
    virtual void RemoveOperationFromQueue(TFileSourceOperation& operation) = 0;
    virtual void AddChild(IFileSourceRef source) = 0;
    virtual void CallEventListeners(const TFileSourceEventParams& params) = 0;
    virtual void Reload(const TPathsArray& paths) = 0;
    virtual void ReloadPath(std::string_view path) = 0;
    // A listener already present moves to the end.
    virtual void AddEventListener(TFileSourceEventListener listener) = 0;
    virtual void RemoveEventListener(TFileSourceEventListener listener) = 0;

protected:
    ~IFileSource() override = default;
};

// {B7F0C4C8-59F6-4A35-A54C-E8242F4AD809} is IFileSource; a real source has nothing more.
class IRealFileSource : public virtual IFileSource
{
protected:
    ~IRealFileSource() override = default;
};

// {22F03840-42C2-0E62-2CCE-677794F64598}
class ILocalFileSource : public virtual IFileSource
{
public:
    // Called by the find-files window with its current path.
    virtual void FindFilesHook(std::string_view path, void* argument) = 0;

protected:
    ~ILocalFileSource() override = default;
};

RTL_DECLARE_EXCEPTION(EFileSourceException, Exception);

class EFileNotFound : public EFileSourceException
{
public:
    explicit EFileNotFound(std::string filePath);
    const char* ClassName() const noexcept override { return "EFileNotFound"; }
    const std::string& FilePath() const noexcept { return m_filePath; }

private:
    std::string m_filePath;
};

// A resource (an open plug-in handle, an open archive) that a source lends to one operation at a
// time. Acquire and Release may be called from any thread.
class TFileSourceConnection
{
public:
    explicit TFileSourceConnection(std::string className = "TFileSourceConnection");
    TFileSourceConnection(const TFileSourceConnection&) = delete;
    TFileSourceConnection& operator=(const TFileSourceConnection&) = delete;
    virtual ~TFileSourceConnection();

    virtual std::string GetCurrentPath() const;
    // Keeps a trailing separator.
    virtual void SetCurrentPath(std::string_view path);
    TFileSourceOperation* GetAssignedOperation() const;
    // False when another operation holds the connection.
    bool Acquire(TFileSourceOperation& operation);
    void Release();
    const std::string& GetClassName() const noexcept { return m_className; }

private:
    std::string m_className;
    mutable std::mutex m_operationLock;
    TFileSourceOperation* m_assignedOperation = nullptr;
    std::string m_currentPath;
};

// A list of counted source references; Get answers null outside the list.
class TFileSources
{
public:
    int GetCount() const noexcept { return static_cast<int>(m_list.size()); }
    IFileSourceRef Get(int index) const;
    void Put(int index, IFileSourceRef source);
    int Add(IFileSourceRef source);
    void Delete(int index);
    void Clear() noexcept { m_list.clear(); }

private:
    std::vector<IFileSourceRef> m_list;
};

// The manager takes a reference to a listed source only with TryAddRef: a source whose last
// reference is gone is being destroyed, and must not be handed out again. A source enters the
// registry with its first reference, not in its constructor: only a whole object may be found by
// another thread, and the registry's lock publishes everything the constructors wrote.
class TFileSource
    : public virtual IFileSource
    , public rtl::TInterfacedObject
{
public:
    void AddRef() const noexcept override;
    TFileSourceWatcher* GetWatcher() const override;
    TFileSourceProcessor* GetProcessor() const override;
    TFileSourceViewEventHandler* GetViewEventHandler() override { return nullptr; }
    bool IsClass(const TFileSourceClass& sourceClass) const noexcept override { return sourceClass.IsInstance(*this); }
    using IFileSource::IsClass;
    TFileSource* GetObject() const noexcept override { return const_cast<TFileSource*>(this); }
    const TURI& GetURI() const noexcept override { return m_uri; }
    const std::string& GetClassName() const noexcept override { return m_className; }
    long GetRefCount() const noexcept override { return RefCount(); }
    std::string GetFileSystem() const override { return {}; }
    std::string GetCurrentAddress() const override { return m_currentAddress; }
    std::string GetCurrentWorkingDirectory() const override { return {}; }
    bool SetCurrentWorkingDirectory(std::string_view) override { return true; }
    TFilePropertiesTypes GetSupportedFileProperties() const override { return {fpName}; }
    TFilePropertiesTypes GetRetrievableFileProperties() const override { return {}; }
    TFileSourceOperationTypes GetOperationsTypes() const override { return {}; }
    TFileSourceProperties GetProperties() const override { return {}; }
    // Lists synchronously in the calling thread; null when listing is not supported.
    std::unique_ptr<TFiles> GetFiles(std::string_view path) override;
    IFileSourceRef GetParentFileSource() const override { return m_parentFileSource; }
    void SetParentFileSource(IFileSourceRef source) override { m_parentFileSource = std::move(source); }
    // A file with the name property only; sources that fill more override it.
    std::unique_ptr<TFile> CreateFileObject(std::string_view path) const override;
    static std::unique_ptr<TFile> CreateFile(std::string_view path);
    // True when something requested is missing and could be retrieved.
    bool CanRetrieveProperties(const TFile& file, const TFilePropertiesTypes& types) const override;
    void RetrieveProperties(TFile&, const TFilePropertiesTypes&, const std::vector<std::string>&) override {}
    std::unique_ptr<TFileSourceOperation> CreateListOperation(std::string_view) override { return nullptr; }
    std::unique_ptr<TFileSourceOperation> CreateCopyOperation(const TFiles&, std::string_view) override
    {
        return nullptr;
    }
    std::unique_ptr<TFileSourceOperation> CreateCopyInOperation(const IFileSourceRef&, const TFiles&,
                                                                std::string_view) override
    {
        return nullptr;
    }
    std::unique_ptr<TFileSourceOperation> CreateCopyOutOperation(const IFileSourceRef&, const TFiles&,
                                                                 std::string_view) override
    {
        return nullptr;
    }
    std::unique_ptr<TFileSourceOperation> CreateMoveOperation(const TFiles&, std::string_view) override
    {
        return nullptr;
    }
    std::unique_ptr<TFileSourceOperation> CreateDeleteOperation(const TFiles&) override { return nullptr; }
    std::unique_ptr<TFileSourceOperation> CreateWipeOperation(const TFiles&) override { return nullptr; }
    std::unique_ptr<TFileSourceOperation> CreateSplitOperation(const TFile&, std::string_view) override
    {
        return nullptr;
    }
    std::unique_ptr<TFileSourceOperation> CreateCombineOperation(const TFiles&, std::string_view) override
    {
        return nullptr;
    }
    std::unique_ptr<TFileSourceOperation> CreateCreateDirectoryOperation(std::string_view, std::string_view) override
    {
        return nullptr;
    }
    std::unique_ptr<TFileSourceOperation> CreateExecuteOperation(const TFile&, std::string_view,
                                                                 std::string_view) override
    {
        return nullptr;
    }
    std::unique_ptr<TFileSourceOperation> CreateTestArchiveOperation(const TFiles&) override { return nullptr; }
    std::unique_ptr<TFileSourceOperation> CreateCalcChecksumOperation(const TFiles&, std::string_view,
                                                                      std::string_view) override
    {
        return nullptr;
    }
    std::unique_ptr<TFileSourceOperation> CreateCalcStatisticsOperation(const TFiles&) override { return nullptr; }
    std::unique_ptr<TFileSourceOperation> CreateSetFilePropertyOperation(const TFiles&, const TFileProperties&) override
    {
        return nullptr;
    }
    const TFileSourceOperationClass* GetOperationClass(TFileSourceOperationType type) const noexcept override;
    bool IsSystemFile(const TFile& file) const override;
    bool IsHiddenFile(const TFile& file) const override;
    std::string GetFileName(const TFile& file) const override { return file.GetName(); }
    // Empty: the views show the file's own name.
    std::string GetDisplayFileName(const TFile&) const override { return {}; }
    bool IsPathAtRoot(std::string_view path) const override { return path == GetRootDir(path); }
    std::string GetParentDir(std::string_view path) const override;
    std::string GetRootDir(std::string_view) const override { return "\\"; }
    std::string GetCurrentRootDir() const override { return GetRootDir({}); }
    TPathType GetPathType(std::string_view path) const override;
    int32_t GetCustomIcon(const TFile&, int32_t, uintptr_t& icon) override
    {
        icon = 0;
        return -1;
    }
    bool GetFreeSpace(std::string_view, int64_t&, int64_t&) override { return false; }
    std::string MapToRealPath(std::string_view virtualPath) const override { return std::string(virtualPath); }
    bool GetLocalName(const TFile&, std::string&) const override { return false; }
    bool CreateDirectory(std::string_view) override { return false; }
    bool FileSystemEntryExists(std::string_view) override { return true; }
    bool GetDefaultView(TFileSourceFields& columns) override
    {
        columns.clear();
        return false;
    }
    bool ShowOwnContextMenu(const TFiles&, TPoint) override { return false; }
    TFileSourceConnection* GetConnection(TFileSourceOperation&) override { return nullptr; }
    void RemoveOperationFromQueue(TFileSourceOperation&) override {}
    // Keeps the newest 33 children; older ones are released.
    void AddChild(IFileSourceRef source) override;
    void CallEventListeners(const TFileSourceEventParams& params) override;
    void Reload(const TPathsArray& paths) override;
    void ReloadPath(std::string_view path) override;
    void AddEventListener(TFileSourceEventListener listener) override;
    void RemoveEventListener(TFileSourceEventListener listener) override;

    // The main icon of the class and whether it has one.
    virtual bool GetMainIcon(std::string& iconPath) const;
    virtual bool IsSupportedPath(std::string_view path) const;

    static constexpr int kMaxChildFileSources = 33;

protected:
    // Registers the new source with the file-source manager; the registration holds no reference.
    // `className` is the name the logs and GetClassName show.
    explicit TFileSource(std::string className);
    // The address is the URI's protocol, user, host and port.
    TFileSource(std::string className, const TURI& uri);
    TFileSource(const TFileSource&) = delete;
    TFileSource& operator=(const TFileSource&) = delete;
    ~TFileSource() override;

    // Lends the connection to the operation and takes it back when the operation stops; null when
    // the connection is lent already.
    virtual TFileSourceConnection* TryAcquireConnection(TFileSourceConnection& connection,
                                                        TFileSourceOperation& operation);
    // Sources with connections release the operation's connection here.
    virtual void OperationFinished(TFileSourceOperation& operation);
    // Sources drop cached contents here before the listeners reload.
    virtual void DoReload(const TPathsArray& paths);

    void SetCurrentAddress(std::string address) { m_currentAddress = std::move(address); }
    void SetOperationClass(TFileSourceOperationType type, const TFileSourceOperationClass* operationClass) noexcept;
    const TFileSources* GetChildFileSources() const noexcept { return m_childFileSources.get(); }

private:
    void OnConnectionOperationStateChanged(TFileSourceOperation& operation, TFileSourceOperationState state);

    std::string m_className;
    std::vector<TFileSourceEventListener> m_eventListeners;
    IFileSourceRef m_parentFileSource;
    TURI m_uri;
    std::string m_currentAddress;
    std::array<const TFileSourceOperationClass*, kFileSourceOperationTypeCount> m_operationsClasses{};
    std::unique_ptr<TFileSources> m_childFileSources;
    mutable std::atomic<bool> m_registered{false};
};

// Sources whose entries are real files.
class TRealFileSource
    : public TFileSource
    , public IRealFileSource
{
protected:
    using TFileSource::TFileSource;
    ~TRealFileSource() override = default;
};

// Sources whose entries are files of the local system.
class TLocalFileSource
    : public TRealFileSource
    , public ILocalFileSource
{
public:
    void FindFilesHook(std::string_view, void*) override {}

protected:
    using TRealFileSource::TRealFileSource;
    ~TLocalFileSource() override = default;
};

} // namespace filesources
