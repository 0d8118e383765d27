#include "foundation/Drives.h"
#include "foundation/EncodingConversion.h"
#include "foundation/Environment.h"
#include "foundation/FilePrimitives.h"
#include "foundation/PathUtils.h"
#include "foundation/ProcessUtf8.h"
#include "foundation/RunningPrograms.h"
#include "foundation/SystemText.h"

#include <windows.h>

#include <shellapi.h>
#include <shlwapi.h>
#include <winnetwk.h>

namespace foundation
{

namespace
{

using detail::Utf8FromWide;
using detail::WideFromUtf8;

intptr_t ShellExecuteUtf8(const std::string& file, const std::string& parameters, const std::string& folder, int show)
{
    const std::wstring wideFile = WideFromUtf8(file);
    const std::wstring wideParameters = WideFromUtf8(parameters);
    const std::wstring wideFolder = WideFromUtf8(folder);
    HINSTANCE result =
        ::ShellExecuteW(nullptr, nullptr, wideFile.c_str(), parameters.empty() ? nullptr : wideParameters.c_str(),
                        folder.empty() ? nullptr : wideFolder.c_str(), show);
    return reinterpret_cast<intptr_t>(result);
}

void LogLine(const std::string& line)
{
    if (g_runningProgramsSettings.logCommandLineExecution && g_runningProgramsServices.logWrite)
        g_runningProgramsServices.logWrite(line);
}

// ShellExecute runs a batch file through cmd, which reads the parameters as commands of its own.
std::string ParametersFor(const std::string& program, const std::string& parameters)
{
    return IsBatchFile(program) ? EscapeForCmd(parameters) : parameters;
}

std::string TempFolderWith(const wchar_t* name)
{
    std::wstring buffer(MAX_PATH + 1, L'\0');
    const DWORD length = ::GetTempPathW(static_cast<DWORD>(buffer.size()), buffer.data());
    if (length == 0 || length > buffer.size())
        return {};
    buffer.resize(length);
    if (!buffer.empty() && buffer.back() != L'\\')
        buffer += L'\\';
    return Utf8FromWide(buffer + name);
}

bool FileSystemNameOf(const std::string& path, std::wstring& name)
{
    const std::string root = GetRootOfPath(path);
    if (root.empty())
        return false;
    const std::wstring wideRoot = WideFromUtf8(root + "\\");
    wchar_t buffer[MAX_PATH + 1] = {};
    if (!::GetVolumeInformationW(wideRoot.c_str(), nullptr, 0, nullptr, nullptr, nullptr, buffer, MAX_PATH + 1))
        return false;
    name = buffer;
    return true;
}

// Links are removed, never followed.
bool DeleteTree(const std::wstring& folder)
{
    WIN32_FIND_DATAW data;
    HANDLE find = ::FindFirstFileW((folder + L"\\*").c_str(), &data);
    if (find != INVALID_HANDLE_VALUE)
    {
        do
        {
            const std::wstring name = data.cFileName;
            if (name == L"." || name == L"..")
                continue;
            const std::wstring path = folder + L"\\" + name;
            if (data.dwFileAttributes & FILE_ATTRIBUTE_READONLY)
                ::SetFileAttributesW(path.c_str(), data.dwFileAttributes & ~FILE_ATTRIBUTE_READONLY);
            const bool isFolder = (data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
            const bool isLink = (data.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0;
            if (isFolder && !isLink)
                DeleteTree(path);
            else if (isFolder)
                ::RemoveDirectoryW(path.c_str());
            else
                ::DeleteFileW(path.c_str());
        } while (::FindNextFileW(find, &data));
        ::FindClose(find);
    }
    return ::RemoveDirectoryW(folder.c_str()) != FALSE;
}

} // namespace

bool RunExternalCommand(std::string command, std::string parameters, std::string folder, bool confirm, bool inTerminal,
                        bool keepOpen)
{
    folder = UnquoteTrimmed(folder);
    if (folder.empty())
        folder = GetCurrentDir();
    if (inTerminal)
    {
        TerminalCommand terminal =
            MakeTerminalCommand(command, parameters, keepOpen, TerminalLineQuoting::WhenBlank,
                                g_runningProgramsSettings, g_runningProgramsServices.expandVariables);
        command = std::move(terminal.program);
        parameters = std::move(terminal.parameters);
    }
    else
        command = UnifyPathSeparators(command);

    if (confirm)
    {
        if (!g_runningProgramsServices.confirmCommandLine)
            return false;
        if (!g_runningProgramsServices.confirmCommandLine(command, parameters, folder))
            return true;
    }
    if (!inTerminal)
        parameters = ParametersFor(command, parameters);

    LogLine(FormatLaunchLogLine(command, parameters, folder));
    const intptr_t result = ShellExecuteUtf8(command, parameters, folder, SW_SHOW);
    LogLine(FormatResultLogLine(result, result > 32 ? std::string() : GetSystemErrorText(static_cast<uint32_t>(result)),
                                command, parameters, folder));
    return result > 32;
}

bool ShellExecuteCommandLine(const std::string& commandLine)
{
    ProgramAndArgs split = SplitProgramAndArgs(commandLine, [](const std::string& path) { return FileExists(path); });
    const std::string folder = GetCurrentDir();
    const std::string program = UnifyPathSeparators(split.program);
    const std::string parameters = ParametersFor(program, split.parameters);

    LogLine(FormatLaunchLogLine(commandLine, parameters));
    const intptr_t result = ShellExecuteUtf8(program, parameters, folder, SW_SHOW);
    LogLine(FormatResultLogLine(result, result > 32 ? std::string() : GetSystemErrorText(static_cast<uint32_t>(result)),
                                commandLine, parameters));
    return result > 32;
}

bool OpenWithAssociatedProgram(const std::string& path)
{
    const std::string unified = UnifyPathSeparators(path);
    bool associatedWithPhotos = false;
    const std::string ext = ExtractExtWithoutDot(unified);
    if (!ext.empty())
    {
        const std::wstring wideExt = WideFromUtf8("." + ext);
        wchar_t buffer[MAX_PATH] = {};
        DWORD length = MAX_PATH;
        if (SUCCEEDED(::AssocQueryStringW(0, ASSOCSTR_APPID, wideExt.c_str(), nullptr, buffer, &length)))
            associatedWithPhotos = Utf8FromWide(buffer) == kPhotosAppId;
    }
    const PhotosOpenDecision decision =
        DecidePhotosOpen(unified, associatedWithPhotos, associatedWithPhotos ? PhotosAppVersion() : PackageVersion{},
                         associatedWithPhotos ? QueryElevationState() : esNoUac);
    // Where the runtime's launcher is missing, the file opens through its association below.
    if (decision.how == PhotosOpen::DefaultAppLauncher && g_runningProgramsServices.launchFileWithDefaultApp &&
        g_runningProgramsServices.launchFileWithDefaultApp(decision.target))
        return true;

    const intptr_t result = ShellExecuteUtf8(decision.target, {}, GetCurrentDir(), SW_SHOWNORMAL);
    if (result == SE_ERR_NOASSOC)
        return ShellExecuteCommandLine("rundll32 shell32.dll OpenAs_RunDLL " + QuoteText(unified));
    return result > 32;
}

void AssignShellCommand(TProcessUtf8& process, const std::string& commandLine)
{
    process.Executable = GetShellProgram();
    process.Parameters.push_back("/C");
    process.Parameters.push_back(CmdCommandText(commandLine));
}

std::string GetShellProgram()
{
    return GetEnvVar("ComSpec");
}

bool ResolveLnkTarget(const std::string& fileName, std::string& target)
{
    target.clear();
    std::string ext = ExtractExtWithoutDot(fileName);
    for (char& c : ext)
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    if (ext != "lnk" || !g_runningProgramsServices.resolveShellLink)
        return false;
    return g_runningProgramsServices.resolveShellLink(fileName, target);
}

bool QueryDiskSpace(const std::string& path, int64_t& freeBytes, int64_t& totalBytes)
{
    freeBytes = 0;
    totalBytes = 0;
    ULARGE_INTEGER available{}, total{};
    if (!::GetDiskFreeSpaceExW(ToLongPathUtf16(path).c_str(), &available, &total, nullptr))
        return false;
    freeBytes = static_cast<int64_t>(available.QuadPart);
    totalBytes = static_cast<int64_t>(total.QuadPart);
    return true;
}

uint64_t GetMaxFileSizeOnVolume(const std::string& path)
{
    std::wstring name;
    if (!FileSystemNameOf(path, name))
        return kNoFileSizeLimit;
    return MaxFileSizeForFileSystem(Utf8FromWide(name));
}

bool IsFat32NtfsPair(const std::string& a, const std::string& b)
{
    std::wstring first, second;
    if (!FileSystemNameOf(a, first) || !FileSystemNameOf(b, second))
        return false;
    return IsFat32NtfsNamePair(Utf8FromWide(first), Utf8FromWide(second));
}

std::string GetProgramTempDir(bool)
{
    const std::string folder = TempFolderWith(L"_rv");
    if (!folder.empty() && !DirectoryExists(folder))
        CreateDirectory(folder);
    return folder.empty() ? folder : folder + "\\";
}

std::string GetSessionTempDir(bool)
{
    const std::string folder = TempFolderWith(L"_rv~~~");
    if (!folder.empty() && !DirectoryExists(folder))
        CreateDirectory(folder);
    return folder.empty() ? folder : folder + "\\";
}

void DeleteSessionTempDir(bool)
{
    const std::string folder = TempFolderWith(L"_rv~~~");
    if (!folder.empty() && DirectoryExists(folder))
        DeleteTree(ToLongPathUtf16(folder));
}

std::string FileNameToAnsi(const std::string& name)
{
    const std::string ansi = Utf8ToAnsi(name);
    if (ansi.find('?') == std::string::npos)
        return ansi;
    std::string shortName;
    if (GetShortFileName(name, shortName))
        return Utf8ToAnsi(shortName);
    return ansi;
}

bool EnsureDriveReady(const TDrive& drive, bool interactive)
{
    DriveReadySteps steps;
    steps.isDriveReady = [](const std::string& root) { return IsDriveReady(root); };
    steps.displayName = [](const std::string& root) { return GetVolumeLabel(root, false); };
    steps.closeTray = [](const std::string& root) { CloseDriveTray(root); };
    steps.waitForLabelChange = [](const std::string& root, const std::string& noted)
    { WaitForVolumeLabelChange(root, noted); };
    steps.connectNetwork = [](const std::string& localName, const std::string& remoteName)
    {
        if (g_runningProgramsServices.connectNetworkResource)
            g_runningProgramsServices.connectNetworkResource(localName, remoteName, RESOURCETYPE_DISK);
    };
    steps.unlockEncryptedVolume = [](const std::string& path) { UnlockEncryptedVolume(path); };
    return MakeDriveReady(drive, interactive, steps);
}

void ResetWindowClassIcons(void* window)
{
    HWND handle = static_cast<HWND>(window);
    ::SetClassLongPtrW(handle, GCLP_HICONSM, 0);
    ::SetClassLongPtrW(handle, GCLP_HICON, 0);
}

std::string QueryUserName()
{
    wchar_t buffer[257] = {};
    DWORD length = 257;
    if (!::GetUserNameW(buffer, &length))
        return "Unknown";
    return Utf8FromWide(buffer);
}

std::string QueryComputerName()
{
    wchar_t buffer[260] = {};
    DWORD length = 260;
    if (!::GetComputerNameW(buffer, &length))
        return {};
    return Utf8FromWide(buffer);
}

} // namespace foundation
