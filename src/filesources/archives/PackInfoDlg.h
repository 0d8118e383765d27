// What is known about one archive entry, with the choice to unpack it (alone or with the whole
// archive) and run it. The execute operations of the archive sources open it for "properties".
#pragma once

#include "controls/OSForms.h"
#include "filesources/File.h"
#include "filesources/FileSource.h"
#include "filesources/FileSourceOperationKinds.h"
#include "platform/framework/StdControls.h"

namespace controls
{
class TLUXCDEdit;
}

namespace filesources
{

class TfrmPackInfoDlg : public controls::TModalForm
{
public:
    TfrmPackInfoDlg();

    // Fills the values and shows only the rows the entry has values for.
    void Fill(const IFileSourceRef& source, const TFile& file);

    framework::Label* lblFile;
    controls::TLUXCDEdit* edtPackedFile;
    framework::Label* lblPacker;
    controls::TLUXCDEdit* lblPackedPacker;
    framework::Label* lblOrgSize;
    controls::TLUXCDEdit* lblPackedOrgSize;
    framework::Label* lblPackedSize;
    controls::TLUXCDEdit* lblPackedPackedSize;
    framework::Label* lblCompression;
    controls::TLUXCDEdit* lblPackedCompression;
    framework::Label* lblMethod;
    controls::TLUXCDEdit* lblPackedMethod;
    framework::Label* lblDate;
    controls::TLUXCDEdit* lblPackedDate;
    framework::Label* lblTime;
    controls::TLUXCDEdit* lblPackedTime;
    framework::Label* lblAttr;
    controls::TLUXCDEdit* lblPackedAttr;
    framework::Button* btnClose;
    framework::Button* btnUnpackAndExec;
    framework::Button* btnUnpackAllAndExec;

private:
    // The caption label and its value show and hide together.
    void ShowRow(framework::Label& caption, controls::TLUXCDEdit& value, bool visible);
};

// Shows the dialog on the main thread and answers 3 (unpack this entry and run it), 4 (unpack all
// and run it), 2 (closed) or 0.
TFileSourceExecuteOperationResult ShowPackInfoDlg(const IFileSourceRef& source, const TFile& file);

} // namespace filesources
