/*
 * Builds dialogs from small steps: each Add helper creates a control through its parent's Add,
 * sets its layout and returns it by reference, so the caller can fill or adjust it further.
 * SetUpDialog prepares the form itself and uses AddRow for the bottom panel that takes the
 * buttons. No state is kept between calls.
 */
#include "tools/multirename/MultiRenameForms.h"

#include "controls/DialogButtons.h"

namespace multirename
{

using namespace framework;

Panel& SetUpDialog(Form& form, const char* name, int spacing, bool sizable, Button*& ok, Button*& cancel)
{
    form.SetName(name);
    // A sizable form keeps the border, icons and size it already has; the other kind gets its size
    // from its contents through AutoSize.
    if (!sizable)
    {
        form.SetBorderStyle(BorderStyle::Dialog);
        form.SetBorderIcons(BorderIconSystemMenu);
        form.SetAutoSize(true);
    }
    form.SetPosition(FormPosition::OwnerFormCenter);
    form.GetChildSizing().leftRightSpacing = spacing;
    form.GetChildSizing().topBottomSpacing = spacing;
    Panel& buttons = AddRow(form, Align::Bottom, spacing);
    buttons.SetName("ButtonPanel");
    controls::AddOkCancelButtons(buttons, ok, cancel);
    return buttons;
}

// The spacing goes to the left of a left-aligned row and above a row of any other alignment. The
// row gets no name here; a caller that needs one sets it, as SetUpDialog does.
Panel& AddRow(Control& parent, Align align, int spacingBefore)
{
    Panel& row = parent.Add<Panel>();
    row.SetBevelOuter(Bevel::None);
    row.SetShowCaption(false);
    row.SetAlign(align);
    row.SetAutoSize(true);
    (align == Align::Left ? row.GetBorderSpacing().left : row.GetBorderSpacing().top) = spacingBefore;
    return row;
}

Label& AddLabel(Control& parent, const char* name, const char* caption, Align align)
{
    Label& label = parent.Add<Label>();
    label.SetName(name);
    label.SetCaption(caption);
    label.SetAlign(align);
    return label;
}

GroupBox& AddRadioGroup(Control& parent, const char* name, const char* caption)
{
    GroupBox& group = parent.Add<GroupBox>();
    group.SetName(name);
    group.SetCaption(caption);
    group.SetAlign(Align::Left);
    group.SetAutoSize(true);
    group.GetChildSizing().leftRightSpacing = 8;
    group.GetChildSizing().topBottomSpacing = 4;
    group.GetChildSizing().verticalSpacing = 2;
    return group;
}

RadioButton& AddRadio(GroupBox& group, const char* name, const char* caption)
{
    RadioButton& button = group.Add<RadioButton>();
    button.SetName(name);
    button.SetCaption(caption);
    button.SetAlign(Align::Top);
    button.SetAutoSize(true);
    return button;
}

} // namespace multirename
