/*
 * Takes an options page through its life: placing and translating it, moving settings in and out,
 * and asking before changes are lost. Load and Save are the page's own work; LoadConfig and
 * SaveConfig wrap them and retake the signature that stands for "unchanged". CanClose hands that
 * signature and the possible steps to OptionsCanClose, which decides which of them run.
 */
#include "options/OptionsEditor.h"

#include "controls/ShowMsg.h"
#include "options/ControlSignatures.h"
#include "options/OptionsWindow.h"
#include "platform/framework/Layout.h"
#include "platform/framework/Translation.h"
#include "platform/rtl/Format.h"

namespace options
{

namespace
{

const foundation::ResourceString rsOptionsEditorOptionsChanged{
    "ulng.rsoptionseditoroptionschanged", "Options have changed in \"%s\"\n\nDo you want to save modifications?"};

} // namespace

TOptionsEditor::TOptionsEditor(const TOptionsEditorClass& editorClass)
    : m_editorClass(editorClass)
{
    SetName(std::string(editorClass.name));
}

void TOptionsEditor::InitPage(framework::Control& parent, IOptionsHost& host, unsigned flags)
{
    DisableAlign();
    // Made after its window, which may already stand at another density than the page's 96 DPI.
    if (framework::Form* form = parent.ParentForm(); form && form->CurrentDpi() != form->DesignDpi())
        framework::LayoutEngine::ScaleTree(*this, form->CurrentDpi(), form->DesignDpi());
    SetParent(&parent);
    m_optionsHost = &host;
    // Comes before Init, so texts that Init sets itself do not pass through this translation. The
    // host is already stored, so Init may use OptionsHost().
    framework::TranslateComponentTexts(*this, std::string(m_editorClass.name), framework::GetTextTranslator());
    Init();
    if (flags & kInitPageLoad)
        LoadConfig();
    EnableAlign();
}

void TOptionsEditor::LoadConfig()
{
    DisableAlign();
    Load();
    EnableAlign();
    // Taken after Load, so that the values just loaded count as unchanged.
    m_lastSignature = ComputeSignature();
}

TOptionsSaveFlags TOptionsEditor::SaveConfig()
{
    const TOptionsSaveFlags flags = Save();
    // Counts a Save that returns no flags too, but not one that throws.
    ++m_saveCount;
    m_lastSignature = ComputeSignature();
    return flags;
}

uint32_t TOptionsEditor::ComputeSignature()
{
    uint32_t signature = 0;
    // Each component continues from the signature so far. A page that opts out gives
    // ExtraSignature a seed of 0.
    if (SignatureFromControls())
        for (const auto& owned : Components())
            signature = ControlTreeSignature(*owned, signature);
    return ExtraSignature(signature);
}

bool TOptionsEditor::CanClose(TOptionsSaveFlags& flags, bool force)
{
    TOptionsCloseSteps steps;
    steps.computeSignature = [this] { return ComputeSignature(); };
    steps.lastSignature = m_lastSignature;
    steps.ask = [this]
    {
        ShowOptionsByName(m_editorClass.name);
        const std::string question = rtl::Format(rsOptionsEditorOptionsChanged.Text(), {m_editorClass.GetTitle()});
        switch (controls::MsgBox(question, {filesources::msmbYes, filesources::msmbNo, filesources::msmbCancel},
                                 filesources::msmbCancel, filesources::msmbCancel))
        {
        case filesources::msmbYes:
            return TOptionsAnswer::Yes;
        case filesources::msmbNo:
            return TOptionsAnswer::No;
        // Anything but Yes or No counts as Cancel.
        default:
            return TOptionsAnswer::Cancel;
        }
    };
    // Goes through SaveConfig, not Save, so that a Yes also renews the signature and the save
    // count.
    steps.save = [this] { return SaveConfig(); };
    return OptionsCanClose(steps, force, flags);
}

// Done runs once however often this is called. The flag is set afterwards, so a Done that throws
// runs again at the next call.
void TOptionsEditor::DonePage()
{
    if (!m_done)
        Done();
    m_done = true;
}

} // namespace options
