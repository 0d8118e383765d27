// The page tree of the options window. A page joins it with one line at its place in the tree: the
// numbers name the levels ("3.2.1" is a child of "3.2"), and siblings keep the table's order.
#include "options/OptionsRegistry.h"
#include "options/pages/OptionsArchivers.h"
#include "options/pages/OptionsBehavior.h"
#include "options/pages/OptionsColors.h"
#include "options/pages/OptionsConfiguration.h"
#include "options/pages/OptionsCustomColumns.h"
#include "options/pages/OptionsDirectoryHotlist.h"
#include "options/pages/OptionsDragDrop.h"
#include "options/pages/OptionsEditorColors.h"
#include "options/pages/OptionsExternalTools.h"
#include "options/pages/OptionsFavoriteTabs.h"
#include "options/pages/OptionsFileAssoc.h"
#include "options/pages/OptionsFileOperations.h"
#include "options/pages/OptionsFilePanelsColors.h"
#include "options/pages/OptionsFileTypesColors.h"
#include "options/pages/OptionsFilesViews.h"
#include "options/pages/OptionsFonts.h"
#include "options/pages/OptionsHotkeys.h"
#include "options/pages/OptionsIcons.h"
#include "options/pages/OptionsLanguage.h"
#include "options/pages/OptionsLayout.h"
#include "options/pages/OptionsLog.h"
#include "options/pages/OptionsMisc.h"
#include "options/pages/OptionsMouse.h"
#include "options/pages/OptionsPlugins.h"
#include "options/pages/OptionsTabs.h"
#include "options/pages/OptionsToolPages.h"
#include "options/pages/OptionsToolTips.h"
#include "options/pages/OptionsToolbar.h"
#include "options/pages/OptionsTreeViewMenuColor.h"

namespace options
{

namespace
{

// Title of the tools group below, which keeps the address of this object and not a copy of its
// text. It therefore has to last as long as the group record, as it does at namespace scope.
const foundation::ResourceString rsOptionsEditorTools{"ulng.rsoptionseditortools", "Tools"};

} // namespace

// The group of the viewer, editor, differ and terminal pages.
const TOptionsEditorClass kOptionsToolsGroup{"TOptionsToolsGroup", &rsOptionsEditorTools, {}, 2, true, {}, nullptr};

// Fills whatever list it is given and does not touch the shared one, so it can run while
// OptionsEditorClassList is still building that list. The pages themselves are not made here: the
// table holds only the addresses of their class records.
void RegisterOptionsEditors(TOptionsEditorClassList& list)
{
    // In this table every child stands below its parent, such as "8.3.1" after "8.3" and "8".
    // Position, not number, sets the order among siblings, so "25" comes between "22" and "23".
    // Row "3" is the only one that names a record defined here instead of a page's kClass. Being
    // constexpr, the table needs records with static storage, whose addresses are constants; a new
    // page needs its header included above as well as its row.
    static constexpr TOptionsEditorPlace kPlaces[] = {
        {"1", &TfrmOptionsLanguage::kClass},
        {"2", &TfrmOptionsBehavior::kClass},
        {"3", &kOptionsToolsGroup},
        {"3.1", &TfrmOptionsViewer::kClass},
        {"3.2", &TfrmOptionsEditor::kClass},
        {"3.2.1", &TfrmOptionsEditorColors::kClass},
        {"3.3", &TfrmOptionsDiffer::kClass},
        {"3.4", &TfrmOptionsTerminal::kClass},
        {"4", &TfrmOptionsFonts::kClass},
        {"5", &TfrmOptionsColors::kClass},
        {"5.1", &TfrmOptionsFilePanelsColors::kClass},
        {"5.2", &TfrmOptionsFileTypesColors::kClass},
        {"6", &TfrmOptionsKeyboard::kClass},
        {"6.1", &TfrmOptionsHotkeys::kClass},
        {"7", &TfrmOptionsMouse::kClass},
        {"7.1", &TfrmOptionsDragDrop::kClass},
        {"8", &TfrmOptionsFilesViews::kClass},
        {"8.1", &TfrmOptionsFilesViewsComplement::kClass},
        {"8.2", &TfrmOptionsBriefView::kClass},
        {"8.3", &TfrmOptionsColumnsView::kClass},
        {"8.3.1", &TfrmOptionsCustomColumns::kClass},
        {"9", &TfrmOptionsPluginsGroup::kClass},
        {"9.1", &TfrmOptionsPluginsRSX::kClass},
        {"9.2", &TfrmOptionsPluginsWCX::kClass},
        {"9.3", &TfrmOptionsPluginsWDX::kClass},
        {"9.4", &TfrmOptionsPluginsWFX::kClass},
        {"9.5", &TfrmOptionsPluginsWLX::kClass},
        {"10", &TfrmOptionsLayout::kClass},
        {"10.1", &TfrmOptionsDrivesListButton::kClass},
        {"10.2", &TfrmOptionsTreeViewMenu::kClass},
        {"10.3", &TfrmOptionsTreeViewMenuColor::kClass},
        {"11", &TfrmOptionsToolbar::kClass},
        {"11.1", &TfrmOptionsToolbarMiddle::kClass},
        {"11.2", &TfrmOptionsToolbarExtra::kClass},
        {"12", &TfrmOptionsFileOperations::kClass},
        {"12.1", &TfrmOptionsFileSearch::kClass},
        {"12.2", &TfrmOptionsMultiRename::kClass},
        {"13", &TfrmOptionsTabs::kClass},
        {"13.1", &TfrmOptionsFavoriteTabs::kClass},
        {"13.2", &TfrmOptionsTabsExtra::kClass},
        {"14", &TfrmOptionsLog::kClass},
        {"15", &TfrmOptionsConfiguration::kClass},
        {"16", &TfrmOptionsQuickSearchFilter::kClass},
        {"17", &TfrmOptionsMisc::kClass},
        {"18", &TfrmOptionsAutoRefresh::kClass},
        {"19", &TfrmOptionsIcons::kClass},
        {"20", &TfrmOptionsIgnoreList::kClass},
        // After the ignore list; the key only has to be unique at its level.
        {"22", &TfrmOptionsArchivers::kClass},
        {"25", &TfrmOptionsToolTips::kClass},
        {"23", &TfrmOptionsFileAssoc::kClass},
        {"23.1", &TfrmOptionsFileAssocExtra::kClass},
        {"24", &TfrmOptionsDirectoryHotlist::kClass},
        {"24.1", &TfrmOptionsDirectoryHotlistExtra::kClass},
    };
    // The array goes over whole, without a separate count, so a new row needs no other change
    // here.
    AddOptionsEditors(list, kPlaces);
}

// The one list that callers share, handed out by reference, so a change made through it is seen by
// all of them. It is built at the first call, which spares it from depending on the order in which
// source files initialise their globals.
TOptionsEditorClassList& OptionsEditorClassList()
{
    // The language runs this initialiser once, even when several threads arrive together, and the
    // others wait until the list is full. If it throws, the next call tries again. That protection
    // covers the building only, not later changes to the list.
    static TOptionsEditorClassList s_list = []
    {
        TOptionsEditorClassList list;
        // Nothing called from here may ask for OptionsEditorClassList(): entering the initialiser
        // of a static again while it still runs is undefined behaviour. The list under
        // construction is passed along as an argument instead.
        RegisterOptionsEditors(list);
        return list;
    }();
    return s_list;
}

} // namespace options
