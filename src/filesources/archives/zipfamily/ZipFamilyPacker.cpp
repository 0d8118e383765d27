// Our ZIP-family packer library: lists, tests and extracts zip, tar and compressed tar archives and
// single compressed files; packs new ones of each kind it can compress (gzip, bzip2, xz, lzma, zstd),
// updates zips, deletes entries from zips and tars, and gzips what the host streams to it from memory. Built against
// our own interface header alone. Its switches come from the settings file the host hands it, section [ZipFamily]:
// "BackgroundFlags" (default 7) and "Refuse", a comma-separated list of formats (zip, tar, gz, tgz)
// that it then declines to open.
#include "filesources/archives/zipfamily/ArchiveEdit.h"
#include "filesources/archives/zipfamily/Codecs.h"
#include "filesources/archives/zipfamily/Compressors.h"
#include "filesources/archives/zipfamily/Gzip.h"
#include "filesources/archives/zipfamily/Tar.h"
#include "filesources/archives/zipfamily/Zip.h"
#include "filesources/archives/zipfamily/ZipCryptoKit.h"
#include "filesources/plugins/ExtensionApi.h"
#include "filesources/plugins/WcxApi.h"

#include <windows.h>

#include <algorithm>
#include <atomic>
#include <cctype>
#include <cstring>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <vector>

namespace
{

namespace wcx = filesources::wcx;
using namespace zipfamily;

// The outer layer of an archive. None stands for a format not recognised, which Open refuses and
// Pack answers with kNotSupported.
enum class Container
{
    None,
    Zip,
    Tar,
    Single, // one compressed file
};

// Container and codec are independent: a ".tgz" is Tar with Gzip, a plain ".tar" is Tar with
// Codec::None, and a ".gz" is Single with Gzip.
struct Format
{
    Container container = Container::None;
    Codec codec = Codec::None;
    const char* word = ""; // as the settings file names it
};

// Longer endings first, so ".tar.gz" wins over ".gz".
const struct
{
    const wchar_t* ending;
    Format format;
} kFormats[] = {
    {L".zip", {Container::Zip, Codec::None, "zip"}},      {L".jar", {Container::Zip, Codec::None, "zip"}},
    {L".zipx", {Container::Zip, Codec::None, "zip"}},     {L".tar.gz", {Container::Tar, Codec::Gzip, "tgz"}},
    {L".tgz", {Container::Tar, Codec::Gzip, "tgz"}},      {L".tar.bz2", {Container::Tar, Codec::Bzip2, "tbz"}},
    {L".tbz", {Container::Tar, Codec::Bzip2, "tbz"}},     {L".tbz2", {Container::Tar, Codec::Bzip2, "tbz"}},
    {L".tar.xz", {Container::Tar, Codec::Xz, "txz"}},     {L".txz", {Container::Tar, Codec::Xz, "txz"}},
    {L".tar.lzma", {Container::Tar, Codec::Lzma, "tlz"}}, {L".tlz", {Container::Tar, Codec::Lzma, "tlz"}},
    {L".tar.zst", {Container::Tar, Codec::Zstd, "tzst"}}, {L".tzst", {Container::Tar, Codec::Zstd, "tzst"}},
    {L".tar", {Container::Tar, Codec::None, "tar"}},      {L".gz", {Container::Single, Codec::Gzip, "gz"}},
    {L".bz2", {Container::Single, Codec::Bzip2, "bz2"}},  {L".xz", {Container::Single, Codec::Xz, "xz"}},
    {L".lzma", {Container::Single, Codec::Lzma, "lzma"}}, {L".zst", {Container::Single, Codec::Zstd, "zst"}},
};

// Guards s_iniName alone: PackSetDefaultParams writes it, and Refused copies it out under the lock
// so that the settings file is read without holding it.
std::mutex s_settingsLock;
std::string s_iniName;
std::atomic<int32_t> s_backgroundFlags{wcx::kBackgroundUnpack | wcx::kBackgroundPack | wcx::kBackgroundMemPack};
// One callback for the whole library, not one per archive: SetProcessDataProcW ignores its handle.
// While it is null, TProgressSink reports nothing and nothing can be aborted.
wcx::TProcessDataProcW s_processData = nullptr;
// Passwords: the host's store through its callback, else the user through the host's input box.
constexpr int32_t kCryptLoadPassword = 2;
constexpr int32_t kCryptFlagMasterKey = 1;
// These are set by PkSetCryptCallbackW and ExtensionInitialize and read while archives are worked
// on. A reader copies the pointer into a local first, so that the null test and the call see the
// same value.
std::atomic<wcx::TPkCryptProcW> s_cryptProc{nullptr};
std::atomic<int32_t> s_cryptNumber{0};
std::atomic<filesources::TPluginInputBoxFunc> s_inputBox{nullptr};
std::atomic<filesources::TPluginMessageBoxFunc> s_messageBox{nullptr};

// UTF-8 to UTF-16. The length is passed explicitly, so the result has no terminator to cut off;
// empty text returns early because the conversion call fails for a length of zero.
std::wstring Wide(const std::string& text)
{
    if (text.empty())
        return {};
    const int length = ::MultiByteToWideChar(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), nullptr, 0);
    std::wstring wide(static_cast<size_t>(length), L'\0');
    ::MultiByteToWideChar(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), wide.data(), length);
    return wide;
}

// UTF-16 to UTF-8; null gives an empty string. The length -1 makes the call count the terminator
// as well: "ab" yields 3, and the resize below brings the string back to 2.
std::string Utf8(const wchar_t* text)
{
    if (text == nullptr || *text == 0)
        return {};
    const int length = ::WideCharToMultiByte(CP_UTF8, 0, text, -1, nullptr, 0, nullptr, nullptr);
    std::string narrow(static_cast<size_t>(length), '\0');
    ::WideCharToMultiByte(CP_UTF8, 0, text, -1, narrow.data(), length, nullptr, nullptr);
    narrow.resize(static_cast<size_t>(length - 1));
    return narrow;
}

// Both character types are 16 bits wide on Windows, so the host's text is read in place. Nothing
// is copied: the result lives only as long as the argument.
const wchar_t* W(const char16_t* text)
{
    return reinterpret_cast<const wchar_t*>(text);
}

std::wstring Lower(std::wstring text)
{
    for (wchar_t& c : text)
        c = static_cast<wchar_t>(::towlower(c));
    return text;
}

bool EndsWith(const std::wstring& text, const std::wstring& end)
{
    return text.size() >= end.size() && text.compare(text.size() - end.size(), end.size(), end) == 0;
}

// The first ending that fits wins, so the order of kFormats decides: "a.tar.gz" meets ".tar.gz"
// before ".gz". The name is lowered first because the endings in the table are in lower case.
Format FormatOfName(const std::wstring& fileName)
{
    const std::wstring name = Lower(fileName);
    for (const auto& known : kFormats)
        if (EndsWith(name, known.ending))
            return known.format;
    return {};
}

// Tells whether the settings list the format under "Refuse". The value is read from the file on
// each call, so a changed setting takes effect with the next archive opened. Without a settings
// file nothing is refused.
bool Refused(Format format)
{
    std::string ini;
    {
        std::lock_guard lock(s_settingsLock);
        ini = s_iniName;
    }
    if (ini.empty())
        return false;
    char value[256] = {};
    ::GetPrivateProfileStringA("ZipFamily", "Refuse", "", value, sizeof value, ini.c_str());
    // Commas around both the list and the word make only whole words match: "tgz, zip" becomes
    // ",tgz,zip," and ",gz," is not found in it. The comparison is case-sensitive, and the words
    // are those in kFormats.
    std::string list = std::string(",") + value + ",";
    list.erase(std::remove(list.begin(), list.end(), ' '), list.end());
    return list.find(std::string(",") + format.word + ",") != std::string::npos;
}

// The methods of "zipx" archives that our decompressors share.
TZipMethodDecoder ZipxDecoder()
{
    // The numbers are the method codes of the ZIP format. Others give null, as there is no decoder
    // for them here. The lambda captures nothing, so it can be kept for as long as the extractor
    // lives.
    return [](uint16_t method, TInputStream& packed) -> std::unique_ptr<TInputStream>
    {
        switch (method)
        {
        case 12:
            return OpenDecompressor(Codec::Bzip2, packed);
        case 93:
            return OpenDecompressor(Codec::Zstd, packed);
        case 95:
            return OpenDecompressor(Codec::Xz, packed);
        default:
            return nullptr;
        }
    };
}

// One open file seen in two ways: ReadAt for formats that jump about, Read for those that stream.
// Both move the same file position, so whoever streams after a ReadAt has to call Rewind first.
class TFileReader
    : public TByteSource
    , public TInputStream
{
public:
    explicit TFileReader(const std::wstring& name)
    {
        // Others may read and write the file meanwhile, but not delete or replace it: a reader on
        // the old archive must be gone before the new one is moved over it.
        m_file = ::CreateFileW(name.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING,
                               FILE_FLAG_SEQUENTIAL_SCAN, nullptr);
        // A constructor that throws runs no destructor, so CloseHandle there meets only a handle
        // that was opened.
        if (m_file == INVALID_HANDLE_VALUE)
            throw EArchiveError(wcx::kEOpen, "Cannot open the archive");
        LARGE_INTEGER size{};
        ::GetFileSizeEx(m_file, &size);
        m_size = static_cast<uint64_t>(size.QuadPart);
    }
    ~TFileReader() override { ::CloseHandle(m_file); }
    uint64_t Size() const override { return m_size; }
    void ReadAt(uint64_t offset, void* buffer, size_t count) override
    {
        // Written as a subtraction so that a huge offset from a damaged archive cannot wrap the
        // sum: the first test ensures that m_size - offset does not go below zero.
        if (offset > m_size || count > m_size - offset)
            throw EArchiveError(kErrRead, "The archive ends early");
        // Reads that follow one another need no seek; m_position mirrors the position that ReadAll
        // left behind.
        if (offset != m_position)
        {
            LARGE_INTEGER to{};
            to.QuadPart = static_cast<LONGLONG>(offset);
            ::SetFilePointerEx(m_file, to, nullptr, FILE_BEGIN);
            m_position = offset;
        }
        if (ReadAll(buffer, count) != count)
            throw EArchiveError(kErrRead, "Error reading from the archive");
    }
    size_t Read(void* buffer, size_t count) override { return ReadAll(buffer, count); }
    // Streams read from the start again.
    void Rewind()
    {
        LARGE_INTEGER start{};
        ::SetFilePointerEx(m_file, start, nullptr, FILE_BEGIN);
        m_position = 0;
    }

private:
    // Fills the buffer unless the file ends first: a short count means the end, not an error. Read
    // passes that on to its caller, while ReadAt takes it for a failure because it has checked the
    // range before.
    size_t ReadAll(void* buffer, size_t count)
    {
        size_t done = 0;
        while (done < count)
        {
            DWORD got = 0;
            // ReadFile takes a 32-bit count, so larger requests go in pieces of at most 1 GiB.
            const auto chunk = static_cast<DWORD>(std::min<size_t>(count - done, 1 << 30));
            if (!::ReadFile(m_file, static_cast<char*>(buffer) + done, chunk, &got, nullptr))
                throw EArchiveError(kErrRead, "Error reading from the archive");
            if (got == 0)
                break;
            done += got;
        }
        m_position += done;
        return done;
    }

    HANDLE m_file;
    uint64_t m_size = 0;
    uint64_t m_position = 0;
};

// A file that exists only once Keep has been called. If an exception or an early return destroys
// the writer before that, the half-written file goes with it, so callers need no cleanup of their
// own.
class TFileWriter : public TSink
{
public:
    enum class Mode
    {
        Replace,
        New, // fails where a file is
    };
    explicit TFileWriter(const std::wstring& name, Mode mode = Mode::Replace)
        : m_name(name)
    {
        m_file = ::CreateFileW(name.c_str(), GENERIC_WRITE, 0, nullptr, mode == Mode::New ? CREATE_NEW : CREATE_ALWAYS,
                               FILE_ATTRIBUTE_NORMAL, nullptr);
        // When creation fails the destructor does not run. In New mode this protects the file that
        // already stands under the name: it is not deleted.
        if (m_file == INVALID_HANDLE_VALUE)
            throw EArchiveError(wcx::kECreate, "Cannot create the file");
    }
    ~TFileWriter() override
    {
        // Closed before it is deleted, as the handle shares the file with nobody, not even for
        // deletion.
        if (m_file != INVALID_HANDLE_VALUE)
            ::CloseHandle(m_file);
        if (!m_kept)
            ::DeleteFileW(m_name.c_str());
    }
    void Write(const void* data, size_t count) override
    {
        while (count > 0)
        {
            DWORD done = 0;
            const auto chunk = static_cast<DWORD>(std::min<size_t>(count, 1 << 30));
            // Zero bytes written counts as a failure too; otherwise the loop would go round for
            // ever without moving on.
            if (!::WriteFile(m_file, data, chunk, &done, nullptr) || done == 0)
                throw EArchiveError(kErrWrite, "Error writing to the file");
            data = static_cast<const char*>(data) + done;
            count -= done;
        }
    }
    // Closes the file and keeps it; a writer that is not kept deletes what it wrote.
    void Keep(uint64_t fileTime)
    {
        // The time is set while the handle is still open, and after the last write, which would
        // change it again. Zero means no time is known and leaves the one the system gave.
        if (fileTime != 0)
        {
            FILETIME time{static_cast<DWORD>(fileTime), static_cast<DWORD>(fileTime >> 32)};
            ::SetFileTime(m_file, nullptr, nullptr, &time);
        }
        if (!::CloseHandle(m_file))
            throw EArchiveError(wcx::kEClose, "Error closing the file");
        m_file = INVALID_HANDLE_VALUE;
        // Reached only when the close succeeded, since a failed close can mean that data did not
        // arrive: then the file is still deleted.
        m_kept = true;
    }

private:
    std::wstring m_name;
    HANDLE m_file;
    bool m_kept = false;
};

// Reports the bytes as they go and stops when the host says so.
class TProgressSink : public TSink
{
public:
    // `utf8Name`, when given, names the progress instead of `name`, converted only when reported.
    TProgressSink(TSink* target, const std::wstring& name, const std::string* utf8Name = nullptr)
        : m_target(target)
        , m_name(name)
        , m_utf8Name(utf8Name)
    {
    }
    void Write(const void* data, size_t count) override
    {
        // The data is written before the host is asked. When the host then answers 0, the
        // exception unwinds to the writer, which deletes the partial file.
        if (m_target != nullptr)
            m_target->Write(data, count);
        if (const wcx::TProcessDataProcW progress = s_processData)
        {
            if (m_utf8Name != nullptr)
            {
                // Converted at the first report and then kept; clearing the pointer stops it from
                // being done again for each block. The text must outlive the sink up to that
                // moment.
                m_name = Wide(*m_utf8Name);
                m_utf8Name = nullptr;
            }
            if (progress(reinterpret_cast<char16_t*>(m_name.data()), static_cast<int32_t>(count)) == 0)
                throw EArchiveError(wcx::kEAborted, "Aborted");
        }
    }

private:
    TSink* m_target;
    std::wstring m_name;
    const std::string* m_utf8Name;
};

// The high word holds the DOS date and the low word the time, both local; the result is UTC in
// 100-nanosecond units. A value that is no valid date gives 0, which Keep reads as no time to set.
uint64_t DosTimeToFileTime(uint32_t dosTime)
{
    FILETIME local{};
    FILETIME utc{};
    if (!::DosDateTimeToFileTime(static_cast<WORD>(dosTime >> 16), static_cast<WORD>(dosTime), &local) ||
        !::LocalFileTimeToFileTime(&local, &utc))
        return 0;
    return (static_cast<uint64_t>(utc.dwHighDateTime) << 32) | utc.dwLowDateTime;
}

// The password for the entries of `archiveName`: first the one the host's store keeps for it, then
// the user's answer; none when the user cancels or the host offers neither.
TZipPasswordSource PasswordSource(const std::wstring& archiveName)
{
    // Shared through a pointer, so copies of the returned function agree on whether the store has
    // been asked. The store gets one chance per archive: if its password does not fit, the next
    // call goes to the user.
    auto triedStore = std::make_shared<bool>(false);
    return [archiveName, triedStore](const TEntry& entry, bool wrong, std::string& password)
    {
        if (!*triedStore)
        {
            *triedStore = true;
            if (const wcx::TPkCryptProcW crypt = s_cryptProc)
            {
                // The callback takes a writable pointer, so it gets a copy of the name, not the
                // captured string.
                std::wstring name = archiveName;
                char16_t buffer[256] = {};
                if (crypt(s_cryptNumber, kCryptLoadPassword, reinterpret_cast<char16_t*>(name.data()), buffer,
                          static_cast<int32_t>(std::size(buffer))) == 0 &&
                    buffer[0] != 0)
                {
                    password = Utf8(W(buffer));
                    return true;
                }
            }
        }
        const filesources::TPluginInputBoxFunc ask = s_inputBox;
        if (ask == nullptr)
            return false;
        // Without a separator find_last_of gives npos, and npos + 1 wraps to 0, so the whole name
        // is taken.
        const std::string archive = Utf8(archiveName.substr(archiveName.find_last_of(L"\\/") + 1).c_str());
        const std::string prompt =
            (wrong ? "Wrong password. " : "") + std::string("Password for \"") + entry.name + "\" in " + archive + ":";
        char value[256] = {};
        // An answer of 0 means the user cancelled, and the false returned here says that there is
        // no password.
        if (ask("Password", prompt.c_str(), 1, value, static_cast<int32_t>(sizeof value)) == 0)
            return false;
        password = value;
        return true;
    };
}

// The state behind the handle the host holds between OpenArchiveW and CloseArchive. Zip and single
// files walk `entries` by `next`; tars leave both unused and pull their entries from `tar`.
// `current` is what ReadHeaderExW last returned and what ProcessFileW works on.
struct TArchive
{
    Format format;
    std::wstring fileName;
    std::unique_ptr<TFileReader> file;
    // Zip: the whole directory; a single compressed file: its one entry.
    std::vector<TEntry> entries;
    size_t next = 0;
    std::unique_ptr<TZipExtractor> zip; // its buffers and the password that fitted, for all entries
    // Tar, plain or compressed: the stream, read entry by entry.
    std::unique_ptr<TInputStream> decompressor;
    // Declared after the streams it reads from, and those after the file: members are destroyed in
    // reverse order, so no reader outlives its source.
    std::unique_ptr<TTarReader> tar;
    TEntry current;
    bool hasCurrent = false;
    bool told = false; // the user has seen the packer's reason for an error of this archive
};

// By content where the bytes tell, else by name; a compressed file holds a tar when its name says so.
Format SniffFormat(TFileReader& file, const std::wstring& fileName)
{
    // The first 512 bytes are one tar block, enough for the signature tests below. A smaller file
    // gives as many bytes as it has, and each test checks that count before it looks at the bytes.
    unsigned char head[512] = {};
    const size_t got = static_cast<size_t>(std::min<uint64_t>(file.Size(), sizeof head));
    file.ReadAt(0, head, got);
    const Format byName = FormatOfName(fileName);
    Codec codec = Codec::None;
    // Decides before the name is looked at, so a zip under a foreign name still opens as a zip.
    if (got >= 4 && head[0] == 'P' && head[1] == 'K')
        return {Container::Zip, Codec::None, "zip"};
    // The order runs from strong evidence to weak. The lzma test needs the name's support, because
    // all it can check is a 13-byte header whose first byte is (pb * 5 + lp) * 9 + lc, at most (4
    // * 5 + 4) * 9 + 8 = 224. LooksLikeZip comes last and gets the whole file instead of the head.
    if (LooksLikeGzip(head, got))
        codec = Codec::Gzip;
    else if (got >= 4 && std::memcmp(head, "BZh", 3) == 0)
        codec = Codec::Bzip2;
    else if (got >= 6 && std::memcmp(head,
                                     "\xFD"
                                     "7zXZ\0",
                                     6) == 0)
        codec = Codec::Xz;
    else if (got >= 4 && std::memcmp(head, "\x28\xB5\x2F\xFD", 4) == 0)
        codec = Codec::Zstd;
    else if (LooksLikeTar(head, got))
        return {Container::Tar, Codec::None, "tar"};
    else if (byName.codec == Codec::Lzma && got >= 13 && head[0] < 225)
        return byName; // the old lzma format has no signature
    else if (LooksLikeZip(file))
        return {Container::Zip, Codec::None, "zip"};
    else
        return {};
    // Name and content agree, as for "a.tgz" holding gzip data, so the name's container stands.
    if (byName.codec == codec)
        return byName;
    // Name and content differ in the codec. Gzip data in "a.tar" is found as Tar with Gzip, since
    // the name promises a tar; gzip data in "a.zip" or "a.dat" is found as Single with Gzip.
    for (const auto& known : kFormats) // the content's codec under the container the name gives
        if (known.format.codec == codec &&
            known.format.container == (byName.container == Container::Tar ? Container::Tar : Container::Single))
            return known.format;
    return {};
}

// Opens and identifies the archive and prepares its reader. Everything hangs on the unique_ptr
// until the end, so an exception on the way closes the file; release() then hands the archive to
// the host, and CloseArchive deletes it.
TArchive* Open(const std::wstring& fileName)
{
    auto archive = std::make_unique<TArchive>();
    archive->fileName = fileName;
    archive->file = std::make_unique<TFileReader>(fileName);
    archive->format = SniffFormat(*archive->file, fileName);
    // A refused format raises the same error as an unknown one, so the host cannot tell them
    // apart.
    if (archive->format.container == Container::None || Refused(archive->format))
        throw EArchiveError(kErrUnknownFormat, "Archive format unknown");
    switch (archive->format.container)
    {
    case Container::Zip:
        archive->entries = ReadZipDirectory(*archive->file);
        // LoadedGcrypt may be null here: a zip still opens and lists without the library.
        archive->zip = std::make_unique<TZipExtractor>(ZipxDecoder(), PasswordSource(fileName), LoadedGcrypt());
        break;
    case Container::Tar:
        // SniffFormat has moved the file position, and a tar or its decompressor must start at the
        // first byte.
        archive->file->Rewind();
        if (archive->format.codec == Codec::None)
            archive->tar = std::make_unique<TTarReader>(*archive->file);
        else
        {
            archive->decompressor = OpenDecompressor(archive->format.codec, *archive->file);
            archive->tar = std::make_unique<TTarReader>(*archive->decompressor);
        }
        break;
    case Container::Single:
    {
        // A single compressed file has no directory, so its one entry is made up here from the
        // gzip header where there is one, and from the archive's name and size.
        TEntry entry;
        std::string name;
        if (archive->format.codec == Codec::Gzip)
        {
            unsigned char head[4096] = {};
            const size_t got = static_cast<size_t>(std::min<uint64_t>(archive->file->Size(), sizeof head));
            archive->file->ReadAt(0, head, got);
            const TGzipHeader header = ReadGzipHeader(head, got);
            name = header.name;
            if (header.unixTime != 0)
            {
                entry.fileTime = UnixTimeToFileTime(header.unixTime);
                entry.dosTime = UnixTimeToDosTime(header.unixTime);
            }
            // The trailer holds the size modulo 4 GiB.
            unsigned char trailer[4] = {};
            // Eighteen bytes are the least a gzip file can have: a header of 10 and a trailer of
            // 8, whose last four are the size in little-endian order. For a shorter file the
            // zeroed trailer gives size 0.
            if (archive->file->Size() >= 18)
                archive->file->ReadAt(archive->file->Size() - 4, trailer, 4);
            entry.size =
                trailer[0] | (trailer[1] << 8) | (trailer[2] << 16) | (static_cast<uint64_t>(trailer[3]) << 24);
        }
        else
            entry.size = UINT64_MAX; // unknown until it is unpacked
        // A stored name that would leave the target, or is none, gives way to the archive's own.
        if (!name.empty() && (!TakeEntryName(name, entry) || entry.unsafe))
            name.clear();
        if (name.empty())
        {
            // The archive's own name without its last extension.
            std::wstring base = fileName.substr(fileName.find_last_of(L"\\/") + 1);
            // "notes.txt.gz" becomes "notes.txt". A dot in first place is kept, as ".gz" would
            // otherwise become an empty name.
            const size_t dot = base.find_last_of(L'.');
            if (dot != std::wstring::npos && dot > 0)
                base.resize(dot);
            name = Utf8(base.c_str());
        }
        // The name is put into its final form only here, after either source has supplied it, so a
        // stored name and a derived one go through the same step.
        entry.name = SafeEntryName(name);
        entry.unsafe = false;
        entry.packedSize = archive->file->Size();
        archive->entries.push_back(entry);
        break;
    }
    case Container::None:
        break;
    }
    // From here on the host owns the archive through its handle.
    return archive.release();
}

// Converts a UTF-8 name into a fixed field of the host's record. One place is held back for the
// terminator, and a name that does not fit makes the conversion return 0, so it is reported and
// not cut short. The empty name is handled first because the same call fails for zero length.
template <size_t N> bool CopyName(char16_t (&field)[N], const std::string& name)
{
    if (name.empty())
    {
        field[0] = u'\0';
        return true;
    }
    // Straight into the record: one conversion a header, as archives of many entries need.
    const int length = ::MultiByteToWideChar(CP_UTF8, 0, name.data(), static_cast<int>(name.size()),
                                             reinterpret_cast<wchar_t*>(field), static_cast<int>(N - 1));
    if (length <= 0)
        return false;
    field[length] = u'\0';
    return true;
}

// Turns an entry into the host's header record. An entry name that is too long gives kSmallBuf,
// because a cut name would point to another file; the archive's own name is simply cut to the
// field.
int32_t Fill(TArchive& archive, const TEntry& entry, wcx::THeaderDataExW* header)
{
    if (!CopyName(header->FileName, entry.name))
        return wcx::kSmallBuf;
    const size_t arcLength = std::min<size_t>(archive.fileName.size(), std::size(header->ArcName) - 1);
    std::copy(archive.fileName.begin(), archive.fileName.begin() + static_cast<std::ptrdiff_t>(arcLength),
              header->ArcName);
    header->ArcName[arcLength] = u'\0';
    // Sizes travel as two 32-bit halves: 5 GiB, 0x140000000, becomes 0x40000000 and 1. An unknown
    // size, UINT64_MAX, arrives with all bits set in both.
    header->PackSize = static_cast<uint32_t>(entry.packedSize);
    header->PackSizeHigh = static_cast<uint32_t>(entry.packedSize >> 32);
    header->UnpSize = static_cast<uint32_t>(entry.size);
    header->UnpSizeHigh = static_cast<uint32_t>(entry.size >> 32);
    header->FileCRC = static_cast<int32_t>(entry.crc);
    header->FileTime = static_cast<int32_t>(entry.dosTime);
    header->Method = entry.method;
    header->FileAttr = static_cast<int32_t>(entry.attributes);
    header->HostOS = 0;
    // Copied as bytes to the field's offset, which works whatever the alignment of the field in
    // the record.
    std::memcpy(reinterpret_cast<char*>(header) + offsetof(wcx::THeaderDataExW, MfileTime), &entry.fileTime,
                sizeof entry.fileTime);
    return 0;
}

// Joins folder and name; either may be null, and a separator is added only where the folder lacks
// one. Both null give an empty target, for which ExtractEntry reports progress under the entry's
// own name.
std::wstring Target(const char16_t* destPath, const char16_t* destName)
{
    std::wstring target;
    if (destPath != nullptr && *destPath != 0)
    {
        target = W(destPath);
        if (target.back() != L'\\')
            target += L'\\';
    }
    if (destName != nullptr)
        target += W(destName);
    return target;
}

// A tar link made a link where the file system and the user's rights allow it, never an empty file in
// its place: a symbolic link (to a folder when the target extracted before it is one), or a hard link
// to a file extracted before it.
void MakeLink(const TEntry& entry, const std::wstring& target)
{
    // Checked before anything is created: a link that leads out of the folder would let a later
    // entry be written through it to a place elsewhere on the disk.
    std::string inside;
    if (!ResolveLinkTarget(entry.name, entry.linkTarget, entry.hardLink, inside))
        throw EArchiveError(kErrBadData, "The link \"" + entry.name + "\" points out of the archive's folder: \"" +
                                             entry.linkTarget + "\"");
    // The folder the archive is extracted to: the target less the entry's own name.
    const std::wstring name = Wide(entry.name);
    // For target "C:\out\lib\a" and entry "lib\a" the root is "C:\out\". The test for a backslash
    // just before the name keeps "C:\out\mylib\a" from matching in the middle of a folder name.
    // When the host chose another name, the root stays empty.
    const bool named = target.size() > name.size() &&
                       Lower(target.substr(target.size() - name.size())) == Lower(name) &&
                       target[target.size() - name.size() - 1] == L'\\';
    const std::wstring root = named ? target.substr(0, target.size() - name.size()) : std::wstring();
    if (entry.hardLink)
    {
        // The path inside the archive means something only below the root, so without a root a
        // hard link cannot be made. CreateHardLinkW also needs the other file to exist already.
        if (root.empty() || !::CreateHardLinkW(target.c_str(), (root + Wide(inside)).c_str(), nullptr))
            throw EArchiveError(wcx::kECreate, "The hard link \"" + entry.name + "\" to \"" + entry.linkTarget +
                                                   "\" could not be made");
        return;
    }
    std::wstring linkText = Wide(entry.linkTarget);
    std::replace(linkText.begin(), linkText.end(), L'/', L'\\');
    // Trailing separators go, but a lone "\" stays, so the text does not become empty.
    while (linkText.size() > 1 && linkText.back() == L'\\')
        linkText.pop_back();
    // A relative link counts from the folder it lies in, not from the current directory, so its
    // target is looked up from there. Windows fixes file or folder when the link is made, which is
    // why the lookup comes first.
    const std::wstring folder = target.substr(0, target.find_last_of(L'\\') + 1);
    const DWORD pointed = ::GetFileAttributesW((folder + linkText).c_str());
    DWORD flags = pointed != INVALID_FILE_ATTRIBUTES && (pointed & FILE_ATTRIBUTE_DIRECTORY) != 0
                      ? SYMBOLIC_LINK_FLAG_DIRECTORY
                      : 0;
    constexpr DWORD kAllowUnprivileged = 0x2; // developer mode; older systems refuse the flag
    BOOL made = ::CreateSymbolicLinkW(target.c_str(), linkText.c_str(), flags | kAllowUnprivileged);
    // Tried again only for the error that an unknown flag causes; with other errors the second
    // call would fail just the same.
    if (!made && ::GetLastError() == ERROR_INVALID_PARAMETER)
        made = ::CreateSymbolicLinkW(target.c_str(), linkText.c_str(), flags);
    // Fetched before GetFileAttributesW below can overwrite the thread's last error.
    const DWORD error = made ? ERROR_SUCCESS : ::GetLastError();
    // A system that answers yes and makes nothing is no link either.
    if (made && ::GetFileAttributesW(target.c_str()) != INVALID_FILE_ATTRIBUTES)
        return;
    throw EArchiveError(wcx::kECreate,
                        "The symbolic link \"" + entry.name + "\" to \"" + entry.linkTarget + "\" could not be made" +
                            (error == ERROR_PRIVILEGE_NOT_HELD
                                 ? ": making symbolic links needs the privilege to create them (or developer mode)"
                                 : ""));
}

// Extracts or tests one entry. Except for links, which are only made when extracting, testing
// takes the same path without a file: the data is fully unpacked and thrown away, so damage shows
// up either way.
void ExtractEntry(TArchive& archive, const TEntry& entry, int32_t operation, const std::wstring& target)
{
    // Listed by its own name for the host to refuse; a host that takes it anyway gets no file from us.
    if (entry.unsafe && operation == wcx::kExtract)
        throw EArchiveError(kErrBadData, "The entry name \"" + entry.name + "\" would leave the target folder");
    if (!entry.linkTarget.empty())
    {
        if (operation == wcx::kExtract)
            MakeLink(entry, target);
        return;
    }
    std::unique_ptr<TFileWriter> file;
    // Stays null for folders and tests, and the progress sink then has no target to write to.
    if (operation == wcx::kExtract && !entry.directory)
        file = std::make_unique<TFileWriter>(target);
    TProgressSink progress(file.get(), target, target.empty() ? &entry.name : nullptr);
    if (archive.format.container == Container::Zip)
        archive.zip->Extract(*archive.file, entry, &progress);
    else if (archive.format.container == Container::Single)
    {
        // Each run unpacks from the start of the file, so the same entry can be tested first and
        // extracted after.
        archive.file->Rewind();
        const std::unique_ptr<TInputStream> in = OpenDecompressor(archive.format.codec, *archive.file);
        constexpr size_t kBuffer = 256 * 1024;
        const auto buffer = std::make_unique_for_overwrite<unsigned char[]>(kBuffer);
        while (const size_t got = in->Read(buffer.get(), kBuffer))
            progress.Write(buffer.get(), got);
    }
    else
        archive.tar->ReadData(&progress);
    // Reached only when all data has arrived; an exception earlier leaves the file unkept, and the
    // writer deletes it. The exact time is preferred, and the DOS time, which counts in steps of
    // two seconds, fills in when there is none.
    if (file)
        file->Keep(entry.fileTime != 0 ? entry.fileTime : DosTimeToFileTime(entry.dosTime));
    else if (operation == wcx::kExtract && entry.directory)
        ::CreateDirectoryW(target.c_str(), nullptr);
}

// A text of names, each ended by a NUL, the whole by a second NUL.
std::vector<std::wstring> Names(const char16_t* list)
{
    std::vector<std::wstring> names;
    // Each step skips a name and its NUL; the second NUL then shows up as an empty name and ends
    // the loop. "a\0b\0\0" gives "a" and "b". A null or empty list gives no names.
    for (const wchar_t* p = W(list); p != nullptr && *p != 0; p += std::wcslen(p) + 1)
        names.emplace_back(p);
    return names;
}

// The name a source file gets inside the archive. Without paths only the last part stays:
// "docs\a.txt" becomes "a.txt", and with the subfolder "in" it becomes "in\a.txt". With paths
// "docs\" keeps its final backslash, the mark of a folder.
std::string ArchivePath(const std::wstring& subPath, const std::wstring& name, bool savePaths)
{
    std::wstring inside = name;
    if (!savePaths)
    {
        std::wstring trimmed = inside;
        // The final backslash has to go before the last part is cut out, or "docs\" would end up
        // as an empty name.
        while (!trimmed.empty() && trimmed.back() == L'\\')
            trimmed.pop_back();
        inside = trimmed.substr(trimmed.find_last_of(L'\\') + 1);
    }
    if (!subPath.empty())
        inside = subPath + (subPath.back() == L'\\' ? L"" : L"\\") + inside;
    return Utf8(inside.c_str());
}

int64_t UnixTimeOf(const FILETIME& time)
{
    const uint64_t value = (static_cast<uint64_t>(time.dwHighDateTime) << 32) | time.dwLowDateTime;
    // A FILETIME counts 100-nanosecond steps from 1601, ten million to the second; 11644473600
    // seconds lie between 1601 and 1970. The value 116444736000000000 therefore gives 0.
    return static_cast<int64_t>(value / 10000000ULL) - 11644473600LL;
}

// Reads a file and reports what it read as progress.
class TReportingStream : public TInputStream
{
public:
    TReportingStream(TInputStream& in, TSink& progress)
        : m_in(in)
        , m_progress(progress)
    {
    }
    size_t Read(void* buffer, size_t count) override
    {
        const size_t got = m_in.Read(buffer, count);
        if (got > 0)
            m_progress.Write(buffer, got);
        return got;
    }

private:
    TInputStream& m_in;
    TSink& m_progress;
};

// A file that starts with a tar header: the host's "tar first" hands us its tar to compress.
bool IsTarFile(const std::wstring& path)
{
    TFileReader file(path);
    unsigned char block[512] = {};
    // A file smaller than one tar block cannot be a tar, and ReadAt would raise an error for it.
    if (file.Size() < sizeof block)
        return false;
    file.ReadAt(0, block, sizeof block);
    return LooksLikeTar(block, sizeof block);
}

void CopyStream(TInputStream& in, TSink& out)
{
    std::vector<unsigned char> buffer(256 * 1024);
    while (const size_t got = in.Read(buffer.data(), buffer.size()))
        out.Write(buffer.data(), got);
}

// The archive is written under a name of its own beside it, never one that exists, and put in place
// once complete: a failure leaves the old archive, and every other file, as it was.
std::unique_ptr<TFileWriter> CreateBeside(const std::wstring& archiveName, std::wstring& temporary)
{
    for (unsigned attempt = 0;; ++attempt)
    {
        // The process number keeps two running programs apart and the attempt number tells tries
        // of one program apart: "a.zip.4711-0.part", then "a.zip.4711-1.part". Lying in the same
        // folder, the file can later take the archive's name without being copied to another
        // volume.
        temporary =
            archiveName + L"." + std::to_wstring(::GetCurrentProcessId()) + L"-" + std::to_wstring(attempt) + L".part";
        try
        {
            return std::make_unique<TFileWriter>(temporary, TFileWriter::Mode::New);
        }
        catch (const EArchiveError&)
        {
            // Another try makes sense only if the name is taken. If no such file exists, the
            // failure has another cause, such as a read-only folder, and goes to the caller at
            // once.
            if (::GetFileAttributesW(temporary.c_str()) == INVALID_FILE_ATTRIBUTES || attempt >= 1000)
                throw;
        }
    }
}

// The password the files packed into `archiveName` are encrypted with, asked twice; raises
// EArchiveError when the archive cannot be encrypted or the user gives none.
std::string NewArchivePassword(const std::wstring& archiveName, bool zip)
{
    if (!zip)
        throw EArchiveError(wcx::kNotSupported, "Only zip archives can be encrypted: nothing was packed");
    if (LoadedGcrypt() == nullptr)
        throw EArchiveError(wcx::kNotSupported,
                            "Encryption needs libgcrypt-20.dll beside the program: nothing was packed");
    const filesources::TPluginInputBoxFunc ask = s_inputBox;
    if (ask == nullptr)
        throw EArchiveError(wcx::kNotSupported, "No password can be asked for: nothing was packed");
    const std::string archive = Utf8(archiveName.substr(archiveName.find_last_of(L"\\/") + 1).c_str());
    const std::string prompt = "Password for the files packed into " + archive + ":";
    for (;;)
    {
        char first[256] = {};
        char second[256] = {};
        // The second question is put only when the first was answered; cancelling either ends the
        // packing with kEAborted.
        if (ask("Password", prompt.c_str(), 1, first, static_cast<int32_t>(sizeof first)) == 0 ||
            ask("Password", "The same password again:", 1, second, static_cast<int32_t>(sizeof second)) == 0)
            throw EArchiveError(wcx::kEAborted, "No password given: nothing was packed");
        if (std::strcmp(first, second) == 0 && first[0] != 0)
            return first;
        // Asked again, as a typing error would lock the files away for good.
        if (const filesources::TPluginMessageBoxFunc box = s_messageBox)
            box(first[0] == 0 ? "An empty password encrypts nothing." : "The two passwords differ.", "ZIP",
                MB_OK | MB_ICONERROR);
    }
}

// Makes a new archive or writes an existing one again with the new entries. All checks come before
// the temporary file is created, the archive is replaced only once that file is complete, and
// source files are deleted last. An early return or an exception in between leaves the old archive
// untouched.
int32_t Pack(const std::wstring& archiveName, const std::wstring& subPath, const std::wstring& srcPath,
             const std::vector<std::wstring>& names, int32_t flags)
{
    Format format = FormatOfName(archiveName);
    if (format.container == Container::None || (format.codec != Codec::None && !CanCompress(format.codec)))
        return wcx::kNotSupported;
    // A zip or a tar that exists is written anew: its entries that no new one replaces, then the new
    // ones; a tar keeps the compression it has. A single compressed file is made new only.
    // Nothing goes out in the clear when encryption was asked for: no password, no archive.
    std::string password;
    if ((flags & wcx::kPackEncrypt) != 0)
        password = NewArchivePassword(archiveName, format.container == Container::Zip);
    const bool updating = ::GetFileAttributesW(archiveName.c_str()) != INVALID_FILE_ATTRIBUTES;
    if (updating && format.container == Container::Tar)
    {
        TFileReader old(archiveName);
        // The content now decides, not the name: a tar packed with bzip2 but named ".tgz" stays
        // bzip2. The reader `old` is closed at the end of this block.
        format = SniffFormat(old, archiveName);
        if (format.container != Container::Tar || (format.codec != Codec::None && !CanCompress(format.codec)))
            return wcx::kNotSupported;
    }
    else if (updating && format.container != Container::Zip)
        return wcx::kNotSupported;
    const bool savePaths = (flags & wcx::kPackSavePaths) != 0;
    std::wstring source = srcPath;
    if (!source.empty() && source.back() != L'\\')
        source += L'\\';
    // The full path of a source file. Folders arrive with a final backslash, which is taken off
    // here.
    const auto pathOf = [&source](const std::wstring& name)
    {
        std::wstring path = source + name;
        while (!path.empty() && path.back() == L'\\')
            path.pop_back();
        return path;
    };
    // A compressed single file, or a tar the host made first, compressed as it stands: never a tar of
    // that tar.
    bool streamOnly = format.container == Container::Single;
    if (streamOnly && (names.size() != 1 || names[0].empty() || names[0].back() == L'\\'))
        return wcx::kTooManyFiles;
    // The size of `names` is tested first, so the file is opened for the IsTarFile test only in
    // the one case where the answer matters.
    if (format.container == Container::Tar && format.codec != Codec::None && names.size() == 1 && !names[0].empty() &&
        names[0].back() != L'\\' && IsTarFile(pathOf(names[0])))
    {
        // Into a compressed tar that exists, that tar would be neither the archive nor, as the user
        // meant it, its entries: refused as before, the archive as it was.
        if (updating)
            return wcx::kNotSupported;
        streamOnly = true;
    }
    // The names that the new entries replace, as an archive on Windows compares them.
    const auto key = [](std::string name)
    {
        std::replace(name.begin(), name.end(), '/', '\\');
        while (!name.empty() && name.back() == '\\')
            name.pop_back();
        for (char& c : name)
            c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        return name;
    };
    std::set<std::string> replaced;
    // Filled with the names as ArchivePath will store them, the same call that names the new
    // entries further down; the two must stay alike, or an old entry would remain beside its
    // replacement.
    if (updating)
        for (const std::wstring& name : names)
            replaced.insert(key(ArchivePath(subPath, name, savePaths)));

    // Declared outside the block, since the name is still needed after the writer has been closed
    // at the block's end.
    std::wstring temporary;
    {
        const std::unique_ptr<TFileWriter> out = CreateBeside(archiveName, temporary);
        std::unique_ptr<TCompressorSink> compressor;
        if (format.codec != Codec::None)
            compressor = OpenCompressor(format.codec, *out);
        // Everything below writes to this one sink and need not know whether a compressor sits in
        // front of the file.
        TSink& sink = compressor ? static_cast<TSink&>(*compressor) : *out;
        if (streamOnly)
        {
            const std::wstring path = pathOf(names[0]);
            TFileReader file(path);
            // No target here: this sink only counts, and the data itself goes through CopyStream.
            TProgressSink progress(nullptr, path);
            TReportingStream in(file, progress);
            CopyStream(in, sink);
        }
        else
        {
            // Both writers are built, but only the one that fits the container gets entries and is
            // finished. A password implies a zip, as NewArchivePassword raises an error for the
            // other containers.
            TZipWriter zip(sink);
            if (!password.empty())
                zip.EncryptWith(*LoadedGcrypt(), password);
            TTarWriter tar(sink);
            const bool isZip = format.container == Container::Zip;
            if (updating && !isZip)
            {
                TFileReader old(archiveName);
                std::unique_ptr<TInputStream> decompressor;
                if (format.codec != Codec::None)
                    decompressor = OpenDecompressor(format.codec, old);
                // The kept entries go straight into the sink, and the tar writer then adds the new
                // ones behind them. The function tells which old entries to leave out.
                CopyTarEntries(decompressor ? *decompressor : static_cast<TInputStream&>(old), sink,
                               [&](const std::string& name) { return replaced.count(key(name)) != 0; });
            }
            else if (updating)
            {
                TFileReader old(archiveName);
                for (const TEntry& entry : ReadZipDirectory(old))
                {
                    if (replaced.count(key(entry.name)))
                        continue;
                    if (entry.directory)
                    {
                        // Folders have no content to check or pack, so they are written anew from
                        // name and time.
                        zip.AddDirectory(entry.name, entry.dosTime);
                        continue;
                    }
                    // Checked against its CRC on the way: a damaged entry fails the update, not the archive.
                    TStringSink bytes;
                    ExtractZipEntry(old, entry, &bytes, ZipxDecoder());
                    // The entry is held in memory whole, and the stream reads from `bytes`, which
                    // must therefore outlive the AddFile call.
                    TMemoryStream in(bytes.bytes.data(), bytes.bytes.size());
                    zip.AddFile(entry.name, entry.dosTime, in, entry.size);
                }
            }
            for (const std::wstring& name : names)
            {
                const bool isFolder = !name.empty() && name.back() == L'\\';
                const std::wstring path = pathOf(name);
                WIN32_FILE_ATTRIBUTE_DATA data{};
                // A source that has vanished ends the whole run, not just this entry: the return
                // destroys the unkept writer, which deletes the temporary file.
                if (!::GetFileAttributesExW(path.c_str(), GetFileExInfoStandard, &data))
                    return wcx::kEOpen;
                const bool directory = isFolder || (data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
                // Without paths a folder has nothing to stand for, and its files are in the list
                // by themselves.
                if (directory && !savePaths)
                    continue;
                const std::string inside = ArchivePath(subPath, name, savePaths);
                // The two formats keep time differently: tar takes seconds in UTC, zip the local
                // time in DOS form, so both are made from the same write time.
                const int64_t unixTime = UnixTimeOf(data.ftLastWriteTime);
                FILETIME local{};
                WORD dosDate = 0;
                WORD dosTime = 0;
                ::FileTimeToLocalFileTime(&data.ftLastWriteTime, &local);
                ::FileTimeToDosDateTime(&local, &dosDate, &dosTime);
                // Date in the high word and time in the low one, the layout that DosTimeToFileTime
                // takes apart again. If a conversion fails, the zeros set above remain.
                const uint32_t dos = (static_cast<uint32_t>(dosDate) << 16) | dosTime;
                const uint64_t size = (static_cast<uint64_t>(data.nFileSizeHigh) << 32) | data.nFileSizeLow;
                if (directory)
                {
                    if (isZip)
                        zip.AddDirectory(inside, dos);
                    else
                        tar.AddDirectory(inside, unixTime);
                    continue;
                }
                // Opened anew for each file and closed at the end of the pass, so a long list does
                // not pile up open handles.
                TFileReader file(path);
                TProgressSink progress(nullptr, path);
                TReportingStream in(file, progress);
                if (isZip)
                    zip.AddFile(inside, dos, in, size);
                else
                    tar.AddFile(inside, unixTime, size, in);
            }
            if (isZip)
                zip.Finish();
            else
                tar.Finish();
        }
        // The order counts: the archive's end goes into the compressor, the compressor then writes
        // its last bytes to the file, and only after that may Keep close it.
        if (compressor)
            compressor->Finish();
        out->Keep(0);
    }
    // Both the new file and the old archive's reader are closed by now, as they must be for the
    // replacement. The writer has let go of the file with Keep, so after a failed move it has to
    // be deleted by hand.
    if (!::MoveFileExW(temporary.c_str(), archiveName.c_str(), MOVEFILE_REPLACE_EXISTING))
    {
        ::DeleteFileW(temporary.c_str());
        return wcx::kECreate;
    }
    // Only now that the archive is in place are the sources removed. Going backwards empties a
    // folder that is listed before its files before its own turn comes. DeleteFileW fails for a
    // folder, and RemoveDirectoryW takes only an empty one, so files that were not packed hold
    // their folder in place.
    if ((flags & wcx::kPackMoveFiles) != 0)
        for (auto name = names.rbegin(); name != names.rend(); ++name)
        {
            const std::wstring path = pathOf(*name);
            if (!::DeleteFileW(path.c_str()))
                ::RemoveDirectoryW(path.c_str());
        }
    return 0;
}

// The packer's own reason where its error code alone would mislead ("Function not supported!" for an
// entry whose encryption we cannot read): told once per archive, through the host's message box.
void TellOnce(TArchive* archive, const EArchiveError& error)
{
    const filesources::TPluginMessageBoxFunc box = s_messageBox;
    // Only kNotSupported is explained, and only if the host gave a message box. Without an
    // archive, as when packing, there is nothing to remember it in, so each such error is told.
    if (box == nullptr || error.Code() != wcx::kNotSupported || (archive != nullptr && archive->told))
        return;
    if (archive != nullptr)
        archive->told = true;
    box(error.what(), "ZIP", MB_OK | MB_ICONERROR);
}

// The archive written again without the entries, through a temporary file: the old one stays until
// the new one is complete.
int32_t Delete(const std::wstring& archiveName, const std::vector<std::wstring>& names)
{
    std::vector<std::string> utf8;
    for (const std::wstring& name : names)
        utf8.push_back(Utf8(name.c_str()));
    // Built before the archive is opened and then used for either container, so zips and tars go
    // by the same list.
    const TDeleteList list(utf8);
    std::wstring temporary;
    {
        TFileReader file(archiveName);
        const Format format = SniffFormat(file, archiveName);
        // A compressed tar has to be compressed again after the deletion, so a codec that can only
        // be read is turned down before anything is written.
        if ((format.container != Container::Zip && format.container != Container::Tar) ||
            (format.codec != Codec::None && !CanCompress(format.codec)))
            return wcx::kNotSupported;
        const std::unique_ptr<TFileWriter> out = CreateBeside(archiveName, temporary);
        if (format.container == Container::Zip)
            DeleteZipEntries(file, *out, list);
        else
        {
            // Sniffing left the position somewhere in the file, while the tar is read as a stream
            // from its start.
            file.Rewind();
            std::unique_ptr<TInputStream> decompressor;
            std::unique_ptr<TCompressorSink> compressor;
            if (format.codec != Codec::None)
            {
                decompressor = OpenDecompressor(format.codec, file);
                compressor = OpenCompressor(format.codec, *out);
            }
            DeleteTarEntries(decompressor ? *decompressor : static_cast<TInputStream&>(file),
                             compressor ? static_cast<TSink&>(*compressor) : *out, list);
            // Brings out what the compressor still holds; without it the file would end too early,
            // and Keep would make that final.
            if (compressor)
                compressor->Finish();
        }
        out->Keep(0);
    }
    // The reader and the writer were closed with the block above, so the old archive can be
    // replaced.
    if (!::MoveFileExW(temporary.c_str(), archiveName.c_str(), MOVEFILE_REPLACE_EXISTING))
    {
        ::DeleteFileW(temporary.c_str());
        return wcx::kECreate;
    }
    return 0;
}

// What the host streams from memory (a tar) compressed by the archive's name: gzip step by step,
// the others through their compressor into output that waits for the host to take it.
struct TMemPack
{
    explicit TMemPack(Codec chosen)
        : codec(chosen)
    {
        if (codec != Codec::Gzip)
            compressor = OpenCompressor(codec, pending);
    }
    Codec codec;
    TGzipWriter gzip;
    TStringSink pending;
    size_t drained = 0;
    // Writes into `pending` and is declared after it, so it is destroyed first.
    std::unique_ptr<TCompressorSink> compressor;
    bool finished = false;
};

} // namespace

extern "C"
{

    // Errors go out through OpenResult together with a null handle. This function catches
    // everything, as an exception must not cross the C interface into the host.
    wcx::THandle OpenArchiveW(wcx::TOpenArchiveData* data)
    {
        try
        {
            if (data->OpenMode != wcx::kOpenList && data->OpenMode != wcx::kOpenExtract)
                throw EArchiveError(wcx::kNotSupported, "Unknown open mode");
            return Open(reinterpret_cast<const wchar_t*>(data->ArcName));
        }
        catch (const EArchiveError& error)
        {
            data->OpenResult = error.Code();
        }
        catch (const std::bad_alloc&)
        {
            data->OpenResult = wcx::kNoMemory;
        }
        catch (...)
        {
            data->OpenResult = wcx::kBadData;
        }
        return nullptr;
    }

    // Moves on to the next entry and describes it. Header and processing alternate: what is found
    // here stays in `current` for the ProcessFileW call that follows.
    int32_t ReadHeaderExW(wcx::THandle handle, wcx::THeaderDataExW* header)
    {
        auto& archive = *static_cast<TArchive*>(handle);
        try
        {
            if (archive.tar)
            {
                // A tar has no directory, so each call reads on in the stream; at its end
                // hasCurrent turns false, and ProcessFileW then has nothing to work on.
                archive.hasCurrent = archive.tar->Next(archive.current);
                if (!archive.hasCurrent)
                    return wcx::kEndArchive;
                return Fill(archive, archive.current, header);
            }
            if (archive.next >= archive.entries.size())
                return wcx::kEndArchive;
            // Copied and counted before Fill, so an entry whose name does not fit is passed by and
            // the next call goes on behind it.
            archive.current = archive.entries[archive.next++];
            archive.hasCurrent = true;
            return Fill(archive, archive.current, header);
        }
        catch (const EArchiveError& error)
        {
            return error.Code();
        }
        catch (const std::bad_alloc&)
        {
            return wcx::kNoMemory;
        }
    }

    int32_t ProcessFileW(wcx::THandle handle, int32_t operation, char16_t* destPath, char16_t* destName)
    {
        auto& archive = *static_cast<TArchive*>(handle);
        // Skipping does nothing here. A zip entry is found by its own record, and for a tar the
        // next call of Next has to get past the data left unread.
        if (operation == wcx::kSkip || !archive.hasCurrent)
            return 0;
        try
        {
            ExtractEntry(archive, archive.current, operation, Target(destPath, destName));
            return 0;
        }
        catch (const EArchiveError& error)
        {
            TellOnce(&archive, error);
            return error.Code();
        }
        catch (const std::bad_alloc&)
        {
            return wcx::kNoMemory;
        }
    }

    // The counterpart of the release() in Open: it frees the readers and closes the file. A null
    // handle does no harm, as deleting null has no effect.
    int32_t CloseArchive(wcx::THandle handle)
    {
        delete static_cast<TArchive*>(handle);
        return 0;
    }

    // Subfolder and source folder may be null and then count as empty. There is no archive handle
    // when packing, so the reason for an error is told without one.
    int32_t PackFilesW(char16_t* packedFile, char16_t* subPath, char16_t* srcPath, char16_t* addList, int32_t flags)
    {
        try
        {
            return Pack(W(packedFile), subPath != nullptr ? W(subPath) : L"", srcPath != nullptr ? W(srcPath) : L"",
                        Names(addList), flags);
        }
        catch (const EArchiveError& error)
        {
            TellOnce(nullptr, error);
            return error.Code();
        }
        catch (const std::bad_alloc&)
        {
            return wcx::kNoMemory;
        }
    }

    int32_t DeleteFilesW(char16_t* packedFile, char16_t* deleteList)
    {
        try
        {
            return Delete(W(packedFile), Names(deleteList));
        }
        catch (const EArchiveError& error)
        {
            return error.Code();
        }
        catch (const std::bad_alloc&)
        {
            return wcx::kNoMemory;
        }
    }

    // The callback for changing volumes is not kept, as nothing here asks for one.
    void SetChangeVolProcW(wcx::THandle, wcx::TChangeVolProcW) {}

    void SetProcessDataProcW(wcx::THandle, wcx::TProcessDataProcW proc)
    {
        s_processData = proc;
    }

    int32_t GetPackerCaps()
    {
        return wcx::kCapsNew | wcx::kCapsModify | wcx::kCapsMultiple | wcx::kCapsDelete | wcx::kCapsMemPack |
               wcx::kCapsByContent | wcx::kCapsEncrypt;
    }

    // Goes by the same test as Open, with the name as a help only. Whatever goes wrong, even a
    // file that cannot be opened, counts as a no.
    int32_t CanYouHandleThisFileW(char16_t* fileName)
    {
        try
        {
            TFileReader file(W(fileName));
            return SniffFormat(file, W(fileName)).container != Container::None ? 1 : 0;
        }
        catch (...)
        {
            return 0;
        }
    }

    // Null tells the host that packing from memory is not possible, as for a zip, which this
    // stream of bytes cannot become. "a.tar.xz" gives Xz, while a plain "a.tar" or no name at all
    // gives Gzip.
    wcx::THandle StartMemPackW(int32_t, char16_t* fileName)
    {
        try
        {
            // A compressed tar or file by its name; gzip where the name says nothing else.
            const Format format = fileName != nullptr ? FormatOfName(W(fileName)) : Format{};
            if (format.container == Container::Zip)
                return nullptr;
            return new TMemPack(format.codec == Codec::None ? Codec::Gzip : format.codec);
        }
        catch (...)
        {
            return nullptr;
        }
    }

    // One step of the exchange: the host offers input and room for output, and is told how much of
    // each was used. An inLen of 0 says that the input has ended; the host then calls on with 0
    // until kMemPackDone, as the rest may not fit into one buffer.
    int32_t PackToMem(wcx::THandle handle, char* bufIn, int32_t inLen, int32_t* taken, char* bufOut, int32_t outLen,
                      int32_t* written, int32_t* seekBy)
    {
        *seekBy = 0;
        *taken = 0;
        *written = 0;
        if (handle == nullptr || inLen < 0 || outLen <= 0)
            return wcx::kBadData;
        auto& pack = *static_cast<TMemPack*>(handle);
        try
        {
            if (pack.codec == Codec::Gzip)
            {
                size_t in = 0;
                size_t out = 0;
                const int done = pack.gzip.Step(bufIn, static_cast<size_t>(inLen), in, bufOut,
                                                static_cast<size_t>(outLen), out, inLen == 0);
                *taken = static_cast<int32_t>(in);
                *written = static_cast<int32_t>(out);
                return done != 0 ? wcx::kMemPackDone : wcx::kMemPackOk;
            }
            if (inLen > 0)
            {
                // The whole input is taken at once, whatever room the output has; what does not
                // fit waits in `pending` for later calls.
                pack.compressor->Write(bufIn, static_cast<size_t>(inLen));
                *taken = inLen;
            }
            else if (!pack.finished)
            {
                // Once only, though the host may go on calling with no input while it fetches what
                // is left.
                pack.compressor->Finish();
                pack.finished = true;
            }
            std::string& bytes = pack.pending.bytes;
            // With 300 bytes waiting and room for 100, three calls take drained to 100, 200 and
            // 300; the third empties the buffer and, once the input has ended, answers
            // kMemPackDone.
            const size_t count = std::min(bytes.size() - pack.drained, static_cast<size_t>(outLen));
            std::memcpy(bufOut, bytes.data() + pack.drained, count);
            pack.drained += count;
            *written = static_cast<int32_t>(count);
            if (pack.drained == bytes.size())
            {
                // Dropped only when all of it has been taken, so the rest need not be moved to the
                // front after each call.
                bytes.clear();
                pack.drained = 0;
            }
            return pack.finished && bytes.empty() ? wcx::kMemPackDone : wcx::kMemPackOk;
        }
        catch (const EArchiveError& error)
        {
            // Codes below 2 would read as the answers for going on or being done, so they are
            // replaced by kBadData.
            return error.Code() >= 2 ? error.Code() : wcx::kBadData;
        }
        catch (const std::bad_alloc&)
        {
            return wcx::kNoMemory;
        }
    }

    int32_t DoneMemPack(wcx::THandle handle)
    {
        delete static_cast<TMemPack*>(handle);
        return 0;
    }

    void PackSetDefaultParams(wcx::TPackDefaultParams* params)
    {
        // The length is bounded by the field, so a name that fills it without a terminator is not
        // read beyond its end.
        std::string ini(params->DefaultIniName, strnlen(params->DefaultIniName, sizeof(params->DefaultIniName)));
        const int32_t flags = static_cast<int32_t>(::GetPrivateProfileIntA(
            "ZipFamily", "BackgroundFlags", wcx::kBackgroundUnpack | wcx::kBackgroundPack | wcx::kBackgroundMemPack,
            ini.c_str()));
        // The file is read before the lock is taken, so Refused never waits for the disk here. The
        // flags are atomic and need no lock.
        s_backgroundFlags = flags;
        std::lock_guard lock(s_settingsLock);
        s_iniName = std::move(ini);
    }

    int32_t GetBackgroundFlags()
    {
        return s_backgroundFlags;
    }

    void PkSetCryptCallbackW(wcx::TPkCryptProcW proc, int32_t cryptoNumber, int32_t flags)
    {
        // The number is stored before the callback, and PasswordSource reads them the other way
        // round: whoever sees the new callback also finds its number.
        s_cryptNumber = cryptoNumber;
        // Without a master key the store holds no passwords, and asking it would only make the user
        // set one up: then it is not asked.
        s_cryptProc = (flags & kCryptFlagMasterKey) != 0 ? proc : nullptr;
    }

    // Takes the host's input and message boxes. A record too short to reach DialogBoxFromFormText
    // is left alone, and the pointers stay as they were; while they are null, no password is asked
    // for and no message is shown.
    void ExtensionInitialize(const filesources::TExtensionStartupRecord* record)
    {
        if (record == nullptr ||
            record->RecordSize < offsetof(filesources::TExtensionStartupRecord, DialogBoxFromFormText))
            return;
        // The record is packed: its addresses are copied out, not read in place.
        filesources::TPluginInputBoxFunc inputBox = nullptr;
        filesources::TPluginMessageBoxFunc messageBox = nullptr;
        std::memcpy(&inputBox,
                    reinterpret_cast<const char*>(record) +
                        offsetof(filesources::TExtensionStartupRecord, PluginInputBox),
                    sizeof inputBox);
        std::memcpy(&messageBox,
                    reinterpret_cast<const char*>(record) +
                        offsetof(filesources::TExtensionStartupRecord, PluginMessageBox),
                    sizeof messageBox);
        s_inputBox = inputBox;
        s_messageBox = messageBox;
    }
}
