/*
 * Runs the calculator as a state machine fed one key at a time: Key edits the display text, and an
 * operator has Apply fold the display into the left operand. The display string is itself the
 * current operand, which Value parses back, so what is shown is what is computed with. After a
 * division by zero, clear is the one key still taken.
 */
#include "platform/framework/Calculator.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace framework
{

std::string FormatCalculatorNumber(double value)
{
    char buffer[64];
    // Fifteen digits hide binary rounding: 0.1 + 0.2 shows as 0.3.
    std::snprintf(buffer, sizeof(buffer), "%.15g", value);
    return buffer;
}

Calculator::Calculator(double value)
    : m_display(FormatCalculatorNumber(value))
{
}

double Calculator::Value() const
{
    return m_failed ? 0 : std::strtod(m_display.c_str(), nullptr);
}

void Calculator::Apply()
{
    const double right = Value();
    double result = right;
    switch (m_operation)
    {
    case '+':
        result = m_left + right;
        break;
    case '-':
        result = m_left - right;
        break;
    case '*':
        result = m_left * right;
        break;
    case '/':
        if (right == 0)
        {
            m_failed = true;
            m_display = "Error";
            return;
        }
        result = m_left / right;
        break;
    default:
        break;
    }
    m_display = FormatCalculatorNumber(result);
    m_left = result;
}

bool Calculator::Key(char key)
{
    if (key == 'C' || key == 'c')
    {
        *this = Calculator();
        return true;
    }
    if (m_failed)
        return false;
    if ((key >= '0' && key <= '9') || key == '.')
    {
        // After an operator or a result, the first digit starts a new number instead of extending
        // the one shown.
        if (!m_typing)
        {
            m_display = "0";
            m_typing = true;
        }
        if (key == '.' && m_display.find('.') != std::string::npos)
            return true;
        if (m_display == "0" && key != '.')
            m_display.clear();
        m_display += key;
        return true;
    }
    switch (key)
    {
    case '\b':
        if (m_typing && !m_display.empty())
        {
            m_display.pop_back();
            if (m_display.empty() || m_display == "-")
                m_display = "0";
        }
        return true;
    case '~':
        m_display = FormatCalculatorNumber(-Value());
        return true;
    case '+':
    case '-':
    case '*':
    case '/':
        // "2 + 3 *" shows 5 at the star; in "2 + *" nothing was typed, so the star merely replaces
        // the plus.
        if (m_typing || m_operation == 0)
            Apply();
        m_operation = key;
        m_typing = false;
        return true;
    case '=':
    case '\r':
        Apply();
        m_operation = 0;
        m_typing = false;
        return true;
    default:
        return false;
    }
}

} // namespace framework
