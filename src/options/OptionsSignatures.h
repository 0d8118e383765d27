// Change signatures: a CRC-32 folded over what a page's controls show, so that a page can tell after
// loading whether the user changed anything. The walk over a page's owner tree is a template here, so
// that its rules (which kinds fold what, a radio group's own buttons skipped) hold natively too.
#pragma once

#include "config/Crc32.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace options
{

// The lists of lower layers (the plug-in lists) fold their entries with the same three.
using config::BooleanSignature;
using config::Int64Signature;
using config::StringSignature;
// The four bytes of a control's 32-bit value, low byte first.
uint32_t Int32Signature(uint32_t seed, int32_t value);

// What a control of a folded class contributes; every other class folds nothing.
enum class TSignatureKind
{
    None,
    Check,    // "TCheckBox", "TRadioButton": one Boolean byte
    Index,    // "TRadioGroup": the selected index, -1 included
    Text,     // "TEdit", "TLabeledEdit", "TFileNameEdit", "TDirectoryEdit": the text when not empty
    ComboBox, // "TComboBox", "TComboBoxAutoWidth"
    Value,    // "TSpinEdit", "TColorBox", "TLUXColorBox", "TTrackBar": four bytes
    ListBox,  // "TListBox": the index unless several items may be selected
    ListView, // "TListView": the check marks, when it has them
    Memo,     // "TMemo": the line count, then the lines
};

// By the run-time class name, compared exactly: a derived class of another name folds nothing.
TSignatureKind SignatureKindOf(std::string_view className);

struct TSignatureState
{
    TSignatureKind kind = TSignatureKind::None;
    bool checked = false;
    int32_t index = -1;
    int32_t value = 0;
    std::string text{};
    // A combo box without an edit field folds its index only.
    bool dropDownList = false;
    bool multiSelect = false;
    bool checkBoxes = false;
    std::vector<bool> itemsChecked{};
    std::vector<std::string> lines{};
};

uint32_t StateSignature(const TSignatureState& state, uint32_t seed);

// The control's state, then that of every component it owns in the owner's order. What a folded
// control owns is its own inside (a radio group's buttons, which are its items; the field of a spin
// edit or of a file-name edit) and is not visited. `access` gives for a node: ClassName(node),
// State(node) and Owned(node) (a range of node pointers).
template <class Node, class Access> uint32_t TreeSignature(const Node& node, uint32_t seed, const Access& access)
{
    if (SignatureKindOf(access.ClassName(node)) != TSignatureKind::None)
        return StateSignature(access.State(node), seed);
    for (const Node* owned : access.Owned(node))
        seed = TreeSignature(*owned, seed, access);
    return seed;
}

} // namespace options
