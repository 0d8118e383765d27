// The binary interface of lister plug-ins, byte for byte: the default-parameter record and the
// exports' function types. Our test plug-in includes this and nothing else of the program.
#pragma once

#include <cstddef>
#include <cstdint>

namespace filesources
{

#pragma pack(push, 1)
// Plug-ins are separate binaries that read these fields at fixed offsets, so order, widths and
// packing must stay as they are. CallListSetDefaultParams fills one record and passes its address
// to the library.
struct TListDefaultParamStruct
{
    // The caller sets this to sizeof the whole record, 32012, before the plug-in sees it.
    int32_t size;
    uint32_t pluginInterfaceVersionLow;
    uint32_t pluginInterfaceVersionHi;
    // The caller zeroes the record and copies at most 31999 bytes here, so a terminating zero
    // remains.
    char defaultIniName[32000]; // system ANSI code page
};
#pragma pack(pop)
// Three 4-byte numbers and the name: 4 + 4 + 4 + 32000 = 32012. A field added, resized or moved
// stops the build here instead of misleading plug-ins at run time.
static_assert(sizeof(TListDefaultParamStruct) == 32012);
static_assert(offsetof(TListDefaultParamStruct, pluginInterfaceVersionLow) == 4);
static_assert(offsetof(TListDefaultParamStruct, pluginInterfaceVersionHi) == 8);
static_assert(offsetof(TListDefaultParamStruct, defaultIniName) == 12);

// With the high part below this announces interface 2.0 to the plug-in.
constexpr uint32_t kWlxVersionLow = 0;
constexpr uint32_t kWlxVersionHigh = 2;
// Serves both as the size of the caller's buffer and as the maxLen given to ListGetDetectString,
// so the two always agree.
constexpr int32_t kWlxDetectStringSize = 2048;

// Windows, bitmaps and the print margins' rectangle travel as opaque pointers.
using TWlxWindow = void*;
// Holds edges, not a size: left 10 and right 210 mean a width of 200.
struct TWlxRect
{
    int32_t left, top, right, bottom;
};

using TListLoad = TWlxWindow (*)(TWlxWindow parentWin, const char* fileToLoad, int32_t showFlags);
using TListLoadW = TWlxWindow (*)(TWlxWindow parentWin, const char16_t* fileToLoad, int32_t showFlags);
using TListLoadNext = int32_t (*)(TWlxWindow parentWin, TWlxWindow pluginWin, const char* fileToLoad,
                                  int32_t showFlags);
using TListLoadNextW = int32_t (*)(TWlxWindow parentWin, TWlxWindow pluginWin, const char16_t* fileToLoad,
                                   int32_t showFlags);
using TListCloseWindow = void (*)(TWlxWindow listWin);
using TListGetDetectString = void (*)(char* detectString, int32_t maxLen);
using TListSearchText = int32_t (*)(TWlxWindow listWin, const char* searchString, int32_t searchParameter);
using TListSearchTextW = int32_t (*)(TWlxWindow listWin, const char16_t* searchString, int32_t searchParameter);
using TListSearchDialog = int32_t (*)(TWlxWindow listWin, int32_t findNext);
using TListSendCommand = int32_t (*)(TWlxWindow listWin, int32_t command, int32_t parameter);
using TListPrint = int32_t (*)(TWlxWindow listWin, const char* fileToPrint, const char* defPrinter, int32_t printFlags,
                               TWlxRect* margins);
using TListPrintW = int32_t (*)(TWlxWindow listWin, const char16_t* fileToPrint, const char16_t* defPrinter,
                                int32_t printFlags, TWlxRect* margins);
using TListNotificationReceived = int32_t (*)(TWlxWindow listWin, int32_t message, uintptr_t wParam, intptr_t lParam);
using TListSetDefaultParams = void (*)(TListDefaultParamStruct* params);
using TListGetPreviewBitmap = void* (*)(const char* fileToLoad, int32_t width, int32_t height, const char* contentBuf,
                                        int32_t contentBufLen);
using TListGetPreviewBitmapW = void* (*)(const char16_t* fileToLoad, int32_t width, int32_t height,
                                         const char* contentBuf, int32_t contentBufLen);

} // namespace filesources
