/*
 * Gives an edit field a button that opens a modal calculator on the field's number and, on OK,
 * writes the result back. CalcEdit converts between a double and text with the configured decimal
 * separator, while CalculatorForm sends clicks and typed characters alike through Press to the
 * Calculator. A cancelled dialog leaves the field as it was.
 */
#include "platform/framework/CalcEdit.h"

#include "platform/framework/Calculator.h"
#include "platform/framework/Form.h"
#include "platform/rtl/FormatSettings.h"

#include <windows.h>

#include <cstdlib>

namespace framework
{

namespace
{

// The calculator: the display above a block of keys; typed keys work as the buttons do.
class CalculatorForm : public Form
{
public:
    CalculatorForm(double value, const CalcEdit& edit)
        : m_calculator(value)
    {
        SetCaption("Calculator");
        SetBorderStyle(BorderStyle::Dialog);
        SetPosition(FormPosition::MainFormCenter);
        // Lets the form see typed characters before the focused button or display does, so typing
        // works wherever the focus is.
        SetKeyPreview(true);
        GetChildSizing().leftRightSpacing = 6;
        GetChildSizing().topBottomSpacing = 6;
        m_display = &Add<Edit>();
        m_display->SetAlign(Align::Top);
        m_display->SetReadOnly(true);
        m_display->SetAlignment(Alignment::Right);
        m_display->SetColor(edit.calculatorColor);
        Font font = m_display->GetFont();
        font.SetColor(edit.calculatorFontColor);
        m_display->SetFont(font);
        m_display->GetBorderSpacing().bottom = 6;
        Panel& keys = Add<Panel>();
        keys.SetAlign(Align::Client);
        keys.SetBevelOuter(Bevel::None);
        keys.GetChildSizing().layout = ChildLayout::LeftToRightThenTopToBottom;
        keys.GetChildSizing().controlsPerLine = 5;
        keys.GetChildSizing().horizontalSpacing = 4;
        keys.GetChildSizing().verticalSpacing = 4;
        static const char* const kKeys[] = {"7", "8", "9", "/", "C",   "4", "5", "6", "*", "<-",
                                            "1", "2", "3", "-", "+/-", "0", ".", "=", "+", "OK"};
        for (const char* caption : kKeys)
        {
            Button& button = keys.Add<Button>();
            button.SetCaption(caption);
            button.SetBounds(0, 0, 40, 28);
            Font buttonFont = button.GetFont();
            buttonFont.SetColor(edit.calculatorButtonFontColor);
            button.SetFont(buttonFont);
            const std::string text = caption;
            // OK is no calculator key: it ends the dialog through its modal result and, as the
            // default button, answers Enter.
            if (text == "OK")
            {
                button.SetDefault(true);
                button.SetModalResult(mrOk);
                continue;
            }
            // Longer captions stand for one key: "<-" for backspace, the same character a typed
            // Backspace sends, and "+/-" for '~'. The rest use their first character.
            const char key = text == "<-" ? '\b' : text == "+/-" ? '~' : text[0];
            button.onClick = [this, key](Control&) { Press(key); };
        }
        onKeyPress = [this](Control&, std::string& character)
        {
            // Carriage return is left for the OK button. A character the calculator used is
            // cleared so that it does not go on to the focused control.
            if (character.size() == 1 && character[0] != '\r' && Press(character[0]))
                character.clear();
        };
        SetClientSize(230, 190);
        Show();
        Hide();
        m_display->SetText(m_calculator.Display());
    }

    double Result() { return m_calculator.Value(); }

private:
    bool Press(char key)
    {
        // Comma and point both work as the decimal point, whatever the configured separator.
        if (key == ',')
            key = '.';
        if (!m_calculator.Key(key))
            return false;
        m_display->SetText(m_calculator.Display());
        return true;
    }
    Calculator m_calculator;
    Edit* m_display;
};

} // namespace

CalcEdit::CalcEdit()
{
    ButtonPart().SetCaption("=");
    onButtonClick = [this](EditButton&) { ShowCalculator(); };
}

// With a comma as separator "12,5" gives 12.5. strtod stops at the first character that does not
// fit, so "12abc" gives 12 and an empty field 0.
double CalcEdit::Value() const
{
    std::string text = Text();
    const char separator = rtl::DefaultFormatSettings().decimalSeparator;
    for (char& c : text)
        if (c == separator)
            c = '.';
    return std::strtod(text.c_str(), nullptr);
}

void CalcEdit::SetValue(double value)
{
    std::string text = FormatCalculatorNumber(value);
    const char separator = rtl::DefaultFormatSettings().decimalSeparator;
    const size_t point = text.find('.');
    // The reverse of Value: 2.5 is written as "2,5" where the separator is a comma.
    if (point != std::string::npos)
        text[point] = separator;
    Field().SetText(text);
}

bool CalcEdit::ShowCalculator()
{
    double value = Value();
    bool accepted = false;
    // When set, runCalculator takes the dialog's place, and its result decides whether the value
    // is stored.
    if (runCalculator)
        accepted = runCalculator(value);
    else
    {
        CalculatorForm form(value, *this);
        accepted = form.ShowModal() == mrOk;
        value = form.Result();
    }
    if (accepted)
        SetValue(value);
    return accepted;
}

} // namespace framework
