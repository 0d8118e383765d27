// The editor a file view lays over a file's cell to rename it in place: an edit with an OK button,
// which turns Escape, Return and the Up and Down keys into events of their own so that the view can
// cancel, accept, or accept and move on to the next file.
#pragma once

#include "platform/framework/ExtControls.h"

#include <cstdint>
#include <functional>

namespace fileviews
{

class TEditButtonEx : public framework::EditButton
{
public:
    TEditButtonEx();

    // Whether the button would be shown; it shows only while "InplaceRenameButton" is on as well.
    void SetButtonVisible(bool visible);
    bool ButtonShown() const noexcept;
    // Reads "InplaceRenameButton" again.
    void UpdateButton();
    framework::SpeedButton& OkButton() noexcept { return *m_okButton; }

    std::function<void(TEditButtonEx& sender)> onKeyEscape;
    std::function<void(TEditButtonEx& sender)> onKeyReturn;
    // Up and Down, always with an empty shift state; set `key` to 0 to take it.
    std::function<void(TEditButtonEx& sender, std::uint16_t& key, unsigned shift)> onKeyUpDown;

protected:
    bool OnKeyDown(std::uint16_t& key, unsigned shift) override;
    void ScaleDesign(int toDpi, int fromDpi) override;
    void OnSize() override;

private:
    void MakeGlyph();
    // Keys walk up from the focused control through its parents, and the editor's parent is a file
    // list, which moves its cursor on the cursor keys, marks files on Space and Insert, goes to the
    // parent folder on Backspace and opens its menu on the menu key. Those keys are handed to the
    // edit here and go no further.
    bool KeepKey(std::uint16_t& key, unsigned shift);

    framework::SpeedButton* m_okButton;
    int m_glyphSize = 0;
    bool m_buttonWanted = true;
};

// The "btn_ok" glyph: a tick on a transparent square of `size` pixels.
framework::Bitmap MakeOkGlyph(int size);

} // namespace fileviews
