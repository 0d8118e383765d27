/*
 * Checks how viewer parameters turn into a converter command: placeholders are filled with the
 * quoted file name, the text between the markers is cut out, and the result is escaped for cmd.
 */
#include "fileviews/QuickViewLogic.h"
#include "foundation/RunningPrograms.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace
{

using namespace fileviews;

TEST(QuickViewLogic, FilePlaceholdersBecomeOneQuotedArgumentEach)
{
    struct Case
    {
        const char* parameters;
        const char* prepared;
    };
    // A placeholder already in quotes gets no second pair, and "%%" gives one "%". The pair
    // "%\x10" disappears and ends the replacing, so the "%p" after it stays.
    const std::vector<Case> cases = {
        {"<?conv %p?>", "<?conv \"C:\\in\\a & b.txt\"?>"},      {"%f in %d", "\"a & b.txt\" in \"C:\\in\""},
        {"-i \"%p\" -o -", "-i \"C:\\in\\a & b.txt\" -o -"},    {"100%% %x", "100% %x"},
        {"%p%\x10 %p stays", "\"C:\\in\\a & b.txt\" %p stays"}, {"trailing %", "trailing %"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(PrepareFileParameters(c.parameters, "C:\\in\\a & b.txt"), c.prepared) << c.parameters;
}

TEST(QuickViewLogic, ANameInTheConverterCommandCannotStartASecondCommand)
{
    const std::optional<std::string> command =
        ConverterCommand(PrepareFileParameters("<?type %p?>", "C:\\in\\x & del y.txt"));
    ASSERT_TRUE(command);
    EXPECT_EQ(*command, "type \"C:\\in\\x & del y.txt\"");
    // The "&" stays inside the quotes that cmd sees, so it gets no caret and ends nothing.
    EXPECT_EQ(foundation::EscapeForCmd(*command), "type \"C:\\in\\x & del y.txt\"");
    const std::optional<std::string> percent = ConverterCommand(PrepareFileParameters("<?type %p?>", "C:\\%PATH%.txt"));
    ASSERT_TRUE(percent);
    // cmd expands variables inside quotes too, so quoting alone would not do for this name.
    EXPECT_EQ(foundation::EscapeForCmd(*percent).find("%PATH%"), std::string::npos) << "no variable expands";
}

TEST(QuickViewLogic, OnlyATextBetweenTheMarkersIsAConverterCommand)
{
    EXPECT_EQ(ConverterCommand("<?pdftotext a -?>"), "pdftotext a -");
    EXPECT_EQ(ConverterCommand("<?"
                               "?>"),
              std::nullopt)
        << "no room for a command";
    EXPECT_EQ(ConverterCommand("<?x?"), std::nullopt);
    // The marker has to open the string; text before it rules a command out.
    EXPECT_EQ(ConverterCommand("x <?y?>"), std::nullopt);
    EXPECT_EQ(ConverterCommand("\"C:\\a.txt\""), std::nullopt);
}

} // namespace
