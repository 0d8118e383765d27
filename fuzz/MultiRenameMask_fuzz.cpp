// Masks, find and replace texts, names and paths are typed by the user, loaded from presets and
// name lists: any of them through ComputeNewName must give the same answer twice, valid UTF-8 from
// valid UTF-8, and a name marked valid only when the validator takes it. The range dialogs' tokens of
// any selection of the name evaluate back to that selection.
#include "filesources/File.h"
#include "platform/rtl/Utf8.h"
#include "tools/multirename/MultiRenameMask.h"
#include "tools/multirename/MultiRenameRanges.h"

#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

namespace
{

void Check(bool condition)
{
    if (!condition)
        std::abort();
}

// A stand-in engine that matches the expression as plain text and refuses one with an open "(", so
// that both the replacing and the failing paths run; "$0" in a template is the match.
class TLiteralRegExpr : public multirename::TMultiRenameRegExpr
{
public:
    // Only a "(" with no ")" anywhere is refused, so "a)(" is accepted. A refusal leaves the
    // previous expression in place, and the unnamed flag has no effect on matching.
    bool SetExpression(std::u16string_view expression, bool, std::string& error) override
    {
        if (expression.find(u'(') != std::u16string_view::npos && expression.find(u')') == std::u16string_view::npos)
        {
            error = "missing )";
            return false;
        }
        m_expression = expression;
        return true;
    }
    bool Replace(std::u16string_view subject, std::u16string_view replacement, bool all, bool substitute,
                 std::u16string& result) override
    {
        result.clear();
        // An empty expression would be found at every position without moving "from" on, so
        // replacing all would never end. The subject comes back unchanged instead.
        if (m_expression.empty())
        {
            result = subject;
            return true;
        }
        size_t from = 0;
        while (true)
        {
            const size_t hit = subject.find(m_expression, from);
            if (hit == std::u16string_view::npos)
                break;
            result.append(subject.substr(from, hit - from));
            for (size_t i = 0; i < replacement.size(); ++i)
            {
                // Near the end substr gives a single unit, so a trailing "$" is copied as it is.
                // With expression "ab", replacement "x$0" and subject "abab", replacing all gives
                // "xabxab".
                if (substitute && replacement.substr(i, 2) == u"$0")
                {
                    result.append(m_expression);
                    ++i;
                }
                else
                    result += replacement[i];
            }
            // The search goes on in the subject, past the match, so inserted text is never matched
            // again.
            from = hit + m_expression.size();
            if (!all)
                break;
        }
        // The rest after the last match, which is the whole subject when nothing matched.
        result.append(subject.substr(from));
        return true;
    }

private:
    std::u16string m_expression;
};

// Cuts the input at NULs into exactly "count" views, which point into the caller's bytes. The last
// field keeps any further NULs, and fields the input lacks are empty: "a", NUL, "b" with a count
// of 9 gives two texts and seven empty ones.
std::vector<std::string_view> Fields(std::string_view input, size_t count)
{
    std::vector<std::string_view> fields;
    while (fields.size() + 1 < count)
    {
        const size_t zero = input.find('\0');
        if (zero == std::string_view::npos)
            break;
        fields.push_back(input.substr(0, zero));
        input.remove_prefix(zero + 1);
    }
    fields.push_back(input);
    fields.resize(count);
    return fields;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    using namespace multirename;
    if (size < 4 || size > 4096)
        return 0;
    // The bits are shared out: 1 to 16 set options, 32 the loaded names, 64 the file time, 128 the
    // prompt's answer. The lowest three also pick the range token's form further down.
    const uint8_t flags = data[0];
    const uint8_t styles = data[1];
    const uint8_t width = data[2];
    const uint8_t index = data[3];
    const std::vector<std::string_view> fields =
        Fields(std::string_view(reinterpret_cast<const char*>(data) + 4, size - 4), 9);

    TNewNameInputs inputs;
    inputs.nameMask = fields[0];
    inputs.extensionMask = fields[1];
    inputs.findText = fields[2];
    inputs.replaceText = fields[3];
    inputs.startNumber = fields[6];
    inputs.interval = fields[7];
    inputs.invalidCharReplacement = fields[8];
    inputs.regExp = (flags & 1) != 0;
    inputs.caseSensitive = (flags & 2) != 0;
    inputs.replaceInExtension = (flags & 4) != 0;
    inputs.useSubstitution = (flags & 8) != 0;
    inputs.onlyFirst = (flags & 16) != 0;
    inputs.nameStyle = styles % 5;
    // One byte drives both styles independently: 7 gives name style 2 and extension style 1.
    inputs.extensionStyle = (styles / 5) % 5;
    inputs.width = width % 12;
    const std::vector<std::string> loaded = {std::string(fields[0]), std::string(fields[1])};
    if ((flags & 32) != 0)
        inputs.loadedNames = loaded;

    TLiteralRegExpr engine;
    // Each call builds its own file, context and counter, so that the second run starts without
    // what the first left in them.
    const auto run = [&]
    {
        filesources::TFile file(fields[5]);
        file.SetName(fields[4]);
        // The time depends on the input alone, never on the clock, so a failing input can be
        // replayed.
        if ((flags & 64) != 0)
            file.SetModificationTimeProperty(
                filesources::TFileModificationDateTimeProperty::CreateWithDateTime(46000.25 + index));
        TNewNameContext context;
        context.services.regExpr = &engine;
        // Counting from one in each run keeps the identifiers equal between runs; random ones
        // would break the comparison below.
        int guids = 0;
        context.services.newGuid = [&guids] { return "{" + std::to_string(++guids) + "}"; };
        context.services.formatFileFunction = [](std::string_view function, filesources::TFile&)
        { return std::string(function); };
        context.services.inputQuery = [&](const std::string&, const std::string&, std::string& value)
        {
            // The text is filled in even when the prompt is then refused.
            value = std::string(fields[3]);
            return (flags & 128) != 0;
        };
        if ((flags & 128) != 0 || (index & 1) != 0)
            context.variables.BeginRun();
        return ComputeNewName(inputs, file, index, context);
    };
    const TNewName first = run();
    const TNewName second = run();
    Check(first.name == second.name && first.valid == second.valid && first.regExprFailed == second.regExprFailed);
    // This holds one way only: a result not marked valid may still have a name the validator
    // takes.
    Check(!first.valid || IsValidNewName(first.name));
    Check(IsValidNewName(first.name) == IsValidNewName(first.name));
    // One malformed field is enough to drop the UTF-8 check on the result.
    bool validInput = true;
    for (const std::string_view field : fields)
        validInput = validInput && rtl::IsValidUtf8(field);
    if (validInput)
        Check(rtl::IsValidUtf8(first.name));

    // The text-range token of a selection of the name gives the selection back.
    const std::string_view sample = fields[4];
    const auto whole = static_cast<int64_t>(rtl::Utf8Length(sample));
    // An empty name has nothing to select, and the remainder by "whole" would divide by zero.
    if (whole > 0)
    {
        const int64_t start = index % whole;
        // As start is below whole, the divisor is at least 1 and the selection ends within the
        // name. With whole 5, index 7 and width 10, start is 2 and length 2, so the token covers
        // characters 3 to 4, counted from one with both ends included.
        const int64_t length = 1 + width % (whole - start);
        const TTextRangeChoice choice{(flags & 1) != 0, (flags & 2) != 0, (flags & 4) != 0};
        const std::string token = TextRangeToken("N", {start + 1, start + length}, whole, choice);
        // The token's first and last characters are taken off, as only the text between them is
        // evaluated.
        Check(CopyCharRange(sample, token.substr(1, token.size() - 2)) ==
              rtl::Utf8Copy(sample, static_cast<size_t>(start + 1), static_cast<size_t>(length)));
    }
    return 0;
}
