#include "foundation/DebugLog.h"

namespace foundation
{

TRVLogger::~TRVLogger() = default;

TRVLogger& TRVLogger::Instance()
{
    // Created on first use, whichever thread that is; never destroyed, so that lines written while
    // the process ends still find it.
    static TRVLogger* const s_logger = []
    {
        auto* logger = new TRVLogger;
        logger->Configure(detail::ProcessArguments());
        return logger;
    }();
    return *s_logger;
}

void TRVLogger::Configure(const std::vector<std::string>& arguments)
{
    constexpr std::string_view kOption = "--debug-log";
    std::string fileName;
    for (size_t i = 1; i < arguments.size(); ++i)
    {
        const std::string_view argument = arguments[i];
        if (argument == kOption && i + 1 < arguments.size())
        {
            fileName = arguments[i + 1];
            break;
        }
        if (argument.starts_with(kOption) && argument.size() > kOption.size() && argument[kOption.size()] == '=')
        {
            fileName = argument.substr(kOption.size() + 1);
            break;
        }
    }
    SetFileName(fileName);
}

bool TRVLogger::SetFileName(const std::string& fileName)
{
    std::unique_ptr<detail::DebugLogFile> file = fileName.empty() ? nullptr : detail::DebugLogFile::Open(fileName);
    std::lock_guard lock(m_lock);
    m_fileName = fileName;
    m_file = std::move(file);
    m_on.store(m_file != nullptr, std::memory_order_release);
    return m_file != nullptr || fileName.empty();
}

void TRVLogger::Write(std::string_view text)
{
    std::lock_guard lock(m_lock);
    if (m_file)
        m_file->Write(text);
}

void TRVLogger::WriteLine(std::string_view line)
{
    std::string whole;
    whole.reserve(line.size() + 2);
    whole.append(line).append("\r\n");
    Write(whole);
}

} // namespace foundation
