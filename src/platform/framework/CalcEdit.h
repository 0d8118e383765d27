// A number field with a button that opens a small calculator; the calculator's result replaces the
// field's number on OK.
#pragma once

#include "platform/framework/ExtControls.h"

#include <functional>

namespace framework
{

class CalcEdit : public Control
{
public:
    CalcEdit();
    std::string Text() const override { return m_edit->Text(); }
    void SetText(std::string text) override { m_edit->SetText(std::move(text)); }
    // The field's number (the locale's decimal separator or a point); 0 for text that is none.
    double Value() const;
    void SetValue(double value);
    // The field: key filters go on its onKeyPress.
    Edit& Field() noexcept { return *m_edit; }
    Button& ButtonPart() noexcept { return *m_button; }
    // Opens the calculator on the field's number; true when it closed with OK.
    bool ShowCalculator();
    Size MeasureContent(int widthLimit) const override;
    // The calculator's colours: its display's background and text, and its buttons' text.
    Color calculatorColor = kColorWindow;
    Color calculatorFontColor = kColorWindowText;
    Color calculatorButtonFontColor = kColorBtnText;
    // Replaces the dialog (tests): gets the start value, true with the result.
    std::function<bool(double& value)> runCalculator;

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

private:
    Edit* m_edit;
    Button* m_button;
};

} // namespace framework
