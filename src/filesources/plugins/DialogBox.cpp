#include "filesources/plugins/DialogBox.h"

#include "config/PoFile.h"
#include "filesources/plugins/PluginDialogs.h"
#include "platform/rtl/AsciiCase.h"

#include <charconv>
#include <cmath>
#include <cstring>
#include <limits>
#include <mutex>
#include <set>
#include <variant>

namespace filesources
{

namespace
{

using Kind = TDialogControlKind;

constexpr TDialogClassInfo kFormClass{"TDialogBox", Kind::Form, true, true};

constexpr TDialogClassInfo kClasses[] = {
    {"TTimer", Kind::Timer, false, false},
    {"TButton", Kind::Button, true, false},
    {"TBitBtn", Kind::BitBtn, true, false},
    {"TFileNameEdit", Kind::FileNameEdit, true, false},
    {"TDirectoryEdit", Kind::DirectoryEdit, true, false},
    {"TComboBox", Kind::ComboBox, true, false},
    {"TListBox", Kind::ListBox, true, false},
    {"TCheckBox", Kind::CheckBox, true, false},
    {"TGroupBox", Kind::GroupBox, true, true},
    {"TLabel", Kind::Label, true, false},
    {"TPanel", Kind::Panel, true, true},
    {"TEdit", Kind::Edit, true, false},
    {"TMemo", Kind::Memo, true, false},
    {"TImage", Kind::Image, true, false},
    {"TSynEdit", Kind::SynEdit, true, false},
    {"TTabSheet", Kind::TabSheet, true, true},
    {"TScrollBox", Kind::ScrollBox, true, true},
    {"TRadioGroup", Kind::RadioGroup, true, false},
    {"TPageControl", Kind::PageControl, true, true},
    {"TProgressBar", Kind::ProgressBar, true, false},
    {"TDividerBevel", Kind::DividerBevel, true, false},
};

constexpr uint32_t Bit(Kind kind)
{
    return uint32_t{1} << static_cast<unsigned>(kind);
}

template <typename... Kinds> constexpr uint32_t Bits(Kinds... kinds)
{
    return (Bit(kinds) | ...);
}

constexpr uint32_t kAll = ~uint32_t{0};
constexpr uint32_t kVisual = kAll & ~Bit(Kind::Timer);
constexpr uint32_t kEdits = Bits(Kind::Edit, Kind::FileNameEdit, Kind::DirectoryEdit);
constexpr uint32_t kLists = Bits(Kind::ComboBox, Kind::ListBox, Kind::RadioGroup, Kind::Memo, Kind::SynEdit);
constexpr uint32_t kIndexed = Bits(Kind::ComboBox, Kind::ListBox, Kind::RadioGroup);
constexpr uint32_t kButtons = Bits(Kind::Button, Kind::BitBtn);

bool Has(uint32_t kinds, Kind kind)
{
    return (kinds & Bit(kind)) != 0;
}

// ---- property tables ----

enum PropertyType : int32_t
{
    ptText = 1,
    ptFloat = 2,
    ptInteger = 3,
    ptInt64 = 4,
    ptBoolean = 5,
    ptEvent = 6, // read and written as the handler's name (type 1)
    ptLines = 7, // a string list; as text, its lines joined by line breaks
};

using PropertyValue = std::variant<std::string, double, int32_t, int64_t, bool>;

struct PropertyDef
{
    std::string_view name;
    PropertyType type;
    uint32_t kinds;
    PropertyValue (*get)(const TDialogControl&);
    // False when the value is not one the property takes.
    bool (*set)(TDialogControl&, const PropertyValue&);
};

template <typename T> const T& As(const PropertyValue& value)
{
    return std::get<T>(value);
}

std::string JoinLines(const TDialogControl& control)
{
    std::string text;
    for (size_t i = 0; i < control.ItemCount(); ++i)
    {
        if (i > 0)
            text += "\r\n";
        text += control.Item(i);
    }
    return text;
}

void SplitLines(TDialogControl& control, std::string_view text)
{
    control.ClearItems();
    if (text.empty())
        return;
    size_t start = 0;
    for (;;)
    {
        const size_t end = text.find_first_of("\r\n", start);
        control.InsertItem(control.ItemCount(), std::string(text.substr(start, end - start)), 0);
        if (end == std::string_view::npos)
            return;
        start = end + (text.compare(end, 2, "\r\n") == 0 ? 2 : 1);
        if (start == text.size())
            return;
    }
}

constexpr std::string_view kCheckStates[] = {"cbUnchecked", "cbChecked", "cbGrayed"};
constexpr std::string_view kProgressStyles[] = {"pbstNormal", "pbstMarquee"};

template <size_t N> int EnumIndex(const std::string_view (&names)[N], std::string_view text)
{
    for (size_t i = 0; i < N; ++i)
        if (rtl::EqualsIgnoringAsciiCase(names[i], text))
            return static_cast<int>(i);
    return -1;
}

bool SetBounds(TDialogControl& control, int which, int32_t value)
{
    TDialogBounds bounds = control.Bounds();
    (which == 0 ? bounds.left : which == 1 ? bounds.top : which == 2 ? bounds.width : bounds.height) = value;
    if (bounds.width < 0 || bounds.height < 0)
        return false;
    control.SetBounds(bounds);
    return true;
}

const PropertyDef kProperties[] = {
    {"Name", ptText, kAll, [](const TDialogControl& c) -> PropertyValue { return c.Name(); },
     [](TDialogControl&, const PropertyValue&) { return false; }},
    {"Caption", ptText, kVisual, [](const TDialogControl& c) -> PropertyValue { return c.Text(); },
     [](TDialogControl& c, const PropertyValue& v)
     {
         c.SetText(As<std::string>(v));
         return true;
     }},
    {"Text", ptText, kVisual, [](const TDialogControl& c) -> PropertyValue { return c.Text(); },
     [](TDialogControl& c, const PropertyValue& v)
     {
         c.SetText(As<std::string>(v));
         return true;
     }},
    {"Hint", ptText, kVisual, [](const TDialogControl& c) -> PropertyValue { return c.Hint(); },
     [](TDialogControl& c, const PropertyValue& v)
     {
         c.SetHint(As<std::string>(v));
         return true;
     }},
    {"Enabled", ptBoolean, kAll, [](const TDialogControl& c) -> PropertyValue { return c.Enabled(); },
     [](TDialogControl& c, const PropertyValue& v)
     {
         c.SetEnabled(As<bool>(v));
         return true;
     }},
    {"Visible", ptBoolean, kVisual, [](const TDialogControl& c) -> PropertyValue { return c.Visible(); },
     [](TDialogControl& c, const PropertyValue& v)
     {
         c.SetVisible(As<bool>(v));
         return true;
     }},
    {"Left", ptInteger, kVisual, [](const TDialogControl& c) -> PropertyValue { return c.Bounds().left; },
     [](TDialogControl& c, const PropertyValue& v) { return SetBounds(c, 0, As<int32_t>(v)); }},
    {"Top", ptInteger, kVisual, [](const TDialogControl& c) -> PropertyValue { return c.Bounds().top; },
     [](TDialogControl& c, const PropertyValue& v) { return SetBounds(c, 1, As<int32_t>(v)); }},
    {"Width", ptInteger, kVisual, [](const TDialogControl& c) -> PropertyValue { return c.Bounds().width; },
     [](TDialogControl& c, const PropertyValue& v) { return SetBounds(c, 2, As<int32_t>(v)); }},
    {"Height", ptInteger, kVisual, [](const TDialogControl& c) -> PropertyValue { return c.Bounds().height; },
     [](TDialogControl& c, const PropertyValue& v) { return SetBounds(c, 3, As<int32_t>(v)); }},
    {"Tag", ptInt64, kAll, [](const TDialogControl& c) -> PropertyValue { return c.Tag(); },
     [](TDialogControl& c, const PropertyValue& v)
     {
         c.SetTag(As<int64_t>(v));
         return true;
     }},
    {"Checked", ptBoolean, Bit(Kind::CheckBox),
     [](const TDialogControl& c) -> PropertyValue { return c.CheckState() == 1; },
     [](TDialogControl& c, const PropertyValue& v)
     {
         c.SetCheckState(As<bool>(v) ? 1 : 0);
         return true;
     }},
    {"State", ptText, Bit(Kind::CheckBox),
     [](const TDialogControl& c) -> PropertyValue { return std::string(kCheckStates[c.CheckState()]); },
     [](TDialogControl& c, const PropertyValue& v)
     {
         const int state = EnumIndex(kCheckStates, As<std::string>(v));
         if (state < 0)
             return false;
         c.SetCheckState(state);
         return true;
     }},
    {"AllowGrayed", ptBoolean, Bit(Kind::CheckBox),
     [](const TDialogControl& c) -> PropertyValue { return c.AllowGrayed(); },
     [](TDialogControl& c, const PropertyValue& v)
     {
         c.SetAllowGrayed(As<bool>(v));
         return true;
     }},
    {"ItemIndex", ptInteger, kIndexed, [](const TDialogControl& c) -> PropertyValue { return c.ItemIndex(); },
     [](TDialogControl& c, const PropertyValue& v)
     {
         c.SetItemIndex(As<int32_t>(v));
         return true;
     }},
    {"Items.Strings", ptLines, kIndexed, [](const TDialogControl& c) -> PropertyValue { return JoinLines(c); },
     [](TDialogControl& c, const PropertyValue& v)
     {
         SplitLines(c, As<std::string>(v));
         return true;
     }},
    {"Items.Text", ptText, kIndexed, [](const TDialogControl& c) -> PropertyValue { return JoinLines(c); },
     [](TDialogControl& c, const PropertyValue& v)
     {
         SplitLines(c, As<std::string>(v));
         return true;
     }},
    {"Items.Count", ptInteger, kIndexed,
     [](const TDialogControl& c) -> PropertyValue { return static_cast<int32_t>(c.ItemCount()); },
     [](TDialogControl&, const PropertyValue&) { return false; }},
    {"Lines.Strings", ptLines, Bits(Kind::Memo, Kind::SynEdit),
     [](const TDialogControl& c) -> PropertyValue { return JoinLines(c); },
     [](TDialogControl& c, const PropertyValue& v)
     {
         SplitLines(c, As<std::string>(v));
         return true;
     }},
    {"Lines.Text", ptText, Bits(Kind::Memo, Kind::SynEdit),
     [](const TDialogControl& c) -> PropertyValue { return JoinLines(c); },
     [](TDialogControl& c, const PropertyValue& v)
     {
         SplitLines(c, As<std::string>(v));
         return true;
     }},
    {"Lines.Count", ptInteger, Bits(Kind::Memo, Kind::SynEdit),
     [](const TDialogControl& c) -> PropertyValue { return static_cast<int32_t>(c.ItemCount()); },
     [](TDialogControl&, const PropertyValue&) { return false; }},
    {"MaxLength", ptInteger, kEdits | Bits(Kind::ComboBox, Kind::Memo),
     [](const TDialogControl& c) -> PropertyValue { return c.MaxLength(); },
     [](TDialogControl& c, const PropertyValue& v)
     {
         if (As<int32_t>(v) < 0)
             return false;
         c.SetMaxLength(As<int32_t>(v));
         return true;
     }},
    {"PasswordChar", ptText, kEdits,
     [](const TDialogControl& c) -> PropertyValue
     { return c.PasswordChar() ? std::string(1, c.PasswordChar()) : std::string(); },
     [](TDialogControl& c, const PropertyValue& v)
     {
         const std::string& text = As<std::string>(v);
         if (text.size() > 1 || (!text.empty() && static_cast<unsigned char>(text[0]) >= 0x80))
             return false;
         c.SetPasswordChar(text.empty() ? '\0' : text[0]);
         return true;
     }},
    {"ReadOnly", ptBoolean, kEdits | Bits(Kind::ComboBox, Kind::Memo, Kind::SynEdit),
     [](const TDialogControl& c) -> PropertyValue { return c.ReadOnly(); },
     [](TDialogControl& c, const PropertyValue& v)
     {
         c.SetReadOnly(As<bool>(v));
         return true;
     }},
    {"Interval", ptInteger, Bit(Kind::Timer), [](const TDialogControl& c) -> PropertyValue { return c.Interval(); },
     [](TDialogControl& c, const PropertyValue& v)
     {
         if (As<int32_t>(v) < 0)
             return false;
         c.SetInterval(As<int32_t>(v));
         return true;
     }},
    {"Position", ptInteger, Bit(Kind::ProgressBar),
     [](const TDialogControl& c) -> PropertyValue { return c.Position(); },
     [](TDialogControl& c, const PropertyValue& v)
     {
         c.SetPosition(As<int32_t>(v));
         return true;
     }},
    {"Min", ptInteger, Bit(Kind::ProgressBar), [](const TDialogControl& c) -> PropertyValue { return c.Minimum(); },
     [](TDialogControl& c, const PropertyValue& v)
     {
         c.SetMinimum(As<int32_t>(v));
         return true;
     }},
    {"Max", ptInteger, Bit(Kind::ProgressBar), [](const TDialogControl& c) -> PropertyValue { return c.Maximum(); },
     [](TDialogControl& c, const PropertyValue& v)
     {
         c.SetMaximum(As<int32_t>(v));
         return true;
     }},
    {"Style", ptText, Bit(Kind::ProgressBar),
     [](const TDialogControl& c) -> PropertyValue { return std::string(kProgressStyles[c.Marquee() ? 1 : 0]); },
     [](TDialogControl& c, const PropertyValue& v)
     {
         const int style = EnumIndex(kProgressStyles, As<std::string>(v));
         if (style < 0)
             return false;
         c.SetMarquee(style == 1);
         return true;
     }},
    {"Columns", ptInteger, Bit(Kind::RadioGroup), [](const TDialogControl& c) -> PropertyValue { return c.Columns(); },
     [](TDialogControl& c, const PropertyValue& v)
     {
         if (As<int32_t>(v) < 1)
             return false;
         c.SetColumns(As<int32_t>(v));
         return true;
     }},
    {"Font.Name", ptText, kVisual, [](const TDialogControl& c) -> PropertyValue { return c.FontName(); },
     [](TDialogControl& c, const PropertyValue& v)
     {
         c.SetFontName(As<std::string>(v));
         return true;
     }},
    {"Font.Size", ptInteger, kVisual, [](const TDialogControl& c) -> PropertyValue { return c.FontSize(); },
     [](TDialogControl& c, const PropertyValue& v)
     {
         if (As<int32_t>(v) < 0 || As<int32_t>(v) > 500)
             return false;
         c.SetFontSize(As<int32_t>(v));
         return true;
     }},
    {"ModalResult", ptInteger, kButtons | Bit(Kind::Form),
     [](const TDialogControl& c) -> PropertyValue { return c.ModalResult(); },
     [](TDialogControl& c, const PropertyValue& v)
     {
         c.SetModalResult(As<int32_t>(v));
         return true;
     }},
    {"Default", ptBoolean, kButtons, [](const TDialogControl& c) -> PropertyValue { return c.IsDefault(); },
     [](TDialogControl& c, const PropertyValue& v)
     {
         c.SetDefault(As<bool>(v));
         return true;
     }},
    {"Cancel", ptBoolean, kButtons, [](const TDialogControl& c) -> PropertyValue { return c.IsCancel(); },
     [](TDialogControl& c, const PropertyValue& v)
     {
         c.SetCancel(As<bool>(v));
         return true;
     }},
};

constexpr std::string_view kEvents[] = {"OnClick",   "OnDblClick", "OnChange", "OnSelectionChange", "OnEnter", "OnExit",
                                        "OnKeyDown", "OnKeyUp",    "OnShow",   "OnClose",           "OnTimer"};

// Properties a form may carry for its layout that the dialog functions do not act on: kept as
// written. A name ending in a dot stands for every name that begins with it.
constexpr std::string_view kKeptProperties[] = {
    "Align",      "Alignment",    "Anchors",        "AnchorSide",   "AutoScroll",   "AutoSize",      "BevelInner",
    "BevelOuter", "BorderIcons",  "BorderSpacing.", "BorderStyle",  "ChildSizing.", "ClientHeight",  "ClientWidth",
    "Color",      "Constraints.", "DesignTimePPI",  "Font.Color",   "Font.Height",  "Font.Style",    "Kind",
    "Layout",     "LCLVersion",   "ParentColor",    "ParentFont",   "Position",     "ScrollBars",    "ShowHint",
    "Sorted",     "Style",        "TabOrder",       "TabStop",      "WordWrap",     "ActivePage",    "Transparent",
    "Stretch",    "Center",       "Proportional",   "Orientation",  "ItemHeight",   "DropDownCount", "MultiSelect",
    "Filter",     "DialogTitle",  "InitialDir",     "Picture.Data", "Shape",        "PageIndex",     "ButtonWidth",
    "NumGlyphs",  "Smooth",       "Step",           "KeyPreview",   "FormStyle",
};

bool IsKept(std::string_view name)
{
    for (std::string_view kept : kKeptProperties)
    {
        if (kept.back() == '.' || kept == "AnchorSide")
        {
            if (name.size() > kept.size() && rtl::EqualsIgnoringAsciiCase(name.substr(0, kept.size()), kept))
                return true;
        }
        else if (rtl::EqualsIgnoringAsciiCase(name, kept))
            return true;
    }
    return false;
}

const PropertyDef* FindProperty(const TDialogControl& control, std::string_view name)
{
    for (const PropertyDef& def : kProperties)
        if (Has(def.kinds, control.Kind()) && rtl::EqualsIgnoringAsciiCase(def.name, name))
            return &def;
    return nullptr;
}

std::string_view FindEvent(std::string_view name)
{
    for (std::string_view event : kEvents)
        if (rtl::EqualsIgnoringAsciiCase(event, name))
            return event;
    return {};
}

// ---- handlers ----

enum class Param
{
    None,
    ItemIndex,
    Text,
    Checked,
    Key,
};

struct HandlerDef
{
    std::string_view name;
    int32_t message;
    Param param;
};

constexpr HandlerDef kHandlers[] = {
    {"DialogBoxShow", kDialogEventShow, Param::None},
    {"DialogBoxClose", kDialogEventClose, Param::None},
    {"ButtonClick", kDialogEventClick, Param::None},
    {"EditClick", kDialogEventClick, Param::None},
    {"ComboBoxClick", kDialogEventClick, Param::ItemIndex},
    {"ListBoxClick", kDialogEventClick, Param::ItemIndex},
    {"EditDblClick", kDialogEventDblClick, Param::None},
    {"ComboBoxDblClick", kDialogEventDblClick, Param::ItemIndex},
    {"ListBoxDblClick", kDialogEventDblClick, Param::ItemIndex},
    {"ComboBoxChange", kDialogEventChange, Param::ItemIndex},
    {"ListBoxSelectionChange", kDialogEventChange, Param::ItemIndex},
    {"EditChange", kDialogEventChange, Param::Text},
    {"CheckBoxChange", kDialogEventChange, Param::Checked},
    {"ButtonEnter", kDialogEventGotFocus, Param::None},
    {"ComboBoxEnter", kDialogEventGotFocus, Param::None},
    {"EditEnter", kDialogEventGotFocus, Param::None},
    {"ListBoxEnter", kDialogEventGotFocus, Param::None},
    {"ButtonExit", kDialogEventKillFocus, Param::None},
    {"ComboBoxExit", kDialogEventKillFocus, Param::None},
    {"EditExit", kDialogEventKillFocus, Param::None},
    {"ListBoxExit", kDialogEventKillFocus, Param::None},
    {"TimerTimer", kDialogEventTimer, Param::None},
    {"ButtonKeyDown", kDialogEventKeyDown, Param::Key},
    {"ComboBoxKeyDown", kDialogEventKeyDown, Param::Key},
    {"EditKeyDown", kDialogEventKeyDown, Param::Key},
    {"ListBoxKeyDown", kDialogEventKeyDown, Param::Key},
    {"ButtonKeyUp", kDialogEventKeyUp, Param::Key},
    {"ComboBoxKeyUp", kDialogEventKeyUp, Param::Key},
    {"EditKeyUp", kDialogEventKeyUp, Param::Key},
    {"ListBoxKeyUp", kDialogEventKeyUp, Param::Key},
};

const HandlerDef* FindHandler(std::string_view name)
{
    for (const HandlerDef& def : kHandlers)
        if (rtl::EqualsIgnoringAsciiCase(def.name, name))
            return &def;
    return nullptr;
}

// ---- conversions ----

bool ParseInteger(std::string_view text, int64_t& value)
{
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    return ec == std::errc() && end == text.data() + text.size() && !text.empty();
}

constexpr std::string_view kModalResults[] = {"mrNone",   "mrOk",  "mrCancel", "mrAbort", "mrRetry",
                                              "mrIgnore", "mrYes", "mrNo",     "mrClose", "mrHelp"};

// A property value as text, the other types converted from it the way a form states them.
bool FromText(PropertyType type, std::string_view text, PropertyValue& value)
{
    switch (type)
    {
    case ptText:
    case ptLines:
        value = std::string(text);
        return true;
    case ptFloat:
    {
        double number = 0;
        const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), number);
        if (ec != std::errc() || end != text.data() + text.size() || !std::isfinite(number))
            return false;
        value = number;
        return true;
    }
    case ptInteger:
    {
        int64_t number = 0;
        if (!ParseInteger(text, number))
        {
            const int result = EnumIndex(kModalResults, text);
            if (result < 0)
                return false;
            number = result;
        }
        if (number < std::numeric_limits<int32_t>::min() || number > std::numeric_limits<int32_t>::max())
            return false;
        value = static_cast<int32_t>(number);
        return true;
    }
    case ptInt64:
    {
        int64_t number = 0;
        if (!ParseInteger(text, number))
            return false;
        value = number;
        return true;
    }
    case ptBoolean:
        if (rtl::EqualsIgnoringAsciiCase(text, "True"))
            value = true;
        else if (rtl::EqualsIgnoringAsciiCase(text, "False"))
            value = false;
        else
            return false;
        return true;
    default:
        return false;
    }
}

std::string ToText(const PropertyValue& value)
{
    return std::visit(
        [](const auto& v) -> std::string
        {
            using T = std::decay_t<decltype(v)>;
            if constexpr (std::is_same_v<T, std::string>)
                return v;
            else if constexpr (std::is_same_v<T, bool>)
                return v ? "True" : "False";
            else if constexpr (std::is_same_v<T, double>)
            {
                char buffer[64];
                const auto result = std::to_chars(buffer, buffer + sizeof buffer, v);
                return std::string(buffer, result.ptr);
            }
            else
                return std::to_string(v);
        },
        value);
}

// A form's value for a property of that type.
bool FromForm(PropertyType type, const TFormValue& form, PropertyValue& value)
{
    if (const auto* text = std::get_if<std::string>(&form.value))
        return (type == ptText || type == ptLines) && FromText(type, *text, value);
    if (const auto* identifier = std::get_if<TFormIdentifier>(&form.value))
        return FromText(type, identifier->name, value);
    if (const auto* number = std::get_if<int64_t>(&form.value))
    {
        if (type == ptFloat)
        {
            value = static_cast<double>(*number);
            return true;
        }
        return (type == ptInteger || type == ptInt64) && FromText(type, std::to_string(*number), value);
    }
    if (const auto* number = std::get_if<double>(&form.value))
    {
        if (type != ptFloat)
            return false;
        value = *number;
        return true;
    }
    if (const auto* list = std::get_if<TFormList>(&form.value))
    {
        if (type != ptLines)
            return false;
        std::string text;
        for (size_t i = 0; i < list->items.size(); ++i)
        {
            const auto* line = std::get_if<std::string>(&list->items[i].value);
            if (line == nullptr)
                return false;
            text += (i ? "\n" : "") + *line;
        }
        // One empty line must stay one line: SplitLines reads "" as none.
        value = list->items.size() == 1 && text.empty() ? std::string("\n") : text;
        return true;
    }
    return false;
}

std::string FormValueText(const TFormValue& value)
{
    if (const auto* text = std::get_if<std::string>(&value.value))
        return *text;
    TFormObject holder{"a", "b", {{"p", value}}, {}};
    const std::string written = WriteFormText(holder);
    const size_t start = written.find(" = ") + 3;
    return written.substr(start, written.find("\nend") - start);
}

std::recursive_mutex s_registryLock;
std::set<const TDialogBox*> s_live;

} // namespace

const TDialogClassInfo* FindDialogClass(std::string_view className)
{
    for (const TDialogClassInfo& info : kClasses)
        if (rtl::EqualsIgnoringAsciiCase(info.name, className))
            return &info;
    return nullptr;
}

bool IsDialogHandler(std::string_view name)
{
    return FindHandler(name) != nullptr;
}

// ---- TDialogControl ----

TDialogControl::TDialogControl(const TDialogClassInfo& info, std::string name)
    : m_info(info)
    , m_name(std::move(name))
{
}

void TDialogControl::AddChild(TDialogControl* child)
{
    child->m_parent = this;
    m_children.push_back(child);
}

bool TDialogControl::HasList() const noexcept
{
    return Has(kLists, Kind());
}

bool TDialogControl::HasItemIndex() const noexcept
{
    return Has(kIndexed, Kind());
}

bool TDialogControl::HasMaxLength() const noexcept
{
    return Has(kEdits | Bit(Kind::ComboBox), Kind());
}

bool TDialogControl::IsEdit() const noexcept
{
    return Has(kEdits, Kind());
}

void TDialogControl::SetText(std::string text)
{
    if (Has(Bits(Kind::Memo, Kind::SynEdit), Kind()))
        SplitLines(*this, text);
    m_text = std::move(text);
}

void TDialogControl::SetCheckState(int state)
{
    if (state >= 0 && state <= 2)
        m_checkState = state;
}

void TDialogControl::InsertItem(size_t index, std::string text, intptr_t object)
{
    m_items.insert(m_items.begin() + static_cast<ptrdiff_t>(index), ListItem{std::move(text), object});
}

void TDialogControl::DeleteItem(size_t index)
{
    m_items.erase(m_items.begin() + static_cast<ptrdiff_t>(index));
    if (m_itemIndex >= static_cast<int>(m_items.size()))
        m_itemIndex = -1;
}

void TDialogControl::ClearItems()
{
    m_items.clear();
    m_itemIndex = -1;
}

void TDialogControl::SetItemIndex(int index)
{
    m_itemIndex = index >= 0 && static_cast<size_t>(index) < ItemCount() ? index : -1;
    if (Kind() == Kind::ComboBox)
        m_text = m_itemIndex >= 0 ? Item(static_cast<size_t>(m_itemIndex)) : std::string();
}

std::string TDialogControl::EventHandler(std::string_view event) const
{
    const auto it = m_events.find(event);
    return it != m_events.end() ? it->second : std::string();
}

void TDialogControl::SetEventHandler(std::string_view event, std::string handler)
{
    m_events[std::string(event)] = std::move(handler);
}

// ---- TDialogBox ----

TDialogBox::TDialogBox(TDialogProc proc, uintptr_t dialogData, TDialogControlFactory factory)
    : m_proc(proc)
    , m_dialogData(dialogData)
    , m_factory(std::move(factory))
{
}

TDialogBox::~TDialogBox()
{
    TDialogRegistry::Remove(this);
}

std::unique_ptr<TDialogControl> TDialogBox::Make(const TDialogClassInfo& info, std::string name, TDialogControl* parent)
{
    TDialogControl* form = m_controls.empty() ? nullptr : m_controls.front().get();
    auto control = m_factory ? m_factory(info, std::move(name), form, parent)
                             : std::make_unique<TDialogControl>(info, std::move(name));
    control->SetBox(this);
    if (parent != nullptr)
        parent->AddChild(control.get());
    return control;
}

std::unique_ptr<TDialogBox> TDialogBox::Create(const TFormObject& form, TDialogProc proc, uintptr_t dialogData,
                                               const config::TPOFile* translation, std::string& error,
                                               const TDialogControlFactory& factory)
{
    std::unique_ptr<TDialogBox> dialog(new TDialogBox(proc, dialogData, factory));
    if (!dialog->Build(form, nullptr, translation, error))
        return nullptr;
    return dialog;
}

bool TDialogBox::Build(const TFormObject& object, TDialogControl* parent, const config::TPOFile* translation,
                       std::string& error)
{
    const TDialogClassInfo* info = parent ? FindDialogClass(object.className) : &kFormClass;
    if (info == nullptr)
    {
        error = "class " + object.className + " of " + object.name + " is not registered";
        return false;
    }
    if (parent != nullptr && (!parent->Info().container || Find(object.name) != nullptr))
    {
        error = parent->Info().container ? "a second control named " + object.name
                                         : object.name + " cannot be placed in " + parent->Name();
        return false;
    }
    m_controls.push_back(Make(*info, object.name, parent));
    TDialogControl& control = *m_controls.back();
    // Catalogue entries are named after the form's class, the control (none for the form) and the property.
    if (parent == nullptr)
        m_translationBase = rtl::AsciiLowerCase(object.className);
    for (const TFormProperty& property : object.properties)
    {
        if (const std::string_view event = FindEvent(property.name); !event.empty())
        {
            const auto* handler = std::get_if<TFormIdentifier>(&property.value.value);
            if (handler == nullptr || !IsDialogHandler(handler->name))
            {
                error = object.name + "." + property.name + " names no handler of the dialog";
                return false;
            }
            control.SetEventHandler(event, FindHandler(handler->name)->name.data());
            continue;
        }
        const PropertyDef* def = FindProperty(control, property.name);
        if (def == nullptr)
        {
            if (!IsKept(property.name))
            {
                error = object.className + " has no property " + property.name;
                return false;
            }
            control.Kept()[property.name] = property.value;
            continue;
        }
        PropertyValue value;
        if (!FromForm(def->type, property.value, value))
        {
            error = "bad value for " + object.name + "." + property.name;
            return false;
        }
        if (translation != nullptr && (def->name == "Caption" || def->name == "Text" || def->name == "Hint"))
        {
            const std::string identifier = m_translationBase +
                                           (parent ? "." + rtl::AsciiLowerCase(object.name) : std::string()) + "." +
                                           rtl::AsciiLowerCase(def->name);
            value = translation->Translate(identifier, As<std::string>(value));
        }
        if (!def->set(control, value))
        {
            error = "bad value for " + object.name + "." + property.name;
            return false;
        }
    }
    for (const TFormObject& child : object.children)
        if (!Build(child, &control, translation, error))
            return false;
    return true;
}

TDialogControl* TDialogBox::Find(std::string_view name) const
{
    if (name.empty())
        return m_controls.empty() ? nullptr : m_controls.front().get();
    for (const auto& control : m_controls)
        if (rtl::EqualsIgnoringAsciiCase(control->Name(), name))
            return control.get();
    return nullptr;
}

void TDialogBox::RaiseEvent(TDialogControl& control, std::string_view event, uint16_t* key, unsigned shift)
{
    const HandlerDef* handler = FindHandler(control.EventHandler(event));
    if (handler == nullptr || m_proc == nullptr)
        return;
    intptr_t wParam = 0;
    intptr_t lParam = 0;
    std::string text;
    switch (handler->param)
    {
    case Param::None:
        break;
    case Param::ItemIndex:
        wParam = control.ItemIndex();
        break;
    case Param::Text:
        text = control.Text();
        wParam = reinterpret_cast<intptr_t>(text.c_str());
        break;
    case Param::Checked:
        wParam = control.CheckState() == 1 ? 1 : 0;
        break;
    case Param::Key:
        if (key == nullptr)
            return;
        wParam = reinterpret_cast<intptr_t>(key);
        lParam = static_cast<intptr_t>(shift);
        break;
    }
    const std::string name = control.Name();
    m_proc(Handle(), name.c_str(), handler->message, wParam, lParam);
}

intptr_t TDialogBox::ListMessage(TDialogControl& control, int32_t message, intptr_t wParam, intptr_t lParam)
{
    if (!control.HasList())
        return message == 18 || message == 28 ? 0 : -1;
    const size_t count = control.ItemCount();
    const bool inRange = wParam >= 0 && static_cast<size_t>(wParam) < count;
    const auto index = static_cast<size_t>(wParam);
    const char* wText = reinterpret_cast<const char*>(wParam);
    const char* lText = reinterpret_cast<const char*>(lParam);
    switch (message)
    {
    case 18:
        if (!inRange)
            return 0;
        m_textBuffer = control.Item(index);
        return reinterpret_cast<intptr_t>(m_textBuffer.c_str());
    case 21:
        if (!inRange)
            return -1;
        control.DeleteItem(index);
        return 0;
    case 22:
    case 23:
        if (wText == nullptr)
            return -1;
        control.InsertItem(count, wText, message == 22 ? lParam : 0);
        return static_cast<intptr_t>(count);
    case 24:
        if (!inRange || lText == nullptr)
            return -1;
        control.SetItem(index, lText);
        return 0;
    case 25:
        if (wParam < 0 || static_cast<size_t>(wParam) > count || lText == nullptr)
            return -1;
        control.InsertItem(index, lText, 0);
        return 0;
    case 26:
        if (lText == nullptr)
            return -1;
        for (size_t i = 0; i < count; ++i)
            if (control.Item(i) == lText)
                return static_cast<intptr_t>(i);
        return -1;
    case 27:
        return static_cast<intptr_t>(count);
    case 28:
        return inRange ? control.ItemObject(index) : 0;
    case 29:
        if (!inRange)
            return -1;
        control.SetItemObject(index, lParam);
        return 0;
    case 40:
        control.ClearItems();
        return 0;
    default:
        return 0;
    }
}

intptr_t TDialogBox::Message(std::string_view controlName, int32_t message, intptr_t wParam, intptr_t lParam)
{
    TDialogControl* found = Find(controlName);
    if (found == nullptr)
        return -1;
    TDialogControl& control = *found;
    const bool reads = wParam == -1;
    const auto fillBounds = [this](const TDialogBounds& b)
    {
        m_boundsBuffer = {b.left, b.top, b.left + b.width, b.top + b.height};
        return reinterpret_cast<intptr_t>(m_boundsBuffer.data());
    };
    const auto readBounds = [](intptr_t pointer, TDialogBounds& bounds)
    {
        if (pointer == 0)
            return false;
        int32_t rect[4];
        std::memcpy(rect, reinterpret_cast<const void*>(pointer), sizeof rect);
        if (rect[2] < rect[0] || rect[3] < rect[1])
            return false;
        bounds = {rect[0], rect[1], rect[2] - rect[0], rect[3] - rect[1]};
        return true;
    };
    switch (message)
    {
    case 1:
        if (!reads)
            m_modalResult = static_cast<int>(wParam);
        if (onClose)
            onClose(m_modalResult);
        return 0;
    case 2:
    {
        const bool previous = control.Enabled();
        if (!reads)
            control.SetEnabled(wParam != 0);
        return previous ? 1 : 0;
    }
    case 3:
        return static_cast<intptr_t>(m_dialogData);
    case 4:
        return fillBounds(Form().Bounds());
    case 5:
        return fillBounds(control.Bounds());
    case 6:
        m_textBuffer = control.Text();
        return reinterpret_cast<intptr_t>(m_textBuffer.c_str());
    case 7:
    case 8:
    {
        const auto key = static_cast<uint16_t>(wParam);
        return onKey ? onKey(key, message == 7) : key;
    }
    case 9:
    {
        const uintptr_t previous = m_dialogData;
        if (!reads)
            m_dialogData = static_cast<uintptr_t>(wParam);
        return static_cast<intptr_t>(previous);
    }
    case 10:
        if (control.Visible())
            control.SetFocus();
        return 0;
    case 11:
        Form().Redraw();
        return 0;
    case 12:
        if (wParam == 0)
            return -1;
        control.SetText(reinterpret_cast<const char*>(wParam));
        return 0;
    case 13:
    {
        if (!control.HasMaxLength())
            return -1;
        const int previous = control.MaxLength();
        if (!reads && wParam >= 0 && wParam <= std::numeric_limits<int32_t>::max())
            control.SetMaxLength(static_cast<int>(wParam));
        return previous;
    }
    case 14:
        if (onShow)
            onShow(wParam != 0);
        else
            Form().SetVisible(wParam != 0);
        return 0;
    case 15:
    {
        const bool previous = control.Visible();
        if (!reads)
            control.SetVisible(wParam != 0);
        return previous ? 1 : 0;
    }
    case 16:
        return control.Kind() == Kind::CheckBox ? control.CheckState() : 0;
    case 17:
    {
        if (control.Kind() != Kind::CheckBox)
            return 0;
        const int previous = control.CheckState();
        if (!reads)
            control.SetCheckState(static_cast<int>(wParam));
        return previous;
    }
    case 19:
        return control.HasItemIndex() ? control.ItemIndex() : -1;
    case 20:
        if (!control.HasItemIndex() || wParam < -1 || wParam >= static_cast<intptr_t>(control.ItemCount()))
            return -1;
        control.SetItemIndex(static_cast<int>(wParam));
        return 0;
    case 18:
    case 21:
    case 22:
    case 23:
    case 24:
    case 25:
    case 26:
    case 27:
    case 28:
    case 29:
    case 40:
        return ListMessage(control, message, wParam, lParam);
    case 30:
    {
        TDialogBounds bounds;
        if (!readBounds(wParam, bounds))
            return -1;
        Form().SetBounds(bounds);
        return 0;
    }
    case 31:
    {
        TDialogBounds bounds;
        if (!readBounds(wParam, bounds))
            return -1;
        control.SetBounds(bounds);
        return 0;
    }
    case 32:
        return control.Kind() == Kind::ComboBox && control.DroppedDown() ? 1 : 0;
    case 33:
        if (control.Kind() == Kind::ComboBox)
            control.SetDroppedDown(wParam != 0);
        return 0;
    case 34:
        return static_cast<intptr_t>(control.Tag());
    case 35:
        control.SetTag(static_cast<int64_t>(wParam));
        return 0;
    case 37:
        if (control.Kind() == Kind::ProgressBar)
            control.SetPosition(static_cast<int>(wParam));
        return 0;
    case 38:
        if (control.Kind() == Kind::ProgressBar)
            control.SetMarquee(wParam == 1);
        return 0;
    case 39:
        if (control.IsEdit())
            control.SetPasswordChar(static_cast<char>(wParam & 0xFF));
        return 0;
    case 41:
        if (control.Kind() == Kind::Timer && wParam >= 0 && wParam <= std::numeric_limits<int32_t>::max())
            control.SetInterval(static_cast<int>(wParam));
        return 0;
    default:
        return 0;
    }
}

intptr_t TDialogBox::SetProperty(std::string_view controlName, std::string_view propertyName, const void* value,
                                 int32_t valueType)
{
    TDialogControl* control = Find(controlName);
    if (control == nullptr)
        return -1;
    if (value == nullptr)
        return 0;
    if (const std::string_view event = FindEvent(propertyName); !event.empty())
    {
        if (valueType != ptText)
            return 0;
        const HandlerDef* handler = FindHandler(static_cast<const char*>(value));
        if (handler == nullptr)
            return 0;
        control->SetEventHandler(event, std::string(handler->name));
        return 1;
    }
    const PropertyDef* def = FindProperty(*control, propertyName);
    if (def == nullptr)
    {
        if (valueType != ptText || !IsKept(propertyName))
            return 0;
        control->Kept()[std::string(propertyName)] = TFormValue{std::string(static_cast<const char*>(value))};
        return 1;
    }
    PropertyValue converted;
    if (valueType == ptText)
    {
        m_propertyText = static_cast<const char*>(value);
        if (!FromText(def->type, m_propertyText, converted))
            return 0;
    }
    else if (valueType == def->type)
    {
        switch (valueType)
        {
        case ptFloat:
        {
            double number = 0;
            std::memcpy(&number, value, sizeof number);
            if (!std::isfinite(number))
                return 0;
            converted = number;
            break;
        }
        case ptInteger:
        {
            int32_t number = 0;
            std::memcpy(&number, value, sizeof number);
            converted = number;
            break;
        }
        case ptInt64:
        {
            int64_t number = 0;
            std::memcpy(&number, value, sizeof number);
            converted = number;
            break;
        }
        case ptBoolean:
        {
            int32_t flag = 0;
            std::memcpy(&flag, value, sizeof flag);
            converted = flag != 0;
            break;
        }
        default:
            return 0;
        }
    }
    else
        return 0;
    return def->set(*control, converted) ? 1 : 0;
}

intptr_t TDialogBox::GetProperty(std::string_view controlName, std::string_view propertyName, void* buffer,
                                 int32_t valueType, int32_t bufferSize)
{
    TDialogControl* control = Find(controlName);
    if (control == nullptr)
        return -1;
    if (buffer == nullptr || bufferSize <= 0)
        return 0;
    if (const std::string_view event = FindEvent(propertyName); !event.empty())
    {
        if (valueType != ptText)
            return 0;
        m_propertyText = control->EventHandler(event);
        CopyTextToPluginBuffer(m_propertyText, static_cast<char*>(buffer), bufferSize);
        return 1;
    }
    const PropertyDef* def = FindProperty(*control, propertyName);
    if (def == nullptr)
    {
        const auto kept = control->Kept().find(propertyName);
        if (valueType != ptText || kept == control->Kept().end())
            return 0;
        m_propertyText = FormValueText(kept->second);
        CopyTextToPluginBuffer(m_propertyText, static_cast<char*>(buffer), bufferSize);
        return 1;
    }
    const PropertyValue value = def->get(*control);
    if (valueType == ptText)
    {
        m_propertyText = ToText(value);
        CopyTextToPluginBuffer(m_propertyText, static_cast<char*>(buffer), bufferSize);
        return 1;
    }
    if (valueType != def->type)
        return 0;
    const auto put = [&](const auto& number)
    {
        if (static_cast<size_t>(bufferSize) < sizeof number)
            return intptr_t{0};
        std::memcpy(buffer, &number, sizeof number);
        return intptr_t{1};
    };
    switch (valueType)
    {
    case ptFloat:
        return put(As<double>(value));
    case ptInteger:
        return put(As<int32_t>(value));
    case ptInt64:
        return put(As<int64_t>(value));
    case ptBoolean:
        return put(int32_t{As<bool>(value) ? 1 : 0});
    default:
        return 0;
    }
}

TDialogControl* TDialogBox::CreateControl(std::string_view parentName, std::string name, std::string_view className)
{
    const TDialogClassInfo* info = FindDialogClass(className);
    if (info == nullptr || name.empty() || Find(name) != nullptr)
        return nullptr;
    TDialogControl* parent = nullptr;
    if (info->visual)
    {
        parent = Find(parentName);
        if (parent == nullptr || !parent->Info().container)
            return nullptr;
    }
    m_controls.push_back(Make(*info, std::move(name), parent));
    return m_controls.back().get();
}

// ---- TDialogRegistry ----

void TDialogRegistry::Add(TDialogBox* dialog)
{
    const std::lock_guard lock(s_registryLock);
    s_live.insert(dialog);
}

void TDialogRegistry::Remove(TDialogBox* dialog)
{
    const std::lock_guard lock(s_registryLock);
    s_live.erase(dialog);
}

intptr_t TDialogRegistry::With(TDialogHandle handle, intptr_t fallback,
                               const std::function<intptr_t(TDialogBox&)>& action)
{
    const std::lock_guard lock(s_registryLock);
    const auto it = s_live.find(reinterpret_cast<const TDialogBox*>(handle));
    if (it == s_live.end())
        return fallback;
    return action(*const_cast<TDialogBox*>(*it));
}

} // namespace filesources
