// Native builds load no libraries: a packer module never loads there, and every call answers that
// the function is not supported.
#include "filesources/archives/WcxArchiveFileSource.h"
#include "filesources/archives/WcxModule.h"

namespace filesources
{

TWcxModule::~TWcxModule() = default;

void TWcxModule::ClearEntryPoints() noexcept {}

bool TWcxModule::LoadModule(const std::string&)
{
    return false;
}

void TWcxModule::UnloadModule() {}

wcx::THandle TWcxModule::OpenArchive(const std::string&, int32_t openMode, int32_t& openResult)
{
    if (openMode != wcx::kOpenList && openMode != wcx::kOpenExtract)
        throw EWcxOpenMode("Invalid WCX open mode");
    openResult = wcx::kNotSupported;
    return nullptr;
}

int32_t TWcxModule::ReadHeader(wcx::THandle, std::unique_ptr<TWCXHeader>& header)
{
    header.reset();
    return wcx::kNotSupported;
}

int32_t TWcxModule::ProcessFile(wcx::THandle, int32_t, const std::string&, const std::string&)
{
    return wcx::kNotSupported;
}

int32_t TWcxModule::CloseArchive(wcx::THandle)
{
    return wcx::kNotSupported;
}

int32_t TWcxModule::PackFiles(const std::string&, const std::string&, const std::string&, const std::string&, int32_t)
{
    return wcx::kNotSupported;
}

int32_t TWcxModule::DeleteFiles(const std::string&, const std::string&)
{
    return wcx::kNotSupported;
}

bool TWcxModule::CanYouHandleThisFile(const std::string&)
{
    return true;
}

wcx::THandle TWcxModule::StartMemPack(int32_t, const std::string&)
{
    return nullptr;
}

void TWcxModule::SetChangeVolProc(wcx::THandle) {}

void TWcxModule::SetProcessDataProc(wcx::THandle, wcx::TProcessDataProc, wcx::TProcessDataProcW) {}

void TWcxModule::SetCryptCallback(int32_t, int32_t, wcx::TPkCryptProc, wcx::TPkCryptProcW) {}

int32_t TWcxModule::GetPluginCapabilities()
{
    return 0;
}

void TWcxModule::ShowConfiguration(void*) {}

void TWcxArchiveFileSource::SetWcxOperationClasses() {}

std::unique_ptr<TFileSourceOperation> TWcxArchiveFileSource::CreateDeleteOperation(const TFiles&)
{
    return nullptr;
}

std::unique_ptr<TFileSourceOperation> TWcxArchiveFileSource::CreateTestArchiveOperation(const TFiles&)
{
    return nullptr;
}

std::unique_ptr<TFileSourceOperation> TWcxArchiveFileSource::CreateCopyInOperation(const IFileSourceRef&, const TFiles&,
                                                                                   std::string_view)
{
    return nullptr;
}

std::unique_ptr<TFileSourceOperation> TWcxArchiveFileSource::CreateCopyOutOperation(const IFileSourceRef&,
                                                                                    const TFiles&, std::string_view)
{
    return nullptr;
}

} // namespace filesources
