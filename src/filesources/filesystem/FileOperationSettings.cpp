/*
 * Copies the loaded configuration into the settings that file operations and file sources read.
 * The copy engine and file source settings are built in local objects that begin with their
 * defaults and are then assigned whole, while the operation settings are changed in place. Numbers
 * that stand for enumeration values pass through Ordinal, and unusable buffer sizes or an empty
 * date format are left out.
 */
#include "filesources/filesystem/FileOperationSettings.h"

#include "config/ConfigKeys.h"
#include "filesources/FileSourceSettings.h"
#include "filesources/OperationServices.h"
#include "filesources/Services.h"
#include "filesources/filesystem/FileSystemCalcChecksumOperation.h"
#include "filesources/filesystem/FileSystemOperationHelper.h"

namespace filesources
{

namespace
{

// An ordinal read from the file, or the default when it names no value of the enumeration.
template <class Enum> Enum Ordinal(int32_t value, int32_t last, Enum fallback)
{
    // With `last` at 3, the values 0 to 3 are accepted, while -1 and 4 give the fallback. `last`
    // must be the enumeration's highest value, so one added behind it would be rejected until the
    // call is changed.
    return value >= 0 && value <= last ? static_cast<Enum>(value) : fallback;
}

} // namespace

void InstallFileOperationSettings(const config::TMainSettings& s)
{
    TCopyEngineSettings engine;
    // Zero or a negative size keeps the default that `engine` was constructed with.
    if (s.fileOperationsBufferSize > 0)
        engine.BufferSize = s.fileOperationsBufferSize;
    engine.ProcessComments = s.fileOperationsProcessComments;
    engine.LongNameAlert = s.fileOperationsLongNameAlert;
    // The fallback is the field's own default, still untouched when the argument is evaluated.
    engine.Symlink = Ordinal(s.fileOperationsOptionsSymlink, sloDontFollow, engine.Symlink);
    engine.CorrectLinks = s.fileOperationsOptionsCorrectLinks;
    engine.CopyOnWrite = Ordinal(s.fileOperationsOptionsCopyOnWrite, tsoNo, engine.CopyOnWrite);
    engine.FileExists = Ordinal(s.fileOperationsOptionsFileExists, feoResume, engine.FileExists);
    engine.DirectoryExists = Ordinal(s.fileOperationsOptionsDirectoryExists, deoCopyInto, engine.DirectoryExists);
    engine.SetPropertyError = Ordinal(s.fileOperationsOptionsSetPropertyError, speIgnore, engine.SetPropertyError);
    engine.ReserveSpace = s.fileOperationsOptionsReserveSpace;
    engine.CheckFreeSpace = s.fileOperationsOptionsCheckFreeSpace;
    engine.CopyAttributes = s.fileOperationsOptionsCopyAttributes;
    engine.CopyXattributes = s.fileOperationsOptionsCopyXattributes;
    engine.CopyTime = s.fileOperationsOptionsCopyTime;
    engine.CopyOwnership = s.fileOperationsOptionsCopyOwnership;
    engine.CopyPermissions = s.fileOperationsOptionsCopyPermissions;
    engine.DropReadOnlyFlag = s.fileOperationsDropReadOnlyFlag;
    // Replaces the whole structure, so any field not set above returns to its default, whatever an
    // earlier call installed.
    g_copyEngineSettings = engine;
    // Unlike the copy buffer, a size of zero or below leaves the value currently in force, not a
    // default.
    if (s.fileOperationsHashBufferSize > 0)
        HashBufferSize() = s.fileOperationsHashBufferSize;

    // A reference to the live settings: each assignment takes effect at once, and fields not named
    // here keep their values.
    TOperationSettings& operations = OperationSettings();
    operations.SkipFileOpError = s.fileOperationsSkipFileOpError;
    operations.CopyTime = s.fileOperationsOptionsCopyTime;
    operations.ProgressKind = s.fileOperationsProgressKind;
    operations.LogOptions = static_cast<uint32_t>(s.logOptions);

    TFileSourceSettings sources;
    sources.autoRefreshMode = s.autoRefreshMode;
    // meUTF16BE serves as the upper bound for both description encodings below.
    constexpr int32_t kLastEncoding = static_cast<int32_t>(foundation::TMacroEncoding::meUTF16BE);
    sources.descriptionDefaultEncoding =
        Ordinal(s.descriptionDefaultEncoding, kLastEncoding, sources.descriptionDefaultEncoding);
    sources.descriptionCreateNewUnicode = s.descriptionCreateNewUnicode;
    sources.descriptionCreateNewEncoding =
        Ordinal(s.descriptionCreateNewEncoding, kLastEncoding, sources.descriptionCreateNewEncoding);
    sources.dirBrackets = s.miscellaneousDirBrackets;
    sources.folderPrefix = s.filesViewsFolderPrefix;
    sources.folderPostfix = s.filesViewsFolderPostfix;
    sources.fileSizeDigits = s.fileSizeDigits;
    g_fileSourceSettings = sources;
    // An empty format leaves the present one in place.
    if (!s.dateTimeFormat.empty())
        SetDateTimeFormat(s.dateTimeFormat);
}

} // namespace filesources
