/*
 * Stores the properties of a file entry in numbered slots, small common ones inside the entry's
 * own block and the rest on the heap, and builds lists and trees of such entries. New properties
 * enter through EmplaceProperty, which vacates a slot and adopts the object, or through
 * SetProperty, which takes a heap object. Two bit masks record which slots live in the block and
 * which hold their expected class; they decide how a property is freed and how it is read. The
 * name without extension and the extension are cached, and have to be split again when the name or
 * attributes change.
 */
#include "filesources/File.h"

#include "platform/rtl/Format.h"
#include "platform/rtl/ThreadOwned.h"

#include <cstdint>
#include <memory>
#include <typeinfo>
#include <utility>

namespace filesources
{

namespace
{

// Either separator counts as an ending, so "C:\docs" becomes "C:\docs\" while "/home/" stays as it
// is. An empty path stays empty.
std::string WithTrailingSeparator(std::string_view path)
{
    std::string result(path);
    if (!result.empty() && result.back() != '\\' && result.back() != '/')
        result += '\\';
    return result;
}

bool IsFixedType(int type) noexcept
{
    // The bound is a literal and guards indexing into m_properties, so it has to change together
    // with kFixedFilePropertyCount.
    return type >= 0 && type <= 12;
}

bool IsVariantType(int type) noexcept
{
    // These numbers map to m_variantProperties by subtracting fpVariant, so 130 is variant index
    // 2.
    return type >= fpVariant && type <= 255;
}

using TSharedPath = std::shared_ptr<const std::string>;

// The path text of the calling thread's last file.
TSharedPath& LastPathOfThread()
{
    // The local tag type gives this use its own per-thread slot, apart from other thread-owned
    // values of the same type.
    struct TLastPathTag;
    return rtl::ThreadOwned<TSharedPath, TLastPathTag>();
}

} // namespace

// TFile

TFile::TFile(std::string_view path)
{
    EmplaceProperty<TFileNameProperty>(fpName);
    SetPath(path);
}

// Leaves all slots null, even the name. GetName copes with that by returning an empty text.
TFile::TFile(ForCloning) noexcept {}

TFile::~TFile()
{
    // m_properties holds raw pointers, so they have to be freed here. The variant properties free
    // themselves through their unique_ptrs.
    for (int i = 0; i < kFixedFilePropertyCount; ++i)
        DestroySlot(i);
}

std::unique_ptr<TFile> TFile::CreateForCloning()
{
    return std::unique_ptr<TFile>(new TFile(ForCloning{}));
}

std::unique_ptr<TFile> TFile::Clone() const
{
    auto copy = CreateForCloning();
    CloneTo(*copy);
    return copy;
}

void TFile::CloneTo(TFile& target) const
{
    // The split name is copied as it stands, because the slots below are filled without
    // AdoptProperty and nothing would split it again. The target has to be another file than this
    // one, since its slots are freed and its variants cleared along the way.
    target.m_extension = m_extension;
    target.m_nameNoExt = m_nameNoExt;
    target.m_path = m_path;
    target.m_assignedProperties = m_assignedProperties;
    for (int i = 0; i < kFixedFilePropertyCount; ++i)
    {
        // CloneInline returns false without touching the target when the class or slot has no room
        // in the block; the heap copy below then takes over.
        if (!m_properties[i] || target.CloneInline(*m_properties[i], i))
            continue;
        // The copy is made before the target's slot is freed, so an exception from Clone leaves
        // the old property in place.
        std::unique_ptr<TFileProperty> copy = m_properties[i]->Clone();
        target.DestroySlot(i);
        if (copy && IsSlotClass(i, *copy))
            target.m_slotClassKnown |= uint16_t(1u << i);
        target.m_properties[i] = copy.release();
    }
    // Clearing first makes the resize produce null entries only. Unlike the fixed slots, old
    // variants of the target therefore do not survive, and the array gets the length of the
    // source.
    target.m_variantProperties.clear();
    target.m_variantProperties.resize(m_variantProperties.size());
    for (size_t i = 0; i < m_variantProperties.size(); ++i)
        if (m_variantProperties[i])
            target.m_variantProperties[i].reset(
                static_cast<TFileVariantProperty*>(m_variantProperties[i]->Clone().release()));
}

// Null tells the caller to use the heap. The cases here and those in the non-template CloneInline
// belong together: a slot without a room here can never be cloned in place.
void* TFile::InlineStorage(int type, size_t size, size_t alignment) noexcept
{
    std::byte* room = nullptr;
    size_t capacity = 0;
    switch (type)
    {
    case fpName:
        room = m_rooms.name;
        capacity = sizeof(m_rooms.name);
        break;
    case fpSize:
        room = m_rooms.size;
        capacity = sizeof(m_rooms.size);
        break;
    case fpAttributes:
        room = m_rooms.attributes;
        capacity = sizeof(m_rooms.attributes);
        break;
    case fpModificationTime:
    case fpCreationTime:
    case fpLastAccessTime:
        // Relies on the three time types being numbered one after another: the creation time gets
        // times[1] and the last access time times[2].
        room = m_rooms.times[type - fpModificationTime];
        capacity = sizeof(m_rooms.times[0]);
        break;
    case fpLink:
        room = m_rooms.link;
        capacity = sizeof(m_rooms.link);
        break;
    default:
        return nullptr;
    }
    return size <= capacity && reinterpret_cast<uintptr_t>(room) % alignment == 0 ? room : nullptr;
}

void* TFile::VacateSlot(TFilePropertyType type, size_t size, size_t alignment)
{
    // Without this check a variant number such as 130 would index past the end of m_properties.
    if (!IsFixedType(type))
        throw EInvalidFileProperty(rtl::Format("No fixed file property has the number %d", {int(type)}));
    // The old property has to be destroyed before the room is handed out, since the new one may be
    // constructed at the same address.
    DestroySlot(type);
    return InlineStorage(type, size, alignment);
}

// The slot has to be empty, as VacateSlot leaves it: the pointer is overwritten without freeing,
// and the mask bits are only set here, not cleared.
void TFile::AdoptProperty(TFilePropertyType type, TFileProperty* property, bool isInline, bool isSlotClass)
{
    m_properties[type] = property;
    if (isInline)
        m_inlineSlots |= uint16_t(1u << type);
    if (isSlotClass)
        m_slotClassKnown |= uint16_t(1u << type);
    m_assignedProperties.Include(type);
    // Attributes matter to the split too: once they mark "photos.old" as a directory, the whole
    // text is the name and the extension is empty.
    if (type == fpName || type == fpAttributes)
        UpdateNameAndExtension(GetName());
}

void TFile::DestroySlot(int type) noexcept
{
    TFileProperty* property = m_properties[type];
    if (!property)
        return;
    // The pointer and both mask bits go together, so a later property in this slot does not
    // inherit the storage or class of the old one.
    m_properties[type] = nullptr;
    const uint16_t bit = uint16_t(1u << type);
    m_slotClassKnown &= uint16_t(~bit);
    if (m_inlineSlots & bit)
    {
        m_inlineSlots &= uint16_t(~bit);
        // The object sits in m_rooms and was made by placement new, so only its destructor may
        // run; delete would hand the heap an address it never gave out.
        property->~TFileProperty();
    }
    else
    {
        delete property;
    }
}

template <class T> bool TFile::CloneInline(const TFileProperty& source, int type)
{
    // Only the exact class: a descendant would be cut down to it.
    if (typeid(source) != typeid(T))
        return false;
    void* room = InlineStorage(type, sizeof(T), alignof(T));
    if (!room)
        return false;
    // The slot is freed only after the class and room checks have passed, so a false result leaves
    // it intact for the caller.
    DestroySlot(type);
    m_properties[type] = new (room) T(static_cast<const T&>(source));
    m_inlineSlots |= uint16_t(1u << type);
    // The class is known exactly here, so the mask is a compile-time constant. For
    // TFileSizeProperty in slot 1, bit 1 is set and the slot is marked as known.
    constexpr uint16_t slotClasses = kIsSlotClass<T>;
    if ((slotClasses >> type) & 1)
        m_slotClassKnown |= uint16_t(1u << type);
    return true;
}

namespace
{

template <class T> bool IsA(const TFileProperty& property) noexcept
{
    return dynamic_cast<const T*>(&property) != nullptr;
}

} // namespace

// The run-time counterpart of kIsSlotClass, for properties whose class is known only as
// TFileProperty. Descendants of the slot's class count as well, since reading them through that
// class is valid.
bool TFile::IsSlotClass(int type, const TFileProperty& property) noexcept
{
    // The masks number slots by their position in TSlotClasses, so the tuple has to end exactly at
    // fpComment; a class added to one side only stops the build.
    static_assert(std::tuple_size_v<TSlotClasses> == fpComment + 1);
    switch (type)
    {
    case fpName:
        return IsA<TFileNameProperty>(property);
    case fpSize:
        return IsA<TFileSizeProperty>(property);
    case fpCompressedSize:
        return IsA<TFileCompressedSizeProperty>(property);
    case fpOwner:
        return IsA<TFileOwnerProperty>(property);
    case fpAttributes:
        return IsA<TFileAttributesProperty>(property);
    case fpModificationTime:
        return IsA<TFileModificationDateTimeProperty>(property);
    case fpCreationTime:
        return IsA<TFileCreationDateTimeProperty>(property);
    case fpLastAccessTime:
        return IsA<TFileLastAccessDateTimeProperty>(property);
    case fpChangeTime:
        return IsA<TFileChangeDateTimeProperty>(property);
    case fpLink:
        return IsA<TFileLinkProperty>(property);
    case fpType:
        return IsA<TFileTypeProperty>(property);
    case fpComment:
        return IsA<TFileCommentProperty>(property);
    // A slot without a class of its own is never marked as known, so reads of it go through
    // dynamic_cast.
    default:
        return false;
    }
}

bool TFile::CloneInline(const TFileProperty& source, int type)
{
    switch (type)
    {
    case fpName:
        return CloneInline<TFileNameProperty>(source, type);
    case fpSize:
        return CloneInline<TFileSizeProperty>(source, type);
    case fpAttributes:
        // The room holds either of two classes, so each is tried in turn. An attributes property
        // of another class fails both and is cloned on the heap.
        return CloneInline<TNtfsFileAttributesProperty>(source, type) ||
               CloneInline<TUnixFileAttributesProperty>(source, type);
    case fpModificationTime:
        return CloneInline<TFileModificationDateTimeProperty>(source, type);
    case fpCreationTime:
        return CloneInline<TFileCreationDateTimeProperty>(source, type);
    case fpLastAccessTime:
        return CloneInline<TFileLastAccessDateTimeProperty>(source, type);
    case fpLink:
        return CloneInline<TFileLinkProperty>(source, type);
    default:
        return false;
    }
}

const std::string& TFile::GetName() const noexcept
{
    // Returned by reference when no name property exists, for instance before CloneTo has filled
    // the file. Otherwise the reference points into the property and lasts no longer than it.
    static const std::string s_empty;
    const TFileNameProperty* name = GetNameProperty();
    return name ? name->GetValue() : s_empty;
}

void TFile::SetName(std::string_view name)
{
    if (!m_properties[fpName])
    {
        // EmplaceProperty ends in AdoptProperty, which splits the name, so this branch needs no
        // further update.
        EmplaceProperty<TFileNameProperty>(fpName, name);
        return;
    }
    GetNameProperty()->SetValue(name);
    UpdateNameAndExtension(name);
}

const std::string& TFile::GetPath() const noexcept
{
    static const std::string s_empty;
    // A null pointer stands for the empty path, so files without a path need no text of their own.
    return m_path ? *m_path : s_empty;
}

void TFile::SetPath(std::string_view path)
{
    if (path.empty())
    {
        m_path.reset();
        return;
    }
    const bool addSeparator = path.back() != '\\' && path.back() != '/';
    // Compares without building the text with its separator: "C:\docs" has 7 characters and
    // matches the stored "C:\docs\" of 8, because the start is equal and the last character is the
    // added '\'.
    const auto same = [&](const std::shared_ptr<const std::string>& text)
    {
        return text && text->size() == path.size() + (addSeparator ? 1 : 0) && text->starts_with(path) &&
               (!addSeparator || text->back() == '\\');
    };
    if (same(m_path))
        return;
    // A listing makes its files one after another in one thread: they share the folder's text.
    TSharedPath& last = LastPathOfThread();
    // A new text is allocated only when the folder changes, so 10,000 files made in a row for one
    // folder hold a single string. The text is const, so a later SetPath on one file replaces its
    // pointer and does not affect the others.
    if (!same(last))
        last = std::make_shared<const std::string>(WithTrailingSeparator(path));
    m_path = last;
}

std::string TFile::GetFullPath() const
{
    // A path that is not empty already ends in a separator, so plain joining is enough; without a
    // path the result is the bare name.
    return GetPath() + GetName();
}

void TFile::SetFullPath(std::string_view fullPath)
{
    // An empty text changes nothing; the file keeps its path and name.
    if (fullPath.empty())
        return;
    if (fullPath.back() == '\\')
    {
        SetPath(fullPath);
        SetName({});
        return;
    }
    // In "C:\docs\a.txt" the last separator is at index 7, so the path is the first 8 characters,
    // "C:\docs\", and the name is "a.txt".
    const size_t separator = fullPath.find_last_of("\\/:");
    if (separator == std::string_view::npos)
    {
        SetPath({});
        SetName(fullPath);
        return;
    }
    SetPath(fullPath.substr(0, separator + 1));
    SetName(fullPath.substr(separator + 1));
}

TFileProperty* TFile::GetProperty(TFilePropertyType type) const noexcept
{
    // The slot may be null, so callers have to check the result for a valid type too.
    if (IsFixedType(type))
        return m_properties[type];
    if (IsVariantType(type) && static_cast<size_t>(type - fpVariant) < m_variantProperties.size())
        return m_variantProperties[type - fpVariant].get();
    return nullptr;
}

// This does not split the name again. SetNameProperty and SetAttributesProperty do that after the
// call, so name or attributes stored here directly leave the cached parts as they were.
void TFile::SetProperty(TFilePropertyType type, std::unique_ptr<TFileProperty> property)
{
    // Remembered now, because the pointer has been released by the time the assigned set is
    // updated.
    const bool assigned = property != nullptr;
    if (IsFixedType(type))
    {
        // Also clears the inline bit, which is needed because the new property is a heap object
        // and has to be freed with delete later.
        DestroySlot(type);
        if (property && IsSlotClass(type, *property))
            m_slotClassKnown |= uint16_t(1u << type);
        m_properties[type] = property.release();
    }
    else if (IsVariantType(type))
    {
        // The class is checked before anything changes, so a wrong property raises the error with
        // the file untouched and the argument still freed by its unique_ptr.
        auto* variant = dynamic_cast<TFileVariantProperty*>(property.get());
        if (property && !variant)
            throw EInvalidFileProperty(rtl::Format("Property %d takes a variant property, not \"%s\"",
                                                   {int(type), property->GetDescription()}));
        const size_t index = type - fpVariant;
        // Grows with three spare entries: storing type 130 (index 2) in an empty array gives a
        // length of 6, so the next few types need no new resize.
        if (index >= m_variantProperties.size())
            m_variantProperties.resize(index + 4);
        // Ownership is given up only after the resize, which may throw; until then the unique_ptr
        // would free the property.
        property.release();
        m_variantProperties[index].reset(variant);
    }
    else
    {
        throw EInvalidFileProperty(rtl::Format("No file property has the number %d", {int(type)}));
    }
    if (assigned)
        m_assignedProperties.Include(type);
    else
        m_assignedProperties.Exclude(type);
}

std::unique_ptr<TFileProperty> TFile::ReleaseProperty(TFilePropertyType type)
{
    std::unique_ptr<TFileProperty> property;
    if (IsFixedType(type))
    {
        if (m_properties[type] && (m_inlineSlots & (1u << type)))
        {
            // A property in the block cannot be owned by a unique_ptr, since its memory belongs to
            // the file, so the caller gets a heap copy and the original is destroyed.
            property = m_properties[type]->Clone();
            DestroySlot(type);
        }
        else
        {
            // A heap property is handed over as it is. DestroySlot does not run on this path, so
            // the class bit has to be cleared separately.
            property.reset(std::exchange(m_properties[type], nullptr));
            m_slotClassKnown &= uint16_t(~(1u << type));
        }
    }
    else if (IsVariantType(type) && static_cast<size_t>(type - fpVariant) < m_variantProperties.size())
        property = std::move(m_variantProperties[type - fpVariant]);
    else
        return nullptr;
    m_assignedProperties.Exclude(type);
    return property;
}

void TFile::ClearProperties()
{
    ClearVariantProperties();
    // Starts at 1 to keep slot 0, the name.
    for (int i = 1; i < kFixedFilePropertyCount; ++i)
    {
        DestroySlot(i);
        m_assignedProperties.Exclude(static_cast<TFilePropertyType>(i));
    }
}

void TFile::ClearVariantProperties()
{
    for (auto& property : m_variantProperties)
        property.reset();
    // Runs over the whole variant range, whatever the array's length. The counter is an int so
    // that it can pass 255 and end the loop.
    for (int i = fpVariant; i <= 255; ++i)
        m_assignedProperties.Exclude(static_cast<TFilePropertyType>(i));
}

TFilePropertiesTypes TFile::GetChangedProperties(const TFile& other) const
{
    if (GetPath() != other.GetPath())
        return {fpName};
    TFilePropertiesTypes changed;
    for (int i = 0; i < kFixedFilePropertyCount; ++i)
    {
        const TFileProperty* mine = m_properties[i];
        const TFileProperty* theirs = other.m_properties[i];
        // Two empty slots are equal, one empty slot is a difference, and two filled ones are
        // compared by Equals.
        if (mine ? !(theirs && mine->Equals(*theirs)) : theirs != nullptr)
            changed.Include(static_cast<TFilePropertyType>(i));
    }
    // Checked first so that the loop below can use one index for both arrays.
    if (m_variantProperties.size() != other.m_variantProperties.size())
    {
        changed.Include(fpVariant);
        return changed;
    }
    for (size_t i = 0; i < m_variantProperties.size(); ++i)
    {
        const TFileProperty* mine = m_variantProperties[i].get();
        const TFileProperty* theirs = other.m_variantProperties[i].get();
        if (mine ? !(theirs && mine->Equals(*theirs)) : theirs != nullptr)
        {
            changed.Include(fpVariant);
            // A single value stands for all variants, so the first difference settles the answer.
            break;
        }
    }
    return changed;
}

// Both masks have to agree on the slot's bit before the unchecked cast is used. An empty slot has
// its bit clear and reaches dynamic_cast, which turns null into null. Code that changes
// m_properties therefore has to keep m_slotClassKnown in step, or the static_cast would read an
// object as the wrong class.
template <class T> T* TFile::Slot(TFilePropertyType type) const noexcept
{
    // A slot known to hold its own class is read as that class or a base of it without asking the
    // run-time types; one that holds some other class counts as empty rather than being misread.
    if ((m_slotClassKnown & kReadsSlotClass<T> & (1u << type)) != 0)
        return static_cast<T*>(m_properties[type]);
    return dynamic_cast<T*>(m_properties[type]);
}

// Raises the same error for an empty slot and for one whose property is not a T, so the value
// accessors never go through a null pointer.
template <class T> T& TFile::Required(TFilePropertyType type) const
{
    T* property = Slot<T>(type);
    if (!property)
        throw EInvalidFileProperty(rtl::Format("The file \"%s\" has no property %d", {GetName(), int(type)}));
    return *property;
}

int64_t TFile::GetSize() const
{
    return Required<TFileSizeProperty>(fpSize).GetValue();
}

void TFile::SetSize(int64_t size)
{
    Required<TFileSizeProperty>(fpSize).SetValue(size);
}

int64_t TFile::GetCompressedSize() const
{
    return Required<TFileCompressedSizeProperty>(fpCompressedSize).GetValue();
}

uint32_t TFile::GetAttributes() const
{
    return Required<TFileAttributesProperty>(fpAttributes).GetAttributes();
}

void TFile::SetAttributes(uint32_t attributes)
{
    Required<TFileAttributesProperty>(fpAttributes).SetAttributes(attributes);
    UpdateNameAndExtension(GetName());
}

rtl::TDateTime TFile::GetModificationTime() const
{
    // Asks for TFileDateTimeProperty, not the slot's own class, so any property derived from it
    // answers here, while GetModificationTimeProperty returns null for one that is not a
    // TFileModificationDateTimeProperty. The other time accessors work the same way.
    return Required<TFileDateTimeProperty>(fpModificationTime).GetValue();
}

void TFile::SetModificationTime(rtl::TDateTime value)
{
    Required<TFileDateTimeProperty>(fpModificationTime).SetValue(value);
}

rtl::TDateTime TFile::GetCreationTime() const
{
    return Required<TFileDateTimeProperty>(fpCreationTime).GetValue();
}

void TFile::SetCreationTime(rtl::TDateTime value)
{
    Required<TFileDateTimeProperty>(fpCreationTime).SetValue(value);
}

rtl::TDateTime TFile::GetLastAccessTime() const
{
    return Required<TFileDateTimeProperty>(fpLastAccessTime).GetValue();
}

void TFile::SetLastAccessTime(rtl::TDateTime value)
{
    Required<TFileDateTimeProperty>(fpLastAccessTime).SetValue(value);
}

rtl::TDateTime TFile::GetChangeTime() const
{
    return Required<TFileDateTimeProperty>(fpChangeTime).GetValue();
}

void TFile::SetChangeTime(rtl::TDateTime value)
{
    Required<TFileDateTimeProperty>(fpChangeTime).SetValue(value);
}

// Generates the getter and setter pairs that need nothing beyond Slot and SetProperty. The name
// and the attributes are written out below because their setters also split the name.
#define RAVLEN_FILE_PROPERTY_ACCESSORS(Kind, Class, Type)                                                              \
    Class* TFile::Get##Kind##Property() const noexcept                                                                 \
    {                                                                                                                  \
        return Slot<Class>(Type);                                                                                      \
    }                                                                                                                  \
    void TFile::Set##Kind##Property(std::unique_ptr<Class> property)                                                   \
    {                                                                                                                  \
        SetProperty(Type, std::move(property));                                                                        \
    }

RAVLEN_FILE_PROPERTY_ACCESSORS(Size, TFileSizeProperty, fpSize)
RAVLEN_FILE_PROPERTY_ACCESSORS(CompressedSize, TFileCompressedSizeProperty, fpCompressedSize)
RAVLEN_FILE_PROPERTY_ACCESSORS(Owner, TFileOwnerProperty, fpOwner)
RAVLEN_FILE_PROPERTY_ACCESSORS(ModificationTime, TFileModificationDateTimeProperty, fpModificationTime)
RAVLEN_FILE_PROPERTY_ACCESSORS(CreationTime, TFileCreationDateTimeProperty, fpCreationTime)
RAVLEN_FILE_PROPERTY_ACCESSORS(LastAccessTime, TFileLastAccessDateTimeProperty, fpLastAccessTime)
RAVLEN_FILE_PROPERTY_ACCESSORS(ChangeTime, TFileChangeDateTimeProperty, fpChangeTime)
RAVLEN_FILE_PROPERTY_ACCESSORS(Link, TFileLinkProperty, fpLink)
RAVLEN_FILE_PROPERTY_ACCESSORS(Type, TFileTypeProperty, fpType)
RAVLEN_FILE_PROPERTY_ACCESSORS(Comment, TFileCommentProperty, fpComment)

#undef RAVLEN_FILE_PROPERTY_ACCESSORS

TFileNameProperty* TFile::GetNameProperty() const noexcept
{
    return Slot<TFileNameProperty>(fpName);
}

void TFile::SetNameProperty(std::unique_ptr<TFileNameProperty> property)
{
    SetProperty(fpName, std::move(property));
    // With a null property GetName returns an empty text, so the cached parts are emptied too.
    UpdateNameAndExtension(GetName());
}

TFileAttributesProperty* TFile::GetAttributesProperty() const noexcept
{
    return Slot<TFileAttributesProperty>(fpAttributes);
}

void TFile::SetAttributesProperty(std::unique_ptr<TFileAttributesProperty> property)
{
    const bool assigned = property != nullptr;
    SetProperty(fpAttributes, std::move(property));
    if (assigned)
        UpdateNameAndExtension(GetName());
}

bool TFile::IsDirectory() const noexcept
{
    const TFileAttributesProperty* attributes = GetAttributesProperty();
    // A file without attributes counts as no directory; the neighbouring queries treat a missing
    // property the same way.
    return attributes && attributes->IsDirectory();
}

bool TFile::IsSpecial() const noexcept
{
    const TFileAttributesProperty* attributes = GetAttributesProperty();
    return attributes && attributes->IsSpecial();
}

bool TFile::IsLink() const noexcept
{
    const TFileAttributesProperty* attributes = GetAttributesProperty();
    return attributes && attributes->IsLink();
}

bool TFile::IsLinkToDirectory() const noexcept
{
    // Answered from the link property alone, independently of IsLink, which reads the attributes.
    const TFileLinkProperty* link = GetLinkProperty();
    return link && link->IsLinkToDirectory();
}

bool TFile::IsNameValid() const noexcept
{
    // A view: a literal compares by a call to memcmp before it looks at the length.
    return GetName() != std::string_view("..");
}

// "archive.tar.gz" gives "archive.tar" and "gz", ".profile" is all name, and "a." gives "a" with
// an empty extension. The name must not be a view into either output, because nameNoExt is written
// before the extension is read.
void TFile::SplitFileName(std::string_view name, std::string& nameNoExt, std::string& extension)
{
    const size_t dot = name.rfind('.');
    if (dot == std::string_view::npos || dot == 0)
    {
        nameNoExt = name;
        extension.clear();
        return;
    }
    nameNoExt = name.substr(0, dot);
    extension = name.substr(dot + 1);
}

// Reads the attributes and link as they are now, so callers have to store the new property before
// calling it.
void TFile::UpdateNameAndExtension(std::string_view name)
{
    if (name.empty() || IsDirectory() || IsLinkToDirectory() || IsSpecial())
    {
        m_nameNoExt = name;
        m_extension.clear();
        return;
    }
    SplitFileName(name, m_nameNoExt, m_extension);
}

// TFiles

TFiles::TFiles(std::string_view path)
{
    SetPath(path);
}

TFiles::~TFiles()
{
    Clear();
}

std::unique_ptr<TFiles> TFiles::Clone() const
{
    auto copy = std::make_unique<TFiles>(m_path);
    CloneTo(*copy);
    return copy;
}

void TFiles::CloneTo(TFiles& target) const
{
    // Appends to whatever the target already holds. Entries must not be null, since each one is
    // cloned through its pointer.
    for (const TFile* file : m_list)
        target.Add(file->Clone());
}

int TFiles::Add(std::unique_ptr<TFile> file)
{
    return Add(file.release());
}

int TFiles::Add(TFile* file)
{
    m_list.push_back(file);
    return GetCount() - 1;
}

void TFiles::Insert(std::unique_ptr<TFile> file, int index)
{
    // Checked while the unique_ptr still owns the file, so a bad index does not leak it. The limit
    // is one above the count because inserting at the end is allowed: a list of three takes 0 to
    // 3.
    CheckIndex(index, GetCount() + 1);
    Insert(file.release(), index);
}

void TFiles::Insert(TFile* file, int index)
{
    CheckIndex(index, GetCount() + 1);
    m_list.insert(m_list.begin() + index, file);
}

TFile* TFiles::GetItem(int index) const
{
    CheckIndex(index, GetCount());
    return m_list[index];
}

void TFiles::SetItem(int index, TFile* file)
{
    CheckIndex(index, GetCount());
    m_list[index] = file;
}

void TFiles::Delete(int index)
{
    // Extract raises for a bad index before anything is freed, and takes the pointer out of the
    // list before the file is deleted.
    TFile* file = Extract(index);
    if (m_ownsObjects)
        delete file;
}

TFile* TFiles::Extract(int index)
{
    CheckIndex(index, GetCount());
    TFile* file = m_list[index];
    m_list.erase(m_list.begin() + index);
    return file;
}

void TFiles::Clear()
{
    // The flag is read at this moment, so a change through SetOwnsObjects applies to entries added
    // earlier as well, also when the destructor calls this.
    if (m_ownsObjects)
        for (TFile* file : m_list)
            delete file;
    m_list.clear();
}

void TFiles::SetPath(std::string_view path)
{
    m_path = WithTrailingSeparator(path);
}

void TFiles::CheckIndex(int index, int limit) const
{
    // Negative indexes are refused here, before the vector would convert them to huge unsigned
    // ones.
    if (index < 0 || index >= limit)
        throw rtl::EListError(rtl::Format("List index (%d) out of bounds", {index}));
}

// TFileTreeNode

TFileTreeNode::TFileTreeNode(std::unique_ptr<TFile> file) noexcept
    : m_file(std::move(file))
{
}

std::unique_ptr<TFileTreeNode> TFileTreeNode::CreateWithFile(std::unique_ptr<TFile> file)
{
    return std::make_unique<TFileTreeNode>(std::move(file));
}

int TFileTreeNode::AddSubNode(std::unique_ptr<TFile> file)
{
    // Nodes are held by pointer, so a node got from GetSubNode stays where it is when the vector
    // grows.
    m_subNodes.push_back(CreateWithFile(std::move(file)));
    return GetSubNodesCount() - 1;
}

void TFileTreeNode::RemoveSubNode(int index)
{
    // Erasing frees the node with everything below it and moves later siblings down by one, so
    // indexes kept from AddSubNode may no longer fit.
    if (index >= 0 && index < GetSubNodesCount())
        m_subNodes.erase(m_subNodes.begin() + index);
}

TFileTreeNode* TFileTreeNode::GetSubNode(int index) const
{
    // Unlike RemoveSubNode, a bad index raises an error here.
    if (index < 0 || index >= GetSubNodesCount())
        throw rtl::EListError(rtl::Format("List index (%d) out of bounds", {index}));
    return m_subNodes[index].get();
}

void TFileTreeNode::SetData(std::unique_ptr<TFileTreeNodeObject> data)
{
    // Assigning would free the old object, which is the very one being stored, and leave m_data
    // pointing at freed memory.
    if (data && data.get() == m_data.get())
    {
        // The node owns it already: keep the one ownership.
        (void)data.release();
        return;
    }
    // Null is accepted and just frees the previous object.
    m_data = std::move(data);
}

} // namespace filesources
