#include "options/ControlSignatures.h"

#include "controls/FileNameEdit.h"
#include "controls/LUXColorBox.h"
#include "controls/LUXComboBox.h"
#include "platform/framework/ColorBox.h"
#include "platform/framework/ExtControls.h"
#include "platform/framework/StdControls.h"

#include <typeindex>
#include <utility>
#include <vector>

namespace options
{

namespace
{

using namespace framework;

const std::pair<std::type_index, std::string_view> kClassNames[] = {
    {typeid(CheckBox), "TCheckBox"},
    {typeid(RadioGroup), "TRadioGroup"},
    {typeid(RadioButton), "TRadioButton"},
    {typeid(Edit), "TEdit"},
    {typeid(LabeledEdit), "TLabeledEdit"},
    {typeid(controls::TFileNameEdit), "TFileNameEdit"},
    {typeid(controls::TDirectoryEdit), "TDirectoryEdit"},
    {typeid(ComboBox), "TComboBox"},
    {typeid(controls::TComboBoxAutoWidth), "TComboBoxAutoWidth"},
    {typeid(SpinEdit), "TSpinEdit"},
    {typeid(ColorBox), "TColorBox"},
    {typeid(controls::TLUXColorBox), "TLUXColorBox"},
    {typeid(TrackBar), "TTrackBar"},
    {typeid(ListBox), "TListBox"},
    {typeid(Memo), "TMemo"},
};

TSignatureState StateOf(const Component& component)
{
    TSignatureState state;
    state.kind = SignatureKindOf(RunTimeClassName(component));
    auto& control = const_cast<Component&>(component);
    if (auto* box = dynamic_cast<CheckBox*>(&control))
        state.checked = box->Checked();
    else if (auto* radio = dynamic_cast<RadioButton*>(&control))
        state.checked = radio->Checked();
    else if (auto* group = dynamic_cast<RadioGroup*>(&control))
        state.index = group->ItemIndex();
    else if (auto* memo = dynamic_cast<Memo*>(&control))
        state.lines = memo->Lines();
    else if (auto* edit = dynamic_cast<Edit*>(&control))
        state.text = edit->Text();
    else if (auto* field = dynamic_cast<EditButton*>(&control))
        state.text = field->Text();
    else if (auto* luxColors = dynamic_cast<controls::TLUXColorBox*>(&control))
        state.value = static_cast<int32_t>(luxColors->Selected());
    else if (auto* colors = dynamic_cast<ColorBox*>(&control))
        state.value = colors->ItemIndex() < 0 ? -1 : static_cast<int32_t>(colors->Colors(colors->ItemIndex()));
    else if (auto* combo = dynamic_cast<ComboBox*>(&control))
    {
        state.index = combo->ItemIndex();
        state.dropDownList = combo->Style() == ComboStyle::DropDownList;
        if (!state.dropDownList)
            state.text = combo->Text();
    }
    else if (auto* spin = dynamic_cast<SpinEdit*>(&control))
        state.value = static_cast<int32_t>(spin->Value());
    else if (auto* track = dynamic_cast<TrackBar*>(&control))
        state.value = track->Position();
    else if (auto* list = dynamic_cast<ListBox*>(&control))
    {
        state.multiSelect = list->MultiSelect();
        state.index = list->ItemIndex();
    }
    return state;
}

struct ComponentAccess
{
    std::string_view ClassName(const Component& component) const { return RunTimeClassName(component); }
    TSignatureState State(const Component& component) const { return StateOf(component); }
    std::vector<const Component*> Owned(const Component& component) const
    {
        std::vector<const Component*> owned;
        for (const auto& child : component.Components())
            owned.push_back(child.get());
        return owned;
    }
};

} // namespace

std::string_view RunTimeClassName(const framework::Component& component)
{
    const std::type_index type(typeid(component));
    for (const auto& [known, name] : kClassNames)
        if (known == type)
            return name;
    return {};
}

uint32_t ControlSignature(const framework::Component& control, uint32_t seed)
{
    return StateSignature(StateOf(control), seed);
}

uint32_t ControlTreeSignature(const framework::Component& control, uint32_t seed)
{
    return TreeSignature(control, seed, ComponentAccess{});
}

} // namespace options
