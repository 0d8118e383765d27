/*
 * Serves the values of TExifReader as the numbered fields of a content module. The constructor
 * registers the fields and the detect string; later requests come by file name and field index and
 * go through ReadFile, which parses a file only when the name changes. Both value methods take
 * m_lock first, because the one reader and the remembered name serve every request.
 */
#include "filesources/plugins/ExifWdx.h"

#include "foundation/ResourceStrings.h"
#include "platform/rtl/DateTime.h"

namespace filesources
{

namespace
{

const foundation::ResourceString rsmake{"uexifreader.rsmake", "Manufacturer"};
const foundation::ResourceString rsmodel{"uexifreader.rsmodel", "Camera model"};
const foundation::ResourceString rsimagewidth{"uexifreader.rsimagewidth", "Width"};
const foundation::ResourceString rsimageheight{"uexifreader.rsimageheight", "Height"};
const foundation::ResourceString rsorientation{"uexifreader.rsorientation", "Orientation"};
const foundation::ResourceString rsdatetimeoriginal{"uexifreader.rsdatetimeoriginal", "Date taken"};

// The numbers are the field indexes of the value methods and follow the order of the AddField
// calls; a new field must take the same place in both.
enum ExifField : int32_t
{
    kMaker,
    kModel,
    kWidth,
    kHeight,
    kOrientation,
    kDateTaken,
};

} // namespace

TExifWdx::TExifWdx()
{
    CallContentGetSupportedField();
    SetDetectStr(CallContentGetDetectString());
}

void TExifWdx::CallContentGetSupportedField()
{
    ClearFields();
    AddField("Manufacturer", std::string(rsmake.Text()), ft_string);
    AddField("Camera model", std::string(rsmodel.Text()), ft_string);
    AddField("Width", std::string(rsimagewidth.Text()), ft_numeric_32);
    AddField("Height", std::string(rsimageheight.Text()), ft_numeric_32);
    AddField("Orientation", std::string(rsorientation.Text()), ft_numeric_32);
    AddField("Date taken", std::string(rsdatetimeoriginal.Text()), ft_datetime);
}

std::string TExifWdx::CallContentGetDetectString()
{
    return "(EXT=\"JPG\") | (EXT=\"JPEG\")";
}

void TExifWdx::ReadFile(const std::string& fileName)
{
    // Without the flag, an empty name would equal the initial m_lastFileName and count as already
    // read.
    if (m_haveRead && fileName == m_lastFileName)
        return;
    m_lastFileName = fileName;
    m_haveRead = true;
    // The result can be dropped: the reader clears its values first, so a failed load leaves empty
    // texts and zeros.
    m_reader.LoadFromFile(fileName);
}

// A value the file lacks, empty or 0 in the reader, becomes an empty variant, so a missing width
// is not given as 0.
TVariant TExifWdx::CallContentGetValueVByIndex(const std::string& fileName, int32_t fieldIndex, int32_t, int32_t)
{
    std::lock_guard guard(m_lock);
    ReadFile(fileName);
    switch (fieldIndex)
    {
    case kMaker:
        return m_reader.Maker().empty() ? TVariant() : TVariant(m_reader.Maker());
    case kModel:
        return m_reader.Model().empty() ? TVariant() : TVariant(m_reader.Model());
    case kWidth:
        return m_reader.Width() == 0 ? TVariant() : TVariant(int64_t{m_reader.Width()});
    case kHeight:
        return m_reader.Height() == 0 ? TVariant() : TVariant(int64_t{m_reader.Height()});
    case kOrientation:
        return m_reader.Orientation() == 0 ? TVariant() : TVariant(int64_t{m_reader.Orientation()});
    case kDateTaken:
        return m_reader.DateTimeOriginal() > 0 ? TVariant(TVariantDate{m_reader.DateTimeOriginal()}) : TVariant();
    default:
        return {};
    }
}

std::string TExifWdx::CallContentGetValueByIndex(const std::string& fileName, int32_t fieldIndex, int32_t unitIndex,
                                                 int32_t flags)
{
    // Taken again by the nested calls below, so m_lock must allow one thread to lock it twice.
    std::lock_guard guard(m_lock);
    switch (fieldIndex)
    {
    case kMaker:
        ReadFile(fileName);
        return m_reader.Maker();
    case kModel:
        ReadFile(fileName);
        return m_reader.Model();
    case kDateTaken:
    {
        const TVariant value = CallContentGetValueVByIndex(fileName, fieldIndex, unitIndex, flags);
        return std::holds_alternative<TVariantDate>(value) ? VariantToText(value) : std::string();
    }
    default:
    {
        // A width of 4000 becomes "4000", while an absent value or an unknown index holds no
        // int64_t and gives an empty text.
        const TVariant value = CallContentGetValueVByIndex(fileName, fieldIndex, unitIndex, flags);
        return std::holds_alternative<int64_t>(value) ? std::to_string(std::get<int64_t>(value)) : std::string();
    }
    }
}

} // namespace filesources
