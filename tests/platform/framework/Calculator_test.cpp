#include "platform/framework/Calculator.h"

#include <gtest/gtest.h>

namespace framework
{
namespace
{

TEST(CalculatorTest, KeysEvaluateLeftToRight)
{
    const struct
    {
        double start;
        const char* keys;
        const char* display;
    } cases[] = {
        {0, "12+3=", "15"},      {0, "2+3*4=", "20"}, // a pocket calculator: no precedence
        {7, "*2=", "14"},                             // the field's number is the first operand
        {0, "1.5.5+1=", "2.55"},                      // a second point is ignored
        {0, "123\b\b=", "1"},    {0, "8~", "-8"},     {0, "9/0=", "Error"},
        {0, "9/0=C4", "4"},      {0, "5-=", "0"}, // an empty right side takes the shown number
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.keys);
        Calculator calculator(c.start);
        for (const char* key = c.keys; *key; ++key)
            calculator.Key(*key);
        EXPECT_EQ(calculator.Display(), c.display);
    }
    Calculator calculator;
    EXPECT_FALSE(calculator.Key('x'));
    calculator.Key('3');
    calculator.Key('/');
    calculator.Key('4');
    calculator.Key('=');
    EXPECT_DOUBLE_EQ(calculator.Value(), 0.75);
}

} // namespace
} // namespace framework
