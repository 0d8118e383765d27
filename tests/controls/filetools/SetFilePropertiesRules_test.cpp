// The attributes-and-times dialog's rules over a set-file-property operation of the test's own.
#include "controls/filetools/SetFilePropertiesRules.h"
#include "filesources/FileProperty.h"
#include "filesources/FileSource.h"

#include <gtest/gtest.h>

namespace controls
{
namespace
{

using namespace filesources;

class TTestSetPropertyOperation final : public TFileSourceSetFilePropertyOperation
{
public:
    TTestSetPropertyOperation(std::unique_ptr<TFiles> files, TFileProperties properties)
        : TFileSourceSetFilePropertyOperation(IFileSourceRef(), std::move(files), std::move(properties))
    {
        SupportedProperties = {fpName, fpAttributes, fpModificationTime, fpCreationTime, fpLastAccessTime};
    }
    const char* ClassName() const noexcept override { return "TTestSetPropertyOperation"; }
    void MainExecute() override {}

protected:
    TSetFilePropertyResult SetNewProperty(TFile&, TFileProperty&) override { return sfprSuccess; }
};

constexpr uint32_t kReadOnly = 0x01;
constexpr uint32_t kHidden = 0x02;
constexpr uint32_t kArchive = 0x20;
constexpr uint32_t kDirectory = 0x10;

std::unique_ptr<TFiles> Files(std::initializer_list<uint32_t> attributes)
{
    auto files = std::make_unique<TFiles>("C:\\dir\\");
    int n = 0;
    for (const uint32_t value : attributes)
    {
        auto file = std::make_unique<TFile>("C:\\dir\\");
        file->SetName("f" + std::to_string(++n));
        file->SetAttributesProperty(TNtfsFileAttributesProperty::CreateWithAttributes(value));
        files->Add(std::move(file));
    }
    return files;
}

// The values of the file under the cursor, as the command prepares them.
TFileProperties Values(std::unique_ptr<TFileAttributesProperty> attributes)
{
    TFileProperties properties;
    properties[fpAttributes] = std::move(attributes);
    properties[fpModificationTime] = std::make_unique<TFileModificationDateTimeProperty>(45000.5);
    properties[fpCreationTime] = std::make_unique<TFileCreationDateTimeProperty>(44000.25);
    properties[fpLastAccessTime] = std::make_unique<TFileLastAccessDateTimeProperty>(45001.0);
    return properties;
}

TEST(SetFilePropertiesRules, OnePlainFileShowsItsAttributesAndOkRepeatsThemAsIncludeAndExclude)
{
    TTestSetPropertyOperation operation(
        Files({kReadOnly | kArchive}), Values(TNtfsFileAttributesProperty::CreateWithAttributes(kReadOnly | kArchive)));
    TSetFilePropertiesState state = OpenSetFilePropertiesState(operation);
    EXPECT_EQ(state.kind, TAttributesKind::Windows);
    EXPECT_FALSE(state.allowGrayed);
    EXPECT_EQ(state.windowsBoxes, (std::array<TBoxState, 4>{TBoxState::Checked, TBoxState::Unchecked,
                                                            TBoxState::Unchecked, TBoxState::Checked}));
    for (const TTimeBox& time : state.times)
    {
        EXPECT_TRUE(time.enabled);
        EXPECT_FALSE(time.checked) << "no time changes unless asked";
    }
    EXPECT_EQ(state.times[tiCreation].value, 44000.25);

    ApplySetFilePropertiesState(state, operation);
    EXPECT_EQ(operation.IncludeAttributes, kReadOnly | kArchive);
    EXPECT_EQ(operation.ExcludeAttributes, kHidden | 0x04u);
    EXPECT_TRUE(operation.NewProperties()[fpAttributes]);
    for (const TFilePropertyType type : {fpModificationTime, fpCreationTime, fpLastAccessTime})
        EXPECT_FALSE(operation.NewProperties()[type]) << "an unticked time is dropped";
}

TEST(SetFilePropertiesRules, SeveralFilesStartGreyAndAnUntouchedOkChangesNothing)
{
    for (const bool directory : {false, true})
    {
        TTestSetPropertyOperation operation(directory ? Files({kDirectory}) : Files({kArchive, kHidden}),
                                            Values(TNtfsFileAttributesProperty::CreateWithAttributes(kArchive)));
        TSetFilePropertiesState state = OpenSetFilePropertiesState(operation);
        EXPECT_TRUE(state.allowGrayed) << "the note shows";
        if (!directory)
        {
            for (const TBoxState box : state.windowsBoxes)
                EXPECT_EQ(box, TBoxState::Grayed);
        }
        state.recursive = directory;
        ApplySetFilePropertiesState(state, operation);
        if (directory)
            continue;
        EXPECT_EQ(operation.IncludeAttributes, 0u);
        EXPECT_EQ(operation.ExcludeAttributes, 0u);
        for (const TFilePropertyType type : {fpAttributes, fpModificationTime, fpCreationTime, fpLastAccessTime})
            EXPECT_FALSE(operation.NewProperties()[type]) << int(type);
        EXPECT_FALSE(operation.Recursive);
    }
}

TEST(SetFilePropertiesRules, TickedBoxesAndTimesReachTheOperation)
{
    TTestSetPropertyOperation operation(Files({kArchive, kHidden}),
                                        Values(TNtfsFileAttributesProperty::CreateWithAttributes(kArchive)));
    TSetFilePropertiesState state = OpenSetFilePropertiesState(operation);
    state.windowsBoxes[0] = TBoxState::Checked;   // read only
    state.windowsBoxes[1] = TBoxState::Unchecked; // hidden
    state.times[tiLastWrite].checked = true;
    state.times[tiLastWrite].value = 46000.75;
    // A ticked time left at the blank date writes nothing.
    state.times[tiLastAccess].checked = true;
    state.times[tiLastAccess].value.reset();
    state.recursive = true;
    ApplySetFilePropertiesState(state, operation);
    EXPECT_EQ(operation.IncludeAttributes, kReadOnly);
    EXPECT_EQ(operation.ExcludeAttributes, kHidden);
    ASSERT_TRUE(operation.NewProperties()[fpModificationTime]);
    EXPECT_EQ(static_cast<const TFileDateTimeProperty&>(*operation.NewProperties()[fpModificationTime]).GetValue(),
              46000.75);
    EXPECT_FALSE(operation.NewProperties()[fpLastAccessTime]);
    EXPECT_FALSE(operation.NewProperties()[fpCreationTime]);
    EXPECT_TRUE(operation.Recursive);
}

TEST(SetFilePropertiesRules, TheUnixModeFollowsItsBoxesAndItsOctalText)
{
    TTestSetPropertyOperation operation(Files({0}), Values(TUnixFileAttributesProperty::CreateWithAttributes(0644)));
    TSetFilePropertiesState state = OpenSetFilePropertiesState(operation);
    EXPECT_EQ(state.kind, TAttributesKind::Unix);
    EXPECT_EQ(state.octalText, "0644");
    EXPECT_EQ(state.modeText, "rw-r--r--");

    struct Case
    {
        const char* octal;
        const char* letters;
        uint32_t mode;
    };
    for (const Case& c : {Case{"755", "rwxr-xr-x", 0755}, Case{"4755", "rwsr-xr-x", 04755},
                          Case{"1777", "rwxrwxrwt", 01777}, Case{"", "---------", 0}})
    {
        OctalTextChanged(state, c.octal);
        EXPECT_EQ(state.modeText, c.letters) << c.octal;
        uint32_t ticked = 0;
        for (size_t i = 0; i < state.unixBoxes.size(); ++i)
            if (state.unixBoxes[i] == TBoxState::Checked)
                ticked |= kUnixModeBits[i];
        EXPECT_EQ(ticked, c.mode) << c.octal;
    }

    // A box clicked into grey clears both texts; clicked on, they show the boxes' mode.
    OctalTextChanged(state, "755");
    state.unixBoxes[1] = TBoxState::Grayed;
    ModeBoxesChanged(state, 1);
    EXPECT_EQ(state.octalText, "");
    EXPECT_EQ(state.modeText, "");
    state.unixBoxes[1] = TBoxState::Checked;
    state.unixBoxes[9] = TBoxState::Checked; // SUID
    ModeBoxesChanged(state, 9);
    EXPECT_EQ(state.octalText, "4755");
    EXPECT_EQ(state.modeText, "rwsr-xr-x");

    for (const char32_t key : {U'0', U'7', U'.', U'\b'})
        EXPECT_TRUE(IsOctalFieldKey(key));
    for (const char32_t key : {U'8', U'9', U'a', U'-', U' '})
        EXPECT_FALSE(IsOctalFieldKey(key));
}

TEST(SetFilePropertiesRules, NowSetsOneTimeOrWithCtrlAllThree)
{
    TTestSetPropertyOperation operation(Files({kArchive}),
                                        Values(TNtfsFileAttributesProperty::CreateWithAttributes(kArchive)));
    TSetFilePropertiesState state = OpenSetFilePropertiesState(operation);
    SetTimeToNow(state, tiLastWrite, 46100.5, false);
    EXPECT_TRUE(state.times[tiLastWrite].checked);
    EXPECT_FALSE(state.times[tiCreation].checked);
    SetTimeToNow(state, tiCreation, 46200.5, true);
    for (const TTimeBox& time : state.times)
    {
        EXPECT_TRUE(time.checked);
        EXPECT_EQ(time.value, 46200.5);
    }
}

} // namespace
} // namespace controls
