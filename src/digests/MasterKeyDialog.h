// The dialog in which the user creates the master key of the password store: the master password,
// typed twice, and the Argon2 costs, with a test of how long one key derivation takes. Without its
// password fields it asks for new costs when an older store is converted. Also the program's
// implementation of the store's questions to the user, shown on the main thread from any thread.
#pragma once

#include "digests/PasswordStore.h"
#include "platform/framework/Form.h"

#include <functional>
#include <memory>
#include <string>

namespace framework
{
class Button;
class ComboBox;
class Edit;
class GroupBox;
class Label;
class Panel;
class SpinEdit;
} // namespace framework

namespace digests
{

class TfrmMasterKey : public framework::Form
{
public:
    explicit TfrmMasterKey(MasterKeyForm form);
    ~TfrmMasterKey() override;

    // Shows the dialog modally; on OK fills the password (empty in the upgrade form) and the costs.
    bool Execute(TSecureText& password, TMasterKeyCosts& costs);

    // Whether a timing test has succeeded (and was not refused from the OK button).
    bool Tested() const noexcept { return m_tested; }

    // How the timing test reports: text and message-box flags in, the pressed button's ID out. Tests
    // replace it, since a system message box would wait for a user.
    std::function<int(const std::string& text, unsigned flags)> onMessage;

    framework::Label* lblText = nullptr;
    framework::GroupBox* gbMasterKey = nullptr;
    framework::Label* lblPassword = nullptr;
    framework::Edit* edtPassword = nullptr;
    framework::Label* lblRepeat = nullptr;
    framework::Edit* edtRepeat = nullptr;
    framework::GroupBox* gbKeyTransform = nullptr;
    framework::Label* lblHeader = nullptr;
    framework::Label* lblFunction = nullptr;
    framework::ComboBox* cmbFunction = nullptr;
    framework::Label* lblIterations = nullptr;
    framework::SpinEdit* seIterations = nullptr;
    framework::Label* lblMemory = nullptr;
    framework::SpinEdit* seMemory = nullptr;
    framework::Label* lblUnit = nullptr;
    framework::Label* lblParallelism = nullptr;
    framework::SpinEdit* seParallelism = nullptr;
    framework::Label* lblFooter = nullptr;
    framework::Button* btnTest = nullptr;
    framework::Panel* pnlButtons = nullptr;
    framework::Button* btnOK = nullptr;
    framework::Button* btnCancel = nullptr;

    // The costs as the controls show them.
    TMasterKeyCosts Costs() const;

private:
    void edtPasswordChange();
    void btnTestClick();
    void OKButtonClick();
    // One key derivation with the chosen costs; reports and sets Tested.
    void RunTimingTest(bool fromOkButton);
    int Message(const std::string& text, unsigned flags);

    bool m_tested = false;
};

// True when the user closed the dialog with OK; only then are the outputs set. The password is
// emptied first.
bool ShowMasterKeyDialog(MasterKeyForm form, TSecureText& password, TMasterKeyCosts& costs);

// The store's questions as dialogs of the main thread; callable from any thread.
std::unique_ptr<IPasswordStoreUi> CreatePasswordStoreUi();

} // namespace digests
