// A tool button that shows a colour and picks one with the colour dialog, and a tool bar that lays
// its buttons out in rows or columns by the rules of ToolBarAdvLayout, wrapping and following
// right-to-left alignment.
#pragma once

#include "platform/framework/Dialogs.h"
#include "platform/framework/ToolBar.h"

#include <memory>

namespace controls
{

class TToolButtonClr : public framework::ToolButton
{
public:
    framework::Color ButtonColor() const noexcept { return m_buttonColor; }
    void SetButtonColor(framework::Color color);
    void Click() override;

    // Shows the colour dialog; replaced by tests. Answers whether the user confirmed.
    std::function<bool(framework::ColorDialog& dialog, framework::Control* owner)> executeDialog;

protected:
    void Paint(framework::Canvas& canvas) override;

private:
    framework::Color m_buttonColor = framework::kColorRed;
    std::unique_ptr<framework::ColorDialog> m_dialog; // made on first use
};

class TToolBarAdv : public framework::ToolBar
{
public:
    bool ArrangeOwnChildren(const framework::Rect& client) override;

protected:
    framework::Size LayoutButtons(int extent, bool move) override;

private:
    bool m_arranging = false;
};

} // namespace controls
