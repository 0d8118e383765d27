/*
 * Works on a tree model together with a holder that keeps the search state and owns the data
 * object behind each node it adds. SetSearch prepares the typed text, ApplyTreeViewMenuSearch
 * shows or hides nodes by it and names the one to select, and SetShortcuts then letters the rows
 * that are left. That order matters: the filter reads what SetSearch stored, and the letters go by
 * the rows the filter leaves. Moves, shortcut lookups and the final choice read the same tree and
 * the holder's rule on what may be chosen, while the key and modal-result functions map plain
 * values and keep no state.
 */
#include "main/window/TreeViewMenuLogic.h"

#include "foundation/AccentUtilities.h"
#include "foundation/ResourceStrings.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/StringList.h"
#include "platform/rtl/Utf8.h"
#include "platform/rtl/Utf8Case.h"

#include <algorithm>
#include <array>

namespace mainwindow
{

namespace
{

using framework::TreeModel;
using framework::TreeNode;

const foundation::ResourceString rsStrTVMChooseHotDirectory{"ulng.rsstrtvmchoosehotdirectory",
                                                            "Choose your directory from Hot Directory:"};
const foundation::ResourceString rsStrTVMChooseFavoriteTabs{"ulng.rsstrtvmchoosefavoritetabs",
                                                            "Choose you Favorite Tabs:"};
const foundation::ResourceString rsStrTVMChooseDirHistory{"ulng.rsstrtvmchoosedirhistory",
                                                          "Choose your directory from Dir History"};
const foundation::ResourceString rsStrTVMChooseViewHistory{"ulng.rsstrtvmchooseviewhistory",
                                                           "Choose your directory from File View History"};
const foundation::ResourceString rsStrTVMChooseFromToolbar{"ulng.rsstrtvmchoosefromtoolbar",
                                                           "Choose your action from Maintool bar"};
const foundation::ResourceString rsStrTVMChooseFromMainMenu{"ulng.rsstrtvmchoosefrommainmenu",
                                                            "Choose your action from Main Menu"};
const foundation::ResourceString rsStrTVMChooseFromCmdLineHistory{"ulng.rsstrtvmchoosefromcmdlinehistory",
                                                                  "Choose your command from Command Line History"};
const foundation::ResourceString rsStrTVMChooseYourFileOrDir{"ulng.rsstrtvmchooseyourfileordir",
                                                             "Choose your file or your directory"};
const foundation::ResourceString rsMsgUnexpectedUsageTreeViewMenu{"ulng.rsmsgunexpectedusagetreeviewmenu",
                                                                  "ERROR: Unexpected Tree View Menu usage!"};

// In the order they are given out: at most 36 rows carry a letter. Lower case is required, because
// FindShortcutNode lowers the pressed letter before comparing.
constexpr std::string_view kShortcutLetters = "0123456789abcdefghijklmnopqrstuvwxyz";

// The byte offset after `count` code points of `text`.
size_t CodePointOffset(std::string_view text, size_t count) noexcept
{
    // A count past the end stops at the size of the text. For "aé" a count of 1 gives 1 and a
    // count of 2 gives 3, as "é" takes two bytes.
    size_t offset = 0;
    while (count > 0 && offset < text.size())
    {
        offset += rtl::DecodeUtf8(text.substr(offset)).length;
        --count;
    }
    return offset;
}

char LowerAscii(char c) noexcept
{
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

// Key codes as the system numbers them.
constexpr uint16_t kKeyReturn = 0x0D;
constexpr uint16_t kKeyEscape = 0x1B;
constexpr uint16_t kKeyEnd = 0x23;
constexpr uint16_t kKeyHome = 0x24;
constexpr uint16_t kKeyUp = 0x26;
constexpr uint16_t kKeyDown = 0x28;

constexpr unsigned kShiftAlt = 2;
constexpr unsigned kShiftCtrl = 4;

// The framework's modal results.
constexpr int kModalOk = 1;
constexpr int kModalCancel = 2;
constexpr int kModalYes = 6;
constexpr int kModalAll = 12;

} // namespace

std::string TreeViewMenuCaption(int mode)
{
    // Indexed by the mode, so the order must follow TTreeViewMenuMode. A mode added without its
    // caption here would leave a null pointer that the return below dereferences.
    static const std::array<const foundation::ResourceString*, kTreeViewMenuModeCount> captions{
        &rsStrTVMChooseHotDirectory,       &rsStrTVMChooseFavoriteTabs, &rsStrTVMChooseDirHistory,
        &rsStrTVMChooseViewHistory,        &rsStrTVMChooseFromToolbar,  &rsStrTVMChooseFromMainMenu,
        &rsStrTVMChooseFromCmdLineHistory, &rsStrTVMChooseYourFileOrDir};
    if (mode < 0 || mode >= kTreeViewMenuModeCount)
        throw rtl::Exception(rsMsgUnexpectedUsageTreeViewMenu.Str());
    return captions[static_cast<size_t>(mode)]->Str();
}

config::TTreeViewMenuContext& TreeViewMenuContextOptions(config::TMainSettings& settings, TTreeViewMenuMode mode)
{
    // Static because a reference to it is handed out: changes made through it last until the
    // program ends. An index past the saved contexts lands here, also that of a negative mode,
    // which the cast turns into a huge number.
    static config::TTreeViewMenuContext s_fileOrDir;
    const auto index = static_cast<size_t>(mode);
    return index < settings.treeViewMenuContexts.size() ? settings.treeViewMenuContexts[index] : s_fileOrDir;
}

TTreeMenuItem* TreeMenuItemOf(const TreeNode& node) noexcept
{
    return static_cast<TTreeMenuItem*>(node.Data());
}

TreeNode& TTreeViewMenuGenericRoutineAndVarHolder::AddTreeViewMenuItem(TreeModel& tree, TreeNode* parent,
                                                                       std::string text, std::string secondaryText,
                                                                       int kind, void* data)
{
    auto item = std::make_unique<TTreeMenuItem>();
    item->Data = data;
    item->Kind = kind;
    item->SecondaryText = std::move(secondaryText);
    TreeNode& node = tree.Add(parent, std::move(text), item.get());
    // The node holds only a raw pointer, so the holder must outlive the use of its nodes. Growth
    // of the vector moves the unique_ptrs but not the objects, and pointers given out earlier stay
    // valid.
    m_items.push_back(std::move(item));
    return node;
}

void TTreeViewMenuGenericRoutineAndVarHolder::SetSearch(std::string_view typed,
                                                        const config::TTreeViewMenuContext& options, bool showShortcut)
{
    CaseSensitive = options.caseSensitive;
    IgnoreAccents = options.ignoreAccents;
    ShowWholeBranchIfMatch = options.showWholeBranchIfMatch;
    ShowShortcut = showShortcut;
    // Only the search text is prepared here; node texts go to the search as they are, together
    // with the two flags. Flags and text must therefore change together. With accents and case
    // both ignored, "é" is folded to "e" and then raised to "E".
    SearchingText = IgnoreAccents ? foundation::FoldAccents(typed) : std::string(typed);
    if (!CaseSensitive)
        SearchingText = rtl::Utf8UpperCase(SearchingText);
}

bool TTreeViewMenuGenericRoutineAndVarHolder::Matches(std::string_view text) const
{
    // Needed by the call but not used: a position of 0 alone means that nothing was found, as
    // positions count from 1.
    size_t length = 0;
    return foundation::FindTextMatch(SearchingText, text, CaseSensitive, IgnoreAccents, length) != 0;
}

bool TTreeViewMenuGenericRoutineAndVarHolder::IsSelectable(const TreeNode& node) const noexcept
{
    return node.Count() == 0 || BranchesSelectable;
}

// Searches again in what remains after each match, so the pieces joined give the whole text back.
// Searching "ab" without case in "xabyAB" gives "x" plain, "ab" found, "y" plain and "AB" found.
std::vector<TTreeViewMenuTextPiece> TTreeViewMenuGenericRoutineAndVarHolder::TextPieces(std::string_view text) const
{
    std::vector<TTreeViewMenuTextPiece> pieces;
    while (!text.empty())
    {
        size_t length = 0;
        const size_t position = foundation::FindTextMatch(SearchingText, text, CaseSensitive, IgnoreAccents, length);
        // A match of length 0 at position 1 would remove nothing from the text, and the loop would
        // never end.
        if (position == 0 || length == 0)
            break;
        // Position and length count code points, while the cuts below need bytes.
        const size_t start = CodePointOffset(text, position - 1);
        const size_t end = start + CodePointOffset(text.substr(start), length);
        if (start > 0)
            pieces.push_back({std::string(text.substr(0, start)), false});
        pieces.push_back({std::string(text.substr(start, end - start)), true});
        text.remove_prefix(end);
    }
    if (!text.empty())
        pieces.push_back({std::string(text), false});
    return pieces;
}

void FillTreeFromStrings(TTreeViewMenuGenericRoutineAndVarHolder& holder, TreeModel& tree,
                         const rtl::TStringList& strings)
{
    for (int index = 0; index < strings.Count(); ++index)
        holder.AddTreeViewMenuItem(tree, nullptr, strings[index], {}, 0, nullptr);
}

TreeNode* ApplyTreeViewMenuSearch(TreeModel& tree, const TTreeViewMenuGenericRoutineAndVarHolder& holder)
{
    // Leaves before BeginUpdate, so that each BeginUpdate is paired with the EndUpdate below.
    if (tree.First() == nullptr)
        return nullptr;
    TreeNode* remembered = nullptr;
    tree.BeginUpdate();
    if (!holder.SearchingText.empty())
    {
        remembered = tree.Filter([&holder](const TreeNode& node) { return holder.Matches(node.Text()); },
                                 {holder.ShowWholeBranchIfMatch, holder.BranchesSelectable});
        for (int index = tree.Count() - 1; index >= 0; --index)
            tree.MakeVisible(*tree.NodeAt(index));
    }
    else
    {
        tree.ShowAll();
        // Stops at the first node in tree order that may be chosen; a branch is passed over unless
        // branches are selectable.
        for (int index = 0; index < tree.Count() && remembered == nullptr; ++index)
            if (holder.IsSelectable(*tree.NodeAt(index)))
                remembered = tree.NodeAt(index);
        tree.FullExpand();
    }
    tree.EndUpdate();
    // Serves a filter that named no node: the first row without children is taken, which may be
    // chosen whatever BranchesSelectable says. Null when there is no such row.
    if (remembered == nullptr)
        for (const framework::TreeRow& row : tree.Rows())
            if (row.node->Count() == 0)
                return row.node;
    return remembered;
}

void SetShortcuts(TreeModel& tree, const TTreeViewMenuGenericRoutineAndVarHolder& holder, int topRow, int rowsOnScreen)
{
    // Clears the whole tree first, not just the rows on screen. A node that was scrolled or
    // filtered away would otherwise keep its old letter and share it with a new one.
    for (int index = 0; index < tree.Count(); ++index)
        if (TTreeMenuItem* item = TreeMenuItemOf(*tree.NodeAt(index)))
            item->ShortcutLetter = ' ';
    const std::vector<framework::TreeRow>& rows = tree.Rows();
    size_t next = 0;
    // A negative `topRow` starts at row 0 but still shortens the range: -2 with 10 rows on screen
    // covers rows 0 to 7.
    for (int row = std::max(0, topRow); row < topRow + rowsOnScreen && row < static_cast<int>(rows.size()); ++row)
    {
        const TreeNode& node = *rows[static_cast<size_t>(row)].node;
        TTreeMenuItem* item = TreeMenuItemOf(node);
        // A skipped row uses up no letter: a branch followed by two leaves gets none, then "0" and
        // "1".
        if (item == nullptr || !holder.IsSelectable(node))
            continue;
        if (next == kShortcutLetters.size())
            break;
        item->ShortcutLetter = kShortcutLetters[next++];
    }
}

TreeNode* FindShortcutNode(const TreeModel& tree, char letter)
{
    // A blank marks a node without a letter, so looking for one would find the first unlettered
    // row.
    if (letter == ' ')
        return nullptr;
    for (const framework::TreeRow& row : tree.Rows())
        if (const TTreeMenuItem* item = TreeMenuItemOf(*row.node); item && item->ShortcutLetter == LowerAscii(letter))
            return row.node;
    return nullptr;
}

int TreeViewMenuChoice(const TreeNode* selected, const TTreeViewMenuGenericRoutineAndVarHolder& holder)
{
    // The -1 is also the result index that TreeViewMenuModalResult turns into "Cancel".
    return selected != nullptr && holder.IsSelectable(*selected) ? selected->AbsoluteIndex() : -1;
}

bool IsAtLeastOneItemVisibleAndSelectable(const TreeModel& tree, const TTreeViewMenuGenericRoutineAndVarHolder& holder)
{
    // The step from First tries each node once, so null means that none qualifies.
    return StepVisibleItem(tree, holder, nullptr, TTreeViewMenuStep::First) != nullptr;
}

TreeNode* StepVisibleItem(const TreeModel& tree, const TTreeViewMenuGenericRoutineAndVarHolder& holder,
                          const TreeNode* current, TTreeViewMenuStep step)
{
    const int count = tree.Count();
    if (count == 0)
        return nullptr;
    const bool forward = step == TTreeViewMenuStep::First || step == TTreeViewMenuStep::Next;
    // One place before the first node or after the last, so that the first offset lands on an end.
    // Without a current node, Next acts as First and Previous as Last.
    int start = forward ? -1 : count;
    if (current != nullptr && (step == TTreeViewMenuStep::Next || step == TTreeViewMenuStep::Previous))
        start = current->AbsoluteIndex();
    // Runs up to `count` itself, so a move from the only node that can be chosen comes back to it.
    for (int offset = 1; offset <= count; ++offset)
    {
        // The remainder of a negative number is negative in C++, hence the added count. With 5
        // nodes, Previous from 0 gives -1, then 4; Next from 4 gives 5, then 0.
        const int index = ((forward ? start + offset : start - offset) % count + count) % count;
        TreeNode* node = tree.NodeAt(index);
        if (node->IsShown() && holder.IsSelectable(*node))
            return node;
    }
    return nullptr;
}

TTreeViewMenuKeyAction TreeViewMenuKeyAction(uint16_t key, unsigned shift, bool searchBoxFocused, size_t caret,
                                             size_t textLength)
{
    const bool ctrl = (shift & kShiftCtrl) != 0;
    // Tested before the switch, so that with Ctrl in the search box the caret's place doesn't
    // matter.
    if (searchBoxFocused && ctrl && key == kKeyEnd)
        return TTreeViewMenuKeyAction::SelectLast;
    if (searchBoxFocused && ctrl && key == kKeyHome)
        return TTreeViewMenuKeyAction::SelectFirst;
    // Ctrl must be up because Windows reports AltGr as Ctrl+Alt, and AltGr is used to type
    // characters. Letter keys have the codes of the capitals, with or without Shift.
    if ((shift & kShiftAlt) != 0 && !ctrl && ((key >= '0' && key <= '9') || (key >= 'A' && key <= 'Z')))
        return TTreeViewMenuKeyAction::Shortcut;
    switch (key)
    {
    case kKeyReturn:
        return TTreeViewMenuKeyAction::Choose;
    case kKeyEscape:
        return TTreeViewMenuKeyAction::Cancel;
    case kKeyEnd:
        // Moves the selection only once the caret can go no further; before that, None leaves the
        // key to the search box. In an empty box both End and Home move the selection at once.
        return caret >= textLength ? TTreeViewMenuKeyAction::SelectLast : TTreeViewMenuKeyAction::None;
    case kKeyHome:
        return caret == 0 ? TTreeViewMenuKeyAction::SelectFirst : TTreeViewMenuKeyAction::None;
    case kKeyUp:
        return TTreeViewMenuKeyAction::SelectPrevious;
    case kKeyDown:
        return TTreeViewMenuKeyAction::SelectNext;
    default:
        return TTreeViewMenuKeyAction::None;
    }
}

int TreeViewMenuModalResult(int resultIndex) noexcept
{
    switch (resultIndex)
    {
    case -3:
        return kModalAll;
    case -2:
        return kModalYes;
    case -1:
        return kModalCancel;
    default:
        // Index 0 is a real node and counts as chosen; values below -3 cancel.
        return resultIndex >= 0 ? kModalOk : kModalCancel;
    }
}

} // namespace mainwindow
