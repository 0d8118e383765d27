// The built-in content module "<Exif>": the camera data of JPEG files for columns, tool tips and
// searches without any plug-in.
#pragma once

#include "filesources/plugins/ExifReader.h"
#include "filesources/plugins/WdxModule.h"

namespace filesources
{

// Holds the values of one file at a time, so asking for several fields of the same file in a row
// parses it once, while switching between files parses anew each time.
class TExifWdx final : public TEmbeddedWDX
{
public:
    TExifWdx();

    std::string GetName() const override { return "<Exif>"; }
    void CallContentGetSupportedField() override;
    void CallContentSetDefaultParams() override {}
    void CallContentStopGetValue(const std::string&) override {}
    bool CallContentGetDefaultSortOrder(int32_t) override { return false; }
    std::string CallContentGetDetectString() override;
    TVariant CallContentGetValueVByIndex(const std::string& fileName, int32_t fieldIndex, int32_t unitIndex,
                                         int32_t flags) override;
    std::string CallContentGetValueByIndex(const std::string& fileName, int32_t fieldIndex, int32_t unitIndex,
                                           int32_t flags) override;
    std::string CallContentGetText(const std::string&, int32_t, int32_t&) override { return {}; }
    int32_t CallContentGetSupportedFieldFlags(int32_t) override { return 0; }
    // The new module starts with no file read and a reader of its own.
    std::unique_ptr<TWDXModule> NewOfSameKind() const override { return std::make_unique<TExifWdx>(); }

private:
    // Under the module lock.
    void ReadFile(const std::string& fileName);

    // These three change together in ReadFile: once m_haveRead is true, the reader's values belong
    // to the file named here.
    std::string m_lastFileName;
    bool m_haveRead = false;
    TExifReader m_reader;
};

} // namespace filesources
