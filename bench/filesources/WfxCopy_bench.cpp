// Downloading 2,000 files of 64 KiB through our mirroring file-system plug-in as F5 from a plug-in
// panel does (the copy-out operation: its connection, status calls, tree, helper and the plug-in's
// progress callbacks), beside the same files copied by a bare CopyFileW loop in the same run. Prints
// medians of rounds and the ratio operation time / loop time (lower is better; goal 1.5).
//
//   wfxcopy_bench.exe [count]
#include "OperationBench.h"
#include "filesources/FileSource.h"
#include "filesources/plugins/WfxPluginFileSource.h"
#include "platform/rtl/MainThread.h"
#include "platform/rtl/Utf8.h"

#include <windows.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

using namespace filesources;

namespace
{

// Odd, so the middle of the sorted rounds, index 5 / 2 = 2, is a true median.
constexpr int kRounds = 5;

double Seconds(std::chrono::steady_clock::time_point start)
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// The folder's files, removed.
void EmptyFolder(const std::string& folder)
{
    WIN32_FIND_DATAA data;
    const HANDLE search = ::FindFirstFileA((folder + "*").c_str(), &data);
    if (search == INVALID_HANDLE_VALUE)
        return;
    // The first entry is already in data, hence the test at the end. DeleteFileA fails on
    // directories, so ".", ".." and any subfolder stay.
    do
        ::DeleteFileA((folder + data.cFileName).c_str());
    while (::FindNextFileA(search, &data));
    ::FindClose(search);
}

// A plain local source, handed to the copy-out operation as the file source on the receiving side.
class THolder : public TLocalFileSource
{
public:
    THolder()
        : TLocalFileSource("THolder")
    {
    }
};

// The executable's folder with its backslash kept: "C:\b\x.exe" gives "C:\b\". Without a
// backslash, npos + 1 wraps to 0 and the result is empty.
std::string ProgramFolder()
{
    char exe[MAX_PATH];
    const DWORD length = ::GetModuleFileNameA(nullptr, exe, MAX_PATH);
    const std::string path(exe, length);
    return path.substr(0, path.rfind('\\') + 1);
}

// Replaces an existing file and writes the bytes as they are, with no line-end conversion.
void WriteText(const std::string& fileName, const std::string& text)
{
    const HANDLE file = ::CreateFileA(fileName.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
    DWORD written = 0;
    ::WriteFile(file, text.data(), static_cast<DWORD>(text.size()), &written, nullptr);
    ::CloseHandle(file);
}

} // namespace

int main(int argc, char** argv)
{
    rtl::SetMainThread();
    const int count = argc > 1 ? std::atoi(argv[1]) : 2000;
    char temp[MAX_PATH];
    ::GetTempPathA(MAX_PATH, temp);
    // The process id keeps runs at the same time out of each other's folders.
    const std::string base =
        std::string(temp) + "ravlen-wfxcopy-bench-" + std::to_string(::GetCurrentProcessId()) + "\\";
    const std::string served = base + "served\\", out = base + "out\\", bare = base + "bare\\";
    // The base folder comes first because CreateDirectoryA makes one level only.
    for (const std::string& folder : {base, served, out, bare})
        ::CreateDirectoryA(folder.c_str(), nullptr);
    const std::string block(64 * 1024, 'x');
    for (int i = 0; i < count; ++i)
        WriteText(served + "file " + std::to_string(i) + ".bin", block);
    // The plug-in is copied so that its settings file can lie beside it here, leaving the
    // program's folder untouched.
    const std::string library = base + "mirror.wfx64";
    if (!::CopyFileA((ProgramFolder() + "testplugins\\mirror.wfx64").c_str(), library.c_str(), FALSE))
    {
        std::fprintf(stderr, "wfxcopy_bench: testplugins\\mirror.wfx64 is missing (build mirror)\n");
        return 2;
    }
    // Written before the source is created, so the root is in place whenever the plug-in reads its
    // settings.
    WriteText(base + "mirror.ini", "[Mirror]\r\nRoot=" + served + "\r\n");
    // The name must be the one passed to CreateByRootName, which finds the library by it.
    ConfiguredFileSystemPlugins().Add("benchcopy", library);
    const IWfxPluginFileSourceRef source = TWfxPluginFileSource::CreateByRootName("benchcopy");
    if (!source)
        return 2;
    const std::unique_ptr<TFiles> files = source->GetFiles("\\");
    auto selection = std::make_unique<TFiles>("\\");
    // The ".." entry is left out so that only the served files are copied. The entries are cloned
    // because files goes on owning its own.
    for (int i = 0; i < files->GetCount(); ++i)
        if ((*files)[i]->GetName() != "..")
            selection->Add((*files)[i]->Clone());
    const IFileSourceRef holder(new THolder);

    std::vector<double> operationRounds, bareRounds;
    // Each round times both ways in turn, so a slow spell of the machine is likely to touch both.
    for (int round = 0; round < kRounds; ++round)
    {
        // Emptied before the clock starts: deleting isn't timed, and the operation meets no
        // existing target to ask about.
        EmptyFolder(out);
        // The clock starts before the operation is created, so its set-up counts as part of the
        // download.
        auto start = std::chrono::steady_clock::now();
        std::unique_ptr<TFileSourceOperation> operation = source->CreateCopyOutOperation(holder, *selection, out);
        // Runs on this thread with no user interface attached.
        operation->Execute();
        operationRounds.push_back(Seconds(start));

        EmptyFolder(bare);
        start = std::chrono::steady_clock::now();
        // Goes through the same selection in the same order, so both sides copy the same files.
        for (int i = 0; i < selection->GetCount(); ++i)
        {
            const std::string name = (*selection)[i]->GetName();
            ::CopyFileA((served + name).c_str(), (bare + name).c_str(), FALSE);
        }
        bareRounds.push_back(Seconds(start));
    }
    // Sorting puts the median in the middle: 90, 70, 300, 80 and 75 ms become 70, 75, 80, 90 and
    // 300, and the 80 is taken, so one slow round doesn't distort the result.
    std::sort(operationRounds.begin(), operationRounds.end());
    std::sort(bareRounds.begin(), bareRounds.end());
    const double operation = operationRounds[kRounds / 2], loop = bareRounds[kRounds / 2];
    std::printf("downloading %d files of 64 KiB through the plug-in: operation %.0f ms, CopyFileW loop %.0f ms, "
                "ratio %.2f\n",
                count, operation * 1e3, loop * 1e3, operation / loop);
    // The last round's downloads against the files served.
    int differing = selection->GetCount() == 0 ? 1 : 0;
    for (int i = 0; i < selection->GetCount(); ++i)
    {
        const std::string name = (*selection)[i]->GetName();
        // SameFile is false when either file can't be opened, so a download that never arrived
        // counts as differing too. An empty selection starts the count at 1, so a run that copied
        // nothing fails as well.
        differing += !operationbench::SameFile(
            std::wstring(served.begin(), served.end()) + std::wstring(name.begin(), name.end()),
            std::wstring(out.begin(), out.end()) + std::wstring(name.begin(), name.end()));
    }
    if (differing > 0)
        std::printf("%d downloads differ from the files served: the timing is void\n", differing);
    // Emptied only after the comparison, which still reads both the downloads and the served
    // files.
    EmptyFolder(out);
    EmptyFolder(bare);
    EmptyFolder(served);
    return differing > 0 ? 1 : 0;
}
