// The binary interface between the program and the plug-in libraries it hands the extension start-up
// record to: the record itself, byte for byte, and the functions whose addresses it carries. Our own
// test plug-ins build against this header too, so it includes nothing of the program. Every function
// uses the platform's standard 64-bit calling convention; texts are NUL-terminated UTF-8 (or ANSI)
// bytes exactly as the plug-in passes them.
#pragma once

#include <cstddef>
#include <cstdint>

namespace filesources
{

constexpr uint32_t kExtensionStartupRecordSize = 65588;
constexpr uint64_t kExtensionInterfaceVersion = 5;
// Text fields hold at most this many bytes before their NUL.
constexpr size_t kExtensionFolderSize = 16384;
constexpr size_t kExtensionLanguageCodeSize = 16;

// The handle a dialog procedure is given and passes back; opaque to the plug-in.
using TDialogHandle = uintptr_t;

// The plug-in's callback for the events of its dialog: handle, control name, message, wParam, lParam.
using TDialogProc = intptr_t (*)(TDialogHandle dialog, const char* controlName, int32_t message, intptr_t wParam,
                                 intptr_t lParam);

// -1 when confirmed (the text copied into the buffer of `valueSize` bytes, NUL included), else 0. The
// masked flag is read from its low byte only, so a one-byte and a four-byte boolean both work.
using TPluginInputBoxFunc = intptr_t (*)(const char* caption, const char* prompt, uint8_t masked, char* value,
                                         int32_t valueSize);
// The pressed button's code (IDOK, IDCANCEL, ...); 0 when no box could be shown.
using TPluginMessageBoxFunc = intptr_t (*)(const char* text, const char* caption, uint32_t flags);
// The index of the chosen button, -1 when none was; `buttons` ends with an empty or null entry.
using TPluginChoiceBoxFunc = intptr_t (*)(const char* text, const char* caption, const char* const* buttons,
                                          int32_t buttonDefault, int32_t buttonEscape);

// -1 when the dialog was closed with modal result OK, else 0.
using TDialogBoxFromFormTextFunc = intptr_t (*)(const char* formText, uint32_t size, TDialogProc proc);
using TDialogBoxFromResourceFunc = intptr_t (*)(const void* formStream, uint32_t size, TDialogProc proc);
using TDialogBoxFromFormFileFunc = intptr_t (*)(const char* fileName, TDialogProc proc);
using TDialogBoxFromFormTextExFunc = intptr_t (*)(const void* data, uint32_t size, TDialogProc proc, uint32_t flags,
                                                  uintptr_t userData, uintptr_t reserved);
using TDialogBoxSendMessageFunc = intptr_t (*)(TDialogHandle dialog, const char* controlName, int32_t message,
                                               intptr_t wParam, intptr_t lParam);
// 1 when set or read, else 0. Value types: 1 text, 2 double, 3 32-bit integer, 4 64-bit integer,
// 5 32-bit boolean.
using TDialogBoxSetPropertyFunc = intptr_t (*)(TDialogHandle dialog, const char* controlName, const char* propertyName,
                                               const void* value, int32_t valueType);
using TDialogBoxGetPropertyFunc = intptr_t (*)(TDialogHandle dialog, const char* controlName, const char* propertyName,
                                               void* buffer, int32_t valueType, int32_t bufferSize);
// The new control, or 0.
using TDialogBoxCreateControlFunc = uintptr_t (*)(TDialogHandle dialog, const char* parentName, const char* controlName,
                                                  const char* className, uintptr_t reserved);

// Translates a text of the plug-in through its own catalogue (`translation`, the record's opaque
// value): the bytes written to `output` (of `outLen` bytes) before their NUL.
using TExtensionTranslateStringFunc = int32_t (*)(const void* translation, const char* identifier,
                                                  const char* untranslated, char* output, int32_t outLen);

// The optional exports a library may have. "ExtensionFinalize" is passed a null pointer.
struct TExtensionStartupRecord;
using TExtensionInitializeFunc = void (*)(const TExtensionStartupRecord* record);
using TExtensionFinalizeFunc = void (*)(void* reserved);

#pragma pack(push, 1)

// Every field follows the one before without padding, so the 8-byte fields from offset 32772 on are
// not 8-aligned: copy them out (memcpy) rather than taking their addresses.
struct TExtensionStartupRecord
{
    uint32_t RecordSize;
    char PluginFolder[kExtensionFolderSize];
    char ConfigFolder[kExtensionFolderSize];
    TPluginInputBoxFunc PluginInputBox;
    TPluginMessageBoxFunc PluginMessageBox;
    TDialogBoxFromFormTextFunc DialogBoxFromFormText;
    TDialogBoxFromResourceFunc DialogBoxFromResource;
    TDialogBoxFromFormFileFunc DialogBoxFromFormFile;
    TDialogBoxSendMessageFunc DialogBoxSendMessage;
    const void* Translation;
    TExtensionTranslateStringFunc TranslateString;
    uint64_t InterfaceVersion;
    TPluginChoiceBoxFunc PluginChoiceBox;
    TDialogBoxFromFormTextExFunc DialogBoxFromFormTextEx;
    TDialogBoxSetPropertyFunc DialogBoxSetProperty;
    TDialogBoxGetPropertyFunc DialogBoxGetProperty;
    TDialogBoxCreateControlFunc DialogBoxCreateControl;
    char LanguageCode[kExtensionLanguageCodeSize];
    uint8_t Reserved[32688];
};

#pragma pack(pop)

static_assert(sizeof(void*) == 8, "the record holds 64-bit addresses");
static_assert(sizeof(TExtensionStartupRecord) == kExtensionStartupRecordSize);
static_assert(offsetof(TExtensionStartupRecord, RecordSize) == 0);
static_assert(offsetof(TExtensionStartupRecord, PluginFolder) == 4);
static_assert(offsetof(TExtensionStartupRecord, ConfigFolder) == 16388);
static_assert(offsetof(TExtensionStartupRecord, PluginInputBox) == 32772);
static_assert(offsetof(TExtensionStartupRecord, PluginMessageBox) == 32780);
static_assert(offsetof(TExtensionStartupRecord, DialogBoxFromFormText) == 32788);
static_assert(offsetof(TExtensionStartupRecord, DialogBoxFromResource) == 32796);
static_assert(offsetof(TExtensionStartupRecord, DialogBoxFromFormFile) == 32804);
static_assert(offsetof(TExtensionStartupRecord, DialogBoxSendMessage) == 32812);
static_assert(offsetof(TExtensionStartupRecord, Translation) == 32820);
static_assert(offsetof(TExtensionStartupRecord, TranslateString) == 32828);
static_assert(offsetof(TExtensionStartupRecord, InterfaceVersion) == 32836);
static_assert(offsetof(TExtensionStartupRecord, PluginChoiceBox) == 32844);
static_assert(offsetof(TExtensionStartupRecord, DialogBoxFromFormTextEx) == 32852);
static_assert(offsetof(TExtensionStartupRecord, DialogBoxSetProperty) == 32860);
static_assert(offsetof(TExtensionStartupRecord, DialogBoxGetProperty) == 32868);
static_assert(offsetof(TExtensionStartupRecord, DialogBoxCreateControl) == 32876);
static_assert(offsetof(TExtensionStartupRecord, LanguageCode) == 32884);
static_assert(offsetof(TExtensionStartupRecord, Reserved) == 32900);

} // namespace filesources
