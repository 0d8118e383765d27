// The highlighters page under the editor's: every element of every highlighter with its colours, frame
// and text style, a language's extensions and whether it follows the global default text, shown live
// in a sample. It edits a copy of the highlighters, which Save hands to the program.
#pragma once

#include "controls/LUXColorBox.h"
#include "editor/manager/HighlighterManager.h"
#include "options/OptionsEditor.h"
#include "platform/framework/ExtControls.h"
#include "platform/framework/StdControls.h"
#include "platform/framework/TreeView.h"
#include "platform/framework/editor/SynEdit.h"

#include <array>
#include <deque>
#include <memory>

namespace editor::scheme
{
class TSynRange;
class TSynAttributes;
} // namespace editor::scheme

namespace options
{

// A colour box whose default entry stands for "no colour of its own" while it is drawn white.
class TElementColorBox : public controls::TLUXColorBox
{
public:
    TElementColorBox();
    // kColorDefault for the default entry.
    framework::Color Value() const;
    void SetValue(framework::Color color);

private:
    int DefaultIndex() const;
};

// The frame-edge and frame-style boxes, each item drawn as the line it stands for.
class TFramePictureBox : public framework::ComboBox
{
public:
    enum class Kind
    {
        edges,
        style,
    };
    explicit TFramePictureBox(Kind kind = Kind::edges);
    void SetKind(Kind kind) noexcept { m_kind = kind; }

protected:
    void FillCreateParams(CreateParams& params) override;
    bool OnDrawItem(DRAWITEMSTRUCT& item) override;
    bool OnMeasureItem(MEASUREITEMSTRUCT& item) override;

private:
    Kind m_kind;
};

class TfrmOptionsEditorColors : public TOptionsEditor
{
public:
    static const TOptionsEditorClass kClass;
    TfrmOptionsEditorColors();
    ~TfrmOptionsEditorColors() override;

    void cmbLanguageChange();
    void ColorElementTreeChange();
    void GeneralCheckBoxOnChange(framework::CheckBox& box);
    void ForegroundColorBoxChange(framework::Control& box);
    void tbtnGlobalClick(framework::SpeedButton& sender);
    void edtFileExtensionsChange();
    void btnResetMaskClick();
    void pnlElementAttributesResize();

    // The page's copy of the highlighters; null before the first Load or without a program module.
    editor::manager::TdmHighl* Highlighters() const noexcept { return m_highlighters.get(); }
    framework::TSynCustomHighlighter* CurrentHighlighter() const noexcept { return m_currentHighlighter; }
    framework::TSynHighlighterAttributes* CurrentElement() const noexcept { return m_currentElement; }
    editor::scheme::TSynRange* CurrentRange() const noexcept { return m_currentRange; }
    framework::TSynHighlighterAttributes* DefaultElement() const noexcept { return m_defaultElement; }
    bool IsEditingDefaults() const noexcept { return m_isEditingDefaults; }
    // The element the boxes edit now.
    framework::TSynHighlighterAttributes* EditedElement() const;
    // How often the sample was brought up to date with the element's colours.
    int PreviewUpdates() const noexcept { return m_previewUpdates; }

    framework::ComboBox* cmbLanguage;
    framework::Panel* pnlFileExtensions;
    framework::Edit* edtFileExtensions;
    framework::Button* btnResetMask;
    framework::TSynEdit* ColorPreview;
    framework::TreeView* ColorElementTree;
    framework::GroupBox* pnlElementAttributes;
    framework::Panel* tbElementAttributes;
    framework::SpeedButton* tbtnGlobal;
    framework::SpeedButton* tbtnLocal;
    framework::Label* ForeGroundLabel;
    framework::CheckBox* ForeGroundUseDefaultCheckBox;
    TElementColorBox* ForegroundColorBox;
    framework::Label* BackGroundLabel;
    framework::CheckBox* BackGroundUseDefaultCheckBox;
    TElementColorBox* BackGroundColorBox;
    framework::CheckBox* FrameColorUseDefaultCheckBox;
    TElementColorBox* FrameColorBox;
    TFramePictureBox* FrameEdgesBox;
    TFramePictureBox* FrameStyleBox;
    framework::CheckBox* TextBoldCheckBox;
    framework::CheckBox* TextItalicCheckBox;
    framework::CheckBox* TextUnderlineCheckBox;
    framework::CheckBox* TextStrikeOutCheckBox;

protected:
    void Init() override;
    void Done() override;
    void Load() override;
    TOptionsSaveFlags Save() override;
    // The state is the copy of the highlighters, folded by ExtraSignature, so that a close by the
    // title bar asks like every other page.
    bool SignatureFromControls() override { return false; }
    uint32_t ExtraSignature(uint32_t seed) override;
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

private:
    // What a tree node stands for.
    struct TElementNode
    {
        framework::TSynHighlighterAttributes* attribute = nullptr;
        editor::scheme::TSynRange* range = nullptr;
    };
    void AddRangeNode(framework::TreeNode* parent, editor::scheme::TSynRange& range);
    TElementNode* NodeElement(const framework::TreeNode* node) const;
    // The scheme attributes of the current node, when it is a scheme's; null otherwise.
    editor::scheme::TSynAttributes* SchemeElement() const;
    // The attributes of the range that holds the current node, for the colours a child takes.
    editor::scheme::TSynAttributes* ParentRangeElement() const;
    void UpdatePreview();
    void DrawElementNode(framework::Canvas& canvas, framework::TreeNodePaint& paint);
    void SetColorOfBox(framework::Control& box);

    std::unique_ptr<editor::manager::TdmHighl> m_highlighters;
    framework::TSynCustomHighlighter* m_currentHighlighter = nullptr;
    framework::TSynHighlighterAttributes* m_currentElement = nullptr;
    editor::scheme::TSynRange* m_currentRange = nullptr;
    framework::TSynHighlighterAttributes* m_defaultElement = nullptr;
    bool m_isEditingDefaults = false;
    bool m_updatingControls = false;
    bool m_isDefault = false;
    std::deque<TElementNode> m_nodes;
    // The last real colour of the foreground, background and frame boxes, for ticking them again.
    std::array<framework::Color, 3> m_lastColors{};
    int m_previewUpdates = 0;
};

} // namespace options
