#include "filesources/shell/RecycleBinFileSource.h"

#include "filesources/shell/ComPtr.h"
#include "filesources/shell/ShellFileSource.h"
#include "filesources/shell/ShellFileSourceUtil.h"
#include "filesources/shell/ShellFolder.h"
#include "filesources/shell/ShellOperations.h"
#include "filesources/shell/ShellUtil.h"
#include "foundation/DateTimeUtils.h"
#include "foundation/FilePrimitives.h"
#include "foundation/PathUtils.h"
#include "foundation/WindowsInfo.h"
#include "platform/rtl/Utf8.h"

#include <windows.h>

#include <shlobj.h>

#include <atomic>
#include <optional>

namespace filesources::shell
{
namespace
{

constexpr GUID kDeletedFormat = {0x9B174B33, 0x40FF, 0x11D2, {0xA2, 0x7E, 0x00, 0xC0, 0x4F, 0xC3, 0x08, 0x71}};
constexpr PROPERTYKEY kDeletedFromKey = {kDeletedFormat, 2};
constexpr PROPERTYKEY kDateDeletedKey = {kDeletedFormat, 3};

std::string VariantText(const TOleVariant& value)
{
    if (value.Type() == VT_EMPTY || value.Type() == VT_NULL)
        return {};
    VARIANT text;
    ::VariantInit(&text);
    if (FAILED(::VariantChangeType(&text, const_cast<VARIANT*>(&value.Value()), 0, VT_BSTR)) || !text.bstrVal)
        return {};
    std::string result = rtl::WideToUtf8(std::wstring_view(text.bstrVal, ::SysStringLen(text.bstrVal)));
    ::VariantClear(&text);
    return result;
}

std::optional<double> VariantDate(const TOleVariant& value)
{
    if (value.Type() == VT_EMPTY || value.Type() == VT_NULL)
        return std::nullopt;
    if (value.Type() == VT_DATE)
        return value.Value().date;
    VARIANT date;
    ::VariantInit(&date);
    if (FAILED(::VariantChangeType(&date, const_cast<VARIANT*>(&value.Value()), 0, VT_DATE)))
        return std::nullopt;
    return date.date;
}

std::atomic<bool> g_moduleRegistered{false};

} // namespace

TRecycleBinFileSource::TRecycleBinFileSource()
    : TVirtualFileSource("TRecycleBinFileSource")
{
}

std::string TRecycleBinFileSource::RootPath()
{
    return "\\\\\\" + LoadResString(rsvfsrecyclebin) + "\\";
}

bool TRecycleBinFileSource::IsRecycleBinPath(std::string_view path)
{
    const std::string root = foundation::StripTrailingDelimiter(RootPath());
    const std::string given = foundation::StripTrailingDelimiter(path);
    if (given.size() != root.size())
        return false;
    for (size_t i = 0; i < root.size(); ++i)
    {
        const auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
        if (lower(given[i]) != lower(root[i]))
            return false;
    }
    return true;
}

std::unique_ptr<TFile> TRecycleBinFileSource::CreateFile(std::string_view path)
{
    auto file = std::make_unique<TFile>(path);
    file->SetAttributesProperty(TFileAttributesProperty::CreateOSAttributesEmpty());
    file->SetSizeProperty(std::make_unique<TFileSizeProperty>(0));
    file->SetModificationTimeProperty(std::make_unique<TFileModificationDateTimeProperty>());
    file->SetCreationTimeProperty(std::make_unique<TFileCreationDateTimeProperty>());
    file->SetLastAccessTimeProperty(std::make_unique<TFileLastAccessDateTimeProperty>());
    file->SetChangeTimeProperty(std::make_unique<TFileChangeDateTimeProperty>());
    file->SetLinkProperty(std::make_unique<TFileShellProperty>());
    file->SetCommentProperty(std::make_unique<TFileCommentProperty>());
    return file;
}

TFileSourceOperationTypes TRecycleBinFileSource::GetOperationsTypes() const
{
    // The shell's delete operation, which empties items from the bin, is there from Windows 6 on.
    if (foundation::WindowsVersion().major >= 6)
        return {fsoList, fsoDelete};
    return {fsoList};
}

TFilePropertiesTypes TRecycleBinFileSource::GetSupportedFileProperties() const
{
    TFilePropertiesTypes types = TVirtualFileSource::GetSupportedFileProperties();
    for (const TFilePropertyType type :
         {fpSize, fpAttributes, fpModificationTime, fpCreationTime, fpLastAccessTime, fpChangeTime, fpLink, fpComment})
        types.Include(type);
    return types;
}

std::string TRecycleBinFileSource::MainIconPath()
{
    return "%SystemRoot%\\System32\\shell32.dll,31";
}

bool TRecycleBinFileSource::GetMainIcon(std::string& iconPath) const
{
    iconPath = MainIconPath();
    return true;
}

bool TRecycleBinFileSource::GetLocalName(const TFile& file, std::string& localPath) const
{
    const TFileLinkProperty* link = file.GetLinkProperty();
    localPath = link ? link->GetLinkTo() : std::string();
    return true;
}

std::unique_ptr<TFileSourceOperation> TRecycleBinFileSource::CreateListOperation(std::string_view path)
{
    return std::make_unique<TRecycleBinListOperation>(IFileSourceRef(this), path);
}

std::unique_ptr<TFileSourceOperation> TRecycleBinFileSource::CreateDeleteOperation(const TFiles& files)
{
    if (!GetOperationsTypes().Contains(fsoDelete))
        return nullptr;
    return std::make_unique<TShellDeleteOperation>(IFileSourceRef(this), files);
}

TRecycleBinListOperation::TRecycleBinListOperation(const IFileSourceRef& source, std::string_view path)
    : TFileSystemListOperation(source, path)
{
}

void TRecycleBinListOperation::MainExecute()
{
    m_files = std::make_unique<TFiles>(m_path);
    const TSpecialFolderItems recycled =
        EnumerateSpecialFolder(CSIDL_BITBUCKET, SHCONTF_FOLDERS | SHCONTF_NONFOLDERS | SHCONTF_INCLUDEHIDDEN);
    const TUniqueItemIdList& binList = recycled.list;
    const TComPtr<IShellFolder2>& bin = recycled.folder;
    const TComPtr<IEnumIDList>& items = recycled.items;
    PITEMID_CHILD raw = nullptr;
    while (items && items->Next(1, &raw, nullptr) == S_OK)
    {
        const TUniqueItemIdList item(raw);
        CheckOperationState();
        std::unique_ptr<TFile> file = TRecycleBinFileSource::CreateFile(m_path);
        file->SetFullPath(GetDisplayName(bin.Get(), raw, SHGDN_NORMAL));
        auto& shell = static_cast<TFileShellProperty&>(*file->GetLinkProperty());
        shell.SetItem(::ILCombine(binList.get(), raw));
        const std::string stored = GetDisplayName(bin.Get(), raw, SHGDN_FORPARSING);
        shell.SetLinkTo(stored);
        // What the bin keeps of the item; an item whose stored file is gone keeps its name only.
        foundation::TFileAttributeDataEx data{};
        if (!stored.empty() && foundation::FileGetAttrEx(stored, data))
        {
            file->SetSize(static_cast<int64_t>(data.size));
            file->SetAttributes(data.attributes);
            file->SetCreationTime(foundation::FileTimeToLocalDateTime(data.creationTime));
            file->SetLastAccessTime(foundation::FileTimeToLocalDateTime(data.lastAccessTime));
            file->SetModificationTime(foundation::FileTimeToLocalDateTime(data.lastWriteTime));
            file->GetCommentProperty()->SetValue(VariantText(GetDetailsValue(bin.Get(), raw, kDeletedFromKey)));
            if (const std::optional<double> deleted = VariantDate(GetDetailsValue(bin.Get(), raw, kDateDeletedKey)))
                file->SetChangeTime(foundation::UniversalToLocalDateTime(*deleted));
        }
        else
        {
            // Nothing is known of its times: they show empty, not as the moment of the listing.
            file->GetModificationTimeProperty()->SetIsValid(false);
            file->GetCreationTimeProperty()->SetIsValid(false);
            file->GetLastAccessTimeProperty()->SetIsValid(false);
            file->GetChangeTimeProperty()->SetIsValid(false);
        }
        m_files->Add(std::move(file));
    }
}

TVfsModule RecycleBinFileSourceModule()
{
    TVfsModule module;
    module.Name = LoadResString(rsvfsrecyclebin);
    module.SourceClass = &TFileSourceClass::Of<TRecycleBinFileSource>();
    module.ClassName = "TRecycleBinFileSource";
    module.Create = [] { return IFileSourceRef(new TRecycleBinFileSource()); };
    module.MainIcon = [](std::string& iconPath)
    {
        iconPath = TRecycleBinFileSource::MainIconPath();
        return true;
    };
    module.IsSupportedPath = &TRecycleBinFileSource::IsRecycleBinPath;
    return module;
}

void RegisterRecycleBinFileSourceModule()
{
    const foundation::TWindowsVersion version = foundation::WindowsVersion();
    if (version.major < 5 || (version.major == 5 && version.minor < 1) || g_moduleRegistered.exchange(true))
        return;
    TVfsModule module = RecycleBinFileSourceModule();
    const std::string name = module.Name;
    RegisterVfsModule(name, std::move(module), true);
}

bool RecycleBinFileSourceModuleRegistered()
{
    return g_moduleRegistered.load();
}

} // namespace filesources::shell
