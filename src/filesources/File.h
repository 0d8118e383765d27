// One entry of a file source (a directory path and a set of typed properties, the name among them),
// the ordered lists of entries that sources return and operations clone, and the nodes of the file
// trees that operations build before they work.
#pragma once

#include "filesources/FileProperty.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <memory>
#include <new>
#include <string>
#include <string_view>
#include <tuple>
#include <type_traits>
#include <utility>
#include <vector>

namespace filesources
{

class TFile
{
public:
    // A file with an empty name and no other property.
    explicit TFile(std::string_view path = {});
    // A file without any property object, to be filled by CloneTo.
    static std::unique_ptr<TFile> CreateForCloning();
    TFile(const TFile&) = delete;
    TFile& operator=(const TFile&) = delete;
    ~TFile();

    std::unique_ptr<TFile> Clone() const;
    // Slots that are empty here leave the target's slots as they are.
    void CloneTo(TFile& target) const;

    const std::string& GetName() const noexcept;
    void SetName(std::string_view name);
    const std::string& GetNameNoExt() const noexcept { return m_nameNoExt; }
    const std::string& GetExtension() const noexcept { return m_extension; }
    const std::string& GetPath() const noexcept;
    // An empty path stays empty; any other ends in a separator.
    void SetPath(std::string_view path);
    std::string GetFullPath() const;
    // A text ending in '\' is a path with an empty name; otherwise the name follows the last '\', '/'
    // or ':'.
    void SetFullPath(std::string_view fullPath);

    // Fixed types 0 to 12 and variant types 128 + i; anything else gives null.
    TFileProperty* GetProperty(TFilePropertyType type) const noexcept;
    // Frees what the slot held; storing null removes the property. Raises EInvalidFileProperty for a
    // type number that has no slot (13 to 127).
    void SetProperty(TFilePropertyType type, std::unique_ptr<TFileProperty> property);
    // Makes the property in the file's own block where the slot has room for a T (name, size,
    // attributes, the modification, creation and last-access times, link), else on the heap; frees
    // what the slot held. A listing then costs a heap block a file instead of one a property. Fixed
    // types only; the name and the attributes split the name again, as their setters do.
    template <class T, class... Args> T& EmplaceProperty(TFilePropertyType type, Args&&... args)
    {
        static_assert(std::is_base_of_v<TFileProperty, T>);
        constexpr uint16_t slotClasses = kIsSlotClass<T>;
        void* storage = VacateSlot(type, sizeof(T), alignof(T));
        T* property = storage ? new (storage) T(std::forward<Args>(args)...) : new T(std::forward<Args>(args)...);
        AdoptProperty(type, property, storage != nullptr, ((slotClasses >> type) & 1) != 0);
        return *property;
    }
    // Takes the property out; the caller owns it (a copy, for one made in the file's block). Null for
    // a type without slot or property.
    std::unique_ptr<TFileProperty> ReleaseProperty(TFilePropertyType type);
    // Everything but the name.
    void ClearProperties();
    // The variant array keeps its length.
    void ClearVariantProperties();
    const TFilePropertiesTypes& GetAssignedProperties() const noexcept { return m_assignedProperties; }
    size_t GetVariantPropertiesCount() const noexcept { return m_variantProperties.size(); }

    // The properties in which this file differs from `other`: only the name when the paths differ,
    // and 128 for any difference among the variant properties.
    TFilePropertiesTypes GetChangedProperties(const TFile& other) const;

    // The value accessors need the property; they raise EInvalidFileProperty when it is missing.
    int64_t GetSize() const;
    void SetSize(int64_t size);
    int64_t GetCompressedSize() const;
    uint32_t GetAttributes() const;
    // Also splits the name again, since a directory has no extension.
    void SetAttributes(uint32_t attributes);
    rtl::TDateTime GetModificationTime() const;
    void SetModificationTime(rtl::TDateTime value);
    rtl::TDateTime GetCreationTime() const;
    void SetCreationTime(rtl::TDateTime value);
    rtl::TDateTime GetLastAccessTime() const;
    void SetLastAccessTime(rtl::TDateTime value);
    rtl::TDateTime GetChangeTime() const;
    void SetChangeTime(rtl::TDateTime value);

    TFileNameProperty* GetNameProperty() const noexcept;
    void SetNameProperty(std::unique_ptr<TFileNameProperty> property);
    TFileSizeProperty* GetSizeProperty() const noexcept;
    void SetSizeProperty(std::unique_ptr<TFileSizeProperty> property);
    TFileCompressedSizeProperty* GetCompressedSizeProperty() const noexcept;
    void SetCompressedSizeProperty(std::unique_ptr<TFileCompressedSizeProperty> property);
    TFileOwnerProperty* GetOwnerProperty() const noexcept;
    void SetOwnerProperty(std::unique_ptr<TFileOwnerProperty> property);
    TFileAttributesProperty* GetAttributesProperty() const noexcept;
    // Splits the name again when the property is not null.
    void SetAttributesProperty(std::unique_ptr<TFileAttributesProperty> property);
    TFileModificationDateTimeProperty* GetModificationTimeProperty() const noexcept;
    void SetModificationTimeProperty(std::unique_ptr<TFileModificationDateTimeProperty> property);
    TFileCreationDateTimeProperty* GetCreationTimeProperty() const noexcept;
    void SetCreationTimeProperty(std::unique_ptr<TFileCreationDateTimeProperty> property);
    TFileLastAccessDateTimeProperty* GetLastAccessTimeProperty() const noexcept;
    void SetLastAccessTimeProperty(std::unique_ptr<TFileLastAccessDateTimeProperty> property);
    TFileChangeDateTimeProperty* GetChangeTimeProperty() const noexcept;
    void SetChangeTimeProperty(std::unique_ptr<TFileChangeDateTimeProperty> property);
    TFileLinkProperty* GetLinkProperty() const noexcept;
    void SetLinkProperty(std::unique_ptr<TFileLinkProperty> property);
    TFileTypeProperty* GetTypeProperty() const noexcept;
    void SetTypeProperty(std::unique_ptr<TFileTypeProperty> property);
    TFileCommentProperty* GetCommentProperty() const noexcept;
    void SetCommentProperty(std::unique_ptr<TFileCommentProperty> property);

    bool IsDirectory() const noexcept;
    bool IsSpecial() const noexcept;
    bool IsLink() const noexcept;
    bool IsLinkToDirectory() const noexcept;
    // False only for "..", the parent entry that listings add.
    bool IsNameValid() const noexcept;

    // The last '.' starts the extension unless it is the first character.
    static void SplitFileName(std::string_view name, std::string& nameNoExt, std::string& extension);

private:
    struct ForCloning
    {
    };
    explicit TFile(ForCloning) noexcept;

    void UpdateNameAndExtension(std::string_view name);
    template <class T> T* Slot(TFilePropertyType type) const noexcept;
    template <class T> T& Required(TFilePropertyType type) const;

    // The slot's room in the file's block when a property of that size fits there, else null.
    void* InlineStorage(int type, size_t size, size_t alignment) noexcept;
    // Frees the slot's property; the room where the new one goes. Raises for a type that is not fixed.
    void* VacateSlot(TFilePropertyType type, size_t size, size_t alignment);
    void AdoptProperty(TFilePropertyType type, TFileProperty* property, bool isInline, bool isSlotClass);
    static bool IsSlotClass(int type, const TFileProperty& property) noexcept;

    // The class that each fixed slot's accessors read it as (12 and 13 have none).
    using TSlotClasses =
        std::tuple<TFileNameProperty, TFileSizeProperty, TFileCompressedSizeProperty, TFileOwnerProperty,
                   TFileAttributesProperty, TFileModificationDateTimeProperty, TFileCreationDateTimeProperty,
                   TFileLastAccessDateTimeProperty, TFileChangeDateTimeProperty, TFileLinkProperty, TFileTypeProperty,
                   TFileCommentProperty>;
    static constexpr auto kSlotIndexes = std::make_index_sequence<std::tuple_size_v<TSlotClasses>>{};
    template <class T, size_t... I> static constexpr uint16_t DerivedMask(std::index_sequence<I...>) noexcept
    {
        return uint16_t((0u | ... | (std::is_base_of_v<std::tuple_element_t<I, TSlotClasses>, T> ? 1u << I : 0u)));
    }
    template <class T, size_t... I> static constexpr uint16_t BaseMask(std::index_sequence<I...>) noexcept
    {
        return uint16_t((0u | ... | (std::is_base_of_v<T, std::tuple_element_t<I, TSlotClasses>> ? 1u << I : 0u)));
    }
    // Bit i: a T is of slot i's class.
    template <class T> static constexpr uint16_t kIsSlotClass = DerivedMask<T>(kSlotIndexes);
    // Bit i: slot i's class is a T.
    template <class T> static constexpr uint16_t kReadsSlotClass = BaseMask<T>(kSlotIndexes);
    void DestroySlot(int type) noexcept;
    template <class T> bool CloneInline(const TFileProperty& source, int type);
    bool CloneInline(const TFileProperty& source, int type);

    // Rooms for the properties that every source gives its files; a class of stricter alignment than a
    // room's address goes to the heap.
    template <class... T> static constexpr size_t kRoom = std::max({sizeof(T)...});
    struct TInlineRooms
    {
        alignas(std::max_align_t) std::byte name[sizeof(TFileNameProperty)];
        alignas(std::max_align_t) std::byte size[sizeof(TFileSizeProperty)];
        alignas(std::max_align_t) std::byte attributes[kRoom<TNtfsFileAttributesProperty, TUnixFileAttributesProperty>];
        alignas(std::max_align_t) std::byte times[3][sizeof(TFileModificationDateTimeProperty)];
        alignas(std::max_align_t) std::byte link[sizeof(TFileLinkProperty)];
    };

    std::string m_extension;
    std::string m_nameNoExt;
    // The files of one folder share one text.
    std::shared_ptr<const std::string> m_path;
    // Owned: deleted, or only destroyed where its bit in m_inlineSlots says it lives in m_rooms.
    std::array<TFileProperty*, kFixedFilePropertyCount> m_properties{};
    uint16_t m_inlineSlots = 0;
    // Bit i: slot i holds a property of its class, which the accessors then read without a run-time
    // check of the class (asked for every file a sort or a paint reads).
    uint16_t m_slotClassKnown = 0;
    TInlineRooms m_rooms;
    std::vector<std::unique_ptr<TFileVariantProperty>> m_variantProperties;
    TFilePropertiesTypes m_assignedProperties;
};

class TFiles
{
public:
    explicit TFiles(std::string_view path = {});
    TFiles(const TFiles&) = delete;
    TFiles& operator=(const TFiles&) = delete;
    ~TFiles();

    // The copy owns its entries; Flat is not copied.
    std::unique_ptr<TFiles> Clone() const;
    void CloneTo(TFiles& target) const;

    int GetCount() const noexcept { return static_cast<int>(m_list.size()); }
    // The list frees an added file when it owns its entries (the unique_ptr forms are for such lists);
    // returns the index of the new entry.
    int Add(std::unique_ptr<TFile> file);
    int Add(TFile* file);
    void Insert(std::unique_ptr<TFile> file, int index);
    void Insert(TFile* file, int index);
    TFile* GetItem(int index) const;
    TFile* operator[](int index) const { return GetItem(index); }
    // Replaces the reference; the old file is not freed.
    void SetItem(int index, TFile* file);
    // Frees the file when the list owns its entries, and removes the entry.
    void Delete(int index);
    // Takes the file out of the list without freeing it.
    TFile* Extract(int index);
    void Clear();

    const std::string& GetPath() const noexcept { return m_path; }
    void SetPath(std::string_view path);
    bool GetOwnsObjects() const noexcept { return m_ownsObjects; }
    void SetOwnsObjects(bool owns) noexcept { m_ownsObjects = owns; }
    // The entries came from a flat view (many directories).
    bool GetFlat() const noexcept { return m_flat; }
    void SetFlat(bool flat) noexcept { m_flat = flat; }

    auto begin() const noexcept { return m_list.begin(); }
    auto end() const noexcept { return m_list.end(); }

private:
    void CheckIndex(int index, int limit) const;

    std::vector<TFile*> m_list;
    std::string m_path;
    bool m_ownsObjects = true;
    bool m_flat = false;
};

// Whatever object a tree builder or an operation keeps at a node.
class TFileTreeNodeObject
{
public:
    virtual ~TFileTreeNodeObject() = default;
};

class TFileTreeNode
{
public:
    TFileTreeNode() = default;
    explicit TFileTreeNode(std::unique_ptr<TFile> file) noexcept;
    static std::unique_ptr<TFileTreeNode> CreateWithFile(std::unique_ptr<TFile> file);
    TFileTreeNode(const TFileTreeNode&) = delete;
    TFileTreeNode& operator=(const TFileTreeNode&) = delete;

    // Null at the root of a tree.
    TFile* GetFile() const noexcept { return m_file.get(); }
    int AddSubNode(std::unique_ptr<TFile> file);
    // Indexes outside the list are ignored.
    void RemoveSubNode(int index);
    TFileTreeNode* GetSubNode(int index) const;
    int GetSubNodesCount() const noexcept { return static_cast<int>(m_subNodes.size()); }

    TFileTreeNodeObject* GetData() const noexcept { return m_data.get(); }
    // Frees the previous object, unless it is the one being stored again.
    void SetData(std::unique_ptr<TFileTreeNodeObject> data);

private:
    std::unique_ptr<TFile> m_file;
    std::vector<std::unique_ptr<TFileTreeNode>> m_subNodes;
    std::unique_ptr<TFileTreeNodeObject> m_data;
};

} // namespace filesources
