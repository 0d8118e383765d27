/*
 * Pins down how a file entry keeps its name, path and properties, and who owns what in file lists
 * and tree nodes. A name is split into base and extension when it is set, and again when
 * attributes change, because directories, links and devices have no extension. Properties sit in
 * typed slots, either made inside the file's own block or handed in as heap objects, and reading,
 * copying, comparing and releasing must give the same results for both. The list and tree tests
 * then follow entries through adding, removing and cloning, with raw pointers and a destruction
 * counter showing which object is freed and when.
 */
#include "filesources/File.h"

#include <gtest/gtest.h>

#include <string>
#include <thread>

namespace
{

using namespace filesources;

// Stores a size even when none is given, so files made here have fpSize assigned, and two made
// with the default compare equal in size.
std::unique_ptr<TFile> MakeFile(std::string_view path, std::string_view name, int64_t size = 0)
{
    auto file = std::make_unique<TFile>(path);
    file->SetName(name);
    file->SetSizeProperty(TFileSizeProperty::CreateWithSize(size));
    return file;
}

TEST(FileNameSplitTest, SplitRule)
{
    struct Case
    {
        const char* name;
        const char* nameNoExt;
        const char* extension;
    };
    // The last dot splits the name unless it is the first character. In ".." the last dot is at
    // index 1, which leaves "." and no extension; in ".profile" it is at index 0, so the name
    // stays whole. "notes." loses its dot, so the two parts alone can't tell it from "notes".
    const Case cases[] = {
        {".profile", ".profile", ""},
        {"archive.tar.gz", "archive.tar", "gz"},
        {"notes.", "notes", ""},
        {"plain", "plain", ""},
        {"", "", ""},
        {"..", ".", ""},
        {"a.b", "a", "b"},
    };
    for (const Case& c : cases)
    {
        TFile file;
        file.SetName(c.name);
        EXPECT_EQ(file.GetNameNoExt(), c.nameNoExt) << c.name;
        EXPECT_EQ(file.GetExtension(), c.extension) << c.name;
        std::string nameNoExt, extension;
        // The static splitter knows just the text. It agrees with the members here because these
        // files have neither attributes nor a link property.
        TFile::SplitFileName(c.name, nameNoExt, extension);
        EXPECT_EQ(nameNoExt, c.nameNoExt);
        EXPECT_EQ(extension, c.extension);
    }
}

TEST(FileNameSplitTest, DirectoriesLinksAndDevicesHaveNoExtension)
{
    // Attributes first, then the name.
    TFile first;
    first.SetAttributesProperty(TNtfsFileAttributesProperty::CreateWithAttributes(0x10));
    first.SetName("photos.2023");
    EXPECT_EQ(first.GetNameNoExt(), "photos.2023");
    EXPECT_EQ(first.GetExtension(), "");

    // The name first: storing the attribute property splits again.
    TFile second;
    second.SetName("photos.2023");
    EXPECT_EQ(second.GetExtension(), "2023");
    second.SetAttributesProperty(TNtfsFileAttributesProperty::CreateWithAttributes(0x10));
    EXPECT_EQ(second.GetNameNoExt(), "photos.2023");
    EXPECT_EQ(second.GetExtension(), "");

    // Changing the word splits again, both ways.
    second.SetAttributes(0x20);
    // The full name is kept beside its parts, so the extension comes back once the word no longer
    // marks a directory.
    EXPECT_EQ(second.GetExtension(), "2023");
    second.SetAttributes(0x40); // a device
    EXPECT_EQ(second.GetExtension(), "");

    TFile linkToDirectory;
    auto link = std::make_unique<TFileLinkProperty>();
    // No attributes are set here, so the flag in the link property is enough on its own to
    // suppress the extension.
    link->SetIsLinkToDirectory(true);
    linkToDirectory.SetLinkProperty(std::move(link));
    linkToDirectory.SetName("mount.d");
    EXPECT_EQ(linkToDirectory.GetExtension(), "");

    TFile unixDirectory;
    // The leading 0 makes the literal octal, the usual notation for Unix modes; without it the
    // number would be a different word.
    unixDirectory.SetAttributesProperty(TUnixFileAttributesProperty::CreateWithAttributes(040755));
    unixDirectory.SetName("lib.d");
    EXPECT_EQ(unixDirectory.GetExtension(), "");
}

TEST(FilePathTest, PathsAndFullPaths)
{
    struct Case
    {
        const char* fullPath;
        const char* path;
        const char* name;
    };
    const Case cases[] = {
        {"C:\\dir\\", "C:\\dir\\", ""},
        {"C:\\dir\\file.txt", "C:\\dir\\", "file.txt"},
        {"file.txt", "", "file.txt"},
        {"C:file.txt", "C:\\", "file.txt"}, // the drive's colon counts as a separator; the path gains '\'
        {"dir/file", "dir/", "file"},
    };
    for (const Case& c : cases)
    {
        // Starts with a path and a name, so the rows that expect an empty part prove that
        // SetFullPath replaced the old value rather than leaving it.
        TFile file("old\\");
        file.SetName("old");
        file.SetFullPath(c.fullPath);
        EXPECT_EQ(file.GetPath(), c.path) << c.fullPath;
        EXPECT_EQ(file.GetName(), c.name) << c.fullPath;
    }

    TFile file("C:\\dir");
    file.SetName("x");
    EXPECT_EQ(file.GetPath(), "C:\\dir\\");
    EXPECT_EQ(file.GetFullPath(), "C:\\dir\\x");
    file.SetFullPath("");
    EXPECT_EQ(file.GetFullPath(), "C:\\dir\\x") << "an empty text changes nothing";
    // A forward slash at the end counts as a delimiter too, so no backslash is added.
    file.SetPath("C:\\dir/");
    EXPECT_EQ(file.GetPath(), "C:\\dir/");
    // Unlike SetFullPath, SetPath takes an empty text as a value: the path is cleared and gains no
    // delimiter.
    file.SetPath("");
    EXPECT_EQ(file.GetPath(), "");

    TFiles files("D:\\list");
    EXPECT_EQ(files.GetPath(), "D:\\list\\");
    EXPECT_TRUE(files.GetOwnsObjects());
    EXPECT_FALSE(files.GetFlat());
}

TEST(FilePropertiesTest, SlotsVariantsAndAssignedBits)
{
    TFile file("C:\\");
    // The name counts as assigned from the start, before one is set.
    EXPECT_EQ(file.GetAssignedProperties(), TFilePropertiesTypes({fpName}));

    auto variant = TFileVariantProperty::CreateWithName("Width");
    // Taken before the move, so the slot can be checked to hold this very object.
    TFileVariantProperty* raw = variant.get();
    file.SetProperty(VariantPropertyType(2), std::move(variant));
    // Storing at index 2 grows the array to 6 entries, so its length says nothing about how many
    // variants are present. Index 1 is inside the array but empty and index 100 is beyond it; both
    // read as null.
    EXPECT_EQ(file.GetVariantPropertiesCount(), 6u);
    EXPECT_EQ(file.GetProperty(VariantPropertyType(1)), nullptr);
    EXPECT_EQ(file.GetProperty(VariantPropertyType(2)), raw);
    EXPECT_EQ(file.GetProperty(VariantPropertyType(100)), nullptr);
    EXPECT_TRUE(file.GetAssignedProperties().Contains(VariantPropertyType(2)));

    file.SetSizeProperty(TFileSizeProperty::CreateWithSize(10));
    file.SetSize(20);
    EXPECT_EQ(file.GetSize(), 20);
    // Storing null empties the slot and takes its bit out of the assigned set. After that the
    // value getter throws, while the property getters return null.
    file.SetProperty(fpSize, nullptr);
    EXPECT_FALSE(file.GetAssignedProperties().Contains(fpSize));
    EXPECT_THROW(file.GetSize(), EInvalidFileProperty);
    // Reading a kind that has no slot gives null, but storing under such a kind throws, so a
    // property can't get lost unnoticed.
    EXPECT_EQ(file.GetProperty(static_cast<TFilePropertyType>(13)), nullptr);
    EXPECT_THROW(file.SetProperty(static_cast<TFilePropertyType>(40), std::make_unique<TFileTypeProperty>()),
                 EInvalidFileProperty);
    // A variant slot refuses a property of another class at once, whereas an ordinary slot takes
    // it and the typed getter filters it later.
    EXPECT_THROW(file.SetProperty(VariantPropertyType(0), std::make_unique<TFileTypeProperty>()), EInvalidFileProperty);

    file.SetTypeProperty(std::make_unique<TFileTypeProperty>());
    // Ownership passes to the caller, and the slot and its bit are cleared, so the file won't free
    // the object as well.
    auto released = file.ReleaseProperty(fpType);
    ASSERT_NE(released, nullptr);
    EXPECT_EQ(file.GetTypeProperty(), nullptr);
    EXPECT_FALSE(file.GetAssignedProperties().Contains(fpType));
    EXPECT_EQ(file.ReleaseProperty(VariantPropertyType(50)), nullptr);

    file.SetModificationTimeProperty(TFileModificationDateTimeProperty::CreateWithDateTime(40000.5));
    file.SetModificationTime(3000000.0);
    EXPECT_FALSE(file.GetModificationTimeProperty()->IsValid()) << "the time setter goes through SetValue";

    // The attribute word alone makes this a link; no link property is stored.
    file.SetAttributesProperty(TNtfsFileAttributesProperty::CreateWithAttributes(0x400));
    EXPECT_TRUE(file.IsLink());
    file.ClearProperties();
    EXPECT_EQ(file.GetAssignedProperties(), TFilePropertiesTypes({fpName}));
    EXPECT_EQ(file.GetVariantPropertiesCount(), 6u) << "the variant array keeps its length";
    EXPECT_EQ(file.GetProperty(VariantPropertyType(2)), nullptr);
    // With the attributes gone there is no word to test, and both questions are answered with
    // false rather than an exception.
    EXPECT_FALSE(file.IsLink());
    EXPECT_FALSE(file.IsDirectory());
}

TEST(FilePropertiesTest, ChangedProperties)
{
    auto a = MakeFile("C:\\a\\", "x.txt", 1);
    auto b = a->Clone();
    EXPECT_TRUE(a->GetChangedProperties(*b).IsEmpty());

    b->SetSize(2);
    b->SetCommentProperty(std::make_unique<TFileCommentProperty>());
    // A changed value and a property present on one side only are both reported, and the result is
    // the same in either direction.
    EXPECT_EQ(a->GetChangedProperties(*b), TFilePropertiesTypes({fpSize, fpComment}));
    EXPECT_EQ(b->GetChangedProperties(*a), TFilePropertiesTypes({fpSize, fpComment}));

    // A different path stands for everything.
    auto moved = MakeFile("C:\\b\\", "y.txt", 7);
    moved->SetAttributesProperty(TNtfsFileAttributesProperty::CreateWithAttributes(0x20));
    // The name, size and attributes differ too, yet fpName alone is reported, so a caller must
    // take that answer as a possibly different file.
    EXPECT_EQ(a->GetChangedProperties(*moved), TFilePropertiesTypes({fpName}));

    // One variant more on either side.
    auto c = a->Clone();
    c->SetProperty(fpVariant, TFileVariantProperty::CreateWithName("f"));
    EXPECT_EQ(a->GetChangedProperties(*c), TFilePropertiesTypes({fpVariant}));
    EXPECT_EQ(c->GetChangedProperties(*a), TFilePropertiesTypes({fpVariant}));

    auto d = c->Clone();
    // The clone's variant is another object with the same value, so variants are compared by
    // value, not by address.
    EXPECT_TRUE(c->GetChangedProperties(*d).IsEmpty());
    // The static cast relies on variant slots refusing every other class of property.
    static_cast<TFileVariantProperty*>(d->GetProperty(fpVariant))->SetValue(int64_t(1));
    d->SetName("renamed");
    // The path is still the same here, so the new name is reported together with the other
    // differences instead of replacing them.
    EXPECT_EQ(c->GetChangedProperties(*d), TFilePropertiesTypes({fpName, fpVariant}));
}

TEST(FilePropertiesTest, CloneIsDeep)
{
    auto original = MakeFile("C:\\dir\\", "data.bin", 99);
    original->SetAttributesProperty(TNtfsFileAttributesProperty::CreateWithAttributes(0x21));
    // Fills index 1 and leaves index 0 empty, so the copy has to cope with a gap and keep the
    // variant at its index.
    original->SetProperty(VariantPropertyType(1), TFileVariantProperty::CreateWithName("v"));
    auto copy = original->Clone();
    EXPECT_EQ(copy->GetFullPath(), "C:\\dir\\data.bin");
    EXPECT_EQ(copy->GetExtension(), "bin");
    EXPECT_EQ(copy->GetAssignedProperties(), original->GetAssignedProperties());
    EXPECT_NE(copy->GetSizeProperty(), original->GetSizeProperty());
    EXPECT_EQ(copy->GetProperty(VariantPropertyType(0)), nullptr);
    ASSERT_NE(copy->GetProperty(VariantPropertyType(1)), nullptr);
    // Changed after the copy was made: shared properties would show the new size in the copy as
    // well.
    original->SetSize(1);
    original->SetName("other");
    EXPECT_EQ(copy->GetSize(), 99);
    EXPECT_EQ(copy->GetName(), "data.bin");

    // An empty slot of the source leaves the target's slot alone.
    TFile target;
    target.SetTypeProperty(std::make_unique<TFileTypeProperty>());
    original->CloneTo(target);
    EXPECT_NE(target.GetTypeProperty(), nullptr);
    // The original has no type, so the target's own survives, while its size arrives as 1, the
    // value set after the first copy.
    EXPECT_EQ(target.GetSize(), 1);
}

TEST(FilePropertiesTest, ASlotReadsOnlyWhatItsClassAllows)
{
    TFile file;
    // A packed size is a size; a type text is not, and counts as no size rather than being misread.
    file.SetProperty(fpSize, TFileCompressedSizeProperty::CreateWithSize(5));
    ASSERT_NE(file.GetSizeProperty(), nullptr);
    EXPECT_EQ(file.GetSize(), 5);
    file.SetProperty(fpSize, std::make_unique<TFileTypeProperty>());
    EXPECT_EQ(file.GetSizeProperty(), nullptr);
    EXPECT_THROW(file.GetSize(), EInvalidFileProperty);
    // The object is still in the slot; it is the typed getter that hides it, by checking its
    // class.
    EXPECT_NE(file.GetProperty(fpSize), nullptr);
    // A creation time in the modification slot is no modification property, yet a time to read.
    file.SetProperty(fpModificationTime, TFileCreationDateTimeProperty::CreateWithDateTime(3.5));
    EXPECT_EQ(file.GetModificationTimeProperty(), nullptr);
    EXPECT_EQ(file.GetModificationTime(), 3.5);
    file.EmplaceProperty<TFileTypeProperty>(fpAttributes);
    EXPECT_EQ(file.GetAttributesProperty(), nullptr);
    EXPECT_FALSE(file.IsDirectory());
    // The same after a copy, whether the properties live in the block or on the heap.
    auto copy = file.Clone();
    EXPECT_EQ(copy->GetSizeProperty(), nullptr);
    EXPECT_EQ(copy->GetModificationTime(), 3.5);
    EXPECT_EQ(copy->GetAttributesProperty(), nullptr);
    copy->EmplaceProperty<TFileCompressedSizeProperty>(fpSize, 9);
    EXPECT_EQ(copy->GetSize(), 9);
    EXPECT_EQ(copy->GetCompressedSizeProperty(), nullptr) << "the packed size has a slot of its own";
}

// A size that carries a tag: a descendant of a class the file keeps in its own block.
class TTaggedSizeProperty : public TFileSizeProperty
{
public:
    explicit TTaggedSizeProperty(int64_t size, int tag)
        : TFileSizeProperty(size)
        , Tag(tag)
    {
    }
    // Each descendant has to clone itself as its own class. An inherited Clone knows nothing of
    // Tag and would lose it in the copy.
    std::unique_ptr<TFileProperty> Clone() const override { return std::make_unique<TTaggedSizeProperty>(*this); }

    int Tag;
};

TEST(FilePropertiesTest, PropertiesMadeInTheFileBlock)
{
    TFile file("C:\\dir");
    file.SetName("photos.2023");
    auto& size = file.EmplaceProperty<TFileSizeProperty>(fpSize, 42);
    // The returned reference is the stored property itself, not a copy, so changes made through
    // it, as with SetLinkTo below, land in the file.
    EXPECT_EQ(file.GetSizeProperty(), &size);
    EXPECT_EQ(file.GetSize(), 42);
    file.EmplaceProperty<TNtfsFileAttributesProperty>(fpAttributes, 0x10);
    EXPECT_EQ(file.GetExtension(), "") << "made attributes split the name again, as stored ones do";
    // Replaces attributes of another class in the same slot. The new word marks no directory, so
    // the extension returns.
    file.EmplaceProperty<TUnixFileAttributesProperty>(fpAttributes, 0100644);
    EXPECT_EQ(file.GetExtension(), "2023");
    file.EmplaceProperty<TFileModificationDateTimeProperty>(fpModificationTime, 40000.5);
    file.EmplaceProperty<TFileLinkProperty>(fpLink).SetLinkTo("C:\\target");
    // No room in the block: on the heap, and freed with the file.
    file.EmplaceProperty<TTaggedSizeProperty>(fpSize, 7, 3);
    file.EmplaceProperty<TFileCommentProperty>(fpComment).SetValue("note");
    EXPECT_EQ(file.GetAssignedProperties(),
              TFilePropertiesTypes({fpName, fpSize, fpAttributes, fpModificationTime, fpLink, fpComment}));
    // Variants can't be made in place; they go in through SetProperty.
    EXPECT_THROW(file.EmplaceProperty<TFileVariantProperty>(VariantPropertyType(0)), EInvalidFileProperty);

    // A copy keeps every class (the tagged size is not cut down to a plain one) and every value.
    auto copy = file.Clone();
    // The dynamic cast fails if the copy was cut down to the base class, which comparing sizes
    // alone wouldn't show.
    auto* tagged = dynamic_cast<TTaggedSizeProperty*>(copy->GetSizeProperty());
    ASSERT_NE(tagged, nullptr);
    EXPECT_EQ(tagged->Tag, 3);
    EXPECT_NE(dynamic_cast<TUnixFileAttributesProperty*>(copy->GetAttributesProperty()), nullptr);
    EXPECT_EQ(copy->GetLinkProperty()->GetLinkTo(), "C:\\target");
    EXPECT_EQ(copy->GetModificationTime(), 40000.5);
    EXPECT_EQ(copy->GetCommentProperty()->GetValue(), "note");
    EXPECT_EQ(copy->GetFullPath(), "C:\\dir\\photos.2023");
    EXPECT_TRUE(file.GetChangedProperties(*copy).IsEmpty());

    // Taken out, a property made in the block comes as an owned copy and leaves the slot empty.
    std::unique_ptr<TFileProperty> link = copy->ReleaseProperty(fpLink);
    ASSERT_NE(dynamic_cast<TFileLinkProperty*>(link.get()), nullptr);
    EXPECT_EQ(static_cast<TFileLinkProperty&>(*link).GetLinkTo(), "C:\\target");
    EXPECT_EQ(copy->GetLinkProperty(), nullptr);
    EXPECT_FALSE(copy->GetAssignedProperties().Contains(fpLink));

    // A stored object replaces one made in the block and stays the very object given.
    auto stored = TFileModificationDateTimeProperty::CreateWithDateTime(1.0);
    TFileModificationDateTimeProperty* raw = stored.get();
    copy->SetModificationTimeProperty(std::move(stored));
    EXPECT_EQ(copy->GetModificationTimeProperty(), raw);
    // Making a property in place also replaces a stored heap object, so raw must not be used from
    // here on.
    copy->EmplaceProperty<TFileModificationDateTimeProperty>(fpModificationTime, 2.0);
    EXPECT_EQ(copy->GetModificationTime(), 2.0);
    copy->ClearProperties();
    EXPECT_EQ(copy->GetAssignedProperties(), TFilePropertiesTypes({fpName}));
    EXPECT_EQ(copy->GetName(), "photos.2023");

    // Files of one folder share its text; changing one path leaves the others alone.
    TFile first("D:\\many");
    TFile second("D:\\many\\");
    // Compares addresses, not texts. The first path gained its delimiter when the file was made,
    // so both ask for the same folder text.
    EXPECT_EQ(&first.GetPath(), &second.GetPath());
    second.SetPath("D:\\other");
    EXPECT_EQ(first.GetPath(), "D:\\many\\");
    EXPECT_EQ(second.GetPath(), "D:\\other\\");
}

TEST(FilesTest, OwnershipOfEntries)
{
    TFiles files("C:\\");
    files.Add(MakeFile("C:\\", "a"));
    files.Add(MakeFile("C:\\", "b"));
    files.Insert(MakeFile("C:\\", "first"), 0);
    ASSERT_EQ(files.GetCount(), 3);
    EXPECT_EQ(files[0]->GetName(), "first");
    // The order is first, a, b. Deleting index 1 frees a and moves b down to its place.
    files.Delete(1);
    EXPECT_EQ(files[1]->GetName(), "b");
    // Two entries are left, so 2 is the lowest index outside the list.
    EXPECT_THROW(files.GetItem(2), rtl::EListError);
    EXPECT_THROW(files.Delete(-1), rtl::EListError);

    // A list that lends its entries frees none of them, not even on Delete.
    auto kept = MakeFile("C:\\", "kept");
    {
        TFiles borrowed("C:\\");
        // Has to come before the entries are added and dropped: an owning list would free the file
        // that kept also owns, and here would do so twice.
        borrowed.SetOwnsObjects(false);
        borrowed.Add(kept.get());
        borrowed.Add(kept.get());
        borrowed.Delete(0);
        EXPECT_EQ(borrowed.GetCount(), 1);
        borrowed.Clear();
        EXPECT_EQ(borrowed.GetCount(), 0);
    }
    EXPECT_EQ(kept->GetName(), "kept") << "the address sanitizer reports a use after free here";

    // SetItem replaces the reference only.
    TFile* replaced = files[0];
    files.SetItem(0, kept.get());
    EXPECT_EQ(files[0], kept.get());
    // Puts the list's own file back. Otherwise the list would free the file kept owns, and the
    // replaced one would never be freed.
    files.SetItem(0, replaced);
}

TEST(FilesTest, CloneCopiesEntriesInOrder)
{
    TFiles files("C:\\src");
    files.SetFlat(true);
    for (const char* name : {"b", "a", "c"})
        files.Add(MakeFile("C:\\src\\", name));
    auto copy = files.Clone();
    EXPECT_EQ(copy->GetPath(), "C:\\src\\");
    EXPECT_TRUE(copy->GetOwnsObjects());
    // The flat flag was set on the source list but isn't carried over to the clone.
    EXPECT_FALSE(copy->GetFlat());
    ASSERT_EQ(copy->GetCount(), 3);
    for (int i = 0; i < 3; ++i)
    {
        EXPECT_NE(copy->GetItem(i), files.GetItem(i));
        EXPECT_EQ(copy->GetItem(i)->GetName(), files.GetItem(i)->GetName());
    }

    // CloneTo appends.
    files.CloneTo(*copy);
    // The three entries cloned before stay, and three new clones follow, so index 3 is the first
    // entry, "b", again.
    EXPECT_EQ(copy->GetCount(), 6);
    EXPECT_EQ(copy->GetItem(3)->GetName(), "b");
}

// Counts destructions through a reference, so the counter must outlive every marker; the test
// declares it outside the scope that holds the tree.
class Marker : public TFileTreeNodeObject
{
public:
    explicit Marker(int& destroyed)
        : m_destroyed(destroyed)
    {
    }
    ~Marker() override { ++m_destroyed; }

private:
    int& m_destroyed;
};

TEST(FileTreeNodeTest, OwnsFilesSubNodesAndData)
{
    int destroyed = 0;
    {
        TFileTreeNode root;
        EXPECT_EQ(root.GetFile(), nullptr);
        EXPECT_EQ(root.GetSubNodesCount(), 0);
        EXPECT_EQ(root.AddSubNode(MakeFile("C:\\", "a")), 0);
        EXPECT_EQ(root.AddSubNode(MakeFile("C:\\", "b")), 1);
        root.GetSubNode(0)->AddSubNode(MakeFile("C:\\a\\", "inner"));
        root.GetSubNode(0)->SetData(std::make_unique<Marker>(destroyed));

        // An index outside the range is ignored here, whereas TFiles::Delete throws for one.
        root.RemoveSubNode(-1);
        root.RemoveSubNode(2);
        EXPECT_EQ(root.GetSubNodesCount(), 2);
        // Removing a node frees its whole branch, file, inner node and data, hence one marker
        // destroyed. The next node moves down to index 0.
        root.RemoveSubNode(0);
        EXPECT_EQ(destroyed, 1);
        EXPECT_EQ(root.GetSubNode(0)->GetFile()->GetName(), "b");

        // Storing the held object again keeps it; storing another frees the old one.
        root.SetData(std::make_unique<Marker>(destroyed));
        // For a moment two owners name the same object. SetData has to notice that it already
        // holds it; freeing the old object first would leave the node with a dangling pointer.
        root.SetData(std::unique_ptr<TFileTreeNodeObject>(root.GetData()));
        EXPECT_EQ(destroyed, 1);
        root.SetData(std::make_unique<Marker>(destroyed));
        EXPECT_EQ(destroyed, 2);
    }
    // The third marker was still held by the root and goes with it at the end of the scope.
    EXPECT_EQ(destroyed, 3);
}

// Each thread keeps the folder text of its last file for the next one; threads that list folders end
// with the views that started them, and the end of such a thread gives the text up without touching
// freed memory (a thread_local holder did, under MinGW: Wine's heap checks, WINEDEBUG=warn+heap,
// stopped this test there).
TEST(FilePathTest, ThreadsThatMadeFilesEndCleanly)
{
    // Uses a different folder in each round, so a text left over from an earlier thread would show
    // up as a wrong path.
    for (int round = 0; round < 20; ++round)
    {
        std::string path;
        // The file is a temporary, so its path is copied into the outer string before it ends.
        // join() finishes the thread before that string is read or destroyed.
        std::thread([round, &path] { path = TFile("C:\\folder" + std::to_string(round)).GetPath(); }).join();
        EXPECT_EQ(path, "C:\\folder" + std::to_string(round) + "\\");
    }
}

} // namespace
