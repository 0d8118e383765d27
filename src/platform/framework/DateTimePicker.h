// The system's date and time picker (SysDateTimePick32) holding a TDateTime: a date with a drop-down
// calendar, a time with arrows, or both in one field.
#pragma once

#include "platform/framework/Control.h"
#include "platform/rtl/DateTime.h"

#include <functional>
#include <string>

namespace framework
{

enum class DateTimeKind
{
    Date,
    Time,
    DateTime,
};

class DateTimePicker : public Control
{
public:
    DateTimePicker();
    DateTimeKind Kind() const noexcept { return m_kind; }
    // Before the window exists.
    void SetKind(DateTimeKind kind);
    // The whole value; the part the kind does not show is kept as it was set.
    rtl::TDateTime Value() const noexcept { return m_value; }
    void SetValue(rtl::TDateTime value);
    // The null date shows as a blank field; a value set or chosen ends it.
    bool IsNull() const noexcept { return m_null; }
    void SetNull();
    // The date in the user's short form and the time as 24 hours with seconds and milliseconds, the
    // milliseconds a field of our own (digits type into it, the arrow keys step it). Before the window
    // exists; for the DateTime kind.
    void SetPreciseTime(bool precise) { m_preciseTime = precise; }
    // Whether the system's control draws that field (Wine's has no such fields and shows seconds).
    bool MillisecondsShown() const noexcept { return m_millisecondsShown; }
    // Read-only: shown, but the user cannot change it.
    bool ReadOnly() const noexcept { return m_readOnly; }
    void SetReadOnly(bool readOnly);
    Size MeasureContent(int widthLimit) const override;
    // The user changed the value.
    std::function<void(DateTimePicker&)> onChange;

protected:
    void FillCreateParams(CreateParams& params) override;
    void HandleCreated() override;
    bool OnNotify(NMHDR& header, LRESULT& result) override;
    void EnabledChanged() override;

private:
    void PutValue();
    void PutFormat();
    std::wstring Format() const;
    bool MillisecondKey(unsigned virtualKey);
    void ChangeValue(rtl::TDateTime value);
    DateTimeKind m_kind = DateTimeKind::Date;
    rtl::TDateTime m_value = 0;
    bool m_readOnly = false;
    bool m_null = false;
    bool m_preciseTime = false;
    bool m_millisecondsShown = false;
    // Digits typed into the millisecond field since it was entered.
    int m_typedDigits = 0;
};

} // namespace framework
