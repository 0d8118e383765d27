// The arithmetic of the calculator dialog of a calculator edit: a number being typed, a pending
// operation and its left operand, evaluated left to right as a pocket calculator does.
#pragma once

#include <string>

namespace framework
{

class Calculator
{
public:
    explicit Calculator(double value = 0);
    // '0'-'9', '.', '+', '-', '*', '/', '=' (Enter), 'C' (clear), '\b' (back), '~' (change sign);
    // false for any other key.
    bool Key(char key);
    // The number shown: the one being typed, or the last result.
    const std::string& Display() const noexcept { return m_display; }
    double Value() const;
    // A division by zero: the display shows "Error" until cleared.
    bool Failed() const noexcept { return m_failed; }

private:
    void Apply();
    std::string m_display;
    double m_left = 0;
    char m_operation = 0;
    bool m_typing = false;
    bool m_failed = false;
};

std::string FormatCalculatorNumber(double value);

} // namespace framework
