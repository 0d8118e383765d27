/*
 * Tests both ends of an OLE drop without a mouse. The object from CreateHDropDataObject is
 * questioned as a receiving program would do it, and DropDataObject is given fake objects that
 * hand out global memory, streams or storage. Drop makes that call and gathers the result, the
 * final effect and the names handed on. The fixture supplies the settings through a callback, so a
 * test can change them between two drops, and takes settings and prompts away again at the end.
 * Files written by a drop land in the test's own folder.
 */
#include "filesources/shell/DropData.h"
#include "filesources/shell/OleDragDrop.h"
#include "foundation/TestFolder.h"
#include "platform/rtl/Utf8.h"

#include <windows.h>

#include <gtest/gtest.h>
#include <shlobj.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

namespace filesources::shell
{
namespace
{

namespace fs = std::filesystem;
using ::testing_support::TestFolder;

CLIPFORMAT Registered(const char* name)
{
    return static_cast<CLIPFORMAT>(::RegisterClipboardFormatA(name));
}

HGLOBAL Global(const std::string& bytes)
{
    // An empty string still gets one byte, because a movable block of size zero has no memory to
    // lock. The caller, or the medium the handle is put in, has to free it.
    HGLOBAL memory = ::GlobalAlloc(GMEM_MOVEABLE, bytes.empty() ? 1 : bytes.size());
    std::memcpy(::GlobalLock(memory), bytes.data(), bytes.size());
    ::GlobalUnlock(memory);
    return memory;
}

std::string BytesOf(HGLOBAL memory)
{
    const char* data = static_cast<const char*>(::GlobalLock(memory));
    // GlobalSize may be more than was asked for at allocation, so callers compare a prefix or a
    // lower bound and not the exact length.
    std::string bytes(data, ::GlobalSize(memory));
    ::GlobalUnlock(memory);
    return bytes;
}

std::string ReadFile(const fs::path& file)
{
    // Binary mode keeps line ends and zero bytes as they are on disk. A file that can't be opened
    // reads as an empty string.
    std::ifstream in(file, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// A data object of another program: the formats it offers in order, each with how it hands its data.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wnon-virtual-dtor"
class TFakeDataObject final : public IDataObject
{
public:
    struct Offer
    {
        CLIPFORMAT format;
        // The index comes from the request's lindex, so one format can give different contents for
        // each virtual file; a request for a whole format passes -1.
        std::function<HRESULT(LONG index, STGMEDIUM* medium)> give;
    };
    explicit TFakeDataObject(std::vector<Offer> offers)
        : m_offers(std::move(offers))
    {
    }
    // The count never deletes the object: the fakes are locals of the tests and end with their
    // scope, whatever references were taken.
    ULONG STDMETHODCALLTYPE AddRef() override { return ++m_references; }
    ULONG STDMETHODCALLTYPE Release() override { return --m_references; }
    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID, void** object) override
    {
        *object = this;
        AddRef();
        return S_OK;
    }
    // The first offer with the format wins, and neither aspect nor medium type is checked. The
    // medium is cleared first, which leaves pUnkForRelease null, so that ReleaseStgMedium frees
    // the data itself.
    HRESULT STDMETHODCALLTYPE GetData(FORMATETC* format, STGMEDIUM* medium) override
    {
        *medium = {};
        for (const Offer& offer : m_offers)
            if (offer.format == format->cfFormat)
                return offer.give(format->lindex, medium);
        return DV_E_FORMATETC;
    }
    HRESULT STDMETHODCALLTYPE GetDataHere(FORMATETC*, STGMEDIUM*) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE QueryGetData(FORMATETC*) override { return S_OK; }
    HRESULT STDMETHODCALLTYPE GetCanonicalFormatEtc(FORMATETC*, FORMATETC*) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE SetData(FORMATETC*, STGMEDIUM*, BOOL) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE EnumFormatEtc(DWORD, IEnumFORMATETC** enumerator) override
    {
        // The formats are listed in the order of the offers, which lets a test decide what a
        // receiver sees first. Each is announced as global memory even when its function gives a
        // stream or a storage, so the type of the medium actually received is what counts.
        std::vector<FORMATETC> formats;
        for (const Offer& offer : m_offers)
            formats.push_back({offer.format, nullptr, DVASPECT_CONTENT, -1, TYMED_HGLOBAL});
        return ::SHCreateStdEnumFmtEtc(static_cast<UINT>(formats.size()), formats.data(), enumerator);
    }
    HRESULT STDMETHODCALLTYPE DAdvise(FORMATETC*, DWORD, IAdviseSink*, DWORD*) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE DUnadvise(DWORD) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE EnumDAdvise(IEnumSTATDATA**) override { return E_NOTIMPL; }

private:
    std::vector<Offer> m_offers;
    ULONG m_references = 1;
};
#pragma GCC diagnostic pop

// Each request gets a new block filled from the captured bytes, since the receiver releases the
// medium it was given. That is what lets one fake object be dropped several times.
TFakeDataObject::Offer GlobalOffer(CLIPFORMAT format, std::string bytes)
{
    return {format, [bytes](LONG, STGMEDIUM* medium)
            {
                medium->tymed = TYMED_HGLOBAL;
                medium->hGlobal = Global(bytes);
                return S_OK;
            }};
}

// A UTF-16 descriptor block: the names with the flags and sizes given.
std::string Descriptors(const std::vector<std::wstring>& names, uint32_t flags, uint64_t size, FILETIME written = {})
{
    // The block is a 4-byte count followed by the descriptors without gaps. A descriptor takes 592
    // bytes, so five names need 4 + 5 * 592 = 2964 bytes.
    std::string block(4 + names.size() * sizeof(FILEDESCRIPTORW), '\0');
    const auto count = static_cast<uint32_t>(names.size());
    std::memcpy(block.data(), &count, 4);
    for (size_t i = 0; i < names.size(); ++i)
    {
        FILEDESCRIPTORW descriptor{};
        descriptor.dwFlags = flags;
        // The 64-bit size is split into two halves: 7 gives high 0 and low 7. The receiver may use
        // the size and the time only where the flags mark them valid.
        descriptor.nFileSizeHigh = static_cast<DWORD>(size >> 32);
        descriptor.nFileSizeLow = static_cast<DWORD>(size);
        descriptor.ftLastWriteTime = written;
        // At most 259 characters are copied; the descriptor was zeroed, so a longer name is cut
        // but still terminated.
        wcsncpy(descriptor.cFileName, names[i].c_str(), MAX_PATH - 1);
        std::memcpy(block.data() + 4 + i * sizeof(descriptor), &descriptor, sizeof(descriptor));
    }
    return block;
}

// The outcome of one drop. It starts as a failure with no calls, so a handler that never ran can
// be told from one that ran with an empty list.
struct TDropped
{
    HRESULT result = E_FAIL;
    DWORD effect = 0;
    std::vector<std::string> names;
    fileviews::TDragDropEffect handed = fileviews::ddeNone;
    int calls = 0;
};

TDropped Drop(IDataObject& data, const std::string& folder, DWORD keyState = 0,
              DWORD allowed = DROPEFFECT_COPY | DROPEFFECT_MOVE | DROPEFFECT_LINK)
{
    TDropped dropped;
    // The effect goes in as the set the source allows and comes back as the one chosen, or 0 when
    // nothing was dropped.
    dropped.effect = allowed;
    dropped.result = DropDataObject(
        &data, keyState, {10, 20}, &dropped.effect,
        [&dropped](const std::vector<std::string>& names, fileviews::TDragDropEffect effect, fileviews::TDragPoint)
        {
            dropped.names = names;
            dropped.handed = effect;
            ++dropped.calls;
            return true;
        },
        folder);
    return dropped;
}

class OleDragDropTest : public testing::Test
{
protected:
    void SetUp() override
    {
        InitializeOleDragDrop();
        // The callback reads the fixture's member through this, so it has to be removed in
        // TearDown, before the fixture is destroyed.
        SetDropSettings([this] { return settings; });
        SetDropPrompts({});
        // Names for dropped text are made up without a prompt unless a test turns this off.
        settings.textAutoFilename = true;
    }
    void TearDown() override
    {
        SetDropSettings({});
        SetDropPrompts({});
    }
    TDropSettings settings;
    TestFolder folder;
};

TEST_F(OleDragDropTest, TheDataObjectOffersTheShellsFormatsOfTheNames)
{
    const std::string first = folder / "a.txt";
    const std::string second = folder / "\xE4\xB8\xAD.txt"; // outside the ANSI code page
    std::ofstream(fs::u8path(first)) << "a";
    std::ofstream(fs::u8path(second)) << "b";
    IDataObject* data = CreateHDropDataObject({first, second}, DROPEFFECT_COPY);

    IEnumFORMATETC* formats = nullptr;
    // The object lists only formats that can be read from it; the direction for setting data is
    // refused.
    EXPECT_EQ(data->EnumFormatEtc(DATADIR_SET, &formats), E_NOTIMPL);
    ASSERT_EQ(data->EnumFormatEtc(DATADIR_GET, &formats), S_OK);
    FORMATETC three[3] = {};
    ULONG fetched = 0;
    // The object has five formats: this call takes three, and the next asks for three more but
    // gets the last two, which OLE reports as S_FALSE. The shell's ID list is therefore the fifth.
    EXPECT_EQ(formats->Next(3, three, &fetched), S_OK) << "as many as asked";
    EXPECT_EQ(fetched, 3u);
    EXPECT_EQ(three[0].cfFormat, CF_HDROP);
    EXPECT_EQ(three[1].cfFormat, Registered("Preferred DropEffect"));
    FORMATETC rest[3] = {};
    EXPECT_EQ(formats->Next(3, rest, &fetched), S_FALSE) << "fewer than asked";
    EXPECT_EQ(fetched, 2u);
    EXPECT_EQ(rest[1].cfFormat, Registered("Shell IDList Array"));
    formats->Release();

    FORMATETC request{CF_HDROP, nullptr, DVASPECT_CONTENT, -1, TYMED_HGLOBAL};
    EXPECT_EQ(data->QueryGetData(&request), S_OK);
    // Each request below differs from the good one in a single field, which ties each error code
    // to the field that caused it.
    FORMATETC wrongAspect = request;
    wrongAspect.dwAspect = DVASPECT_ICON;
    EXPECT_EQ(data->QueryGetData(&wrongAspect), DV_E_DVASPECT);
    FORMATETC wrongMedium = request;
    wrongMedium.tymed = TYMED_ISTREAM;
    EXPECT_EQ(data->QueryGetData(&wrongMedium), DV_E_TYMED);
    FORMATETC other{CF_TEXT, nullptr, DVASPECT_CONTENT, -1, TYMED_HGLOBAL};
    EXPECT_EQ(data->QueryGetData(&other), DV_E_FORMATETC);

    STGMEDIUM medium{};
    ASSERT_EQ(data->GetData(&request, &medium), S_OK);
    // The names are read while the medium still owns the handle; after ReleaseStgMedium it is
    // invalid.
    EXPECT_EQ(GetDropFileNames(static_cast<HDROP>(medium.hGlobal)), (std::vector<std::string>{first, second}));
    const std::string list = BytesOf(medium.hGlobal);
    ::ReleaseStgMedium(&medium);
    const std::wstring names = rtl::Utf8ToWide(first) + L'\0' + rtl::Utf8ToWide(second) + L'\0' + L'\0';
    // The names begin after the 20-byte DROPFILES header, at two bytes a character. The length
    // includes the zero after each name and the one that closes the list; the block may be larger,
    // hence the lower bound.
    ASSERT_GE(list.size(), 20 + names.size() * 2);
    EXPECT_EQ(std::memcmp(list.data() + 20, names.data(), names.size() * 2), 0) << "two names, then one more zero";

    FORMATETC narrow{Registered("FileName"), nullptr, DVASPECT_CONTENT, -1, TYMED_HGLOBAL};
    FORMATETC wide{Registered("FileNameW"), nullptr, DVASPECT_CONTENT, -1, TYMED_HGLOBAL};
    ASSERT_EQ(data->GetData(&wide, &medium), S_OK);
    EXPECT_EQ(std::wstring(static_cast<const wchar_t*>(::GlobalLock(medium.hGlobal))), rtl::Utf8ToWide(first));
    ::GlobalUnlock(medium.hGlobal);
    ::ReleaseStgMedium(&medium);
    ASSERT_EQ(data->GetData(&narrow, &medium), S_OK);
    const std::wstring wideFirst = rtl::Utf8ToWide(first);
    // Two bytes for each wide character are enough for a double-byte code page. With a length of
    // -1 the conversion also counts the terminator, which the subtraction takes off again.
    std::string ansiFirst(wideFirst.size() * 2 + 1, '\0');
    ansiFirst.resize(static_cast<size_t>(::WideCharToMultiByte(CP_ACP, 0, wideFirst.c_str(), -1, ansiFirst.data(),
                                                               int(ansiFirst.size()), nullptr, nullptr) -
                                         1));
    EXPECT_EQ(std::string(static_cast<const char*>(::GlobalLock(medium.hGlobal))), ansiFirst);
    ::GlobalUnlock(medium.hGlobal);
    ::ReleaseStgMedium(&medium);
    // CreateHDropDataObject hands its caller a reference, which has to be released here before the
    // variable is used for the next object.
    data->Release();

    // The first name outside the code page: "FileName" carries a lossy form, "FileNameW" the exact one.
    data = CreateHDropDataObject({second}, DROPEFFECT_COPY);
    ASSERT_EQ(data->GetData(&narrow, &medium), S_OK);
    EXPECT_NE(std::string(static_cast<const char*>(::GlobalLock(medium.hGlobal))), second);
    ::GlobalUnlock(medium.hGlobal);
    ::ReleaseStgMedium(&medium);
    ASSERT_EQ(data->GetData(&wide, &medium), S_OK);
    EXPECT_EQ(std::wstring(static_cast<const wchar_t*>(::GlobalLock(medium.hGlobal))), rtl::Utf8ToWide(second));
    ::GlobalUnlock(medium.hGlobal);
    ::ReleaseStgMedium(&medium);
    data->Release();
}

// The item-ID list array counts the lists it holds: a name the shell cannot parse is left out.
TEST_F(OleDragDropTest, TheItemListArrayCountsOnlyTheListsItHolds)
{
    const std::string file = folder / "a.txt";
    std::ofstream(fs::u8path(file)) << "a";
    // The middle name can't be parsed and the same file stands on both sides of it. The expected
    // count of 2 shows that only the bad entry is skipped and that duplicates are kept.
    IDataObject* data = CreateHDropDataObject({file, "\\\\?\\not a path|at all", file}, DROPEFFECT_COPY);
    FORMATETC request{Registered("Shell IDList Array"), nullptr, DVASPECT_CONTENT, -1, TYMED_HGLOBAL};
    STGMEDIUM medium{};
    ASSERT_EQ(data->GetData(&request, &medium), S_OK);
    const std::string block = BytesOf(medium.hGlobal);
    ::ReleaseStgMedium(&medium);
    data->Release();
    UINT count = 0;
    std::memcpy(&count, block.data(), sizeof(count));
    EXPECT_EQ(count, 2u);
    // The loop includes count itself, because the array holds one more offset than items: the
    // parent folder's comes first. With two items the offsets lie at bytes 4, 8 and 12, so the
    // header ends at 16 = 4 * (2 + 2), the lowest offset allowed.
    for (UINT i = 0; i <= count; ++i)
    {
        UINT offset = 0;
        std::memcpy(&offset, block.data() + 4 * (i + 1), sizeof(offset));
        EXPECT_GE(offset, 4 * (count + 2)) << "every offset points past the header: " << i;
        EXPECT_LT(offset, block.size());
    }
}

TEST_F(OleDragDropTest, ADroppedFileListArrivesWithTheEffectTheKeysChose)
{
    const std::string file = folder / "a.txt";
    std::ofstream(fs::u8path(file)) << "a";
    IDataObject* data = CreateHDropDataObject({file}, DROPEFFECT_COPY);
    // Drop allows copy, move and link by default, so here the keys alone decide. The
    // DROPEFFECT_COPY given to the data object is its preferred effect and does not stop Shift
    // from choosing a move.
    const std::vector<std::pair<DWORD, fileviews::TDragDropEffect>> keys = {
        {0, fileviews::ddeCopy},
        {MK_CONTROL, fileviews::ddeCopy},
        {MK_SHIFT, fileviews::ddeMove},
        {MK_SHIFT | MK_CONTROL, fileviews::ddeLink},
    };
    for (const auto& [keyState, effect] : keys)
    {
        const TDropped dropped = Drop(*data, folder.Path(), keyState);
        EXPECT_EQ(dropped.result, S_OK);
        EXPECT_EQ(dropped.names, std::vector<std::string>{file});
        EXPECT_EQ(dropped.handed, effect) << keyState;
        EXPECT_EQ(dropped.effect, DropEffectToSystem(effect));
    }
    // The source allows only copying: Shift gives nothing it allows.
    EXPECT_EQ(Drop(*data, folder.Path(), MK_SHIFT, DROPEFFECT_COPY).effect, 0u);
    data->Release();
}

TEST_F(OleDragDropTest, VirtualFilesAreWrittenIntoTheFolderUnderSafeNames)
{
    const std::string tempFolder = folder.Path();
    FILETIME written{};
    // The third number is the day of the week, which SystemTimeToFileTime ignores; the date is 17
    // May 2024, noon.
    SYSTEMTIME noon{2024, 5, 0, 17, 12, 0, 0, 0};
    ::SystemTimeToFileTime(&noon, &written);
    // An ordinary name, one that climbs out of the folder, a repeat of the first, a reserved
    // device name and one with a false size. Their positions are the indexes the contents are
    // asked for by.
    const std::vector<std::wstring> names = {L"mail.txt", L"..\\..\\escape.txt", L"mail.txt", L"CON", L"big.bin"};
    // Each item's contents by its medium: a stream, global memory, a stream, -, a stream that claims
    // a gigabyte in its descriptor but holds ten bytes.
    const auto stream = [](const std::string& bytes)
    {
        // TRUE makes the stream free its memory with its last reference, so the receiver's release
        // of the medium cleans up both.
        IStream* result = nullptr;
        ::CreateStreamOnHGlobal(Global(bytes), TRUE, &result);
        return result;
    };
    std::vector<TFakeDataObject::Offer> offers = {
        {Registered("FileContents"),
         [&](LONG index, STGMEDIUM* medium)
         {
             if (index == 1)
             {
                 medium->tymed = TYMED_HGLOBAL;
                 medium->hGlobal = Global("global");
             }
             else
             {
                 medium->tymed = TYMED_ISTREAM;
                 // Index 0 gives "stream 0", eight bytes, against a descriptor size of 7. The file
                 // is therefore expected to hold "stream " without the digit, and the same goes
                 // for index 2.
                 medium->pstm = stream(index == 4 ? std::string(10, 'z') : "stream " + std::to_string(index));
             }
             return S_OK;
         }},
        GlobalOffer(CF_HDROP, std::string(30, '\0')), // offered after the contents: ignored
        GlobalOffer(Registered("FileGroupDescriptorW"), Descriptors(names, FD_WRITESTIME | FD_FILESIZE, 7, written)),
    };
    // The gigabyte claim is the last descriptor's.
    std::string block = Descriptors(names, FD_WRITESTIME | FD_FILESIZE, 7, written);
    FILEDESCRIPTORW last{};
    // The last of the five descriptors starts at 4 + 4 * 592 = 2372. It is copied out, changed and
    // copied back, so its name, flags and time stay as they were.
    std::memcpy(&last, block.data() + 4 + 4 * sizeof(last), sizeof(last));
    last.nFileSizeLow = 1u << 30;
    std::memcpy(block.data() + 4 + 4 * sizeof(last), &last, sizeof(last));
    // The offer has to be replaced before the fake is built, because the fake keeps its own copy
    // of the list.
    offers[2] = GlobalOffer(Registered("FileGroupDescriptorW"), block);
    TFakeDataObject data(offers);

    // With this setting the second mail.txt is expected to become "mail (2).txt" and leave the
    // first one alone.
    settings.typeOfDuplicatedRename = 1;
    const TDropped dropped = Drop(data, tempFolder);
    ASSERT_EQ(dropped.result, S_OK);
    // A trailing separator has to go: the parent of "C:\x\" is "C:\x", so the check for an escaped
    // file would look in the drop folder itself, where escape.txt does exist.
    fs::path root = fs::u8path(tempFolder).lexically_normal();
    if (!root.has_filename())
        root = root.parent_path();
    const auto in = [&root](const char* name) { return rtl::WideToUtf8((root / name).wstring()); };
    // Five items give four names: CON is left out, and the climbing name keeps only its last part.
    EXPECT_EQ(dropped.names,
              (std::vector<std::string>{in("mail.txt"), in("escape.txt"), in("mail (2).txt"), in("big.bin")}));
    EXPECT_EQ(ReadFile(root / "mail.txt"), "stream ");
    EXPECT_EQ(ReadFile(root / "escape.txt"), "global");
    EXPECT_EQ(ReadFile(root / "mail (2).txt"), "stream ");
    EXPECT_EQ(ReadFile(root / "big.bin"), std::string(10, 'z')) << "what the stream gives, not what was claimed";
    EXPECT_FALSE(fs::exists(root.parent_path() / "escape.txt"));
    EXPECT_FALSE(fs::exists(root / "CfuContentFile.bin"));
    HANDLE file =
        ::CreateFileW((root / "mail.txt").c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
    FILETIME got{};
    ::GetFileTime(file, nullptr, nullptr, &got);
    ::CloseHandle(file);
    EXPECT_EQ(::CompareFileTime(&got, &written), 0) << "the time the descriptor marks valid";
}

// A virtual file handed over as structured storage is copied whole into a compound file of its name.
TEST_F(OleDragDropTest, AVirtualFileAsStorageBecomesACompoundFile)
{
    const std::string tempFolder = folder.Path();
    TFakeDataObject data({
        {Registered("FileContents"),
         [](LONG, STGMEDIUM* medium)
         {
             IStorage* storage = nullptr;
             ILockBytes* bytes = nullptr;
             // The compound file is built in memory. TRUE ties that memory to the lock bytes
             // object, which the storage keeps alive after the local reference is released.
             if (FAILED(::CreateILockBytesOnHGlobal(nullptr, TRUE, &bytes)) ||
                 FAILED(::StgCreateDocfileOnILockBytes(bytes, STGM_CREATE | STGM_READWRITE | STGM_SHARE_EXCLUSIVE, 0,
                                                       &storage)))
                 return E_FAIL;
             bytes->Release();
             IStream* stream = nullptr;
             if (SUCCEEDED(storage->CreateStream(L"Body", STGM_CREATE | STGM_READWRITE | STGM_SHARE_EXCLUSIVE, 0, 0,
                                                 &stream)))
             {
                 ULONG written = 0;
                 stream->Write("message body", 12, &written);
                 stream->Release();
             }
             storage->Commit(STGC_DEFAULT);
             medium->tymed = TYMED_ISTORAGE;
             // The receiver gets the only reference to the storage and frees it by releasing the
             // medium.
             medium->pstg = storage;
             return S_OK;
         }},
        GlobalOffer(Registered("FileGroupDescriptorW"), Descriptors({L"mail.msg"}, 0, 0)),
    });
    // The descriptor has no flags set, so it makes no claim about size or time and the copy has to
    // do without them.
    const TDropped dropped = Drop(data, tempFolder);
    ASSERT_EQ(dropped.result, S_OK);
    ASSERT_EQ(dropped.names.size(), 1u);
    IStorage* copy = nullptr;
    // Opening for exclusive use succeeds only if the drop has already closed the file it wrote.
    ASSERT_EQ(::StgOpenStorage(rtl::Utf8ToWide(dropped.names[0]).c_str(), nullptr, STGM_READ | STGM_SHARE_EXCLUSIVE,
                               nullptr, 0, &copy),
              S_OK);
    IStream* body = nullptr;
    ASSERT_EQ(copy->OpenStream(L"Body", nullptr, STGM_READ | STGM_SHARE_EXCLUSIVE, 0, &body), S_OK);
    char text[32] = {};
    ULONG read = 0;
    body->Read(text, sizeof text, &read);
    EXPECT_EQ(std::string(text, read), "message body");
    body->Release();
    copy->Release();
}

TEST_F(OleDragDropTest, DroppedTextBecomesAFileOfTheFormatPreferredOrChosen)
{
    const std::wstring unicode = L"caf\u00e9";
    // Four characters and the terminator, two bytes each, make 10 bytes. The HTML below is given
    // with its length, 13, so that its closing zero is part of the data; the file is expected to
    // have only the 12 bytes before it.
    std::string unicodeBytes(reinterpret_cast<const char*>(unicode.c_str()), (unicode.size() + 1) * 2);
    TFakeDataObject data({GlobalOffer(CF_UNICODETEXT, unicodeBytes),
                          GlobalOffer(Registered("HTML Format"), std::string("<b>caf\xC3\xA9</b>\0", 13))});
    // HTML is preferred although the Unicode text is offered first.
    TDropped dropped = Drop(data, folder.Path());
    ASSERT_EQ(dropped.result, S_OK);
    ASSERT_EQ(dropped.names.size(), 1u);
    EXPECT_NE(dropped.names[0].find("_DroppedHTMLtext.html"), std::string::npos) << dropped.names[0];
    EXPECT_EQ(ReadFile(fs::u8path(dropped.names[0])), "<b>caf\xC3\xA9</b>");

    settings.askFormatEachTime = true;
    std::vector<std::string> offered;
    TDropPrompts prompts;
    prompts.chooseTextFormat = [&offered](const std::vector<std::string>& items, int)
    {
        offered = items;
        // Index 1 is the second entry of the offered list, the Unicode text. The list follows the
        // order of preference and not that of the data object.
        return 1;
    };
    SetDropPrompts(prompts);
    dropped = Drop(data, folder.Path());
    EXPECT_EQ(offered, (std::vector<std::string>{"HTML format", "Unicode format"}));
    ASSERT_EQ(dropped.names.size(), 1u);
    // UTF-8 text starts with a byte order mark. The literal is split because the "c" of the text
    // would otherwise be read as another hex digit of the escape before it.
    EXPECT_EQ(ReadFile(fs::u8path(dropped.names[0])), "\xEF\xBB\xBF"
                                                      "caf\xC3\xA9");
    settings.unicodeTextAsUtf8 = false;
    dropped = Drop(data, folder.Path());
    ASSERT_EQ(dropped.names.size(), 1u);
    // Now the file is UTF-16: a 2-byte mark and four characters of two bytes make 10. The length
    // is given because the text contains zero bytes, and the terminator is not written.
    EXPECT_EQ(ReadFile(fs::u8path(dropped.names[0])), std::string("\xFF\xFE"
                                                                  "c\0a\0f\0\xE9\0",
                                                                  10));

    // The choice cancelled, or the name prompt: no drop, so the source keeps its data.
    prompts.chooseTextFormat = [](const std::vector<std::string>&, int) { return -1; };
    SetDropPrompts(prompts);
    dropped = Drop(data, folder.Path());
    EXPECT_EQ(dropped.result, S_FALSE);
    EXPECT_EQ(dropped.effect, 0u);
    EXPECT_EQ(dropped.calls, 0);
    // The format question is switched off again, or its -1 would cancel the drop before the name
    // prompt was reached.
    settings.askFormatEachTime = false;
    settings.textAutoFilename = false;
    prompts.askFileName = [](std::string&) { return false; };
    SetDropPrompts(prompts);
    dropped = Drop(data, folder.Path());
    EXPECT_EQ(dropped.result, S_FALSE);
    EXPECT_EQ(dropped.effect, 0u);
}

// A file list in a medium other than global memory is no drop: a moving source would delete its files.
TEST_F(OleDragDropTest, AListOutsideGlobalMemoryOrNothingUsableIsNoDrop)
{
    // The right format arrives as an empty stream in place of a global handle. Shift asks for a
    // move, the effect that must not be reported back when no names were handed on.
    TFakeDataObject streamed({{CF_HDROP, [](LONG, STGMEDIUM* medium)
                               {
                                   medium->tymed = TYMED_ISTREAM;
                                   ::CreateStreamOnHGlobal(nullptr, TRUE, &medium->pstm);
                                   return S_OK;
                               }}});
    TDropped dropped = Drop(streamed, folder.Path(), MK_SHIFT);
    EXPECT_EQ(dropped.result, S_FALSE);
    EXPECT_EQ(dropped.effect, 0u);
    EXPECT_EQ(dropped.calls, 0);
    // An unknown format alone has to end the same way, with the handler not called.
    TFakeDataObject nothing({GlobalOffer(Registered("Something Else"), "x")});
    dropped = Drop(nothing, folder.Path());
    EXPECT_EQ(dropped.result, S_FALSE);
    EXPECT_EQ(dropped.calls, 0);
}

} // namespace
} // namespace filesources::shell
