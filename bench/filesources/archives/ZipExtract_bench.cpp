// Extracting a whole zip through the extract operation and our zip packer, beside a bare loop of the
// packer's own reader writing the same files (the floor). zip-extract-bench.sh makes the zip with
// Debian's zip and times `unzip -q` over it in the same run.
//
//   zip_extract_bench.exe <zip> <packer library> <target folder> [rounds]
// prints: <operation seconds> <bare loop seconds> (best of the rounds)
#include "filesources/archives/WcxArchiveCopyOutOperation.h"
#include "filesources/archives/WcxModuleList.h"
#include "filesources/filesystem/FileSystemFileSource.h"
#include "foundation/FileProcedures.h"
#include "platform/rtl/MainThread.h"

#include <windows.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace
{

double Seconds(std::chrono::steady_clock::time_point start)
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// The bare loop: every header, its folder made, the entry extracted to the joined name.
bool BareLoop(filesources::TWcxModule& module, const std::string& archive, const std::string& target)
{
    int32_t openResult = 0;
    const filesources::wcx::THandle handle = module.OpenArchive(archive, filesources::wcx::kOpenExtract, openResult);
    if (!handle)
        return false;
    std::unique_ptr<filesources::TWCXHeader> header;
    while (module.ReadHeader(handle, header) == 0 && header)
    {
        std::string name = header->FileName;
        std::replace(name.begin(), name.end(), '/', '\\');
        if (header->FileAttr & 0x10)
        {
            foundation::ForceDirectories(target + name);
            module.ProcessFile(handle, filesources::wcx::kSkip, {}, {});
            continue;
        }
        const size_t slash = name.rfind('\\');
        if (slash != std::string::npos)
            foundation::ForceDirectories(target + name.substr(0, slash));
        if (module.ProcessFile(handle, filesources::wcx::kExtract, {}, target + name) != 0)
            return false;
    }
    module.CloseArchive(handle);
    return true;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc < 4)
    {
        std::fprintf(stderr, "usage: zip_extract_bench <zip> <packer library> <target folder> [rounds]\n");
        return 2;
    }
    rtl::SetMainThread();
    const std::string archive = argv[1];
    std::string target = argv[3];
    if (target.back() != '\\')
        target += '\\';
    const int rounds = argc > 4 ? std::atoi(argv[4]) : 3;
    filesources::ConfiguredPackerPlugins().Add("zip", 0x5F, argv[2]);
    const filesources::IFileSourceRef parent(filesources::TFileSystemFileSource::GetSharedInstance());
    const filesources::IArchiveFileSourceRef source =
        filesources::TWcxArchiveFileSource::CreateByArchiveName(parent, archive, false);
    if (!source)
    {
        std::fprintf(stderr, "the packer did not open %s\n", archive.c_str());
        return 2;
    }
    auto* wcxSource = dynamic_cast<filesources::TWcxArchiveFileSource*>(source.Get());
    double operation = 1e9, loop = 1e9;
    for (int round = 0; round < rounds; ++round)
    {
        // Each side into a folder of its own that does not exist yet.
        const std::string ours = target + "op" + std::to_string(round) + "\\";
        auto start = std::chrono::steady_clock::now();
        std::unique_ptr<filesources::TFileSourceOperation> copy =
            source->CreateCopyOutOperation(parent, *source->GetFiles("\\"), ours);
        copy->Execute();
        operation = std::min(operation, Seconds(start));
        if (copy->GetResult() != filesources::fsorFinished)
        {
            std::fprintf(stderr, "the extraction did not finish\n");
            return 1;
        }
        const std::string bare = target + "loop" + std::to_string(round) + "\\";
        foundation::ForceDirectories(bare);
        start = std::chrono::steady_clock::now();
        if (!BareLoop(*wcxSource->WcxModule(), archive, bare))
        {
            std::fprintf(stderr, "the bare loop failed\n");
            return 1;
        }
        loop = std::min(loop, Seconds(start));
    }
    std::printf("%.3f %.3f\n", operation, loop);
    return 0;
}
