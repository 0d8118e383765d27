// The text-range dialog of the multi-rename tool: the user selects characters of a sample name and
// gets the range token ("[N2:4]") that gives them back, counted from the start or from the end.
#pragma once

#include "controls/OSForms.h"
#include "platform/framework/StdControls.h"

#include <string>

namespace foundation
{
class TIniPropStorageEx;
}

namespace multirename
{

// An edit that keeps showing its selection while another control has the focus.
class TSelectionEdit : public framework::Edit
{
public:
    int TextWidth(std::string_view text) const;

protected:
    DWORD EditStyle() const override;
};

class TfrmSelectTextRange : public controls::TModalForm
{
public:
    TfrmSelectTextRange();

    void FormCreate();
    // Builds the token from the edit's selection and the radio buttons.
    void UpdateResult();
    bool SaveProperties();
    void SetPrefix(std::string prefix) { m_prefix = std::move(prefix); }
    void SetSampleText(const std::string& text);

    framework::Label* lblSelectText;
    TSelectionEdit* edtSelectText;
    framework::GroupBox* gbRangeDescription;
    framework::RadioButton* rbDescriptionFirstLast;
    framework::RadioButton* rbDescriptionFirstLength;
    framework::GroupBox* gbCountFirstFrom;
    framework::RadioButton* rbFirstFromStart;
    framework::RadioButton* rbFirstFromEnd;
    framework::GroupBox* gbCountLastFrom;
    framework::RadioButton* rbLastFromStart;
    framework::RadioButton* rbLastFromEnd;
    framework::Label* lblResult;
    framework::Label* lblValueToReturn;
    framework::Panel* ButtonPanel;
    framework::Button* btnOK;
    framework::Button* btnCancel;

    // 1-based character positions of the selection and the number of characters of the sample.
    int64_t First() const noexcept { return m_first; }
    int64_t Last() const noexcept { return m_last; }

private:
    foundation::TIniPropStorageEx* m_storage = nullptr;
    std::string m_prefix;
    int64_t m_first = 1;
    int64_t m_last = 0;
    int64_t m_whole = 0;
};

// True for OK with a selection, `token` then the range token of it.
bool ShowSelectTextRange(framework::Component* owner, const std::string& caption, const std::string& text,
                         const std::string& prefix, std::string& token);

} // namespace multirename
