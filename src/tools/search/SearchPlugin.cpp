// The content-plug-in conditions' frame and its rows.
#include "config/Histories.h"
#include "controls/ShowMsg.h"
#include "platform/rtl/Format.h"
#include "platform/rtl/FormatSettings.h"
#include "tools/search/ContentPlugins.h"
#include "tools/search/FindDlg.h"

#include <windows.h>

#include <cmath>

namespace search
{

using namespace framework;

namespace
{

// A list entry pairs the shown text with the code that a condition stores. The code travels as the
// item's object, so the order of the entries can change without touching saved conditions.
struct TOperator
{
    int code;
    const char* text;
};

// The entries come in the order shown, and FieldChange preselects the first, so that one is the
// default. For texts the list position and the code differ: "=(case)" is the third item (index 2)
// but has code 0, while the plain "=" at index 0 has code 6. An unknown type gives an empty list,
// and Read then stores Compare 0.
std::vector<TOperator> OperatorsFor(int fieldType)
{
    switch (fieldType)
    {
    case ft_numeric_32:
    case ft_numeric_64:
    case ft_numeric_floating:
    case ft_date:
    case ft_time:
    case ft_datetime:
        return {{0, "="}, {1, "!="}, {2, ">"}, {3, "<"}, {4, ">="}, {5, "<="}};
    case ft_boolean:
        return {{0, "="}};
    case ft_multiplechoice:
        return {{0, "="}, {1, "!="}};
    case ft_string:
    case ft_stringw:
        return {{6, "="},         {7, "!="},         {0, "=(case)"},        {1, "!=(case)"},
                {10, "contains"}, {11, "!contains"}, {8, "contains(case)"}, {9, "!contains(case)"},
                {12, "regexp"},   {13, "!regexp"}};
    case ft_fulltext:
    case ft_fulltextw:
        return {{10, "contains"}, {11, "!contains"}, {8, "contains(case)"}, {9, "!contains(case)"}};
    default:
        return {};
    }
}

// The DropDownList style lets the user pick but not type, so the text of such a box comes from its
// items. The left alignment is a default that the caller may replace, as the unit box does.
ComboBox& AddList(Control& parent, const char* name)
{
    ComboBox& combo = parent.Add<ComboBox>();
    combo.SetName(name);
    combo.SetStyle(ComboStyle::DropDownList);
    combo.SetAlign(Align::Left);
    combo.GetBorderSpacing().right = 4;
    return combo;
}

// The picker starts at a whole second, because Read stores its value unrounded and a hidden
// fraction would make an "=" comparison miss. Day and time of day add up, as TDateTime counts days
// with the time as the fraction.
rtl::TDateTime NowWithoutMilliseconds()
{
    SYSTEMTIME now{};
    ::GetLocalTime(&now);
    return rtl::EncodeDate(now.wYear, now.wMonth, now.wDay) + rtl::EncodeTime(now.wHour, now.wMinute, now.wSecond, 0);
}

std::string VariantText(const TVariant& value)
{
    return filesources::VariantToText(value);
}

} // namespace

// The handlers are connected before the plug-in list is filled, and the panel ends with a call of
// PluginChange or FieldChange, so that a new row is consistent before anyone reads it or calls
// Set.
TPluginPanel::TPluginPanel()
{
    SetBevelOuter(Bevel::None);
    SetAlign(Align::Top);
    SetAutoSize(true);
    GetBorderSpacing().bottom = 2;
    cmbPlugin = &AddList(*this, "cmbPlugin");
    cmbField = &AddList(*this, "cmbField");
    cmbOperator = &AddList(*this, "cmbOperator");
    pnlValue = &Add<Panel>();
    pnlValue->SetBevelOuter(Bevel::None);
    pnlValue->SetAlign(Align::Client);
    pnlValue->SetAutoSize(true);
    cmbUnit = &AddList(*pnlValue, "cmbUnit");
    cmbUnit->SetAlign(Align::Right);
    cmbUnit->SetWidth(80);
    // The combo box, the number box and the date picker share the client area of pnlValue.
    // FieldChange shows the one that fits the field's type and hides the other two.
    cmbValue = &pnlValue->Add<ComboBox>();
    cmbValue->SetName("cmbValue");
    cmbValue->SetAlign(Align::Client);
    edtValue = &pnlValue->Add<CalcEdit>();
    edtValue->SetName("edtValue");
    edtValue->SetAlign(Align::Client);
    dtpValue = &pnlValue->Add<DateTimePicker>();
    dtpValue->SetName("dtpValue");
    dtpValue->SetAlign(Align::Client);
    dtpValue->SetKind(DateTimeKind::DateTime);
    edtValue->calculatorColor = kColorWindow;
    edtValue->calculatorFontColor = kColorWindowText;
    edtValue->calculatorButtonFontColor = kColorBtnText;
    edtValue->Field().onKeyPress = [this](Control&, std::string& character) { FilterKey(character); };
    cmbValue->onKeyPress = [this](Control&, std::string& character) { FilterKey(character); };
    cmbPlugin->onChange = [this](ComboBox&) { PluginChange(); };
    cmbField->onChange = [this](ComboBox&) { FieldChange(); };
    // The default is a message box. The frame replaces it in btnAddClick when it has a handler of
    // its own.
    showError = [](const std::string& text) { controls::MsgError(text); };

    if (TWDXModuleList* modules = ContentModules())
        for (int i = 0; i < modules->Count(); ++i)
        {
            TWDXModule* module = modules->GetWdxModule(i);
            // A module that is already loaded is taken as it is, another one is loaded now. One
            // that fails to load is left out of the list, so Set reports a condition that names it
            // as not found.
            if (module && (module->IsLoaded() || module->LoadModule()))
                cmbPlugin->AddItem(module->GetName());
        }
    if (!cmbPlugin->Items().empty())
    {
        cmbPlugin->SetItemIndex(0);
        PluginChange();
    }
    else
        FieldChange();
}

// The module is found by its name and not by the item's index, since modules that did not load
// have no item. With modules A, B and C where B fails, C is item 1 of the box but module 2 of the
// list.
TWDXModule* TPluginPanel::SelectedModule() const
{
    TWDXModuleList* modules = ContentModules();
    if (!modules || cmbPlugin->ItemIndex() < 0)
        return nullptr;
    return modules->GetWdxModuleByName(cmbPlugin->Text());
}

// Item i of cmbField belongs to m_fields[i]. The range check also covers -1, the index when
// nothing is selected. The pointers are borrowed from the module's field list.
const TWdxField* TPluginPanel::SelectedField() const
{
    const int index = cmbField->ItemIndex();
    return index >= 0 && index < static_cast<int>(m_fields.size()) ? m_fields[static_cast<size_t>(index)] : nullptr;
}

// Rebuilds the field box and m_fields together and then passes on to FieldChange, so a new plug-in
// also resets operator, value and unit. Without a module it returns before anything is cleared.
void TPluginPanel::PluginChange()
{
    TWDXModule* module = SelectedModule();
    if (!module)
        return;
    cmbField->ClearItems();
    m_fields.clear();
    const filesources::TWdxFieldList& fields = module->FieldList();
    // A null field is skipped in both lists, which keeps their indexes in step.
    for (int i = 0; i < fields.Count(); ++i)
        if (const TWdxField* field = fields.Get(i))
        {
            // The user sees the localized name where there is one; Read stores FieldName, so a
            // saved condition does not depend on the language.
            cmbField->AddItem(field->LocalizedName.empty() ? field->FieldName : field->LocalizedName);
            m_fields.push_back(field);
        }
    if (!m_fields.empty())
        cmbField->SetItemIndex(0);
    FieldChange();
}

// Puts every control after the field box back to its start state and then sets it up for the
// field's type. Whatever was entered before is lost, so Set has to call this before it fills in
// operator, value and unit.
void TPluginPanel::FieldChange()
{
    cmbUnit->ClearItems();
    cmbValue->ClearItems();
    cmbValue->SetText("");
    cmbValue->SetVisible(true);
    dtpValue->SetValue(NowWithoutMilliseconds());
    dtpValue->SetVisible(false);
    edtValue->SetText("");
    edtValue->SetVisible(false);
    cmbOperator->ClearItems();
    const TWdxField* field = SelectedField();
    if (!field)
    {
        cmbUnit->SetVisible(false);
        return;
    }
    const int type = field->FieldType;
    // In a multiple-choice field the unit names are the choices themselves. They go into the value
    // box further down, and the unit box stays empty and hidden.
    if (type != ft_multiplechoice)
        for (const std::string& unit : field->LocalizedUnitNames.empty() ? field->UnitNames : field->LocalizedUnitNames)
            cmbUnit->AddItem(unit);
    cmbUnit->SetVisible(type != ft_multiplechoice && !cmbUnit->Items().empty());
    if (cmbUnit->Visible())
        cmbUnit->SetItemIndex(0);
    for (const TOperator& op : OperatorsFor(type))
    {
        cmbOperator->AddItem(op.text);
        // The code is attached to the item just added, whose index is the new count minus one.
        // Read and Set work with this object and not with the text.
        cmbOperator->SetItemObject(static_cast<int>(cmbOperator->Items().size()) - 1, op.code);
    }
    // The range test relies on the three numeric types having consecutive values, with
    // ft_numeric_32 the lowest and ft_numeric_floating the highest. FilterKey and Set use the same
    // test.
    if (type >= ft_numeric_32 && type <= ft_numeric_floating)
    {
        cmbValue->SetVisible(false);
        edtValue->SetVisible(true);
    }
    else if (IsDateTimeFieldType(type))
    {
        cmbValue->SetVisible(false);
        dtpValue->SetVisible(true);
    }
    else if (type == ft_boolean)
    {
        cmbValue->SetStyle(ComboStyle::DropDownList);
        // "True" must stay at index 0 and "False" at index 1, because Set selects them by these
        // numbers.
        cmbValue->SetItems({"True", "False"});
        cmbValue->SetItemIndex(0);
    }
    else if (type == ft_multiplechoice)
    {
        cmbValue->SetStyle(ComboStyle::DropDownList);
        // The localized choices are shown in the order of UnitNames, so that Read can turn the
        // selected index back into the unlocalized name.
        cmbValue->SetItems(field->LocalizedUnitNames.empty() ? field->UnitNames : field->LocalizedUnitNames);
        if (!cmbValue->Items().empty())
            cmbValue->SetItemIndex(0);
    }
    else
    {
        // The style is set again for text fields, because an earlier boolean or multiple-choice
        // field may have left the box as a pure list. Here any text can be typed, and the search
        // history is offered below it.
        cmbValue->SetStyle(ComboStyle::DropDown);
        cmbValue->SetItems(HistoryTexts(config::HistoryKind::SearchText));
    }
    if (!cmbOperator->Items().empty())
        cmbOperator->SetItemIndex(0);
}

// Rejects a key by emptying its string. Fields that are not numeric let every key through. For
// ft_numeric_32 "7" and backspace pass while a decimal separator is dropped; for
// ft_numeric_floating the separator of the user's format settings passes too.
void TPluginPanel::FilterKey(std::string& character) const
{
    const TWdxField* field = SelectedField();
    if (!field || character.empty())
        return;
    const int type = field->FieldType;
    if (type < ft_numeric_32 || type > ft_numeric_floating)
        return;
    const char c = character[0];
    // The key arrives as a string that can hold a character of several bytes, hence the size test:
    // the first byte alone does not identify the key.
    const bool digit = character.size() == 1 && c >= '0' && c <= '9';
    const bool back = character.size() == 1 && c == '\b';
    const bool separator =
        type == ft_numeric_floating && character.size() == 1 && c == rtl::DefaultFormatSettings().decimalSeparator;
    if (!digit && !back && !separator)
        character.clear();
}

// Turns the row into a condition with unlocalized names. It does not fail on incomplete input: a
// part that is not selected keeps its default, and a value that can't be converted is left empty.
TPluginSearchRec TPluginPanel::Read() const
{
    TPluginSearchRec condition;
    condition.Plugin = cmbPlugin->Text();
    const TWdxField* field = SelectedField();
    if (field)
    {
        condition.Field = field->FieldName;
        condition.FieldType = field->FieldType;
    }
    const int op = cmbOperator->ItemIndex();
    // The stored code is the item's object, not its index. With no operator selected the code is
    // 0.
    condition.Compare = op >= 0 ? static_cast<int32_t>(cmbOperator->ItemObject(op)) : 0;
    const int unit = cmbUnit->ItemIndex();
    // The box may show localized units, so the index is used to fetch the name from UnitNames.
    // When the index finds none there, the shown text is taken.
    condition.UnitName = field && unit >= 0 && unit < static_cast<int>(field->UnitNames.size())
                             ? field->UnitNames[static_cast<size_t>(unit)]
                             : cmbUnit->Text();
    try
    {
        switch (condition.FieldType)
        {
        case ft_multiplechoice:
        {
            const int choice = cmbValue->ItemIndex();
            // The value is taken from UnitNames and not from the box, whose text may be localized.
            // With nothing selected the value stays empty.
            if (field && choice >= 0 && choice < static_cast<int>(field->UnitNames.size()))
                condition.Value =
                    StrToVariantByFieldType(field->UnitNames[static_cast<size_t>(choice)], condition.FieldType);
            break;
        }
        case ft_numeric_32:
        case ft_numeric_64:
            // Whole-number fields round the entry to the nearest integer, halves away from zero:
            // 2.5 becomes 3 and -2.5 becomes -3.
            condition.Value = static_cast<int64_t>(std::llround(edtValue->Value()));
            break;
        case ft_numeric_floating:
            condition.Value = edtValue->Value();
            break;
        case ft_date:
        case ft_time:
        case ft_datetime:
            condition.Value = dtpValue->Value();
            break;
        default:
            condition.Value = StrToVariantByFieldType(cmbValue->Text(), condition.FieldType);
            break;
        }
    }
    catch (const rtl::Exception&)
    {
        // Plug-in, field, operator and unit are kept; just the value is dropped, so one bad entry
        // does not stop the other rows from being saved.
        condition.Value = {};
    }
    return condition;
}

// The inverse of Read. The order matters: choosing the plug-in resets the field, and choosing the
// field resets operator, value and unit, so those three come last. An unknown plug-in or field is
// reported, and the remaining steps still run on whatever is selected then.
void TPluginPanel::Set(const TPluginSearchRec& condition)
{
    const int plugin = cmbPlugin->IndexOf(condition.Plugin);
    if (plugin < 0)
        showError(rtl::Format("Plugin \"%s\" not found!", {condition.Plugin}));
    else
    {
        cmbPlugin->SetItemIndex(plugin);
        PluginChange();
    }
    TWDXModule* module = SelectedModule();
    const int fieldIndex = module ? module->GetFieldIndex(condition.Field) : -1;
    if (fieldIndex < 0)
        showError(rtl::Format("Field \"%s\" not found!", {condition.Field}));
    else
    {
        cmbField->SetItemIndex(fieldIndex);
        FieldChange();
    }
    // Searches by code. If the field's type does not offer the stored code, the first operator,
    // which FieldChange selected, stays.
    for (int i = 0; i < static_cast<int>(cmbOperator->Items().size()); ++i)
        if (cmbOperator->ItemObject(i) == condition.Compare)
            cmbOperator->SetItemIndex(i);
    const TWdxField* field = SelectedField();
    const int type = field ? field->FieldType : condition.FieldType;
    // A boolean is recognized by the stored value, whatever the field's type; the other cases go
    // by the type.
    if (const bool* flag = std::get_if<bool>(&condition.Value))
        cmbValue->SetItemIndex(*flag ? 0 : 1);
    else if (type == ft_multiplechoice && field)
    {
        const std::string text = VariantText(condition.Value);
        int shown = -1;
        // The stored text is an unlocalized name, so it is looked up in UnitNames and the index
        // found selects the localized item. With duplicate names the last one wins.
        for (size_t i = 0; i < field->UnitNames.size(); ++i)
            if (field->UnitNames[i] == text)
                shown = static_cast<int>(i);
        if (shown >= 0)
            cmbValue->SetItemIndex(shown);
        else
            cmbValue->SetText(text);
    }
    else if (type >= ft_numeric_32 && type <= ft_numeric_floating)
        edtValue->SetText(VariantText(condition.Value));
    else if (IsDateTimeFieldType(type))
    {
        // A value that is no number leaves the picker at the current time, which FieldChange has
        // set.
        if (const double* value = std::get_if<double>(&condition.Value))
            dtpValue->SetValue(*value);
    }
    else
        cmbValue->SetText(VariantText(condition.Value));
    if (cmbUnit->Visible() && field)
    {
        // A negative result of the lookup becomes 0, so an unknown unit selects the first one. The
        // index is then translated into the shown name; the error appears when there is no shown
        // name at that position or the box lacks it.
        const int unit = std::max(0, field->GetUnitIndex(condition.UnitName));
        const std::vector<std::string>& shown =
            field->LocalizedUnitNames.empty() ? field->UnitNames : field->LocalizedUnitNames;
        const int index =
            unit < static_cast<int>(shown.size()) ? cmbUnit->IndexOf(shown[static_cast<size_t>(unit)]) : -1;
        if (index < 0)
            showError(rtl::Format("Unit \"%s\" not found for field \"%s\" !", {condition.UnitName, condition.Field}));
        else
            cmbUnit->SetItemIndex(index);
    }
}

// The three lists get one unit each, and the value panel fills what is left of the row, which
// corresponds to the double width of the last header.
void TPluginPanel::UpdateWidths(int unit)
{
    cmbPlugin->SetWidth(unit);
    cmbField->SetWidth(unit);
    cmbOperator->SetWidth(unit);
}

// The closing call of chkUsePluginsChange applies the unchecked state: the controls are disabled
// and no row exists until the box is checked for the first time.
TfrmSearchPlugin::TfrmSearchPlugin()
{
    SetBevelOuter(Bevel::None);
    Panel& top = Add<Panel>();
    top.SetBevelOuter(Bevel::None);
    top.SetAlign(Align::Top);
    top.SetAutoSize(true);
    top.GetBorderSpacing().bottom = 6;
    chkUsePlugins = &top.Add<CheckBox>();
    chkUsePlugins->SetName("chkUsePlugins");
    chkUsePlugins->SetCaption("Use &content plugins, combine with:");
    chkUsePlugins->SetAlign(Align::Left);
    chkUsePlugins->SetAutoSize(true);
    chkUsePlugins->GetBorderSpacing().right = 12;
    rbAnd = &top.Add<RadioButton>();
    rbAnd->SetName("rbAnd");
    rbAnd->SetCaption("&AND (all match)");
    rbAnd->SetAlign(Align::Left);
    rbAnd->SetAutoSize(true);
    rbAnd->GetBorderSpacing().right = 12;
    rbOr = &top.Add<RadioButton>();
    rbOr->SetName("rbOr");
    rbOr->SetCaption("&OR (any match)");
    rbOr->SetAlign(Align::Left);
    rbOr->SetAutoSize(true);
    rbAnd->SetChecked(true);

    Panel& buttons = Add<Panel>();
    buttons.SetBevelOuter(Bevel::None);
    buttons.SetAlign(Align::Bottom);
    buttons.SetAutoSize(true);
    buttons.GetBorderSpacing().top = 6;
    btnDelete = &buttons.Add<Button>();
    btnDelete->SetName("btnDelete");
    btnDelete->SetCaption("L&ess rules");
    btnDelete->SetAutoSize(true);
    btnDelete->SetAlign(Align::Right);
    btnDelete->GetBorderSpacing().left = 6;
    btnAdd = &buttons.Add<Button>();
    btnAdd->SetName("btnAdd");
    btnAdd->SetCaption("&More rules");
    btnAdd->SetAutoSize(true);
    btnAdd->SetAlign(Align::Right);

    pnlHeaders = &Add<Panel>();
    pnlHeaders->SetBevelOuter(Bevel::None);
    pnlHeaders->SetAlign(Align::Top);
    pnlHeaders->SetAutoSize(true);
    for (const char* caption : {"Plugin", "Field", "Operator", "Value"})
    {
        Label& label = pnlHeaders->Add<Label>();
        label.SetCaption(caption);
        label.SetAlign(Align::Left);
        label.SetAutoSize(false);
        label.SetAlignment(Alignment::Center);
        Font font = label.GetFont();
        font.SetStyle(font.Style() | FontBold);
        label.SetFont(font);
        // The order of the captions is the order of the columns; pnlTableResize gives the last
        // header the double width.
        m_headers.push_back(&label);
    }
    pnlTable = &Add<ScrollBox>();
    pnlTable->SetName("pnlTable");
    pnlTable->SetAlign(Align::Client);
    pnlTable->SetHorizontalScrolling(false);
    pnlTable->onResize = [this](Control&) { pnlTableResize(); };
    chkUsePlugins->onChange = [this](CheckBox&) { chkUsePluginsChange(); };
    btnAdd->onClick = [this](Control&) { btnAddClick(); };
    btnDelete->onClick = [this](Control&) { btnDeleteClick(); };
    chkUsePluginsChange();
}

void TfrmSearchPlugin::chkUsePluginsChange()
{
    const bool on = chkUsePlugins->Checked();
    for (Control* control : std::initializer_list<Control*>{rbAnd, rbOr, pnlHeaders, pnlTable, btnAdd, btnDelete})
        control->SetEnabled(on);
    // Turning the conditions on with no row gives the user one to fill in. Because of the test for
    // an empty list, repeated calls add no further rows.
    if (on && m_rows.empty())
        btnAddClick();
}

void TfrmSearchPlugin::btnAddClick()
{
    TPluginPanel& row = pnlTable->Add<TPluginPanel>();
    // A top far below the other rows makes the top-aligned row line up last.
    row.SetTop(100000);
    // The handler is handed over when the row is created; rows that already exist do not notice a
    // later change of it.
    if (showError)
        row.showError = showError;
    m_rows.push_back(&row);
    // A new row has no column widths yet, so they are calculated right away and not at the next
    // resize.
    pnlTableResize();
}

// Removes the last row. The pointer leaves m_rows before the panel is destroyed, so a resize
// during the destruction does not reach a dead row. Load's loop depends on each call shortening
// the list.
void TfrmSearchPlugin::btnDeleteClick()
{
    if (m_rows.empty())
        return;
    TPluginPanel* last = m_rows.back();
    m_rows.pop_back();
    if (Component* owner = last->Owner())
        owner->DestroyComponent(*last);
}

void TfrmSearchPlugin::pnlTableResize()
{
    // The width is shared as five units: one each for plug-in, field and operator, two for the
    // value. A client width of 500 gives 100, 100, 100 and 200; at 150 the fifth would be 30, and
    // the minimum of 40 applies.
    const int unit = std::max(40, pnlTable->ClientWidth() / 5);
    for (size_t i = 0; i < m_headers.size(); ++i)
        m_headers[i]->SetWidth(i + 1 < m_headers.size() ? unit : unit * 2);
    for (TPluginPanel* row : m_rows)
        row->UpdateWidths(unit);
}

// With the box unchecked just the flag is written, and the combination and the conditions in the
// record stay as the caller passed them.
void TfrmSearchPlugin::Save(TSearchTemplateRec& record) const
{
    record.ContentPlugin = chkUsePlugins->Checked();
    if (!record.ContentPlugin)
        return;
    record.ContentPluginCombine = rbAnd->Checked();
    record.ContentPlugins.clear();
    for (const TPluginPanel* row : m_rows)
        record.ContentPlugins.push_back(row->Read());
}

// Replaces the rows by those of the record. They are built before the box is checked, as checking
// it with no row present would add an empty one.
void TfrmSearchPlugin::Load(const TSearchTemplateRec& record)
{
    if (record.ContentPluginCombine)
        rbAnd->SetChecked(true);
    else
        rbOr->SetChecked(true);
    while (!m_rows.empty())
        btnDeleteClick();
    for (const TPluginSearchRec& condition : record.ContentPlugins)
    {
        btnAddClick();
        // btnAddClick puts the new row at the end, so back() is the row that takes this condition.
        m_rows.back()->Set(condition);
    }
    chkUsePlugins->SetChecked(record.ContentPlugin);
    // Called explicitly so that the controls are right even if SetChecked changed nothing. A
    // second run has no further effect.
    chkUsePluginsChange();
}

} // namespace search
