// The system's date and time picker (SysDateTimePick32) holding a TDateTime: a date with a drop-down
// calendar, a time with arrows, or both in one field.
#pragma once

#include "platform/framework/Control.h"
#include "platform/rtl/DateTime.h"

#include <functional>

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
    DateTimeKind m_kind = DateTimeKind::Date;
    rtl::TDateTime m_value = 0;
    bool m_readOnly = false;
};

} // namespace framework
