// A packer plug-in whose "archive" is a text file of the records and answers to give, one a line:
//   open <code>                     OpenArchive fails with that code (0: it opens)
//   entry <packLow> <packHigh> <unpLow> <unpHigh> <dosTime> <attr> <fileTime> <name>
//   code <n>                        the next header read answers n
//   volume <mode> <name>            the next header read first calls the change-volume callback
//   forever                         every later read answers the entry before it again
//   data <text>                     extracting the entry before writes the text to the target
//   progress <size>                 ... and first reports that size to the progress callback
//   answer <code>                   ... and then answers that code
//   skipanswer <code>               skipping the entry before while extracting answers that code
// A name "X*N" stands for N copies of X, so a name that fills its field without a NUL is one line.
// One source, several libraries: each .def file exports another set of these functions, which makes
// the corner cases of loading (ANSI or wide trio, no "CloseArchive", both header forms).
#include "ScriptedPacker.h"

#include "filesources/plugins/ExtensionApi.h"
#include "filesources/plugins/WcxApi.h"

#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace
{

namespace wcx = filesources::wcx;

struct Line
{
    std::string kind;
    std::vector<std::string> words;
    std::string name;
};

struct Archive
{
    std::vector<Line> lines;
    size_t next = 0;
    size_t entry = 0; // the line after the last entry read
    bool extracting = false;
};

scripted_packer::Probe s_probe;
wcx::TChangeVolProcW s_changeVolW = nullptr;
wcx::TChangeVolProc s_changeVol = nullptr;
wcx::TProcessDataProcW s_processDataW = nullptr;

bool IsEntryDetail(const std::string& kind)
{
    return kind == "data" || kind == "progress" || kind == "answer" || kind == "skipanswer";
}

std::string ExpandName(const std::string& text)
{
    const size_t star = text.rfind('*');
    if (star == std::string::npos || star == 0)
        return text;
    const int count = std::atoi(text.c_str() + star + 1);
    std::string name;
    for (int i = 0; i < count; ++i)
        name += text.substr(0, star);
    return name;
}

Archive* Load(const std::wstring& fileName, int32_t& result)
{
    std::ifstream file(fileName.c_str());
    if (!file)
    {
        result = wcx::kEOpen;
        return nullptr;
    }
    auto archive = new Archive;
    std::string text;
    while (std::getline(file, text))
    {
        std::istringstream words(text);
        Line line;
        words >> line.kind;
        const size_t count = line.kind == "entry" ? 7 : line.kind == "forever" || line.kind == "data" ? 0 : 1;
        for (size_t i = 0; i < count; ++i)
        {
            std::string word;
            words >> word;
            line.words.push_back(word);
        }
        std::string rest;
        std::getline(words >> std::ws, rest);
        line.name = ExpandName(rest);
        if (line.kind == "open" && line.words[0] != "0")
        {
            result = std::atoi(line.words[0].c_str());
            delete archive;
            return nullptr;
        }
        if (!line.kind.empty() && line.kind != "open")
            archive->lines.push_back(line);
    }
    return archive;
}

uint32_t Number(const std::string& word)
{
    return static_cast<uint32_t>(std::strtoul(word.c_str(), nullptr, 0));
}

// The next entry line, after the answers and callbacks before it; 0 with `entry`, else the code.
int32_t Next(Archive* archive, const Line*& entry)
{
    while (archive->next < archive->lines.size())
    {
        const Line& line = archive->lines[archive->next++];
        if (line.kind == "code")
            return std::atoi(line.words[0].c_str());
        if (IsEntryDetail(line.kind))
            continue;
        if (line.kind == "forever" && archive->next >= 2)
        {
            --archive->next;
            entry = &archive->lines[archive->next - 1];
            return 0;
        }
        if (line.kind == "volume")
        {
            const int32_t mode = std::atoi(line.words[0].c_str());
            if (s_changeVolW != nullptr)
            {
                std::wstring wide(line.name.begin(), line.name.end());
                std::fill(std::begin(s_probe.volumeBuffer), std::end(s_probe.volumeBuffer), u'#');
                std::copy(wide.begin(), wide.end(), s_probe.volumeBuffer);
                s_probe.volumeBuffer[wide.size()] = u'\0';
                s_probe.volumeResult = s_changeVolW(s_probe.volumeBuffer, mode);
            }
            continue;
        }
        entry = &line;
        archive->entry = archive->next;
        return 0;
    }
    return wcx::kEndArchive;
}

template <class Char> void CopyName(Char* field, size_t size, const std::string& name)
{
    const size_t length = std::min(size, name.size());
    std::copy_n(name.begin(), length, field);
    if (length < size)
        field[length] = Char{};
}

} // namespace

extern "C"
{

    wcx::THandle OpenArchive(wcx::TOpenArchiveData* data)
    {
        ++s_probe.openCalls;
        wchar_t name[1024] = {};
        ::MultiByteToWideChar(CP_ACP, 0, static_cast<const char*>(data->ArcName), -1, name, 1024);
        return Load(name, data->OpenResult);
    }

    wcx::THandle OpenArchiveW(wcx::TOpenArchiveData* data)
    {
        ++s_probe.openCalls;
        Archive* archive = Load(reinterpret_cast<const wchar_t*>(data->ArcName), data->OpenResult);
        if (archive)
            archive->extracting = data->OpenMode == wcx::kOpenExtract;
        return archive;
    }

    int32_t ReadHeader(wcx::THandle handle, wcx::THeaderData* header)
    {
        ++s_probe.readHeaderCalls;
        const Line* entry = nullptr;
        const int32_t result = Next(static_cast<Archive*>(handle), entry);
        if (result != 0)
            return result;
        CopyName(header->FileName, sizeof(header->FileName), entry->name);
        header->PackSize = static_cast<int32_t>(Number(entry->words[0]));
        header->UnpSize = static_cast<int32_t>(Number(entry->words[2]));
        header->FileTime = static_cast<int32_t>(Number(entry->words[4]));
        header->FileAttr = static_cast<int32_t>(Number(entry->words[5]));
        return 0;
    }

    int32_t ReadHeaderExW(wcx::THandle handle, wcx::THeaderDataExW* header)
    {
        ++s_probe.readHeaderExWCalls;
        const Line* entry = nullptr;
        const int32_t result = Next(static_cast<Archive*>(handle), entry);
        if (result != 0)
            return result;
        CopyName(header->FileName, wcx::kLongNameSize, entry->name);
        header->PackSize = Number(entry->words[0]);
        header->PackSizeHigh = Number(entry->words[1]);
        header->UnpSize = Number(entry->words[2]);
        header->UnpSizeHigh = Number(entry->words[3]);
        header->FileTime = static_cast<int32_t>(Number(entry->words[4]));
        header->FileAttr = static_cast<int32_t>(Number(entry->words[5]));
        const uint64_t fileTime = std::strtoull(entry->words[6].c_str(), nullptr, 0);
        std::memcpy(&header->MfileTime, &fileTime, sizeof(fileTime));
        return 0;
    }

    int32_t ProcessFile(wcx::THandle, int32_t, char*, char*)
    {
        return 0;
    }

    int32_t ProcessFileW(wcx::THandle handle, int32_t operation, char16_t*, char16_t* destName)
    {
        auto* archive = static_cast<Archive*>(handle);
        if (operation == wcx::kSkip && archive->extracting)
        {
            for (size_t i = archive->entry; i < archive->lines.size() && IsEntryDetail(archive->lines[i].kind); ++i)
                if (archive->lines[i].kind == "skipanswer")
                    return std::atoi(archive->lines[i].words[0].c_str());
            return 0;
        }
        const bool testing = operation == wcx::kTest;
        if ((!testing && (operation != wcx::kExtract || destName == nullptr)) || archive->entry == 0)
            return 0;
        int32_t answer = 0;
        for (size_t i = archive->entry; i < archive->lines.size() && IsEntryDetail(archive->lines[i].kind); ++i)
        {
            const Line& line = archive->lines[i];
            if (line.kind == "progress" && !testing && s_processDataW != nullptr &&
                s_processDataW(destName, std::atoi(line.words[0].c_str())) == 0)
                return wcx::kEAborted;
            if (line.kind == "answer")
                answer = std::atoi(line.words[0].c_str());
            if (line.kind == "data" && !testing)
            {
                HANDLE file = ::CreateFileW(reinterpret_cast<const wchar_t*>(destName), GENERIC_WRITE, 0, nullptr,
                                            CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
                if (file == INVALID_HANDLE_VALUE)
                    return wcx::kECreate;
                DWORD written = 0;
                ::WriteFile(file, line.name.data(), static_cast<DWORD>(line.name.size()), &written, nullptr);
                ::CloseHandle(file);
            }
        }
        return answer;
    }

    void SetProcessDataProcW(wcx::THandle, wcx::TProcessDataProcW proc)
    {
        s_processDataW = proc;
    }

    // Packing is recorded, one call a line, in the file RAVLEN_SCRIPTED_PACK_RECORD names: archive,
    // sub-path ("<null>" for none), source path, the add list with '|' for each NUL, flags. The
    // answer is RAVLEN_SCRIPTED_PACK_RESULT (0 when unset). Memory packing copies the stream as it is
    // and ends with RAVLEN_SCRIPTED_DONE_RESULT.
    int32_t PackFilesW(char16_t* packedFile, char16_t* subPath, char16_t* srcPath, char16_t* addList, int32_t flags)
    {
        const int32_t inside = ++s_probe.packsInside;
        for (int32_t most = s_probe.mostPacksInside;
             inside > most && !s_probe.mostPacksInside.compare_exchange_weak(most, inside);)
        {
        }
        wchar_t delay[16] = {};
        if (::GetEnvironmentVariableW(L"RAVLEN_SCRIPTED_PACK_DELAY", delay, 16) != 0)
            ::Sleep(static_cast<DWORD>(std::wcstol(delay, nullptr, 10)));
        // RAVLEN_SCRIPTED_PACK_MEET=n: wait, up to 10 s, until n calls are inside at once.
        wchar_t meet[16] = {};
        if (::GetEnvironmentVariableW(L"RAVLEN_SCRIPTED_PACK_MEET", meet, 16) != 0)
            for (int waited = 0; s_probe.mostPacksInside < std::wcstol(meet, nullptr, 10) && waited < 10000;
                 waited += 5)
                ::Sleep(5);
        const struct Leave
        {
            ~Leave() { --s_probe.packsInside; }
        } leave;
        wchar_t record[MAX_PATH] = {};
        if (::GetEnvironmentVariableW(L"RAVLEN_SCRIPTED_PACK_RECORD", record, MAX_PATH) != 0)
        {
            std::wstring line = reinterpret_cast<wchar_t*>(packedFile);
            line += L"\t";
            line += subPath ? reinterpret_cast<wchar_t*>(subPath) : L"<null>";
            line += L"\t";
            line += reinterpret_cast<wchar_t*>(srcPath);
            line += L"\t";
            for (const char16_t* at = addList; *at != 0; at += std::char_traits<char16_t>::length(at) + 1)
                line += reinterpret_cast<const wchar_t*>(at) + std::wstring(L"|");
            line += L"|\t" + std::to_wstring(flags) + L"\n";
            FILE* file = _wfopen(record, L"ab");
            if (file)
            {
                const int bytes = ::WideCharToMultiByte(CP_UTF8, 0, line.c_str(), -1, nullptr, 0, nullptr, nullptr);
                std::string utf8(static_cast<size_t>(bytes), '\0');
                ::WideCharToMultiByte(CP_UTF8, 0, line.c_str(), -1, utf8.data(), bytes, nullptr, nullptr);
                std::fwrite(utf8.data(), 1, utf8.size() - 1, file);
                std::fclose(file);
            }
        }
        // Half done, as far as the callback of this call can tell.
        if (s_processDataW != nullptr && subPath != nullptr)
            s_processDataW(packedFile, -50);
        wchar_t value[16] = {};
        if (::GetEnvironmentVariableW(L"RAVLEN_SCRIPTED_PACK_RESULT", value, 16) != 0)
            return std::wcstol(value, nullptr, 10);
        return 0;
    }

    // Deleting calls the progress callback with -40, then answers as packing does.
    int32_t DeleteFilesW(char16_t* packedFile, char16_t* deleteList)
    {
        if (s_processDataW != nullptr)
            s_processDataW(packedFile, -40);
        char16_t none[] = {0};
        return PackFilesW(packedFile, nullptr, none, deleteList, 0);
    }

    wcx::THandle StartMemPackW(int32_t, char16_t*)
    {
        return new int(0);
    }

    int32_t PackToMem(wcx::THandle, char* bufIn, int32_t inLen, int32_t* taken, char* bufOut, int32_t outLen,
                      int32_t* written, int32_t* seekBy)
    {
        const int32_t count = std::min(inLen, outLen);
        std::memcpy(bufOut, bufIn, static_cast<size_t>(std::max(count, 0)));
        *taken = count;
        *written = count;
        *seekBy = 0;
        return inLen == 0 ? wcx::kMemPackDone : wcx::kMemPackOk;
    }

    int32_t DoneMemPack(wcx::THandle handle)
    {
        delete static_cast<int*>(handle);
        wchar_t value[16] = {};
        if (::GetEnvironmentVariableW(L"RAVLEN_SCRIPTED_DONE_RESULT", value, 16) != 0)
            return std::wcstol(value, nullptr, 10);
        return 0;
    }

    int32_t CloseArchive(wcx::THandle handle)
    {
        delete static_cast<Archive*>(handle);
        return 0;
    }

    void SetChangeVolProc(wcx::THandle, wcx::TChangeVolProc proc)
    {
        s_changeVol = proc;
    }

    void SetChangeVolProcW(wcx::THandle, wcx::TChangeVolProcW proc)
    {
        s_changeVolW = proc;
    }

    void PackSetDefaultParams(wcx::TPackDefaultParams* params)
    {
        std::memcpy(&s_probe.defaultParams, params, sizeof(s_probe.defaultParams));
        ++s_probe.defaultParamsCalls;
    }

    int32_t GetPackerCaps()
    {
        return wcx::kCapsNew | wcx::kCapsMultiple;
    }

    int32_t GetBackgroundFlags()
    {
        wchar_t value[8] = {};
        if (::GetEnvironmentVariableW(L"RAVLEN_SCRIPTED_BACKGROUND", value, 8) != 0)
            return std::wcstol(value, nullptr, 10);
        return wcx::kBackgroundUnpack;
    }

    void ExtensionInitialize(const filesources::TExtensionStartupRecord*)
    {
        ++s_probe.initializeCalls;
        if (::GetEnvironmentVariableW(scripted_packer::kFaultVariable, nullptr, 0) != 0)
        {
            volatile int* volatile nowhere = nullptr;
            *nowhere = 1;
        }
    }

    // The library is about to go: what is left is the process environment.
    void ExtensionFinalize(void*)
    {
        wchar_t self[MAX_PATH];
        HMODULE module = nullptr;
        ::GetModuleHandleExW(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
                             reinterpret_cast<LPCWSTR>(&ExtensionFinalize), &module);
        ::GetModuleFileNameW(module, self, MAX_PATH);
        ::SetEnvironmentVariableW(scripted_packer::kFinalizedVariable, self);
    }

    const scripted_packer::Probe* ScriptedProbe()
    {
        return &s_probe;
    }
}
