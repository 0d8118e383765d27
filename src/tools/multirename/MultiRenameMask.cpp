/*
 * Turns a file and its row number into a new name. ComputeNewName takes the base from the loaded
 * names or expands both masks through one TEvaluation, then replaces text, changes letter case and
 * checks the result, in that order. EvaluateToken picks the source of a bracketed token by its
 * first character, and CopyCharRange cuts ranges out of names and paths, counted in UTF-8
 * characters from 1. The rows of a run must share one TNewNameContext, which carries the compiled
 * expression and the answers to variable prompts from row to row.
 */
#include "tools/multirename/MultiRenameMask.h"

#include "config/FavoriteTabs.h"
#include "filesources/FileFunctions.h"
#include "filesources/filesystem/SplitFileNames.h"
#include "foundation/TextUtils.h"
#include "platform/rtl/Convert.h"
#include "platform/rtl/Format.h"
#include "platform/rtl/Utf8.h"
#include "platform/rtl/Utf8Case.h"

#include <algorithm>
#include <limits>

namespace multirename
{

namespace
{

// Stands in for a last position or a count that is missing or unreadable. TakeChars cuts it at the
// real end, so "[N2:]" gives everything from the second character of a name shorter than this.
constexpr int64_t kDefaultLast = 32767;

// The counter beyond 64 bits keeps its true value: the product of two 64-bit numbers and a third fit
// in 128 bits, so nothing wraps.
__extension__ typedef __int128 TInt128;
__extension__ typedef unsigned __int128 TUInt128;

// Range and folder numbers as the run-time library reads them; a number beyond 32 bits is no number.
int64_t NumberOr(std::string_view text, int64_t fallback)
{
    // The fallback is narrowed to 32 bits, so a caller must pass one that fits; 0, 1 and
    // kDefaultLast do.
    return rtl::StrToIntDef(text, static_cast<int32_t>(fallback));
}

// `count` characters from 1-based `start`: a start below 1 counts as 1, one past the end gives
// nothing, and the count stops at the end.
std::string TakeChars(std::string_view source, int64_t start, int64_t count)
{
    if (count <= 0)
        return {};
    if (start < 1)
        start = 1;
    const auto length = static_cast<int64_t>(rtl::Utf8Length(source));
    if (start > length)
        return {};
    // With 7 characters, start 5 and count 32767 this leaves 7 - 5 + 1 = 3. The start is within
    // the text by now, so the count stays at least 1.
    count = std::min(count, length - start + 1);
    return rtl::Utf8Copy(source, static_cast<size_t>(start), static_cast<size_t>(count));
}

// Takes the last digit off and puts it in front until nothing is left. The loop tests at its end
// so that 0 gives "0" and not an empty text.
std::string DecimalDigits(TUInt128 value)
{
    std::string digits;
    do
    {
        digits.insert(digits.begin(), static_cast<char>('0' + static_cast<int>(value % 10)));
        value /= 10;
    } while (value != 0);
    return digits;
}

// One entry of lowered per character, whatever its length in bytes; offsets leads from a character
// position back to the bytes of the original text.
struct TCodePoints
{
    std::vector<char32_t> lowered;
    std::vector<size_t> offsets; // byte offset of each character, and the size at the end
};

TCodePoints LoweredCodePoints(std::string_view text)
{
    TCodePoints result;
    size_t at = 0;
    while (at < text.size())
    {
        const rtl::DecodedCodePoint decoded = rtl::DecodeUtf8(text.substr(at));
        result.offsets.push_back(at);
        // Invalid bytes match only themselves.
        result.lowered.push_back(decoded.valid ? rtl::ToLower(decoded.codePoint)
                                               : 0x110000 + static_cast<unsigned char>(text[at]));
        at += decoded.length;
    }
    // This extra entry keeps offsets valid at the position after the last character, which
    // ReplaceOccurrences reads when a match ends the text.
    result.offsets.push_back(text.size());
    return result;
}

// Occurrences of `find` replaced, from the start and never inside a replacement.
std::string ReplaceOccurrences(std::string_view subject, std::string_view find, std::string_view replacement, bool all,
                               bool caseSensitive)
{
    // An empty text would match at every position without moving on. It can come from a list such
    // as "a||b", whose middle part thus changes nothing.
    if (find.empty())
        return std::string(subject);
    std::string result;
    if (caseSensitive)
    {
        size_t from = 0;
        while (true)
        {
            const size_t hit = subject.find(find, from);
            if (hit == std::string_view::npos)
                break;
            result.append(subject.substr(from, hit - from)).append(replacement);
            // The search goes on behind the match, so "aa" replaced by "b" turns "aaa" into "ba".
            from = hit + find.size();
            if (!all)
                break;
        }
        result.append(subject.substr(from));
        return result;
    }
    // Letter case is compared character by character through the simple mapping, so positions in the
    // lowered text are positions in the subject.
    const TCodePoints text = LoweredCodePoints(subject);
    const TCodePoints pattern = LoweredCodePoints(find);
    const size_t n = text.lowered.size();
    const size_t m = pattern.lowered.size();
    size_t copied = 0; // character index up to which the subject is in the result
    size_t i = 0;
    while (i + m <= n)
    {
        if (!std::equal(pattern.lowered.begin(), pattern.lowered.end(), text.lowered.begin() + static_cast<long>(i)))
        {
            ++i;
            continue;
        }
        // What lies between two matches is copied from the subject and not from the lowered text,
        // so its letter case is kept.
        result.append(subject.substr(text.offsets[copied], text.offsets[i] - text.offsets[copied])).append(replacement);
        i += m;
        copied = i;
        if (!all)
            break;
    }
    result.append(subject.substr(text.offsets[copied]));
    return result;
}

// Empty parts are kept and the result has at least one entry: "a||b" gives "a", "" and "b", and an
// empty text gives one empty part.
std::vector<std::string> SplitAtBars(std::string_view text)
{
    std::vector<std::string> parts;
    size_t from = 0;
    while (true)
    {
        const size_t bar = text.find('|', from);
        parts.emplace_back(text.substr(from, bar == std::string_view::npos ? std::string_view::npos : bar - from));
        if (bar == std::string_view::npos)
            return parts;
        from = bar + 1;
    }
}

std::string SystemGuidText()
{
    foundation::Guid guid{};
    foundation::NewGuid(guid);
    return config::GuidToString(guid);
}

// Characters from 0x80 up all count as letters, so an accented character doesn't end a word in
// UpperAtPieces.
bool IsLetter(char32_t c) noexcept
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c >= 0x80;
}

bool IsDigit(char32_t c) noexcept
{
    return c >= '0' && c <= '9';
}

// Upper-cases the first letter or digit (so ".TXT" gives ".Txt" and "2ND FLOOR" "2nd floor"), or the
// first character of every piece: a run of letters with the one character that ends it.
std::string UpperAtPieces(std::string_view lowered, bool everyWord)
{
    std::string result;
    // Set at the beginning and after each character that is no letter, so digits and punctuation
    // also start a new piece: "2nd floor" becomes "2Nd Floor" when every word is wanted.
    bool pieceStart = true;
    bool done = false;
    size_t at = 0;
    while (at < lowered.size())
    {
        const rtl::DecodedCodePoint decoded = rtl::DecodeUtf8(lowered.substr(at));
        const std::string_view character = lowered.substr(at, decoded.length);
        const bool letter = decoded.valid && IsLetter(decoded.codePoint);
        at += decoded.length;
        if (everyWord)
        {
            result += pieceStart ? rtl::Utf8UpperCase(character) : std::string(character);
            pieceStart = !letter;
            continue;
        }
        // Leading punctuation is passed over without using up the one upper-case letter. A digit
        // does use it up, which leaves the "nd" of "2nd" in lower case.
        if (!done && (letter || (decoded.valid && IsDigit(decoded.codePoint))))
        {
            result += rtl::Utf8UpperCase(character);
            done = true;
        }
        else
            result += character;
    }
    return result;
}

// The evaluation of the masks for one file. It keeps references to the inputs, the file and the
// context, so they must outlive it, and its overflow flag gathers the counters of both masks.
class TEvaluation
{
public:
    TEvaluation(const TNewNameInputs& inputs, filesources::TFile& file, int64_t index, TNewNameContext& context)
        : m_inputs(inputs)
        , m_file(file)
        , m_index(index)
        , m_context(context)
    {
    }

    // Copies plain text and replaces each "[token]" by its value. The value goes straight to the
    // result and is not scanned again, so brackets in a file's own name are not taken for tokens.
    std::string ExpandMask(std::string_view mask)
    {
        std::string result;
        std::string_view rest = mask;
        while (!rest.empty())
        {
            const size_t open = rest.find('[');
            if (open == std::string_view::npos)
                break;
            // The first "]" after the "[" ends the token. Without one, the rest of the mask,
            // bracket included, is taken as plain text.
            const size_t close = rest.find(']', open + 1);
            if (close == std::string_view::npos)
                break;
            result.append(rest.substr(0, open));
            result += EvaluateToken(rest.substr(open + 1, close - open - 1));
            rest.remove_prefix(close + 1);
        }
        result.append(rest);
        return result;
    }

    bool CounterOverflowed() const noexcept { return m_counterOverflowed; }

private:
    // The first character decides, in upper case as written here. A token that starts with another
    // character, such as "[n]" or "[yyyy]", is read as a date-time format.
    std::string EvaluateToken(std::string_view token)
    {
        if (token.empty())
            return {};
        switch (token.front())
        {
        case 'N':
            return CopyCharRange(m_file.GetNameNoExt(), token);
        case 'E':
            return CopyCharRange(m_file.GetExtension(), token);
        case 'A':
            // The range is cut before characters are replaced, so its positions count in the real
            // path even when the replacement is empty or longer than one character.
            return ReplaceInvalidChars(CopyCharRange(m_file.GetPath() + m_file.GetName(), token),
                                       m_inputs.invalidCharReplacement);
        case 'C':
            return Counter(token.substr(1));
        case 'P':
            return FolderPart(m_file.GetPath(), token.substr(1));
        case 'G':
            return m_context.services.newGuid ? m_context.services.newGuid() : SystemGuidText();
        case 'V':
            return Variable(token);
        case '=':
            return ReplaceInvalidChars(m_context.services.formatFileFunction
                                           ? m_context.services.formatFileFunction(token.substr(1), m_file)
                                           : std::string(),
                                       m_inputs.invalidCharReplacement);
        case '[':
        case ']':
            return std::string(token);
        default:
            return DateTime(token);
        }
    }

    // The value is start + step * index, with the index counted from 0: start 10, step 5 and index
    // 3 give 25, or "025" at width 3. A number in the token, as in "[C10]", goes before the start
    // number of the inputs.
    std::string Counter(std::string_view number)
    {
        int64_t start = 0;
        if (!rtl::TryStrToInt64(number, start))
            start = rtl::StrToInt64Def(m_inputs.startNumber, 1);
        const int64_t step = rtl::StrToInt64Def(m_inputs.interval, 1);
        // Widened before the multiplication, since a product taken in 64 bits could overflow
        // before the range test below sees it.
        const TInt128 value = static_cast<TInt128>(step) * m_index + start;
        if (value < std::numeric_limits<int64_t>::min() || value > std::numeric_limits<int64_t>::max())
            m_counterOverflowed = true;
        std::string digits = DecimalDigits(static_cast<TUInt128>(value < 0 ? -value : value));
        // The width is held to 1 to 10 digits and is a minimum: longer numbers are not cut. The
        // minus sign comes on top of it, so -5 at width 3 gives "-005".
        const auto width = static_cast<size_t>(std::clamp(m_inputs.width, 1, 10));
        if (digits.size() < width)
            digits.insert(0, width - digits.size(), '0');
        return value < 0 ? "-" + digits : digits;
    }

    std::string Variable(std::string_view token)
    {
        const size_t colon = token.find(':');
        // "[V:city]" names the variable "city"; a token without a colon uses the name "Variable",
        // so such tokens share one value.
        const std::string name = colon == std::string_view::npos ? "Variable" : std::string(token.substr(colon + 1));
        TMultiRenameVariables& variables = m_context.variables;
        // Outside a run the token is shown as it was typed and nobody is prompted. The same holds
        // for the tokens that follow a cancelled prompt.
        if (!variables.renaming)
            return "[" + std::string(token) + "]";
        // An answer given earlier in the run, for this row or another, is used again without a
        // prompt.
        if (const auto answered = variables.run.find(name); answered != variables.run.end())
            return answered->second;
        const auto remembered = variables.remembered.find(name);
        // The prompt opens with the remembered value, or with the variable's own name when there
        // is none.
        std::string value = remembered != variables.remembered.end() ? remembered->second : name;
        const bool answered = m_context.services.inputQuery &&
                              m_context.services.inputQuery(rsMulRenDefineVariableValue.Str(),
                                                            rtl::Format(rsMulRenEnterValueForVar.Str(), {name}), value);
        // A missing prompt service counts as a cancelled prompt.
        if (!answered)
        {
            variables.renaming = false;
            return {};
        }
        variables.run[name] = value;
        variables.remembered.emplace(name, value);
        return value;
    }

    // Gives an empty text for a file without a modification time. A format that is refused comes
    // back as its own text, without the brackets.
    std::string DateTime(std::string_view token)
    {
        const filesources::TFileProperty* time = m_file.GetModificationTimeProperty();
        if (time == nullptr)
            return {};
        const rtl::TDateTime value = m_file.GetModificationTime();
        std::optional<std::string> text = m_context.services.formatDateTime
                                              ? m_context.services.formatDateTime(token, value)
                                              : FormatMaskDateTime(token, value);
        return text ? std::move(*text) : std::string(token);
    }

    const TNewNameInputs& m_inputs;
    filesources::TFile& m_file;
    int64_t m_index;
    TNewNameContext& m_context;
    bool m_counterOverflowed = false;
};

// False when the expression can't be compiled or the engine fails.
bool RegExprReplace(const TNewNameInputs& inputs, TNewNameContext& context, std::string& subject)
{
    TMultiRenameRegExpr* engine = context.services.regExpr;
    if (engine == nullptr)
        return false;
    const std::u16string expression = rtl::Utf8ToUtf16(inputs.findText);
    const bool caseInsensitive = !inputs.caseSensitive;
    // Compiles again only when the engine, the expression or the case switch differs from the last
    // call. A failed compile is remembered as well, so a wrong expression isn't tried anew for
    // each row.
    if (context.compiledBy != engine || context.compiledExpression != expression ||
        context.compiledCaseInsensitive != caseInsensitive)
    {
        std::string error;
        context.compileFailed = !engine->SetExpression(expression, caseInsensitive, error);
        context.compiledBy = engine;
        context.compiledExpression = expression;
        context.compiledCaseInsensitive = caseInsensitive;
    }
    if (context.compileFailed)
        return false;
    std::u16string result;
    if (!engine->Replace(rtl::Utf8ToUtf16(subject), rtl::Utf8ToUtf16(inputs.replaceText), !inputs.onlyFirst,
                         inputs.useSubstitution, result))
        return false;
    // The subject is written only after success; on false it still holds the caller's text.
    subject = rtl::Utf16ToUtf8(result);
    return true;
}

} // namespace

std::function<std::string(std::string_view function, filesources::TFile& file)> FileFunctionFormatter(
    filesources::IFileSourceRef fileSource)
{
    // The formatter holds the file source itself, as it is called long after this function has
    // returned. Without a source it gives empty texts.
    return [fileSource = std::move(fileSource)](std::string_view function, filesources::TFile& file)
    { return fileSource ? filesources::FormatFileFunction(function, file, *fileSource, true) : std::string(); };
}

bool IsValidNewName(std::string_view name) noexcept
{
    return filesources::IsPlainFileName(name);
}

// For the name "holiday", "N" gives all of it, "N3" gives "l", "N2:4" gives "oli" and "N-3:-1"
// gives "day". The first character of the token is skipped whatever it is, so one routine serves
// "N", "E" and "A".
std::string CopyCharRange(std::string_view source, std::string_view token)
{
    const auto length = static_cast<int64_t>(rtl::Utf8Length(source));
    if (rtl::Utf8Length(token) <= 1)
        return std::string(source);
    const std::string_view number = token.substr(rtl::Utf8CodePointLength(static_cast<unsigned char>(token[0])));
    // Turns a position counted from the end into one from the start: with 7 characters, -1 becomes
    // 7 and -3 becomes 5.
    const auto fromEnd = [length](int64_t position) { return position < 0 ? length + position + 1 : position; };
    if (const size_t colon = number.find(':'); colon != std::string_view::npos)
    {
        int64_t first = fromEnd(NumberOr(number.substr(0, colon), 1));
        int64_t last = fromEnd(NumberOr(number.substr(colon + 1), kDefaultLast));
        // Bounds may come in either order, so "N4:2" gives the same as "N2:4". They are compared
        // after negative ones are converted.
        if (first > last)
            std::swap(first, last);
        return TakeChars(source, first, last - first + 1);
    }
    if (const size_t comma = number.find(','); comma != std::string_view::npos)
    {
        const int64_t first = NumberOr(number.substr(0, comma), 1);
        // The sign of the count is dropped, so "N2,-3" reads the same three characters as "N2,3".
        const int64_t count = std::abs(NumberOr(number.substr(comma + 1), kDefaultLast));
        if (first >= 0)
            return TakeChars(source, first, count);
        // A negative start counts its length backwards from the first-th character from the end.
        const int64_t end = length + first + 1;
        // For "N-2,3" on "holiday" the end is 7 - 2 + 1 = 6 and the start 6 - 3 + 1 = 4, which
        // gives "ida". A count that reaches past the beginning stops at the first character.
        const int64_t start = std::max<int64_t>(end - count + 1, 1);
        return TakeChars(source, start, end - start + 1);
    }
    return TakeChars(source, fromEnd(NumberOr(number, 1)), 1);
}

// For "C:\docs\trips\" the parts are "C:", "docs", "trips" and an empty one after the last
// separator. So 1 gives "docs", and -1 gives "trips", since negative numbers count back from that
// empty part.
std::string FolderPart(std::string_view path, std::string_view number)
{
    std::vector<std::string_view> parts;
    size_t from = 0;
    while (true)
    {
        const size_t separator = path.find('\\', from);
        parts.push_back(
            path.substr(from, separator == std::string_view::npos ? std::string_view::npos : separator - from));
        if (separator == std::string_view::npos)
            break;
        from = separator + 1;
    }
    const auto last = static_cast<int64_t>(parts.size()) - 1;
    const int64_t n = NumberOr(number, 0);
    // Numbers out of range stop at the first or last part. The loop above stores at least one
    // part, even for an empty path, so the index is valid.
    const int64_t part = n >= 0 ? std::min(n, last) : std::max<int64_t>(last + n, 0);
    return std::string(parts[static_cast<size_t>(part)]);
}

std::string ReplaceInvalidChars(std::string_view text, std::string_view replacement)
{
    std::string result;
    // Going byte by byte can't split a character: the nine are ASCII, and the bytes of a longer
    // UTF-8 character are all 0x80 or above.
    for (const char c : text)
    {
        if (std::string_view("\"*/:<>?\\|").find(c) != std::string_view::npos)
            result.append(replacement);
        else
            result += c;
    }
    return result;
}

// Both first-character styles lower the text beforehand, so capitals elsewhere in it are lost. A
// style outside the known values leaves the text as it is.
std::string ApplyCaseStyle(std::string_view text, int style)
{
    switch (style)
    {
    case mrcsUpperCase:
        return rtl::Utf8UpperCase(text);
    case mrcsLowerCase:
        return rtl::Utf8LowerCase(text);
    case mrcsFirstCharUpper:
        return UpperAtPieces(rtl::Utf8LowerCase(text), false);
    case mrcsFirstCharOfEveryWordUpper:
        return UpperAtPieces(rtl::Utf8LowerCase(text), true);
    default:
        return std::string(text);
    }
}

std::optional<std::string> FormatMaskDateTime(std::string_view format, rtl::TDateTime time)
{
    // Looks for the partner of each quote and jumps behind it. A quote of the other kind in
    // between is plain text, so "o'clock" in double quotes is accepted.
    for (size_t i = 0; i < format.size(); ++i)
    {
        if (format[i] != '"' && format[i] != '\'')
            continue;
        const size_t close = format.find(format[i], i + 1);
        if (close == std::string_view::npos)
            return std::nullopt;
        i = close;
    }
    return rtl::FormatDateTime(format, time);
}

// "photo.jpg" gives "photo" and ".jpg", and "photo." gives "photo" and ".". The two results joined
// are the name again, on which ComputeNewName relies. The name must not view namePart, which is
// written while the name is still needed.
void SplitNewName(std::string_view name, std::string& namePart, std::string& extension)
{
    std::string withoutDot;
    filesources::TFile::SplitFileName(name, namePart, withoutDot);
    // The dot stays with the extension, even that of an empty one.
    extension = name.substr(namePart.size());
}

TNewName ComputeNewName(const TNewNameInputs& inputs, filesources::TFile& file, int64_t index, TNewNameContext& context)
{
    TNewName result;
    TEvaluation evaluation(inputs, file, index, context);
    std::string base;
    if (!inputs.loadedNames.empty())
    {
        // An index outside the loaded names leaves the base empty; the masks don't step in for it.
        if (index >= 0 && static_cast<uint64_t>(index) < inputs.loadedNames.size())
            base = inputs.loadedNames[static_cast<size_t>(index)];
    }
    else
    {
        base = evaluation.ExpandMask(inputs.nameMask);
        // Expanded after the name mask, so a variable used in both is asked for there and answered
        // from the run here.
        const std::string extension = evaluation.ExpandMask(inputs.extensionMask);
        if (!extension.empty())
            base += "." + extension;
    }

    if (!inputs.findText.empty())
    {
        std::string subject = base;
        std::string extension;
        // The extension is set aside with its dot and put back unchanged after the search.
        if (!inputs.replaceInExtension)
            SplitNewName(base, subject, extension);
        if (inputs.regExp)
        {
            if (!RegExprReplace(inputs, context, subject))
            {
                result.name = rsMsgErrRegExpSyntax.Str();
                result.regExprFailed = true;
                result.valid = false;
                return result;
            }
        }
        else
        {
            // Pairs work one after another, each on the result of the one before: finding "a|b"
            // with replacements "b|c" turns "a" into "b" and then into "c". A find without a
            // partner uses the last replacement.
            const std::vector<std::string> finds = SplitAtBars(inputs.findText);
            std::vector<std::string> replacements = SplitAtBars(inputs.replaceText);
            for (size_t i = 0; i < finds.size(); ++i)
                subject = ReplaceOccurrences(subject, finds[i], replacements[std::min(i, replacements.size() - 1)],
                                             !inputs.onlyFirst, inputs.caseSensitive);
        }
        base = subject + extension;
    }

    std::string namePart;
    std::string extension;
    // Split anew, since the replacement may have moved, added or removed the last dot.
    SplitNewName(base, namePart, extension);
    result.name = ApplyCaseStyle(namePart, inputs.nameStyle) + ApplyCaseStyle(extension, inputs.extensionStyle);
    // Checked last, because the replacement can bring in characters that a name can't hold. An
    // overflowed counter refuses the name even if its digits were replaced since.
    result.valid = !evaluation.CounterOverflowed() && IsValidNewName(result.name);
    return result;
}

} // namespace multirename
