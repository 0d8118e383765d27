/*
 * Turns file operations on shell namespace items into COM calls. Listing stores an absolute item
 * ID list and a parsing name in each file's link property, and later operations read them back
 * from there; ItemOf throws for a file that has no item. Copy, move, delete and rename work in two
 * steps: Initialize enters the apartment, creates the IFileOperation and collects the items, then
 * MainExecute attaches a progress sink and runs it, so Initialize has to come first. The helpers
 * at the top convert shell values to file properties and failed HRESULTs to exceptions.
 */
#include "filesources/shell/ShellOperations.h"

#include "filesources/OperationServices.h"
#include "filesources/Services.h"
#include "filesources/shell/ShellFolder.h"
#include "filesources/shell/ShellUtil.h"
#include "foundation/OperationLog.h"
#include "foundation/PathUtils.h"
#include "platform/rtl/Format.h"
#include "platform/rtl/Utf8.h"

#include <shellapi.h>
#include <sherrors.h>

#include <optional>

namespace filesources::shell
{
namespace
{

const TResourceString rsmsgerrforcedir{"ulng.rsmsgerrforcedir", "Can not create directory %s!"};
const TResourceString rsmsglogmkdir{"ulng.rsmsglogmkdir", "Create directory %s"};

// The size and the two dates are columns of one property set and differ only in their number; the
// capacity of a drive comes from another set. GetDetailsValue takes these keys when the listing
// and the counting read an item.
constexpr GUID kStorageFormat = {0xB725F130, 0x47EF, 0x101A, {0xA5, 0xF1, 0x02, 0x60, 0x8C, 0x9E, 0xEB, 0xAC}};
constexpr PROPERTYKEY kSizeKey = {kStorageFormat, 12};
constexpr PROPERTYKEY kDateModifiedKey = {kStorageFormat, 14};
constexpr PROPERTYKEY kDateCreatedKey = {kStorageFormat, 15};
constexpr PROPERTYKEY kCapacityKey = {{0x9B174B35, 0x40FF, 0x11D2, {0xA2, 0x7E, 0x00, 0xC0, 0x4F, 0xC3, 0x08, 0x71}},
                                      3};

// Hidden items have to be asked for explicitly; ListFolder then marks them with
// FILE_ATTRIBUTE_HIDDEN.
constexpr SHCONTF kListFolderFlags = SHCONTF_FOLDERS | SHCONTF_NONFOLDERS | SHCONTF_INCLUDEHIDDEN;
constexpr uint32_t kVirtualDeviceAttributes = FILE_ATTRIBUTE_VIRTUAL | FILE_ATTRIBUTE_DEVICE;

// A null source ends in the same exception as one of another type, because dynamic_cast of a null
// pointer gives null. Constructors call this, so a wrong source fails before an operation object
// exists.
IShellFileSource& ShellSourceOf(const IFileSourceRef& source)
{
    auto* shell = dynamic_cast<IShellFileSource*>(source.Get());
    if (!shell)
        throw EFileSourceException("Invalid file source type");
    return *shell;
}

// Only failure codes throw. S_FALSE passes as success, and EnumObjects may return it with no
// enumerator, which is why the loops over items test the enumerator for null as well.
void CheckSys(HRESULT hr)
{
    if (FAILED(hr))
        RaiseOleSysError(hr);
}

// A value of any integer type (a boolean counts), else none.
std::optional<int64_t> VariantInteger(const VARIANT& value)
{
    switch (value.vt)
    {
    case VT_I1:
        return value.cVal;
    case VT_I2:
        return value.iVal;
    case VT_I4:
    case VT_INT:
        return value.lVal;
    case VT_I8:
        return value.llVal;
    case VT_UI1:
        return value.bVal;
    case VT_UI2:
        return value.uiVal;
    case VT_UI4:
    case VT_UINT:
        return value.ulVal;
    case VT_UI8:
        return static_cast<int64_t>(value.ullVal);
    case VT_BOOL:
        // True becomes -1, the numeric value of VARIANT_TRUE, and not 1.
        return value.boolVal != VARIANT_FALSE ? -1 : 0;
    default:
        return std::nullopt;
    }
}

// The date of a shell value, or none when it is empty or can't be converted. Text that holds a
// date goes through VariantChangeType.
std::optional<rtl::TDateTime> VariantDateTime(const VARIANT& value)
{
    // Empty has to be caught before the conversion, which would turn it into the date 0 (30
    // December 1899) and so show a real-looking time for an item that has none.
    if (value.vt == VT_EMPTY)
        return std::nullopt;
    if (value.vt == VT_DATE)
        return value.date;
    VARIANT converted;
    ::VariantInit(&converted);
    if (FAILED(::VariantChangeType(&converted, const_cast<VARIANT*>(&value), 0, VT_DATE)))
        return std::nullopt;
    // A VT_DATE variant holds a plain number and owns nothing, so no VariantClear is needed.
    return converted.date;
}

// A size from the shell: its integer value; otherwise 0 for a folder and not valid for the rest.
void SetShellSize(TFile& file, const TOleVariant& value)
{
    TFileSizeProperty& size = *file.GetSizeProperty();
    if (const std::optional<int64_t> number = VariantInteger(value.Value()))
        size.SetValue(*number);
    else if (file.IsDirectory())
        size.SetValue(0);
    else
        size.SetIsValid(false);
}

// A missing or unreadable time marks the property as not valid rather than storing 0, so that
// readers testing IsValid, as ProcessFile does, pass over it.
void SetShellTime(TFileDateTimeProperty& property, const TOleVariant& value)
{
    if (const std::optional<rtl::TDateTime> time = VariantDateTime(value.Value()))
        property.SetValue(*time);
    else
        property.SetIsValid(false);
}

// Needs only the property, not an item in it, since the listing uses this to fill in the item of a
// new file. ItemOf below is the stricter form for files that must already have one.
TFileShellProperty& ShellPropertyOf(TFile& file)
{
    auto* property = dynamic_cast<TFileShellProperty*>(file.GetLinkProperty());
    if (!property)
        throw EFileSourceException("The file has no shell item");
    return *property;
}

// The result points into the file's own property: it is valid only as long as the file keeps that
// item, and callers that need it longer clone it.
PCIDLIST_ABSOLUTE ItemOf(const TFile& file)
{
    auto* property = dynamic_cast<const TFileShellProperty*>(file.GetLinkProperty());
    if (!property || !property->Item())
        throw EFileSourceException("The file has no shell item");
    return property->Item();
}

// Copies of the files' items, in file order.
void AddFileItems(TItemList& items, const TFiles& files)
{
    // One entry is added per file or an exception is thrown, never a gap, so index i in the list
    // is file i. SetNewProperty relies on this when it looks up an item by m_index.
    for (int i = 0; i < files.GetCount(); ++i)
    {
        PIDLIST_ABSOLUTE copy = ::ILClone(ItemOf(*files.GetItem(i)));
        if (!copy)
            RaiseOleSysError(E_OUTOFMEMORY);
        items.Add(copy);
    }
}

// The folder of the source at `path` as a shell item.
TComPtr<IShellItem> FolderItem(IShellFileSource& source, const std::string& path)
{
    TComPtr<IShellFolder2> folder;
    CheckSys(source.FindFolder(foundation::StripTrailingDelimiter(path), folder.Put()));
    PIDLIST_ABSOLUTE list = nullptr;
    const HRESULT hr = GetIDListFromObject(folder.Get(), &list);
    // The owner takes the list before the result is checked, so the list is freed on the throwing
    // path too.
    const TUniqueItemIdList owner(list);
    CheckSys(hr);
    TComPtr<IShellItem> item;
    CheckSys(CreateItemFromIDList(list, IID_IShellItem, item.PutVoid()));
    return item;
}

TComPtr<IFileOperation> NewFileOperation()
{
    TComPtr<IFileOperation> operation;
    CheckSys(CreateFileOperation(operation.Put()));
    return operation;
}

// The sink holds a pointer to the statistics and references to the operation, so both must outlive
// it. The callers meet this by passing themselves and their m_statistics and keeping their own
// reference in a local of MainExecute. The first callback publishes new figures; the second lets
// the shell's run ask whether it may go on.
template <class TRecord, class TOperation>
TComPtr<IFileOperationProgressSink> NewSink(TOperation& operation, TRecord& statistics)
{
    return TComPtr<IFileOperationProgressSink>(new TFileOperationProgressSink(TFileOperationProgress(
        &statistics, [&operation](TRecord& next) { operation.UpdateStatistics(next); },
        [&operation] { return operation.CheckOperationStateSafe(); })));
}

// The item's parent folder, reached from the source's desktop, and the item's last ID in it.
HRESULT BindToParent(PCIDLIST_ABSOLUTE item, IShellFolder2** parent, PCUITEMID_CHILD* last)
{
    *parent = nullptr;
    TComPtr<IShellFolder> desktop;
    PIDLIST_ABSOLUTE computer = nullptr;
    // Only the desktop is wanted here. The computer's list comes with it and is freed at once,
    // before the result is tested; CoTaskMemFree accepts null.
    HRESULT hr = GetShellNamespace(desktop.Put(), &computer);
    ::CoTaskMemFree(computer);
    if (FAILED(hr))
        return hr;
    TUniqueItemIdList parentList(::ILClone(item));
    if (!parentList)
        return E_OUTOFMEMORY;
    ::ILRemoveLastID(parentList.get());
    // An item directly on the desktop has a single ID, so removing the last one leaves an empty
    // list. The parent is then the desktop itself, which is queried for the interface because
    // BindToObject needs a non-empty list. For an item with the IDs A, B, C the list left is A, B
    // and the bind goes there.
    if (parentList->mkid.cb == 0)
        hr = desktop->QueryInterface(IID_IShellFolder2, reinterpret_cast<void**>(parent));
    else
        hr = desktop->BindToObject(parentList.get(), nullptr, IID_IShellFolder2, reinterpret_cast<void**>(parent));
    // A success code without an object is turned into a failure, so callers can use the parent
    // after testing the result alone.
    if (SUCCEEDED(hr) && *parent == nullptr)
        hr = E_NOINTERFACE;
    *last = ::ILFindLastID(item);
    // The last ID is a pointer into the caller's item, not a copy, and must not be freed or used
    // after that item is gone.
    return hr;
}

} // namespace

// Listing

TShellListOperation::TShellListOperation(const IFileSourceRef& source, std::string_view path)
    : TFileSourceListOperation(source, path)
{
}

// The file list is created before any lookup, so a path whose folder isn't found gives an empty
// listing and no exception. The root takes its own route because its entries are drives, with a
// capacity instead of a size and dates.
void TShellListOperation::MainExecute()
{
    EnterShellApartment();
    m_files = std::make_unique<TFiles>(m_path);
    if (GetFileSource()->IsPathAtRoot(m_path))
    {
        ListRoot();
        return;
    }
    TComPtr<IShellFolder2> folder;
    if (SUCCEEDED(ShellSourceOf(GetFileSource()).FindFolder(foundation::StripTrailingDelimiter(m_path), folder.Put())))
        ListFolder(folder.Get(), kListFolderFlags);
}

// Lists the entries of the computer folder that have an ordinary parsing name. Each file gets an
// absolute item, the computer's list combined with the child's, so that later operations need no
// knowledge of the folder it came from.
void TShellListOperation::ListRoot()
{
    const TSpecialFolderItems root = EnumerateSpecialFolder(CSIDL_DRIVES, SHCONTF_FOLDERS | SHCONTF_STORAGE);
    const TUniqueItemIdList& computerList = root.list;
    const TComPtr<IShellFolder2>& computer = root.folder;
    const TComPtr<IEnumIDList>& items = root.items;
    PITEMID_CHILD raw = nullptr;
    while (items && items->Next(1, &raw, nullptr) == S_OK)
    {
        // The enumerator hands over each ID to be freed by the caller. Taking ownership first
        // covers the continue below and an exception from the state check.
        const TUniqueItemIdList item(raw);
        CheckOperationState();
        const std::string parsingName = GetDisplayName(computer.Get(), raw, SHGDN_FORPARSING | SHGDN_INFOLDER);
        if (parsingName.starts_with("::{"))
            continue;
        std::unique_ptr<TFile> file = TShellFileSource::CreateFile(m_path);
        TFileShellProperty& shell = ShellPropertyOf(*file);
        shell.SetLinkTo(parsingName);
        shell.SetItem(::ILCombine(computerList.get(), raw));
        file->SetName(GetItemFileName(computer.Get(), raw, SHGDN_INFOLDER));
        // Drives with a letter are files of the root: executing one goes to the drive itself.
        uint32_t attributes = kVirtualDeviceAttributes;
        // The mask works in both directions: going in it names the attributes asked about, coming
        // out it holds those the item has.
        SFGAOF shellAttributes = SFGAO_FOLDER | SFGAO_FILESYSTEM;
        PCUITEMID_CHILD child = raw;
        computer->GetAttributesOf(1, &child, &shellAttributes);
        if ((shellAttributes & SFGAO_FILESYSTEM) != 0)
            attributes |= FILE_ATTRIBUTE_NORMAL;
        else if ((shellAttributes & SFGAO_FOLDER) != 0)
            attributes |= FILE_ATTRIBUTE_DIRECTORY;
        file->SetAttributes(attributes);
        file->GetModificationTimeProperty()->SetIsValid(false);
        // The size column of a drive shows its total capacity. This follows SetAttributes because
        // SetShellSize asks the file whether it is a directory when there is no number.
        SetShellSize(*file, GetDetailsValue(computer.Get(), raw, kCapacityKey));
        m_files->Add(std::move(file));
    }
}

// Lists one folder below the root. The child IDs from the enumerator are relative to this folder,
// so its absolute list is fetched first and put in front of each of them.
void TShellListOperation::ListFolder(IShellFolder2* folder, SHCONTF flags)
{
    PIDLIST_ABSOLUTE rawFolderList = nullptr;
    HRESULT hr = GetIDListFromObject(folder, &rawFolderList);
    const TUniqueItemIdList folderList(rawFolderList);
    CheckHResult(hr);
    TComPtr<IEnumIDList> items;
    CheckHResult(folder->EnumObjects(nullptr, flags, items.Put()));
    PITEMID_CHILD raw = nullptr;
    while (items && items->Next(1, &raw, nullptr) == S_OK)
    {
        const TUniqueItemIdList item(raw);
        CheckOperationState();
        std::unique_ptr<TFile> file = TShellFileSource::CreateFile(m_path);
        file->SetName(GetItemFileName(folder, raw, SHGDN_INFOLDER));
        TFileShellProperty& shell = ShellPropertyOf(*file);
        shell.SetItem(::ILCombine(folderList.get(), raw));
        // The parsing name is kept beside the display name, which may differ from it, for instance
        // when the shell hides extensions.
        shell.SetLinkTo(GetDisplayName(folder, raw, SHGDN_FORPARSING | SHGDN_INFOLDER));
        // If the attributes can't be read the file keeps 0 and is listed as a plain file.
        uint32_t attributes = 0;
        SFGAOF shellAttributes = SFGAO_STORAGE | SFGAO_HIDDEN | SFGAO_FOLDER;
        PCUITEMID_CHILD child = raw;
        if (SUCCEEDED(folder->GetAttributesOf(1, &child, &shellAttributes)))
        {
            // This step assigns and the next two add, so it has to stay first or it would wipe
            // their flags. A hidden storage folder ends up with virtual, device, directory and
            // hidden together.
            if ((shellAttributes & SFGAO_STORAGE) != 0)
                attributes = kVirtualDeviceAttributes;
            if ((shellAttributes & SFGAO_FOLDER) != 0)
                attributes |= FILE_ATTRIBUTE_DIRECTORY;
            if ((shellAttributes & SFGAO_HIDDEN) != 0)
                attributes |= FILE_ATTRIBUTE_HIDDEN;
        }
        file->SetAttributes(attributes);
        // The attributes must already be set: without a size from the shell, a directory gets 0
        // and another item gets a size that is not valid.
        SetShellSize(*file, GetDetailsValue(folder, raw, kSizeKey));
        SetShellTime(*file->GetModificationTimeProperty(), GetDetailsValue(folder, raw, kDateModifiedKey));
        SetShellTime(*file->GetCreationTimeProperty(), GetDetailsValue(folder, raw, kDateCreatedKey));
        m_files->Add(std::move(file));
    }
}

// Copy, copy in, copy out

TShellCopyOperation::TShellCopyOperation(const IFileSourceRef& sourceFileSource, const IFileSourceRef& targetFileSource,
                                         const TFiles& sourceFiles, std::string_view targetPath)
    : TShellCopyOperation(fsoCopy, sourceFileSource, targetFileSource, sourceFiles, targetPath)
{
}

// The shared constructor of the three kinds. The shell side is the target for a copy in and the
// source otherwise; ShellSourceOf throws if that side is no shell source. The files are cloned, so
// the caller's list may go away before the operation runs.
TShellCopyOperation::TShellCopyOperation(TFileSourceOperationType kind, const IFileSourceRef& sourceFileSource,
                                         const IFileSourceRef& targetFileSource, const TFiles& sourceFiles,
                                         std::string_view targetPath)
    : TFileSourceCopyOperation(kind, sourceFileSource, targetFileSource, sourceFiles.Clone(), targetPath)
    , m_shellSource(ShellSourceOf(kind == fsoCopyIn ? targetFileSource : sourceFileSource))
{
}

// Prepares all that MainExecute needs. The apartment is entered first because the COM objects
// created afterwards belong to it.
void TShellCopyOperation::Initialize()
{
    EnterShellApartment();
    m_statistics = RetrieveStatistics();
    m_fileOperation = NewFileOperation();
    if (GetID() == fsoCopyIn)
    {
        // The files of the other source are local files, named by their full paths.
        for (int i = 0; i < SourceFiles().GetCount(); ++i)
        {
            // A local file has no shell item of its own, so its item is built from the path. A
            // path the shell can't resolve stops the whole operation here, before anything is
            // copied.
            PIDLIST_ABSOLUTE item =
                ::ILCreateFromPathW(rtl::Utf8ToWide(SourceFiles().GetItem(i)->GetFullPath()).c_str());
            if (!item)
                RaiseOleSysError(HRESULT_FROM_WIN32(ERROR_FILE_NOT_FOUND));
            m_items.Add(item);
        }
    }
    else
        AddFileItems(m_items, SourceFiles());
    // The target of a copy out is a local folder, which the shell parses from its path. In the
    // other two kinds the path is one of the namespace and only the source can resolve it.
    if (GetID() == fsoCopyOut)
        CheckSys(CreateItemFromParsingName(foundation::StripTrailingDelimiter(TargetPath()), nullptr, IID_IShellItem,
                                           m_targetFolder.PutVoid()));
    else
        m_targetFolder = FolderItem(m_shellSource, TargetPath());
}

// The sink is created here, not in Initialize, so that it lives only for the run and reports into
// the m_statistics filled there.
void TShellCopyOperation::MainExecute()
{
    const TComPtr<IFileOperationProgressSink> sink = NewSink(*this, m_statistics);
    RunShellTransfer(*m_fileOperation.Get(), *sink.Get(), TShellItemAction::Copy, m_items, m_targetFolder.Get());
}

// Only the kind passed on differs from a plain copy; Initialize reads it back through GetID() to
// choose how items and target folder are found.
TShellCopyInOperation::TShellCopyInOperation(const IFileSourceRef& sourceFileSource,
                                             const IFileSourceRef& targetFileSource, const TFiles& sourceFiles,
                                             std::string_view targetPath)
    : TShellCopyOperation(fsoCopyIn, sourceFileSource, targetFileSource, sourceFiles, targetPath)
{
}

TShellCopyOutOperation::TShellCopyOutOperation(const IFileSourceRef& sourceFileSource,
                                               const IFileSourceRef& targetFileSource, const TFiles& sourceFiles,
                                               std::string_view targetPath)
    : TShellCopyOperation(fsoCopyOut, sourceFileSource, targetFileSource, sourceFiles, targetPath)
{
}

// Move

TShellMoveOperation::TShellMoveOperation(const IFileSourceRef& source, const TFiles& sourceFiles,
                                         std::string_view targetPath)
    : TFileSourceMoveOperation(source, sourceFiles.Clone(), targetPath)
    , m_shellSource(ShellSourceOf(source))
{
}

// Both ends of a move lie in the same source, so items come from the files' properties and the
// target from FolderItem, with no choice by kind as in the copy.
void TShellMoveOperation::Initialize()
{
    EnterShellApartment();
    m_statistics = RetrieveStatistics();
    m_fileOperation = NewFileOperation();
    AddFileItems(m_items, SourceFiles());
    m_targetFolder = FolderItem(m_shellSource, TargetPath());
}

void TShellMoveOperation::MainExecute()
{
    const TComPtr<IFileOperationProgressSink> sink = NewSink(*this, m_statistics);
    RunShellTransfer(*m_fileOperation.Get(), *sink.Get(), TShellItemAction::Move, m_items, m_targetFolder.Get());
}

// Delete

TShellDeleteOperation::TShellDeleteOperation(const IFileSourceRef& source, const TFiles& files)
    : TFileSourceDeleteOperation(source, files.Clone())
{
}

// Needs nothing from the source beyond files that carry shell items, so unlike copy and move it
// doesn't require an IShellFileSource.
void TShellDeleteOperation::Initialize()
{
    EnterShellApartment();
    m_statistics = RetrieveStatistics();
    m_fileOperation = NewFileOperation();
    AddFileItems(m_items, FilesToDelete());
}

void TShellDeleteOperation::MainExecute()
{
    const TComPtr<IFileOperationProgressSink> sink = NewSink(*this, m_statistics);
    // A deletion has no destination, hence the null target folder.
    RunShellTransfer(*m_fileOperation.Get(), *sink.Get(), TShellItemAction::Delete, m_items, nullptr);
}

// Create directory

TShellCreateDirectoryOperation::TShellCreateDirectoryOperation(const IFileSourceRef& source, std::string_view basePath,
                                                               std::string_view directoryPath)
    : TFileSourceCreateDirectoryOperation(source, basePath, directoryPath)
{
}

// Creates the folder through the source and reports the outcome. A failure is logged and shown
// with Ok as the only answer, and the method then returns normally instead of throwing.
void TShellCreateDirectoryOperation::MainExecute()
{
    EnterShellApartment();
    const std::string& path = AbsolutePath();
    const uint32_t options = OperationSettings().LogOptions;
    const std::string logText = rtl::Format(LoadResString(rsmsglogmkdir), {path});
    if (GetFileSource()->CreateDirectory(path))
    {
        // A line is written only if both the directory category and the outcome are switched on in
        // the log options; the error line below follows the same rule.
        if ((options & kLogDirectories) != 0 && (options & kLogSuccess) != 0)
            LogWrite(GetThread(), LoadResString(foundation::rsMsgLogSuccess) + logText, TLogMessageType::Success);
        return;
    }
    if ((options & kLogDirectories) != 0 && (options & kLogErrors) != 0)
        LogWrite(GetThread(), LoadResString(foundation::rsMsgLogError) + logText, TLogMessageType::Error);
    AskQuestion(rtl::Format(LoadResString(rsmsgerrforcedir), {path}), "", {fsourOk}, fsourOk, fsourOk);
}

// Execute

TShellExecuteOperation::TShellExecuteOperation(const IFileSourceRef& source, const TFile& file,
                                               std::string_view currentPath, std::string_view verb)
    : TFileSourceExecuteOperation(source, file.Clone(), currentPath, verb)
{
}

void TShellExecuteOperation::MainExecute()
{
    EnterShellApartment();
    // Tested before the root case, so that asking for the properties of a drive opens its sheet
    // and doesn't change the path.
    if (Verb() == "properties")
    {
        ExecuteResult = ShowProperties() ? fseorDone : fseorFailed;
        return;
    }
    const auto* shell = dynamic_cast<const TFileShellProperty*>(ExecutableFile().GetLinkProperty());
    if (GetFileSource()->IsPathAtRoot(CurrentPath()))
    {
        // A drive's parsing name is its own root: the panel leaves the namespace for it.
        ResultText = shell ? shell->GetLinkTo() : std::string();
        ExecuteResult = fseorChangePath;
        return;
    }
    SHELLEXECUTEINFOW info{};
    info.cbSize = sizeof(info);
    // With this flag ShellExecuteExW takes the item from lpIDList and ignores lpFile, which lets
    // it open items that have no file system path. lpVerb stays null, which means the item's
    // default action.
    info.fMask = SEE_MASK_IDLIST;
    info.lpIDList = shell ? const_cast<ITEMIDLIST*>(shell->Item()) : nullptr;
    info.nShow = SW_SHOWNORMAL;
    // A file without an item skips the call and counts as failed.
    ExecuteResult = info.lpIDList && ::ShellExecuteExW(&info) ? fseorDone : fseorFailed;
}

// Opens the sheet by invoking the properties verb of the item's context menu. The method is
// noexcept, so the exception ItemOf throws for a file without an item is caught and becomes false.
bool TShellExecuteOperation::ShowProperties() noexcept
{
    try
    {
        TComPtr<IShellFolder2> parent;
        PCUITEMID_CHILD last = nullptr;
        // GetUIObjectOf accepts only IDs relative to the folder it is called on, so the absolute
        // item is split into its parent and last ID.
        if (FAILED(BindToParent(ItemOf(ExecutableFile()), parent.Put(), &last)))
            return false;
        TComPtr<IContextMenu> menu;
        if (FAILED(parent->GetUIObjectOf(nullptr, 1, &last, IID_IContextMenu, nullptr, menu.PutVoid())) || !menu)
            return false;
        CMINVOKECOMMANDINFO command{};
        command.cbSize = sizeof(command);
        command.lpVerb = "properties";
        command.nShow = SW_SHOWNORMAL;
        return SUCCEEDED(menu->InvokeCommand(&command));
    }
    catch (...)
    {
        return false;
    }
}

// Rename

TShellSetFilePropertyOperation::TShellSetFilePropertyOperation(const IFileSourceRef& source, const TFiles& files,
                                                               const TFileProperties& newProperties)
    : TFileSourceSetFilePropertyOperation(source, files.Clone(),
                                          [&newProperties]
                                          {
                                              // The properties belong to the caller, so each one
                                              // set is cloned; empty slots stay empty.
                                              TFileProperties copies;
                                              for (size_t i = 0; i < copies.size(); ++i)
                                                  if (newProperties[i])
                                                      copies[i] = newProperties[i]->Clone();
                                              return copies;
                                          }())
{
    // Only the name is announced as changeable; SetNewProperty throws for any other property.
    SupportedProperties = {fpName};
}

void TShellSetFilePropertyOperation::Initialize()
{
    EnterShellApartment();
    m_statistics = RetrieveStatistics();
    m_fileOperation = NewFileOperation();
    AddFileItems(m_items, TargetFiles());
}

void TShellSetFilePropertyOperation::MainExecute()
{
    const TComPtr<IFileOperationProgressSink> sink = NewSink(*this, m_statistics);
    CheckSys(m_fileOperation->SetOperationFlags(kShellCopyOperationFlags));
    DWORD cookie = 0;
    CheckSys(m_fileOperation->Advise(sink.Get(), &cookie));
    // Ends the sink's registration on every way out, including exceptions from the loop. It is
    // declared after the sink and so destroyed before it, while the sink still exists.
    struct TUnadvise
    {
        IFileOperation& fileOperation;
        DWORD cookie;
        ~TUnadvise() { fileOperation.Unadvise(cookie); }
    } unadvise{*m_fileOperation.Get(), cookie};
    const TFiles* templates = TemplateFiles();
    for (int i = 0; i < TargetFiles().GetCount(); ++i)
    {
        // SetNewProperty receives the file but not its position, so the index of the matching item
        // is left for it here.
        m_index = static_cast<size_t>(i);
        // Files beyond the end of the template list get none: with three targets and two templates
        // the third gets null.
        const TFile* templateFile = templates && i < templates->GetCount() ? templates->GetItem(i) : nullptr;
        SetProperties(i, *TargetFiles().GetItem(i), templateFile);
        // Counts files handled, whatever the result, so skipped and failed ones move the progress
        // too.
        ++m_statistics.DoneFiles;
        UpdateStatistics(m_statistics);
        CheckOperationState();
    }
}

// Renames the item at m_index, which must be the one of the given file. An item that can't be
// created gives an error for this file only, and the loop can go on with the next.
TSetFilePropertyResult TShellSetFilePropertyOperation::SetNewProperty(TFile& file, TFileProperty& newProperty)
{
    TComPtr<IShellItem> item;
    if (m_index >= m_items.Count() || FAILED(CreateItemFromIDList(m_items[m_index], IID_IShellItem, item.PutVoid())))
        return sfprError;
    if (newProperty.GetID() != fpName)
        throw EFileSourceException("Trying to set unsupported property");
    const std::string& newName = static_cast<const TFileNameProperty&>(newProperty).GetValue();
    // The comparison is exact, so a change of case alone, a.txt to A.txt, still goes to the shell.
    if (newName == file.GetName())
        return sfprSkipped;
    // RenameItem only queues the change; PerformOperations below carries it out.
    if (FAILED(m_fileOperation->RenameItem(item.Get(), rtl::Utf8ToWide(newName).c_str(), nullptr)))
        return sfprError;
    const HRESULT hr = m_fileOperation->PerformOperations();
    // A cancel by the user aborts the whole operation, while any other failure is the result of
    // this one file.
    if (hr == COPYENGINE_E_USER_CANCELLED)
        RaiseAbortOperation();
    return FAILED(hr) ? sfprError : sfprSuccess;
}

// Counting

TShellCalcStatisticsOperation::TShellCalcStatisticsOperation(const IFileSourceRef& source, const TFiles& files)
    : TFileSourceCalcStatisticsOperation(source, files.Clone())
    , m_shellSource(ShellSourceOf(source))
{
}

void TShellCalcStatisticsOperation::Initialize()
{
    EnterShellApartment();
    m_statistics = RetrieveStatistics();
}

void TShellCalcStatisticsOperation::MainExecute()
{
    for (int i = 0; i < Files().GetCount(); ++i)
    {
        ProcessFile(*Files().GetItem(i));
        CheckOperationState();
    }
}

// Adds one selected file or a whole folder to the totals. Statistics are published before the
// work, to show the current name, and again after it with the new figures.
void TShellCalcStatisticsOperation::ProcessFile(const TFile& file)
{
    m_statistics.CurrentFile = file.GetFullPath();
    UpdateStatistics(m_statistics);
    if (file.IsDirectory())
    {
        ++m_statistics.Directories;
        TComPtr<IShellFolder2> folder;
        PITEMID_CHILD item = nullptr;
        // A folder that can no longer be found still counts as one directory, but its contents add
        // nothing.
        if (SUCCEEDED(m_shellSource.FindFolder(file.GetPath(), folder.Put())) &&
            SUCCEEDED(m_shellSource.FindItem(folder.Get(), file.GetName(), &item)))
        {
            const TUniqueItemIdList owner(item);
            CountSubTree(folder.Get(), item);
        }
    }
    else
    {
        ++m_statistics.Files;
        m_statistics.Size += file.GetSize();
        const TFileModificationDateTimeProperty* time = file.GetModificationTimeProperty();
        if (time && time->IsValid())
        {
            const rtl::TDateTime value = time->GetValue();
            // Zero stands for no date so far, so the first valid time sets both bounds. With the
            // times 45000, 44000 and 46000 the oldest goes 45000, 44000, 44000 and the newest
            // 45000, 45000, 46000.
            if (m_statistics.OldestFile == 0 || value < m_statistics.OldestFile)
                m_statistics.OldestFile = value;
            if (m_statistics.NewestFile == 0 || value > m_statistics.NewestFile)
                m_statistics.NewestFile = value;
        }
    }
    UpdateStatistics(m_statistics);
}

// Adds everything below the item, but not the item itself, which the caller has already counted. A
// folder with two files and one empty subfolder adds two files and one directory. A folder that
// can't be opened or enumerated throws and ends the count.
void TShellCalcStatisticsOperation::CountSubTree(IShellFolder2* folder, PCUITEMID_CHILD item)
{
    TComPtr<IShellFolder2> subFolder;
    CheckSys(folder->BindToObject(item, nullptr, IID_IShellFolder2, subFolder.PutVoid()));
    TComPtr<IEnumIDList> children;
    CheckSys(subFolder->EnumObjects(nullptr, kShellFindFlags, children.Put()));
    PITEMID_CHILD raw = nullptr;
    while (children && children->Next(1, &raw, nullptr) == S_OK)
    {
        const TUniqueItemIdList child(raw);
        if (IsFolderItem(subFolder.Get(), raw))
        {
            ++m_statistics.Directories;
            // The child's ID is relative to subFolder, so the two are passed down together; the
            // owner above keeps the ID alive during the recursion.
            CountSubTree(subFolder.Get(), raw);
        }
        else
        {
            ++m_statistics.Files;
            // An item without a numeric size adds 0 and is still counted as a file.
            m_statistics.Size += VariantInteger(GetDetailsValue(subFolder.Get(), raw, kSizeKey).Value()).value_or(0);
        }
        CheckOperationState();
        UpdateStatistics(m_statistics);
    }
}

} // namespace filesources::shell
