#include "controls/filetools/SetFilePropertiesRules.h"

#include "filesources/FileProperty.h"

namespace controls
{

using namespace filesources;

namespace
{

constexpr std::array<TFilePropertyType, 3> kTimeTypes{fpCreationTime, fpModificationTime, fpLastAccessTime};

TBoxState BitState(uint32_t value, uint32_t bit)
{
    return (value & bit) != 0 ? TBoxState::Checked : TBoxState::Unchecked;
}

uint32_t ModeOfBoxes(const std::array<TBoxState, 12>& boxes)
{
    uint32_t mode = 0;
    for (size_t i = 0; i < boxes.size(); ++i)
        if (boxes[i] == TBoxState::Checked)
            mode |= kUnixModeBits[i];
    return mode;
}

template <size_t N>
void CollectSets(const std::array<TBoxState, N>& boxes, const std::array<uint32_t, N>& bits, uint32_t& include,
                 uint32_t& exclude)
{
    for (size_t i = 0; i < N; ++i)
    {
        if (boxes[i] == TBoxState::Checked)
            include |= bits[i];
        else if (boxes[i] == TBoxState::Unchecked)
            exclude |= bits[i];
    }
}

} // namespace

std::string ModeLetters(uint32_t mode)
{
    return UnixModeToText(mode).substr(1);
}

TSetFilePropertiesState OpenSetFilePropertiesState(const TFileSourceSetFilePropertyOperation& operation)
{
    TSetFilePropertiesState state;
    const TFileProperties& properties = operation.NewProperties();
    const TFiles& files = operation.TargetFiles();
    if (operation.SupportedProperties.Contains(fpAttributes) && properties[fpAttributes])
    {
        state.allowGrayed = files.GetCount() > 1 || (files.GetCount() == 1 && files[0]->IsDirectory());
        const bool single = files.GetCount() == 1;
        if (const auto* windows = dynamic_cast<const TNtfsFileAttributesProperty*>(properties[fpAttributes].get()))
        {
            state.kind = TAttributesKind::Windows;
            if (single)
                for (size_t i = 0; i < kWindowsAttributeBits.size(); ++i)
                    state.windowsBoxes[i] = BitState(windows->GetAttributes(), kWindowsAttributeBits[i]);
        }
        else if (const auto* unix = dynamic_cast<const TUnixFileAttributesProperty*>(properties[fpAttributes].get()))
        {
            state.kind = TAttributesKind::Unix;
            state.unixBoxes.fill(TBoxState::Grayed);
            if (single)
            {
                for (size_t i = 0; i < kUnixModeBits.size(); ++i)
                    state.unixBoxes[i] = BitState(unix->GetAttributes(), kUnixModeBits[i]);
                ModeBoxesChanged(state, 0);
            }
        }
    }
    for (size_t i = 0; i < kTimeTypes.size(); ++i)
    {
        const auto* time = dynamic_cast<const TFileDateTimeProperty*>(properties[kTimeTypes[i]].get());
        if (!time || !operation.SupportedProperties.Contains(kTimeTypes[i]))
            continue;
        state.times[i].enabled = true;
        state.times[i].value = time->GetValue();
    }
    return state;
}

void ApplySetFilePropertiesState(const TSetFilePropertiesState& state, TFileSourceSetFilePropertyOperation& operation)
{
    TFileProperties& properties = operation.EditNewProperties();
    if (operation.SupportedProperties.Contains(fpAttributes))
    {
        uint32_t include = 0;
        uint32_t exclude = 0;
        if (state.kind == TAttributesKind::Windows)
            CollectSets(state.windowsBoxes, kWindowsAttributeBits, include, exclude);
        else if (state.kind == TAttributesKind::Unix)
            CollectSets(state.unixBoxes, kUnixModeBits, include, exclude);
        operation.IncludeAttributes = include;
        operation.ExcludeAttributes = exclude;
        if (include == 0 && exclude == 0)
            properties[fpAttributes].reset();
    }
    for (size_t i = 0; i < kTimeTypes.size(); ++i)
    {
        auto* time = dynamic_cast<TFileDateTimeProperty*>(properties[kTimeTypes[i]].get());
        if (!time)
            continue;
        // A ticked box with the blank date would write no time at all, which it cannot mean.
        if (state.times[i].checked && state.times[i].value)
            time->SetValue(*state.times[i].value);
        else
            properties[kTimeTypes[i]].reset();
    }
    operation.Recursive = state.recursive;
}

void ModeBoxesChanged(TSetFilePropertiesState& state, size_t clickedBox)
{
    if (clickedBox < state.unixBoxes.size() && state.unixBoxes[clickedBox] == TBoxState::Grayed)
    {
        state.octalText.clear();
        state.modeText.clear();
        return;
    }
    const uint32_t mode = ModeOfBoxes(state.unixBoxes);
    state.octalText = UnixModeToOctalText(mode);
    state.modeText = ModeLetters(mode);
}

void OctalTextChanged(TSetFilePropertiesState& state, std::string_view text)
{
    state.octalText = text;
    uint32_t mode = 0;
    for (const char ch : text)
        if (ch >= '0' && ch <= '7')
            mode = ((mode << 3) | static_cast<uint32_t>(ch - '0')) & 07777;
    state.modeText = ModeLetters(mode);
    for (size_t i = 0; i < kUnixModeBits.size(); ++i)
        state.unixBoxes[i] = BitState(mode, kUnixModeBits[i]);
}

bool IsOctalFieldKey(char32_t key) noexcept
{
    return (key >= U'0' && key <= U'7') || key == U'.' || key == U'\b';
}

void SetTimeToNow(TSetFilePropertiesState& state, TTimeIndex index, rtl::TDateTime now, bool ctrl)
{
    state.times[index].value = now;
    state.times[index].checked = true;
    if (ctrl)
        SetOtherTimesLikeThis(state, index);
}

void SetOtherTimesLikeThis(TSetFilePropertiesState& state, TTimeIndex index)
{
    for (size_t i = 0; i < state.times.size(); ++i)
    {
        if (i == index || !state.times[i].enabled)
            continue;
        state.times[i].value = state.times[index].value;
        state.times[i].checked = true;
    }
}

} // namespace controls
