// Our stand-ins for librsvg, cairo and GObject, shared by the three fake libraries: a surface they all
// reach by these layouts, and a "picture" whose size its text names.
#pragma once

#ifdef __cplusplus
extern "C"
{
#endif

    struct FakeSurface
    {
        int width;
        int height;
        unsigned char* data;
    };

    struct FakeContext
    {
        struct FakeSurface* surface;
        double sx;
        double sy;
    };

    // 2000 x 1000 when the text holds "wide", else 100 x 50.
    struct FakeHandle
    {
        int width;
        int height;
    };

#ifdef __cplusplus
}
#endif
