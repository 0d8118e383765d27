// A status bar whose panels grow to fit their text: a panel given a text becomes as wide as "WW"
// and the text in the bar's font; an empty text keeps the width it has.
#pragma once

#include "platform/framework/ExtControls.h"

namespace controls
{

class TLUXStatusBar : public framework::StatusBar
{
protected:
    void InvalidatePanelText(size_t index) override;
};

} // namespace controls
