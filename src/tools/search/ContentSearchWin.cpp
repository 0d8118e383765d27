// The content search's files and expressions in the program: the long-path file primitives, mapped
// views, the safe save and PCRE2.
#include "foundation/ConvEncoding.h"
#include "foundation/FilePrimitives.h"
#include "foundation/FileStreamEx.h"
#include "foundation/FileTypes.h"
#include "foundation/RegExpr.h"
#include "foundation/SafeSave.h"
#include "tools/search/ContentSearch.h"

namespace search
{

namespace
{

// Matches and replaces through one engine object set up in the constructor. Find hands its content
// to that object as input, so one instance must not serve two threads at once.
class TRegExprContentExpression final : public TContentExpression
{
public:
    TRegExprContentExpression(std::string_view encoding, std::string_view expression, bool caseSensitive)
        : m_regExpr(encoding, true)
    {
        m_regExpr.SetCaseInsensitive(!caseSensitive);
        m_regExpr.SetExpression(expression);
        // The replace takes the expression in the engine's own bytes.
        m_engineExpression = m_regExpr.Kind() == foundation::RegExprKind::SingleByte
                                 ? foundation::ConvertTextEncoding(expression, "utf8", encoding)
                                 : std::string(expression);
    }

    bool Find(std::string_view content) override
    {
        m_regExpr.SetInput(content.data(), static_cast<int64_t>(content.size()));
        return m_regExpr.ExecAt(1);
    }

    // Works into a local string and moves it to `result` only at the end, so `result` keeps its
    // old value on both false returns and when the engine raises.
    bool Replace(std::string_view content, std::string_view replacement, std::string& result) override
    {
        // The wide engine gives its input back unchanged: nothing to write.
        if (m_regExpr.Kind() == foundation::RegExprKind::Wide)
            return false;
        std::string replaced;
        m_regExpr.ReplaceAll(m_engineExpression, content, replacement, replaced);
        // Comparing the texts stands in for a match count: no match gives equal texts, and so does
        // replacing "abc" with "abc". Either way the caller learns that there is nothing to write.
        if (replaced == content)
            return false;
        result = std::move(replaced);
        return true;
    }

private:
    foundation::TRegExprEx m_regExpr;
    std::string m_engineExpression;
};

// Owns one successful mapping and releases it in the destructor. A view from Bytes() points into
// the mapping and must not be used after the object is gone.
class TMappedFile final : public TMappedContent
{
public:
    explicit TMappedFile(const foundation::TFileMappingRec& mapping)
        : m_mapping(mapping)
    {
    }
    ~TMappedFile() override { foundation::ReleaseFileMapping(m_mapping); }
    // A copy would hold the same mapping record and release it a second time.
    TMappedFile(const TMappedFile&) = delete;
    TMappedFile& operator=(const TMappedFile&) = delete;

    std::string_view Bytes() const override
    {
        return {static_cast<const char*>(m_mapping.view), static_cast<size_t>(m_mapping.fileSize)};
    }

private:
    foundation::TFileMappingRec m_mapping;
};

// Failures leave in two ways: OpenForSearch and SaveReplaced raise, while OpenDenyWrite and
// MapReadOnly give null, which the caller has to test for.
class TSystemContentFiles final : public TContentFiles
{
public:
    std::unique_ptr<rtl::TStream> OpenForSearch(const std::string& name) override
    {
        return std::make_unique<foundation::TFileStreamEx>(name, rtl::fmOpenRead | rtl::fmShareDenyNone |
                                                                     foundation::kOpenKeepAccessTime);
    }

    std::unique_ptr<rtl::TStream> OpenDenyWrite(const std::string& name) override
    {
        try
        {
            return std::make_unique<foundation::TFileStreamEx>(name, rtl::fmOpenRead | rtl::fmShareDenyWrite);
        }
        catch (const rtl::Exception&)
        {
            // Only rtl::Exception turns into null; an exception of another type still reaches the
            // caller.
            return nullptr;
        }
    }

    std::unique_ptr<TMappedContent> MapReadOnly(const std::string& name) override
    {
        foundation::TFileMappingRec mapping;
        // The owner is created only after mapping succeeded, so a failed record is never released.
        if (!foundation::MapFileReadOnly(name, mapping))
            return nullptr;
        return std::make_unique<TMappedFile>(mapping);
    }

    void SaveReplaced(const std::string& name, std::string_view bytes) override
    {
        // The save reports failure in its result, which must be checked here to become an
        // exception. With the message "disk full", file a.txt gives: Cannot write file "a.txt":
        // disk full. An empty message drops the colon too.
        const foundation::SafeSaveResult result = foundation::SafeSaveFile(name, bytes);
        if (!result.Succeeded())
            throw rtl::EWriteError("Cannot write file \"" + name + "\"" +
                                   (result.message.empty() ? std::string() : ": " + result.message));
    }
};

} // namespace

std::unique_ptr<TContentExpression> CreateContentExpression(std::string_view encoding, std::string_view expression,
                                                            bool caseSensitive)
{
    return std::make_unique<TRegExprContentExpression>(encoding, expression, caseSensitive);
}

TContentFiles& SystemContentFiles()
{
    // Built on the first call, which C++ makes thread-safe, and shared by all callers; it has no
    // fields.
    static TSystemContentFiles s_files;
    return s_files;
}

} // namespace search
