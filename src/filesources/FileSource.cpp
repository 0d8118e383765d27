/*
 * Gives file sources their shared behaviour: registration, connection lending, child lists, reload
 * events and default answers that concrete sources can override. A source joins the manager's
 * registry on its first AddRef and leaves it in its destructor. A reload runs DoReload, then hands
 * one event to the listeners. A connection lent by TryAcquireConnection stays assigned until the
 * operation reports that it stopped; control then reaches OperationFinished, where a source gives
 * it back. The connection guards its operation pointer with a mutex, while the listener and child
 * lists have no lock of their own.
 */
#include "filesources/FileSource.h"

#include "filesources/FileSourceListOperation.h"
#include "filesources/FileSourceManager.h"
#include "filesources/FileSourceWatcher.h"
#include "filesources/Services.h"
#include "foundation/PathUtils.h"

#include <algorithm>
#include <exception>

namespace filesources
{

// Built on the first call and shared by the sources that keep the default GetWatcher; callers get
// a reference and must not delete it.
TFileSourceWatcher& DefaultFileSourceWatcher()
{
    static TDefaultFileSourceWatcher s_watcher;
    return s_watcher;
}

std::string EncodeURI(const TURI& uri)
{
    std::string text;
    if (!uri.Protocol.empty())
    {
        for (char ch : uri.Protocol)
            text += (ch >= 'A' && ch <= 'Z') ? static_cast<char>(ch + ('a' - 'A')) : ch;
        text += ':';
    }
    if (uri.HasAuthority)
        text += "//";
    if (!uri.Username.empty())
    {
        text += uri.Username;
        // A password without a user name is left out, since this test sits inside the user name
        // branch.
        if (!uri.Password.empty())
            text += ':' + uri.Password;
        text += '@';
    }
    text += uri.Host;
    // Port 0 stands for "not given" and adds nothing.
    if (uri.Port != 0)
        text += ':' + std::to_string(uri.Port);
    text += uri.Path;
    text += uri.Document;
    if (!uri.Params.empty())
        text += '?' + uri.Params;
    if (!uri.Bookmark.empty())
        text += '#' + uri.Bookmark;
    return text;
}

// The base class is initialised before the member, so the message is built from filePath before
// the move empties it.
EFileNotFound::EFileNotFound(std::string filePath)
    : EFileSourceException("File \"" + filePath + "\" not found.")
    , m_filePath(std::move(filePath))
{
}

// TFileSourceConnection

TFileSourceConnection::TFileSourceConnection(std::string className)
    : m_className(std::move(className))
{
    if (IsDebugLogEnabled())
        LogDebug("Creating connection " + m_className);
}

TFileSourceConnection::~TFileSourceConnection()
{
    if (!IsDebugLogEnabled())
        return;
    // The check serves the log alone: a running operation is reported but not stopped here.
    if (m_assignedOperation && m_assignedOperation->GetState() != fsosStopped)
        LogDebug("Error: Destroying connection " + m_className + " with active operation " +
                 m_assignedOperation->ClassName());
    LogDebug("Destroying connection " + m_className);
}

std::string TFileSourceConnection::GetCurrentPath() const
{
    return m_currentPath;
}

void TFileSourceConnection::SetCurrentPath(std::string_view path)
{
    m_currentPath = path;
    // "docs" becomes "docs\", a path already ending in either slash stays as it is, and an empty
    // path stays empty.
    if (!m_currentPath.empty() && m_currentPath.back() != '\\' && m_currentPath.back() != '/')
        m_currentPath += '\\';
}

TFileSourceOperation* TFileSourceConnection::GetAssignedOperation() const
{
    std::lock_guard lock(m_operationLock);
    return m_assignedOperation;
}

// Test and assignment share one lock, so two threads cannot both win the connection. A second call
// by the operation that already holds it is refused too.
bool TFileSourceConnection::Acquire(TFileSourceOperation& operation)
{
    std::lock_guard lock(m_operationLock);
    if (m_assignedOperation)
        return false;
    m_assignedOperation = &operation;
    return true;
}

void TFileSourceConnection::Release()
{
    std::lock_guard lock(m_operationLock);
    m_assignedOperation = nullptr;
}

// TFileSources

IFileSourceRef TFileSources::Get(int index) const
{
    if (index < 0 || index >= GetCount())
        return nullptr;
    return m_list[index];
}

void TFileSources::Put(int index, IFileSourceRef source)
{
    // Put replaces an existing entry and never grows the list, so an index equal to the count
    // throws as well.
    if (index < 0 || index >= GetCount())
        throw rtl::EListError("List index (" + std::to_string(index) + ") out of bounds");
    m_list[index] = std::move(source);
}

int TFileSources::Add(IFileSourceRef source)
{
    m_list.push_back(std::move(source));
    return GetCount() - 1;
}

void TFileSources::Delete(int index)
{
    if (index < 0 || index >= GetCount())
        throw rtl::EListError("List index (" + std::to_string(index) + ") out of bounds");
    // Later entries move down by one, so indexes kept from before the call no longer match.
    m_list.erase(m_list.begin() + index);
}

// TFileSource

TFileSource::TFileSource(std::string className)
    : m_className(std::move(className))
{
    if (IsDebugLogEnabled())
        LogDebug("Creating " + m_className);
}

TFileSource::TFileSource(std::string className, const TURI& uri)
    : TFileSource(std::move(className))
{
    m_uri = uri;
    // The password stays in m_uri and is not copied, so the displayed address does not contain it.
    TURI address;
    address.Protocol = uri.Protocol;
    address.Username = uri.Username;
    address.Host = uri.Host;
    address.Port = uri.Port;
    address.HasAuthority = uri.HasAuthority;
    m_currentAddress = EncodeURI(address);
}

void TFileSource::AddRef() const noexcept
{
    // The count rises before registration, because the manager's TryAddRef refuses a source
    // without references. The relaxed load is a cheap filter for later calls; the exchange lets
    // exactly one thread register.
    TInterfacedObject::AddRef();
    // The first reference is taken by whoever made the source, after every constructor has run.
    if (!m_registered.load(std::memory_order_relaxed) && !m_registered.exchange(true))
    {
        if (TFileSourceManager* manager = FileSourceManager())
            manager->Add(*const_cast<TFileSource*>(this));
    }
}

TFileSource::~TFileSource()
{
    const long refCount = GetRefCount();
    if (IsDebugLogEnabled())
    {
        LogDebug("Destroying " + m_className + " when refcount=" + std::to_string(refCount));
        // A count other than zero is not reported during exception unwinding, when a source may be
        // destroyed before its references are gone.
        if (refCount != 0 && std::uncaught_exceptions() == 0)
            LogDebug("Error: RefCount <> 0 for " + m_className);
    }
    if (TFileSourceManager* manager = FileSourceManager())
        manager->Remove(*this);
    else
        LogDebug("Error: Cannot remove file source - manager already destroyed!");
}

TFileSourceWatcher* TFileSource::GetWatcher() const
{
    return &DefaultFileSourceWatcher();
}

TFileSourceProcessor* TFileSource::GetProcessor() const
{
    return DefaultFileSourceProcessor();
}

// Null comes back when listing is not among the supported types, or when the factory gives no list
// operation. ReleaseFiles hands the result to the caller before the operation is destroyed on
// return.
std::unique_ptr<TFiles> TFileSource::GetFiles(std::string_view path)
{
    if (!GetOperationsTypes().Contains(fsoList))
        return nullptr;
    std::unique_ptr<TFileSourceOperation> operation = CreateListOperation(path);
    auto* list = dynamic_cast<TFileSourceListOperation*>(operation.get());
    if (!list)
        return nullptr;
    list->Execute();
    return list->ReleaseFiles();
}

std::unique_ptr<TFile> TFileSource::CreateFileObject(std::string_view path) const
{
    return CreateFile(path);
}

std::unique_ptr<TFile> TFileSource::CreateFile(std::string_view path)
{
    return std::make_unique<TFile>(path);
}

bool TFileSource::CanRetrieveProperties(const TFile& file, const TFilePropertiesTypes& types) const
{
    // Requested minus assigned, intersected with retrievable: asking for name and size on a file
    // that has its name leaves size, so the answer is true if the source can retrieve size.
    return !((types - file.GetAssignedProperties()) * GetRetrievableFileProperties()).IsEmpty();
}

const TFileSourceOperationClass* TFileSource::GetOperationClass(TFileSourceOperationType type) const noexcept
{
    return type < kFileSourceOperationTypeCount ? m_operationsClasses[type] : nullptr;
}

void TFileSource::SetOperationClass(TFileSourceOperationType type,
                                    const TFileSourceOperationClass* operationClass) noexcept
{
    if (type < kFileSourceOperationTypeCount)
        m_operationsClasses[type] = operationClass;
}

bool TFileSource::IsSystemFile(const TFile& file) const
{
    const TFileAttributesProperty* attributes = file.GetAttributesProperty();
    return attributes && attributes->IsSysFile();
}

bool TFileSource::IsHiddenFile(const TFile& file) const
{
    const TFileAttributesProperty* attributes = file.GetAttributesProperty();
    if (!attributes)
        return false;
    // Windows attributes decide alone, whatever the name. With other attributes the dot rule
    // applies: ".profile" is hidden, "." and ".." are not. A file without attributes was already
    // answered false.
    if (const auto* windows = dynamic_cast<const TNtfsFileAttributesProperty*>(attributes))
        return windows->IsHidden();
    const std::string& name = file.GetName();
    return name.size() > 1 && name[0] == '.' && name != "..";
}

std::string TFileSource::GetParentDir(std::string_view path) const
{
    return foundation::ParentFolderOf(path);
}

// Only the backslash counts as a separator: "\docs" is absolute, "docs\a.txt" relative, and
// "a.txt" has no path type.
TPathType TFileSource::GetPathType(std::string_view path) const
{
    if (path.empty())
        return ptNone;
    if (path[0] == '\\')
        return ptAbsolute;
    if (path.find('\\') != std::string_view::npos)
        return ptRelative;
    return ptNone;
}

bool TFileSource::GetMainIcon(std::string& iconPath) const
{
    iconPath.clear();
    return false;
}

bool TFileSource::IsSupportedPath(std::string_view) const
{
    return true;
}

void TFileSource::AddChild(IFileSourceRef source)
{
    if (!m_childFileSources)
        m_childFileSources = std::make_unique<TFileSources>();
    // Add appends, so index 0 is the oldest child. With 33 present, the 34th first pushes that one
    // out, and its reference is released.
    if (m_childFileSources->GetCount() >= kMaxChildFileSources)
        m_childFileSources->Delete(0);
    m_childFileSources->Add(std::move(source));
}

void TFileSource::CallEventListeners(const TFileSourceEventParams& params)
{
    // A listener may remove itself (or others) while it is called.
    const std::vector<TFileSourceEventListener> listeners = m_eventListeners;
    // The loop walks the copy: a listener removed during the round still gets this event, and one
    // added waits for the next.
    for (const TFileSourceEventListener& listener : listeners)
        listener(params);
}

void TFileSource::Reload(const TPathsArray& paths)
{
    DoReload(paths);
    TFileSourceEventParams params;
    params.EventType = 0;
    // This counted reference keeps the source alive while listeners run, even if one of them drops
    // its own.
    params.FileSource = IFileSourceRef(static_cast<IFileSource*>(this));
    params.Paths = paths;
    CallEventListeners(params);
}

void TFileSource::ReloadPath(std::string_view path)
{
    Reload(TPathsArray{std::string(path)});
}

void TFileSource::AddEventListener(TFileSourceEventListener listener)
{
    // Removing first keeps a listener from being called twice for one event.
    RemoveEventListener(listener);
    m_eventListeners.push_back(listener);
}

void TFileSource::RemoveEventListener(TFileSourceEventListener listener)
{
    std::erase(m_eventListeners, listener);
}

TFileSourceConnection* TFileSource::TryAcquireConnection(TFileSourceConnection& connection,
                                                         TFileSourceOperation& operation)
{
    // Acquiring comes first, so a refused operation gets no listener and its end cannot release a
    // connection held by another.
    if (!connection.Acquire(operation))
        return nullptr;
    operation.AddStateChangedListener(
        {fsosStopped},
        TFileSourceOperationStateChangedNotify::Bind<&TFileSource::OnConnectionOperationStateChanged>(this));
    return &connection;
}

void TFileSource::OnConnectionOperationStateChanged(TFileSourceOperation& operation, TFileSourceOperationState state)
{
    if (state != fsosStopped)
        return;
    // The listener is found by equality, so the state set and bound method must match those given
    // in TryAcquireConnection.
    operation.RemoveStateChangedListener(
        {fsosStopped},
        TFileSourceOperationStateChangedNotify::Bind<&TFileSource::OnConnectionOperationStateChanged>(this));
    OperationFinished(operation);
}

// The base releases nothing. A source that lends connections must override this and call Release,
// or later Acquire calls on that connection keep failing.
void TFileSource::OperationFinished(TFileSourceOperation&) {}

void TFileSource::DoReload(const TPathsArray&) {}

} // namespace filesources
