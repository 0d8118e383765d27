/*
 * Loads lister libraries on Windows, calls their exports and ties their windows to the viewer's.
 * LoadModule resolves the exports into m_exports, and the CallList methods then choose the UTF-16
 * export before the ANSI one and fall back to a fixed result when neither exists. Calls into a
 * library take the module's lock first and the library's lock second. CallListLoad subclasses the
 * plug-in's window and its parent, and CallListCloseWindow undoes that, so a second CallListLoad
 * on the same parent needs a close in between. InstallListerPlugins connects the configured list
 * to loading, saving and installing.
 */
#include "config/ConfigChain.h"
#include "config/ConfigPaths.h"
#include "filesources/OperationServices.h"
#include "filesources/plugins/PluginGuard.h"
#include "filesources/plugins/WlxModule.h"
#include "foundation/DebugLog.h"
#include "foundation/EncodingConversion.h"
#include "foundation/Environment.h"
#include "foundation/OperationLog.h"
#include "foundation/PathVariables.h"
#include "foundation/ResourceStrings.h"
#include "foundation/RunningPrograms.h"
#include "platform/rtl/Format.h"
#include "platform/rtl/Utf8.h"
#include "platform/rtl/Utf8Case.h"

#include <windows.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <map>
#include <memory>
#include <mutex>

namespace filesources
{

namespace
{

// Set at the end of InstallListerPlugins and never reset.
bool s_installed = false;

// The replaced window procedures live as window properties under this atom.
class ProcAtom
{
public:
    ProcAtom()
        : m_atom(::GlobalAddAtomW(L"Ravlen"))
    {
    }
    ~ProcAtom() { ::GlobalDeleteAtom(m_atom); }
    // The atom's number, wrapped as a string pointer, is accepted by the property functions in
    // place of a name.
    const wchar_t* Key() const noexcept { return MAKEINTATOM(m_atom); }

private:
    ATOM m_atom;
};

const ProcAtom& Atom()
{
    // Created at first use and kept until the program exits, so the key stays the same for
    // setting, reading and removing the property.
    static ProcAtom s_atom;
    return s_atom;
}

WNDPROC StoredProc(HWND window)
{
    // Null when the property is absent, for instance after Restore; both window procedures then
    // fall back to the default one.
    return reinterpret_cast<WNDPROC>(::GetPropW(window, Atom().Key()));
}

// Keys the plug-in leaves alone go on to the viewer, which gets them as posted key-downs.
LRESULT CALLBACK PluginWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    const WNDPROC old = StoredProc(window);
    const LRESULT result = old ? ::CallWindowProcA(old, window, message, wParam, lParam)
                               : ::DefWindowProcA(window, message, wParam, lParam);
    // Posted rather than sent, so the viewer handles the key after this procedure has returned,
    // not nested inside it.
    if (result == 0 && message == WM_KEYDOWN)
        ::PostMessageW(::GetParent(window), message, wParam, lParam);
    return result;
}

// Commands from the plug-in's own controls reach the viewer's control of the parent through the
// framework's procedure, which delivers every WM_COMMAND to the control of its window; delivering it
// again here would run the control's handler twice.
LRESULT CALLBACK ParentWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    const WNDPROC old = StoredProc(window);
    return old ? ::CallWindowProcW(old, window, message, wParam, lParam)
               : ::DefWindowProcW(window, message, wParam, lParam);
}

void Subclass(HWND window, WNDPROC procedure, bool wide)
{
    // The value returned may be a handle rather than a plain address when the window's character
    // set differs, which is why the procedures above go through CallWindowProc and never call it
    // directly. The parent is subclassed as wide and the plug-in's window as ANSI; Restore must be
    // told the same choice.
    const LONG_PTR old = wide ? ::SetWindowLongPtrW(window, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(procedure))
                              : ::SetWindowLongPtrA(window, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(procedure));
    ::SetPropW(window, Atom().Key(), reinterpret_cast<HANDLE>(old));
}

// The stored procedure back in place, when the window still carries ours.
void Restore(HWND window, bool wide)
{
    // A plug-in may already have destroyed its window, and then there is nothing to put back.
    if (!window || !::IsWindow(window))
        return;
    // Reading and removing in one step makes a second Restore do nothing.
    const HANDLE old = ::RemovePropW(window, Atom().Key());
    if (!old)
        return;
    if (wide)
        ::SetWindowLongPtrW(window, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(old));
    else
        ::SetWindowLongPtrA(window, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(old));
}

std::u16string Utf16(const std::string& text)
{
    return rtl::Utf8ToUtf16(text);
}

// One lock a library: a viewer window's copy of the plug-in list and the configured list (which the
// thumbnail threads use) load the same library as two modules, and a plug-in is not written for two
// threads at once.
const foundation::ResourceString rsMsgListerFaulted{"ulng.rsmsglisterfaulted",
                                                    "The lister plug-in \"%s\" failed to show \"%s\": %s"};

// Returns the lock for a path, creating it at first use. Entries are never removed, so the
// reference stays valid after s_lock is released. It is recursive because a library call can run
// window messages that lead to another call on the same thread.
std::recursive_mutex& LibraryLock(const std::string& path)
{
    static std::mutex s_lock;
    static std::map<std::string, std::unique_ptr<std::recursive_mutex>> s_locks;
    std::lock_guard guard(s_lock);
    // Lower case makes "C:\P\A.wlx" and "c:\p\a.wlx" share one lock, as they name the same file on
    // Windows.
    std::unique_ptr<std::recursive_mutex>& slot = s_locks[rtl::Utf8LowerCase(path)];
    if (!slot)
        slot = std::make_unique<std::recursive_mutex>();
    return *slot;
}

// The library's lock is held for the whole guarded call and released also when an exception leaves
// it. The path and the export's name go along to the guard.
template <class Call> auto CallLibrary(const std::string& path, const char* name, Call&& call)
{
    std::lock_guard library(LibraryLock(path));
    return CallPluginGuardedResult(path, name, std::forward<Call>(call));
}

// A missing export leaves the slot null, and that null is what the callers test before a call.
template <class Function> void Resolve(void* library, const char* name, Function& slot)
{
    slot = reinterpret_cast<Function>(reinterpret_cast<void*>(::GetProcAddress(static_cast<HMODULE>(library), name)));
}

} // namespace

bool TWlxModule::FileMatchesDetectString(const std::string& fileName, bool force)
{
    std::lock_guard guard(m_lock);
    if (!Enabled)
        return false;
    // The flag lives in the shared parser, so setting it and testing must happen under one lock;
    // otherwise another thread's flag could come in between.
    m_parser.SetIsForce(force);
    return m_parser.TestFileName(fileName);
}

// Does nothing when a library is already loaded, and leaves the module unchanged when the file
// can't be loaded. A fault while the default parameters are handed over unloads the library again
// and goes on to the caller.
bool TWlxModule::LoadModule()
{
    std::lock_guard guard(m_lock);
    if (m_library)
        return true;
    const std::string path = foundation::ExpandFullPath(FileName);
    void* library = foundation::LoadModuleQuietly(path);
    if (!library)
        return false;
    // Set before the default parameters are sent, because UnloadModule in the handler below
    // returns at once while m_library is null.
    m_library = library;
    // The expanded path is kept apart from FileName, which may be edited while the library is
    // loaded; locks and fault reports go on using the path it was loaded from.
    m_libraryPath = path;
    Exports& e = m_exports;
    Resolve(library, "ListLoad", e.listLoad);
    Resolve(library, "ListLoadNext", e.listLoadNext);
    Resolve(library, "ListCloseWindow", e.listCloseWindow);
    Resolve(library, "ListGetDetectString", e.listGetDetectString);
    Resolve(library, "ListSearchText", e.listSearchText);
    Resolve(library, "ListSearchDialog", e.listSearchDialog);
    Resolve(library, "ListSendCommand", e.listSendCommand);
    Resolve(library, "ListPrint", e.listPrint);
    Resolve(library, "ListNotificationReceived", e.listNotificationReceived);
    Resolve(library, "ListSetDefaultParams", e.listSetDefaultParams);
    Resolve(library, "ListGetPreviewBitmap", e.listGetPreviewBitmap);
    Resolve(library, "ListLoadW", e.listLoadW);
    Resolve(library, "ListLoadNextW", e.listLoadNextW);
    Resolve(library, "ListSearchTextW", e.listSearchTextW);
    Resolve(library, "ListPrintW", e.listPrintW);
    Resolve(library, "ListGetPreviewBitmapW", e.listGetPreviewBitmapW);
    try
    {
        CallListSetDefaultParams();
    }
    catch (const EPluginFault&)
    {
        UnloadModule();
        throw;
    }
    return true;
}

void TWlxModule::UnloadModule()
{
    std::lock_guard guard(m_lock);
    if (!m_library)
        return;
    foundation::UnloadModule(static_cast<foundation::ModuleHandle>(m_library));
    m_library = nullptr;
    // Cleared with the handle, so later calls take the branch for a missing export instead of
    // jumping into unloaded code.
    m_exports = Exports();
}

bool TWlxModule::IsLoaded() const
{
    std::lock_guard guard(m_lock);
    return m_library != nullptr;
}

// Takes no module lock of its own; LoadModule calls it with the lock held. The record lives only
// for the length of the call.
void TWlxModule::CallListSetDefaultParams()
{
    if (!m_exports.listSetDefaultParams)
        return;
    auto params = std::make_unique<TListDefaultParamStruct>();
    // Zeroing also terminates the name copied below.
    std::memset(params.get(), 0, sizeof *params);
    params->size = sizeof *params;
    params->pluginInterfaceVersionLow = kWlxVersionLow;
    params->pluginInterfaceVersionHi = kWlxVersionHigh;
    const std::string iniName = foundation::FileNameToAnsi(config::ConfigDir + "wlx.ini");
    // At most 31999 of the 32000 bytes are copied, which leaves the last one zero; a longer path
    // is cut.
    std::memcpy(params->defaultIniName, iniName.data(), std::min(iniName.size(), sizeof params->defaultIniName - 1));
    CallLibrary(m_libraryPath, "ListSetDefaultParams", [&] { m_exports.listSetDefaultParams(params.get()); });
}

TWlxWindow TWlxModule::CallListLoad(TWlxWindow parentWin, const std::string& fileName, int32_t showFlags)
{
    std::lock_guard guard(m_lock);
    // Remembered even if the load fails; CallListCloseWindow falls back on it when the plug-in's
    // window is already gone.
    m_parentWindow = parentWin;
    TWlxWindow window = nullptr;
    try
    {
        if (m_exports.listLoadW)
        {
            // The converted name is a local outside the lambda, so its pointer stays valid
            // throughout the call.
            const std::u16string name = Utf16(fileName);
            window = CallLibrary(m_libraryPath, "ListLoadW",
                                 [&] { return m_exports.listLoadW(parentWin, name.c_str(), showFlags); });
        }
        else if (m_exports.listLoad)
        {
            const std::string name = foundation::Utf8ToAnsi(fileName);
            window = CallLibrary(m_libraryPath, "ListLoad",
                                 [&] { return m_exports.listLoad(parentWin, name.c_str(), showFlags); });
        }
        else
            return nullptr;
    }
    catch (const EPluginFault& fault)
    {
        // The viewer shows the text where it tells the file's state; the log keeps it.
        const std::string text = rtl::Format(rsMsgListerFaulted.Text(), {Name, fileName, fault.what()});
        foundation::LogDebug(text);
        LogWrite(nullptr, foundation::rsMsgLogError.Str() + text, TLogMessageType::Error, false, true);
        throw EPluginFault(text);
    }
    // A plug-in that answers with something other than a window of its own gets none of ours.
    if (window && ::IsWindow(static_cast<HWND>(window)))
    {
        m_pluginWindow = window;
        Subclass(static_cast<HWND>(parentWin), &ParentWindowProc, true);
        Subclass(static_cast<HWND>(window), &PluginWindowProc, false);
    }
    else
        window = nullptr;
    return window;
}

// Reuses the window from CallListLoad for another file, so nothing is subclassed again. Unlike
// there, a fault passes on without the added text.
int32_t TWlxModule::CallListLoadNext(TWlxWindow parentWin, const std::string& fileName, int32_t showFlags)
{
    std::lock_guard guard(m_lock);
    m_parentWindow = parentWin;
    if (m_exports.listLoadNextW)
    {
        const std::u16string name = Utf16(fileName);
        return CallLibrary(m_libraryPath, "ListLoadNextW",
                           [&] { return m_exports.listLoadNextW(parentWin, m_pluginWindow, name.c_str(), showFlags); });
    }
    if (m_exports.listLoadNext)
    {
        const std::string name = foundation::Utf8ToAnsi(fileName);
        return CallLibrary(m_libraryPath, "ListLoadNext",
                           [&] { return m_exports.listLoadNext(parentWin, m_pluginWindow, name.c_str(), showFlags); });
    }
    return 1;
}

// Undoes CallListLoad: both procedures go back before the plug-in closes its window, so the
// messages of the closing reach the plug-in's own procedure directly.
void TWlxModule::CallListCloseWindow()
{
    std::lock_guard guard(m_lock);
    const HWND window = static_cast<HWND>(m_pluginWindow);
    // Cleared before anything can throw or call back, so no later call uses a window that is being
    // closed.
    m_pluginWindow = nullptr;
    // A plug-in may have moved the process's current folder (the program keeps its own apart).
    struct Finally
    {
        // Runs on every way out, including the early return without a window and a fault in
        // ListCloseWindow, and still under the module's lock, because it is destroyed before the
        // guard.
        ~Finally() { ::SetCurrentDirectoryW(rtl::Utf8ToWide(config::ExePath).c_str()); }
    } finally;
    if (!window)
        return;
    // The parent must be asked for now, as the window may not exist after closing. The plug-in's
    // window may have been moved to another parent, so the present one comes first.
    const HWND parent = ::IsWindow(window) ? ::GetParent(window) : nullptr;
    Restore(window, false);
    Restore(parent ? parent : static_cast<HWND>(m_parentWindow), true);
    if (m_exports.listCloseWindow)
        CallLibrary(m_libraryPath, "ListCloseWindow", [&] { m_exports.listCloseWindow(window); });
    else if (::IsWindow(window))
        ::DestroyWindow(window);
}

std::string TWlxModule::CallListGetDetectString()
{
    std::lock_guard guard(m_lock);
    if (!m_exports.listGetDetectString)
        return {};
    // Starts zeroed, so a plug-in that writes nothing yields an empty string.
    std::array<char, kWlxDetectStringSize> buffer{};
    CallLibrary(m_libraryPath, "ListGetDetectString",
                [&] { m_exports.listGetDetectString(buffer.data(), kWlxDetectStringSize); });
    // The bounded length stops at 2048 even if the plug-in left no terminating zero.
    std::string_view text(buffer.data(), strnlen(buffer.data(), buffer.size()));
    // The cast matters where char is signed: the ANSI byte 0xE4 would read as -28, fall below 33
    // and be trimmed as if it were a blank.
    while (!text.empty() && static_cast<unsigned char>(text.front()) < 33)
        text.remove_prefix(1);
    while (!text.empty() && static_cast<unsigned char>(text.back()) < 33)
        text.remove_suffix(1);
    return std::string(text);
}

int32_t TWlxModule::CallListSearchText(const std::string& text, int32_t parameter)
{
    std::lock_guard guard(m_lock);
    if (m_exports.listSearchTextW)
    {
        const std::u16string wide = Utf16(text);
        return CallLibrary(m_libraryPath, "ListSearchTextW",
                           [&] { return m_exports.listSearchTextW(m_pluginWindow, wide.c_str(), parameter); });
    }
    if (m_exports.listSearchText)
    {
        const std::string ansi = foundation::Utf8ToAnsi(text);
        return CallLibrary(m_libraryPath, "ListSearchText",
                           [&] { return m_exports.listSearchText(m_pluginWindow, ansi.c_str(), parameter); });
    }
    // Without either export the answer is 1, the same as in the other int32_t calls here.
    return 1;
}

int32_t TWlxModule::CallListSearchDialog(int32_t findNext)
{
    std::lock_guard guard(m_lock);
    if (!m_exports.listSearchDialog)
        return 1;
    return CallLibrary(m_libraryPath, "ListSearchDialog",
                       [&] { return m_exports.listSearchDialog(m_pluginWindow, findNext); });
}

int32_t TWlxModule::CallListSendCommand(int32_t command, int32_t parameter)
{
    std::lock_guard guard(m_lock);
    if (!m_exports.listSendCommand)
        return 1;
    return CallLibrary(m_libraryPath, "ListSendCommand",
                       [&] { return m_exports.listSendCommand(m_pluginWindow, command, parameter); });
}

int32_t TWlxModule::CallListPrint(const std::string& fileName, const std::string& defPrinter, int32_t flags,
                                  const TWlxRect& margins)
{
    std::lock_guard guard(m_lock);
    // The export takes a pointer it may write through, so it gets a copy and the caller's margins
    // stay unchanged.
    TWlxRect rect = margins;
    if (m_exports.listPrintW)
    {
        const std::u16string name = Utf16(fileName);
        const std::u16string printer = Utf16(defPrinter);
        return CallLibrary(
            m_libraryPath, "ListPrintW",
            [&] { return m_exports.listPrintW(m_pluginWindow, name.c_str(), printer.c_str(), flags, &rect); });
    }
    if (m_exports.listPrint)
    {
        const std::string name = foundation::Utf8ToAnsi(fileName);
        const std::string printer = foundation::Utf8ToAnsi(defPrinter);
        return CallLibrary(
            m_libraryPath, "ListPrint",
            [&] { return m_exports.listPrint(m_pluginWindow, name.c_str(), printer.c_str(), flags, &rect); });
    }
    return 1;
}

void* TWlxModule::CallListGetPreviewBitmap(const std::string& fileName, int32_t width, int32_t height,
                                           const std::string& content)
{
    std::lock_guard guard(m_lock);
    // The content is raw bytes with an explicit length and is passed unconverted to both variants;
    // only the file name differs in encoding.
    const auto length = static_cast<int32_t>(content.size());
    if (m_exports.listGetPreviewBitmapW)
    {
        const std::u16string name = Utf16(fileName);
        return CallLibrary(
            m_libraryPath, "ListGetPreviewBitmapW",
            [&] { return m_exports.listGetPreviewBitmapW(name.c_str(), width, height, content.data(), length); });
    }
    if (m_exports.listGetPreviewBitmap)
    {
        const std::string name = foundation::Utf8ToAnsi(fileName);
        return CallLibrary(
            m_libraryPath, "ListGetPreviewBitmap",
            [&] { return m_exports.listGetPreviewBitmap(name.c_str(), width, height, content.data(), length); });
    }
    return nullptr;
}

void TWlxModule::SetFocus()
{
    // Takes no lock. m_pluginWindow is set only by a successful CallListLoad and cleared by
    // CallListCloseWindow, so without a window this does nothing.
    if (m_pluginWindow)
        ::SetFocus(static_cast<HWND>(m_pluginWindow));
}

void TWlxModule::ResizeWindow(const TWlxRect& rect)
{
    // MoveWindow wants a size, not the far edges: left 10, top 20, right 210, bottom 120 gives 200
    // by 100 at (10, 20).
    if (m_pluginWindow)
        ::MoveWindow(static_cast<HWND>(m_pluginWindow), rect.left, rect.top, rect.right - rect.left,
                     rect.bottom - rect.top, TRUE);
}

void InstallListerPlugins(config::ConfigChainHooks& hooks)
{
    // Fifth of the kinds: search, packer, content, file-system, lister.
    config::SectionOwner& owner = hooks.owners.plugins[4];
    // The lambdas capture nothing and fetch the list when they run, so they can be called long
    // after this function has returned.
    owner.load = [](const foundation::TXmlConfig& config, const xml::Element* plugins)
    { ConfiguredListerPlugins().Load(config, plugins); };
    owner.save = [](foundation::TXmlConfig& config, xml::Element* plugins)
    { ConfiguredListerPlugins().Save(config, plugins); };
    // The installer receives the same list that is loaded and saved, so a plug-in added from an
    // archive is part of the next save. The pointer stays valid because the list is a function's
    // static.
    PluginInstallServices().wlx = &ConfiguredListerPlugins();
    s_installed = true;
}

bool ListerPluginsInstalled()
{
    return s_installed;
}

} // namespace filesources
