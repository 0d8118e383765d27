#include "filesources/plugins/lua/LuaIoOs.h"

#include "filesources/plugins/lua/LuaProtected.h"
#include "foundation/Environment.h"
#include "foundation/FilePrimitives.h"
#include "foundation/SystemText.h"

#include <windows.h>

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

namespace lua
{

namespace
{

constexpr const char* kFileHandle = "FILE*";
constexpr const char* kInputKey = "_IO_input";
constexpr const char* kOutputKey = "_IO_output";
// A line iterator takes at most this many formats: the stack a C function may count on, less three.
constexpr int kMaxLineFormats = 17;

// Our file objects. The library's own (8 bytes in 5.1: only the stream) may still share the
// metatable; their size tells them apart.
struct LuaStream
{
    FILE* f;
    lua_CFunction closef;
};
static_assert(sizeof(LuaStream) == 16);

std::string TypeName(lua_State* L, int index)
{
    const int type = Lua().lua_type(L, index);
    return type == LUA_TNONE ? "no value" : Lua().lua_typename(L, type);
}

[[noreturn]] void ArgumentError(lua_State*, int index, const std::string& message)
{
    throw LuaError{"bad argument #" + std::to_string(index) + " (" + message + ")"};
}

[[noreturn]] void TypeError(lua_State* L, int index, const char* expected)
{
    ArgumentError(L, index, std::string(expected) + " expected, got " + TypeName(L, index));
}

// Strings and numbers, as Lua's own checks take them.
std::string CheckString(lua_State* L, int index)
{
    const int type = Lua().lua_type(L, index);
    if (type != LUA_TSTRING && type != LUA_TNUMBER)
        TypeError(L, index, "string");
    return lua_tostring(L, index);
}

std::string OptString(lua_State* L, int index, std::string_view fallback)
{
    return lua_isnoneornil(L, index) ? std::string(fallback) : CheckString(L, index);
}

bool IsNumber(lua_State* L, int index)
{
    return Lua().lua_isnumber(L, index) != 0;
}

lua_Integer CheckInteger(lua_State* L, int index)
{
    if (!IsNumber(L, index))
        TypeError(L, index, "number");
    if (Lua().lua_isinteger && Lua().lua_isinteger(L, index))
        return lua_tointeger(L, index);
    const lua_Number number = lua_tonumber(L, index);
    if (!std::isfinite(number) || number < -9.2233720368547758e18 || number >= 9.2233720368547758e18)
        ArgumentError(L, index, "number has no integer representation");
    return static_cast<lua_Integer>(number);
}

lua_Integer OptInteger(lua_State* L, int index, lua_Integer fallback)
{
    return lua_isnoneornil(L, index) ? fallback : CheckInteger(L, index);
}

int CheckOption(lua_State* L, int index, const char* fallback, std::initializer_list<const char*> options)
{
    const std::string name = fallback && lua_isnoneornil(L, index) ? std::string(fallback) : CheckString(L, index);
    int position = 0;
    for (const char* option : options)
    {
        if (name == option)
            return position;
        ++position;
    }
    ArgumentError(L, index, "invalid option '" + name + "'");
}

// Whether the value at `index` carries our file metatable.
LuaStream* ToFile(lua_State* L, int index)
{
    if (Lua().lua_type(L, index) != LUA_TUSERDATA || !Lua().lua_getmetatable(L, index))
        return nullptr;
    luaL_getmetatable(L, kFileHandle);
    const bool ours = Lua().lua_rawequal(L, -1, -2) != 0;
    lua_pop(L, 2);
    return ours ? static_cast<LuaStream*>(Lua().lua_touserdata(L, index)) : nullptr;
}

bool IsOwnObject(lua_State* L, int index)
{
    return lua_rawlen(L, index) >= sizeof(LuaStream);
}

LuaStream* CheckFileObject(lua_State* L, int index)
{
    LuaStream* stream = ToFile(L, index);
    if (!stream)
        TypeError(L, index, kFileHandle);
    return stream;
}

FILE* CheckOpenFile(lua_State* L, int index)
{
    LuaStream* stream = CheckFileObject(L, index);
    if (!stream->f)
        throw LuaError{"attempt to use a closed file"};
    return stream->f;
}

// The failure triple: nil, the message ("name: text" when a name is given) and the code.
int PushFailure(lua_State* L, int code, const std::string& text, const std::string& name = {})
{
    Lua().lua_pushnil(L);
    Push(L, name.empty() ? text : name + ": " + text);
    lua_pushinteger(L, code);
    return 3;
}

int PushErrno(lua_State* L, const std::string& name = {})
{
    const int code = errno;
    return PushFailure(L, code, std::strerror(code), name);
}

int PushSystemFailure(lua_State* L, const std::string& name)
{
    const DWORD code = ::GetLastError();
    return PushFailure(L, static_cast<int>(code), foundation::GetSystemErrorText(code), name);
}

int PushResult(lua_State* L, bool ok, const std::string& name = {})
{
    if (!ok)
        return PushErrno(L, name);
    Lua().lua_pushboolean(L, 1);
    return 1;
}

std::wstring WidePath(const std::string& name)
{
    return foundation::ToLongPathUtf16(name);
}

std::wstring Wide(std::string_view text)
{
    return foundation::detail::WideFromUtf8(text);
}

// Lua 5.2's rule: r, w or a, an optional '+', then only 'b'. The run-time's own check ends the
// process on a mode it rejects.
bool IsValidMode(const std::string& mode)
{
    if (mode.empty() || std::strchr("rwa", mode[0]) == nullptr)
        return false;
    size_t at = 1;
    if (at < mode.size() && mode[at] == '+')
        ++at;
    return mode.find_first_not_of('b', at) == std::string::npos;
}

LuaStream* NewFile(lua_State* L, lua_CFunction closef)
{
    auto* stream = static_cast<LuaStream*>(lua_newuserdata(L, sizeof(LuaStream)));
    stream->f = nullptr;
    stream->closef = closef;
    luaL_getmetatable(L, kFileHandle);
    Lua().lua_setmetatable(L, -2);
    return stream;
}

int CloseFileStream(lua_State* L)
{
    auto* stream = static_cast<LuaStream*>(Lua().lua_touserdata(L, 1));
    const bool ok = std::fclose(stream->f) == 0;
    return PushResult(L, ok);
}

int ClosePipeStream(lua_State* L)
{
    auto* stream = static_cast<LuaStream*>(Lua().lua_touserdata(L, 1));
    const int status = _pclose(stream->f);
    if (Lua().luaL_execresult)
        return Lua().luaL_execresult(L, status);
    return PushResult(L, status != -1);
}

int RefuseToClose(lua_State* L)
{
    Lua().lua_pushnil(L);
    Push(L, "cannot close standard file");
    return 2;
}

int CloseObject(lua_State* L)
{
    auto* stream = static_cast<LuaStream*>(Lua().lua_touserdata(L, 1));
    const lua_CFunction closef = stream->closef;
    if (closef != RefuseToClose)
        stream->closef = nullptr;
    const int results = closef(L);
    if (closef != RefuseToClose)
        stream->f = nullptr;
    return results;
}

void PushDefault(lua_State* L, const char* key)
{
    Lua().lua_getfield(L, LuaRegistryIndex(), key);
}

FILE* DefaultFile(lua_State* L, const char* key, const char* what)
{
    PushDefault(L, key);
    LuaStream* stream = ToFile(L, -1);
    if (!stream || !stream->f)
        throw LuaError{std::string("standard ") + what + " file is closed"};
    return stream->f;
}

int FileClose(lua_State* L)
{
    if (lua_isnone(L, 1))
        PushDefault(L, kOutputKey);
    CheckOpenFile(L, 1);
    if (!IsOwnObject(L, 1))
        return RefuseToClose(L);
    return CloseObject(L);
}

int IoClose(lua_State* L)
{
    return FileClose(L);
}

int FileGc(lua_State* L)
{
    LuaStream* stream = ToFile(L, 1);
    if (stream && IsOwnObject(L, 1) && stream->f && stream->closef && stream->closef != RefuseToClose)
        CloseObject(L);
    return 0;
}

int FileToString(lua_State* L)
{
    LuaStream* stream = CheckFileObject(L, 1);
    if (!stream->f)
        Push(L, "file (closed)");
    else
        Lua().lua_pushfstring(L, "file (%p)", static_cast<void*>(stream->f));
    return 1;
}

int IoOpen(lua_State* L)
{
    const std::string name = CheckString(L, 1);
    const std::string mode = OptString(L, 2, "r");
    if (!IsValidMode(mode))
        ArgumentError(L, 2, "invalid mode");
    LuaStream* stream = NewFile(L, CloseFileStream);
    stream->f = _wfopen(WidePath(name).c_str(), Wide(mode).c_str());
    return stream->f ? 1 : PushErrno(L, name);
}

int IoPopen(lua_State* L)
{
    const std::string command = CheckString(L, 1);
    const std::string mode = OptString(L, 2, "r");
    if (mode != "r" && mode != "w")
        ArgumentError(L, 2, "invalid mode");
    LuaStream* stream = NewFile(L, ClosePipeStream);
    stream->f = _wpopen(Wide(command).c_str(), Wide(mode).c_str());
    return stream->f ? 1 : PushErrno(L, command);
}

int IoTmpfile(lua_State* L)
{
    LuaStream* stream = NewFile(L, CloseFileStream);
    stream->f = std::tmpfile();
    return stream->f ? 1 : PushErrno(L);
}

int SwitchDefault(lua_State* L, const char* key, const char* mode)
{
    if (!lua_isnoneornil(L, 1))
    {
        if (Lua().lua_type(L, 1) == LUA_TSTRING || Lua().lua_type(L, 1) == LUA_TNUMBER)
        {
            const std::string name = lua_tostring(L, 1);
            LuaStream* stream = NewFile(L, CloseFileStream);
            stream->f = _wfopen(WidePath(name).c_str(), Wide(mode).c_str());
            if (!stream->f)
                throw LuaError{"cannot open file \"" + name + "\" (" + std::strerror(errno) + ")"};
        }
        else
        {
            CheckOpenFile(L, 1);
            Lua().lua_pushvalue(L, 1);
        }
        Lua().lua_setfield(L, LuaRegistryIndex(), key);
    }
    PushDefault(L, key);
    return 1;
}

int IoInput(lua_State* L)
{
    return SwitchDefault(L, kInputKey, "r");
}

int IoOutput(lua_State* L)
{
    return SwitchDefault(L, kOutputKey, "w");
}

bool ReadLine(lua_State* L, FILE* f, bool keepEnd)
{
    std::string line;
    std::vector<char> piece(LuaBufferSize());
    while (std::fgets(piece.data(), static_cast<int>(piece.size()), f))
    {
        const size_t length = std::strlen(piece.data());
        line.append(piece.data(), length);
        if (length > 0 && piece[length - 1] == '\n')
        {
            if (!keepEnd)
                line.pop_back();
            Push(L, line);
            return true;
        }
    }
    Push(L, line);
    return !line.empty();
}

void ReadAll(lua_State* L, FILE* f)
{
    std::string all;
    std::vector<char> piece(LuaBufferSize());
    size_t read = 0;
    do
    {
        read = std::fread(piece.data(), 1, piece.size(), f);
        all.append(piece.data(), read);
    } while (read == piece.size());
    Push(L, all);
}

bool ReadCount(lua_State* L, FILE* f, lua_Integer count)
{
    if (count <= 0)
    {
        // Only tells whether the end is reached.
        const int ch = std::fgetc(f);
        if (ch != EOF)
            std::ungetc(ch, f);
        Push(L, "");
        return ch != EOF;
    }
    std::string bytes(static_cast<size_t>(count), '\0');
    const size_t read = std::fread(bytes.data(), 1, bytes.size(), f);
    bytes.resize(read);
    Push(L, bytes);
    return read > 0;
}

bool ReadNumber(lua_State* L, FILE* f)
{
    double number = 0;
    if (std::fscanf(f, "%lf", &number) == 1)
    {
        Lua().lua_pushnumber(L, number);
        return true;
    }
    Lua().lua_pushnil(L);
    return false;
}

// Reads by the formats at `first` to `top`; returns the number of results.
int ReadFormats(lua_State* L, FILE* f, int first, int top)
{
    const int formats = top - first + 1;
    std::clearerr(f);
    if (!Lua().lua_checkstack(L, formats + 20))
        throw LuaError{"too many arguments"};
    bool success = true;
    int n = first;
    if (formats <= 0)
    {
        success = ReadLine(L, f, false);
        n = first + 1;
    }
    else
    {
        for (; n <= top && success; ++n)
        {
            if (Lua().lua_type(L, n) == LUA_TNUMBER)
            {
                success = ReadCount(L, f, lua_tointeger(L, n));
                continue;
            }
            std::string format = CheckString(L, n);
            if (!format.empty() && format[0] == '*')
                format.erase(0, 1);
            switch (format.empty() ? '\0' : format[0])
            {
            case 'n':
                success = ReadNumber(L, f);
                break;
            case 'l':
                success = ReadLine(L, f, false);
                break;
            case 'L':
                success = ReadLine(L, f, true);
                break;
            case 'a':
                ReadAll(L, f);
                success = true;
                break;
            default:
                ArgumentError(L, n, "invalid format");
            }
        }
    }
    if (std::ferror(f))
        return PushErrno(L);
    if (!success)
    {
        lua_pop(L, 1);
        Lua().lua_pushnil(L);
    }
    return n - first;
}

int IoRead(lua_State* L)
{
    const int top = Lua().lua_gettop(L);
    FILE* f = DefaultFile(L, kInputKey, "input");
    return ReadFormats(L, f, 1, top);
}

int FileRead(lua_State* L)
{
    return ReadFormats(L, CheckOpenFile(L, 1), 2, Lua().lua_gettop(L));
}

// Writes the arguments `first` to `last`; 1 (the caller pushes the file) or the failure triple.
int WriteValues(lua_State* L, FILE* f, int first, int last)
{
    bool ok = true;
    for (int arg = first; arg <= last; ++arg)
    {
        if (Lua().lua_type(L, arg) == LUA_TNUMBER)
        {
            char text[64];
            const lua_Number number = lua_tonumber(L, arg);
            const bool integer = Lua().lua_isinteger
                                     ? Lua().lua_isinteger(L, arg) != 0
                                     : std::floor(number) == number && std::fabs(number) < 9.2233720368547758e18;
            if (integer)
                std::snprintf(text, sizeof(text), "%lld", static_cast<long long>(lua_tointeger(L, arg)));
            else
                std::snprintf(text, sizeof(text), "%.14g", number);
            ok = ok && std::fputs(text, f) >= 0;
        }
        else
        {
            const std::string text = CheckString(L, arg);
            ok = ok && std::fwrite(text.data(), 1, text.size(), f) == text.size();
        }
    }
    return ok ? 1 : PushErrno(L);
}

int IoWrite(lua_State* L)
{
    const int last = Lua().lua_gettop(L);
    FILE* f = DefaultFile(L, kOutputKey, "output");
    const int results = WriteValues(L, f, 1, last);
    if (results == 1)
        Lua().lua_pushvalue(L, last + 1);
    return results;
}

int FileWrite(lua_State* L)
{
    FILE* f = CheckOpenFile(L, 1);
    const int results = WriteValues(L, f, 2, Lua().lua_gettop(L));
    if (results == 1)
        Lua().lua_pushvalue(L, 1);
    return results;
}

int FileSeek(lua_State* L)
{
    FILE* f = CheckOpenFile(L, 1);
    const int whence = CheckOption(L, 2, "cur", {"set", "cur", "end"});
    const lua_Integer offset = OptInteger(L, 3, 0);
    static const int kModes[] = {SEEK_SET, SEEK_CUR, SEEK_END};
    if (_fseeki64(f, offset, kModes[whence]) != 0)
        return PushErrno(L);
    lua_pushinteger(L, _ftelli64(f));
    return 1;
}

int FileSetvbuf(lua_State* L)
{
    FILE* f = CheckOpenFile(L, 1);
    const int mode = CheckOption(L, 2, nullptr, {"no", "full", "line"});
    static const int kModes[] = {_IONBF, _IOFBF, _IOLBF};
    const lua_Integer size = OptInteger(L, 3, static_cast<lua_Integer>(LuaBufferSize()));
    return PushResult(L, std::setvbuf(f, nullptr, kModes[mode], static_cast<size_t>(size)) == 0);
}

int FileFlush(lua_State* L)
{
    return PushResult(L, std::fflush(CheckOpenFile(L, 1)) == 0);
}

int IoFlush(lua_State* L)
{
    return PushResult(L, std::fflush(DefaultFile(L, kOutputKey, "output")) == 0);
}

int LinesIterator(lua_State* L)
{
    auto* stream = static_cast<LuaStream*>(Lua().lua_touserdata(L, lua_upvalueindex(1)));
    if (!stream->f)
        throw LuaError{"file is already closed"};
    Lua().lua_settop(L, 1);
    const int formats = static_cast<int>(lua_tointeger(L, lua_upvalueindex(2)));
    if (!Lua().lua_checkstack(L, formats))
        throw LuaError{"too many arguments"};
    for (int i = 1; i <= formats; ++i)
        Lua().lua_pushvalue(L, lua_upvalueindex(3 + i));
    const int results = ReadFormats(L, stream->f, 2, Lua().lua_gettop(L));
    if (Lua().lua_toboolean(L, -results))
        return results;
    // The first result is nil: an error text may follow it.
    if (results > 1 && !lua_isnil(L, -results + 1))
        throw LuaError{lua_tostring(L, -results + 1)};
    if (Lua().lua_toboolean(L, lua_upvalueindex(3)))
    {
        Lua().lua_settop(L, 0);
        Lua().lua_pushvalue(L, lua_upvalueindex(1));
        CloseObject(L);
    }
    return 0;
}

// The file at `fileIndex`, the formats after `firstFormat`, whether the iterator closes the file.
void PushLinesIterator(lua_State* L, int fileIndex, int firstFormat, bool closeAtEnd)
{
    const int top = Lua().lua_gettop(L);
    const int formats = top >= firstFormat ? top - firstFormat + 1 : 0;
    if (formats > kMaxLineFormats)
        ArgumentError(L, kMaxLineFormats + 1, "too many options");
    Lua().lua_pushvalue(L, fileIndex);
    lua_pushinteger(L, formats);
    Lua().lua_pushboolean(L, closeAtEnd);
    for (int i = 0; i < formats; ++i)
        Lua().lua_pushvalue(L, firstFormat + i);
    Lua().lua_pushcclosure(L, Protected<LinesIterator>, 3 + formats);
}

int FileLines(lua_State* L)
{
    CheckOpenFile(L, 1);
    PushLinesIterator(L, 1, 2, false);
    return 1;
}

int IoLines(lua_State* L)
{
    if (lua_isnone(L, 1))
        Lua().lua_pushnil(L);
    if (lua_isnil(L, 1))
    {
        PushDefault(L, kInputKey);
        lua_replace(L, 1);
        CheckOpenFile(L, 1);
        PushLinesIterator(L, 1, 2, false);
        return 1;
    }
    const std::string name = CheckString(L, 1);
    LuaStream* stream = NewFile(L, CloseFileStream);
    stream->f = _wfopen(WidePath(name).c_str(), L"r");
    if (!stream->f)
        throw LuaError{name + ": " + std::strerror(errno)};
    lua_replace(L, 1);
    PushLinesIterator(L, 1, 2, true);
    return 1;
}

int IoType(lua_State* L)
{
    if (Lua().lua_type(L, 1) == LUA_TNONE)
        ArgumentError(L, 1, "value expected");
    LuaStream* stream = ToFile(L, 1);
    if (!stream)
        Lua().lua_pushnil(L);
    else
        Push(L, stream->f ? "file" : "closed file");
    return 1;
}

int OsRemove(lua_State* L)
{
    const std::string name = CheckString(L, 1);
    const DWORD attributes = ::GetFileAttributesW(WidePath(name).c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES)
    {
        const DWORD error = ::GetLastError();
        if (error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND)
        {
            Lua().lua_pushboolean(L, 1);
            return 1;
        }
        ::SetLastError(error);
        return PushSystemFailure(L, name);
    }
    const bool ok =
        (attributes & FILE_ATTRIBUTE_DIRECTORY) ? foundation::RemoveDirectory(name) : foundation::DeleteFile(name);
    if (!ok)
        return PushSystemFailure(L, name);
    Lua().lua_pushboolean(L, 1);
    return 1;
}

int OsRename(lua_State* L)
{
    const std::string from = CheckString(L, 1);
    const std::string to = CheckString(L, 2);
    if (!foundation::RenameFile(from, to))
        return PushSystemFailure(L, from);
    Lua().lua_pushboolean(L, 1);
    return 1;
}

int OsTmpname(lua_State* L)
{
    wchar_t folder[MAX_PATH + 1];
    const DWORD length = ::GetTempPathW(MAX_PATH + 1, folder);
    const std::string name =
        foundation::MakeTempFileName(foundation::detail::Utf8FromWide(std::wstring_view(folder, length)) + "tmp", "");
    if (name.empty())
        throw LuaError{"unable to generate a unique filename"};
    Push(L, name);
    return 1;
}

int OsGetenv(lua_State* L)
{
    const std::string value = foundation::GetEnvVar(CheckString(L, 1));
    if (value.empty())
        Lua().lua_pushnil(L);
    else
        Push(L, value);
    return 1;
}

int OsSetenv(lua_State* L)
{
    const bool ok = foundation::SetEnvVar(CheckString(L, 1), CheckString(L, 2));
    lua_pushinteger(L, ok ? 0 : -1);
    return 1;
}

int OsUnsetenv(lua_State* L)
{
    const bool ok = foundation::UnsetEnvVar(CheckString(L, 1));
    lua_pushinteger(L, ok ? 0 : -1);
    return 1;
}

int OsExecute(lua_State* L)
{
    const std::string command = OptString(L, 1, "");
    lua_pushinteger(L, _wsystem(Wide(command).c_str()));
    return 1;
}

struct Function
{
    const char* name;
    lua_CFunction function;
};

void SetFunctions(lua_State* L, std::initializer_list<Function> functions)
{
    for (const Function& entry : functions)
    {
        lua_pushcfunction(L, entry.function);
        Lua().lua_setfield(L, -2, entry.name);
    }
}

// A new file object over the library's standard stream `name`, put in its place.
void TakeOverStandardStream(lua_State* L, const char* name, const char* registryKey)
{
    Lua().lua_getfield(L, -1, name);
    FILE* f = nullptr;
    if (Lua().lua_type(L, -1) == LUA_TUSERDATA)
    {
        // The stream is the first field of the library's file object in every version.
        if (void* object = Lua().lua_touserdata(L, -1))
            std::memcpy(&f, object, sizeof(f));
    }
    lua_pop(L, 1);
    LuaStream* stream = NewFile(L, RefuseToClose);
    stream->f = f;
    if (registryKey)
    {
        Lua().lua_pushvalue(L, -1);
        Lua().lua_setfield(L, LuaRegistryIndex(), registryKey);
    }
    Lua().lua_setfield(L, -2, name);
}

} // namespace

void RegisterLuaIoOs(lua_State* L)
{
    Lua().luaL_newmetatable(L, kFileHandle);
    Lua().lua_pushvalue(L, -1);
    Lua().lua_setfield(L, -2, "__index");
    SetFunctions(L, {{"close", Protected<FileClose>},
                     {"flush", Protected<FileFlush>},
                     {"lines", Protected<FileLines>},
                     {"read", Protected<FileRead>},
                     {"seek", Protected<FileSeek>},
                     {"setvbuf", Protected<FileSetvbuf>},
                     {"write", Protected<FileWrite>},
                     {"__gc", Protected<FileGc>},
                     {"__tostring", Protected<FileToString>}});
    lua_pop(L, 1);

    lua_getglobal(L, "io");
    if (!lua_istable(L, -1))
    {
        lua_pop(L, 1);
        lua_newtable(L);
        Lua().lua_pushvalue(L, -1);
        lua_setglobal(L, "io");
    }
    SetFunctions(L, {{"open", Protected<IoOpen>},
                     {"popen", Protected<IoPopen>},
                     {"tmpfile", Protected<IoTmpfile>},
                     {"close", Protected<IoClose>},
                     {"flush", Protected<IoFlush>},
                     {"input", Protected<IoInput>},
                     {"output", Protected<IoOutput>},
                     {"read", Protected<IoRead>},
                     {"write", Protected<IoWrite>},
                     {"lines", Protected<IoLines>},
                     {"type", Protected<IoType>}});
    TakeOverStandardStream(L, "stdin", kInputKey);
    TakeOverStandardStream(L, "stdout", kOutputKey);
    TakeOverStandardStream(L, "stderr", nullptr);
    lua_pop(L, 1);

    lua_getglobal(L, "os");
    if (!lua_istable(L, -1))
    {
        lua_pop(L, 1);
        lua_newtable(L);
        Lua().lua_pushvalue(L, -1);
        lua_setglobal(L, "os");
    }
    SetFunctions(L, {{"remove", Protected<OsRemove>},
                     {"rename", Protected<OsRename>},
                     {"tmpname", Protected<OsTmpname>},
                     {"getenv", Protected<OsGetenv>},
                     {"setenv", Protected<OsSetenv>},
                     {"unsetenv", Protected<OsUnsetenv>},
                     {"execute", Protected<OsExecute>}});
    lua_pop(L, 1);
}

} // namespace lua
