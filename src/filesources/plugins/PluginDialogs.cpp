#include "filesources/plugins/PluginDialogs.h"

#include "platform/rtl/Utf8.h"

#include <cstring>
#include <memory>
#include <mutex>

namespace filesources
{

namespace
{

std::mutex s_servicesLock;
std::shared_ptr<const TPluginBoxServices> s_services = std::make_shared<const TPluginBoxServices>();

std::shared_ptr<const TPluginBoxServices> Services()
{
    const std::lock_guard lock(s_servicesLock);
    return s_services;
}

} // namespace

void SetPluginBoxServices(TPluginBoxServices services)
{
    auto published = std::make_shared<const TPluginBoxServices>(std::move(services));
    const std::lock_guard lock(s_servicesLock);
    s_services = std::move(published);
}

bool PluginBoxServicesInstalled()
{
    const auto services = Services();
    return services->inputQuery && services->messageBox && services->choiceBox;
}

int32_t CopyTextToPluginBuffer(std::string_view text, char* buffer, int32_t size) noexcept
{
    if (buffer == nullptr || size <= 0)
        return 0;
    const size_t length = rtl::Utf8FitBytes(text, static_cast<size_t>(size) - 1);
    if (length > 0)
        std::memcpy(buffer, text.data(), length);
    buffer[length] = '\0';
    return static_cast<int32_t>(length);
}

std::string PluginText(const char* text)
{
    return text != nullptr ? std::string(text) : std::string();
}

intptr_t PluginInputBox(const char* caption, const char* prompt, uint8_t masked, char* value,
                        int32_t valueSize) noexcept
{
    try
    {
        const auto services = Services();
        if (!services->inputQuery)
            return 0;
        // The buffer's text is read within its size too: a plug-in may hand one without its NUL.
        std::string text;
        if (value != nullptr && valueSize > 0)
            text.assign(value, ::strnlen(value, static_cast<size_t>(valueSize)));
        if (!services->inputQuery(PluginText(caption), PluginText(prompt), masked != 0, text))
            return 0;
        CopyTextToPluginBuffer(text, value, valueSize);
        return -1;
    }
    catch (...)
    {
        return 0;
    }
}

intptr_t PluginMessageBox(const char* text, const char* caption, uint32_t flags) noexcept
{
    try
    {
        const auto services = Services();
        return services->messageBox ? services->messageBox(PluginText(text), PluginText(caption), flags) : 0;
    }
    catch (...)
    {
        return 0;
    }
}

intptr_t PluginChoiceBox(const char* text, const char* caption, const char* const* buttons, int32_t buttonDefault,
                         int32_t buttonEscape) noexcept
{
    try
    {
        const auto services = Services();
        if (!services->choiceBox)
            return -1;
        std::vector<std::string> captions;
        for (size_t i = 0; buttons != nullptr && i < kPluginChoiceBoxMaxButtons; ++i)
        {
            if (buttons[i] == nullptr || buttons[i][0] == '\0')
                break;
            captions.emplace_back(buttons[i]);
        }
        return services->choiceBox(PluginText(text), PluginText(caption), captions, buttonDefault, buttonEscape);
    }
    catch (...)
    {
        return -1;
    }
}

intptr_t DialogBoxFromFormText(const char*, uint32_t, TDialogProc) noexcept
{
    return 0;
}

intptr_t DialogBoxFromResource(const void*, uint32_t, TDialogProc) noexcept
{
    return 0;
}

intptr_t DialogBoxFromFormFile(const char*, TDialogProc) noexcept
{
    return 0;
}

intptr_t DialogBoxFromFormTextEx(const void*, uint32_t, TDialogProc, uint32_t, uintptr_t, uintptr_t) noexcept
{
    return 0;
}

intptr_t DialogBoxSendMessage(TDialogHandle, const char*, int32_t, intptr_t, intptr_t) noexcept
{
    return 0;
}

intptr_t DialogBoxSetProperty(TDialogHandle, const char*, const char*, const void*, int32_t) noexcept
{
    return 0;
}

intptr_t DialogBoxGetProperty(TDialogHandle, const char*, const char*, void*, int32_t, int32_t) noexcept
{
    return 0;
}

uintptr_t DialogBoxCreateControl(TDialogHandle, const char*, const char*, const char*, uintptr_t) noexcept
{
    return 0;
}

} // namespace filesources
