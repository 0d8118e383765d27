// A file view without a control for the benchmarks: it draws nothing and counts the lists it was given.
#pragma once

#include "fileviews/FileView.h"

#include <string_view>

namespace fileviews::bench
{

class TBenchView : public TFileView
{
public:
    explicit TBenchView(TFileViewFlags flags)
        : TFileView(flags)
    {
    }
    ~TBenchView() override { Close(); }
    TDisplayFile* GetActiveDisplayFile() const override { return nullptr; }
    using TFileView::PendingChangesTimer;
    using TFileView::SetSorting;
    int loaded = 0;

protected:
    void EnsureDisplayProperties() override {}
    void RedrawFile(TDisplayFile*) override {}
    void Redraw() override {}
    void UpdateColor() override {}
    void AfterMakeFileList() override
    {
        TFileView::AfterMakeFileList();
        ++loaded;
    }
    void ChangePathAndSetActiveFile(std::string_view path) override { MutableHistory().AddPath(path); }
};

} // namespace fileviews::bench
