/*
 * Implements copying, comparing and formatting for typed file properties, and converts attribute
 * words to and from text. Cloning runs through one template, which builds a default object of the
 * concrete class and lets the virtual CloneTo fill it, so a new field has to be added to CloneTo
 * to survive a copy. Formatting is double dispatch for names, sizes, times and attributes: the
 * property calls the formatter method for its own kind, while texts and variants return their text
 * directly. Comparison starts with a dynamic_cast, so a foreign class compares unequal instead of
 * failing. The Unix text routines share two tables, which keeps writing and parsing in step.
 */
#include "filesources/FileProperty.h"

#include "filesources/DefaultFilePropertyFormatter.h"
#include "filesources/Services.h"
#include "foundation/DateTimeUtils.h"
#include "foundation/StringUtils.h"
#include "platform/rtl/Convert.h"
#include "platform/rtl/FormatSettings.h"

#include <algorithm>
#include <chrono>
#include <cmath>

namespace filesources
{

namespace
{

const TResourceString rssizedescription{"ulng.rssizedescription", "Size"};
const TResourceString rscompressedsizedescription{"ulng.rscompressedsizedescription", "Compressed size"};
const TResourceString rsmodificationdatetimedescription{"ulng.rsmodificationdatetimedescription",
                                                        "Modification date/time"};
// Shared by the creation, last access and change times; only the modification time has a
// description of its own.
const TResourceString rsdatetimedescription{"ulng.rsdatetimedescription", "DateTime"};
// These words are used when a variant property formats a Boolean; VariantToText returns fixed
// English words instead.
const TResourceString rssimplewordtrue{"ulng.rssimplewordtrue", "True"};
const TResourceString rssimplewordfalse{"ulng.rssimplewordfalse", "False"};

// 9999-12-31 23:59:59.999, the last moment a date-time value stands for.
constexpr rtl::TDateTime kMaxDateTime = 2958465.99999999;

// T must be the concrete class and default-constructible. A class that inherits Clone from a
// concrete parent would be copied as that parent, which is why each concrete class here has its
// own Clone calling this.
template <class T> std::unique_ptr<TFileProperty> CloneAs(const T& self)
{
    auto copy = std::make_unique<T>();
    self.CloneTo(*copy);
    return copy;
}

// Goes through the same file-time conversion as FileTimeToValue, so "now" and times read from
// files are on the same local scale.
rtl::TDateTime CurrentLocalDateTime()
{
    using namespace std::chrono;
    const auto sinceUnixEpoch = duration_cast<microseconds>(system_clock::now().time_since_epoch()).count();
    // A file time counts 100-nanosecond ticks, so one microsecond is 10 ticks; kUnixEpochFileTime
    // moves the zero point from the Unix epoch to that of file times.
    const uint64_t fileTime = foundation::kUnixEpochFileTime + static_cast<uint64_t>(sinceUnixEpoch) * 10;
    return foundation::FileTimeToLocalDateTime(fileTime);
}

} // namespace

// TFileProperty

std::unique_ptr<TFileProperty> TFileProperty::Clone() const
{
    // The method is not pure virtual, so a class without its own Clone still compiles and fails
    // only here, when somebody copies it.
    throw rtl::Exception("Cannot create abstract class");
}

// The base holds no value, so there is nothing to copy. A derived class that adds fields without
// overriding this yields clones with default values and no error.
void TFileProperty::CloneTo(TFileProperty&) const {}

std::string TFileProperty::AsString() const
{
    // Format is virtual, so the concrete class picks the formatter method that produces the text.
    return Format(DefaultFilePropertyFormatter());
}

// TFileNameProperty

TFileNameProperty::TFileNameProperty(std::string_view name)
{
    SetValue(name);
}

std::unique_ptr<TFileNameProperty> TFileNameProperty::CreateWithName(std::string_view name)
{
    return std::make_unique<TFileNameProperty>(name);
}

std::unique_ptr<TFileProperty> TFileNameProperty::Clone() const
{
    return CloneAs(*this);
}

void TFileNameProperty::CloneTo(TFileProperty& target) const
{
    // The cast is unchecked: the target must really be a TFileNameProperty. CloneAs guarantees
    // this by creating the target itself; other callers have to ensure it. The same precondition
    // holds for the other CloneTo methods below.
    static_cast<TFileNameProperty&>(target).m_value = m_value;
}

std::string TFileNameProperty::GetDescription() const
{
    return "name";
}

std::string TFileNameProperty::Format(IPropertyTextFormatter& formatter) const
{
    return formatter.NameText(*this);
}

bool TFileNameProperty::Equals(const TFileProperty& other) const
{
    const auto* name = dynamic_cast<const TFileNameProperty*>(&other);
    // Byte-wise comparison, so names differing only in letter case are unequal.
    return name && name->m_value == m_value;
}

void TFileNameProperty::SetValue(std::string_view name)
{
    // A plain scan: find_first_of searches the set once a character, which shows in long listings.
    if (std::any_of(name.begin(), name.end(), [](char c) { return c == '\\' || c == '/'; }) && IsDebugLogEnabled())
        LogDebug("Name cannot have directory separators: \"" + std::string(name) + "\"");
    // The name is stored whether or not a separator was found; the check above affects the log
    // alone.
    m_value = name;
}

// TFileSizeProperty

TFileSizeProperty::TFileSizeProperty(int64_t size)
    : m_value(size)
{
}

std::unique_ptr<TFileSizeProperty> TFileSizeProperty::CreateWithSize(int64_t size)
{
    return std::make_unique<TFileSizeProperty>(size);
}

std::unique_ptr<TFileProperty> TFileSizeProperty::Clone() const
{
    return CloneAs(*this);
}

void TFileSizeProperty::CloneTo(TFileProperty& target) const
{
    auto& size = static_cast<TFileSizeProperty&>(target);
    size.m_value = m_value;
    // The validity flag travels with the number; otherwise the clone of an unknown size would turn
    // into a valid one, as the default is true.
    size.m_isValid = m_isValid;
}

std::string TFileSizeProperty::GetDescription() const
{
    return LoadResString(rssizedescription);
}

std::string TFileSizeProperty::Format(IPropertyTextFormatter& formatter) const
{
    return formatter.SizeText(*this);
}

// TFileCompressedSizeProperty inherits this, and the cast accepts both classes, so a size and a
// compressed size with the same number are equal in either direction. Compare GetID as well where
// the kind matters.
bool TFileSizeProperty::Equals(const TFileProperty& other) const
{
    const auto* size = dynamic_cast<const TFileSizeProperty*>(&other);
    if (!size || size->m_isValid != m_isValid)
        return false;
    // Two invalid sizes are equal whatever numbers they hold, because the number means nothing
    // then.
    return !m_isValid || size->m_value == m_value;
}

std::unique_ptr<TFileCompressedSizeProperty> TFileCompressedSizeProperty::CreateWithSize(int64_t size)
{
    return std::make_unique<TFileCompressedSizeProperty>(size);
}

// Needed although the class adds no fields: the inherited Clone would return a plain
// TFileSizeProperty, with the wrong GetID and description. CloneTo can be inherited, since the
// data is the same.
std::unique_ptr<TFileProperty> TFileCompressedSizeProperty::Clone() const
{
    return CloneAs(*this);
}

std::string TFileCompressedSizeProperty::GetDescription() const
{
    return LoadResString(rscompressedsizedescription);
}

// TFileDateTimeProperty and its kinds

TFileDateTimeProperty::TFileDateTimeProperty()
{
    // Default construction reads the clock. CloneAs does this too for each time it copies, then
    // CloneTo overwrites both the value and the flag.
    SetValue(CurrentLocalDateTime());
}

TFileDateTimeProperty::TFileDateTimeProperty(rtl::TDateTime value) noexcept
{
    SetValue(value);
}

rtl::TDateTime TFileDateTimeProperty::FileTimeToValue(uint64_t fileTime)
{
    return foundation::FileTimeToLocalDateTime(fileTime);
}

// Recomputes the validity on each call, unlike the size's SetValue. A flag set by SetIsValid
// therefore lasts only until the next SetValue, so set the value first and the flag afterwards.
void TFileDateTimeProperty::SetValue(rtl::TDateTime value) noexcept
{
    m_value = value;
    // Only the upper end is checked; a negative number, meaning a date before 1899-12-30, counts
    // as valid. Writing the test as value > kMaxDateTime and negating it would let NaN through as
    // valid.
    m_isValid = value <= kMaxDateTime; // false for NaN as well
}

void TFileDateTimeProperty::CloneTo(TFileProperty& target) const
{
    auto& time = static_cast<TFileDateTimeProperty&>(target);
    time.m_value = m_value;
    // Copied directly rather than through SetValue, which would derive the flag anew and lose one
    // set by hand.
    time.m_isValid = m_isValid;
}

// The kind of time is not compared: a creation time equals a modification time with the same
// value. Valid values must match exactly as floating-point numbers, with no tolerance, and two
// invalid times are equal.
bool TFileDateTimeProperty::Equals(const TFileProperty& other) const
{
    const auto* time = dynamic_cast<const TFileDateTimeProperty*>(&other);
    if (!time || time->m_isValid != m_isValid)
        return false;
    return !m_isValid || time->m_value == m_value;
}

// Defines the four overrides that differ between the time classes only in their constants.
// FormatBody is a whole statement that must return a string. It is one macro argument, so a comma
// in it has to stand inside parentheses.
#define RAVLEN_FILE_DATE_TIME_PROPERTY_BODY(Name, Id, Description, FormatBody)                                         \
    std::unique_ptr<TFileProperty> Name::Clone() const                                                                 \
    {                                                                                                                  \
        return CloneAs(*this);                                                                                         \
    }                                                                                                                  \
    std::string Name::GetDescription() const                                                                           \
    {                                                                                                                  \
        return LoadResString(Description);                                                                             \
    }                                                                                                                  \
    TFilePropertyType Name::GetID() const                                                                              \
    {                                                                                                                  \
        return Id;                                                                                                     \
    }                                                                                                                  \
    std::string Name::Format(IPropertyTextFormatter& formatter) const                                                  \
    {                                                                                                                  \
        FormatBody;                                                                                                    \
    }

// Creation and change times give an empty text when invalid and never reach the formatter.
// Modification and last access times are passed on even when invalid, so a formatter has to check
// IsValid for them.
RAVLEN_FILE_DATE_TIME_PROPERTY_BODY(TFileModificationDateTimeProperty, fpModificationTime,
                                    rsmodificationdatetimedescription, return formatter.ModificationTimeText(*this))
RAVLEN_FILE_DATE_TIME_PROPERTY_BODY(TFileCreationDateTimeProperty, fpCreationTime, rsdatetimedescription,
                                    return IsValid() ? formatter.DateTimeText(*this) : std::string())
RAVLEN_FILE_DATE_TIME_PROPERTY_BODY(TFileLastAccessDateTimeProperty, fpLastAccessTime, rsdatetimedescription,
                                    return formatter.DateTimeText(*this))
RAVLEN_FILE_DATE_TIME_PROPERTY_BODY(TFileChangeDateTimeProperty, fpChangeTime, rsdatetimedescription,
                                    return IsValid() ? formatter.DateTimeText(*this) : std::string())

#undef RAVLEN_FILE_DATE_TIME_PROPERTY_BODY

// TFileAttributesProperty

void TFileAttributesProperty::CloneTo(TFileProperty& target) const
{
    static_cast<TFileAttributesProperty&>(target).m_attributes = m_attributes;
}

// Only the raw word is compared, not the attribute system: a Windows and a Unix property holding
// the same number are equal.
bool TFileAttributesProperty::Equals(const TFileProperty& other) const
{
    const auto* attributes = dynamic_cast<const TFileAttributesProperty*>(&other);
    return attributes && attributes->m_attributes == m_attributes;
}

bool TFileAttributesProperty::IsDirectory() const noexcept
{
    return (m_attributes & 0x10) != 0;
}

bool TFileAttributesProperty::IsSpecial() const noexcept
{
    return false;
}

bool TFileAttributesProperty::IsLink() const noexcept
{
    return (m_attributes & 0x400) != 0;
}

bool TFileAttributesProperty::IsReadOnly() const noexcept
{
    return false;
}

std::unique_ptr<TNtfsFileAttributesProperty> TFileAttributesProperty::CreateOSAttributes(uint32_t attributes)
{
    return std::make_unique<TNtfsFileAttributesProperty>(attributes);
}

std::unique_ptr<TNtfsFileAttributesProperty> TFileAttributesProperty::CreateOSAttributesEmpty()
{
    return CreateOSAttributes(0);
}

// A null pointer gives false, as dynamic_cast maps null to null; so does a Unix attribute
// property.
bool TFileAttributesProperty::IsOSAttributes(const TFileProperty* property) noexcept
{
    return dynamic_cast<const TNtfsFileAttributesProperty*>(property) != nullptr;
}

// TNtfsFileAttributesProperty

std::unique_ptr<TNtfsFileAttributesProperty> TNtfsFileAttributesProperty::CreateWithAttributes(uint32_t attributes)
{
    return std::make_unique<TNtfsFileAttributesProperty>(attributes);
}

std::unique_ptr<TFileProperty> TNtfsFileAttributesProperty::Clone() const
{
    return CloneAs(*this);
}

std::string TNtfsFileAttributesProperty::GetDescription() const
{
    return {};
}

std::string TNtfsFileAttributesProperty::Format(IPropertyTextFormatter& formatter) const
{
    return formatter.WindowsAttributesText(*this);
}

bool TNtfsFileAttributesProperty::IsDirectory() const noexcept
{
    return (GetAttributes() & 0x10) != 0;
}

bool TNtfsFileAttributesProperty::IsSpecial() const noexcept
{
    return (GetAttributes() & (0x40 | 0x8)) != 0;
}

bool TNtfsFileAttributesProperty::IsSysFile() const noexcept
{
    const uint32_t attributes = GetAttributes();
    // Hidden is enough by itself, while the system bit counts only for non-directories. 0x4 gives
    // true and 0x14, a system directory, gives false, but 0x16 is true again through its hidden
    // bit.
    return (attributes & 0x2) != 0 || ((attributes & 0x4) != 0 && (attributes & 0x10) == 0);
}

bool TNtfsFileAttributesProperty::IsLink() const noexcept
{
    return (GetAttributes() & 0x400) != 0;
}

bool TNtfsFileAttributesProperty::IsReadOnly() const noexcept
{
    // Hidden and system entries count as read-only too, so 0x22 gives true although the read-only
    // bit 0x1 is clear.
    return (GetAttributes() & (0x1 | 0x2 | 0x4)) != 0;
}

bool TNtfsFileAttributesProperty::IsHidden() const noexcept
{
    return (GetAttributes() & 0x2) != 0;
}

// TUnixFileAttributesProperty

std::unique_ptr<TUnixFileAttributesProperty> TUnixFileAttributesProperty::CreateWithAttributes(uint32_t mode)
{
    return std::make_unique<TUnixFileAttributesProperty>(mode);
}

std::unique_ptr<TFileProperty> TUnixFileAttributesProperty::Clone() const
{
    return CloneAs(*this);
}

std::string TUnixFileAttributesProperty::GetDescription() const
{
    return {};
}

std::string TUnixFileAttributesProperty::Format(IPropertyTextFormatter& formatter) const
{
    return formatter.UnixAttributesText(*this);
}

bool TUnixFileAttributesProperty::IsDirectory() const noexcept
{
    // The four type bits hold a number, not flags, so they are compared as a whole. A block
    // device, 0x6000, also contains the bit 0x4000 and would pass a simple bit test as a
    // directory.
    return (GetAttributes() & 0xF000) == 0x4000;
}

bool TUnixFileAttributesProperty::IsSpecial() const noexcept
{
    return false;
}

bool TUnixFileAttributesProperty::IsSysFile() const noexcept
{
    return false;
}

bool TUnixFileAttributesProperty::IsLink() const noexcept
{
    return (GetAttributes() & 0xF000) == 0xA000;
}

bool TUnixFileAttributesProperty::IsReadOnly() const noexcept
{
    const uint32_t mode = GetAttributes();
    // 0x124 is octal 444, the three read bits, and 0x92 is octal 222, the three write bits. Octal
    // 555 is read-only and octal 644 is not, because the owner may write. A mode without read
    // bits, such as 0, is not read-only either.
    return (mode & 0x124) != 0 && (mode & 0x92) == 0;
}

// TFileLinkProperty

std::unique_ptr<TFileProperty> TFileLinkProperty::Clone() const
{
    return CloneAs(*this);
}

void TFileLinkProperty::CloneTo(TFileProperty& target) const
{
    auto& link = static_cast<TFileLinkProperty&>(target);
    link.m_isLinkToDirectory = m_isLinkToDirectory;
    link.m_isValid = m_isValid;
    link.m_linkTo = m_linkTo;
}

std::string TFileLinkProperty::GetDescription() const
{
    return {};
}

std::string TFileLinkProperty::Format(IPropertyTextFormatter&) const
{
    return {};
}

bool TFileLinkProperty::Equals(const TFileProperty& other) const
{
    const auto* link = dynamic_cast<const TFileLinkProperty*>(&other);
    if (!link || link->m_isValid != m_isValid)
        return false;
    // For invalid links the target and the directory flag are ignored, so two of them are equal.
    // Valid ones must agree in both.
    return !m_isValid || (link->m_isLinkToDirectory == m_isLinkToDirectory && link->m_linkTo == m_linkTo);
}

// TFileOwnerProperty

std::unique_ptr<TFileProperty> TFileOwnerProperty::Clone() const
{
    return CloneAs(*this);
}

void TFileOwnerProperty::CloneTo(TFileProperty& target) const
{
    auto& owner = static_cast<TFileOwnerProperty&>(target);
    owner.Owner = Owner;
    owner.Group = Group;
    // The names are copied although Equals ignores them, so two equal owners can still show
    // different names.
    owner.OwnerStr = OwnerStr;
    owner.GroupStr = GroupStr;
}

std::string TFileOwnerProperty::GetDescription() const
{
    return {};
}

std::string TFileOwnerProperty::Format(IPropertyTextFormatter&) const
{
    return {};
}

bool TFileOwnerProperty::Equals(const TFileProperty& other) const
{
    const auto* owner = dynamic_cast<const TFileOwnerProperty*>(&other);
    return owner && owner->Owner == Owner && owner->Group == Group;
}

// The type and comment texts

void TFileTextProperty::CloneTo(TFileProperty& target) const
{
    static_cast<TFileTextProperty&>(target).m_value = m_value;
}

std::string TFileTextProperty::GetDescription() const
{
    return {};
}

std::string TFileTextProperty::Format(IPropertyTextFormatter&) const
{
    return m_value;
}

std::unique_ptr<TFileProperty> TFileTypeProperty::Clone() const
{
    return CloneAs(*this);
}

bool TFileTypeProperty::Equals(const TFileProperty& other) const
{
    // The cast names the concrete class, not the shared text base, so a type never equals a
    // comment with the same text. A failed cast passes null, which EqualText answers with false.
    return EqualText(dynamic_cast<const TFileTypeProperty*>(&other));
}

std::unique_ptr<TFileProperty> TFileCommentProperty::Clone() const
{
    return CloneAs(*this);
}

bool TFileCommentProperty::Equals(const TFileProperty& other) const
{
    return EqualText(dynamic_cast<const TFileCommentProperty*>(&other));
}

// Variants

bool VariantNumber(const TVariant& value, double& number) noexcept
{
    // The output is written only on success; on false the caller's variable keeps its old content.
    // An integer beyond 2^53 may be rounded here, so this result alone doesn't settle equality.
    if (const auto* i = std::get_if<int64_t>(&value))
        number = static_cast<double>(*i);
    else if (const auto* d = std::get_if<double>(&value))
        number = *d;
    else if (const auto* date = std::get_if<TVariantDate>(&value))
        number = date->value;
    else
        return false;
    return true;
}

bool VariantsEqual(const TVariant& a, const TVariant& b)
{
    // The variant's own comparison applies: two empty values are equal, two NaN values are not,
    // and dates must agree in both number and kind.
    if (a.index() == b.index())
        return a == b;
    // A date equals only another date: its number is no count of anything.
    if (std::holds_alternative<TVariantDate>(a) || std::holds_alternative<TVariantDate>(b))
        return false;
    double x = 0, y = 0;
    // With equal kinds and dates already handled, success on both sides means exactly one integer
    // and one floating-point number. A Boolean, a text or an empty value fails here and compares
    // unequal to any other kind.
    if (VariantNumber(a, x) && VariantNumber(b, y))
    {
        // Exact for integers beyond 2^53 too, where the double would round.
        const auto* i = std::get_if<int64_t>(&a);
        const auto* j = std::get_if<int64_t>(&b);
        // Takes the floating-point side whichever argument it came from: if a is the integer, the
        // number is b's, held in y.
        const double d = i ? y : x;
        const int64_t n = i ? *i : *j;
        // The double is converted to an integer, not the reverse. The integer 9007199254740993
        // against 9007199254740992.0 is unequal here, whereas converting the integer would round
        // it to the same double. The checks before the cast reject NaN, infinities, fractions such
        // as 2.5 and values outside -2^63 up to but excluding 2^63, for which the cast would be
        // undefined.
        return std::isfinite(d) && d == std::trunc(d) && d >= -9.2233720368547758e18 && d < 9.2233720368547758e18 &&
               static_cast<int64_t>(d) == n;
    }
    return false;
}

std::string VariantToText(const TVariant& value)
{
    // One overload for each alternative of TVariant; a new alternative needs its own, or it could
    // fail to compile or convert silently to one of these.
    struct Visitor
    {
        std::string operator()(std::monostate) const { return {}; }
        std::string operator()(bool b) const { return b ? "True" : "False"; }
        std::string operator()(int64_t i) const { return std::to_string(i); }
        std::string operator()(double d) const { return rtl::FloatToStr(d, rtl::InvariantFormatSettings()); }
        std::string operator()(const std::string& s) const { return s; }
        std::string operator()(const TVariantDate& date) const
        {
            switch (date.kind)
            {
            case TVariantDate::Kind::Date:
                return rtl::FormatDateTime("ddddd", date.value);
            case TVariantDate::Kind::Time:
                return rtl::FormatDateTime("tt", date.value);
            case TVariantDate::Kind::DateTime:
                break;
            }
            return rtl::FormatDateTime("c", date.value);
        }
    };
    return std::visit(Visitor{}, value);
}

TFileVariantProperty::TFileVariantProperty(std::string_view name)
    : m_name(name)
{
}

std::unique_ptr<TFileVariantProperty> TFileVariantProperty::CreateWithName(std::string_view name)
{
    return std::make_unique<TFileVariantProperty>(name);
}

std::unique_ptr<TFileProperty> TFileVariantProperty::Clone() const
{
    return CloneAs(*this);
}

void TFileVariantProperty::CloneTo(TFileProperty& target) const
{
    auto& variant = static_cast<TFileVariantProperty&>(target);
    variant.m_name = m_name;
    variant.m_value = m_value;
}

std::string TFileVariantProperty::GetDescription() const
{
    return {};
}

std::string TFileVariantProperty::Format(IPropertyTextFormatter&) const
{
    // Booleans are caught before VariantToText so that they appear in the catalogue's language.
    if (const auto* b = std::get_if<bool>(&m_value))
        return LoadResString(*b ? rssimplewordtrue : rssimplewordfalse);
    return VariantToText(m_value);
}

bool TFileVariantProperty::Equals(const TFileProperty& other) const
{
    const auto* variant = dynamic_cast<const TFileVariantProperty*>(&other);
    // The name has to take part, because GetID returns fpVariant for each variant property and
    // can't tell two fields apart.
    return variant && variant->m_name == m_name && VariantsEqual(variant->m_value, m_value);
}

// Attribute texts

std::string AttributesToText(uint32_t attributes)
{
    // Each position belongs to fixed bits, so the text always has eight characters. For example,
    // 0x4821 gives "-ra--e--": read-only, archive, and encrypted taking the place of compressed.
    std::string text = "--------";
    if (attributes & 0x400)
        text[0] = 'l';
    else if (attributes & 0x10)
        text[0] = 'd';
    if (attributes & 0x1)
        text[1] = 'r';
    if (attributes & 0x20)
        text[2] = 'a';
    if (attributes & 0x2)
        text[3] = 'h';
    if (attributes & 0x4)
        text[4] = 's';
    if (attributes & 0x4000)
        text[5] = 'e';
    else if (attributes & 0x800)
        text[5] = 'c';
    if (attributes & 0x100)
        text[6] = 't';
    if (attributes & 0x200)
        text[7] = 'p';
    return text;
}

namespace
{

struct UnixType
{
    uint32_t bits;
    char letter;
};
// The values are whole type numbers to be compared under the mask 0xF000. A regular file, 0x8000,
// has no entry and so shows '-'.
constexpr UnixType kUnixTypes[] = {{0x4000, 'd'}, {0xA000, 'l'}, {0xC000, 's'},
                                   {0x1000, 'f'}, {0x6000, 'b'}, {0x2000, 'c'}};
constexpr char kPermissionLetters[] = "rwxrwxrwx";

// Set-user-id, set-group-id and sticky: their bit, the position they mark and its execute bit.
struct SpecialBit
{
    uint32_t bit;
    size_t position;
    char withExecute;
    char withoutExecute;
};
// Positions count within the ten-character text, where 0 is the type; 3, 6 and 9 are the execute
// places of owner, group and others.
constexpr SpecialBit kSpecialBits[] = {{0x800, 3, 's', 'S'}, {0x400, 6, 's', 'S'}, {0x200, 9, 't', 'T'}};

} // namespace

// Mode 0x89ED, octal 104755, first becomes "-rwxr-xr-x"; its set-user-id bit then turns the x at
// position 3 into s, giving "-rwsr-xr-x".
std::string UnixModeToText(uint32_t mode)
{
    std::string text = "----------";
    for (const UnixType& type : kUnixTypes)
        if ((mode & 0xF000) == type.bits)
            text[0] = type.letter;
    // Bit 0x100 is the owner's read permission; each shift moves one place to the right, ending
    // with 0x1, execute for others.
    for (size_t i = 0; i < 9; ++i)
        if (mode & (0x100u >> i))
            text[i + 1] = kPermissionLetters[i];
    // Must follow the permission loop, since it reads whether an x was written. Octal 4644 has
    // none for the owner and shows "-rwSr--r--", so the capital letter preserves the missing
    // execute right.
    for (const SpecialBit& special : kSpecialBits)
        if (mode & special.bit)
            text[special.position] = text[special.position] == 'x' ? special.withExecute : special.withoutExecute;
    return text;
}

std::string UnixModeToOctalText(uint32_t mode)
{
    // The mask drops the type bits and leaves at most four octal digits. Mode 0x81A4 keeps 0x1A4,
    // octal 644, and is padded on the left to "0644".
    std::string digits = foundation::IntToOctalStr(mode & 0xFFF);
    if (digits.size() < 4)
        digits.insert(0, 4 - digits.size(), '0');
    return digits;
}

uint32_t AttributeLetterToBit(std::string_view letter) noexcept
{
    struct Letter
    {
        char letter;
        uint32_t bit;
    };
    static constexpr Letter kLetters[] = {{'r', 0x1},   {'h', 0x2},   {'s', 0x4},   {'d', 0x10},  {'a', 0x20},
                                          {'t', 0x100}, {'p', 0x200}, {'l', 0x400}, {'c', 0x800}, {'e', 0x4000}};
    // An empty or longer text yields 0, the same result as an unknown letter; the check also keeps
    // letter[0] within bounds.
    if (letter.size() != 1)
        return 0;
    for (const Letter& entry : kLetters)
        if (entry.letter == letter[0])
            return entry.bit;
    return 0;
}

// Repeated letters and their order make no difference, as bits are only added: "Rha" gives 0x23.
// The letters t, p, c and e, which AttributeLetterToBit knows, are skipped here, so those bits
// don't survive a trip through AttributesToText and back.
uint32_t AttributeLettersToWord(std::string_view text)
{
    uint32_t attributes = 0;
    for (char ch : text)
    {
        switch (ch | 0x20) // ASCII lower case; other bytes never match a letter below
        {
        case 'a':
            attributes |= 0x20;
            break;
        case 'd':
            attributes |= 0x10;
            break;
        case 'h':
            attributes |= 0x2;
            break;
        case 'l':
            attributes |= 0x400;
            break;
        case 'r':
            attributes |= 0x1;
            break;
        case 's':
            attributes |= 0x4;
            break;
        default:
            break;
        }
    }
    return attributes;
}

uint32_t UnixModeTextToWord(std::string_view text) noexcept
{
    // The loops below read positions 0 to 9 without further checks, so ten characters are
    // required; anything after them is ignored.
    if (text.size() <= 9)
        return 0;
    uint32_t mode = 0;
    // A letter outside the table, including '-', adds no type bits, so the result for "-rw-r--r--"
    // is 0x1A4 with a type of 0.
    for (const UnixType& type : kUnixTypes)
        if (text[0] == type.letter)
            mode |= type.bits;
    for (size_t i = 0; i < 9; ++i)
        if (text[i + 1] == kPermissionLetters[i])
            mode |= 0x100u >> i;
    // An s or t hides the x that the loop above looks for, so its execute bit is restored here.
    // For "-rwsr-xr-x" that loop gives 0x1AD, and the s at position 3 adds 0x800 and 0x40, making
    // 0x9ED. A capital letter adds the special bit alone.
    for (const SpecialBit& special : kSpecialBits)
    {
        const char ch = text[special.position];
        // Permission bits start at position 1, hence the minus one: positions 3, 6 and 9 give
        // 0x40, 0x8 and 0x1.
        const uint32_t executeBit = 0x100u >> (special.position - 1);
        if (ch == special.withoutExecute)
            mode |= special.bit;
        else if (ch == special.withExecute)
            mode |= special.bit | executeBit;
    }
    return mode;
}

} // namespace filesources
