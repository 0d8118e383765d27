/*
 * Exercises the common base of archive file sources through a minimal subclass, with the disk
 * replaced by a map of file records. The fixture installs a reader that looks names up in that
 * map, and the tests edit the map to play changes to the archive file. Opening a source takes in
 * the record, and ArchiveFileChanged later compares it with what the reader gives. Address,
 * parent, lookup through the manager and the properties of new files are checked as well.
 */
#include "filesources/File.h"
#include "filesources/FileProperty.h"
#include "filesources/FileSourceManager.h"
#include "filesources/archives/ArchiveFileSource.h"

#include <gtest/gtest.h>

#include <map>
#include <string>

namespace filesources
{
namespace
{

// The disk as the sources see it: records by file name; a missing name can't be read.
std::map<std::string, TArchiveFileRecord> g_disk;

// Returns false for an unknown name and leaves the record as it was, which is how the tests play a
// missing or unreadable archive.
bool ReadFakeRecord(std::string_view fileName, TArchiveFileRecord& record)
{
    const auto found = g_disk.find(std::string(fileName));
    if (found == g_disk.end())
        return false;
    record = found->second;
    return true;
}

// Supplies the archiver name and passes its own class name to the base; everything else under test
// is the base's behaviour.
class TTestArchiveFileSource : public TArchiveFileSource
{
public:
    TTestArchiveFileSource(IFileSourceRef holder, std::string_view archive)
        : TArchiveFileSource("TTestArchiveFileSource", std::move(holder), archive)
    {
    }
    std::string GetArchiverName() const override { return "test.wcx"; }
};

class THolderFileSource : public TLocalFileSource
{
public:
    THolderFileSource()
        : TLocalFileSource("THolderFileSource")
    {
    }
};

class ArchiveFileSourceTest : public testing::Test
{
protected:
    void SetUp() override
    {
        // The map is global and the tests change or clear it, so each one starts from a fresh
        // disk.
        g_disk.clear();
        // The values are size, attributes, then the creation, last access and last write times.
        g_disk["C:\\a\\pack.zip"] = {100, 0x20, 1000, 2000, 3000};
        // Setting a reader returns the one before it, which TearDown puts back so that later tests
        // do not read the fake disk.
        m_previous = SetArchiveFileRecordReader(&ReadFakeRecord);
    }
    void TearDown() override { SetArchiveFileRecordReader(m_previous); }

    rtl::RefPtr<TTestArchiveFileSource> Open(const std::string& name)
    {
        return rtl::RefPtr<TTestArchiveFileSource>(new TTestArchiveFileSource(m_holder, name));
    }

    // The parent of every source opened here, kept alive by the fixture for the whole test.
    IFileSourceRef m_holder{new THolderFileSource};

private:
    TArchiveFileRecordReader m_previous = nullptr;
};

TEST_F(ArchiveFileSourceTest, AddressParentAndRecordComeFromTheArchiveFile)
{
    const auto archive = Open("C:\\a\\pack.zip");
    EXPECT_EQ(archive->GetCurrentAddress(), "C:\\a\\pack.zip");
    EXPECT_EQ(archive->GetParentFileSource().Get(), m_holder.Get());
    const TArchiveFileRecord record = archive->GetArchiveFileRecord();
    EXPECT_EQ(record.size, 100);
    EXPECT_EQ(record.attributes, 0x20u);
    EXPECT_EQ(record.creationTime, 1000u);
    EXPECT_EQ(record.lastWriteTime, 3000u);
    EXPECT_EQ(archive->GetRootDir("\\x\\"), "\\");
    EXPECT_TRUE(archive->IsPathAtRoot("\\"));

    // A second lookup for the same archive finds the open source rather than making another.
    const IFileSourceRef found = FileSourceManager()->Find<TTestArchiveFileSource>("C:\\a\\pack.zip");
    // The lookup needs both the class and the archive name to match. The cast gives both sides the
    // same pointer type for the comparison.
    EXPECT_EQ(found.Get(), static_cast<IFileSource*>(archive.Get()));
    EXPECT_EQ(FileSourceManager()->Find<TTestArchiveFileSource>("C:\\a\\other.zip").Get(), nullptr);

    // An unreadable archive starts from an all-zero record.
    const auto missing = Open("C:\\a\\missing.zip");
    EXPECT_EQ(missing->GetArchiveFileRecord().size, 0);
    EXPECT_EQ(missing->GetArchiveFileRecord().lastWriteTime, 0u);
}

TEST_F(ArchiveFileSourceTest, OnlySizeOrLastWriteChangesCountAndOnlyOnce)
{
    struct Case
    {
        const char* what;
        // Edits the record on the fake disk; lambdas without captures convert to this plain
        // function pointer.
        void (*change)(TArchiveFileRecord&);
        bool changed;
    };
    const Case cases[] = {
        {"nothing", [](TArchiveFileRecord&) {}, false},
        {"attributes", [](TArchiveFileRecord& r) { r.attributes = 0x21; }, false},
        {"creation time", [](TArchiveFileRecord& r) { r.creationTime = 1; }, false},
        {"last access", [](TArchiveFileRecord& r) { r.lastAccessTime = 1; }, false},
        {"size", [](TArchiveFileRecord& r) { r.size = 101; }, true},
        {"last write", [](TArchiveFileRecord& r) { r.lastWriteTime = 3001; }, true},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        // The row before may have changed the record, so it is put back before the source is
        // opened and takes it in.
        g_disk["C:\\a\\pack.zip"] = {100, 0x20, 1000, 2000, 3000};
        const auto archive = Open("C:\\a\\pack.zip");
        c.change(g_disk["C:\\a\\pack.zip"]);
        EXPECT_EQ(archive->ArchiveFileChanged(), c.changed);
        // The first call has taken over the new record, so the same change is not reported a
        // second time.
        EXPECT_FALSE(archive->ArchiveFileChanged());
        if (c.changed)
        {
            EXPECT_EQ(archive->GetArchiveFileRecord().creationTime, g_disk["C:\\a\\pack.zip"].creationTime);
        }
    }
}

TEST_F(ArchiveFileSourceTest, DeletedArchiveIsNoChangeAndKeepsTheRecord)
{
    const auto archive = Open("C:\\a\\pack.zip");
    // Every read now fails. That is no change, and the size of 100 known before stays.
    g_disk.clear();
    EXPECT_FALSE(archive->ArchiveFileChanged());
    EXPECT_EQ(archive->GetArchiveFileRecord().size, 100);
    g_disk["C:\\a\\pack.zip"] = {100, 0x20, 1000, 2000, 3000};
    // The archive is back with the same values. They are compared with the kept record; one reset
    // to zeros on deletion would make this a change.
    EXPECT_FALSE(archive->ArchiveFileChanged());
}

TEST_F(ArchiveFileSourceTest, FilesCarryTheArchivePropertiesEmpty)
{
    const auto archive = Open("C:\\a\\pack.zip");
    const TFilePropertiesTypes supported = archive->GetSupportedFileProperties();
    for (const TFilePropertyType type : {fpName, fpSize, fpCompressedSize, fpAttributes, fpModificationTime})
        EXPECT_TRUE(supported.Contains(type)) << type;
    // The archive file's own record has a creation time, but the entries inside do not offer one.
    EXPECT_FALSE(supported.Contains(fpCreationTime));

    // A new file has each supported property present with an empty value, while unsupported ones
    // are null pointers. Callers can thus tell "not set yet" from "not available".
    const auto file = archive->CreateFileObject("\\dir\\");
    EXPECT_EQ(file->GetPath(), "\\dir\\");
    EXPECT_EQ(file->GetSize(), 0);
    EXPECT_EQ(file->GetCompressedSize(), 0);
    EXPECT_EQ(file->GetAttributes(), 0u);
    EXPECT_TRUE(TFileAttributesProperty::IsOSAttributes(file->GetAttributesProperty()));
    EXPECT_NE(file->GetModificationTimeProperty(), nullptr);
    EXPECT_EQ(file->GetCreationTimeProperty(), nullptr);
    EXPECT_EQ(file->GetLinkProperty(), nullptr);
}

} // namespace
} // namespace filesources
