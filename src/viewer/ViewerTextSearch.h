// The viewer's text search over the bytes of its core: where a search starts (after the last hit, at a
// moved caret, again from the start after a miss), which routine compares in which encoding (bytes,
// UTF-8 or UTF-16 folded, a code page's case table, UTF-32 character by character, a regular
// expression), and what a hit or a miss leaves for the next search. The window shows the outcome.
#pragma once

#include "viewer/ViewerCore.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

namespace viewer
{

struct TViewerSearchOptions
{
    bool caseSensitive = false;
    bool hexadecimal = false;
    bool regularExpression = false;
    bool backwards = false;
    // Called between the slices of a search through mapped data with the bytes covered and the bytes to
    // cover; false stops the search (Cancelled). Regular expressions run in one piece.
    std::function<bool(int64_t done, int64_t total)> progress;
};

enum class TViewerSearchOutcome
{
    Found,
    NotFound,
    BadHexadecimal, // message: the conversion's own
    NotSupported,   // a backwards regular expression
    NoData,
    Cancelled, // the progress asked to stop; the next search starts where this one did
};

struct TViewerSearchResult
{
    TViewerSearchOutcome outcome = TViewerSearchOutcome::NoData;
    int64_t position = -1;
    int64_t length = 0;
    std::string message;
};

// Whether "Regular expressions" is offered for an encoding: UTF-16LE, the single-byte code pages, and
// UTF-8 when PCRE is there.
bool ViewerRegExprAllowed(TViewerEncoding encoding, bool pcreLoaded);

// What ViewerFindText answers when the options' progress stopped it.
constexpr int64_t kViewerSearchCancelled = -2;

// The compare that runs for an encoding and the options, forwards from `start` (a match at or after
// it) or backwards (a match that starts at or before it); -1 for none. `pattern` is in the data's
// encoding (the hexadecimal bytes), `utf8Text` the text as typed (for UTF-32).
int64_t ViewerFindText(TViewerCore& core, int64_t start, std::string_view pattern, std::string_view utf8Text,
                       const TViewerSearchOptions& options);

// The regular-expression engine of the search (PCRE, loaded at run time on Windows).
class IViewerRegExpr
{
public:
    virtual ~IViewerRegExpr() = default;
    virtual void ChangeEncoding(std::string_view encodingName) = 0;
    // The first match at or after byte `start` of `data`; false for none.
    virtual bool Find(const uint8_t* data, int64_t size, std::string_view expression, bool caseSensitive, int64_t start,
                      int64_t& position, int64_t& length) = 0;
};

// The program's engine; null where there is none (the native build).
std::unique_ptr<IViewerRegExpr> MakeViewerRegExpr();

class TViewerTextSearch
{
public:
    TViewerTextSearch();
    ~TViewerTextSearch();

    // A new file (or the same one reloaded): the next search starts at the caret.
    void Reset() noexcept;
    // One search of `text`; on a hit the caller puts the caret at the position, which keeps the next
    // search going from there. On a miss the next one starts from the start (backwards: the end).
    TViewerSearchResult Search(TViewerCore& core, std::string_view text, const TViewerSearchOptions& options);

    int64_t LastSearchPos() const noexcept { return m_lastSearchPos; }
    int64_t LastMatchLength() const noexcept { return m_lastMatchLength; }
    bool SearchFromStart() const noexcept { return m_searchFromStart; }
    bool HasRegExpr() const noexcept { return m_regExp != nullptr; }
    // The expression engine follows the shown encoding.
    void ChangeEncoding(std::string_view encodingName);

private:
    int64_t RegExprSearch(TViewerCore& core, std::string_view text, bool caseSensitive, int64_t start);

    int64_t m_lastSearchPos = -1;
    int64_t m_lastMatchLength = 0;
    bool m_searchFromStart = false;
    std::unique_ptr<IViewerRegExpr> m_regExp;
    std::string m_regExpEncoding;
};

} // namespace viewer
