// Opening files for the viewer under Windows: the size that is still read whole, mapping above it,
// the read cache, the opener hook and the system's message for a file that cannot be opened.
#include "foundation/Environment.h"
#include "foundation/FilePrimitives.h"
#include "viewer/ViewerFile.h"

#include <windows.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

namespace viewer
{
namespace
{

// Writes files of known bytes to the temporary folder, opens them through OpenViewerFile and
// checks the chosen kind, the size, the bytes read back and the error text. A test passes
// Pattern's bytes to Write, opens the returned path and compares Read's result with the same
// string. Write also stores the path in m_path, which TearDown uses for its removal.
class ViewerFile : public ::testing::Test
{
protected:
    void TearDown() override
    {
        std::error_code error;
        // The error_code overload doesn't throw, so a failed removal can't fail a test.
        std::filesystem::remove(m_path, error);
    }
    std::string Write(const std::string& bytes)
    {
        // The process id separates test processes running side by side, the counter the files
        // within one.
        m_path = std::filesystem::temp_directory_path() /
                 ("viewer-file-" + std::to_string(::GetCurrentProcessId()) + "-" + std::to_string(++s_files) + ".bin");
        // The temporary stream closes at the end of this statement, so the bytes are flushed
        // before the file is opened for viewing.
        std::ofstream(m_path, std::ios::binary).write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        return m_path.string();
    }
    static std::string Pattern(size_t size)
    {
        std::string bytes(size, '\0');
        // 31 * index alone repeats every 256 bytes; index / 997 shifts it, so data from 65,536
        // bytes too far on differs by 65 or 66.
        for (size_t index = 0; index < size; ++index)
            bytes[index] = static_cast<char>(index * 31 + index / 997);
        return bytes;
    }
    static std::string Read(IViewerData& data, int64_t offset, size_t count)
    {
        const uint8_t* bytes = data.Bytes(offset, count);
        // A null pointer becomes text that fails the comparison instead of crashing.
        return bytes ? std::string(reinterpret_cast<const char*>(bytes), count) : "<failed>";
    }

    std::filesystem::path m_path;
    static inline int s_files = 0;
};

TEST_F(ViewerFile, SmallFilesAreReadWholeLargerOnesMapped)
{
    const struct
    {
        size_t size;
        TViewerDataKind kind;
    } cases[] = {
        {0, TViewerDataKind::Buffered},
        {4'194'303, TViewerDataKind::Buffered},
        {4'194'304, TViewerDataKind::Mapped},
    };
    for (const auto& test : cases)
    {
        const std::string bytes = Pattern(test.size);
        // Success must clear old text.
        std::string error = "stale";
        const auto data = OpenViewerFile(Write(bytes), nullptr, error);
        ASSERT_NE(data, nullptr) << error;
        EXPECT_EQ(error, "");
        EXPECT_EQ(data->Kind(), test.kind) << test.size;
        EXPECT_EQ(data->Size(), static_cast<int64_t>(test.size));
        // An empty file would give offset -5.
        if (test.size > 0)
        {
            EXPECT_EQ(Read(*data, static_cast<int64_t>(test.size) - 5, 5), bytes.substr(test.size - 5));
        }
        // Ends one byte too far; for the empty file the offset is -4.
        EXPECT_EQ(data->Bytes(static_cast<int64_t>(test.size) - 4, 5), nullptr) << "never past the end";
    }
}

TEST_F(ViewerFile, TheReadCacheServesALargeFile)
{
    const std::string bytes = Pattern(5'000'000);
    std::string error;
    const auto data = OpenViewerFile(Write(bytes), nullptr, error, TViewerFileAccess::ReadCache);
    ASSERT_NE(data, nullptr) << error;
    EXPECT_EQ(data->Kind(), TViewerDataKind::Cached);
    EXPECT_EQ(Read(*data, 0, 100), bytes.substr(0, 100));
    // Six bytes lie before 65,536 and 14 after.
    EXPECT_EQ(Read(*data, 65530, 20), bytes.substr(65530, 20)) << "across two blocks";
    EXPECT_EQ(Read(*data, 4'999'990, 10), bytes.substr(4'999'990));
    EXPECT_EQ(data->Error(), "");
    EXPECT_FALSE(IsOnVolatileVolume(m_path.string())) << "the temporary folder is local";
}

HANDLE s_opened = nullptr;
int s_opens = 0;

HANDLE CountingOpener(const std::string& name, uint32_t mode)
{
    ++s_opens;
    s_opened = foundation::FileOpen(name, mode);
    return s_opened;
}

TEST_F(ViewerFile, TheOpenerHookOpensAndFailuresGiveTheSystemsMessage)
{
    s_opens = 0;
    std::string error;
    EXPECT_NE(OpenViewerFile(Write("hello"), &CountingOpener, error), nullptr);
    EXPECT_EQ(s_opens, 1);

    // The folder itself is missing, hence the path error rather than file not found.
    const auto missing =
        OpenViewerFile((std::filesystem::temp_directory_path() / "no-such-folder" / "x.txt").string(), nullptr, error);
    EXPECT_EQ(missing, nullptr);
    EXPECT_EQ(error, foundation::GetSystemErrorText(ERROR_PATH_NOT_FOUND));
    EXPECT_FALSE(error.empty());
}

} // namespace
} // namespace viewer
