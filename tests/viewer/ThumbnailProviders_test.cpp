// The lister and shell thumbnail providers: our fake plug-ins' previews, skipping one without a
// preview, a file locked exclusively, two threads asking one plug-in at once, and the shell's two
// ways with fake interfaces (the live system's when it gives one).
#include "FakeWlx.h"
#include "filesources/plugins/WlxModule.h"
#include "foundation/TestFolder.h"
#include "platform/framework/GuiTestFixture.h"
#include "platform/framework/PictureCodec.h"
#include "platform/rtl/MainThread.h"
#include "viewer/ThumbnailProviders.h"

#include <windows.h>

#include <gtest/gtest.h>

#include <atomic>
#include <cstring>
#include <thread>
#include <vector>

namespace viewer
{
namespace
{

// The colour of the picture's middle, as 0xRRGGBB.
uint32_t MiddleColour(const framework::Bitmap& bitmap)
{
    // The row in the middle times the width, plus half a row: for 64 by 48 that is 24 * 64 + 32 =
    // 1568. The bitmap must have at least one pixel.
    const uint32_t pixel =
        bitmap.Pixels()[static_cast<size_t>(bitmap.Height() / 2) * static_cast<size_t>(bitmap.Width()) +
                        static_cast<size_t>(bitmap.Width() / 2)];
    return pixel & 0xFFFFFF;
}

// Puts two fake plug-ins for the same file type into the configured list, the one without a
// preview at index 0 and the one with it at index 1. The tests use these indices, and read the
// counters to see which plug-in was really called.
class WlxThumbnailProviderGui : public framework::testing_support::GuiTestFixture
{
protected:
    void SetUp() override
    {
        GuiTestFixture::SetUp();
        full = fake_wlx::OpenCounters(L"fakewlx");
        bare = fake_wlx::OpenCounters(L"fakewlxbare");
        // Checked before the counters are cleared, as a null pointer would crash there.
        ASSERT_TRUE(full && bare);
        std::memset(full, 0, sizeof *full);
        std::memset(bare, 0, sizeof *bare);
        // The one without a preview first: it is passed over.
        Plugins().Add("fakewlxbare", fake_wlx::TestPluginPath("fakewlxbare"), "EXT=\"TXT\"");
        Plugins().Add("fakewlx", fake_wlx::TestPluginPath("fakewlx"), "EXT=\"TXT\"");
        file = folder / "a.txt";
        ::testing_support::WriteFileBytes(file, "some text");
    }
    void TearDown() override
    {
        // Modules are unloaded while the list still holds them. The list is not part of the
        // fixture, so it must be left empty for the next test.
        for (int32_t index = 0; index < Plugins().Count(); ++index)
            Plugins().GetWlxModule(index)->UnloadModule();
        Plugins().Clear();
        GuiTestFixture::TearDown();
    }
    // WlxThumbnailProvider takes no list as a parameter, so plug-ins have to be set up in the
    // configured one to be asked.
    static filesources::TWLXModuleList& Plugins() { return filesources::ConfiguredListerPlugins(); }

    ::testing_support::TestFolder folder;
    std::string file;
    fake_wlx::TCounters* full = nullptr;
    fake_wlx::TCounters* bare = nullptr;
};

TEST_F(WlxThumbnailProviderGui, ThePluginWithAPreviewGivesItAndOneWithoutIsSkipped)
{
    const std::unique_ptr<framework::Bitmap> bitmap = WlxThumbnailProvider(file, {64, 48});
    ASSERT_TRUE(bitmap);
    EXPECT_EQ(bitmap->Width(), 64);
    EXPECT_EQ(bitmap->Height(), 48);
    EXPECT_EQ(MiddleColour(*bitmap), 0xFF8000u);
    EXPECT_EQ(full->listPreview, 1);
    EXPECT_EQ(bare->listPreview, 0);
    // A count of 0 alone could also mean that the first plug-in was never tried; its being loaded
    // shows that it was.
    EXPECT_TRUE(Plugins().GetWlxModule(0)->IsLoaded()) << "tried, found without a preview";

    // A plug-in answering no bitmap, a file no detect string takes, and no plug-ins at all.
    EXPECT_FALSE(WlxThumbnailProvider(file, {0, 0}));
    // The detect string names TXT only, so a .bin file matches neither plug-in.
    const std::string other = folder / "a.bin";
    ::testing_support::WriteFileBytes(other, "bytes");
    EXPECT_FALSE(WlxThumbnailProvider(other, {64, 48}));
    // One call for the 64 by 48 preview and one for the size of 0 by 0, which did reach the
    // plug-in; the .bin file added none.
    EXPECT_EQ(full->listPreview, 2);
    Plugins().Clear();
    EXPECT_FALSE(WlxThumbnailProvider(file, {64, 48}));
}

TEST_F(WlxThumbnailProviderGui, AFileLockedExclusivelyGetsNoPluginPreview)
{
    // A share mode of 0 makes every other attempt to open the file fail until the handle is
    // closed.
    const HANDLE locked = ::CreateFileW(::testing_support::Wide(file).c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr,
                                        OPEN_EXISTING, 0, nullptr);
    ASSERT_NE(locked, INVALID_HANDLE_VALUE);
    EXPECT_FALSE(WlxThumbnailProvider(file, {64, 48}));
    EXPECT_EQ(full->listPreview, 0);
    ::CloseHandle(locked);
    // The same call succeeds once the lock is gone, so the lock was the reason for the refusal.
    EXPECT_TRUE(WlxThumbnailProvider(file, {64, 48}));
}

// Two thumbnail threads (a file view's and the viewer's strip) asking the same plug-in, while a third
// calls the same library through a module of its own (as a viewer window's copy of the list does): the
// library is loaded once for the list, on the main thread, and never runs two calls at once.
TEST_F(WlxThumbnailProviderGui, ThreadsNeverOverlapInOnePluginWhichLoadsOnTheMainThread)
{
    // Each preview call is made to last, so that two calls at once would have time to overlap and
    // be counted.
    full->previewPauseMs = 20;
    // If the listed module were loaded already, the workers would have no loading to hand over.
    ASSERT_FALSE(Plugins().GetWlxModule(1)->IsLoaded());
    filesources::TWlxModule copy;
    copy.FileName = fake_wlx::TestPluginPath("fakewlx");
    ASSERT_TRUE(copy.LoadModule());
    // The copy was loaded on this thread too. Cleared here, the field tells at the end about the
    // list's own loading.
    full->loadThread = 0;
    constexpr int kPerThread = 6;
    std::atomic<int> given{0};
    // Set to 3 before a thread starts, so the waiting loop below cannot see 0 too early.
    std::atomic<int> running{3};
    const auto ask = [&]
    {
        for (int i = 0; i < kPerThread; ++i)
            if (WlxThumbnailProvider(file, {32, 32}))
                ++given;
        // Counted down after the last request, when this worker needs nothing more from the main
        // thread.
        --running;
    };
    const auto askCopy = [&]
    {
        for (int i = 0; i < kPerThread; ++i)
            if (void* bitmap = copy.CallListGetPreviewBitmap(file, 16, 16, "some text"))
            {
                ::DeleteObject(static_cast<HBITMAP>(bitmap));
                // The caller owns the plug-in's bitmap, so it is deleted before the next one is
                // asked for.
                ++given;
            }
        --running;
    };
    std::thread first(ask);
    std::thread second(ask);
    std::thread third(askCopy);
    // The workers hand the loading to this thread.
    while (running > 0)
        rtl::CheckSynchronize(std::chrono::milliseconds(10));
    // Joined only after the loop. A join in its place would block the main thread while a worker
    // waits for it to load the plug-in, and neither would go on.
    first.join();
    second.join();
    third.join();
    // The third thread uses this module by reference, so it must have ended first.
    copy.UnloadModule();
    // Three threads with 6 requests each make 18, and none may be lost while waiting for another's
    // call.
    EXPECT_EQ(given, 3 * kPerThread);
    EXPECT_EQ(full->listPreview, 3 * kPerThread);
    EXPECT_EQ(full->maxInProgress, 1);
    EXPECT_EQ(full->loadThread, ::GetCurrentThreadId());
}

// Fake shell interfaces: each answers a bitmap of its own colour, or fails as told.
HBITMAP SolidBitmap(SIZE size, COLORREF colour)
{
    framework::Bitmap bitmap(size.cx, size.cy);
    for (int i = 0; i < size.cx * size.cy; ++i)
        bitmap.Pixels()[i] = 0xFF000000u | (GetRValue(colour) << 16) | (GetGValue(colour) << 8) | GetBValue(colour);
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    info.bmiHeader.biWidth = size.cx;
    // A negative height means rows from the top down, the order in which the pixels are copied.
    info.bmiHeader.biHeight = -size.cy;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    void* bits = nullptr;
    // A DIB section, so the test can later read the pixels through bmBits.
    const HBITMAP handle = ::CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    // With 4 bytes to a pixel the rows need no padding, and one copy takes the whole picture: 40
    // by 30 gives 4800 bytes.
    std::memcpy(bits, bitmap.Pixels(), static_cast<size_t>(size.cx * size.cy) * 4);
    return handle;
}

// COM interfaces have no virtual destructor; these objects live on the test's stack.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wnon-virtual-dtor"
template <class Interface> class FakeUnknown : public Interface
{
public:
    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID, void** object) override
    {
        *object = nullptr;
        return E_NOINTERFACE;
    }
    ULONG STDMETHODCALLTYPE AddRef() override { return ++references; }
    // Only counts. The object lives on the stack, so reaching 0 must not delete it.
    ULONG STDMETHODCALLTYPE Release() override { return --references; }
    // The 1 stands for the test's own hold; a caller that releases what it was given brings the
    // count back to it.
    ULONG references = 1;
};

class FakeFactory : public FakeUnknown<IShellItemImageFactory>
{
public:
    HRESULT STDMETHODCALLTYPE GetImage(SIZE size, SIIGBF flags, HBITMAP* bitmap) override
    {
        ++calls;
        givenFlags = flags;
        if (FAILED(answer))
            return answer;
        *bitmap = SolidBitmap(size, RGB(0, 0, 255));
        return S_OK;
    }
    HRESULT answer = S_OK;
    int calls = 0;
    // Starts as a value other than the one expected, so the test sees whether the flags were
    // really passed.
    SIIGBF givenFlags = SIIGBF_RESIZETOFIT;
};

class FakeExtractor : public FakeUnknown<IExtractImage>
{
public:
    // Notes what it was given before it answers, so the arguments can be checked for a failing
    // location as well.
    HRESULT STDMETHODCALLTYPE GetLocation(LPWSTR, DWORD length, DWORD*, const SIZE* size, DWORD, DWORD* flags) override
    {
        bufferLength = length;
        givenFlags = *flags;
        wanted = *size;
        return location;
    }
    // Uses the size noted by GetLocation, which therefore has to be called first.
    HRESULT STDMETHODCALLTYPE Extract(HBITMAP* bitmap) override
    {
        ++extracts;
        if (FAILED(extraction))
            return extraction;
        *bitmap = SolidBitmap(wanted, RGB(0, 255, 0));
        return S_OK;
    }
    HRESULT location = S_OK;
    HRESULT extraction = S_OK;
    DWORD bufferLength = 0;
    DWORD givenFlags = 0;
    SIZE wanted{};
    int extracts = 0;
};

#pragma GCC diagnostic pop

struct ShellCase
{
    const char* name;
    DWORD windowsMajor;
    HRESULT factoryAnswer;
    HRESULT location;
    HRESULT extraction;
    uint32_t colour; // 0: no bitmap
};

// Each case sets the fakes' answers and expects the colour of the source that should win: blue
// from the factory, green from the extractor. E_PENDING is a failure code like E_FAIL, yet
// extraction must go on after it and must stop after the other.
TEST(ShellThumbnailProvider, TheFactoryFirstThenTheExtractorEvenWhenPending)
{
    const ShellCase cases[] = {
        {"factory", 10, S_OK, S_OK, S_OK, 0x0000FF},
        {"no factory before Windows 6", 5, S_OK, S_OK, S_OK, 0x00FF00},
        {"factory fails", 10, E_FAIL, S_OK, S_OK, 0x00FF00},
        {"pending location", 10, E_FAIL, E_PENDING, S_OK, 0x00FF00},
        {"location fails", 10, E_FAIL, E_FAIL, S_OK, 0},
        {"extraction fails", 10, E_FAIL, S_OK, E_FAIL, 0},
    };
    for (const ShellCase& c : cases)
    {
        SCOPED_TRACE(c.name);
        // New fakes for each case, so calls and references start afresh.
        FakeFactory factory;
        factory.answer = c.factoryAnswer;
        FakeExtractor extractor;
        extractor.location = c.location;
        extractor.extraction = c.extraction;
        std::wstring folder, name;
        TShellThumbnailSources sources;
        sources.windowsMajorVersion = c.windowsMajor;
        sources.imageFactory = [&](const std::wstring&, IShellItemImageFactory** result)
        {
            // An interface handed out carries a reference for its receiver. The count of 1 checked
            // below shows that it was given back, also in the cases that fail.
            factory.AddRef();
            *result = &factory;
            return S_OK;
        };
        sources.imageExtractor =
            [&](const std::wstring& folderPart, const std::wstring& namePart, IExtractImage** result)
        {
            folder = folderPart;
            name = namePart;
            extractor.AddRef();
            *result = &extractor;
            return S_OK;
        };
        const HBITMAP handle = ShellThumbnailHandle(L"C:\\pictures\\a.png", {40, 30}, sources);
        EXPECT_EQ(factory.references, 1u) << "released";
        EXPECT_EQ(extractor.references, 1u) << "released";
        // Version 5 has a factory that would answer, and it still must not be called.
        if (c.windowsMajor >= 6)
        {
            EXPECT_EQ(factory.calls, 1);
            EXPECT_EQ(factory.givenFlags, SIIGBF_THUMBNAILONLY);
        }
        else
            EXPECT_EQ(factory.calls, 0);
        if (c.colour == 0x0000FF)
            EXPECT_EQ(extractor.extracts, 0) << "the extractor is not asked";
        else
        {
            // The path is split after its last backslash, which stays with the folder.
            EXPECT_EQ(folder, L"C:\\pictures\\");
            EXPECT_EQ(name, L"a.png");
            EXPECT_EQ(extractor.bufferLength, 520u);
            EXPECT_EQ(extractor.givenFlags, static_cast<DWORD>(0x260));
            EXPECT_EQ(extractor.wanted.cx, 40);
        }
        if (c.colour == 0)
        {
            EXPECT_EQ(handle, nullptr);
            continue;
        }
        ASSERT_NE(handle, nullptr);
        BITMAP info{};
        ::GetObjectW(handle, sizeof info, &info);
        EXPECT_EQ(info.bmWidth, 40);
        EXPECT_EQ(info.bmHeight, 30);
        // The bitmap has one colour, so its first pixel speaks for all; the mask drops the alpha
        // byte.
        const uint32_t pixel = static_cast<const uint32_t*>(info.bmBits)[0] & 0xFFFFFF;
        EXPECT_EQ(pixel, c.colour);
        ::DeleteObject(handle);
    }

    // Neither source at all, and a name without a folder, give nothing.
    EXPECT_EQ(ShellThumbnailHandle(L"C:\\a.png", {8, 8}, TShellThumbnailSources{}), nullptr);
}

TEST(ShellThumbnailProvider, TheSystemsThumbnailOfAPicture)
{
    ::CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
    ::testing_support::TestFolder folder;
    framework::Bitmap picture(64, 64);
    const std::string file = folder / "p.png";
    ::testing_support::WriteFileBytes(file, framework::EncodePicture(picture, framework::PictureFormat::Png));
    // Runs between the initialising of COM on this thread and its end, as the shell's interfaces
    // need it.
    const std::unique_ptr<framework::Bitmap> thumbnail = ShellThumbnailProvider(file, {32, 32});
    ::CoUninitialize();
    // No thumbnail is a skip, not a failure, since it depends on the system what the shell can
    // give.
    if (!thumbnail)
        GTEST_SKIP() << "Wine: neither the shell item's image factory nor the folder's image extractor gives a "
                        "thumbnail";
    EXPECT_GT(thumbnail->Width(), 0);
    // Held against the picture's own 64 pixels and not the 32 asked for, so a larger answer than
    // requested passes.
    EXPECT_LE(thumbnail->Width(), 64);
}

} // namespace
} // namespace viewer
