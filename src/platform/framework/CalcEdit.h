// A number field with a button that opens a small calculator; the calculator's result replaces the
// field's number on OK.
#pragma once

#include "platform/framework/ExtControls.h"

#include <functional>

namespace framework
{

class CalcEdit : public EditButton
{
public:
    CalcEdit();
    // The field's number (the locale's decimal separator or a point); 0 for text that is none.
    double Value() const;
    void SetValue(double value);
    // Key filters go on the field's (Field()) onKeyPress.
    // Opens the calculator on the field's number; true when it closed with OK.
    bool ShowCalculator();
    // The calculator's colours: its display's background and text, and its buttons' text.
    Color calculatorColor = kColorWindow;
    Color calculatorFontColor = kColorWindowText;
    Color calculatorButtonFontColor = kColorBtnText;
    // Replaces the dialog (tests): gets the start value, true with the result.
    std::function<bool(double& value)> runCalculator;
};

} // namespace framework
