// The rules of the custom-columns page that need no window: which sets a file system has, the names
// "Save as" and "Rename" give, when a set may go, and what a chosen field adds to a column.
#pragma once

#include "filesources/FileFunctions.h"
#include "fileviews/ColumnSets.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace options
{

// The indexes in the list of the sets bound to the file system (the same text, case ignored), in
// list order.
std::vector<int> ColumnSetsOfFileSystem(const fileviews::TPanelColumnsList& list, std::string_view fileSystem);

// `base` followed by the stamp in brackets: the name a copy is proposed under.
std::string ProposedSetName(std::string_view base, std::string_view stamp);

// The name "Save as" gives the copy: the answer when it names no set yet, a fresh proposal when it is
// empty or taken; none when the question was cancelled (nothing is added then).
std::optional<std::string> SaveAsName(const fileviews::TPanelColumnsList& list, bool answered, std::string_view answer,
                                      std::string_view base, std::string_view stamp);

enum class TRenameCheck
{
    Accepted,
    Empty, // nothing is done
    Taken, // "A columns view with that name already exists."
};
// A set renamed to `name`: a name any set has (its own included) is taken.
TRenameCheck CheckSetRename(const fileviews::TPanelColumnsList& list, std::string_view name);

// Whether the set at `index` may be deleted: the general file system always keeps one set.
bool CanDeleteColumnSet(const fileviews::TPanelColumnsList& list, int index);

// The title a field chosen from the menu gives an untitled column: the caption before "  (" for an
// internal function, that of the function above for its modifier, the caption itself otherwise.
std::string ColumnTitleOfField(const filesources::TContentFieldMenuItem& item,
                               const filesources::TContentFieldMenuItem* parent);

// The field contents with `token` appended, after a blank unless the text is empty or ends in one.
std::string AppendFieldToken(std::string_view contents, std::string_view token);

// A width cell's text as a width: its leading number, 0 when it holds none.
int32_t WidthOfCell(std::string_view text) noexcept;

} // namespace options
