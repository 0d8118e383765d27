// The result of a verification: counts and the broken, unreadable, missing and good files in the
// log's error and success colours, in a window that stands alone and frees itself when closed.
#pragma once

#include "controls/OSForms.h"
#include "filesources/FileSourceOperationKinds.h"
#include "platform/framework/StdControls.h"
#include "platform/framework/TextView.h"

#include <functional>

namespace controls
{

// How the result is drawn: the log's success and error colours and the log font. Until start-up sets
// them, the current theme's defaults and "Courier New" 12.
struct TVerifyResultAppearance
{
    framework::Color successColor;
    framework::Color errorColor;
    framework::Font font;
};
void SetVerifyResultAppearance(std::function<TVerifyResultAppearance()> appearance);

class TfrmCheckSumVerify final : public TAloneForm
{
public:
    TfrmCheckSumVerify();

    framework::TextView* seCheckSumVerify;
    framework::Button* btnClose;

    void FormCreate();
    void FormClose(framework::CloseAction& action);
    void FormKeyDown(std::uint16_t& key, unsigned shift);
    framework::Color seCheckSumVerifySpecialLineColors(std::uint32_t code) const;

private:
    TVerifyResultAppearance m_appearance;
};

// Shows the window with the result (not modally) and returns it; it belongs to the application.
TfrmCheckSumVerify& ShowVerifyCheckSumResult(const filesources::TVerifyChecksumResult& result);

} // namespace controls
