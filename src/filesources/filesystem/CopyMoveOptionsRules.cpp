#include "filesources/filesystem/CopyMoveOptionsRules.h"

#include "config/ConfigKeys.h"

#include <array>

namespace filesources
{

namespace
{

constexpr std::array kFileExistsRows{feoAsk, feoOverwrite, feoOverwriteOlder, feoSkip};
constexpr std::array kDirectoryExistsRows{deoAsk, deoCopyInto, deoSkip};
constexpr std::array kSetPropertyErrorRows{speAsk, speDontSet, speIgnore};

template <class Rows, class Option> int RowOf(const Rows& rows, Option option) noexcept
{
    for (size_t i = 0; i < rows.size(); ++i)
        if (rows[i] == option)
            return static_cast<int>(i);
    return -1;
}

template <class Rows, class Option> Option OptionOfRow(const Rows& rows, int row, Option unchanged) noexcept
{
    return row >= 0 && row < static_cast<int>(rows.size()) ? rows[static_cast<size_t>(row)] : unchanged;
}

// A row of a stored number; a number that names no option of the enumeration shows no row.
template <class Rows> int RowOfStored(const Rows& rows, int32_t stored) noexcept
{
    if (stored < 0 || stored > 255)
        return -1;
    using Option = typename Rows::value_type;
    return RowOf(rows, static_cast<Option>(stored));
}

template <class Rows> void StoreRow(const Rows& rows, int row, int32_t& stored) noexcept
{
    if (row >= 0 && row < static_cast<int>(rows.size()))
        stored = rows[static_cast<size_t>(row)];
}

} // namespace

TTriCheck TriCheckOf(int32_t value) noexcept
{
    switch (value)
    {
    case 1:
        return TTriCheck::Checked;
    case 2:
        return TTriCheck::Unchecked;
    default:
        return TTriCheck::Grayed;
    }
}

int32_t TriStateValueOf(TTriCheck check) noexcept
{
    switch (check)
    {
    case TTriCheck::Checked:
        return 1;
    case TTriCheck::Unchecked:
        return 2;
    case TTriCheck::Grayed:
        break;
    }
    return 0;
}

int FileExistsRow(TFileExistsOption option) noexcept
{
    return RowOf(kFileExistsRows, option);
}

TFileExistsOption FileExistsOfRow(int row, TFileExistsOption unchanged) noexcept
{
    return OptionOfRow(kFileExistsRows, row, unchanged);
}

int DirectoryExistsRow(TDirectoryExistsOption option) noexcept
{
    return RowOf(kDirectoryExistsRows, option);
}

TDirectoryExistsOption DirectoryExistsOfRow(int row, TDirectoryExistsOption unchanged) noexcept
{
    return OptionOfRow(kDirectoryExistsRows, row, unchanged);
}

int SetPropertyErrorRow(TFileSourceOperationOptionSetPropertyError option) noexcept
{
    return RowOf(kSetPropertyErrorRows, option);
}

TFileSourceOperationOptionSetPropertyError SetPropertyErrorOfRow(
    int row, TFileSourceOperationOptionSetPropertyError unchanged) noexcept
{
    return OptionOfRow(kSetPropertyErrorRows, row, unchanged);
}

TCopyMoveOptionValues LoadCopyMoveOptionValues(const config::TMainSettings& s) noexcept
{
    TCopyMoveOptionValues v;
    v.fileExists = RowOfStored(kFileExistsRows, s.fileOperationsOptionsFileExists);
    v.directoryExists = RowOfStored(kDirectoryExistsRows, s.fileOperationsOptionsDirectoryExists);
    v.setPropertyError = RowOfStored(kSetPropertyErrorRows, s.fileOperationsOptionsSetPropertyError);
    v.copyOnWrite = TriCheckOf(s.fileOperationsOptionsCopyOnWrite);
    v.copyAttributes = s.fileOperationsOptionsCopyAttributes;
    v.copyTime = s.fileOperationsOptionsCopyTime;
    v.copyOwnership = s.fileOperationsOptionsCopyOwnership;
    v.copyPermissions = s.fileOperationsOptionsCopyPermissions;
    v.dropReadOnlyFlag = s.fileOperationsDropReadOnlyFlag;
    v.followLinks = TriCheckOf(s.fileOperationsOptionsSymlink);
    v.verify = s.fileOperationsOptionsVerify;
    v.correctLinks = s.fileOperationsOptionsCorrectLinks;
    v.reserveSpace = s.fileOperationsOptionsReserveSpace;
    v.checkFreeSpace = s.fileOperationsOptionsCheckFreeSpace;
    v.excludeEmptyDirectories = s.fileOperationsOptionsExcludeEmptyTemplateDirectories;
    return v;
}

void SaveCopyMoveOptionValues(const TCopyMoveOptionValues& v, config::TMainSettings& s) noexcept
{
    StoreRow(kFileExistsRows, v.fileExists, s.fileOperationsOptionsFileExists);
    StoreRow(kDirectoryExistsRows, v.directoryExists, s.fileOperationsOptionsDirectoryExists);
    StoreRow(kSetPropertyErrorRows, v.setPropertyError, s.fileOperationsOptionsSetPropertyError);
    s.fileOperationsOptionsCopyOnWrite = TriStateValueOf(v.copyOnWrite);
    s.fileOperationsOptionsCopyAttributes = v.copyAttributes;
    s.fileOperationsOptionsCopyTime = v.copyTime;
    s.fileOperationsOptionsCopyOwnership = v.copyOwnership;
    s.fileOperationsOptionsCopyPermissions = v.copyPermissions;
    s.fileOperationsDropReadOnlyFlag = v.dropReadOnlyFlag;
    s.fileOperationsOptionsSymlink = TriStateValueOf(v.followLinks);
    s.fileOperationsOptionsVerify = v.verify;
    s.fileOperationsOptionsCorrectLinks = v.correctLinks;
    s.fileOperationsOptionsReserveSpace = v.reserveSpace;
    s.fileOperationsOptionsCheckFreeSpace = v.checkFreeSpace;
    s.fileOperationsOptionsExcludeEmptyTemplateDirectories = v.excludeEmptyDirectories;
}

void SaveCopyMoveOptionValues(const TCopyMoveOptionValues& v, TCopyEngineSettings& e) noexcept
{
    e.FileExists = FileExistsOfRow(v.fileExists, e.FileExists);
    e.DirectoryExists = DirectoryExistsOfRow(v.directoryExists, e.DirectoryExists);
    e.SetPropertyError = SetPropertyErrorOfRow(v.setPropertyError, e.SetPropertyError);
    e.CopyOnWrite = static_cast<TTriStateOption>(TriStateValueOf(v.copyOnWrite));
    e.CopyAttributes = v.copyAttributes;
    e.CopyTime = v.copyTime;
    e.CopyOwnership = v.copyOwnership;
    e.CopyPermissions = v.copyPermissions;
    e.DropReadOnlyFlag = v.dropReadOnlyFlag;
    e.Symlink = static_cast<TSymLinkOption>(TriStateValueOf(v.followLinks));
    e.CorrectLinks = v.correctLinks;
    e.ReserveSpace = v.reserveSpace;
    e.CheckFreeSpace = v.checkFreeSpace;
}

TCopyPropertyFlags ApplyCopyPropertyChecks(TCopyPropertyFlags flags, const TCopyMoveOptionValues& v, bool move) noexcept
{
    const auto put = [&flags](TCopyPropertyFlag flag, bool on)
    {
        if (on)
            flags |= flag;
        else
            flags &= ~static_cast<TCopyPropertyFlags>(flag);
    };
    put(cpfAttributes, v.copyAttributes);
    put(cpfAllTimes, v.copyTime);
    put(cpfOwnership, v.copyOwnership);
    put(cpfPermissions, v.copyPermissions);
    if (!move)
        put(cpfDropReadOnly, v.dropReadOnlyFlag);
    return flags;
}

bool TReserveSpaceLink::ReserveSpaceChanged(bool reserveSpace, bool checkFreeSpace) noexcept
{
    if (reserveSpace)
    {
        savedCheckFreeSpace = checkFreeSpace;
        return true;
    }
    return savedCheckFreeSpace;
}

} // namespace filesources
