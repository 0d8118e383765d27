#include "filesources/plugins/PluginDialogs.h"

#include "config/PoFile.h"
#include "filesources/plugins/DialogBox.h"
#include "foundation/DebugLog.h"
#include "platform/rtl/Utf8.h"

#include <cstring>
#include <fstream>
#include <iterator>
#include <memory>
#include <mutex>

#ifdef _WIN32
#include "foundation/FileProcedures.h"
#endif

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

namespace
{

// Empty when the file cannot be read.
std::string ReadFormFile(const std::string& fileName)
{
#ifdef _WIN32
    return foundation::ReadFileToString(fileName);
#else
    std::ifstream file(fileName, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
#endif
}

std::mutex s_dialogServicesLock;
std::shared_ptr<const TPluginDialogServices> s_dialogServices = std::make_shared<const TPluginDialogServices>();

std::shared_ptr<const TPluginDialogServices> DialogServices()
{
    const std::lock_guard lock(s_dialogServicesLock);
    return s_dialogServices;
}

void OnMainThread(const TPluginDialogServices& services, const std::function<void()>& call)
{
    if (services.synchronize)
        services.synchronize(call);
    else
        call();
}

std::unique_ptr<config::TPOFile> LoadTranslation(const TPluginDialogServices& services, TDialogProc proc)
{
    if (!services.translationFileName || proc == nullptr)
        return nullptr;
    const std::string fileName = services.translationFileName(reinterpret_cast<const void*>(proc));
    if (fileName.empty())
        return nullptr;
    const std::string text = ReadFormFile(fileName);
    return text.empty() ? nullptr : std::make_unique<config::TPOFile>(text);
}

enum class FormShape
{
    Text,
    Stream,
};

intptr_t ShowDialog(std::string_view data, FormShape shape, TDialogProc proc, uintptr_t userData)
{
    if (data.empty())
        return 0;
    const TFormReadResult form = shape == FormShape::Stream ? ReadFormStream(data) : ReadFormText(data);
    if (!form.form)
    {
        foundation::LogDebug("Plug-in dialog not read: ", form.error);
        return 0;
    }
    const auto services = DialogServices();
    intptr_t result = 0;
    OnMainThread(*services,
                 [&]
                 {
                     const std::unique_ptr<config::TPOFile> translation = LoadTranslation(*services, proc);
                     std::string error;
                     const std::unique_ptr<TDialogBox> dialog = TDialogBox::Create(
                         *form.form, proc, userData, translation.get(), error, services->makeControl);
                     if (!dialog)
                     {
                         foundation::LogDebug("Plug-in dialog not built: ", error);
                         return;
                     }
                     if (!services->showModal)
                         return;
                     TDialogRegistry::Add(dialog.get());
                     result = services->showModal(*dialog) == 1 ? -1 : 0;
                 });
    return result;
}

// Runs `action` on the live dialog of the handle, on the main thread.
intptr_t WithDialog(TDialogHandle handle, intptr_t fallback, const std::function<intptr_t(TDialogBox&)>& action)
{
    const auto services = DialogServices();
    intptr_t result = fallback;
    OnMainThread(*services, [&] { result = TDialogRegistry::With(handle, fallback, action); });
    return result;
}

} // namespace

void SetPluginDialogServices(TPluginDialogServices services)
{
    auto published = std::make_shared<const TPluginDialogServices>(std::move(services));
    const std::lock_guard lock(s_dialogServicesLock);
    s_dialogServices = std::move(published);
}

bool PluginDialogServicesInstalled()
{
    const auto services = DialogServices();
    return services->showModal && services->synchronize && services->makeControl && services->translationFileName;
}

intptr_t DialogBoxFromFormText(const char* formText, uint32_t size, TDialogProc proc) noexcept
{
    try
    {
        if (formText == nullptr)
            return 0;
        return ShowDialog(std::string_view(formText, size), FormShape::Text, proc, 0);
    }
    catch (...)
    {
        return 0;
    }
}

intptr_t DialogBoxFromResource(const void* formStream, uint32_t size, TDialogProc proc) noexcept
{
    try
    {
        if (formStream == nullptr)
            return 0;
        return ShowDialog(std::string_view(static_cast<const char*>(formStream), size), FormShape::Stream, proc, 0);
    }
    catch (...)
    {
        return 0;
    }
}

intptr_t DialogBoxFromFormFile(const char* fileName, TDialogProc proc) noexcept
{
    try
    {
        if (fileName == nullptr || fileName[0] == '\0')
            return 0;
        return ShowDialog(ReadFormFile(fileName), FormShape::Text, proc, 0);
    }
    catch (...)
    {
        return 0;
    }
}

intptr_t DialogBoxFromFormTextEx(const void* data, uint32_t size, TDialogProc proc, uint32_t flags, uintptr_t userData,
                                 uintptr_t) noexcept
{
    try
    {
        if (data == nullptr)
            return 0;
        const char* bytes = static_cast<const char*>(data);
        if (flags & 2)
        {
            // A name without its NUL within `size` bytes is read no further.
            const std::string fileName(bytes, size > 0 ? ::strnlen(bytes, size) : ::strlen(bytes));
            return fileName.empty() ? 0 : ShowDialog(ReadFormFile(fileName), FormShape::Text, proc, userData);
        }
        return ShowDialog(std::string_view(bytes, size), (flags & 1) ? FormShape::Stream : FormShape::Text, proc,
                          userData);
    }
    catch (...)
    {
        return 0;
    }
}

intptr_t DialogBoxSendMessage(TDialogHandle dialog, const char* controlName, int32_t message, intptr_t wParam,
                              intptr_t lParam) noexcept
{
    try
    {
        const std::string name = PluginText(controlName);
        return WithDialog(dialog, -1, [&](TDialogBox& box) { return box.Message(name, message, wParam, lParam); });
    }
    catch (...)
    {
        return -1;
    }
}

intptr_t DialogBoxSetProperty(TDialogHandle dialog, const char* controlName, const char* propertyName,
                              const void* value, int32_t valueType) noexcept
{
    try
    {
        const std::string name = PluginText(controlName);
        const std::string property = PluginText(propertyName);
        return WithDialog(dialog, -1,
                          [&](TDialogBox& box) { return box.SetProperty(name, property, value, valueType); });
    }
    catch (...)
    {
        return -1;
    }
}

intptr_t DialogBoxGetProperty(TDialogHandle dialog, const char* controlName, const char* propertyName, void* buffer,
                              int32_t valueType, int32_t bufferSize) noexcept
{
    try
    {
        const std::string name = PluginText(controlName);
        const std::string property = PluginText(propertyName);
        return WithDialog(dialog, -1,
                          [&](TDialogBox& box)
                          { return box.GetProperty(name, property, buffer, valueType, bufferSize); });
    }
    catch (...)
    {
        return -1;
    }
}

uintptr_t DialogBoxCreateControl(TDialogHandle dialog, const char* parentName, const char* controlName,
                                 const char* className, uintptr_t) noexcept
{
    try
    {
        const std::string parent = PluginText(parentName);
        std::string name = PluginText(controlName);
        const std::string cls = PluginText(className);
        return static_cast<uintptr_t>(
            WithDialog(dialog, 0,
                       [&](TDialogBox& box)
                       { return reinterpret_cast<intptr_t>(box.CreateControl(parent, std::move(name), cls)); }));
    }
    catch (...)
    {
        return 0;
    }
}

} // namespace filesources
