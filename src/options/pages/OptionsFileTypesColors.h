// The file types' colours page: the ordered rules that colour file names by masks, a saved search or
// attributes, edited as copies and put back in their new order by OK; the first rule a file meets
// gives its colour, so the order is set by dragging.
#pragma once

#include "config/FileColors.h"
#include "controls/LUXColorBox.h"
#include "options/OptionsEditor.h"
#include "platform/framework/Dialogs.h"
#include "platform/framework/ExtControls.h"
#include "platform/framework/StdControls.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace options
{

class TfrmOptionsFileTypesColors : public TOptionsEditor
{
public:
    static const TOptionsEditorClass kClass;
    TfrmOptionsFileTypesColors();

    void lbCategoriesSelectionChange();
    void edtCategoryNameChange();
    void edtCategoryMaskChange();
    void edtCategoryAttrChange();
    void cbCategoryColorChange();
    void btnSearchTemplateClick();
    void btnAddCategoryClick();
    void btnDeleteCategoryClick();
    // The selected rule dropped at a client point of the list: on the item there, or at the end.
    void lbCategoriesDragDrop(framework::Point point);

    // The rule copies in list order, as OK will store them.
    const std::vector<std::unique_ptr<config::TMaskItem>>& Rules() const noexcept { return m_rules; }
    // The mask question of the template button (the mask dialog; tests answer it themselves).
    std::function<bool(std::string& mask)> askMask;

    framework::Label* lblCategories;
    framework::ListBox* lbCategories;
    framework::Edit* edtCategoryName;
    framework::Edit* edtCategoryMask;
    framework::Button* btnSearchTemplate;
    framework::Edit* edtCategoryAttr;
    controls::TLUXColorBoxButton* cbCategoryColor;
    framework::Button* btnAddCategory;
    framework::Button* btnDeleteCategory;

protected:
    void Load() override;
    TOptionsSaveFlags Save() override;
    bool SignatureFromControls() override { return false; }
    uint32_t ExtraSignature(uint32_t seed) override;
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

private:
    config::TColorExt* FileColors() const;
    config::TMaskItem* SelectedRule() const;
    void ShowListItems(int selected);
    void UpdateListColor();

    std::vector<std::unique_ptr<config::TMaskItem>> m_rules;
    framework::ColorDialog m_colorDialog;
    bool m_filling = false;
};

} // namespace options
