// The native build's file stream over C stdio, so that lists and INI files can be tested with real
// files under the sanitizers. The Windows build opens files through TFileStream instead.
#ifndef _WIN32

#include "platform/rtl/Streams.h"

#include <sys/types.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

namespace rtl
{

namespace
{

class StdioStream : public TStream
{
public:
    explicit StdioStream(FILE* file) noexcept
        : m_file(file)
    {
    }
    ~StdioStream() override { std::fclose(m_file); }

    size_t Read(void* buffer, size_t count) override
    {
        // C stdio needs a positioning call between writing and reading (and back).
        fseeko(m_file, 0, SEEK_CUR);
        return std::fread(buffer, 1, count, m_file);
    }
    size_t Write(const void* buffer, size_t count) override
    {
        fseeko(m_file, 0, SEEK_CUR);
        return std::fwrite(buffer, 1, count, m_file);
    }
    int64_t Seek(int64_t offset, SeekOrigin origin) override
    {
        const int whence = origin == SeekOrigin::Beginning ? SEEK_SET
                           : origin == SeekOrigin::Current ? SEEK_CUR
                                                           : SEEK_END;
        if (fseeko(m_file, static_cast<off_t>(offset), whence) != 0)
            throw EStreamError(std::strerror(errno));
        return static_cast<int64_t>(ftello(m_file));
    }
    void SetSize(int64_t size) override
    {
        std::fflush(m_file);
        if (ftruncate(fileno(m_file), static_cast<off_t>(size)) != 0)
            throw EStreamError(std::strerror(errno));
        if (GetPosition() > size)
            SetPosition(size);
    }

private:
    FILE* m_file;
};

} // namespace

std::unique_ptr<TStream> OpenFileStream(const std::string& fileName, uint32_t mode)
{
    const bool create = (mode & 0xFF00) != 0;
    const char* openMode = create ? "w+b" : (mode & 0x3) == 0 ? "rb" : "r+b";
    FILE* file = std::fopen(fileName.c_str(), openMode);
    if (!file)
    {
        const std::string message = "\"" + fileName + "\"\r\n" + std::strerror(errno);
        if (create)
            throw EFCreateError("Unable to create file " + message);
        throw EFOpenError("Unable to open file " + message);
    }
    return std::make_unique<StdioStream>(file);
}

} // namespace rtl

#endif
