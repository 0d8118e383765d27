/*
 * Gives Lua scripts access to the program and runs script files. `ExecuteScript` loads the library
 * on demand, gets a state from `NewProgramState`, compiles the file with `LoadScriptFile` and
 * calls it under a stop watch. `RegisterLuaTables` fills the script's global tables with C++
 * functions, each wrapped in `Protected` so that it may throw. These read their arguments into C++
 * values first, and those that touch windows, the clipboard or commands do so through
 * `OnMainThread`. The program's callbacks are shared between threads, so they sit behind one lock
 * and are copied out before use.
 */
#include "filesources/plugins/lua/LuaScript.h"

#include "controls/ShowMsg.h"
#include "filesources/File.h"
#include "filesources/filesystem/FileSystemFileSource.h"
#include "filesources/plugins/WdxModule.h"
#include "filesources/plugins/lua/LuaIoOs.h"
#include "filesources/plugins/lua/LuaProtected.h"
#include "filesources/plugins/lua/LuaScriptStop.h"
#include "foundation/ConvEncoding.h"
#include "foundation/DateTimeUtils.h"
#include "foundation/DirectoryEnumeration.h"
#include "foundation/EncodingConversion.h"
#include "foundation/FileClipboard.h"
#include "foundation/FilePrimitives.h"
#include "foundation/FileProcedures.h"
#include "foundation/Links.h"
#include "foundation/Masks.h"
#include "foundation/OperationLog.h"
#include "foundation/PathUtils.h"
#include "foundation/PathVariables.h"
#include "foundation/ResourceStrings.h"
#include "foundation/RunningPrograms.h"
#include "platform/rtl/Format.h"
#include "platform/rtl/MainThread.h"
#include "platform/rtl/UnicodeCategory.h"
#include "platform/rtl/Utf8.h"
#include "platform/rtl/Utf8Case.h"

#include <windows.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <sstream>

namespace lua
{

namespace
{

const foundation::ResourceString rsmsgscriptcantfindlibrary{"ulng.rsmsgscriptcantfindlibrary",
                                                            "ERROR: Problem loading Lua library file \"%s\""};

// The registry name of the metatable that marks search handles. `RegisterLuaTables` creates it,
// `SysFindFirst` attaches it and `CheckSearch` tests for it, so all three must use this one
// constant.
constexpr const char* kSearchHandle = "RavlenSearchHandle";

// Guards both variables below. It is held just long enough to copy or replace a callback, not
// while one runs.
std::mutex s_servicesLock;
TLuaProgramServices s_services;
std::function<void(const std::string&)> s_errorBox;

// Returns a copy so that the callbacks run with the lock released. `std::mutex` is not recursive:
// a callback that came back to `LuaProgramServices` or a setter would otherwise block on its own
// thread.
TLuaProgramServices Services()
{
    std::lock_guard lock(s_servicesLock);
    return s_services;
}

// The program's windows and commands belong to the main thread; a content module's state calls from
// the panels' workers and the search thread, which hand the call over and wait.
template <class Call> void OnMainThread(Call&& call)
{
    // The callers' lambdas capture locals by reference, which holds up because both branches
    // return after the call has run. A version that queued the call and went on would leave them
    // with dangling references.
    if (rtl::IsMainThread())
        call();
    else
        rtl::Synchronize(std::forward<Call>(call));
}

// Expects the table on top of the stack and leaves it there, so several calls can add to the same
// table.
void SetFunctions(lua_State* L, std::initializer_list<std::pair<const char*, lua_CFunction>> functions)
{
    for (const auto& [name, function] : functions)
    {
        lua_pushcfunction(L, function);
        // With the function on top the table is at -2. The call pops the function, which puts the
        // table back on top for the next round.
        Lua().lua_setfield(L, -2, name);
    }
}

// Leaves the stack as it found it, since `lua_setglobal` pops the finished table. A global of the
// same name is replaced.
void NewGlobalTable(lua_State* L, const char* name,
                    std::initializer_list<std::pair<const char*, lua_CFunction>> functions)
{
    lua_newtable(L);
    SetFunctions(L, functions);
    lua_setglobal(L, name);
}

// Text arguments: a number reads as its text, anything else as an empty text.
std::string Text(lua_State* L, int index)
{
    return Lua().lua_isstring(L, index) ? lua_tostring(L, index) : std::string();
}

// Required strings of the dialog and clipboard functions.
std::string CheckText(lua_State* L, int index)
{
    // A missing argument has the type none and fails here too. The exception needs a `Protected`
    // wrapper above it, which puts the script's position before a text such as "bad argument #2
    // (string expected)".
    if (Lua().lua_type(L, index) != LUA_TSTRING && Lua().lua_type(L, index) != LUA_TNUMBER)
        throw LuaError{"bad argument #" + std::to_string(index) + " (string expected)"};
    return lua_tostring(L, index);
}

// Optional numbers and booleans of another type count as absent.
lua_Integer OptInteger(lua_State* L, int index, lua_Integer fallback)
{
    // Looks at the stored type, so the text "5" counts as absent although Lua itself would convert
    // it.
    return Lua().lua_type(L, index) == LUA_TNUMBER ? lua_tointeger(L, index) : fallback;
}

bool OptBoolean(lua_State* L, int index, bool fallback)
{
    // The type test comes first because `lua_toboolean` takes everything but nil and false as
    // true, even the number 0.
    return lua_isboolean(L, index) ? Lua().lua_toboolean(L, index) != 0 : fallback;
}

// The returned 1 is the number of results Lua should take from the stack, so a function can end
// with `return PushBoolean(...)`. `PushText` follows the same pattern.
int PushBoolean(lua_State* L, bool value)
{
    Lua().lua_pushboolean(L, value ? 1 : 0);
    return 1;
}

int PushText(lua_State* L, std::string_view text)
{
    Push(L, text);
    return 1;
}

// SysUtils

int SysSleep(lua_State* L)
{
    ::Sleep(static_cast<DWORD>(std::max<lua_Integer>(0, OptInteger(L, 1, 0))));
    return 0;
}

int SysGetTickCount(lua_State* L)
{
    // Milliseconds since the system started. The 64-bit counter doesn't wrap after 49.7 days as
    // the 32-bit one does, so scripts can subtract two readings.
    lua_pushinteger(L, static_cast<lua_Integer>(::GetTickCount64()));
    return 1;
}

// The userdata holds a pointer and not the record, because Lua frees the block as raw memory
// without running C++ destructors. The handle owns the record; a null `rec` means that the search
// is closed.
struct SearchHandle
{
    foundation::TSearchRecEx* rec;
};

// Leaves one new table on top of the stack. `Time` is a Unix time because `SysFindFirst` starts
// the search with `kFindUnixTime`.
void PushSearchRecord(lua_State* L, const foundation::TSearchRecEx& rec)
{
    lua_newtable(L);
    Push(L, rec.Name);
    Lua().lua_setfield(L, -2, "Name");
    lua_pushinteger(L, rec.Size);
    Lua().lua_setfield(L, -2, "Size");
    lua_pushinteger(L, static_cast<lua_Integer>(rec.Time));
    Lua().lua_setfield(L, -2, "Time");
    lua_pushinteger(L, rec.Attr);
    Lua().lua_setfield(L, -2, "Attr");
}

int SysFindFirst(lua_State* L)
{
    // Owned by the smart pointer until a handle exists, so the early return below frees it.
    auto rec = std::make_unique<foundation::TSearchRecEx>();
    if (foundation::FindFirst(Text(L, 1), foundation::kFindUnixTime, *rec) != 0)
    {
        foundation::FindClose(*rec);
        Lua().lua_pushnil(L);
        return 1;
    }
    auto* handle = static_cast<SearchHandle*>(lua_newuserdata(L, sizeof(SearchHandle)));
    // Ownership passes to the handle here. From the moment the metatable is attached, the
    // collector closes the search through `__gc` if the script doesn't.
    handle->rec = rec.release();
    luaL_getmetatable(L, kSearchHandle);
    Lua().lua_setmetatable(L, -2);
    PushSearchRecord(L, *handle->rec);
    // Two results, the handle and the first match, against a single nil when nothing was found. A
    // script can therefore test the first result alone.
    return 2;
}

SearchHandle* CheckSearch(lua_State* L)
{
    // Raises a Lua error by long jump when argument 1 is not a search handle. The callers make
    // this their first step, before they have any object whose destructor would be skipped.
    return static_cast<SearchHandle*>(Lua().luaL_checkudata(L, 1, kSearchHandle));
}

int SysFindNext(lua_State* L)
{
    SearchHandle* handle = CheckSearch(L);
    // `rec` is null once the script has called `FindClose`; a later `FindNext` then ends with nil
    // and doesn't touch a deleted record.
    if (!handle->rec || foundation::FindNext(*handle->rec) != 0)
    {
        Lua().lua_pushnil(L);
        return 1;
    }
    // Hands back the same handle, so that `h, r = FindNext(h)` keeps working in a loop. At the end
    // of the search `h` becomes nil, and unless the script kept another reference the collector
    // closes the handle.
    Lua().lua_pushvalue(L, 1);
    PushSearchRecord(L, *handle->rec);
    return 2;
}

// Also the handle's finaliser, so that a script that forgets FindClose leaks nothing.
int SysFindClose(lua_State* L)
{
    SearchHandle* handle = CheckSearch(L);
    if (handle->rec)
    {
        foundation::FindClose(*handle->rec);
        delete handle->rec;
        // Cleared because this function can run twice on a handle: once when the script calls
        // `FindClose`, and again as its finaliser. The second run finds null and does nothing.
        handle->rec = nullptr;
    }
    return 0;
}

int SysFileExists(lua_State* L)
{
    return PushBoolean(L, foundation::FileExists(Text(L, 1)));
}

int SysDirectoryExists(lua_State* L)
{
    return PushBoolean(L, foundation::DirectoryExists(Text(L, 1)));
}

int SysFileGetAttr(lua_State* L)
{
    const uint32_t attributes = foundation::FileGetAttr(Text(L, 1));
    // The failure value is 0xFFFFFFFF, which would reach the script as 4294967295; it gets -1
    // instead.
    lua_pushinteger(L, attributes == INVALID_FILE_ATTRIBUTES ? -1 : static_cast<lua_Integer>(attributes));
    return 1;
}

int SysFileSetTime(lua_State* L)
{
    // Each of the three times is optional by itself: an argument that isn't a number is passed on
    // as 0.
    const auto time = [L](int index)
    { return Lua().lua_type(L, index) == LUA_TNUMBER ? foundation::UnixTimeToFileTime(lua_tointeger(L, index)) : 0; };
    return PushBoolean(L, foundation::FileSetTime(Text(L, 1), time(2), time(3), time(4)));
}

int SysCreateDirectory(lua_State* L)
{
    const std::string path = Text(L, 1);
    // The second test makes an existing folder count as success even if `ForceDirectories` reports
    // false for it. An empty path fails without touching the disk.
    return PushBoolean(L, !path.empty() && (foundation::ForceDirectories(path) || foundation::DirectoryExists(path)));
}

int SysRemoveDirectory(lua_State* L)
{
    const std::string path = Text(L, 1);
    // Removes the folder with everything in it. The result tells whether the folder is gone, not
    // whether this call removed it, so a path that didn't exist gives true.
    if (foundation::DirectoryExists(path))
        foundation::DeleteFileOrFolderTree(path);
    return PushBoolean(L, !foundation::DirectoryExists(path));
}

int SysCreateHardLink(lua_State* L)
{
    return PushBoolean(L, foundation::CreateHardLink(Text(L, 1), Text(L, 2)));
}

int SysCreateSymbolicLink(lua_State* L)
{
    return PushBoolean(L, foundation::CreateSymbolicLink(Text(L, 1), Text(L, 2)));
}

int SysReadSymbolicLink(lua_State* L)
{
    const std::string path = Text(L, 1);
    // With true as the second argument the whole chain of links is followed; otherwise just the
    // target stored in this one link is read.
    return PushText(L, OptBoolean(L, 2, false) ? foundation::ResolveLinkChain(path) : foundation::ReadLinkTarget(path));
}

int SysExtractFileExt(lua_State* L)
{
    const std::string ext = foundation::ExtractExtWithoutDot(Text(L, 1));
    // The dot goes back on only if there is an extension: "a.txt" gives ".txt", while "a" gives an
    // empty text and not ".".
    return PushText(L, ext.empty() ? ext : "." + ext);
}

int SysExtractFileDir(lua_State* L)
{
    return PushText(L, foundation::StripTrailingDelimiter(foundation::ExtractDirPart(Text(L, 1))));
}

int SysExtractFilePath(lua_State* L)
{
    return PushText(L, foundation::ExtractDirPart(Text(L, 1)));
}

int SysExtractFileName(lua_State* L)
{
    return PushText(L, foundation::ExtractNamePart(Text(L, 1)));
}

int SysExtractFileDrive(lua_State* L)
{
    return PushText(L, foundation::StripTrailingDelimiter(foundation::GetRootOfPath(Text(L, 1))));
}

std::string WithDelimiter(std::string folder)
{
    // An empty folder stays empty. Adding the delimiter would turn "no base given" into "\", the
    // root of the current drive.
    if (!folder.empty() && folder.back() != '\\')
        folder += '\\';
    return folder;
}

int SysGetAbsolutePath(lua_State* L)
{
    const std::string name = Text(L, 1);
    // A name that is already absolute comes back as it is, with any ".." in it left alone; dot
    // segments are resolved only for names joined to the base.
    if (foundation::ClassifyPath(name) == foundation::PathKind::Absolute)
        return PushText(L, name);
    return PushText(L, foundation::ResolveDotSegments(foundation::MakeAbsolutePath(WithDelimiter(Text(L, 2)), name)));
}

int SysGetRelativePath(lua_State* L)
{
    const std::string name = Text(L, 1);
    const std::string base = WithDelimiter(Text(L, 2));
    // A name outside the base is returned unchanged, so the script has to expect an absolute path
    // as the result too.
    if (foundation::IsPathWithin(base, name, foundation::PathDepth::Any, foundation::PathEquality::Allowed))
        return PushText(L, foundation::StripBasePath(base, name));
    return PushText(L, name);
}

int SysMatchesMask(lua_State* L)
{
    return PushBoolean(
        L, foundation::MaskMatches(Text(L, 1), Text(L, 2), static_cast<foundation::TMaskOptions>(OptInteger(L, 3, 0))));
}

int SysMatchesMaskList(lua_State* L)
{
    // Only a real string replaces the default ";". A number in this place is ignored, although
    // `Text` would have read it as text.
    const std::string separator = Lua().lua_type(L, 3) == LUA_TSTRING ? lua_tostring(L, 3) : ";";
    return PushBoolean(L, foundation::MaskListMatches(Text(L, 1), Text(L, 2), separator,
                                                      static_cast<foundation::TMaskOptions>(OptInteger(L, 4, 0))));
}

int SysExecute(lua_State* L)
{
    const std::string line = Text(L, 1);
    bool started = false;
    OnMainThread(
        [&]
        {
            // Caught inside the lambda, so that no exception has to cross from the main thread to
            // the waiting one. The script sees a failed start as false.
            try
            {
                started = foundation::ShellExecuteCommandLine(line);
            }
            catch (const std::exception&)
            {
                started = false;
            }
        });
    return PushBoolean(L, started);
}

int SysExpandEnv(lua_State* L)
{
    const std::string text = Text(L, 1);
    return PushText(L, OptBoolean(L, 2, false) ? foundation::ExpandVariables(text)
                                               : foundation::detail::ExpandEnvironment(text));
}

int64_t UnixTimeOf(rtl::TDateTime time)
{
    return foundation::LocalDateTimeToUnixTime(time);
}

int SysGetFileProperty(lua_State* L)
{
    const std::string path = Text(L, 1);
    // A missing index becomes -1, which matches no case below and ends in nil.
    const lua_Integer index = OptInteger(L, 2, -1);
    std::unique_ptr<filesources::TFile> file;
    try
    {
        file = filesources::TFileSystemFileSource::CreateFileFromDisk(path);
    }
    catch (const std::exception&)
    {
    }
    // An unreadable or missing file is no script error: the exception above is swallowed and the
    // result is nil, the same as for a property without a value.
    if (!file)
    {
        Lua().lua_pushnil(L);
        return 1;
    }
    try
    {
        switch (index)
        {
        case 0:
            lua_pushinteger(L, file->GetSize());
            return 1;
        case 1:
            lua_pushinteger(L, file->GetAttributes());
            return 1;
        case 4:
            lua_pushinteger(L, UnixTimeOf(file->GetModificationTime()));
            return 1;
        case 5:
            lua_pushinteger(L, UnixTimeOf(file->GetCreationTime()));
            return 1;
        case 6:
            lua_pushinteger(L, UnixTimeOf(file->GetLastAccessTime()));
            return 1;
        case 7:
            lua_pushinteger(L, UnixTimeOf(file->GetChangeTime()));
            return 1;
        case 2:
        case 3:
        case 8:
        case 9:
        {
            // These four aren't taken directly from the file object made above. 2 and 3 both need
            // the owner property, which holds the group and the owner together; 8 asks for the
            // type and 9 for the comment.
            const filesources::TFilePropertyType type = index <= 3   ? filesources::fpOwner
                                                        : index == 8 ? filesources::fpType
                                                                     : filesources::fpComment;
            // The properties have to be fetched before the getters below are asked. If one was not
            // filled, the pointer is null and control goes on to the nil at the end.
            filesources::TFileSystemFileSource::GetSharedInstance()->RetrieveProperties(*file, {type}, {});
            if (index <= 3)
            {
                if (const filesources::TFileOwnerProperty* owner = file->GetOwnerProperty())
                    return PushText(L, index == 2 ? owner->GroupStr : owner->OwnerStr);
            }
            else if (const auto* text = dynamic_cast<const filesources::TFileTextProperty*>(file->GetProperty(type)))
                return PushText(L, text->GetValue());
            break;
        }
        default:
            break;
        }
    }
    catch (const std::exception&)
    {
        // A property the local source did not fill.
    }
    // The common end for an unknown index, a property that is absent and an exception: one nil, so
    // that every path returns exactly one value.
    Lua().lua_pushnil(L);
    return 1;
}

int SysGetTempName(lua_State* L)
{
    // The delimiter makes "tmp" the start of a file name inside the folder; without it, it would
    // be added to the folder's own name.
    return PushText(L, foundation::MakeTempFileName(WithDelimiter(foundation::GetSessionTempDir()) + "tmp", ""));
}

// LazUtf8

int Utf8Pos(lua_State* L)
{
    const lua_Integer start = OptInteger(L, 3, 1);
    // The start is raised to at least 1 before the cast, because a negative number would turn into
    // a huge `size_t`.
    lua_pushinteger(L, static_cast<lua_Integer>(
                           rtl::Utf8Pos(Text(L, 1), Text(L, 2), static_cast<size_t>(std::max<lua_Integer>(1, start)))));
    return 1;
}

// One step of the iterator that `Utf8Next` returns. Upvalue 1 holds the text and upvalue 2 the
// byte offset of the next character, counted from 0. For "aé", which takes three bytes, the steps
// give 1 and "a", then 2 and "é", and then nothing, as the offset 3 equals the size.
int Utf8NextStep(lua_State* L)
{
    const std::string text = lua_tostring(L, lua_upvalueindex(1));
    const auto position = static_cast<size_t>(lua_tointeger(L, lua_upvalueindex(2)));
    // Returning no values gives the `for` loop a nil and so ends it.
    if (position >= text.size())
        return 0;
    const size_t length = rtl::Utf8CodePointLength(static_cast<unsigned char>(text[position]));
    // Stops at a byte that can't start a character, or at a character cut off by the end of the
    // text. Going on would give a zero step, repeated endlessly, or read past the end.
    if (length == 0 || position + length > text.size())
        return 0;
    lua_pushinteger(L, static_cast<lua_Integer>(position + length));
    // Stores the new offset in the closure and pops it, so the two results pushed next are the
    // ones that Lua takes.
    lua_replace(L, lua_upvalueindex(2));
    lua_pushinteger(L, static_cast<lua_Integer>(position + 1));
    Push(L, std::string_view(text).substr(position, length));
    return 2;
}

int Utf8Next(lua_State* L)
{
    Push(L, Text(L, 1));
    lua_pushinteger(L, 0);
    // Takes the text and the offset off the stack as the closure's two upvalues. Each call of
    // `Next` makes its own closure, so loops over several texts don't disturb one another.
    Lua().lua_pushcclosure(L, Protected<Utf8NextStep>, 2);
    return 1;
}

int Utf8Copy(lua_State* L)
{
    // Values below the valid range are raised before the casts to `size_t`. A missing count is 0,
    // which asks for no characters and not for the rest of the text.
    const lua_Integer first = std::max<lua_Integer>(1, OptInteger(L, 2, 1));
    const lua_Integer count = std::max<lua_Integer>(0, OptInteger(L, 3, 0));
    return PushText(L, rtl::Utf8Copy(Text(L, 1), static_cast<size_t>(first), static_cast<size_t>(count)));
}

int Utf8LengthOf(lua_State* L)
{
    lua_pushinteger(L, static_cast<lua_Integer>(rtl::Utf8Length(Text(L, 1))));
    return 1;
}

int Utf8Upper(lua_State* L)
{
    return PushText(L, rtl::Utf8UpperCase(Text(L, 1)));
}

int Utf8Lower(lua_State* L)
{
    return PushText(L, rtl::Utf8LowerCase(Text(L, 1)));
}

int Utf8ConvertEncoding(lua_State* L)
{
    return PushText(L, foundation::ConvertTextEncoding(Text(L, 1), Text(L, 2), Text(L, 3)));
}

int Utf8DetectEncoding(lua_State* L)
{
    std::string name = rtl::Utf8LowerCase(foundation::DetectTextEncoding(Text(L, 1)));
    // Scripts get the name in lower case without hyphens, so "UTF-8" reads as "utf8".
    std::erase(name, '-');
    return PushText(L, name);
}

// Char: positions count UTF-16 code units, as the program's strings do.

rtl::TUnicodeCategory CategoryAt(lua_State* L)
{
    const std::u16string text = rtl::Utf8ToUtf16(Text(L, 1));
    const lua_Integer position = OptInteger(L, 2, 1);
    // Checked before the subtraction below, so that 0 can't wrap round to a huge offset. An empty
    // text has no valid position, and so raises the error for the default 1 as well.
    if (position < 1 || static_cast<size_t>(position) > text.size())
        throw LuaError{"bad argument #2 (position out of range)"};
    const size_t at = static_cast<size_t>(position - 1);
    char32_t codePoint = text[at];
    // Joins a high surrogate with the low one after it: D83D DE00 gives 0x10000 + (0x3D << 10) +
    // 0x200 = 0x1F600. A position on the low half, or a half without its partner, is looked up as
    // the lone surrogate.
    if (codePoint >= 0xD800 && codePoint < 0xDC00 && at + 1 < text.size() && text[at + 1] >= 0xDC00 &&
        text[at + 1] < 0xE000)
        codePoint = 0x10000 + ((codePoint - 0xD800) << 10) + (text[at + 1] - 0xDC00);
    return rtl::GetUnicodeCategory(codePoint);
}

// Lua takes a plain function pointer with no room for a captured test, so the test is a template
// argument and each one yields a function of its own.
template <bool (*Test)(rtl::TUnicodeCategory)> int CharIs(lua_State* L)
{
    return PushBoolean(L, Test(CategoryAt(L)));
}

bool IsLowerCategory(rtl::TUnicodeCategory c)
{
    return c == rtl::ucLowercaseLetter;
}
bool IsUpperCategory(rtl::TUnicodeCategory c)
{
    return c == rtl::ucUppercaseLetter;
}
bool IsDigitCategory(rtl::TUnicodeCategory c)
{
    return c == rtl::ucDecimalNumber;
}
bool IsLetterCategory(rtl::TUnicodeCategory c)
{
    // Relies on the enumeration placing the letter categories first, with `ucOtherLetter` as the
    // last of them.
    return c <= rtl::ucOtherLetter;
}
bool IsLetterOrDigitCategory(rtl::TUnicodeCategory c)
{
    // Wider than `IsLetterCategory` and `IsDigitCategory` together: letter numbers such as the
    // Roman numeral signs count here too.
    return c <= rtl::ucOtherLetter || c == rtl::ucDecimalNumber || c == rtl::ucLetterNumber;
}

int CharCategory(lua_State* L)
{
    lua_pushinteger(L, CategoryAt(L));
    return 1;
}

// Clipbrd

bool OpenClipboardRetrying()
{
    // Another program may hold the clipboard for a moment. Ten attempts with 20 ms after each
    // failure wait about 200 ms in all before giving up. After true, the caller must call
    // `CloseClipboard`, or other programs stay locked out.
    for (int attempt = 0; attempt < 10; ++attempt)
    {
        if (::OpenClipboard(nullptr))
            return true;
        ::Sleep(20);
    }
    return false;
}

int ClipClear(lua_State*)
{
    OnMainThread([] { foundation::ClearClipboard(); });
    return 0;
}

int ClipGetAsText(lua_State* L)
{
    std::string text;
    OnMainThread(
        [&]
        {
            if (!OpenClipboardRetrying())
                return;
            // The handle stays the clipboard's property, so it is locked and unlocked but not
            // freed. If there is no text, or the clipboard can't be opened, the script gets an
            // empty text.
            if (HANDLE data = ::GetClipboardData(CF_UNICODETEXT))
                if (const auto* wide = static_cast<const wchar_t*>(::GlobalLock(data)))
                {
                    // The block's size in bytes, halved to UTF-16 units, limits the search for the
                    // end, so a text without a terminating zero isn't read past its block. The
                    // copy is made before the block is unlocked.
                    text = rtl::WideToUtf8(std::wstring_view(wide, ::wcsnlen(wide, ::GlobalSize(data) / 2)));
                    ::GlobalUnlock(data);
                }
            ::CloseClipboard();
        });
    return PushText(L, text);
}

int ClipSetAsText(lua_State* L)
{
    // Checked before the hand-over, so that the exception for a bad argument is thrown on the
    // calling thread, inside its `Protected` wrapper.
    const std::string text = CheckText(L, 1);
    OnMainThread([&] { foundation::PutTextOnClipboard(text); });
    return 0;
}

// The clipboard's HTML format: a header of byte offsets, then the fragment between its markers.
std::string HtmlClipboardData(const std::string& html)
{
    const std::string prefix = "<html><body>\r\n<!--StartFragment-->";
    const std::string suffix = "<!--EndFragment-->\r\n</body></html>";
    const char* headerFormat =
        "Version:0.9\r\nStartHTML:%010zu\r\nEndHTML:%010zu\r\nStartFragment:%010zu\r\nEndFragment:%010zu\r\n";
    char header[160];
    // The first pass prints zeros just to measure the header. Each offset is padded to ten digits,
    // so the real numbers can't change its length: 105 bytes in both passes, within the 160 of the
    // array.
    const size_t headerLength = static_cast<size_t>(
        std::snprintf(header, sizeof header, headerFormat, size_t{0}, size_t{0}, size_t{0}, size_t{0}));
    // Offsets count bytes from the start of the header. For "<b>x</b>" with its 8 bytes, the
    // fragment starts at 105 + 34 = 139 and ends at 147, and the 34 bytes of the suffix put the
    // end of the HTML at 181.
    const size_t startFragment = headerLength + prefix.size();
    const size_t endFragment = startFragment + html.size();
    std::snprintf(header, sizeof header, headerFormat, headerLength, endFragment + suffix.size(), startFragment,
                  endFragment);
    return header + prefix + html + suffix;
}

// Expects the clipboard to be open already and leaves it open, so several formats can be added in
// one session.
void PutOnClipboard(UINT format, const void* bytes, size_t size)
{
    // `SetClipboardData` needs a movable block, which is why the bytes are copied into one and the
    // caller's buffer isn't passed on.
    HGLOBAL memory = ::GlobalAlloc(GMEM_MOVEABLE, size);
    if (!memory)
        return;
    std::memcpy(::GlobalLock(memory), bytes, size);
    ::GlobalUnlock(memory);
    // On success the system owns the block and it must not be freed here; it is still ours only
    // when the call fails.
    if (!::SetClipboardData(format, memory))
        ::GlobalFree(memory);
}

int ClipSetAsHtml(lua_State* L)
{
    const std::string html = CheckText(L, 1);
    OnMainThread(
        [&]
        {
            if (!OpenClipboardRetrying())
                return;
            ::EmptyClipboard();
            const std::string data = HtmlClipboardData(html);
            // One byte more than the text, to take along the terminating zero that `c_str`
            // provides.
            PutOnClipboard(::RegisterClipboardFormatW(L"HTML Format"), data.c_str(), data.size() + 1);
            // The second format lets programs without HTML support paste something: the markup
            // itself, tags included. Its size is counted in bytes, hence the factor for the
            // character width.
            const std::wstring plain = rtl::Utf8ToWide(html);
            PutOnClipboard(CF_UNICODETEXT, plain.c_str(), (plain.size() + 1) * sizeof(wchar_t));
            ::CloseClipboard();
        });
    return 0;
}

// Dialogs

int DlgMessageBox(lua_State* L)
{
    const std::string text = CheckText(L, 1);
    const std::string caption = CheckText(L, 2);
    const auto flags = static_cast<unsigned>(Lua().luaL_checknumber(L, 3));
    int result = 0;
    OnMainThread([&] { result = controls::ShowMessageBox(text, caption, flags); });
    lua_pushinteger(L, result);
    return 1;
}

int DlgInputQuery(lua_State* L)
{
    const std::string caption = CheckText(L, 1);
    const std::string prompt = CheckText(L, 2);
    const bool masked = Lua().lua_toboolean(L, 3) != 0;
    // Goes in as the text first shown and comes back as what the user entered.
    std::string value = CheckText(L, 4);
    bool accepted = false;
    OnMainThread([&] { accepted = controls::ShowInputQuery(caption, prompt, masked, value); });
    PushBoolean(L, accepted);
    // A cancelled dialog gives false alone; the text follows as a second result only after it was
    // accepted.
    if (!accepted)
        return 1;
    Push(L, value);
    return 2;
}

int DlgInputListBox(lua_State* L)
{
    // Without a table of items the dialog isn't shown and the result is nil. This comes before the
    // text checks, so wrong captions raise no error in that case.
    if (Lua().lua_gettop(L) < 3 || !lua_istable(L, 3))
    {
        Lua().lua_pushnil(L);
        return 1;
    }
    const std::string caption = CheckText(L, 1);
    const std::string prompt = CheckText(L, 2);
    std::vector<std::string> items;
    const size_t count = lua_rawlen(L, 3);
    for (size_t i = 1; i <= count; ++i)
    {
        Lua().lua_rawgeti(L, 3, static_cast<lua_Integer>(i));
        items.push_back(Text(L, -1));
        // Each item is popped once it is copied, so a long list doesn't fill the Lua stack. Items
        // that are neither text nor number stay in the list as empty texts, which keeps the
        // positions right.
        lua_pop(L, 1);
    }
    std::string value = Lua().lua_type(L, 4) == LUA_TSTRING ? lua_tostring(L, 4) : std::string();
    int selected = -1;
    bool chosen = false;
    OnMainThread([&] { chosen = controls::ShowInputListBox(caption, prompt, items, value, selected); });
    if (!chosen)
    {
        Lua().lua_pushnil(L);
        return 1;
    }
    Push(L, value);
    // Lua counts from 1, so the first item gives 1. If the dialog leaves `selected` at -1, the
    // script gets 0.
    lua_pushinteger(L, selected + 1);
    return 2;
}

// RV

int RvLogWrite(lua_State* L)
{
    const std::string text = Text(L, 1);
    const auto type = static_cast<foundation::TLogMsgType>(OptInteger(L, 2, 0));
    const bool force = OptBoolean(L, 3, true);
    const bool toFile = OptBoolean(L, 4, false);
    OnMainThread([&] { foundation::LogWrite(text, type, force, toFile); });
    return 0;
}

int RvCurrentPanel(lua_State* L)
{
    // Without a number the function just reports the active panel and changes nothing.
    const bool change = Lua().lua_type(L, 1) == LUA_TNUMBER;
    const lua_Integer panel = change ? lua_tointeger(L, 1) : 0;
    int previous = 0;
    OnMainThread(
        [&]
        {
            const TLuaProgramServices services = Services();
            // Read before the change, so the script gets the panel that was active and can switch
            // back to it later. Without the service it gets 0.
            previous = services.activePanel ? services.activePanel() : 0;
            // A number other than 0 or 1 is ignored without an error; the script still gets the
            // current panel.
            if (change && (panel == 0 || panel == 1) && services.setActivePanel)
                services.setActivePanel(static_cast<int>(panel));
        });
    lua_pushinteger(L, previous);
    return 1;
}

int RvExecuteCommand(lua_State* L)
{
    const int count = Lua().lua_gettop(L);
    if (count < 1)
        return PushBoolean(L, false);
    const std::string command = Text(L, 1);
    std::vector<std::string> params;
    // The command is argument 1, so the parameters start at 2. An argument that is neither text
    // nor number is passed as an empty text and keeps its place.
    for (int i = 2; i <= count; ++i)
        params.push_back(Text(L, i));
    bool ran = false;
    OnMainThread(
        [&]
        {
            const TLuaProgramServices services = Services();
            // False both when no service is installed and when the command itself reports failure;
            // the script can't tell these apart.
            ran = services.executeCommand && services.executeCommand(command, params);
        });
    return PushBoolean(L, ran);
}

int RvExpandVar(lua_State* L)
{
    std::string text = Text(L, 1);
    OnMainThread(
        [&]
        {
            const TLuaProgramServices services = Services();
            // Without the service the text comes back unchanged.
            if (services.expandVar)
                text = services.expandVar(text);
        });
    return PushText(L, text);
}

// The value of a content plug-in's field, taken on the calling thread: the module's own lock keeps
// its calls apart.
int RvGetPluginField(lua_State* L)
{
    const std::string path = Text(L, 1);
    const std::string name = Text(L, 2);
    const auto field = static_cast<int32_t>(OptInteger(L, 3, 0));
    const auto unit = static_cast<int32_t>(OptInteger(L, 4, 0));
    filesources::TVariant value;
    filesources::TWDXModuleList* modules = filesources::ContentModules();
    filesources::TWDXModule* module = modules ? modules->GetWdxModuleByName(rtl::Utf8UpperCase(name)) : nullptr;
    // The module is loaded on its first use. An unknown name and a failed load both lead to the
    // nil below.
    bool loaded = module && (module->IsLoaded() || module->LoadModule());
    if (loaded)
    {
        std::unique_ptr<filesources::TFile> file;
        try
        {
            file = filesources::TFileSystemFileSource::CreateFileFromDisk(path);
        }
        catch (const std::exception&)
        {
        }
        // A file that can't be read, or that the module doesn't claim, leaves `value` empty, which
        // the visitor below turns into nil.
        if (file && module->FileMatchesDetectString(*file))
        {
            const filesources::TWdxField* info = module->FieldList().Get(field);
            value = module->CallContentGetValueVByIndex(path, field, unit, 0);
            // Date fields reach the script as Unix times, like the dates of `GetFileProperty`.
            // `date` points into `value`, which works because the conversion is finished before
            // the assignment replaces what it points to.
            if (info && filesources::IsDateTimeFieldType(info->FieldType))
                if (const auto* date = std::get_if<filesources::TVariantDate>(&value))
                    value = foundation::LocalDateTimeToUnixTime(date->value);
        }
    }
    if (!loaded)
    {
        Lua().lua_pushnil(L);
        return 1;
    }
    // Chosen at compile time for each type the variant can hold. A date still stored as such goes
    // out as its plain number, and the last branch takes what is left as text.
    std::visit(
        [L](const auto& item)
        {
            using T = std::decay_t<decltype(item)>;
            if constexpr (std::is_same_v<T, std::monostate>)
                Lua().lua_pushnil(L);
            else if constexpr (std::is_same_v<T, bool>)
                Lua().lua_pushboolean(L, item ? 1 : 0);
            else if constexpr (std::is_same_v<T, int64_t>)
                lua_pushinteger(L, item);
            else if constexpr (std::is_same_v<T, double>)
                Lua().lua_pushnumber(L, item);
            else if constexpr (std::is_same_v<T, filesources::TVariantDate>)
                Lua().lua_pushnumber(L, item.value);
            else
                Push(L, item);
        },
        value);
    return 1;
}

int RvGoToFile(lua_State* L)
{
    const std::string fileName = Text(L, 1);
    const bool active = OptBoolean(L, 2, true);
    OnMainThread(
        [&]
        {
            const TLuaProgramServices services = Services();
            if (services.goToFile)
                services.goToFile(fileName, active);
        });
    return 0;
}

// The library's own searcher opens module files by names of the system code page; this one reads them
// by their UTF-8 names along package.path, before the library's.
int SearchLuaModule(lua_State* L)
{
    std::string name = Text(L, 1);
    // Dots in a module's name stand for folders, so "tools.text" is looked for as "tools\text".
    std::replace(name.begin(), name.end(), '.', '\\');
    lua_getglobal(L, "package");
    Lua().lua_getfield(L, -1, "path");
    const std::string path = Text(L, -1);
    // Drops both the path and the `package` table; the path was copied before.
    lua_pop(L, 2);
    std::string tried;
    size_t start = 0;
    // `start` moves one past each ";", so after the last piece it exceeds the size and the loop
    // ends. Empty pieces, as in "a;;b", are skipped.
    while (start <= path.size())
    {
        size_t end = path.find(';', start);
        if (end == std::string::npos)
            end = path.size();
        std::string candidate = path.substr(start, end - start);
        start = end + 1;
        if (candidate.empty())
            continue;
        // Continues behind the inserted name, so a "?" within the name isn't replaced again, which
        // could go on without end. ".\?.lua" with "tools\text" gives ".\tools\text.lua".
        for (size_t at = candidate.find('?'); at != std::string::npos; at = candidate.find('?', at + name.size()))
            candidate.replace(at, 1, name);
        if (!foundation::FileExists(candidate))
        {
            tried += "\n\tno file '" + candidate + "'";
            continue;
        }
        // A file that exists but doesn't compile stops the search with an error. Trying the next
        // place instead would hide the syntax error behind a message that the module wasn't found.
        if (LoadScriptFile(L, candidate) != 0)
            throw LuaError{"error loading module '" + Text(L, 1) + "' from file '" + candidate + "':\n\t" +
                           Text(L, -1)};
        // The compiled chunk is already on the stack from `LoadScriptFile`; the file's name goes
        // on top of it as the second result, next to the loader.
        Push(L, candidate);
        return 2;
    }
    // A text in place of a function tells `require` to try the next searcher; if none succeeds,
    // the places listed here become part of its error message.
    return PushText(L, tried);
}

void InstallModuleSearcher(lua_State* L)
{
    lua_getglobal(L, "package");
    // Leaves the state untouched if its `package` library isn't open.
    if (!lua_istable(L, -1))
    {
        lua_pop(L, 1);
        return;
    }
    // The list was renamed in 5.2; 5.1 and compatible libraries call it `loaders`.
    Lua().lua_getfield(L, -1, GetLuaVersion() >= 502 ? "searchers" : "loaders");
    if (lua_istable(L, -1))
    {
        // After the preload searcher, before the library's file searchers.
        for (auto i = static_cast<lua_Integer>(lua_rawlen(L, -1)); i >= 2; --i)
        {
            // Runs from the last entry down, so each one is copied before its place is
            // overwritten. Four searchers 1, 2, 3, 4 become 1, 2, 2, 3, 4, and then the new one
            // takes place 2.
            Lua().lua_rawgeti(L, -1, i);
            Lua().lua_rawseti(L, -2, i + 1);
        }
        lua_pushcfunction(L, Protected<SearchLuaModule>);
        Lua().lua_rawseti(L, -2, 2);
    }
    lua_pop(L, 2);
}

void ShowScriptError(const std::string& text)
{
    std::function<void(const std::string&)> show;
    {
        std::lock_guard lock(s_servicesLock);
        // Copied under the lock and called outside it: a message box can stay open for a long
        // time, and other threads need the services meanwhile.
        show = s_errorBox;
    }
    if (show)
        show(text);
    else
        controls::MsgError(text);
}

} // namespace

void SetLuaProgramServices(TLuaProgramServices services)
{
    std::lock_guard lock(s_servicesLock);
    s_services = std::move(services);
}

TLuaProgramServices LuaProgramServices()
{
    return Services();
}

bool LuaProgramServicesInstalled()
{
    std::lock_guard lock(s_servicesLock);
    // Judged by the command callback alone, so a set of services without it counts as not
    // installed.
    return static_cast<bool>(s_services.executeCommand);
}

void SetLuaErrorBox(std::function<void(const std::string&)> show)
{
    std::lock_guard lock(s_servicesLock);
    s_errorBox = std::move(show);
}

std::string ConfiguredLuaLibraryPath()
{
    const TLuaProgramServices services = Services();
    return services.libraryPath ? services.libraryPath() : std::string("lua5.1.dll");
}

bool EnsureLuaLibLoaded()
{
    static std::mutex s_loadLock;
    std::lock_guard lock(s_loadLock);
    // The lock makes the test and the load one step, so two threads that start scripts together
    // can't both load the library. After a failed load the next call tries again.
    return IsLuaLibLoaded() || LoadLuaLib(foundation::ExpandFullPath(ConfiguredLuaLibraryPath()));
}

// Follows the convention of the library's own loaders: 0 with the compiled chunk on the stack, or
// another value with an error message there. Callers can therefore treat a missing file and a
// syntax error alike.
int LoadScriptFile(lua_State* L, const std::string& fileName)
{
    // Opened by its wide name, so names outside the system code page work. Binary mode keeps the
    // bytes as they are, which precompiled chunks need.
    std::ifstream in(std::filesystem::path(rtl::Utf8ToWide(fileName)), std::ios::binary);
    if (!in)
    {
        Push(L, "cannot open " + fileName);
        return 1;
    }
    std::ostringstream bytes;
    bytes << in.rdbuf();
    // A shebang is replaced below by "--" up to its line break, which stays: "#!lua" and a second
    // line become "--" and the same second line. Line numbers in error messages thus still match
    // the file.
    std::string chunk = bytes.str();
    // A first line starting with "#" is a shebang, which the library's file loader skips too.
    if (chunk.starts_with("#"))
        chunk.replace(0, chunk.find('\n') == std::string::npos ? chunk.size() : chunk.find('\n'), "--");
    // The "@" tells Lua that the chunk's name is a file name, so messages show the path and not
    // the source text.
    const std::string chunkName = "@" + fileName;
    return Lua().luaL_loadbuffer(L, chunk.data(), chunk.size(), chunkName.c_str());
}

void RegisterLuaTables(lua_State* L)
{
    // Has to exist before a script can call `FindFirst`, which looks it up by name. With `__gc`
    // set to `SysFindClose`, collected handles close their searches.
    Lua().luaL_newmetatable(L, kSearchHandle);
    lua_pushcfunction(L, Protected<SysFindClose>);
    Lua().lua_setfield(L, -2, "__gc");
    lua_pop(L, 1);

    lua_newtable(L);
    // Built by hand and not through `NewGlobalTable`, because the table also gets a text field,
    // `PathDelim`, before it becomes global.
    SetFunctions(L, {{"Sleep", Protected<SysSleep>},
                     {"GetTickCount", Protected<SysGetTickCount>},
                     {"FindFirst", Protected<SysFindFirst>},
                     {"FindNext", Protected<SysFindNext>},
                     {"FindClose", Protected<SysFindClose>},
                     {"FileExists", Protected<SysFileExists>},
                     {"DirectoryExists", Protected<SysDirectoryExists>},
                     {"FileGetAttr", Protected<SysFileGetAttr>},
                     {"FileSetTime", Protected<SysFileSetTime>},
                     {"CreateDirectory", Protected<SysCreateDirectory>},
                     {"RemoveDirectory", Protected<SysRemoveDirectory>},
                     {"CreateHardLink", Protected<SysCreateHardLink>},
                     {"CreateSymbolicLink", Protected<SysCreateSymbolicLink>},
                     {"ReadSymbolicLink", Protected<SysReadSymbolicLink>},
                     {"ExtractFileExt", Protected<SysExtractFileExt>},
                     {"ExtractFileDir", Protected<SysExtractFileDir>},
                     {"ExtractFilePath", Protected<SysExtractFilePath>},
                     {"ExtractFileName", Protected<SysExtractFileName>},
                     {"ExtractFileDrive", Protected<SysExtractFileDrive>},
                     {"GetAbsolutePath", Protected<SysGetAbsolutePath>},
                     {"GetRelativePath", Protected<SysGetRelativePath>},
                     {"MatchesMask", Protected<SysMatchesMask>},
                     {"MatchesMaskList", Protected<SysMatchesMaskList>},
                     {"Execute", Protected<SysExecute>},
                     {"ExpandEnv", Protected<SysExpandEnv>},
                     {"GetFileProperty", Protected<SysGetFileProperty>},
                     {"GetTempName", Protected<SysGetTempName>}});
    Push(L, "\\");
    Lua().lua_setfield(L, -2, "PathDelim");
    lua_setglobal(L, "SysUtils");

    NewGlobalTable(L, "LazUtf8",
                   {{"Pos", Protected<Utf8Pos>},
                    {"Next", Protected<Utf8Next>},
                    {"Copy", Protected<Utf8Copy>},
                    {"Length", Protected<Utf8LengthOf>},
                    {"UpperCase", Protected<Utf8Upper>},
                    {"LowerCase", Protected<Utf8Lower>},
                    {"ConvertEncoding", Protected<Utf8ConvertEncoding>},
                    {"DetectEncoding", Protected<Utf8DetectEncoding>}});
    NewGlobalTable(L, "Char",
                   {{"IsLower", Protected<CharIs<IsLowerCategory>>},
                    {"IsUpper", Protected<CharIs<IsUpperCategory>>},
                    {"IsDigit", Protected<CharIs<IsDigitCategory>>},
                    {"IsLetter", Protected<CharIs<IsLetterCategory>>},
                    {"IsLetterOrDigit", Protected<CharIs<IsLetterOrDigitCategory>>},
                    {"GetUnicodeCategory", Protected<CharCategory>}});
    NewGlobalTable(L, "Clipbrd",
                   {{"Clear", Protected<ClipClear>},
                    {"GetAsText", Protected<ClipGetAsText>},
                    {"SetAsText", Protected<ClipSetAsText>},
                    {"SetAsHtml", Protected<ClipSetAsHtml>}});
    NewGlobalTable(L, "Dialogs",
                   {{"MessageBox", Protected<DlgMessageBox>},
                    {"InputQuery", Protected<DlgInputQuery>},
                    {"InputListBox", Protected<DlgInputListBox>}});
    NewGlobalTable(L, "RV",
                   {{"LogWrite", Protected<RvLogWrite>},
                    {"CurrentPanel", Protected<RvCurrentPanel>},
                    {"ExecuteCommand", Protected<RvExecuteCommand>},
                    {"ExpandVar", Protected<RvExpandVar>},
                    {"GetPluginField", Protected<RvGetPluginField>},
                    {"GoToFile", Protected<RvGoToFile>}});
    RegisterLuaIoOs(L);
    // Needs the `package` table, so the standard libraries must be open before this function runs.
    InstallModuleSearcher(L);
}

// Makes modules load from the script's own folder and not the current one. `folder` must end with
// its backslash, as it takes the place of ".\" whole: "C:\s\" turns ".\?.lua" into "C:\s\?.lua".
// Only the first ".\" in each path is replaced.
void SetLuaPackagePath(lua_State* L, const std::string& folder)
{
    lua_getglobal(L, "package");
    if (!lua_istable(L, -1))
    {
        lua_pop(L, 1);
        return;
    }
    for (const char* key : {"path", "cpath"})
    {
        Lua().lua_getfield(L, -1, key);
        std::string path = lua_tostring(L, -1);
        lua_pop(L, 1);
        if (const size_t at = path.find(".\\"); at != std::string::npos)
            path.replace(at, 2, folder);
        Push(L, path);
        Lua().lua_setfield(L, -2, key);
    }
    lua_pop(L, 1);
}

bool LuaPCall(lua_State* L, int arguments, int results)
{
    // On failure the error value is logged and popped by `ReportLuaError`, so nothing is left
    // behind on the stack. On success the results stay there for the caller.
    if (lua_pcall(L, arguments, results, 0) == 0)
        return true;
    ReportLuaError(L);
    return false;
}

// Expects the error value on top of the stack and removes it. An error that is a table and not
// text is logged as an empty message.
void ReportLuaError(lua_State* L)
{
    const std::string text = foundation::EnsureUtf8(lua_tostring(L, -1));
    lua_pop(L, 1);
    OnMainThread([&] { foundation::LogWrite(text, foundation::lmtError, true, false); });
}

// The library must be loaded already. The caller owns the state and has to close it with
// `lua_close`; null means that it couldn't be created.
lua_State* NewProgramState(const std::string& scriptFileName)
{
    lua_State* L = Lua().luaL_newstate();
    if (!L)
        return nullptr;
    // Comes first, since the next two steps change the `package` table that it creates.
    luaL_openlibs(L);
    RegisterLuaTables(L);
    SetLuaPackagePath(L, foundation::ExtractDirPart(scriptFileName));
    return L;
}

// `errorMessage` is filled when the library can't be loaded; errors of the script itself go to the
// error box, and the result is then false with the text empty.
bool ExecuteScript(const std::string& fileName, const std::vector<std::string>& arguments, std::string& errorMessage)
{
    errorMessage.clear();
    if (!EnsureLuaLibLoaded())
    {
        errorMessage = rtl::Format(rsmsgscriptcantfindlibrary.Text(), {ConfiguredLuaLibraryPath()});
        return false;
    }
    lua_State* L = NewProgramState(fileName);
    if (!L)
        return false;
    int status = LoadScriptFile(L, fileName);
    bool stopped = false;
    if (status == 0)
    {
        // Pushed above the compiled chunk, in order, which is the layout `lua_pcall` expects. The
        // script reads them as `...`.
        for (const std::string& argument : arguments)
            Push(L, argument);
        // Lives just as long as this block, so the watch is over before the state it was given is
        // closed below.
        TScriptStopWatch watch(L, fileName);
        status = lua_pcall(L, static_cast<int>(arguments.size()), 0, 0);
        // Has to be read while the watch still exists; it tells a stop by the user from a real
        // error after the block has ended.
        stopped = watch.Stopped();
    }
    // Who pressed Stop needs no box to say that the script stopped.
    if (status != 0 && !stopped)
        ShowScriptError(foundation::EnsureUtf8(lua_tostring(L, -1)));
    // Comes after the error message has been read, because the message lives in the state. Closing
    // also runs the finalisers, which end searches the script left open.
    Lua().lua_close(L);
    return status == 0;
}

} // namespace lua
