// The typed properties of a file: one object a property kind, identified by the property-type
// numbers that the whole program shares, and the routines that turn attribute words into text and
// back (Windows attribute letters, the Unix mode string and the octal mode).
#pragma once

#include "filesources/EnumSet.h"
#include "platform/rtl/DateTime.h"
#include "platform/rtl/Exceptions.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <variant>

namespace filesources
{

class IPropertyTextFormatter;

// 0..13 are the fixed properties (12 and 13 have no class); 128..255 the variant fields, 128 + i
// for field i.
enum TFilePropertyType : uint8_t
{
    fpName = 0,
    fpSize = 1,
    fpCompressedSize = 2,
    fpOwner = 3,
    fpAttributes = 4,
    fpModificationTime = 5,
    fpCreationTime = 6,
    fpLastAccessTime = 7,
    fpChangeTime = 8,
    fpLink = 9,
    fpType = 10,
    fpComment = 11,
    fpVariant = 128,
};

constexpr int kFixedFilePropertyCount = 14;
constexpr int kMaxVariantProperties = 128;

constexpr TFilePropertyType VariantPropertyType(int index) noexcept
{
    return static_cast<TFilePropertyType>(fpVariant + index);
}

using TFilePropertiesTypes = TEnumSet<TFilePropertyType, 256>;

// The base of the file model's errors, named as the run-time layer's exception macro wants it.
using Exception = rtl::Exception;

// A property type number without a slot, or a value read from a property the file doesn't have.
RTL_DECLARE_EXCEPTION(EInvalidFileProperty, Exception);

class TFileProperty
{
public:
    TFileProperty() = default;
    virtual ~TFileProperty() = default;

    // A new object of the same class with the same value. Raises "Cannot create abstract class" for a
    // class that does not say how it is copied.
    virtual std::unique_ptr<TFileProperty> Clone() const;
    // Copies the value into a property of the same class.
    virtual void CloneTo(TFileProperty& target) const;
    virtual std::string GetDescription() const = 0;
    virtual TFilePropertyType GetID() const = 0;
    // The text of the default formatter.
    std::string AsString() const;
    virtual std::string Format(IPropertyTextFormatter& formatter) const = 0;
    // False whenever `other` is not of the tested class or a descendant of it.
    virtual bool Equals(const TFileProperty& other) const = 0;

protected:
    TFileProperty(const TFileProperty&) = default;
    TFileProperty& operator=(const TFileProperty&) = default;
};

class TFileNameProperty : public TFileProperty
{
public:
    TFileNameProperty() = default;
    explicit TFileNameProperty(std::string_view name);
    static std::unique_ptr<TFileNameProperty> CreateWithName(std::string_view name);

    std::unique_ptr<TFileProperty> Clone() const override;
    void CloneTo(TFileProperty& target) const override;
    std::string GetDescription() const override;
    TFilePropertyType GetID() const override { return fpName; }
    std::string Format(IPropertyTextFormatter& formatter) const override;
    bool Equals(const TFileProperty& other) const override;

    const std::string& GetValue() const noexcept { return m_value; }
    // A name with a directory separator is kept as given; the debug log notes it.
    void SetValue(std::string_view name);

private:
    std::string m_value;
};

class TFileSizeProperty : public TFileProperty
{
public:
    TFileSizeProperty() = default;
    explicit TFileSizeProperty(int64_t size);
    static std::unique_ptr<TFileSizeProperty> CreateWithSize(int64_t size);

    std::unique_ptr<TFileProperty> Clone() const override;
    void CloneTo(TFileProperty& target) const override;
    std::string GetDescription() const override;
    TFilePropertyType GetID() const override { return fpSize; }
    std::string Format(IPropertyTextFormatter& formatter) const override;
    bool Equals(const TFileProperty& other) const override;

    int64_t GetValue() const noexcept { return m_value; }
    void SetValue(int64_t size) noexcept { m_value = size; }
    bool IsValid() const noexcept { return m_isValid; }
    void SetIsValid(bool valid) noexcept { m_isValid = valid; }

private:
    int64_t m_value = 0;
    bool m_isValid = true;
};

// A packed size inside an archive.
class TFileCompressedSizeProperty : public TFileSizeProperty
{
public:
    using TFileSizeProperty::TFileSizeProperty;
    static std::unique_ptr<TFileCompressedSizeProperty> CreateWithSize(int64_t size);

    std::unique_ptr<TFileProperty> Clone() const override;
    std::string GetDescription() const override;
    TFilePropertyType GetID() const override { return fpCompressedSize; }
};

// Times are local date-time values.
class TFileDateTimeProperty : public TFileProperty
{
public:
    void CloneTo(TFileProperty& target) const override;
    bool Equals(const TFileProperty& other) const override;

    rtl::TDateTime GetValue() const noexcept { return m_value; }
    // Valid up to the last moment of 9999-12-31; NaN is not valid.
    void SetValue(rtl::TDateTime value) noexcept;
    bool IsValid() const noexcept { return m_isValid; }
    void SetIsValid(bool valid) noexcept { m_isValid = valid; }

    static rtl::TDateTime FileTimeToValue(uint64_t fileTime);

protected:
    // The current local time.
    TFileDateTimeProperty();
    explicit TFileDateTimeProperty(rtl::TDateTime value) noexcept;

private:
    rtl::TDateTime m_value = 0;
    bool m_isValid = false;
};

#define RAVLEN_FILE_DATE_TIME_PROPERTY(Name)                                                                           \
    class Name : public TFileDateTimeProperty                                                                          \
    {                                                                                                                  \
    public:                                                                                                            \
        Name() = default;                                                                                              \
        explicit Name(rtl::TDateTime value) noexcept                                                                   \
            : TFileDateTimeProperty(value)                                                                             \
        {                                                                                                              \
        }                                                                                                              \
        static std::unique_ptr<Name> CreateWithDateTime(rtl::TDateTime value)                                          \
        {                                                                                                              \
            return std::make_unique<Name>(value);                                                                      \
        }                                                                                                              \
        /* The UTC file time in local time. */                                                                         \
        static std::unique_ptr<Name> CreateFromFileTime(uint64_t fileTime)                                             \
        {                                                                                                              \
            return std::make_unique<Name>(FileTimeToValue(fileTime));                                                  \
        }                                                                                                              \
        std::unique_ptr<TFileProperty> Clone() const override;                                                         \
        std::string GetDescription() const override;                                                                   \
        TFilePropertyType GetID() const override;                                                                      \
        std::string Format(IPropertyTextFormatter& formatter) const override;                                          \
    }

RAVLEN_FILE_DATE_TIME_PROPERTY(TFileModificationDateTimeProperty);
RAVLEN_FILE_DATE_TIME_PROPERTY(TFileCreationDateTimeProperty);
RAVLEN_FILE_DATE_TIME_PROPERTY(TFileLastAccessDateTimeProperty);
RAVLEN_FILE_DATE_TIME_PROPERTY(TFileChangeDateTimeProperty);

#undef RAVLEN_FILE_DATE_TIME_PROPERTY

class TNtfsFileAttributesProperty;

class TFileAttributesProperty : public TFileProperty
{
public:
    void CloneTo(TFileProperty& target) const override;
    TFilePropertyType GetID() const override { return fpAttributes; }
    bool Equals(const TFileProperty& other) const override;

    virtual bool IsDirectory() const noexcept;
    virtual bool IsSpecial() const noexcept;
    virtual bool IsSysFile() const noexcept = 0;
    virtual bool IsLink() const noexcept;
    virtual bool IsReadOnly() const noexcept;
    uint32_t GetAttributes() const noexcept { return m_attributes; }
    void SetAttributes(uint32_t attributes) noexcept { m_attributes = attributes; }

    // The attribute kind of the host system.
    static std::unique_ptr<TNtfsFileAttributesProperty> CreateOSAttributes(uint32_t attributes);
    static std::unique_ptr<TNtfsFileAttributesProperty> CreateOSAttributesEmpty();
    static bool IsOSAttributes(const TFileProperty* property) noexcept;

protected:
    explicit TFileAttributesProperty(uint32_t attributes = 0) noexcept
        : m_attributes(attributes)
    {
    }

private:
    uint32_t m_attributes;
};

// Windows attribute bits.
class TNtfsFileAttributesProperty : public TFileAttributesProperty
{
public:
    explicit TNtfsFileAttributesProperty(uint32_t attributes = 0) noexcept
        : TFileAttributesProperty(attributes)
    {
    }
    static std::unique_ptr<TNtfsFileAttributesProperty> CreateWithAttributes(uint32_t attributes);

    std::unique_ptr<TFileProperty> Clone() const override;
    std::string GetDescription() const override;
    std::string Format(IPropertyTextFormatter& formatter) const override;

    bool IsDirectory() const noexcept override;
    bool IsSpecial() const noexcept override;
    bool IsSysFile() const noexcept override;
    bool IsLink() const noexcept override;
    bool IsReadOnly() const noexcept override;
    bool IsHidden() const noexcept;
};

// A Unix mode: the type in bits 12-15, the permissions below.
class TUnixFileAttributesProperty : public TFileAttributesProperty
{
public:
    explicit TUnixFileAttributesProperty(uint32_t mode = 0) noexcept
        : TFileAttributesProperty(mode)
    {
    }
    static std::unique_ptr<TUnixFileAttributesProperty> CreateWithAttributes(uint32_t mode);

    std::unique_ptr<TFileProperty> Clone() const override;
    std::string GetDescription() const override;
    std::string Format(IPropertyTextFormatter& formatter) const override;

    bool IsDirectory() const noexcept override;
    bool IsSpecial() const noexcept override;
    bool IsSysFile() const noexcept override;
    bool IsLink() const noexcept override;
    bool IsReadOnly() const noexcept override;
};

class TFileLinkProperty : public TFileProperty
{
public:
    std::unique_ptr<TFileProperty> Clone() const override;
    void CloneTo(TFileProperty& target) const override;
    std::string GetDescription() const override;
    TFilePropertyType GetID() const override { return fpLink; }
    std::string Format(IPropertyTextFormatter& formatter) const override;
    bool Equals(const TFileProperty& other) const override;

    bool IsLinkToDirectory() const noexcept { return m_isLinkToDirectory; }
    void SetIsLinkToDirectory(bool value) noexcept { m_isLinkToDirectory = value; }
    bool IsValid() const noexcept { return m_isValid; }
    void SetIsValid(bool value) noexcept { m_isValid = value; }
    const std::string& GetLinkTo() const noexcept { return m_linkTo; }
    void SetLinkTo(std::string_view target) { m_linkTo = target; }

private:
    bool m_isLinkToDirectory = false;
    bool m_isValid = true;
    std::string m_linkTo;
};

class TFileOwnerProperty : public TFileProperty
{
public:
    std::unique_ptr<TFileProperty> Clone() const override;
    void CloneTo(TFileProperty& target) const override;
    std::string GetDescription() const override;
    TFilePropertyType GetID() const override { return fpOwner; }
    std::string Format(IPropertyTextFormatter& formatter) const override;
    // The ids only: the names are what some system made of them.
    bool Equals(const TFileProperty& other) const override;

    uint32_t Owner = 0;
    uint32_t Group = 0;
    std::string OwnerStr;
    std::string GroupStr;
};

// The type text and the comment: a plain text each.
class TFileTextProperty : public TFileProperty
{
public:
    void CloneTo(TFileProperty& target) const override;
    std::string GetDescription() const override;
    std::string Format(IPropertyTextFormatter& formatter) const override;

    const std::string& GetValue() const noexcept { return m_value; }
    void SetValue(std::string_view value) { m_value = value; }

protected:
    bool EqualText(const TFileTextProperty* other) const noexcept { return other && other->m_value == m_value; }

private:
    std::string m_value;
};

class TFileTypeProperty : public TFileTextProperty
{
public:
    std::unique_ptr<TFileProperty> Clone() const override;
    TFilePropertyType GetID() const override { return fpType; }
    bool Equals(const TFileProperty& other) const override;
};

// The file's description.
class TFileCommentProperty : public TFileTextProperty
{
public:
    std::unique_ptr<TFileProperty> Clone() const override;
    TFilePropertyType GetID() const override { return fpComment; }
    bool Equals(const TFileProperty& other) const override;
};

// A date, a time of day or both as a local date-time number (days since 1899-12-30, the time as the
// fraction); the kind says which parts a text shows.
struct TVariantDate
{
    enum class Kind : uint8_t
    {
        Date,
        Time,
        DateTime,
    };
    double value = 0;
    Kind kind = Kind::DateTime;
    friend bool operator==(const TVariantDate&, const TVariantDate&) = default;
};

// The value of a content field: nothing yet, a Boolean, an integer, a floating-point number, a text
// or a date.
using TVariant = std::variant<std::monostate, bool, int64_t, double, std::string, TVariantDate>;

// Integers and floating-point numbers compare by value; other kinds only with their own kind.
bool VariantsEqual(const TVariant& a, const TVariant& b);
// Booleans as "True" and "False" (not translated), numbers in the invariant notation, dates in the
// user's short date format and times in the user's time format.
std::string VariantToText(const TVariant& value);
// The number of an integer, a floating-point number or a date (a Boolean is no number here); false for
// any other kind.
bool VariantNumber(const TVariant& value, double& number) noexcept;

// A column of a content or file-system plug-in, named after its field.
class TFileVariantProperty : public TFileProperty
{
public:
    TFileVariantProperty() = default;
    explicit TFileVariantProperty(std::string_view name);
    static std::unique_ptr<TFileVariantProperty> CreateWithName(std::string_view name);

    std::unique_ptr<TFileProperty> Clone() const override;
    void CloneTo(TFileProperty& target) const override;
    std::string GetDescription() const override;
    TFilePropertyType GetID() const override { return fpVariant; }
    // Booleans with the catalogue's words; values do not pass through the formatter.
    std::string Format(IPropertyTextFormatter& formatter) const override;
    bool Equals(const TFileProperty& other) const override;

    const std::string& GetName() const noexcept { return m_name; }
    void SetName(std::string_view name) { m_name = name; }
    const TVariant& GetValue() const noexcept { return m_value; }
    void SetValue(TVariant value) { m_value = std::move(value); }

private:
    std::string m_name;
    TVariant m_value;
};

// Eight letters "drahsctp" ('-' where a bit is clear): l replaces d for a reparse point, e replaces
// c for an encrypted entry.
std::string AttributesToText(uint32_t attributes);
// Ten characters as ls shows them, set-id and sticky bits included.
std::string UnixModeToText(uint32_t mode);
// The permission and special bits in octal, at least four digits.
std::string UnixModeToOctalText(uint32_t mode);
// One of "rhsdatplce", case-sensitive; 0 for anything else.
uint32_t AttributeLetterToBit(std::string_view letter) noexcept;
// The letters a, d, h, l, r, s in any case; other characters are ignored.
uint32_t AttributeLettersToWord(std::string_view text);
// The reverse of UnixModeToText; 0 for a text shorter than ten characters.
uint32_t UnixModeTextToWord(std::string_view text) noexcept;

} // namespace filesources
