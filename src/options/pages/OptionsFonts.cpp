/*
 * Edits the program's fonts in one row each, with the font of the name box itself as the working
 * copy. Load puts each stored font on its box; leaving the box, changing the size, turning the
 * wheel with Ctrl and the font dialog then change that font, and Save reads it back into the
 * settings. The handlers share the rows array, whose index is also the index of the font's record
 * in the settings. Nothing reaches the settings before Save.
 */
#include "options/pages/OptionsFonts.h"

#include "config/ConfigKeys.h"
#include "options/OptionsWindow.h"
#include "options/pages/PageLayout.h"
#include "platform/framework/Text.h"

namespace options
{

using namespace framework;
using namespace pages;

namespace
{

const foundation::ResourceString rsOptionsEditorFonts{"ulng.rsoptionseditorfonts", "Fonts"};

// The editor, viewer, log and console show text in columns.
bool IsFixedPitchFont(size_t index)
{
    return index == config::rvfEditor || index == config::rvfViewer || index == config::rvfLog ||
           index == config::rvfConsole;
}

} // namespace

const TOptionsEditorClass TfrmOptionsFonts::kClass{
    "TfrmOptionsFonts",         &rsOptionsEditorFonts, {}, 3, false, "/configuration.html#ConfigFonts",
    &MakePage<TfrmOptionsFonts>};

TfrmOptionsFonts::TfrmOptionsFonts()
    : TOptionsEditor(kClass)
{
    GetChildSizing().leftRightSpacing = 8;
    GetChildSizing().topBottomSpacing = 4;
    // The rows are made with the page, their labels named after the fonts' elements, so that the
    // captions are translated and found by the options filter ("font").
    for (const config::FontKey& key : config::MainConfigFonts())
    {
        // The row goes by the font's own number, not by its place in the list, since Load and Save
        // use that number for the settings' record.
        const size_t i = key.font;
        TFontRow& font = rows[i];
        font.row = &AddRow(*this);
        font.row->GetBorderSpacing().top = i == 0 ? 0 : 6;
        font.label =
            &AddTop<Label>(*font.row, ("lbl" + std::string(key.element) + "Font").c_str(), std::string(key.usage));
        font.label->GetBorderSpacing().top = 0;
        Panel& line = AddRow(*font.row);
        line.GetBorderSpacing().top = 2;
        font.size = &line.Add<SpinEdit>();
        font.size->SetAlign(Align::Right);
        font.size->SetWidth(55);
        font.size->GetBorderSpacing().left = 4;
        font.size->SetKeepsZero(true);
        font.size->SetTag(static_cast<intptr_t>(i));
        font.button = &line.Add<Button>();
        font.button->SetCaption("...");
        font.button->SetAlign(Align::Right);
        font.button->SetWidth(30);
        font.button->GetBorderSpacing().left = 4;
        font.button->SetTag(static_cast<intptr_t>(i));
        font.name = &line.Add<Edit>();
        font.name->SetAlign(Align::Client);
        font.name->SetTag(static_cast<intptr_t>(i));
        font.label->SetFocusControl(font.name);

        // The index is captured by value: i ends with each pass of the loop, while the handlers
        // are called long after it.
        font.name->onExit = [this, i](Control&) { edtFontExit(i); };
        font.size->onChange = [this, i](SpinEdit&) { edtFontSizeChange(i); };
        // A delta of zero is refused first, or it would count as a turn down.
        font.name->onMouseWheel = [this, i](Control&, unsigned shift, int delta, Point)
        { return delta != 0 && edtMouseWheel(i, shift, delta > 0); };
        font.button->onClick = [this, i](Control&) { btnSelFontClick(i); };
    }
}

void TfrmOptionsFonts::Init()
{
    const config::TRVFontsOptions& fonts = OptionsSettings().fonts;
    for (size_t i = 0; i < rows.size(); ++i)
        rows[i].size->SetRange(fonts[i].minValue, fonts[i].maxValue);
}

void TfrmOptionsFonts::Load()
{
    const config::TRVFontsOptions& fonts = OptionsSettings().fonts;
    for (size_t i = 0; i < rows.size(); ++i)
    {
        rows[i].name->SetText(fonts[i].name);
        Font font = rows[i].name->GetFont();
        config::ApplyFontOptions(fonts[i], font);
        rows[i].name->SetFont(font);
        rows[i].size->SetValue(fonts[i].size);
    }
}

TOptionsSaveFlags TfrmOptionsFonts::Save()
{
    config::TRVFontsOptions& fonts = OptionsSettings().fonts;
    // edtFontExit runs first because a name typed while the box still has the focus has not
    // reached the box's font yet.
    for (size_t i = 0; i < rows.size(); ++i)
    {
        // The name box's font has no quality: the record keeps its own.
        edtFontExit(i);
        config::GetFontOptions(rows[i].name->GetFont(), fonts[i]);
    }
    return 0;
}

void TfrmOptionsFonts::edtFontExit(size_t index)
{
    Edit& name = *rows[index].name;
    if (name.GetFont().Name() == name.Text())
        return;
    Font font = name.GetFont();
    font.SetName(name.Text());
    name.SetFont(font);
}

void TfrmOptionsFonts::edtFontSizeChange(size_t index)
{
    Edit& name = *rows[index].name;
    const int size = static_cast<int>(rows[index].size->Value());
    if (name.GetFont().PointSize() == size)
        return;
    Font font = name.GetFont();
    font.SetPointSize(size);
    name.SetFont(font);
}

bool TfrmOptionsFonts::edtMouseWheel(size_t index, unsigned shift, bool up)
{
    // Both the setting and the Ctrl key are needed, else the wheel is left to others. With both,
    // it counts as used even at the end of the range, where the size stays.
    if (!OptionsSettings().mouseZoomWithCtrlWheel || (shift & ShiftCtrl) == 0)
        return false;
    const config::TRVFontOptions& record = OptionsSettings().fonts[index];
    const int size = static_cast<int>(rows[index].size->Value());
    // With a range of 6 to 72, turning up at 72 leaves 72, and turning down there gives 71.
    int wanted = size;
    if (!up && size > record.minValue)
        wanted = size - 1;
    else if (up && size < record.maxValue)
        wanted = size + 1;
    if (wanted != size)
    {
        Edit& name = *rows[index].name;
        Font font = name.GetFont();
        font.SetPointSize(wanted);
        name.SetFont(font);
        rows[index].size->SetValue(wanted);
    }
    return true;
}

void TfrmOptionsFonts::btnSelFontClick(size_t index)
{
    Edit& name = *rows[index].name;
    dlgFnt.font = name.GetFont();
    // One dialog serves every row, so both flags are set again at each click; a value left from
    // another font's row would limit the wrong choice.
    dlgFnt.fixedPitchOnly = IsFixedPitchFont(index);
    dlgFnt.noStyleChoice = IsFixedPitchFont(index);
    if (!dlgFnt.Execute(this))
        return;
    Font font = dlgFnt.font;
    // The box keeps its own text colour, whatever colour the dialog's font brings.
    font.SetColor(name.GetFont().GetColor());
    // The font goes in before the name and the size, so that edtFontExit and edtFontSizeChange,
    // which compare with it, find nothing left to change.
    name.SetFont(font);
    name.SetText(font.Name());
    rows[index].size->SetValue(font.PointSize());
}

} // namespace options
