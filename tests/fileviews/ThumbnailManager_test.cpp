/*
 * Runs the thumbnail manager against real files in a temporary folder. Each test writes a source,
 * asks CreatePreview for its bitmap and judges the path taken by three signs: the bitmap's size,
 * the count of saved cache files, and whether the expected cache file exists. The fixture points
 * the global settings, hooks and cache folder at its own members and puts them back or clears them
 * afterwards, since the manager reads them from there. Some tests call from a worker thread, where
 * text needs the main thread to serve it and pictures do not. The last test checks the bitmap list
 * that two threads share.
 */
#include "config/ConfigPaths.h"
#include "filesources/File.h"
#include "filesources/filesystem/FileSystemFileSource.h"
#include "fileviews/FileViewSettings.h"
#include "fileviews/FunctionThread.h"
#include "fileviews/ThumbnailManager.h"
#include "foundation/FilePrimitives.h"
#include "foundation/FileProcedures.h"
#include "platform/framework/PictureCodec.h"
#include "platform/rtl/MainThread.h"
#include "platform/rtl/Utf8.h"
#include "viewer/images/PictureWriters.h"

#include <windows.h>

#include <gtest/gtest.h>
#include <winioctl.h>

#include <atomic>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <thread>

namespace
{

using fileviews::TThumbnailManager;
using framework::Bitmap;
using framework::Size;

// No thumbnail expected in these tests is 5 x 5, so this size in a result shows that the manager
// fell back to the icon hook.
constexpr Size kIconSize{5, 5};

class ThumbnailManagerTest : public testing::Test
{
protected:
    void SetUp() override
    {
        rtl::SetMainThread();
        fileviews::SetFileViewSettings(&m_settings);
        char temp[MAX_PATH];
        ::GetTempPathA(MAX_PATH, temp);
        // The process id and the test's name keep runs side by side and tests after one another
        // out of each other's folders.
        m_root = std::string(temp) + "ravlen-thumbnails-" + std::to_string(::GetCurrentProcessId()) + "-" +
                 testing::UnitTest::GetInstance()->current_test_info()->name();
        // A run that was broken off may have left files under the same name, and an old cache file
        // would upset the counts.
        std::filesystem::remove_all(rtl::Utf8ToWide(m_root));
        ASSERT_TRUE(foundation::ForceDirectories(m_root));
        m_oldCacheDir = config::ThumbnailCacheDir;
        config::ThumbnailCacheDir = m_root + "\\cache\\thumbnails";
        fileviews::TThumbnailHooks hooks;
        hooks.loadIconBitmap = [](const std::string&, framework::Color)
        { return std::make_unique<Bitmap>(kIconSize.width, kIconSize.height); };
        hooks.thumbnailSaved = [this](const std::string& cacheFile)
        {
            // A plain int, although the hook can run on a worker: the tests read it there only
            // after joining the thread.
            ++m_saved;
            m_lastSaved = cacheFile;
        };
        fileviews::SetThumbnailHooks(hooks);
        m_manager = std::make_unique<TThumbnailManager>(nullptr, framework::kColorWindow);
    }
    void TearDown() override
    {
        // The manager goes first, while the hooks and settings it was made with are still in
        // place.
        m_manager.reset();
        fileviews::SetThumbnailHooks({});
        // Providers capture locals of the test body by reference, and those are gone by now. An
        // emptied list also lets the next test's first provider get position 0.
        TThumbnailManager::ClearProviders();
        config::ThumbnailCacheDir = m_oldCacheDir;
        // The settings are a member of this fixture, so the global pointer must not outlive it.
        fileviews::SetFileViewSettings(nullptr);
        std::error_code ignored;
        std::filesystem::remove_all(rtl::Utf8ToWide(m_root), ignored);
    }

    // Opaque pixels with red growing to the right and green growing downwards, stored row by row.
    // At width 400, column 200 has red 200 * 255 / 400 = 127.
    static Bitmap Gradient(int width, int height)
    {
        Bitmap bitmap(width, height);
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x)
                bitmap.Pixels()[y * width + x] = 0xFF000000u | ((x * 255 / width) << 16) | ((y * 255 / height) << 8);
        return bitmap;
    }
    static void WriteBytes(const std::string& path, const std::string& bytes)
    {
        // Binary mode keeps line breaks and encoded pictures byte for byte. The stream closes on
        // return, so the file is complete when the caller goes on.
        std::ofstream out(std::filesystem::path(rtl::Utf8ToWide(path)), std::ios::binary);
        out << bytes;
    }
    std::string Picture(const std::string& name, int width, int height)
    {
        const std::string path = m_root + "\\" + name;
        const std::string ext = name.substr(name.rfind('.') + 1);
        // The bytes are encoded in the format the name promises; an extension without a known
        // format gets PNG data.
        const auto format = framework::PictureFormatOfExtension(ext).value_or(framework::PictureFormat::Png);
        WriteBytes(path, framework::EncodePicture(Gradient(width, height), format));
        return path;
    }
    std::string CacheFileOf(const std::string& path) const
    {
        return fileviews::ThumbnailCacheFileName(config::ThumbnailCacheDir, path);
    }
    static Size SizeOf(const std::unique_ptr<Bitmap>& bitmap)
    {
        // A missing bitmap becomes -1 x -1, which equals no expected size, so a null fails the
        // comparison instead of crashing.
        return bitmap ? Size{bitmap->Width(), bitmap->Height()} : Size{-1, -1};
    }

    config::TMainSettings m_settings;
    std::string m_root;
    std::string m_oldCacheDir;
    std::unique_ptr<TThumbnailManager> m_manager;
    int m_saved = 0;
    std::string m_lastSaved;
};

TEST_F(ThumbnailManagerTest, PicturesAreScaledCachedAndThenReadFromTheCache)
{
    const struct
    {
        const char* name;
        Size picture;
        Size thumbnail;
        const char* cacheExtension;
    } cases[] = {
        {"wide.png", {400, 200}, {128, 64}, ".png"},
        {"tall.jpg", {300, 600}, {64, 128}, ".jpg"},
        {"square.JPG", {500, 500}, {128, 128}, ".png"},
        {"photo.jpeg", {1000, 500}, {128, 64}, ".jpg"},
    };
    for (const auto& c : cases)
    {
        const std::string path = Picture(c.name, c.picture.width, c.picture.height);
        // Made while the source is still on disk, because the same object is used again after the
        // deletion, when its size and time could no longer be read.
        const auto file = filesources::TFileSystemFileSource::CreateFileFromDisk(path);
        const int savedBefore = m_saved;
        EXPECT_EQ(SizeOf(m_manager->CreatePreview(*file)), c.thumbnail) << c.name;
        EXPECT_EQ(m_saved, savedBefore + 1) << c.name;
        EXPECT_EQ(m_lastSaved, CacheFileOf(path));
        EXPECT_TRUE(m_lastSaved.ends_with(c.cacheExtension)) << m_lastSaved;
        ASSERT_TRUE(foundation::FileExists(m_lastSaved));

        // With the source gone only the cache can give the picture.
        ASSERT_TRUE(foundation::DeleteFile(path));
        // The unchanged count below shows that this bitmap was neither decoded from the source nor
        // saved a second time.
        EXPECT_EQ(SizeOf(m_manager->CreatePreview(*file)), c.thumbnail) << c.name;
        EXPECT_EQ(m_saved, savedBefore + 1) << c.name << ": encoded again";
    }
}

// The formats the viewer reads with its own readers have thumbnails too, from the same readers.
TEST_F(ThumbnailManagerTest, TheViewersOwnFormatsHaveThumbnails)
{
    viewer::TPixels pixels = viewer::TPixels::Blank(400, 200);
    // One colour all over, so scaling cannot change it and the thumbnail's pixel can be compared
    // exactly.
    for (uint32_t& pixel : pixels.data)
        pixel = viewer::PixelOf(10, 20, 200);
    const std::string anymap = m_root + "\\wide.ppm";
    WriteBytes(anymap, viewer::EncodePnm(pixels, viewer::TPnmKind::Colour));
    const auto thumbnail = m_manager->CreatePreview(anymap);
    ASSERT_EQ(SizeOf(thumbnail), (Size{128, 64}));
    // Index 64 * 32 = 2048 is the first pixel of row 16 in a bitmap 128 wide. The channels 10, 20
    // and 200 are 0A, 14 and C8 in hex, under an opaque alpha.
    EXPECT_EQ(thumbnail->Pixels()[64 * 32], 0xFF0A14C8u);
    // The header announces 400 x 200 pixels and none follow.
    WriteBytes(m_root + "\\broken.ppm", "P6 400 200 255\n");
    EXPECT_EQ(SizeOf(m_manager->CreatePreview(m_root + "\\broken.ppm")), kIconSize) << "a damaged one gets its icon";
}

TEST_F(ThumbnailManagerTest, APictureThatFitsIsShownAsItIsAndNotCached)
{
    const std::string path = Picture("small.png", 100, 50);
    // GetThumbnailSize would enlarge this to 128 x 64, so the manager has to notice that the
    // picture fits before it scales.
    EXPECT_EQ(SizeOf(m_manager->CreatePreview(path)), (Size{100, 50}));
    EXPECT_EQ(m_saved, 0);
    EXPECT_FALSE(foundation::FileExists(CacheFileOf(path)));
}

TEST_F(ThumbnailManagerTest, ASourceInsideTheCacheFolderIsNeverCached)
{
    // The folder has to exist first, as writing the picture does not create it.
    ASSERT_TRUE(foundation::ForceDirectories(config::ThumbnailCacheDir + "\\pictures"));
    const std::string path = Picture("cache\\thumbnails\\pictures\\inside.png", 400, 200);
    EXPECT_EQ(SizeOf(m_manager->CreatePreview(path)), (Size{128, 64}));
    EXPECT_EQ(m_saved, 0);
    EXPECT_FALSE(foundation::FileExists(CacheFileOf(path)));
}

TEST_F(ThumbnailManagerTest, ANewSizeSettingOrADamagedCacheFileMakesTheThumbnailAgain)
{
    const std::string path = Picture("wide.png", 400, 200);
    m_settings.thumbnailsWidth = m_settings.thumbnailsHeight = 64;
    // The cache file's name depends on the path alone, so both sizes share one file. The size in
    // its trailer is what makes the 64-pixel entry stale for 96.
    EXPECT_EQ(SizeOf(m_manager->CreatePreview(path)), (Size{64, 32}));
    m_settings.thumbnailsWidth = m_settings.thumbnailsHeight = 96;
    EXPECT_EQ(SizeOf(m_manager->CreatePreview(path)), (Size{96, 48}));
    EXPECT_EQ(m_saved, 2);
    EXPECT_EQ(SizeOf(m_manager->CreatePreview(path)), (Size{96, 48}));
    EXPECT_EQ(m_saved, 2);

    for (const auto& damage : {std::string("garbage"), std::string()})
    {
        // Neither content has a valid trailer, so each round makes and saves the thumbnail again,
        // taking the count from 2 to 4.
        WriteBytes(CacheFileOf(path), damage);
        EXPECT_EQ(SizeOf(m_manager->CreatePreview(path)), (Size{96, 48}));
    }
    EXPECT_EQ(m_saved, 4);
    // The trailer intact but the picture before it broken.
    std::string bytes = foundation::ReadFileToString(CacheFileOf(path));
    // Sixteen bytes replace sixteen, so the lengths in the trailer still hold and it matches the
    // source. The damage shows only when the picture is decoded, and that failure too must lead
    // back to the source.
    bytes.replace(0, 16, std::string(16, 'x'));
    WriteBytes(CacheFileOf(path), bytes);
    EXPECT_EQ(SizeOf(m_manager->CreatePreview(path)), (Size{96, 48}));
    EXPECT_EQ(m_saved, 5);
}

TEST_F(ThumbnailManagerTest, ADamagedSizeSettingIsHeldToTheOptionsRange)
{
    // A width of 100,000 once asked for a 40 GB bitmap.
    m_settings.thumbnailsWidth = 100000;
    m_settings.thumbnailsHeight = 0;
    EXPECT_EQ(m_manager->ThumbSize(), (Size{512, 16}));
    const std::string path = Picture("wide.png", 4000, 1000);
    // In a box of 512 x 16 the height decides: 4000 * 16 / 1000 = 64.
    EXPECT_EQ(SizeOf(m_manager->CreatePreview(path)), (Size{64, 16}));
}

TEST_F(ThumbnailManagerTest, TextIsRenderedOnTheGuiThreadAndNotCached)
{
    std::string text;
    for (int i = 0; i < 40; ++i)
        text += "line " + std::to_string(i) + " of some text\r\n";
    const std::string path = m_root + "\\notes.txt";
    WriteBytes(path, text);

    auto isDrawn = [](const Bitmap& bitmap)
    {
        // Takes the last pixel, at the bottom right, as the background; one pixel that differs
        // from it is enough to count as drawn.
        const uint32_t background = bitmap.Pixels()[bitmap.Width() * bitmap.Height() - 1];
        for (int i = 0; i < bitmap.Width() * bitmap.Height(); ++i)
            if (bitmap.Pixels()[i] != background)
                return true;
        return false;
    };
    const auto here = m_manager->CreatePreview(path);
    ASSERT_EQ(SizeOf(here), (Size{128, 128}));
    EXPECT_TRUE(isDrawn(*here));

    // From a view's worker the rendering runs on this thread, which serves the call meanwhile.
    std::unique_ptr<Bitmap> there;
    std::atomic<bool> done = false;
    std::thread worker(
        [&]
        {
            fileviews::EnterThreadApartment();
            there = m_manager->CreatePreview(path);
            fileviews::LeaveThreadApartment();
            // Set last, so that this thread goes on serving calls until the worker needs nothing
            // more from it.
            done = true;
        });
    // Joining straight away would hang: the worker waits for its rendering to run here, and that
    // happens inside CheckSynchronize.
    while (!done)
        rtl::CheckSynchronize(std::chrono::milliseconds(10));
    worker.join();
    ASSERT_EQ(SizeOf(there), (Size{128, 128}));
    EXPECT_TRUE(isDrawn(*there));
    EXPECT_EQ(m_saved, 0);
    EXPECT_FALSE(foundation::FileExists(CacheFileOf(path)));
}

TEST_F(ThumbnailManagerTest, PicturesAreMadeOnAWorkerThread)
{
    const std::string path = Picture("wide.jpg", 400, 200);
    std::unique_ptr<Bitmap> made;
    std::thread worker(
        [&]
        {
            fileviews::EnterThreadApartment();
            made = m_manager->CreatePreview(path);
            fileviews::LeaveThreadApartment();
        });
    // Nothing serves calls for the main thread while it waits here, so a picture that needed it
    // would never be finished.
    worker.join();
    EXPECT_EQ(SizeOf(made), (Size{128, 64}));
    EXPECT_EQ(m_saved, 1);
}

TEST_F(ThumbnailManagerTest, WhatCannotBePreviewedGetsItsIcon)
{
    const std::string binary = m_root + "\\data.bin";
    // The count carries the zero byte along, at which a plain literal would end.
    WriteBytes(binary, std::string("\x01\x02\x00\x03 binary", 10));
    const std::string broken = m_root + "\\broken.png";
    // The signature is a proper PNG one, so the file is taken for a picture and fails only in
    // decoding.
    WriteBytes(broken, "\x89PNG\r\n\x1a\n but nothing after");
    // The last two are a file that does not exist and a folder.
    for (const std::string& path : {binary, broken, m_root + "\\missing.png", m_root})
        EXPECT_EQ(SizeOf(m_manager->CreatePreview(path)), kIconSize) << path;
    EXPECT_EQ(m_saved, 0);
}

TEST_F(ThumbnailManagerTest, ProvidersComeFirstAndTheirLargePicturesAreFittedAndCached)
{
    std::atomic<int> asked = 0;
    // This provider declines everything and counts the questions. The position returned shows that
    // it is asked before the next one.
    EXPECT_EQ(TThumbnailManager::RegisterProvider(
                  [&](const std::string&, Size) -> std::unique_ptr<Bitmap>
                  {
                      ++asked;
                      return nullptr;
                  }),
              0);
    EXPECT_EQ(TThumbnailManager::RegisterProvider(
                  [](const std::string& name, Size) -> std::unique_ptr<Bitmap>
                  {
                      if (!name.ends_with(".vec"))
                          return nullptr;
                      // Ignores the asked size on purpose of the case: the manager itself has to
                      // fit 1000 x 250 into 128 x 128, giving 128 x 32.
                      return std::make_unique<Bitmap>(Gradient(1000, 250));
                  }),
              1);
    const std::string vector = m_root + "\\drawing.vec";
    WriteBytes(vector, "a drawing");
    EXPECT_EQ(SizeOf(m_manager->CreatePreview(vector)), (Size{128, 32}));
    EXPECT_EQ(m_saved, 1);
    EXPECT_TRUE(m_lastSaved.ends_with(".png"));
    // A picture the providers pass over still comes from the decoder.
    EXPECT_EQ(SizeOf(m_manager->CreatePreview(Picture("wide.png", 400, 200))), (Size{128, 64}));
    // Once for each of the two previews: a provider that declines is asked again for the next
    // file.
    EXPECT_EQ(asked, 2);
}

TEST_F(ThumbnailManagerTest, AProvidersOnePixelAnswerIsPassedOverAndNeverCached)
{
    std::atomic<int> asked = 0;
    TThumbnailManager::RegisterProvider(
        [&](const std::string&, Size) -> std::unique_ptr<Bitmap>
        {
            ++asked;
            return std::make_unique<Bitmap>(1, 1);
        });
    const std::string picture = Picture("photo.png", 400, 200);
    EXPECT_EQ(SizeOf(m_manager->CreatePreview(picture)), (Size{128, 64}));
    EXPECT_EQ(asked, 1);
    // What is cached is the reader's thumbnail, never the provider's pixel; a 1 x 1 cache file of an
    // earlier run is made again.
    EXPECT_EQ(m_saved, 1);
    // The trailer is built from the file's real size and time and the current thumbnail size, so
    // it matches in full. Only the size of the picture before it can give the 1 x 1 entry away.
    fileviews::TThumbnailSource source;
    source.fullPath = picture;
    source.thumbSize = m_manager->ThumbSize();
    const std::unique_ptr<filesources::TFile> file = filesources::TFileSystemFileSource::CreateFileFromDisk(picture);
    source.size = file->GetSize();
    source.modificationTime = file->GetModificationTime();
    const std::string pixel = framework::EncodePicture(Bitmap(1, 1), framework::PictureFormat::Png);
    WriteBytes(CacheFileOf(picture),
               pixel + fileviews::MakeThumbnailTrailer(static_cast<uint32_t>(pixel.size()), source));
    EXPECT_EQ(SizeOf(m_manager->CreatePreview(picture)), (Size{128, 64}));
    EXPECT_EQ(m_saved, 2);
}

TEST_F(ThumbnailManagerTest, RemovePreviewDeletesTheCacheFile)
{
    const std::string path = Picture("wide.png", 400, 200);
    m_manager->CreatePreview(path);
    ASSERT_TRUE(foundation::FileExists(CacheFileOf(path)));
    EXPECT_TRUE(m_manager->RemovePreview(path));
    EXPECT_FALSE(foundation::FileExists(CacheFileOf(path)));
    // With the cache file already gone the call still reports success.
    EXPECT_TRUE(m_manager->RemovePreview(path));
}

TEST_F(ThumbnailManagerTest, CompactCacheRemovesTheEntriesOfMovedAwaySources)
{
    const std::string kept = Picture("kept.png", 400, 200);
    const std::string moved = Picture("moved.jpg", 400, 200);
    m_manager->CreatePreview(kept);
    m_manager->CreatePreview(moved);
    ASSERT_EQ(m_saved, 2);
    ASSERT_TRUE(::MoveFileW(rtl::Utf8ToWide(moved).c_str(), rtl::Utf8ToWide(m_root + "\\elsewhere.jpg").c_str()));
    const std::string foreign = config::ThumbnailCacheDir + "\\foreign.dat";
    WriteBytes(foreign, "not a thumbnail");
    ASSERT_TRUE(foundation::ForceDirectories(config::ThumbnailCacheDir + "\\old"));
    const std::string stale = config::ThumbnailCacheDir + "\\old\\stale.png";
    // A copy of the moved picture's cache file: its trailer is intact but names a path that no
    // longer exists. Lying one folder down, it also shows that real subfolders are entered.
    WriteBytes(stale, foundation::ReadFileToString(CacheFileOf(moved)));

    TThumbnailManager::CompactCache();
    EXPECT_TRUE(foundation::FileExists(CacheFileOf(kept)));
    EXPECT_FALSE(foundation::FileExists(CacheFileOf(moved)));
    EXPECT_FALSE(foundation::FileExists(foreign));
    EXPECT_FALSE(foundation::FileExists(stale));
}

// A junction `link` to `target` through the mount-point reparse data; false when the system refuses.
bool MakeJunction(const std::string& link, const std::string& target)
{
    if (!::CreateDirectoryW(rtl::Utf8ToWide(link).c_str(), nullptr))
        return false;
    // Opening a directory takes the backup flag, and the reparse flag opens the directory itself
    // instead of following a link.
    const HANDLE handle = ::CreateFileW(rtl::Utf8ToWide(link).c_str(), GENERIC_WRITE, 0, nullptr, OPEN_EXISTING,
                                        FILE_FLAG_BACKUP_SEMANTICS | FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
    if (handle == INVALID_HANDLE_VALUE)
        return false;
    // The mount point stores the target as an NT path, hence the prefix.
    const std::wstring substitute = L"\\??\\" + rtl::Utf8ToWide(target);
    const auto bytes = static_cast<USHORT>(substitute.size() * sizeof(wchar_t));
    // Eight bytes of header, eight for four 16-bit offsets and lengths, the target, and a
    // terminating zero each for it and for an empty display name. The vector starts zeroed, which
    // fills in the terminators and the reserved field.
    std::vector<BYTE> buffer(8 + 8 + bytes + 2 + 2);
    auto put16 = [&](size_t at, USHORT value) { std::memcpy(buffer.data() + at, &value, 2); };
    const DWORD tag = IO_REPARSE_TAG_MOUNT_POINT;
    std::memcpy(buffer.data(), &tag, 4);
    // The data length leaves out the header. For a target of 10 characters the path takes 14 * 2 =
    // 28 bytes, the buffer 48, and this field holds 40.
    put16(4, static_cast<USHORT>(buffer.size() - 8));
    put16(8, 0);
    put16(10, bytes);
    // The display name starts behind the target's terminator, which the target's own length does
    // not count.
    put16(12, static_cast<USHORT>(bytes + 2));
    put16(14, 0);
    std::memcpy(buffer.data() + 16, substitute.data(), bytes);
    DWORD returned = 0;
    const bool made = ::DeviceIoControl(handle, FSCTL_SET_REPARSE_POINT, buffer.data(),
                                        static_cast<DWORD>(buffer.size()), nullptr, 0, &returned, nullptr);
    ::CloseHandle(handle);
    // Success of the call alone is not trusted; the new attribute has to show on the directory as
    // well.
    return made && (::GetFileAttributesW(rtl::Utf8ToWide(link).c_str()) & FILE_ATTRIBUTE_REPARSE_POINT) != 0;
}

TEST_F(ThumbnailManagerTest, CompactCacheDoesNotEnterAJunction)
{
    // A link in the cache folder once made the compaction delete another folder's files.
    const std::string outside = m_root + "\\outside";
    ASSERT_TRUE(foundation::ForceDirectories(outside));
    // Without a trailer this file would be deleted like any foreign one if the compaction reached
    // it through the link.
    WriteBytes(outside + "\\precious.txt", "not a thumbnail, and not the cache's");
    ASSERT_TRUE(foundation::ForceDirectories(config::ThumbnailCacheDir));
    if (!MakeJunction(config::ThumbnailCacheDir + "\\link", outside))
        GTEST_SKIP() << "Wine: junctions cannot be made";
    TThumbnailManager::CompactCache();
    EXPECT_TRUE(foundation::FileExists(outside + "\\precious.txt"));
}

} // namespace

namespace
{

TEST(BitmapListTest, AWorkerAppendsInOrderWhileTheGuiThreadReadsAndDrops)
{
    fileviews::TBitmapList list;
    constexpr int kCount = 2000;
    // Filled by the worker and read here only after the join, so it needs no lock.
    std::vector<int32_t> positions;
    std::thread worker(
        [&]
        {
            // Null entries take a position like any other, and the width 1 + i % 7 lets the reader
            // check that a bitmap sits at its own index.
            for (int i = 0; i < kCount; ++i)
                positions.push_back(list.Add(i % 3 == 0 ? nullptr : std::make_unique<Bitmap>(1 + i % 7, 1)));
        });
    int32_t seen = 0;
    while (seen < kCount)
    {
        const int32_t count = list.Count();
        // The count may grow between two looks but never shrink, as emptying an entry keeps its
        // place.
        ASSERT_GE(count, seen);
        for (int32_t i = seen; i < count; ++i)
        {
            ASSERT_TRUE(list.IsValidIndex(i));
            const Bitmap* bitmap = list.Get(i);
            ASSERT_EQ(bitmap == nullptr, i % 3 == 0) << i;
            if (bitmap)
            {
                ASSERT_EQ(bitmap->Width(), 1 + i % 7) << i;
            }
            // Drops the bitmap after its last use above; the pointer from Get must not be used
            // beyond this. The later positions stay as they are, or the widths checked next would
            // be off.
            if (i % 5 == 0)
                list.Empty(i);
        }
        seen = count;
    }
    worker.join();
    for (int i = 0; i < kCount; ++i)
        ASSERT_EQ(positions[i], i);
    // Entry 5 held a bitmap, since 5 is no multiple of 3, and was emptied in the loop. Its index
    // is still in range, unlike the two below, which give null as well.
    EXPECT_EQ(list.Get(5), nullptr);
    EXPECT_EQ(list.Get(-1), nullptr);
    EXPECT_EQ(list.Get(kCount), nullptr);
    EXPECT_FALSE(list.IsValidIndex(kCount));
    list.Clear();
    EXPECT_EQ(list.Count(), 0);
}

} // namespace
