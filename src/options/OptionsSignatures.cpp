/*
 * Folds the state of a control into a running 32-bit signature, by rules chosen from its class
 * name. SignatureKindOf picks the kind, and StateSignature feeds the matching fields on from the
 * seed it is given, so the order in which controls are folded counts. A kind that contributes
 * nothing hands the seed back.
 */
#include "options/OptionsSignatures.h"

#include "config/Crc32.h"

#include <utility>

namespace options
{

uint32_t Int32Signature(uint32_t seed, int32_t value)
{
    return config::UpdateCrc32Int32(seed, value);
}

TSignatureKind SignatureKindOf(std::string_view className)
{
    static constexpr std::pair<std::string_view, TSignatureKind> kKinds[] = {
        {"TCheckBox", TSignatureKind::Check},
        {"TRadioGroup", TSignatureKind::Index},
        {"TRadioButton", TSignatureKind::Check},
        {"TEdit", TSignatureKind::Text},
        {"TLabeledEdit", TSignatureKind::Text},
        {"TFileNameEdit", TSignatureKind::Text},
        {"TDirectoryEdit", TSignatureKind::Text},
        {"TComboBox", TSignatureKind::ComboBox},
        {"TComboBoxAutoWidth", TSignatureKind::ComboBox},
        {"TSpinEdit", TSignatureKind::Value},
        {"TColorBox", TSignatureKind::Value},
        {"TLUXColorBox", TSignatureKind::Value},
        {"TTrackBar", TSignatureKind::Value},
        {"TListBox", TSignatureKind::ListBox},
        {"TListView", TSignatureKind::ListView},
        {"TMemo", TSignatureKind::Memo},
    };
    for (const auto& [name, kind] : kKinds)
        if (name == className)
            return kind;
    return TSignatureKind::None;
}

uint32_t StateSignature(const TSignatureState& state, uint32_t seed)
{
    switch (state.kind)
    {
    case TSignatureKind::None:
        return seed;
    case TSignatureKind::Check:
        return BooleanSignature(seed, state.checked);
    case TSignatureKind::Index:
        return Int32Signature(seed, state.index);
    case TSignatureKind::Text:
        return StringSignature(seed, state.text);
    case TSignatureKind::ComboBox:
        // Without a selected item the index is left out and an editable box is told apart by its
        // text alone; a drop-down list then folds nothing.
        if (state.index != -1)
            seed = Int32Signature(seed, state.index);
        return state.dropDownList ? seed : StringSignature(seed, state.text);
    case TSignatureKind::Value:
        return Int32Signature(seed, state.value);
    case TSignatureKind::ListBox:
        return state.multiSelect ? seed : Int32Signature(seed, state.index);
    case TSignatureKind::ListView:
        // The position goes in with the mark: checks on, off, on fold 1, 0, 3. Without check boxes
        // the seed passes through.
        if (state.checkBoxes)
            for (size_t i = 0; i < state.itemsChecked.size(); ++i)
                seed = Int32Signature(seed, state.itemsChecked[i] ? static_cast<int32_t>(i + 1) : 0);
        return seed;
    case TSignatureKind::Memo:
        // The count goes first so that an added empty line shows, even where an empty text folds
        // nothing.
        seed = Int32Signature(seed, static_cast<int32_t>(state.lines.size()));
        for (const std::string& line : state.lines)
            seed = StringSignature(seed, line);
        return seed;
    }
    return seed;
}

} // namespace options
