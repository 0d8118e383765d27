// Measures the import of an older INI button bar as it grows: real bar files of 1,000 and 20,000
// buttons (every button numbered, as the other manager writes them), and the 50-byte file whose count
// says 99,999,999 with one key at that number. The yardstick is the INI load alone of the same bytes;
// the growth is the time a button at 20,000 over that at 1,000 (1 is linear). The buttons made are
// checked against the file.
#include "main/commands/IFormCommands.h"
#include "main/toolbar/ToolItems.h"
#include "platform/rtl/IniFile.h"
#include "platform/rtl/Streams.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace
{

double Seconds(std::chrono::steady_clock::time_point since)
{
    // The clock is steady, so a change of the system time during a run can't lengthen or shrink a
    // reading.
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - since).count();
}

// The loader needs a command interface, so this one answers every query with an empty text, a null
// action or an untouched list.
class Commands final : public commands::IFormCommands
{
public:
    commands::TCommandExecResult ExecuteCommand(std::string_view, const commands::TCommandParams&) override
    {
        std::abort(); // importing runs nothing
    }
    std::string GetCommandCaption(std::string_view, commands::TCommandCaptionType) const override { return {}; }
    void GetCommandsList(rtl::TStringList&) const override {}
    framework::Action* GetCommandAction(std::string_view) const override { return nullptr; }
    void GetCommandCategoriesList(rtl::TStringList&, int) const override {}
    void GetCommandsListForACommandCategory(rtl::TStringList&, std::string_view, int) const override {}
    void ExtractCommandFields(std::string_view, std::string&, std::string&, std::string&, std::string&,
                              bool&) const override
    {
    }
};

// Keeps the items in the order the loader hands them over and owns them. Position n - 1 therefore
// belongs to button n, which the check in main relies on.
class Bar final : public toolbar::IToolButtonSink
{
public:
    void AppendItem(toolbar::TToolItemPtr item) override { buttons.push_back(std::move(item)); }
    std::vector<toolbar::TToolItemPtr> buttons;
};

// Builds the bar's text with three kinds of button in a fixed pattern: of each ten, one separator,
// five commands and four programs. The check in main repeats this pattern, so the two must change
// together.
std::string RealBar(int count)
{
    std::string text = "[Buttonbar]\r\nButtoncount=" + std::to_string(count) + "\r\n";
    for (int n = 1; n <= count; ++n)
    {
        const std::string number = std::to_string(n);
        // Tens are tested first because they are even too: button 10 is a separator, 11 a command
        // and 12 a program with the parameter "-n 12".
        if (n % 10 == 0)
            text += "button" + number + "=\r\nmenu" + number + "=-\r\n";
        else if (n % 2)
            text += "button" + number + "=xplicons.dll,3\r\ncmd" + number + "=cm_Copy\r\nmenu" + number + "=Copy\r\n";
        else
            text += "button" + number + "=tool.exe\r\ncmd" + number + "=C:\\tools\\tool.exe\r\nparam" + number +
                    "=-n " + number + "\r\npath" + number + "=C:\\tools\r\nmenu" + number + "=Tool\r\n";
    }
    return text;
}

// Seconds for the import and for the INI load alone, best of three; `check` judges the buttons.
template <typename Check> std::pair<double, double> Measure(const std::string& text, Check check, bool& wrong)
{
    Commands commands;
    // Both start above any real time, so the first round replaces them.
    double ours = 1e9;
    double yardstick = 1e9;
    for (int round = 0; round < 3; ++round)
    {
        auto start = std::chrono::steady_clock::now();
        // A new sink each round, since the check compares the number of buttons and a kept one
        // would hold those of earlier rounds as well.
        Bar bar;
        // The reader returns the text whatever name it is asked for, so "bar.bar" need not exist
        // on disk. The copy of the text it makes is part of the import's time.
        toolbar::TLUXToolBarIniLoader loader(&commands, [&text](const std::string&) { return std::optional(text); });
        loader.Load("bar.bar", &bar, nullptr, {});
        // The clock is read before the check runs, so judging the buttons costs the import
        // nothing.
        ours = std::min(ours, Seconds(start));
        // One failed round marks the whole run, and later good rounds can't clear it.
        wrong |= !check(bar);

        start = std::chrono::steady_clock::now();
        rtl::TMemIniFile ini;
        rtl::TStringStream stream(text);
        ini.LoadFromStream(stream);
        yardstick = std::min(yardstick, Seconds(start));
        wrong |= !ini.SectionExists("Buttonbar");
    }
    return {ours, yardstick};
}

} // namespace

int main()
{
    bool wrong = false;
    double first = 0;
    // 1,000 must stay ahead of 20,000: its pass sets the time a button that the growth is divided
    // by, and until then that is zero.
    for (const int count : {1'000, 20'000})
    {
        const auto [ours, yardstick] = Measure(
            RealBar(count),
            [count](const Bar& bar)
            {
                // The size is compared first, so the loop below never indexes past the end.
                if (static_cast<int>(bar.buttons.size()) != count)
                    return false;
                for (int n = 1; n <= count; ++n)
                {
                    const toolbar::TLUXToolItem* item = bar.buttons[static_cast<size_t>(n - 1)].get();
                    // The cast to the program type has succeeded before its parameters are read,
                    // because && stops at the first failure.
                    const bool ok = n % 10 == 0 ? dynamic_cast<const toolbar::TLUXSeparatorItem*>(item) != nullptr
                                    : n % 2     ? dynamic_cast<const toolbar::TLUXCommandItem*>(item) != nullptr
                                                : dynamic_cast<const toolbar::TLUXProgramItem*>(item) != nullptr &&
                                                  static_cast<const toolbar::TLUXProgramItem*>(item)->Params ==
                                                      "-n " + std::to_string(n);
                    if (!ok)
                        return false;
                }
                return true;
            },
            wrong);
        if (count == 1'000)
            first = ours / count;
        // For example, 0.002 s for 1,000 buttons is 2 us each and 0.080 s for 20,000 is 4 us each,
        // a growth of 2.00. The first row prints 1.00.
        std::printf("real bar %6d buttons: import %.4f s (%.1f us a button), INI load alone %.4f s, import / load "
                    "%.2f, growth a button from 1,000 %.2f\n",
                    count, ours, ours * 1e6 / count, yardstick, ours / yardstick, ours / count / first);
    }
    const std::string far = "[Buttonbar]\nButtoncount=99999999\nparam99999999=x\n";
    const auto [ours, yardstick] = Measure(
        far,
        [](const Bar& bar)
        {
            // One button is expected, not 99,999,999, and its parameter must have come through.
            // Any other number of buttons leaves the pointer null, which fails the check.
            const auto* program =
                bar.buttons.size() == 1 ? dynamic_cast<const toolbar::TLUXProgramItem*>(bar.buttons[0].get()) : nullptr;
            return program && program->Params == "x";
        },
        wrong);
    std::printf("%zu-byte bar counting 99,999,999: import %.6f s, INI load alone %.6f s, import / load %.1f\n",
                far.size(), ours, yardstick, ours / yardstick);
    if (wrong)
    {
        // The times are already printed by now, so the exit code is what tells a script to discard
        // them.
        std::printf("the buttons made differ from the file's: the timing is void\n");
        return 1;
    }
    return 0;
}
