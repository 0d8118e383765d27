// Renaming a file in place: the check that a new name is one plain name, the rename through the
// file source, and the order in which repeated rename commands select parts of the name in the
// editor (whole name, name, extension, then word by word).
#pragma once

#include "filesources/FileProperty.h"
#include "filesources/FileSource.h"
#include "filesources/FileSourceUtil.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <utility>

namespace fileviews
{

// A name the file system stores only literally (through the "\\?\" prefix), after which most
// programs can neither open nor delete the file: ERROR_INVALID_NAME for a trailing blank or dot,
// ERROR_BAD_DEVICE for a device name with or without an extension ("CON", "nul.txt", "COM1.log");
// 0 for any other name.
uint32_t ReservedFileNameError(std::string_view name);

// A name refused as the shell refuses it: the reason to show is the system's text for the error.
class EReservedFileName : public filesources::EInvalidFileProperty
{
public:
    EReservedFileName(std::string message, uint32_t systemError)
        : EInvalidFileProperty(std::move(message))
        , m_systemError(systemError)
    {
    }
    const char* ClassName() const noexcept override { return "EReservedFileName"; }
    uint32_t SystemError() const noexcept { return m_systemError; }

private:
    uint32_t m_systemError;
};

// Raises filesources::EInvalidFileProperty unless `name` is one name that Windows accepts: not
// empty, not "." or "..", no path delimiter, no character Windows refuses in a name. So a rename
// never moves a file to another folder. A reserved name raises EReservedFileName.
void CheckNewFileName(std::string_view name);

// Renames one file through the source's set-property operation: rfrRenamed, rfrFailed (also when
// the source cannot set names) or rfrAborted. Raises EInvalidFileProperty for an invalid name.
filesources::TRenameFileResult RenameFileInFileSource(const filesources::IFileSourceRef& fileSource,
                                                      const filesources::TFile& file, std::string_view newName,
                                                      bool interactive, bool reloadAfter);

enum TRenameSelectionKind : int32_t
{
    rskName = 0,
    rskExtension = 1,
    rskWholeName = 2,
    rskWordAtCaret = 3,
    rskNextWord = 4,
};

struct TTextSelection
{
    int32_t start = 0;
    int32_t length = 0;
    bool operator==(const TTextSelection&) const = default;
};

// What the view keeps while the editor is open, in UTF-16 units as the editor counts them.
class TRenameSelection
{
public:
    static constexpr std::u16string_view kWordDelimiters = u" -_.";

    // The editor opens on `name`: the kind of the first selection.
    TRenameSelectionKind Open(std::u16string_view name, bool isDirectory, bool selectOnlyName);
    // The rename command again while the editor is open on a file (not a directory): the next kind.
    TRenameSelectionKind Next(bool selectOnlyName);
    // The selection a kind gives; `current` is the editor's selection, `caret` its caret.
    TTextSelection Select(TRenameSelectionKind kind, TTextSelection current, int32_t caret) const;
    // Left, Right or a click moved the caret.
    void CaretMoved() noexcept { m_caretMoved = true; }

private:
    std::u16string m_text;
    int32_t m_nameLength = 0;
    int32_t m_extensionLength = 0;
    int32_t m_fullLength = 0;
    bool m_wordMode = false;
    bool m_caretMoved = false;
    TRenameSelectionKind m_lastKind = rskWholeName;
};

} // namespace fileviews
