// The files-views pages: how the panels sort, how sizes and dates read, what the panels show and do
// (the extra page), and the options of the brief and the columns views.
#pragma once

#include "options/OptionsEditor.h"
#include "platform/framework/ExtControls.h"
#include "platform/framework/StdControls.h"

#include <array>
#include <string>

namespace options
{

// Index means the same thing across the arrays: slot 1 is the header in lblSizeFormats,
// cbSizeFormats, speSizeDigits and lblSizeExamples alike, and slot 1 is the kilobyte in lblUnits
// and edUnits. Code that walks one array may use its index in the matching ones, so an order
// changed in one has to change in all.
class TfrmOptionsFilesViews : public TOptionsEditor
{
public:
    static const TOptionsEditorClass kClass;
    TfrmOptionsFilesViews();

    void cbDateTimeFormatChange();
    void RefreshOurExamples();
    void btnDefaultClick();
    // The text the date example shows for a format that cannot be used.
    const std::string& IncorrectFormatText() const noexcept { return m_incorrectFormat; }

    // Unlike the arrays below, the single pointers have no initial value, so a control must be
    // created and stored here before anything reads its pointer.
    framework::GroupBox* gbSorting;
    framework::Label* lblSortMethod;
    framework::ComboBox* cbSortMethod;
    framework::Label* lblCaseSensitivity;
    framework::ComboBox* cbCaseSensitivity;
    framework::Label* lblSortFolderMode;
    framework::ComboBox* cbSortFolderMode;
    framework::Label* lblNewFilesPosition;
    framework::ComboBox* cbNewFilesPosition;
    framework::Label* lblUpdatedFilesPosition;
    framework::ComboBox* cbUpdatedFilesPosition;

    framework::GroupBox* gbFormatting;
    framework::Label* lblDateTimeFormat;
    framework::ComboBox* cbDateTimeFormat;
    framework::Label* lblDateTimeExample;
    // File list, header, footer and operation, in that order.
    std::array<framework::Label*, 4> lblSizeFormats{};
    std::array<framework::ComboBox*, 4> cbSizeFormats{};
    std::array<framework::SpinEdit*, 4> speSizeDigits{};
    std::array<framework::Label*, 4> lblSizeExamples{};
    // These names are references to the array slots, not copies of the pointers. They read null
    // until the slot is filled and then give the same control as cbSizeFormats[0] to [3]. A
    // reference member cannot be bound again, and it leaves the class without a default
    // assignment.
    framework::ComboBox*& cbFileSizeFormat = cbSizeFormats[0];
    framework::ComboBox*& cbHeaderSizeFormat = cbSizeFormats[1];
    framework::ComboBox*& cbFooterSizeFormat = cbSizeFormats[2];
    framework::ComboBox*& cbOperationSizeFormat = cbSizeFormats[3];

    framework::GroupBox* gbPersonalizedAbbreviations;
    // Byte, kilobyte, megabyte, gigabyte, terabyte.
    std::array<framework::Label*, 5> lblUnits{};
    std::array<framework::Edit*, 5> edUnits{};
    // Bound to the slots in the same way: storing a control in edUnits[1] makes edKilo valid with
    // no further step.
    framework::Edit*& edByte = edUnits[0];
    framework::Edit*& edKilo = edUnits[1];
    framework::Edit*& edMega = edUnits[2];
    framework::Edit*& edGiga = edUnits[3];
    framework::Edit*& edTera = edUnits[4];
    framework::Button* btnDefault;

protected:
    void Init() override;
    void Load() override;
    TOptionsSaveFlags Save() override;

private:
    // Handed out by reference through IncorrectFormatText, so a caller's reference lasts only as
    // long as the page and shows any later change of the text.
    std::string m_incorrectFormat;
};

// Does not override Init, nor does the brief view's page: these two have only Load and Save to
// carry values between settings and controls.
class TfrmOptionsFilesViewsComplement : public TOptionsEditor
{
public:
    static const TOptionsEditorClass kClass;
    TfrmOptionsFilesViewsComplement();

    void btnAddAttributeClick();
    void btnAttrsHelpClick();
    // Puts an attribute text from the editor into the default mask: at the end while the caret is at
    // the start, else at the caret.
    void InsertAttributeText(const std::string& text);

    framework::CheckBox* cbSpaceMovesDown;
    framework::CheckBox* cbDirBrackets;
    framework::CheckBox* cbShowSystemFiles;
    framework::CheckBox* cbListFilesInThread;
    framework::CheckBox* cbLoadIconsSeparately;
    framework::CheckBox* cbDelayLoadingTabs;
    framework::CheckBox* cbHighlightUpdatedFiles;
    framework::CheckBox* cbInplaceRename;
    framework::CheckBox* cbDblClickToParent;
    framework::GroupBox* gbMark;
    framework::CheckBox* chkMarkMaskFilterWindows;
    framework::CheckBox* chkMarkMaskShowAttribute;
    framework::Label* lblDefaultAttribute;
    framework::Edit* edtDefaultAttribute;
    framework::Button* btnAddAttribute;
    framework::Button* btnAttrsHelp;

protected:
    void Load() override;
    TOptionsSaveFlags Save() override;
};

class TfrmOptionsBriefView : public TOptionsEditor
{
public:
    static const TOptionsEditorClass kClass;
    TfrmOptionsBriefView();

    framework::GroupBox* gbShowFileExt;
    framework::RadioButton* rbDirectly;
    framework::RadioButton* rbAligned;
    // The fixed width and the fixed count each have a number box of their own, so either number
    // can stay entered while another choice is selected; the automatic size needs none.
    framework::GroupBox* gbColumnsSize;
    framework::RadioButton* rbUseAutoSize;
    framework::RadioButton* rbUseFixedWidth;
    framework::SpinEdit* speUseFixedWidth;
    framework::RadioButton* rbUseFixedCount;
    framework::SpinEdit* speUseFixedCount;

protected:
    void Load() override;
    TOptionsSaveFlags Save() override;
};

class TfrmOptionsColumnsView : public TOptionsEditor
{
public:
    static const TOptionsEditorClass kClass;
    TfrmOptionsColumnsView();

    void cbGridVertLineChange();
    void cbExtendCellWidthChange();

    framework::CheckBox* chkAutoFillColumns;
    framework::Label* lblAutoSizeColumn;
    framework::ComboBox* cmbAutoSizeColumn;
    framework::CheckBox* cbGridVertLine;
    framework::CheckBox* cbGridHorzLine;
    framework::CheckBox* cbCutTextToColWidth;
    framework::CheckBox* cbExtendCellWidth;
    framework::CheckBox* cbColumnsTitleLikeValues;

protected:
    void Init() override;
    void Load() override;
    TOptionsSaveFlags Save() override;
};

} // namespace options
