// The search's regular expressions through PCRE (TRegExprEx), in the shown encoding's engine.
#include "foundation/RegExpr.h"
#include "viewer/ViewerTextSearch.h"

namespace viewer
{

namespace
{

class TPcreRegExpr final : public IViewerRegExpr
{
public:
    void ChangeEncoding(std::string_view encodingName) override { m_regExp.ChangeEncoding(encodingName); }
    bool Find(const uint8_t* data, int64_t size, std::string_view expression, bool caseSensitive, int64_t start,
              int64_t& position, int64_t& length) override
    {
        m_regExp.SetCaseInsensitive(!caseSensitive);
        m_regExp.SetExpression(expression);
        m_regExp.SetInput(data, size);
        // The engine counts bytes from 1.
        if (!m_regExp.ExecAt(start + 1))
            return false;
        position = m_regExp.MatchPos(0) - 1;
        length = m_regExp.MatchLen(0);
        return true;
    }

private:
    foundation::TRegExprEx m_regExp;
};

} // namespace

std::unique_ptr<IViewerRegExpr> MakeViewerRegExpr()
{
    return std::make_unique<TPcreRegExpr>();
}

} // namespace viewer
