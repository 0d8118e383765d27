// Our own file-system plug-in for the tests: it shows a local folder as its file system. Its settings
// file lies beside it, named like the library with ".ini" ([Mirror]: Root, the folder; Log, a file
// that gets one line a call; RootName; BackgroundFlags; Resume, 1 answers an existing target with
// "resume allowed"; UnixModes, 1 reports Unix modes). Built with both export forms, with the wide or
// the ANSI ones only (MIRROR_WFX_WIDE_ONLY, MIRROR_WFX_ANSI_ONLY), and with a .def that exports a
// set the host must refuse. Two misbehaviours for the host to survive: the listing of a folder named
// "endless" never ends, and getting a file whose name begins with "fault" faults.
#include "filesources/plugins/WfxApi.h"

#include <windows.h>

#include <algorithm>
#include <cstddef>
#include <cstdio>
#include <cstring>
#include <cwchar>
#include <mutex>
#include <string>

using namespace filesources::wfx;

namespace
{

// Handle of this library, set in DllMain. Config needs it to find the settings file beside the
// library; a null handle would give the path of the host's executable.
HMODULE s_module = nullptr;
// Held by Log while it appends a line, so lines from several threads follow one another.
std::mutex s_logLock;
// The number the host assigned at initialisation, passed back in each callback; -1 until then.
int32_t s_pluginNr = -1;
// The callbacks come in pairs, and each init form sets just its own three. A pointer can therefore
// be null, and each use tests it first.
TProgressProc s_progress = nullptr;
TProgressProcW s_progressW = nullptr;
TLogProc s_log = nullptr;
TLogProcW s_logW = nullptr;
TRequestProc s_request = nullptr;
TRequestProcW s_requestW = nullptr;

struct Settings
{
    std::wstring root;
    // An empty path, the default, turns logging off.
    std::wstring log;
    std::string rootName = "mirror";
    int32_t backgroundFlags = 0;
    bool resume = false;
    bool unixModes = false;
    bool decodeNames = false;
    bool linkFolders = false;
};

// Reads the settings file on the first call and keeps the result for as long as the library stays
// loaded; later edits to the file have no effect until then. A function-local static is
// initialised once even if several threads arrive together. The first call must come after DllMain
// has stored the module handle.
const Settings& Config()
{
    static const Settings s_settings = []
    {
        Settings settings;
        wchar_t path[MAX_PATH * 2] = {};
        ::GetModuleFileNameW(s_module, path, MAX_PATH * 2);
        std::wstring ini = path;
        // Replaces what follows the last dot, so a library "mirror.x.wfx64" reads "mirror.x.ini".
        ini = ini.substr(0, ini.rfind(L'.')) + L".ini";
        wchar_t value[1024] = {};
        ::GetPrivateProfileStringW(L"Mirror", L"Root", L"", value, 1024, ini.c_str());
        settings.root = value;
        // With the backslash guaranteed here, LocalPath can simply append a relative path. An
        // empty root stays empty.
        if (!settings.root.empty() && settings.root.back() != L'\\')
            settings.root += L'\\';
        ::GetPrivateProfileStringW(L"Mirror", L"Log", L"", value, 1024, ini.c_str());
        settings.log = value;
        char name[260] = {};
        std::string iniA(ini.begin(), ini.end());
        ::GetPrivateProfileStringA("Mirror", "RootName", "mirror", name, 260, iniA.c_str());
        settings.rootName = name;
        settings.backgroundFlags =
            static_cast<int32_t>(::GetPrivateProfileIntW(L"Mirror", L"BackgroundFlags", 0, ini.c_str()));
        settings.resume = ::GetPrivateProfileIntW(L"Mirror", L"Resume", 0, ini.c_str()) != 0;
        settings.unixModes = ::GetPrivateProfileIntW(L"Mirror", L"UnixModes", 0, ini.c_str()) != 0;
        settings.decodeNames = ::GetPrivateProfileIntW(L"Mirror", L"DecodeNames", 0, ini.c_str()) != 0;
        settings.linkFolders = ::GetPrivateProfileIntW(L"Mirror", L"LinkFolders", 0, ini.c_str()) != 0;
        return settings;
    }();
    return s_settings;
}

// The first conversion gives just the size, the second fills the string. The length is passed
// explicitly, so the terminator is not part of the count; an empty text gives 0 and an empty
// string.
std::string Utf8(const std::wstring& text)
{
    const int size =
        ::WideCharToMultiByte(CP_UTF8, 0, text.c_str(), static_cast<int>(text.size()), nullptr, 0, nullptr, nullptr);
    std::string out(static_cast<size_t>(size), '\0');
    ::WideCharToMultiByte(CP_UTF8, 0, text.c_str(), static_cast<int>(text.size()), out.data(), size, nullptr, nullptr);
    return out;
}

// Null gives an empty string. With length -1 the count includes the terminator, which is taken off
// for the string's size: "abc" reports 4 and gives 3 characters. Unused in the build with wide
// exports alone, hence the attribute.
[[maybe_unused]] std::wstring FromAnsi(const char* text)
{
    if (text == nullptr)
        return {};
    const int size = ::MultiByteToWideChar(CP_ACP, 0, text, -1, nullptr, 0);
    std::wstring out(static_cast<size_t>(size > 0 ? size - 1 : 0), L'\0');
    ::MultiByteToWideChar(CP_ACP, 0, text, -1, out.data(), size);
    return out;
}

// Goes to the system's ANSI code page, so a character that page lacks is replaced and does not
// survive the way back.
std::string ToAnsi(const std::wstring& text)
{
    const int size = ::WideCharToMultiByte(CP_ACP, 0, text.c_str(), -1, nullptr, 0, nullptr, nullptr);
    std::string out(static_cast<size_t>(size > 0 ? size - 1 : 0), '\0');
    ::WideCharToMultiByte(CP_ACP, 0, text.c_str(), -1, out.data(), size, nullptr, nullptr);
    return out;
}

// The cast works because wchar_t has 16 bits on Windows, like char16_t. Null gives an empty
// string, so the exports can pass their arguments on unchecked.
std::wstring Wide(const char16_t* text)
{
    return text ? std::wstring(reinterpret_cast<const wchar_t*>(text)) : std::wstring();
}

// Appends one line and closes the file again, so a test can read the log while the plug-in is
// still loaded. If the file cannot be opened, the line is lost without a sign.
void Log(const std::string& line)
{
    const Settings& settings = Config();
    if (settings.log.empty())
        return;
    const std::lock_guard lock(s_logLock);
    // With append access alone, each write goes to the current end of the file. Sharing lets
    // others read or write it in the meantime.
    const HANDLE file = ::CreateFileW(settings.log.c_str(), FILE_APPEND_DATA, FILE_SHARE_READ | FILE_SHARE_WRITE,
                                      nullptr, OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return;
    const std::string text = line + "\n";
    DWORD written = 0;
    ::WriteFile(file, text.data(), static_cast<DWORD>(text.size()), &written, nullptr);
    ::CloseHandle(file);
}

// Continues behind the inserted text, so a replacement is not searched again: "a:b" becomes
// "a%3Ab" and the search goes on at "b". The text to find must not be empty, as that would match
// for ever.
void Replace(std::wstring& text, const std::wstring& from, const std::wstring& to)
{
    for (size_t at = 0; (at = text.find(from, at)) != std::wstring::npos; at += to.size())
        text.replace(at, from.size(), to);
}

// "\a\b" → the root folder's "a\b". With DecodeNames a ':' of a name stands for "%3A" on disk.
std::wstring LocalPath(const std::wstring& remote)
{
    // Leading backslashes are dropped because the root already ends in one; a bare "\" therefore
    // gives the root folder itself.
    std::wstring relative = remote;
    while (!relative.empty() && relative.front() == L'\\')
        relative.erase(0, 1);
    // The way back from the decoding in FillEntry. Just the colon is encoded again; a backslash
    // still separates folders.
    if (Config().decodeNames)
        Replace(relative, L":", L"%3A");
    return Config().root + relative;
}

// What the handle given to the host points to. FindFirstCommon creates it and FsFindClose deletes
// it, so it stays valid between those calls.
struct Search
{
    HANDLE handle;
    bool endless = false;
    // Count of invented entries, from which the next name is made.
    uint64_t made = 0;
};

// Looks at the last part of the path, without trailing backslashes and regardless of case:
// "\a\Endless\" counts, "\endless\a" does not.
bool NamedEndless(const std::wstring& path)
{
    std::wstring name = path;
    while (!name.empty() && name.back() == L'\\')
        name.pop_back();
    const size_t slash = name.rfind(L'\\');
    return _wcsicmp(name.substr(slash == std::wstring::npos ? 0 : slash + 1).c_str(), L"endless") == 0;
}

// Excludes the two values that are no search before it looks into the structure.
bool IsEndless(THandle handle)
{
    return handle != InvalidHandle() && handle != nullptr && static_cast<Search*>(handle)->endless;
}

// A new name every time, so that nothing the host might do with repeats ends it.
void EndlessEntry(Search& search, TFindDataW& out)
{
    std::memset(&out, 0, sizeof out);
    out.fileAttributes = FILE_ATTRIBUTE_ARCHIVE;
    out.fileSizeLow = 1;
    const std::wstring name = L"entry" + std::to_wstring(++search.made) + L".txt";
    // Copies the terminator too, two bytes for each UTF-16 unit: "entry1.txt" has 10 characters
    // and takes 22 bytes.
    std::memcpy(out.fileName, name.c_str(), (name.size() + 1) * 2);
}

// The volatile write cannot be optimised away and raises an access violation. The call after it
// keeps the promise not to return should the write get through.
[[noreturn]] void Fault()
{
    *static_cast<volatile int*>(nullptr) = 1;
    ::ExitProcess(3);
}

// Compares the first five characters of the last path part, case included: "\a\fault1.txt"
// matches, "\fault\a.txt" does not. A shorter name compares as different.
bool NamedFault(const std::wstring& remote)
{
    const size_t slash = remote.rfind(L'\\');
    return remote.compare(slash == std::wstring::npos ? 0 : slash + 1, 5, L"fault") == 0;
}

// Translates a Windows directory entry into the record of the plug-in interface, and applies the
// settings that change what the host sees.
void FillEntry(const WIN32_FIND_DATAW& found, TFindDataW& out)
{
    std::memset(&out, 0, sizeof out);
    out.fileAttributes = found.dwFileAttributes;
    out.creationTime = {found.ftCreationTime.dwLowDateTime, found.ftCreationTime.dwHighDateTime};
    out.lastAccessTime = {found.ftLastAccessTime.dwLowDateTime, found.ftLastAccessTime.dwHighDateTime};
    out.lastWriteTime = {found.ftLastWriteTime.dwLowDateTime, found.ftLastWriteTime.dwHighDateTime};
    out.fileSizeHigh = found.nFileSizeHigh;
    out.fileSizeLow = found.nFileSizeLow;
    // With LinkFolders a folder whose name begins with "link" is reported as a link to a directory.
    if (Config().linkFolders && (found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) &&
        std::wcsncmp(found.cFileName, L"link", 4) == 0)
        out.fileAttributes |= FILE_ATTRIBUTE_REPARSE_POINT;
    // The attribute bit says that reserved0 carries a Unix mode. The numbers are octal: 0755 for a
    // folder, and 0100644 for a file, where the leading 0100000 marks a regular file.
    if (Config().unixModes)
    {
        out.fileAttributes |= kUnixModeAttribute;
        out.reserved0 = (found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) ? 0755 : 0100644;
    }
    std::wstring name = found.cFileName;
    // With DecodeNames the names on disk say what a plug-in could list: "%3A" ':' and "%5C" '\'.
    if (Config().decodeNames)
    {
        Replace(name, L"%3A", L":");
        Replace(name, L"%5C", L"\\");
    }
    // At most the field's size less one unit is copied. The last unit thus keeps the zero from the
    // memset above, and a name that is too long is cut but still terminated.
    std::memcpy(out.fileName, name.c_str(), std::min(sizeof out.fileName - 2, (name.size() + 1) * 2));
    std::memcpy(out.alternateFileName, found.cAlternateFileName, sizeof out.alternateFileName);
}

// Copies the fields in front of the name as one block, which requires both records to have the
// same layout up to fileName. The name is converted and cut to leave room for the terminator, and
// the alternate name stays empty.
[[maybe_unused]] void ToAnsiEntry(const TFindDataW& wide, TFindDataA& out)
{
    std::memset(&out, 0, sizeof out);
    std::memcpy(&out, &wide, offsetof(TFindDataW, fileName));
    const std::string name = ToAnsi(reinterpret_cast<const wchar_t*>(wide.fileName));
    std::memcpy(out.fileName, name.c_str(), std::min(name.size(), sizeof out.fileName - 1));
}

// The next entry other than "." and "..".
bool NextEntry(HANDLE handle, WIN32_FIND_DATAW& found, bool first)
{
    // With first set, found already holds the entry from FindFirstFileW, so that one is examined
    // before another is fetched. Clearing have after each round makes the later rounds call
    // FindNextFileW.
    for (bool have = first; have || ::FindNextFileW(handle, &found); have = false)
        if (std::wcscmp(found.cFileName, L".") != 0 && std::wcscmp(found.cFileName, L"..") != 0)
            return true;
    return false;
}

// Starts a listing for both export forms. On failure the returned handle is the invalid one and
// the last error tells why.
THandle FindFirstCommon(const std::wstring& path, TFindDataW& out)
{
    WIN32_FIND_DATAW found{};
    std::wstring pattern = LocalPath(path);
    // The search pattern needs a separator in front of its star: "\sub" becomes root, "sub\" and
    // then "*". For the root folder it is there already.
    if (!pattern.empty() && pattern.back() != L'\\')
        pattern += L'\\';
    const HANDLE handle = ::FindFirstFileW((pattern + L"*").c_str(), &found);
    if (handle == INVALID_HANDLE_VALUE)
        return InvalidHandle();
    // An ordinary empty folder still lists "." and "..", so it gets past the check above and ends
    // here.
    if (!NextEntry(handle, found, true))
    {
        ::FindClose(handle);
        ::SetLastError(ERROR_NO_MORE_FILES);
        // The error code is set after FindClose, which could change it, and marks an empty folder
        // as opposed to one that could not be listed.
        return InvalidHandle();
    }
    FillEntry(found, out);
    // The host owns the search from here until it calls FsFindClose. The first entry is a real one
    // even in an endless folder; the invented names start with the second.
    return new Search{handle, NamedEndless(path)};
}

bool FindNextCommon(THandle handle, TFindDataW& out)
{
    // An endless search does not touch the directory handle again, though that handle stays open
    // until the search is closed.
    if (IsEndless(handle))
    {
        EndlessEntry(*static_cast<Search*>(handle), out);
        return true;
    }
    WIN32_FIND_DATAW found{};
    if (!NextEntry(static_cast<Search*>(handle)->handle, found, false))
        return false;
    FillEntry(found, out);
    return true;
}

// Reports through the callback that matches the export form in use, and falls back to the ANSI one
// if no wide one was given. The names are copied because the callbacks take writable text. Without
// a callback the answer is 0, which lets the copy go on.
int32_t Progress(const std::wstring& source, const std::wstring& target, int32_t percent, bool wide)
{
    if (wide && s_progressW)
    {
        std::u16string from(source.begin(), source.end()), to(target.begin(), target.end());
        return s_progressW(s_pluginNr, from.data(), to.data(), percent);
    }
    if (s_progress)
    {
        std::string from = ToAnsi(source), to = ToAnsi(target);
        return s_progress(s_pluginNr, from.data(), to.data(), percent);
    }
    return 0;
}

// Copies a file from the mirrored folder to a local path in blocks, with progress after each. The
// misbehaving name is tested first, so the fault happens before a file is touched.
int32_t GetFileCommon(const std::wstring& remote, const std::wstring& local, int32_t flags, bool wide)
{
    if (NamedFault(remote))
        Fault();
    const std::wstring source = LocalPath(remote);
    const bool exists = ::GetFileAttributesW(local.c_str()) != INVALID_FILE_ATTRIBUTES;
    // An existing target is left alone unless the host allows overwriting or resuming; the Resume
    // setting decides which of the two answers it gets.
    if (exists && !(flags & (kCopyFlagsOverwrite | kCopyFlagsResume)))
        return Config().resume ? kFileExistsResumeAllowed : kFileExists;
    const HANDLE in = ::CreateFileW(source.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
    if (in == INVALID_HANDLE_VALUE)
        return kFileNotFound;
    // CREATE_ALWAYS empties an existing target, so the copy starts from the first byte with the
    // resume flag too.
    const HANDLE out = ::CreateFileW(local.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
    if (out == INVALID_HANDLE_VALUE)
    {
        ::CloseHandle(in);
        return kFileWriteError;
    }
    LARGE_INTEGER size{};
    ::GetFileSizeEx(in, &size);
    int64_t done = 0;
    int32_t result = kFileOk;
    char buffer[65536];
    // Reports 0 percent before the first block, so the host can cancel early; the answer 1 means
    // cancel.
    if (Progress(remote, local, 0, wide) == 1)
        result = kFileUserAbort;
    for (DWORD read = 0; result == kFileOk && ::ReadFile(in, buffer, sizeof buffer, &read, nullptr) && read > 0;)
    {
        DWORD written = 0;
        if (!::WriteFile(out, buffer, read, &written, nullptr) || written != read)
        {
            result = kFileWriteError;
            break;
        }
        done += read;
        // For 100000 bytes the first block of 65536 gives 65 percent and the remaining 34464 bring
        // it to 100. The size test avoids a division by zero, and done has 64 bits, so the product
        // does not overflow for large files.
        const int32_t percent = size.QuadPart > 0 ? static_cast<int32_t>(done * 100 / size.QuadPart) : 100;
        if (Progress(remote, local, percent, wide) == 1)
            result = kFileUserAbort;
    }
    ::CloseHandle(in);
    ::CloseHandle(out);
    // A cancelled or failed copy leaves no partial file. The handles have to be closed first: the
    // target was opened without sharing, so it could not be deleted while open.
    if (result != kFileOk)
        ::DeleteFileW(local.c_str());
    // Reached when a copy was started; the early returns above log no result.
    Log("result " + std::to_string(result));
    return result;
}

// "quote request N": asks through the request callback and logs the answer; "quote log N text":
// logs through the log callback.
// "properties" opens the plug-in's own dialog, a message box, over the window the program gave: the
// log names that window, and whether the box could see it disabled behind it (modal to it).
int32_t ShowProperties(void* mainWindow)
{
    const HWND owner = static_cast<HWND>(mainWindow);
    char text[64];
    std::snprintf(text, sizeof text, "properties owner %p", static_cast<void*>(owner));
    // Logged before the message box, which blocks until it is closed, so a test can see the
    // window's address while the box is open.
    Log(text);
    ::MessageBoxW(owner, L"Mirror properties", L"Mirror", MB_OK);
    return kExecOk;
}

// Handles the commands that need no window, for both export forms. The remote name is not used.
// The "quote request" and "quote log" tests must come before the general "quote " test, which
// would swallow them.
int32_t ExecuteCommon(const std::wstring&, const std::wstring& verb, bool wide)
{
    if (verb.rfind(L"quote request ", 0) == 0)
    {
        // 14 is the length of the prefix, so "quote request 3" gives type 3.
        const int32_t type = std::stoi(verb.substr(14));
        bool answered = false;
        std::string answer;
        if (wide && s_requestW)
        {
            // The preset text shows what the host did with the buffer: if it leaves it alone, the
            // log says "preset". Its size is passed as 64 characters.
            char16_t buffer[64] = u"preset";
            answered = s_requestW(s_pluginNr, type, nullptr, nullptr, buffer, 64) != 0;
            answer = Utf8(reinterpret_cast<const wchar_t*>(buffer));
        }
        else if (s_request)
        {
            char buffer[64] = "preset";
            answered = s_request(s_pluginNr, type, nullptr, nullptr, buffer, 64) != 0;
            answer = buffer;
        }
        // Without a callback the line says "refused" with an empty answer.
        Log("request " + std::to_string(type) + (answered ? " answered " : " refused ") + answer);
        return kExecOk;
    }
    if (verb.rfind(L"quote log ", 0) == 0)
    {
        // Searches behind the 10 characters of the prefix. "quote log 2 hello world" has its blank
        // at 11, which gives type 2 and the text "hello world". Without a blank the count in
        // substr is huge and gets clamped to the end, and the text is empty.
        const size_t blank = verb.find(L' ', 10);
        const int32_t type = std::stoi(verb.substr(10, blank - 10));
        const std::wstring text = blank == std::wstring::npos ? std::wstring() : verb.substr(blank + 1);
        if (wide && s_logW)
        {
            // A copy, because the callback takes writable text.
            std::u16string copy(text.begin(), text.end());
            s_logW(s_pluginNr, type, copy.data());
        }
        else if (s_log)
        {
            std::string copy = ToAnsi(text);
            s_log(s_pluginNr, type, copy.data());
        }
        return kExecOk;
    }
    // Accepted without doing anything; the log line written by the caller is the trace a test can
    // look for.
    if (verb.rfind(L"chmod ", 0) == 0 || verb.rfind(L"quote ", 0) == 0)
        return kExecOk;
    // Hands any other verb back to the host to deal with itself.
    return kExecYourself;
}

// Remote names as they go into the log, in UTF-8; null gives an empty string.
[[maybe_unused]] std::string Name(const char16_t* text)
{
    return Utf8(Wide(text));
}

} // namespace

extern "C"
{

    // Stores just the handle. Reading the settings waits for the first use of Config, so no file
    // is opened while the loader lock is held.
    BOOL WINAPI DllMain(HINSTANCE instance, DWORD reason, LPVOID)
    {
        if (reason == DLL_PROCESS_ATTACH)
            s_module = instance;
        return TRUE;
    }

#ifndef MIRROR_WFX_ANSI_ONLY
    // Keeps the wide callbacks. If the host also calls FsInit, both sets are present and the form
    // of each later export picks between them.
    int32_t FsInitW(int32_t pluginNr, TProgressProcW progress, TLogProcW log, TRequestProcW request)
    {
        Log("FsInitW " + std::to_string(pluginNr));
        s_pluginNr = pluginNr;
        s_progressW = progress;
        s_logW = log;
        s_requestW = request;
        return 0;
    }

    THandle FsFindFirstW(char16_t* path, TFindDataW* findData)
    {
        // Logging comes before the search, since its own file calls could change the last error
        // that the search leaves for the host.
        Log("FsFindFirstW " + Name(path));
        return FindFirstCommon(Wide(path), *findData);
    }

    int32_t FsFindNextW(THandle handle, TFindDataW* findData)
    {
        // Calls on an endless search are not logged, as the log would otherwise grow with each
        // invented entry.
        if (!IsEndless(handle))
            Log("FsFindNextW");
        return FindNextCommon(handle, *findData) ? 1 : 0;
    }

    void FsStatusInfoW(char16_t* remoteDir, int32_t startEnd, int32_t operation)
    {
        Log("FsStatusInfoW " + Name(remoteDir) + " " + std::to_string(startEnd) + " " + std::to_string(operation));
    }

    // The callback is not stored; the logged numbers are the whole effect.
    void FsSetCryptCallbackW(TCryptProcW, int32_t cryptoNr, int32_t flags)
    {
        Log("FsSetCryptCallbackW " + std::to_string(cryptoNr) + " " + std::to_string(flags));
    }

    // The remote info is ignored, and the last argument selects the wide progress callback.
    int32_t FsGetFileW(char16_t* remoteName, char16_t* localName, int32_t copyFlags, TRemoteInfo*)
    {
        Log("FsGetFileW " + Name(remoteName) + " " + std::to_string(copyFlags));
        return GetFileCommon(Wide(remoteName), Wide(localName), copyFlags, true);
    }

    // Copies in one system call without progress reports.
    int32_t FsPutFileW(char16_t* localName, char16_t* remoteName, int32_t copyFlags)
    {
        Log("FsPutFileW " + Name(remoteName) + " " + std::to_string(copyFlags));
        const std::wstring target = LocalPath(Wide(remoteName));
        if (::GetFileAttributesW(target.c_str()) != INVALID_FILE_ATTRIBUTES &&
            !(copyFlags & (kCopyFlagsOverwrite | kCopyFlagsResume)))
            return Config().resume ? kFileExistsResumeAllowed : kFileExists;
        // FALSE lets CopyFileW replace the target; whether that is allowed was settled by the
        // check above.
        return ::CopyFileW(Wide(localName).c_str(), target.c_str(), FALSE) ? kFileOk : kFileWriteError;
    }

    int32_t FsExecuteFileW(void* mainWindow, char16_t* remoteName, char16_t* verb)
    {
        Log("FsExecuteFileW " + Name(remoteName) + " " + Name(verb));
        // Handled here because ShowProperties needs the window, which ExecuteCommon does not
        // receive.
        if (Wide(verb) == L"properties")
            return ShowProperties(mainWindow);
        return ExecuteCommon(Wide(remoteName), Wide(verb), true);
    }

    // The buffer is both input and output: it arrives with the remote name and leaves with the
    // local path. The path therefore has to be worked out completely before the copy overwrites
    // the name.
    int32_t FsGetLocalNameW(char16_t* remoteName, int32_t maxLen)
    {
        Log("FsGetLocalNameW " + Name(remoteName));
        const std::wstring local = LocalPath(Wide(remoteName));
        // maxLen counts the terminator, so a path of 10 characters needs at least 11. If it does
        // not fit, the buffer stays as it was.
        if (static_cast<int32_t>(local.size()) >= maxLen)
            return 0;
        std::memcpy(remoteName, local.c_str(), (local.size() + 1) * sizeof(char16_t));
        return 1;
    }

    int32_t FsDeleteFileW(char16_t* remoteName)
    {
        Log("FsDeleteFileW " + Name(remoteName));
        return ::DeleteFileW(LocalPath(Wide(remoteName)).c_str()) ? 1 : 0;
    }

    int32_t FsRemoveDirW(char16_t* remoteName)
    {
        Log("FsRemoveDirW " + Name(remoteName));
        // RemoveDirectoryW removes just empty folders, so the contents have to be deleted first.
        return ::RemoveDirectoryW(LocalPath(Wide(remoteName)).c_str()) ? 1 : 0;
    }

    int32_t FsMkDirW(char16_t* path)
    {
        Log("FsMkDirW " + Name(path));
        const std::wstring local = LocalPath(Wide(path));
        const DWORD attributes = ::GetFileAttributesW(local.c_str());
        // A folder that exists already counts as success. A file of that name does not, and
        // CreateDirectoryW then fails.
        if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY))
            return 1;
        return ::CreateDirectoryW(local.c_str(), nullptr) ? 1 : 0;
    }

    int32_t FsRenMovFileW(char16_t* oldName, char16_t* newName, int32_t move, int32_t overWrite, TRemoteInfo*)
    {
        Log("FsRenMovFileW " + Name(oldName) + " " + Name(newName) + " " + std::to_string(move) + " " +
            std::to_string(overWrite));
        // Both names are paths of the plug-in's file system, so both are mapped into the mirrored
        // folder.
        const std::wstring from = LocalPath(Wide(oldName)), to = LocalPath(Wide(newName));
        if (!overWrite && ::GetFileAttributesW(to.c_str()) != INVALID_FILE_ATTRIBUTES)
            return Config().resume ? kFileExistsResumeAllowed : kFileExists;
        // The overwrite flag turns into MOVEFILE_REPLACE_EXISTING for a move and into a cleared
        // fail-if-exists argument for a copy.
        if (move)
            return ::MoveFileExW(from.c_str(), to.c_str(), overWrite ? MOVEFILE_REPLACE_EXISTING : 0) ? kFileOk
                                                                                                      : kFileWriteError;
        return ::CopyFileW(from.c_str(), to.c_str(), overWrite ? FALSE : TRUE) ? kFileOk : kFileExists;
    }

    int32_t FsSetAttrW(char16_t* remoteName, int32_t newAttr)
    {
        Log("FsSetAttrW " + Name(remoteName) + " " + std::to_string(newAttr));
        // Sets the whole attribute set to the given value; bits missing from it are cleared.
        return ::SetFileAttributesW(LocalPath(Wide(remoteName)).c_str(), static_cast<DWORD>(newAttr)) ? 1 : 0;
    }

    int32_t FsSetTimeW(char16_t* remoteName, TFileTime* creationTime, TFileTime* lastAccessTime,
                       TFileTime* lastWriteTime)
    {
        Log("FsSetTimeW " + Name(remoteName) + (creationTime ? " creation" : "") + (lastAccessTime ? " access" : "") +
            (lastWriteTime ? " write" : ""));
        // The backup flag is needed to open a folder, so times can be set on folders as well as on
        // files.
        const HANDLE file = ::CreateFileW(LocalPath(Wide(remoteName)).c_str(), FILE_WRITE_ATTRIBUTES, FILE_SHARE_READ,
                                          nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
        if (file == INVALID_HANDLE_VALUE)
            return 0;
        // The cast relies on TFileTime holding the same low and high halves as FILETIME. A null
        // pointer stays null, and SetFileTime then leaves that time unchanged.
        const auto time = [](TFileTime* value) { return reinterpret_cast<FILETIME*>(value); };
        const BOOL done = ::SetFileTime(file, time(creationTime), time(lastAccessTime), time(lastWriteTime));
        ::CloseHandle(file);
        return done ? 1 : 0;
    }

    int32_t FsContentGetDefaultViewW(char16_t* contents, char16_t* headers, char16_t* widths, char16_t* options,
                                     int32_t maxLen)
    {
        Log("FsContentGetDefaultViewW");
        // Copies at most maxLen - 1 characters and adds a terminator, so each buffer needs room
        // for at least one character.
        const auto put = [maxLen](char16_t* buffer, const char16_t* text)
        {
            int32_t i = 0;
            for (; text[i] != 0 && i < maxLen - 1; ++i)
                buffer[i] = text[i];
            buffer[i] = 0;
        };
        // The line separators are a backslash followed by the letter n, two characters, and not a
        // real line break.
        put(contents, u"[=tc.size.bytes]\\n[=tc.writedate]\\n");
        put(headers, u"Bytes\\nWritten\\n");
        put(widths, u"160,40,-90,140");
        put(options, u"-1|0");
        return 1;
    }
#endif

#ifndef MIRROR_WFX_WIDE_ONLY
    // Counterpart of FsInitW for the ANSI callbacks; the plug-in number is shared by both.
    int32_t FsInit(int32_t pluginNr, TProgressProc progress, TLogProc log, TRequestProc request)
    {
        Log("FsInit " + std::to_string(pluginNr));
        s_pluginNr = pluginNr;
        s_progress = progress;
        s_log = log;
        s_request = request;
        return 0;
    }

    THandle FsFindFirst(char* path, TFindDataA* findData)
    {
        Log("FsFindFirst " + Utf8(FromAnsi(path)));
        TFindDataW wide{};
        // The search itself runs in wide characters and just the result is converted. If it fails,
        // the host's record is left untouched.
        const THandle handle = FindFirstCommon(FromAnsi(path), wide);
        if (handle != InvalidHandle())
            ToAnsiEntry(wide, *findData);
        return handle;
    }

    int32_t FsFindNext(THandle handle, TFindDataA* findData)
    {
        // Endless searches stay out of the log, as in the wide form.
        if (!IsEndless(handle))
            Log("FsFindNext");
        TFindDataW wide{};
        if (!FindNextCommon(handle, wide))
            return 0;
        ToAnsiEntry(wide, *findData);
        return 1;
    }

    void FsStatusInfo(char* remoteDir, int32_t startEnd, int32_t operation)
    {
        Log("FsStatusInfo " + Utf8(FromAnsi(remoteDir)) + " " + std::to_string(startEnd) + " " +
            std::to_string(operation));
    }

    void FsSetCryptCallback(TCryptProc, int32_t cryptoNr, int32_t flags)
    {
        Log("FsSetCryptCallback " + std::to_string(cryptoNr) + " " + std::to_string(flags));
    }

    int32_t FsGetFile(char* remoteName, char* localName, int32_t copyFlags, TRemoteInfo*)
    {
        Log("FsGetFile " + Utf8(FromAnsi(remoteName)) + " " + std::to_string(copyFlags));
        // The last argument makes Progress use the ANSI callback, even where a wide one was
        // registered too.
        return GetFileCommon(FromAnsi(remoteName), FromAnsi(localName), copyFlags, false);
    }

    int32_t FsExecuteFile(void* mainWindow, char* remoteName, char* verb)
    {
        Log("FsExecuteFile " + Utf8(FromAnsi(remoteName)) + " " + Utf8(FromAnsi(verb)));
        if (FromAnsi(verb) == L"properties")
            return ShowProperties(mainWindow);
        return ExecuteCommon(FromAnsi(remoteName), FromAnsi(verb), false);
    }
#endif

    // Shared by both export forms, because either kind of listing uses the same Search. The
    // invalid handle and null are ignored.
    int32_t FsFindClose(THandle handle)
    {
        Log("FsFindClose");
        if (handle != InvalidHandle() && handle != nullptr)
        {
            ::FindClose(static_cast<Search*>(handle)->handle);
            // Deleted after FindClose, which still needs the handle stored inside. The host must
            // not use the search afterwards.
            delete static_cast<Search*>(handle);
        }
        return 0;
    }

    void FsGetDefRootName(char* defRootName, int32_t maxLen)
    {
        Log("FsGetDefRootName");
        const std::string& name = Config().rootName;
        // Leaves one byte for the terminator: with maxLen 4, "mirror" becomes "mir". maxLen has to
        // be at least 1, as the subtraction is converted to an unsigned size.
        const size_t length = std::min(name.size(), static_cast<size_t>(maxLen - 1));
        std::memcpy(defRootName, name.data(), length);
        defRootName[length] = 0;
    }

    int32_t FsGetBackgroundFlags()
    {
        Log("FsGetBackgroundFlags");
        return Config().backgroundFlags;
    }

    // Records the size and interface version the host announces, in the form "high.low"; nothing
    // from the structure is kept.
    void FsSetDefaultParams(TDefaultParams* params)
    {
        Log("FsSetDefaultParams " + std::to_string(params->size) + " " +
            std::to_string(params->pluginInterfaceVersionHi) + "." + std::to_string(params->pluginInterfaceVersionLow));
    }

} // extern "C"
