/*
 * Exercises the rules behind the thumbnail cache without touching a disk: how large a thumbnail
 * is, what its cache file is called, when a cached one is stale, what compaction drops and how
 * much of a text is read. A cache file is a picture followed by a trailer describing its source;
 * Source, CacheFile and Read build and parse such files in memory for the trailer tests and for
 * compaction. Compaction runs against FakeCacheFolder, which plays the folder tree, the sources
 * and the deletions.
 */
#include "fileviews/ThumbnailCacheLogic.h"

#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <set>

namespace
{

using fileviews::TThumbnailSource;
using framework::Size;

struct SizeCase
{
    Size maximum;
    int32_t width;
    int32_t height;
    Size expected;
};

// The side that meets the box first sets the scale: 1000 x 500 in 128 x 128 is limited by its
// width, so the height is 500 * 128 / 1000 = 64. Smaller pictures are enlarged by the same rule,
// so a caller that wants them unscaled has to decide that itself.
TEST(ThumbnailSizeTest, FitsThePictureKeepingItsProportions)
{
    // In the row of 2000000000 x 1000000000, 512 * 1000000000 is over a hundred times what 32 bits
    // hold. The sliver rows need a floor of one, as 1 * 512 / 100000 would round to zero.
    const SizeCase cases[] = {
        {{128, 128}, 1000, 500, {128, 64}},
        {{128, 128}, 500, 1000, {64, 128}},
        {{128, 128}, 500, 500, {128, 128}},
        {{128, 128}, 100, 50, {128, 64}},
        // A wide box: the height limits a landscape picture that would not fit by width.
        {{200, 50}, 400, 200, {100, 50}},
        {{200, 100}, 1000, 1000, {100, 100}},
        // Products beyond 32 bits.
        {{512, 512}, 2000000000, 1000000000, {512, 256}},
        // A sliver keeps one pixel.
        {{512, 512}, 100000, 1, {512, 1}},
        {{512, 512}, 1, 100000, {1, 512}},
        // No area: nothing to draw.
        {{128, 128}, 0, 50, {0, 0}},
        {{128, 128}, 50, 0, {0, 0}},
        {{128, 128}, 0, 0, {0, 0}},
        {{128, 128}, -5, 10, {0, 0}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(fileviews::GetThumbnailSize(c.maximum, c.width, c.height), c.expected)
            << c.width << " x " << c.height << " into " << c.maximum.width << " x " << c.maximum.height;
}

// The rows fit a limit of a quarter of the asked long side, held against the answer's long side:
// for 128 x 96 it is 128 / 4 = 32, so 31 fails and 32 passes. The short side does not set it,
// since 96 / 4 = 24 would let 31 through.
TEST(ThumbnailSizeTest, AnAnswerFarBelowTheAskedSizeCountsAsNone)
{
    struct
    {
        Size asked;
        int width, height;
        bool tooSmall;
    } const cases[] = {
        // Wine's shell answers every file with one pixel.
        {{128, 128}, 1, 1, true},
        {{128, 96}, 31, 31, true},
        {{128, 96}, 32, 32, false},
        // A sliver of a wide picture is judged by its long side.
        {{128, 128}, 128, 1, false},
        {{128, 128}, 2, 96, false},
        {{16, 16}, 4, 4, false},
        {{128, 128}, 0, 10, true},
        {{128, 128}, 10, -1, true},
    };
    for (const auto& c : cases)
        EXPECT_EQ(fileviews::ThumbnailAnswerTooSmall(c.asked, c.width, c.height), c.tooSmall)
            << c.width << " x " << c.height << " for " << c.asked.width << " x " << c.asked.height;
}

TEST(ThumbnailSizeTest, TheSettingsAreHeldToTheOptionsRange)
{
    // A width of 100,000 in a damaged configuration once asked for a 40 GB bitmap.
    EXPECT_EQ(fileviews::ThumbnailSizeOf(100000, 100000, 1.0), (Size{512, 512}));
    // Each side is clamped on its own to 16..512, so zero and negative settings come out as 16.
    EXPECT_EQ(fileviews::ThumbnailSizeOf(0, -7, 1.0), (Size{16, 16}));
    EXPECT_EQ(fileviews::ThumbnailSizeOf(128, 96, 1.0), (Size{128, 96}));
    EXPECT_EQ(fileviews::ThumbnailSizeOf(100, 128, 1.25), (Size{125, 160}));
    // The clamp comes before the factor: 512 * 1.5 = 768 stands, though it is above 512.
    EXPECT_EQ(fileviews::ThumbnailSizeOf(512, 512, 1.5), (Size{768, 768}));
    // A factor of zero counts as 1, as multiplying by it would leave no area.
    EXPECT_EQ(fileviews::ThumbnailSizeOf(128, 128, 0.0), (Size{128, 128}));
}

TEST(ThumbnailCacheNameTest, DigestOfThePathAndTheExtensionByTheSourceName)
{
    // The written-out digits pin the naming scheme: with another digest, cache files already on
    // disk would no longer be found.
    EXPECT_EQ(fileviews::ThumbnailCacheFileName("C:\\cache\\thumbnails", "C:\\pics\\a.jpg"),
              "C:\\cache\\thumbnails\\ff44ddd74ae6cbcc584ab03893a66015.jpg");
    // Only the letter case of the extension differs from the path above, yet the digits change
    // too: the path is digested as it is spelled.
    EXPECT_EQ(fileviews::ThumbnailCacheFileName("C:\\cache\\thumbnails", "C:\\pics\\a.JPG"),
              "C:\\cache\\thumbnails\\70e145629a4ab14f61da7962a0b9ec29.png");
    EXPECT_EQ(fileviews::ThumbnailCacheFileName("T", "\\\\server\\share\\b.png"),
              "T\\ca8c18c675b255f13f60ae65f80adc12.png");
    EXPECT_EQ(fileviews::ThumbnailCacheFileName("T", "C:\\Bilder\\\xC3\x84rger.png"),
              "T\\c5c88cca065e2c23cfda2068d749f331.png");

    // Lower-case jpg, jpeg and bmp give jpg, the rest of the table png. The extension follows the
    // last dot of the last path component, so x.jpg\name has none, and neither has a name that is
    // nothing but .jpg.
    const std::pair<const char*, const char*> extensions[] = {
        {"C:\\a.jpg", "jpg"},  {"C:\\a.jpeg", "jpg"},      {"C:\\a.bmp", "jpg"}, {"C:\\a.JPG", "png"},
        {"C:\\a.Jpeg", "png"}, {"C:\\a.BMP", "png"},       {"C:\\a.png", "png"}, {"C:\\a.gif", "png"},
        {"C:\\a", "png"},      {"C:\\x.jpg\\name", "png"}, {"C:\\.jpg", "png"},  {"C:\\a.tar.jpg", "jpg"},
    };
    for (const auto& [path, extension] : extensions)
        EXPECT_EQ(fileviews::ThumbnailCacheExtension(path), extension) << path;
}

TEST(ThumbnailUriTest, DriveAndNetworkPathsGoBothWays)
{
    // A drive path follows three slashes; a network path brings two of its own in place of the
    // third, which makes four. The percent sign has to be escaped as well: left bare, it would be
    // read back as the start of an escape.
    const std::pair<const char*, const char*> cases[] = {
        {"C:\\a b\\c.png", "file:///C:/a%20b/c.png"},
        {"\\\\server\\share\\x.jpg", "file:////server/share/x.jpg"},
        {"C:\\100%\\#1?.png", "file:///C:/100%25/%231%3f.png"},
        {"C:\\\xC3\x84rger.png", "file:///C:/%c3%84rger.png"},
    };
    for (const auto& [path, uri] : cases)
    {
        EXPECT_EQ(fileviews::FileNameToThumbnailUri(path), uri);
        EXPECT_EQ(fileviews::ThumbnailUriToFileName(uri), path) << uri;
    }
    // Names that could be mistaken for others keep their form.
    for (const char* path : {"\\C:x", "\\x", "C:x/y"})
        EXPECT_EQ(fileviews::ThumbnailUriToFileName(fileviews::FileNameToThumbnailUri(path)), path) << path;

    EXPECT_EQ(fileviews::ThumbnailUriToFileName("FILE:///C:/x"), "C:\\x");
    // Each of these must give no value instead of a guessed path: another scheme, too few slashes,
    // a plain path, an empty text, an escape that is not hex, and a host or a stray sign after two
    // slashes.
    for (const char* bad :
         {"http://host/x", "file:C:/x", "C:\\x", "", "file:///C:/%zz", "file://host/x", "file://+C:/x"})
        EXPECT_FALSE(fileviews::ThumbnailUriToFileName(bad)) << bad;
}

TThumbnailSource Source(const std::string& path)
{
    // The size needs more than 32 bits and the time has a fraction, so a trailer that narrowed
    // either would no longer match its source when read back.
    TThumbnailSource source;
    source.fullPath = path;
    source.size = 0x123456789A;
    source.modificationTime = 45000.5;
    source.thumbSize = {128, 96};
    return source;
}

std::string CacheFile(const std::string& picture, const TThumbnailSource& source)
{
    // The trailer stores the picture's length, so both are made from the same string; the reader
    // needs that number to find where the trailer starts.
    return picture + fileviews::MakeThumbnailTrailer(static_cast<uint32_t>(picture.size()), source);
}

std::optional<fileviews::TThumbnailTrailer> Read(std::string bytes)
{
    fileviews::TMemoryCacheReader reader(bytes);
    return fileviews::ReadThumbnailTrailer(reader);
}

// Overwrites four bytes in place, lowest first, so 3 becomes 03 00 00 00. The string must already
// reach to offset + 4.
void PutU32(std::string& bytes, size_t offset, uint32_t value)
{
    for (int i = 0; i < 4; ++i)
        bytes[offset + i] = static_cast<char>(value >> (8 * i));
}

TEST(ThumbnailTrailerTest, WrittenAsLaidOutAndReadBack)
{
    for (const std::string path : {"C:\\pics\\a b.jpg", "\\\\server\\share\\pic.png"})
    {
        const TThumbnailSource source = Source(path);
        const std::string bytes = CacheFile("PICTURE", source);
        const std::string uri = fileviews::FileNameToThumbnailUri(path);
        // The fixed 36 bytes are 8 of signature and 4 of URI length before the URI, and 24 after
        // it, the last 4 of which hold the picture length.
        ASSERT_EQ(bytes.size(), 7 + 36 + uri.size());
        // The explicit count is needed because the signature starts with zero bytes, where a plain
        // literal would end at once.
        EXPECT_EQ(bytes.substr(7, 8), std::string("\0\0#THUMB", 8));
        EXPECT_EQ(bytes.substr(19, uri.size()), uri);
        // Compares just the lowest byte of the length, which is enough while the URIs stay under
        // 256 characters.
        EXPECT_EQ(static_cast<unsigned char>(bytes[15]), uri.size());
        EXPECT_EQ(bytes.substr(bytes.size() - 4), std::string("\x07\0\0\0", 4));

        const auto trailer = Read(bytes);
        ASSERT_TRUE(trailer) << path;
        EXPECT_EQ(trailer->pictureLength, 7u);
        EXPECT_EQ(trailer->uri, uri);
        EXPECT_EQ(trailer->size, source.size);
        EXPECT_EQ(trailer->width, 128);
        EXPECT_EQ(trailer->height, 96);
        EXPECT_TRUE(fileviews::ThumbnailTrailerMatches(*trailer, source));
    }
}

TEST(ThumbnailTrailerTest, AnyChangeOfTheSourceOrTheSizeInvalidates)
{
    const TThumbnailSource source = Source("C:\\pics\\a.jpg");
    const auto trailer = Read(CacheFile("JPEGDATA", source));
    ASSERT_TRUE(trailer);
    struct Change
    {
        const char* what;
        void (*apply)(TThumbnailSource&);
    };
    // Each entry changes one field. The time moves by 0.000000001, which a double near 45000 still
    // resolves, so it has to be stored in full and compared exactly. Width and height are the
    // asked size, so a new setting alone makes an entry stale.
    const Change changes[] = {
        {"size", [](TThumbnailSource& s) { s.size += 1; }},
        {"time", [](TThumbnailSource& s) { s.modificationTime = 45000.500000001; }},
        {"width", [](TThumbnailSource& s) { s.thumbSize.width = 256; }},
        {"height", [](TThumbnailSource& s) { s.thumbSize.height = 128; }},
        {"path case", [](TThumbnailSource& s) { s.fullPath = "C:\\pics\\A.jpg"; }},
        {"other path", [](TThumbnailSource& s) { s.fullPath = "C:\\pics\\b.jpg"; }},
    };
    for (const auto& change : changes)
    {
        TThumbnailSource changed = source;
        change.apply(changed);
        EXPECT_FALSE(fileviews::ThumbnailTrailerMatches(*trailer, changed)) << change.what;
    }
}

TEST(ThumbnailTrailerTest, DamagedOrForeignFilesAreInvalid)
{
    const std::string good = CacheFile("PICTURE", Source("C:\\a.png"));
    const size_t lengthAt = 7 + 8;
    struct Damage
    {
        const char* what;
        std::string bytes;
    };
    // The added z turns the last four bytes into 00 00 00 7A, a picture length of 0x7A000000. With
    // three bytes cut from the front the trailer is whole, but the stored 7 no longer points at
    // its start, now at 4.
    std::vector<Damage> damages = {
        {"empty", ""},
        {"three bytes", "abc"},
        {"no trailer", std::string(100, 'x')},
        {"cut by one", good.substr(0, good.size() - 1)},
        {"a byte more", good + "z"},
        {"picture cut", good.substr(3)},
    };
    auto with = [&](auto change)
    {
        std::string bytes = good;
        change(bytes);
        return bytes;
    };
    damages.push_back({"signature", with([](std::string& b) { b[10] = 'X'; })});
    // N is the picture length in the last four bytes. A bounds check that added 36 to this value
    // in 32 bits would wrap to 20 and let it through.
    damages.push_back({"N past the end", with([](std::string& b) { PutU32(b, b.size() - 4, 0xFFFFFFF0u); })});
    damages.push_back({"N at the end", with([](std::string& b) { PutU32(b, b.size() - 4, uint32_t(b.size())); })});
    damages.push_back({"L negative", with([&](std::string& b) { PutU32(b, lengthAt, 0xFFFFFFFFu); })});
    damages.push_back({"L past the file", with([&](std::string& b) { PutU32(b, lengthAt, 0x7FFFFFFFu); })});
    // L is the URI length. A value of 3 stays inside the file, but 7 + 36 + 3 = 46 falls short of
    // its 59 bytes, so the parts have to fill the file exactly.
    damages.push_back({"L short", with([&](std::string& b) { PutU32(b, lengthAt, 3); })});
    for (const auto& damage : damages)
        EXPECT_FALSE(Read(damage.bytes)) << damage.what;
}

// An in-memory cache folder: files with their bytes, folders, links to folders, and the sources that
// exist. It notes every folder it was asked to list.
class FakeCacheFolder : public fileviews::IThumbnailCacheFolder
{
public:
    std::map<std::string, std::string> files;
    std::set<std::string> folders;
    std::set<std::string> links;
    std::set<std::string> unreadable;
    std::set<std::string> sources;
    std::vector<std::string> listed;

    // Returns a copy of the direct children, so the caller can delete files while it walks the
    // list. For T, the file T\sub\deep.png is left out because of its second backslash.
    std::vector<Entry> List(const std::string& folder) override
    {
        listed.push_back(folder);
        std::vector<Entry> entries;
        const std::string prefix = folder + "\\";
        auto direct = [&](const std::string& path)
        { return path.starts_with(prefix) && path.find('\\', prefix.size()) == std::string::npos; };
        for (const auto& [path, bytes] : files)
            if (direct(path))
                entries.push_back({path.substr(prefix.size()), false, links.count(path) > 0});
        for (const auto& path : folders)
            if (direct(path))
                entries.push_back({path.substr(prefix.size()), true, links.count(path) > 0});
        return entries;
    }
    std::unique_ptr<fileviews::IThumbnailCacheReader> Open(const std::string& file) override
    {
        // The second test also keeps files[file] below from inserting an empty entry for an
        // unknown name.
        if (unreadable.count(file) || !files.count(file))
            return nullptr;
        return std::make_unique<fileviews::TMemoryCacheReader>(files[file]);
    }
    bool SourceExists(const std::string& path) override { return sources.count(path) > 0; }
    bool Delete(const std::string& file) override { return files.erase(file) > 0; }
};

TEST(CompactThumbnailCacheTest, DropsWhatNamesNoSourceAndNeverEntersALink)
{
    FakeCacheFolder cache;
    cache.sources = {"C:\\pics\\kept.png", "C:\\pics\\deep.png"};
    cache.files["T\\kept.png"] = CacheFile("P", Source("C:\\pics\\kept.png"));
    cache.files["T\\moved.png"] = CacheFile("P", Source("C:\\pics\\moved.png"));
    cache.files["T\\damaged.png"] = "not a thumbnail";
    cache.files["T\\locked.png"] = CacheFile("P", Source("C:\\pics\\kept.png"));
    // Its source exists, so this one goes for no other reason than that Open gives null.
    cache.unreadable.insert("T\\locked.png");
    cache.files["T\\foreign.png"] = CacheFile("P", Source("C:\\pics\\kept.png"));
    // Both schemes have five characters, so the stored lengths still add up and it is the URI
    // alone that names no local file.
    cache.files["T\\foreign.png"].replace(cache.files["T\\foreign.png"].find("file:"), 5, "http:");
    cache.folders = {"T\\sub", "T\\link"};
    cache.files["T\\sub\\deep.png"] = CacheFile("P", Source("C:\\pics\\deep.png"));
    cache.files["T\\sub\\stale.png"] = CacheFile("P", Source("C:\\pics\\gone.png"));
    // A junction to another folder: its files are not the cache's.
    cache.links.insert("T\\link");
    cache.files["T\\link\\other.txt"] = "someone else's file";

    // The five are moved, damaged, locked, foreign and sub\stale.
    EXPECT_EQ(fileviews::CompactThumbnailCache("T", cache), 5u);
    std::vector<std::string> left;
    for (const auto& [path, bytes] : cache.files)
        left.push_back(path);
    EXPECT_EQ(left, (std::vector<std::string>{"T\\kept.png", "T\\link\\other.txt", "T\\sub\\deep.png"}));
    // T\link is missing here, so the link has to be recognised from its entry in T, before it is
    // listed.
    EXPECT_EQ(cache.listed, (std::vector<std::string>{"T", "T\\sub"}));
}

std::vector<std::string> Lines(const std::string& text, size_t budget, size_t* bytesRead = nullptr)
{
    size_t position = 0;
    // Serves the text in pieces of whatever size is asked for and returns 0 once it is used up.
    fileviews::TTextThumbnailLines lines(
        [&](char* buffer, size_t count)
        {
            const size_t n = std::min(count, text.size() - position);
            std::memcpy(buffer, text.data() + position, n);
            position += n;
            return n;
        },
        budget);
    std::vector<std::string> result;
    std::string line;
    while (lines.Next(line))
        result.push_back(line);
    if (bytesRead)
        *bytesRead = lines.BytesRead();
    return result;
}

TEST(TextThumbnailLinesTest, LinesAreCutAndTheReadingBounded)
{
    using Lines_ = std::vector<std::string>;
    EXPECT_EQ(Lines("", 1 << 20), Lines_{});
    EXPECT_EQ(Lines("one\ntwo\r\n\nlast", 1 << 20), (Lines_{"one", "two", "", "last"}));
    // A break at the very end does not open another, empty line.
    EXPECT_EQ(Lines("one\n", 1 << 20), (Lines_{"one"}));
    // A break split between two reads.
    const std::string split = std::string(4095, 'a') + "\r\nb";
    // The letters and the CR fill 4096 bytes, so the LF opens the next block and must not count as
    // a second break.
    EXPECT_EQ(Lines(split, 1 << 20), (Lines_{std::string(4095, 'a'), "b"}));
    // A long line is cut, and the next line still comes.
    const std::string longLine = std::string(10000, 'x') + "\nshort";
    EXPECT_EQ(Lines(longLine, 1 << 20), (Lines_{std::string(4096, 'x'), "short"}));
}

TEST(TextThumbnailLinesTest, AGigabyteWithoutALineBreakIsNotReadWhole)
{
    // A text with no break for gigabytes was once read whole on the GUI thread.
    const uint64_t kTextLength = 4ull << 30;
    uint64_t handedOut = 0;
    const size_t budget = fileviews::TextThumbnailByteBudget(512);
    fileviews::TTextThumbnailLines lines(
        [&](char* buffer, size_t count)
        {
            // The minimum is taken in 64 bits, because 4 GiB does not fit a 32-bit size_t.
            const size_t n = static_cast<size_t>(std::min<uint64_t>(count, kTextLength - handedOut));
            std::memset(buffer, 'x', n);
            handedOut += n;
            return n;
        },
        budget);
    std::string line;
    size_t count = 0;
    while (lines.Next(line))
    {
        EXPECT_LE(line.size(), fileviews::TTextThumbnailLines::kTextLineLimit);
        ++count;
    }
    // The budget runs out inside the first line, and what was read of it still comes out as one
    // line.
    EXPECT_EQ(count, 1u);
    EXPECT_LE(handedOut, budget);
    EXPECT_LE(budget, 1u << 20) << "a 512-pixel rendering reads at most a mebibyte";
    // Even a 16-pixel thumbnail, the least the settings allow, has a budget for five lines of full
    // length.
    EXPECT_GE(fileviews::TextThumbnailByteBudget(16), fileviews::TTextThumbnailLines::kTextLineLimit * 5);
}

} // namespace
