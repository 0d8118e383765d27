// What the path edit's own completion decides: which directory a typed text lists, which entries a
// listing offers and in what order, which of them match the typed name, how tall the drop-down is,
// how Up and Down move through it and what the edit shows then. The control only moves windows.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace controls
{

enum TObjectType : unsigned
{
    otFolders = 1,
    otNonFolders = 2,
    otHidden = 4,
};
using TObjectTypes = unsigned;

enum class TFileSortType
{
    fstNone,
    fstAlphabet,
    fstFoldersFirst,
    fstCustom,
};

struct TPathCandidate
{
    std::string name;
    uint32_t attributes = 0; // the file attributes of the system
};

// The text up to and including its last path delimiter; empty when it holds no "\" (nothing is
// completed then).
std::string CompletionDirectory(std::string_view text);
// Whether a listed entry is offered: never "." and "..", hidden ones only with otHidden, directories
// only with otFolders and files only with otNonFolders.
bool OffersEntry(std::string_view name, uint32_t attributes, TObjectTypes objectTypes) noexcept;
// fstAlphabet by name, fstFoldersFirst directories first and each group by name; names compare as the
// platform compares file names. The other kinds keep the listing's order.
void SortCandidates(std::vector<TPathCandidate>& candidates, TFileSortType sortType);
// `directory` + every candidate whose name matches the typed name part followed by "*" (case ignored
// unless `caseSensitive`; "[" is an ordinary character).
std::vector<std::string> CompletionItems(std::string_view text, const std::vector<TPathCandidate>& candidates,
                                         bool caseSensitive = false);
// The drop-down's height: the edit's for one item, else an item height more than the items, at most
// eleven item heights.
int DropDownHeight(int itemCount, int itemHeight, int editHeight) noexcept;
// The selection after Up (`down` false) or Down; -1 is none.
int MoveSelection(int selected, int count, bool down) noexcept;

// The edit's text and selection after a value was put into it: the part the user did not type is
// selected, so that typing on replaces it.
struct TPathEditValue
{
    std::string text;
    int selStart = 0;  // in characters
    int selLength = 0; // in characters
};
TPathEditValue PutValue(std::string_view currentText, std::string_view value);

// An edit window counts its positions in UTF-16 units, the rules in code points.
int Utf16Position(std::string_view text, int codePoints) noexcept;
int CodePointPosition(std::string_view text, int utf16Units) noexcept;

} // namespace controls
