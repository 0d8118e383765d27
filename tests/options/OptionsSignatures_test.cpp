// The folding of the change signatures over values and over an owner tree of controls, with the
// check values the folding must give whatever the implementation.
#include "options/OptionsSignatures.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace options
{
namespace
{

// Checks how strings, booleans and integers fold into a running 32-bit signature, and how a
// control's state and a whole owner tree fold through the same functions. A fold takes the
// signature so far and returns the next one, so expected values are written as nested calls, the
// innermost folded first. Literal numbers pin the basic folds, and the later expectations are
// built from those folds. The tree tests use plain nodes read through an accessor, so no window is
// needed.
TEST(OptionsSignatures, FoldsValuesAsTheCrcOfTheirBytes)
{
    EXPECT_EQ(StringSignature(0, "abc"), 0x352441C2u);
    // Folding in pieces equals folding the joined text, so no length or separator goes in between.
    EXPECT_EQ(StringSignature(StringSignature(0, "a"), "bc"), 0x352441C2u);
    EXPECT_EQ(StringSignature(0x1234u, ""), 0x1234u);
    EXPECT_EQ(BooleanSignature(0, false), 0x70659EFFu);
    EXPECT_EQ(BooleanSignature(0, true), 0x84B12BAEu);
    // False folds as the single byte 0x23, the character '#', not as a zero byte.
    EXPECT_EQ(BooleanSignature(0, false), StringSignature(0, "#"));
    // The lowest byte goes first: 0x64636261 folds as 61 62 63 64, which is "abcd".
    EXPECT_EQ(Int32Signature(0, 0x64636261), StringSignature(0, "abcd"));
    EXPECT_EQ(Int64Signature(0, 0x6867666564636261), StringSignature(0, "abcdefgh"));
    EXPECT_EQ(Int32Signature(0, -1), StringSignature(0, std::string(4, '\xFF')));
}

TEST(OptionsSignatures, EachKindFoldsWhatItShows)
{
    TSignatureState combo{.kind = TSignatureKind::ComboBox};
    EXPECT_EQ(StateSignature(combo, 7), 7u) << "no item and no text fold nothing";
    combo.index = 2;
    combo.text = "two";
    EXPECT_EQ(StateSignature(combo, 0), StringSignature(Int32Signature(0, 2), "two"));
    combo.dropDownList = true;
    EXPECT_EQ(StateSignature(combo, 0), Int32Signature(0, 2)) << "a list without an edit field folds its index";

    TSignatureState memo{.kind = TSignatureKind::Memo};
    memo.lines = {"", "", ""};
    // The line count is folded first, so three empty lines still differ from an empty memo.
    EXPECT_EQ(StateSignature(memo, 0), Int32Signature(0, 3));
    memo.lines = {"a", "", "bc"};
    EXPECT_EQ(StateSignature(memo, 0), StringSignature(Int32Signature(0, 3), "abc"));

    TSignatureState group{.kind = TSignatureKind::Index};
    // An unset index folds as -1 here, whereas the combo box above skips it.
    EXPECT_EQ(StateSignature(group, 0), Int32Signature(0, -1));
    TSignatureState list{.kind = TSignatureKind::ListBox};
    list.index = 1;
    EXPECT_EQ(StateSignature(list, 0), Int32Signature(0, 1));
    list.multiSelect = true;
    // With multiple selection the index of 1 is ignored and the seed of 5 comes back.
    EXPECT_EQ(StateSignature(list, 5), 5u);
    TSignatureState view{.kind = TSignatureKind::ListView};
    view.itemsChecked = {true, false, true};
    EXPECT_EQ(StateSignature(view, 5), 5u) << "without check boxes";
    view.checkBoxes = true;
    // A checked item folds its position counted from one and an unchecked item folds 0, so true,
    // false, true gives 1, 0, 3.
    EXPECT_EQ(StateSignature(view, 0), Int32Signature(Int32Signature(Int32Signature(0, 1), 0), 3));
}

TEST(OptionsSignatures, ClassesAreMatchedByTheirWholeName)
{
    EXPECT_EQ(SignatureKindOf("TCheckBox"), TSignatureKind::Check);
    EXPECT_EQ(SignatureKindOf("TComboBoxAutoWidth"), TSignatureKind::ComboBox);
    EXPECT_EQ(SignatureKindOf("TLUXColorBox"), TSignatureKind::Value);
    EXPECT_EQ(SignatureKindOf("TFileNameEdit"), TSignatureKind::Text);
    for (const char* other : {"TCheckBoxEx", "tcheckbox", "TLabel", "TButton", "TPanel", "TTreeView", ""})
        EXPECT_EQ(SignatureKindOf(other), TSignatureKind::None) << other;
}

// A component of a page: its class, what it shows and what it owns.
struct Node
{
    std::string className{};
    TSignatureState state{};
    // Plain pointers that own nothing: the nodes must outlive the tree, and a node assigned anew
    // is seen at the next walk.
    std::vector<const Node*> owned{};
};

struct NodeAccess
{
    std::string_view ClassName(const Node& node) const { return node.className; }
    TSignatureState State(const Node& node) const { return node.state; }
    const std::vector<const Node*>& Owned(const Node& node) const { return node.owned; }
};

Node CheckBox(bool checked)
{
    TSignatureState state{.kind = TSignatureKind::Check};
    state.checked = checked;
    return {.className = "TCheckBox", .state = state};
}

TEST(OptionsSignatures, ThePageWalkVisitsPanelsButNotARadioGroupsOwnButtons)
{
    Node box = CheckBox(false);
    Node page{.className = "TfrmPage", .owned = {&box}};
    EXPECT_EQ(TreeSignature(page, 0, NodeAccess{}), 0x70659EFFu);
    box = CheckBox(true);
    EXPECT_EQ(TreeSignature(page, 0, NodeAccess{}), 0x84B12BAEu);

    Node inPanel = CheckBox(false);
    Node panel{.className = "TPanel", .owned = {&inPanel}};
    Node groupButton = CheckBox(true);
    TSignatureState groupState{.kind = TSignatureKind::Index};
    groupState.index = 1;
    Node group{.className = "TRadioGroup", .state = groupState, .owned = {&groupButton}};
    Node label{.className = "TLabel"};
    Node page2{.className = "TfrmPage", .owned = {&label, &panel, &group}};
    // The label and the panel add nothing themselves. The panel's box folds false, then the group
    // folds its index 1; its checked button would add a further fold if it were visited.
    EXPECT_EQ(TreeSignature(page2, 0, NodeAccess{}), Int32Signature(BooleanSignature(0, false), 1));

    // Changed and changed back: the first signature again.
    const uint32_t before = TreeSignature(page2, 0, NodeAccess{});
    inPanel = CheckBox(true);
    EXPECT_NE(TreeSignature(page2, 0, NodeAccess{}), before);
    inPanel = CheckBox(false);
    EXPECT_EQ(TreeSignature(page2, 0, NodeAccess{}), before);
}

} // namespace
} // namespace options
