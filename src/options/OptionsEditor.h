// The base of every option page: a frame that the options window makes on first selection, which
// copies the settings into its controls in Load and back in Save and tells by its signature whether
// the user changed it; and the options window as its pages see it.
#pragma once

#include "options/OptionsRegistry.h"
#include "options/OptionsRules.h"
#include "platform/framework/Form.h"

#include <cstdint>

namespace options
{

class IOptionsHost
{
public:
    // Loads every page that exists again, taking new signatures.
    virtual void ReloadPages() = 0;
    // The window's page of exactly that class, made when missing; null when the window has no such
    // page or it is a group.
    virtual TOptionsEditor* FindEditor(const TOptionsEditorClass& editorClass) = 0;

protected:
    ~IOptionsHost() = default;
};

// Bit 0 of InitPage's flags: load the settings now.
constexpr unsigned kInitPageLoad = 1;

class TOptionsEditor : public framework::Frame
{
public:
    explicit TOptionsEditor(const TOptionsEditorClass& editorClass);

    const TOptionsEditorClass& EditorClass() const noexcept { return m_editorClass; }
    IOptionsHost* OptionsHost() const noexcept { return m_optionsHost; }

    // Places the page in `parent`, translates its texts, runs Init and, with kInitPageLoad, LoadConfig.
    void InitPage(framework::Control& parent, IOptionsHost& host, unsigned flags);
    void LoadConfig();
    TOptionsSaveFlags SaveConfig();
    uint32_t ComputeSignature();
    uint32_t LastSignature() const noexcept { return m_lastSignature; }
    // Whether the page may be left; a changed page shows itself and asks (Yes, No, Cancel) unless
    // `force`, which saves without asking.
    bool CanClose(TOptionsSaveFlags& flags, bool force);
    // The window calls it before the page goes.
    void DonePage();
    // How often SaveConfig ran: the window tells by it whether closing saved a page.
    int SaveCount() const noexcept { return m_saveCount; }

protected:
    virtual void Init() {}
    virtual void Done() {}
    virtual void Load() {}
    virtual TOptionsSaveFlags Save() { return 0; }
    // False when the page's state is not in plain controls: ExtraSignature then folds all of it.
    virtual bool SignatureFromControls() { return true; }
    virtual uint32_t ExtraSignature(uint32_t seed) { return seed; }
    // After work that saved the page's data itself: the page counts as unchanged again.
    void RetakeSignature() { m_lastSignature = ComputeSignature(); }

private:
    const TOptionsEditorClass& m_editorClass;
    IOptionsHost* m_optionsHost = nullptr;
    uint32_t m_lastSignature = 0;
    int m_saveCount = 0;
    bool m_done = false;
};

// The class record of a page type: `TfrmOptionsMisc::kClass`, made by MakePage.
template <class Page> TOptionsEditor& MakePage(framework::Component& owner)
{
    return owner.Make<Page>();
}

} // namespace options
