#include "filesources/plugins/WfxModule.h"

#include "config/Crc32.h"
#include "filesources/File.h"
#include "filesources/FileProperty.h"
#include "filesources/plugins/PluginListUtil.h"
#include "foundation/DateTimeUtils.h"
#include "foundation/EncodingConversion.h"
#include "foundation/ResourceStrings.h"
#include "foundation/XmlConfig.h"
#include "platform/rtl/AsciiCase.h"
#include "platform/rtl/Convert.h"
#include "platform/rtl/Format.h"
#include "platform/rtl/StringList.h"
#include "platform/rtl/Utf8.h"
#include "platform/xml/XmlDom.h"

#include <algorithm>

namespace filesources
{

namespace
{

using foundation::ResourceString;

const ResourceString rsMsgErrERead{"ulng.rsmsgerreread", "Error reading from file"};
const ResourceString rsMsgErrEWrite{"ulng.rsmsgerrewrite", "Error writing to file"};
const ResourceString rsMsgErrEAborted{"ulng.rsmsgerreaborted", "Function aborted by user"};
const ResourceString rsMsgErrNotSupported{"ulng.rsmsgerrnotsupported", "Function not supported!"};
const ResourceString rsMsgWfxEndlessListing{"ulng.rsmsgwfxendlesslisting",
                                            "The file-system plug-in \"%s\" stopped answering: its listing of "
                                            "\"%s\" did not end after %d entries, and is shown only up to there."};
const ResourceString rsColName{"ulng.rscolname", "Name"};
const ResourceString rsColExt{"ulng.rscolext", "Ext"};

constexpr uint32_t kDirectoryAttribute = 0x10;
constexpr uint32_t kReparsePointAttribute = 0x400;
constexpr uint32_t kUnixTypeMask = 0xF000;
constexpr uint32_t kUnixDirectory = 0x4000;
constexpr uint32_t kUnixLink = 0xA000;

template <class Char> std::basic_string_view<Char> FieldText(const Char* field, size_t size)
{
    return {field, static_cast<size_t>(std::find(field, field + size, Char{}) - field)};
}

bool SameTime(const wfx::TFileTime& a, const wfx::TFileTime& b) noexcept
{
    return a.low == b.low && a.high == b.high;
}

// The local clock's rules are asked once for the times of an entry that are equal, as they mostly are.
template <class FindData> void ReadCommonFields(const FindData& findData, TWfxFindData& data)
{
    data.FileAttributes = findData.fileAttributes;
    data.LastWriteTime = WfxFileTimeToDateTime(findData.lastWriteTime);
    data.CreationTime = SameTime(findData.creationTime, findData.lastWriteTime)
                            ? data.LastWriteTime
                            : WfxFileTimeToDateTime(findData.creationTime);
    data.LastAccessTime = SameTime(findData.lastAccessTime, findData.lastWriteTime)
                              ? data.LastWriteTime
                              : WfxFileTimeToDateTime(findData.lastAccessTime);
    data.FileSize = static_cast<int64_t>((uint64_t{findData.fileSizeHigh} << 32) | findData.fileSizeLow);
    data.Reserved0 = findData.reserved0;
    data.Reserved1 = findData.reserved1;
}

} // namespace

std::string WfxEndlessListingText(std::string_view libraryFileName, std::string_view path)
{
    const size_t slash = libraryFileName.find_last_of("\\/");
    const std::string_view name = slash == std::string_view::npos ? libraryFileName : libraryFileName.substr(slash + 1);
    return rtl::Format(rsMsgWfxEndlessListing.Text(), {std::string(name), std::string(path), kWfxMaxListEntries});
}

std::string WfxErrorText(int32_t code)
{
    switch (code)
    {
    case wfx::kFileNotFound:
        return "File not found!";
    case wfx::kFileReadError:
        return rsMsgErrERead.Str();
    case wfx::kFileWriteError:
        return rsMsgErrEWrite.Str();
    case wfx::kFileUserAbort:
        return rsMsgErrEAborted.Str();
    case wfx::kFileNotSupported:
    case kWfxNotSupported:
        return rsMsgErrNotSupported.Str();
    case kWfxError:
        return "Unknown error!";
    default:
        return {};
    }
}

rtl::TDateTime WfxFileTimeToDateTime(const wfx::TFileTime& time)
{
    if ((time.low == 0 && time.high == 0) || (time.low == wfx::kNoTimeLow && time.high == wfx::kNoTimeHigh))
        return kWfxNoTime;
    return foundation::FileTimeToLocalDateTime((uint64_t{time.high} << 32) | time.low);
}

void WfxFindDataFromWide(const wfx::TFindDataW& findData, TWfxFindData& data)
{
    ReadCommonFields(findData, data);
    rtl::AssignUtf16ToUtf8(data.FileName, FieldText(findData.fileName, 259));
    rtl::AssignUtf16ToUtf8(data.AlternateFileName, FieldText(findData.alternateFileName, 13));
}

void WfxFindDataFromAnsi(const wfx::TFindDataA& findData, TWfxFindData& data)
{
    ReadCommonFields(findData, data);
    data.FileName = foundation::AnsiToUtf8(FieldText(findData.fileName, 259));
    data.AlternateFileName = foundation::AnsiToUtf8(FieldText(findData.alternateFileName, 13));
}

TWfxFindData WfxFindDataFromWide(const wfx::TFindDataW& findData)
{
    TWfxFindData data;
    WfxFindDataFromWide(findData, data);
    return data;
}

TWfxFindData WfxFindDataFromAnsi(const wfx::TFindDataA& findData)
{
    TWfxFindData data;
    WfxFindDataFromAnsi(findData, data);
    return data;
}

std::unique_ptr<TFile> CreateFileFromWfxFindData(std::string_view path, const TWfxFindData& findData)
{
    auto file = std::make_unique<TFile>(path);
    auto& link = file->EmplaceProperty<TFileLinkProperty>(fpLink);
    const bool directory = (findData.FileAttributes & kDirectoryAttribute) != 0;
    if (findData.FileAttributes & wfx::kUnixModeAttribute)
    {
        uint32_t mode = findData.Reserved0;
        const bool linkToDirectory =
            (directory || (findData.FileAttributes & kReparsePointAttribute)) && (mode & kUnixTypeMask) == kUnixLink;
        link.SetIsLinkToDirectory(linkToDirectory);
        // The type bits become a directory's: added to a regular file's they would make a socket,
        // and the folder could not be entered.
        if (directory && (mode & kUnixTypeMask) != kUnixDirectory && !linkToDirectory)
            mode = (mode & ~kUnixTypeMask) | kUnixDirectory;
        file->EmplaceProperty<TUnixFileAttributesProperty>(fpAttributes, mode);
    }
    else
    {
        link.SetIsLinkToDirectory(directory && (findData.FileAttributes & kReparsePointAttribute));
        file->EmplaceProperty<TNtfsFileAttributesProperty>(fpAttributes, findData.FileAttributes);
    }
    file->EmplaceProperty<TFileSizeProperty>(fpSize, findData.FileSize).SetIsValid(findData.FileSize >= 0);
    file->EmplaceProperty<TFileModificationDateTimeProperty>(fpModificationTime, findData.LastWriteTime);
    file->EmplaceProperty<TFileLastAccessDateTimeProperty>(fpLastAccessTime, findData.LastAccessTime);
    file->EmplaceProperty<TFileCreationDateTimeProperty>(fpCreationTime, findData.CreationTime);
    file->SetName(findData.FileName);
    return file;
}

std::string SanitizeRootName(std::string_view text)
{
    std::string name(text);
    std::replace_if(
        name.begin(), name.end(), [](char c) { return c == '\\' || c == '/' || c == ':'; }, '_');
    return name;
}

std::vector<std::string> ParseViewList(std::string_view text)
{
    std::vector<std::string> items;
    std::string item;
    size_t i = 0;
    // The last character is looked at only after the walk.
    while (i + 1 < text.size())
    {
        if (text[i] == '\\' && text[i + 1] == 'n')
        {
            items.push_back(std::move(item));
            item.clear();
            i += 2;
        }
        else if (text[i] == '\\' && text[i + 1] == '\\')
        {
            item += '\\';
            i += 2;
        }
        else
            item += text[i++];
    }
    if (!item.empty())
    {
        if (i < text.size())
            item += text[i];
        items.push_back(std::move(item));
    }
    return items;
}

std::string ConvertViewColumn(std::string_view text)
{
    if (text.size() <= 2)
        return {};
    if (text.substr(0, 2) != "[=")
        return std::string(text);
    if (text.back() != ']')
        return {};
    const std::string_view inner = text.substr(1, text.size() - 2);
    std::vector<std::string> parts;
    size_t start = 0;
    for (;;)
    {
        const size_t dot = inner.find('.', start);
        parts.emplace_back(inner.substr(start, dot == std::string_view::npos ? std::string_view::npos : dot - start));
        if (dot == std::string_view::npos)
            break;
        start = dot + 1;
    }
    if (parts.size() < 2)
        return {};
    const std::string source = rtl::AsciiLowerCase(parts[0]);
    std::string prefix;
    if (source == "=<fs>")
        prefix = "Plugin(FS)";
    else if (source == "=tc")
    {
        prefix = "RV()";
        const std::string field = rtl::AsciiLowerCase(parts[1]);
        if (field == "writedate")
            parts[1] = "GETFILETIME";
        else if (field == "attributestr")
            parts[1] = "GETFILEATTR";
        else if (field == "writetime")
        {
            parts[1] = "GETFILETIME";
            if (parts.size() == 2)
                parts.emplace_back("hh:nn:ss");
        }
        else if (field == "size")
        {
            parts[1] = "GETFILESIZE";
            if (parts.size() == 3)
            {
                const std::string unit = rtl::AsciiLowerCase(parts[2]);
                parts[2] = unit == "bytes"    ? "BYTE"
                           : unit == "kbytes" ? "KILO"
                           : unit == "mbytes" ? "MEGA"
                           : unit == "gbytes" ? "GIGA"
                                              : "FLOAT";
            }
        }
    }
    if (parts.size() == 2)
        return "[" + prefix + "." + parts[1] + "{}]";
    return "[" + prefix + "." + parts[1] + "{" + parts[2] + "}]";
}

TFileSourceFields BuildWfxDefaultView(std::string_view contents, std::string_view headers, std::string_view widths)
{
    const std::vector<std::string> headerList = ParseViewList(headers);
    const std::vector<std::string> contentList = ParseViewList(contents);
    std::vector<std::string> widthList;
    for (size_t start = 0;;)
    {
        const size_t comma = widths.find(',', start);
        widthList.emplace_back(widths.substr(start, comma == std::string_view::npos ? comma : comma - start));
        if (comma == std::string_view::npos)
            break;
        start = comma + 1;
    }
    TFileSourceFields fields(widthList.size());
    for (size_t i = 0; i < fields.size(); ++i)
    {
        TFileSourceField& field = fields[i];
        if (i == 0)
        {
            field.Header = rsColName.Str();
            field.Content = "[RV().GETFILENAMENOEXT{}]";
        }
        else if (i == 1)
        {
            field.Header = rsColExt.Str();
            field.Content = "[RV().GETFILEEXT{}]";
        }
        else
        {
            // A shorter list leaves the column without header or function.
            if (i - 2 < headerList.size())
                field.Header = headerList[i - 2];
            if (i - 2 < contentList.size())
                field.Content = ConvertViewColumn(contentList[i - 2]);
        }
        // A width that is no number is 0.
        int32_t width = 0;
        if (!rtl::TryStrToInt(widthList[i], width))
            width = 0;
        field.Align = width < 0 ? taRightJustify : taLeftJustify;
        field.Width = width < 0 ? (width == INT32_MIN ? INT32_MAX : -width) : width;
    }
    return fields;
}

TWFXModuleList::TWFXModuleList() = default;
TWFXModuleList::~TWFXModuleList() = default;

void TWFXModuleList::Assign(const TWFXModuleList& other)
{
    if (&other != this)
        m_entries = other.m_entries;
}

void TWFXModuleList::Delete(int32_t index)
{
    (void)Entry(index);
    m_entries.erase(m_entries.begin() + index);
}

void TWFXModuleList::Move(int32_t from, int32_t to)
{
    MoveListEntry(m_entries, from, to);
}

int32_t TWFXModuleList::Add(const std::string& name, const std::string& libraryPath)
{
    m_entries.push_back({name, libraryPath, true});
    return Count() - 1;
}

int32_t TWFXModuleList::FindFirstEnabledByName(std::string_view name) const
{
    for (int32_t i = 0; i < Count(); ++i)
        if (m_entries[static_cast<size_t>(i)].enabled &&
            rtl::CompareText(m_entries[static_cast<size_t>(i)].name, name) == 0)
            return i;
    return -1;
}

void TWFXModuleList::Load(const foundation::TXmlConfig& config, const xml::Element* node)
{
    Clear();
    const xml::Element* list = config.LocateNode(node, "WfxPlugins", false);
    if (list == nullptr)
        return;
    for (const xml::Node* child = list->FirstChild(); child != nullptr; child = child->NextSibling())
    {
        const xml::Element* element = child->AsElement();
        if (element == nullptr || element->Name() != "WfxPlugin")
            continue;
        std::string name;
        std::string path;
        if (!config.TryReadString(element, "Name", name) || !config.TryReadString(element, "Path", path))
            continue;
        const int32_t index = Add(SanitizeRootName(name), path);
        SetEnabled(index, config.ReadAttrBool(element, "Enabled", true));
    }
}

void TWFXModuleList::Save(foundation::TXmlConfig& config, xml::Element* node) const
{
    xml::Element* list = config.LocateNode(node, "WfxPlugins", true);
    config.EmptyNode(list);
    for (const TEntry& entry : m_entries)
    {
        xml::Element* element = config.AppendNode(list, "WfxPlugin");
        config.WriteAttrBool(element, "Enabled", entry.enabled);
        config.AppendValue(element, "Name", entry.name);
        config.AppendValue(element, "Path", entry.path);
    }
}

uint32_t TWFXModuleList::ComputeSignature(uint32_t seed) const
{
    uint32_t signature = seed;
    for (const TEntry& entry : m_entries)
    {
        signature = config::BooleanSignature(signature, entry.enabled);
        signature = config::StringSignature(signature, entry.name);
        signature = config::StringSignature(signature, entry.path);
    }
    return signature;
}

TWFXModule* TWFXModuleList::LoadModule(const std::string& libraryPath)
{
    {
        const std::lock_guard lock(m_modulesLock);
        const auto found = m_modules.find(libraryPath);
        if (found != m_modules.end())
            return found->second.get();
    }
    std::unique_ptr<TWFXModule, ModuleDeleter> module = NewLoadedModule(libraryPath);
    if (!module)
        return nullptr;
    const std::lock_guard lock(m_modulesLock);
    // Another thread may have loaded the same path meanwhile: the first one stays.
    const auto placed = m_modules.emplace(libraryPath, std::move(module));
    return placed.first->second.get();
}

TWFXModuleList& ConfiguredFileSystemPlugins()
{
    static TWFXModuleList s_list;
    return s_list;
}

} // namespace filesources
