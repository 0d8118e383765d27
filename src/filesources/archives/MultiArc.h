// The command-line archivers the user describes in "multiarc.ini": which program lists, extracts,
// tests, deletes and adds, how an archive is known by extension and by signature bytes, and how its
// listing reads. The program knows nothing about these archivers beyond what this file says.
#pragma once

#include "foundation/Masks.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace rtl
{
class TMemIniFile;
}

namespace filesources
{

constexpr int kMaxSignatureSize = 1024;
// "IDSeekRange" holds this when the file gives no number.
constexpr int32_t kSignatureSeekRangeUnset = 0x100000;

struct TSignature
{
    uint8_t signature[kMaxSignatureSize] = {};
    int32_t size = 0;
};

struct TSignaturePosition
{
    int32_t value = 0;
    // False: `value` bytes back from the end of the file.
    bool fromBeginning = true;
};

// FormMode bits: how listed names and attributes read.
constexpr uint32_t kFormModeUnixPath = 1;
constexpr uint32_t kFormModeWindowsPath = 2;
constexpr uint32_t kFormModeUnixAttributes = 4;
constexpr uint32_t kFormModeWindowsAttributes = 8;
// Flags bits.
// Not listed: one entry named after the archive without its extension.
constexpr uint32_t kArchiverFlagHideArchive = 1;
// Looked up by content only, unless a caller asks for such archivers too.
constexpr uint32_t kArchiverFlagAsNormalFiles = 2;

// What CheckSignature reads: the bytes of one archive file.
class TSignatureReader
{
public:
    virtual ~TSignatureReader() = default;
    virtual int64_t Size() = 0;
    // The bytes read at `offset`, fewer at the end; 0 when the offset can't be reached.
    virtual size_t ReadAt(int64_t offset, uint8_t* buffer, size_t count) = 0;
};

// Nothing when the file doesn't open for reading (others may go on reading and writing it).
std::unique_ptr<TSignatureReader> OpenSignatureReader(const std::string& fileName);

class TMultiArcItem
{
public:
    TMultiArcItem();
    TMultiArcItem(const TMultiArcItem&) = delete;
    TMultiArcItem& operator=(const TMultiArcItem&) = delete;

    std::unique_ptr<TMultiArcItem> Clone() const;

    const std::string& Extension() const noexcept { return m_extension; }
    void SetExtension(const std::string& value);
    const std::string& ID() const noexcept { return m_id; }
    void SetID(const std::string& value);
    const std::string& IDPos() const noexcept { return m_idPos; }
    void SetIDPos(const std::string& value);
    int32_t IDSeekRange() const noexcept { return m_idSeekRange; }
    void SetIDSeekRange(std::string_view value);
    // Empty when unset, else the decimal number.
    std::string IDSeekRangeText() const;

    bool SeekID() const noexcept { return m_seekId; }
    const std::vector<TSignature>& Signatures() const noexcept { return m_signatures; }
    const std::vector<TSignaturePosition>& SignaturePositions() const noexcept { return m_signaturePositions; }
    const foundation::TMaskList* ExtensionMasks() const noexcept { return m_extensionMasks.get(); }

    bool MatchesFileName(std::string_view fileName) const;
    bool CheckSignature(const std::string& fileName) const;
    bool CheckSignature(TSignatureReader& reader) const;

    std::string Packer;
    std::string Archiver;
    std::string FallBackArchivers;
    std::string Description;
    std::string Start;
    std::string End;
    std::vector<std::string> Format;
    std::string List;
    std::string Extract;
    std::string ExtractWithoutPath;
    std::string Test;
    std::string Delete;
    std::string Add;
    std::string AddSelfExtract;
    std::string PasswordQuery;
    std::string SizeStripChars;
    uint32_t FormMode = 0;
    uint32_t Flags = 0;
    std::vector<std::string> IgnoreString;
    std::vector<std::string> AskHistory;
    bool Enabled = false;
    bool Output = false;
    bool Debug = false;

private:
    std::string m_extension;
    std::unique_ptr<foundation::TMaskList> m_extensionMasks;
    bool m_seekId = false;
    std::string m_id;
    std::string m_idPos;
    int32_t m_idSeekRange = kSignatureSeekRangeUnset;
    std::vector<TSignature> m_signatures;
    std::vector<TSignaturePosition> m_signaturePositions;
};

// Where AutoConfigure looks for programs. Unset members take the system's.
struct TArchiverLookup
{
    std::function<bool(const std::string& path)> fileExists;
    // %-variables and environment variables expanded.
    std::function<std::string(const std::string& text)> expand;
    // The "PATH" environment variable.
    std::function<std::string()> searchPath;
};

class TMultiArcList
{
public:
    TMultiArcList() = default;
    TMultiArcList(const TMultiArcList&) = delete;
    TMultiArcList& operator=(const TMultiArcList&) = delete;

    int GetCount() const noexcept { return static_cast<int>(m_items.size()); }
    TMultiArcItem* GetItem(int index) const { return m_items.at(static_cast<size_t>(index)).item.get(); }
    const std::string& GetName(int index) const { return m_items.at(static_cast<size_t>(index)).name; }
    void SetName(int index, std::string name) { m_items.at(static_cast<size_t>(index)).name = std::move(name); }

    int Add(std::string name, std::unique_ptr<TMultiArcItem> item);
    void Insert(int index, std::string name, std::unique_ptr<TMultiArcItem> item);
    void Delete(int index);
    void Clear();

    std::unique_ptr<TMultiArcList> Clone() const;

    // Reads the file (missing: an empty list); a file never configured before is auto-configured and
    // saved back. Raises the file's write errors.
    void LoadFromFile(const std::string& fileName, const TArchiverLookup& lookup = {});
    // The file written anew: earlier contents and comments are not kept.
    void SaveToFile(const std::string& fileName) const;
    // The same over an INI file in memory; LoadFromIni answers whether the file asks to be configured.
    bool LoadFromIni(const rtl::TMemIniFile& ini);
    void SaveToIni(rtl::TMemIniFile& ini) const;

    void AutoConfigure(const TArchiverLookup& lookup = {});
    uint32_t ComputeSignature(uint32_t seed) const;

private:
    struct Entry
    {
        std::string name;
        std::unique_ptr<TMultiArcItem> item;
    };
    std::vector<Entry> m_items;
};

// Lives from the settings load until shutdown.
extern TMultiArcList ConfiguredArchivers;

namespace detail
{
// The system's side of the archiver look-up: Windows's file system and environment, or the native
// build's.
bool ArchiverFileExists(const std::string& path);
std::string ArchiverSearchPath();
char ArchiverSearchPathSeparator();
} // namespace detail

// A program by name: a name with a folder part must exist; a bare name is looked for in the folders of
// `searchPath`, never in the current folder. A name without an extension is also tried with ".exe".
// The full path found, or empty.
std::string FindArchiverExecutable(const std::string& name, const TArchiverLookup& lookup = {});

} // namespace filesources
