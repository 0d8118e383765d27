// The cairo entry points the vector reader looks up; built once without cairo_scale, as a set that
// lacks an entry point.
#include "FakeRsvg.h"

#include <stdlib.h>

__declspec(dllexport) void* cairo_image_surface_create(int format, int width, int height)
{
    struct FakeSurface* surface = malloc(sizeof *surface);
    (void)format;
    surface->width = width;
    surface->height = height;
    // Zeroed pixels make a new surface fully transparent. Rows are packed at 4 bytes per pixel,
    // and the cast makes the multiplication run in size_t.
    surface->data = calloc((size_t)width * height, 4);
    return surface;
}

__declspec(dllexport) void cairo_surface_destroy(void* surface)
{
    // The pixels go first, because their pointer is stored in the surface.
    free(((struct FakeSurface*)surface)->data);
    free(surface);
}

__declspec(dllexport) unsigned char* cairo_image_surface_get_data(void* surface)
{
    return ((struct FakeSurface*)surface)->data;
}

__declspec(dllexport) void* cairo_create(void* surface)
{
    struct FakeContext* context = malloc(sizeof *context);
    // The context only borrows the surface, which must outlive drawing; cairo_destroy leaves it
    // alone.
    context->surface = surface;
    // cairo_scale multiplies these factors, so they have to start at 1.
    context->sx = context->sy = 1;
    return context;
}

__declspec(dllexport) void cairo_destroy(void* context)
{
    free(context);
}

#ifndef FAKE_WITHOUT_SCALE
__declspec(dllexport) void cairo_scale(void* context, double sx, double sy)
{
    ((struct FakeContext*)context)->sx *= sx;
    ((struct FakeContext*)context)->sy *= sy;
}
#endif
