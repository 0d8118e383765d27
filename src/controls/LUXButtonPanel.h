// A panel that gives its buttons one size: the widest one's width and the tallest one's height.
#pragma once

#include "platform/framework/StdControls.h"

namespace controls
{

class TLUXButtonPanel : public framework::Panel
{
public:
    TLUXButtonPanel();
    bool SameWidth() const noexcept { return m_sameWidth; }
    void SetSameWidth(bool same) { m_sameWidth = same; }
    bool SameHeight() const noexcept { return m_sameHeight; }
    void SetSameHeight(bool same) { m_sameHeight = same; }
    // Gives every button the minimum size of the largest; true when a constraint changed.
    bool EqualizeButtons();

protected:
    void ApplyLayout() override;

private:
    bool m_sameWidth = true;
    bool m_sameHeight = true;
};

} // namespace controls
