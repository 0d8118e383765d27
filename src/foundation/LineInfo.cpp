/*
 * Finds the source position of a code address and formats it as a back-trace line.
 * LineInfoBackTraceLineAt writes the plain address, then calls FindLineInfo, which determines the
 * module, loads its line data from a companion file or from the module itself, and searches it.
 * The folders and the last error sit in one state behind a mutex, while the active line function
 * is an atomic pointer. The program folder stays empty until InstallLineInfoBackTrace has run.
 */
#include "foundation/LineInfo.h"

#include "platform/rtl/Utf8.h"

#include <windows.h>

#include <atomic>
#include <cstdio>
#include <mutex>
#include <vector>

namespace foundation
{

namespace
{

class FileByteSource final : public ByteSource
{
public:
    // Takes over the handle, which the destructor closes. The size is read once; if that fails it
    // stays 0 and any read of at least one byte fails.
    explicit FileByteSource(HANDLE file) noexcept
        : m_file(file)
    {
        LARGE_INTEGER size{};
        if (::GetFileSizeEx(m_file, &size))
            m_size = static_cast<std::uint64_t>(size.QuadPart);
    }
    FileByteSource(const FileByteSource&) = delete;
    FileByteSource& operator=(const FileByteSource&) = delete;
    ~FileByteSource() override { ::CloseHandle(m_file); }

    std::uint64_t Size() const override { return m_size; }
    bool Read(std::uint64_t offset, void* buffer, size_t size) override
    {
        // Written as a subtraction because offset + size could overflow. A range reaching past the
        // end fails as a whole instead of giving a short read.
        if (offset > m_size || size > m_size - offset)
            return false;
        auto* bytes = static_cast<unsigned char*>(buffer);
        while (size > 0)
        {
            // The position travels with each call, its 64 bits split into two halves, so a read
            // does not depend on where the previous one ended.
            OVERLAPPED position{};
            position.Offset = static_cast<DWORD>(offset);
            position.OffsetHigh = static_cast<DWORD>(offset >> 32);
            DWORD read = 0;
            // ReadFile takes a 32-bit count, so larger requests go in pieces of at most 1 GiB.
            const DWORD chunk = static_cast<DWORD>(std::min<size_t>(size, 1u << 30));
            if (!::ReadFile(m_file, bytes, chunk, &read, &position) || read == 0)
                return false;
            bytes += read;
            offset += read;
            size -= read;
        }
        return true;
    }

private:
    HANDLE m_file;
    std::uint64_t m_size = 0;
};

struct LineInfoState
{
    std::mutex lock;
    std::string programFolder;
    std::vector<std::string> debugInfoFolders;
    std::string lastError;
};

LineInfoState& State()
{
    // Built on first use, so it is ready even for a call made during static initialisation.
    static LineInfoState s_state;
    return s_state;
}

std::atomic<BackTraceLineFunction> g_backTraceLine{&PlainBackTraceLine};
// Set while this thread looks a line up: a back trace asked for meanwhile gets the plain lines.
thread_local bool t_inLookup = false;

std::string ProgramFolder()
{
    std::lock_guard guard(State().lock);
    return State().programFolder;
}

void KeepLastError(const std::string& reason)
{
    // The mutex is not recursive: no function here may call another that locks it while holding
    // it.
    std::lock_guard guard(State().lock);
    State().lastError = reason;
}

bool FileExists(const std::string& name)
{
    const DWORD attributes = ::GetFileAttributesW(rtl::Utf8ToWide(name).c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) == 0;
}

std::string FindCompanionFile(const std::string& moduleName)
{
    // The file beside the module comes first, then the added folders in the order they were added.
    std::string candidate = ZdliFileName(moduleName);
    if (FileExists(candidate))
        return candidate;
    const size_t slash = moduleName.find_last_of("\\/");
    const std::string bareName = ZdliFileName(slash == std::string::npos ? moduleName : moduleName.substr(slash + 1));
    std::vector<std::string> folders;
    std::string programFolder;
    {
        // The folders are copied so that the lock is not held during the file checks below.
        std::lock_guard guard(State().lock);
        folders = State().debugInfoFolders;
        programFolder = State().programFolder;
    }
    for (const std::string& folder : folders)
    {
        candidate = AbsoluteModulePath(programFolder, folder) + "\\" + bareName;
        if (FileExists(candidate))
            return candidate;
    }
    return {};
}

} // namespace

BackTraceLineFunction BackTraceStrFunc() noexcept
{
    return g_backTraceLine.load();
}

void SetBackTraceStrFunc(BackTraceLineFunction function) noexcept
{
    // Null selects the plain function, so BackTraceStrFunc never returns null.
    g_backTraceLine.store(function ? function : &PlainBackTraceLine);
}

std::string PlainBackTraceLine(const void* address)
{
    char text[32];
    std::snprintf(text, sizeof(text), "  $%016llX",
                  static_cast<unsigned long long>(reinterpret_cast<uintptr_t>(address)));
    return text;
}

void InstallLineInfoBackTrace()
{
    wchar_t path[MAX_PATH];
    const DWORD length = ::GetModuleFileNameW(nullptr, path, MAX_PATH);
    std::string folder = rtl::WideToUtf8({path, length});
    // Keeps the trailing backslash. Without any backslash, npos + 1 wraps to 0 and the folder
    // becomes empty.
    folder.resize(folder.find_last_of('\\') + 1);
    {
        std::lock_guard guard(State().lock);
        State().programFolder = folder;
    }
    SetBackTraceStrFunc(&LineInfoBackTraceLine);
}

void AddDebugInfoFolder(const std::string& folder)
{
    std::string stored = folder;
    // FindCompanionFile adds its own backslash between folder and file name.
    while (!stored.empty() && (stored.back() == '\\' || stored.back() == '/'))
        stored.pop_back();
    std::lock_guard guard(State().lock);
    State().debugInfoFolders.push_back(stored);
}

std::string ZdliFileName(const std::string& moduleName)
{
    const size_t slash = moduleName.find_last_of("\\/");
    const size_t dot = moduleName.rfind('.');
    // A dot before the last slash belongs to a folder: "C:\v1.2\tool" becomes "C:\v1.2\tool.zdli",
    // while "C:\app\tool.exe" becomes "C:\app\tool.zdli".
    if (dot == std::string::npos || (slash != std::string::npos && dot < slash))
        return moduleName + ".zdli";
    return moduleName.substr(0, dot) + ".zdli";
}

std::unique_ptr<ByteSource> OpenFileByteSource(const std::string& fileName)
{
    HANDLE file = ::CreateFileW(rtl::Utf8ToWide(fileName).c_str(), GENERIC_READ,
                                FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_EXISTING,
                                FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return nullptr;
    return std::make_unique<FileByteSource>(file);
}

bool FindLineInfo(const void* address, std::string& module, std::string& source, int& line, int& column,
                  AddressKind kind)
{
    // The outputs are reset first, so every failure below leaves the line and column at -1 and the
    // source empty.
    module.clear();
    source.clear();
    line = -1;
    column = -1;

    // For an address inside a loaded module, the allocation base is the module's load address,
    // which also serves as its HMODULE.
    MEMORY_BASIC_INFORMATION region{};
    if (::VirtualQuery(address, &region, sizeof(region)) == 0 || !region.AllocationBase)
    {
        KeepLastError("The VirualQuery() call failed.");
        return false;
    }
    wchar_t path[MAX_PATH];
    const DWORD length = ::GetModuleFileNameW(static_cast<HMODULE>(region.AllocationBase), path, MAX_PATH);
    module = AbsoluteModulePath(ProgramFolder(), rtl::WideToUtf8({path, length}));
    if (module.empty())
    {
        KeepLastError("The module of the address is not known.");
        return false;
    }

    try
    {
        DebugLineData data;
        std::string reason;
        const std::string companion = FindCompanionFile(module);
        bool loaded = false;
        // A companion file that exists is the only source tried: if it cannot be read, the lookup
        // fails without turning to the module's own sections.
        if (!companion.empty())
        {
            std::unique_ptr<ByteSource> file = OpenFileByteSource(companion);
            loaded = file && ReadCompressedLineData(*file, 0, data, reason);
            if (!file)
                reason = "Crashed parsing the dwarf line info: the companion file cannot be opened";
        }
        else
        {
            std::unique_ptr<ByteSource> file = OpenFileByteSource(module);
            loaded = file && LoadDebugLine(*file, data, reason);
            if (!file)
                reason = "File not supported.";
        }
        if (!loaded)
        {
            KeepLastError(reason);
            return false;
        }
        const std::uint64_t runTimeBase = reinterpret_cast<uintptr_t>(region.AllocationBase);
        // Moves the address from where the module was loaded to where it was linked:
        // 0x7FF612341234 loaded at 0x7FF612340000 with link base 0x140000000 becomes 0x140001234.
        const std::uint64_t linkAddress = reinterpret_cast<uintptr_t>(address) - runTimeBase + data.linkBase;
        const SourcePosition position = SearchLineInfo(data, linkAddress, kind);
        source = position.fileName;
        line = position.line;
        column = position.column;
        return true;
    }
    catch (const std::exception& e)
    {
        // An exception from reading or searching becomes an ordinary failure with its text kept
        // for LineInfoLastError.
        KeepLastError(std::string("Crashed parsing the dwarf line info: ") + e.what());
        return false;
    }
}

std::string LineInfoLastError()
{
    std::lock_guard guard(State().lock);
    return State().lastError;
}

std::string LineInfoBackTraceLine(const void* address)
{
    // A back trace holds return addresses, which point after the call, hence the Return kind.
    return LineInfoBackTraceLineAt(address, AddressKind::Return);
}

std::string LineInfoBackTraceLineAt(const void* address, AddressKind kind)
{
    // The address part is made first, so it is there whatever the lookup gives.
    std::string text = PlainBackTraceLine(address);
    if (t_inLookup)
        return text;
    t_inLookup = true;
    std::string module, source;
    int line = -1, column = -1;
    try
    {
        FindLineInfo(address, module, source, line, column, kind);
        // A line of -1 means no position was found. A column of -1 beside a valid line is written
        // as 0.
        if (line >= 0)
            text +=
                " line " + std::to_string(line) + ", column " + std::to_string(std::max(column, 0)) + " of " + source;
        text += " in " + module;
    }
    catch (...)
    {
        text += " in " + module; // out of memory: the address part is still worth having
    }
    t_inLookup = false;
    if (text.size() > 255)
    {
        // Steps back to the start of a UTF-8 character so the cut does not split one: if byte 255
        // continues a character begun at 254, the text ends after 254 bytes.
        size_t cut = 255;
        while (cut > 0 && (static_cast<unsigned char>(text[cut]) & 0xC0) == 0x80)
            --cut;
        text.resize(cut);
    }
    return text;
}

} // namespace foundation
