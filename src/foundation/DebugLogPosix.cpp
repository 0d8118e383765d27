// The debug log's file for native builds, through POSIX calls.
#include "foundation/DebugLog.h"

#include <fcntl.h>
#include <unistd.h>

namespace foundation::detail
{
namespace
{

class PosixLogFile final : public DebugLogFile
{
public:
    explicit PosixLogFile(int fd) noexcept
        : m_fd(fd)
    {
    }
    ~PosixLogFile() override { ::close(m_fd); }

    bool Write(std::string_view bytes) noexcept override
    {
        while (!bytes.empty())
        {
            const ssize_t written = ::write(m_fd, bytes.data(), bytes.size());
            if (written <= 0)
                return false;
            bytes.remove_prefix(static_cast<size_t>(written));
        }
        return true;
    }

private:
    int m_fd;
};

} // namespace

std::unique_ptr<DebugLogFile> DebugLogFile::Open(const std::string& fileName)
{
    const int fd = ::open(fileName.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
    if (fd < 0)
        return nullptr;
    return std::make_unique<PosixLogFile>(fd);
}

std::vector<std::string> ProcessArguments()
{
    return {};
}

} // namespace foundation::detail
