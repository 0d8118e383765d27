#include "digests/MasterKeyDialog.h"

#include "digests/CryptTexts.h"
#include "digests/KeyDerivation.h"
#include "platform/framework/Dialogs.h"
#include "platform/framework/ExtControls.h"
#include "platform/framework/FrameworkTexts.h"
#include "platform/framework/StdControls.h"
#include "platform/rtl/MainThread.h"

#include <windows.h>

#include <chrono>
#include <cstdio>
#include <exception>

namespace digests
{
namespace
{

using namespace framework;

constexpr int kDefaultMemoryMb = 256;
constexpr int kDefaultIterations = 2;
constexpr int kDefaultParallelism = 4;

// Replaces the first occurrence of `marker` in `format` by `value`.
std::string Substitute(std::string format, const char* marker, const std::string& value)
{
    const size_t at = format.find(marker);
    if (at != std::string::npos)
        format.replace(at, 2, value);
    return format;
}

Label& AddLabel(Control& parent, const std::string& caption)
{
    Label& label = parent.Add<Label>();
    label.SetCaption(caption);
    return label;
}

SpinEdit& AddSpin(Control& parent, int min, int max)
{
    SpinEdit& spin = parent.Add<SpinEdit>();
    spin.SetRange(min, max);
    return spin;
}

// A grid of rows (label, field, unit) inside a group box or panel.
void MakeGrid(Control& parent, int columns)
{
    ChildSizing& sizing = parent.GetChildSizing();
    sizing.layout = ChildLayout::LeftToRightThenTopToBottom;
    sizing.controlsPerLine = columns;
    sizing.horizontalSpacing = 8;
    sizing.verticalSpacing = 6;
    sizing.leftRightSpacing = 8;
    sizing.topBottomSpacing = 6;
}

} // namespace

TfrmMasterKey::TfrmMasterKey(MasterKeyForm form)
{
    SetCaption(texts::rsmkcaption.Str());
    SetBorderStyle(BorderStyle::Dialog);
    SetPosition(FormPosition::MainFormCenter);
    SetAutoSize(true);
    GetConstraints().minWidth = 480;
    GetConstraints().maxWidth = 480;
    GetChildSizing().leftRightSpacing = 8;
    GetChildSizing().topBottomSpacing = 8;
    GetChildSizing().verticalSpacing = 8;

    lblText = &AddLabel(*this, texts::rsmktext.Str());
    lblText->SetWordWrap(true);
    lblText->SetAlign(Align::Top);

    gbMasterKey = &Add<GroupBox>();
    gbMasterKey->SetCaption(texts::rsmkmasterkey.Str());
    gbMasterKey->SetAlign(Align::Top);
    gbMasterKey->SetAutoSize(true);
    MakeGrid(*gbMasterKey, 2);
    lblPassword = &AddLabel(*gbMasterKey, texts::rsmkpassword.Str());
    edtPassword = &gbMasterKey->Add<Edit>();
    edtPassword->SetPasswordChar(L'*');
    lblPassword->SetFocusControl(edtPassword);
    lblRepeat = &AddLabel(*gbMasterKey, texts::rsmkrepeat.Str());
    edtRepeat = &gbMasterKey->Add<Edit>();
    edtRepeat->SetPasswordChar(L'*');
    lblRepeat->SetFocusControl(edtRepeat);
    gbMasterKey->GetChildSizing().enlargeHorizontal = ChildResize::ScaleChildren;

    gbKeyTransform = &Add<GroupBox>();
    gbKeyTransform->SetCaption(texts::rsmkkeytransform.Str());
    gbKeyTransform->SetAlign(Align::Top);
    gbKeyTransform->SetAutoSize(true);
    gbKeyTransform->GetChildSizing().leftRightSpacing = 8;
    gbKeyTransform->GetChildSizing().topBottomSpacing = 6;
    gbKeyTransform->GetChildSizing().verticalSpacing = 6;

    lblHeader = &AddLabel(*gbKeyTransform, texts::rsmkheader.Str());
    lblHeader->SetWordWrap(true);
    lblHeader->SetAlign(Align::Top);

    Panel& costs = gbKeyTransform->Add<Panel>();
    costs.SetBevelOuter(Bevel::None);
    costs.SetAlign(Align::Top);
    costs.SetAutoSize(true);
    MakeGrid(costs, 3);
    costs.GetChildSizing().leftRightSpacing = 0;
    lblFunction = &AddLabel(costs, texts::rsmkfunction.Str());
    cmbFunction = &costs.Add<ComboBox>();
    cmbFunction->SetStyle(ComboStyle::DropDownList);
    cmbFunction->SetItems({"Argon2d", "Argon2id"});
    lblFunction->SetFocusControl(cmbFunction);
    AddLabel(costs, "");
    lblIterations = &AddLabel(costs, texts::rsmkiterations.Str());
    seIterations = &AddSpin(costs, 1, 64);
    lblIterations->SetFocusControl(seIterations);
    AddLabel(costs, "");
    lblMemory = &AddLabel(costs, texts::rsmkmemory.Str());
    seMemory = &AddSpin(costs, 64, 2048);
    lblMemory->SetFocusControl(seMemory);
    lblUnit = &AddLabel(costs, texts::rsmkunit.Str());
    lblParallelism = &AddLabel(costs, texts::rsmkparallelism.Str());
    seParallelism = &AddSpin(costs, 2, 64);
    lblParallelism->SetFocusControl(seParallelism);
    AddLabel(costs, "");

    Panel& footer = gbKeyTransform->Add<Panel>();
    footer.SetBevelOuter(Bevel::None);
    footer.SetAlign(Align::Top);
    footer.SetAutoSize(true);
    btnTest = &footer.Add<Button>();
    btnTest->SetCaption(texts::rsmktest.Str());
    btnTest->SetAutoSize(true);
    btnTest->GetConstraints().minWidth = 75;
    btnTest->SetAlign(Align::Right);
    btnTest->GetBorderSpacing().left = 8;
    lblFooter = &AddLabel(footer, texts::rsmkfooter.Str());
    lblFooter->SetWordWrap(true);
    lblFooter->SetAlign(Align::Client);

    // Named, so that a language file reaches the captions of its buttons.
    pnlButtons = &Add<Panel>();
    pnlButtons->SetName("pnlButtons");
    pnlButtons->SetBevelOuter(Bevel::None);
    pnlButtons->SetAlign(Align::Top);
    pnlButtons->SetAutoSize(true);
    btnCancel = &pnlButtons->Add<Button>();
    btnCancel->SetName("btnCancel");
    btnCancel->SetCaption("Cancel");
    btnCancel->SetCancel(true);
    btnCancel->SetModalResult(mrCancel);
    btnCancel->SetAutoSize(true);
    btnCancel->GetConstraints().minWidth = 75;
    btnCancel->SetAlign(Align::Right);
    btnCancel->GetBorderSpacing().left = 6;
    btnOK = &pnlButtons->Add<Button>();
    btnOK->SetName("btnOK");
    btnOK->SetCaption("OK");
    btnOK->SetDefault(true);
    btnOK->SetAutoSize(true);
    btnOK->GetConstraints().minWidth = 75;
    btnOK->SetAlign(Align::Right);
    // The OK button carries no modal result: its handler decides whether the dialog closes.
    btnOK->SetModalResult(mrNone);
    SetDefaultButton(btnOK);
    SetCancelButton(btnCancel);

    seMemory->SetValue(kDefaultMemoryMb);
    seIterations->SetValue(kDefaultIterations);
    seParallelism->SetValue(kDefaultParallelism);
    cmbFunction->SetItemIndex(0);

    const bool create = form == MasterKeyForm::Create;
    gbMasterKey->SetVisible(create);
    btnOK->SetEnabled(!create);

    edtPassword->onChange = [this](Edit&) { edtPasswordChange(); };
    edtRepeat->onChange = [this](Edit&) { edtPasswordChange(); };
    btnTest->onClick = [this](Control&) { btnTestClick(); };
    btnOK->onClick = [this](Control&) { OKButtonClick(); };
}

TfrmMasterKey::~TfrmMasterKey() = default;

TMasterKeyCosts TfrmMasterKey::Costs() const
{
    TMasterKeyCosts costs;
    costs.argon2Type = cmbFunction->ItemIndex() == 1 ? kArgon2id : kArgon2d;
    costs.timeCost = static_cast<uint16_t>(seIterations->Value());
    costs.parallelism = static_cast<uint16_t>(seParallelism->Value());
    costs.memoryCost = static_cast<uint32_t>(seMemory->Value()) * 1024;
    return costs;
}

bool TfrmMasterKey::Execute(TSecureText& password, TMasterKeyCosts& costs)
{
    password.Clear();
    if (ShowModal() != mrOk)
        return false;
    costs = Costs();
    if (gbMasterKey->Visible())
    {
        std::string text = edtPassword->Text();
        password.Assign(text);
        WipeString(text);
    }
    return true;
}

void TfrmMasterKey::edtPasswordChange()
{
    std::string first = edtPassword->Text();
    std::string second = edtRepeat->Text();
    btnOK->SetEnabled(!first.empty() && first == second);
    WipeString(first);
    WipeString(second);
}

void TfrmMasterKey::btnTestClick()
{
    RunTimingTest(false);
}

void TfrmMasterKey::OKButtonClick()
{
    if (!m_tested)
        RunTimingTest(true);
    if (m_tested)
        SetModalResult(mrOk);
}

int TfrmMasterKey::Message(const std::string& text, unsigned flags)
{
    if (onMessage)
        return onMessage(text, flags);
    return ShowMessageBox(text, std::string(), flags);
}

void TfrmMasterKey::RunTimingTest(bool fromOkButton)
{
    static constexpr char kSamplePassword[] = "password";
    static constexpr char kSampleSalt[] = "0123456789ABCDEF0123456789ABCDEF";
    uint8_t output[kKeyMaterialLength];
    const TMasterKeyCosts costs = Costs();
    const auto start = std::chrono::steady_clock::now();
    const int result = Argon2HashEx(costs.timeCost, costs.memoryCost, costs.parallelism, kSamplePassword,
                                    sizeof kSamplePassword - 1, kSampleSalt, sizeof kSampleSalt - 1, nullptr, 0,
                                    nullptr, 0, output, sizeof output, costs.argon2Type, 0x13);
    const auto elapsed = std::chrono::steady_clock::now() - start;
    if (result != 0)
    {
        m_tested = false;
        Message(Substitute(texts::rsmsgkeytransformerror.Str(), "%d", std::to_string(result)), MB_ICONERROR | MB_OK);
        return;
    }
    m_tested = true;
    char seconds[32];
    std::snprintf(seconds, sizeof seconds, "%.2f",
                  std::chrono::duration_cast<std::chrono::milliseconds>(elapsed).count() / 1000.0);
    const std::string text = Substitute(texts::rsmsgkeytransformtime.Str(), "%f", seconds);
    if (!fromOkButton)
        Message(text, MB_ICONINFORMATION | MB_OK);
    else if (Message(text, MB_ICONINFORMATION | MB_OKCANCEL) != IDOK)
        m_tested = false;
}

bool ShowMasterKeyDialog(MasterKeyForm form, TSecureText& password, TMasterKeyCosts& costs)
{
    password.Clear();
    TfrmMasterKey dialog(form);
    return dialog.Execute(password, costs);
}

namespace
{

// The hidden-input query for the master password.
class TfrmPasswordQuery : public Form
{
public:
    TfrmPasswordQuery()
    {
        SetCaption(texts::rsmsgmasterpassword.Str());
        SetBorderStyle(BorderStyle::Dialog);
        SetPosition(FormPosition::MainFormCenter);
        SetAutoSize(true);
        GetConstraints().minWidth = 320;
        GetChildSizing().leftRightSpacing = 8;
        GetChildSizing().topBottomSpacing = 8;
        GetChildSizing().verticalSpacing = 6;
        Label& prompt = AddLabel(*this, texts::rsmsgmasterpasswordenter.Str());
        prompt.SetAlign(Align::Top);
        edit = &Add<Edit>();
        edit->SetPasswordChar(L'*');
        edit->SetAlign(Align::Top);
        prompt.SetFocusControl(edit);
        Panel& buttons = Add<Panel>();
        buttons.SetBevelOuter(Bevel::None);
        buttons.SetAlign(Align::Top);
        buttons.SetAutoSize(true);
        Button& cancel = buttons.Add<Button>();
        cancel.SetCaption("Cancel");
        cancel.SetCancel(true);
        cancel.SetModalResult(mrCancel);
        cancel.SetAutoSize(true);
        cancel.GetConstraints().minWidth = 75;
        cancel.SetAlign(Align::Right);
        cancel.GetBorderSpacing().left = 6;
        Button& ok = buttons.Add<Button>();
        ok.SetCaption("OK");
        ok.SetDefault(true);
        ok.SetModalResult(mrOk);
        ok.SetAutoSize(true);
        ok.GetConstraints().minWidth = 75;
        ok.SetAlign(Align::Right);
        SetDefaultButton(&ok);
        SetCancelButton(&cancel);
        SetActiveControl(edit);
    }
    Edit* edit = nullptr;
};

class TPasswordStoreUi final : public IPasswordStoreUi
{
public:
    bool AskMasterPassword(TSecureText& password) noexcept override
    {
        return OnMainThread(
            [&]
            {
                password.Clear();
                TfrmPasswordQuery query;
                if (query.ShowModal() != mrOk)
                    return false;
                std::string text = query.edit->Text();
                password.Assign(text);
                WipeString(text);
                return true;
            });
    }
    bool ShowMasterKeyDialog(MasterKeyForm form, TSecureText& password, TMasterKeyCosts& costs) noexcept override
    {
        return OnMainThread([&] { return digests::ShowMasterKeyDialog(form, password, costs); });
    }
    void ShowError(const std::string& text) noexcept override
    {
        OnMainThread(
            [&]
            {
                ShowMessageBox(text, framework::rsMtError.Str(), MB_ICONERROR | MB_OK);
                return true;
            });
    }

private:
    // A dialog that fails to show counts as cancelled.
    template <typename Call> static bool OnMainThread(Call call) noexcept
    {
        bool result = false;
        try
        {
            rtl::Synchronize([&] { result = call(); });
        }
        catch (...)
        {
            result = false;
        }
        return result;
    }
};

} // namespace

std::unique_ptr<IPasswordStoreUi> CreatePasswordStoreUi()
{
    return std::make_unique<TPasswordStoreUi>();
}

} // namespace digests
