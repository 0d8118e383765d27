// The librsvg entry points the vector reader looks up: a handle of the size the text names, drawn as
// opaque green over the picture's area, scaled as the context says.
#include "FakeRsvg.h"

#include <stdio.h>
#include <stdlib.h>
#include <string.h>

// The text must end in a zero byte, because strstr ignores length; both callers add one. Null
// means the text does not begin with "<svg".
static void* HandleOf(const char* text, size_t length)
{
    struct FakeHandle* handle;
    if (length < 4 || memcmp(text, "<svg", 4) != 0)
        return NULL;
    handle = malloc(sizeof *handle);
    const int wide = length >= 4 && strstr(text, "wide") != NULL;
    handle->width = wide ? 2000 : 100;
    handle->height = wide ? 1000 : 50;
    return handle;
}

__declspec(dllexport) void* rsvg_handle_new_from_data(const unsigned char* data, size_t length, void** error)
{
    // The caller's bytes need not be terminated, hence a copy with one byte more. It can be freed
    // at once, since the handle keeps only the two sizes.
    char* text = malloc(length + 1);
    void* handle;
    (void)error;
    memcpy(text, data, length);
    text[length] = 0;
    handle = HandleOf(text, length);
    free(text);
    return handle;
}

__declspec(dllexport) void* rsvg_handle_new_from_file(const char* fileName, void** error)
{
    char text[4096];
    size_t length;
    FILE* file = fopen(fileName, "rb");
    (void)error;
    if (!file)
        return NULL;
    // Reads at most 4095 bytes to leave room for the terminator; anything later in the file is not
    // seen.
    length = fread(text, 1, sizeof text - 1, file);
    fclose(file);
    text[length] = 0;
    return HandleOf(text, length);
}

struct Dimensions
{
    int width;
    int height;
    double em;
    double ex;
};

__declspec(dllexport) void rsvg_handle_get_dimensions(void* handle, struct Dimensions* dimensions)
{
    dimensions->width = ((struct FakeHandle*)handle)->width;
    dimensions->height = ((struct FakeHandle*)handle)->height;
    dimensions->em = dimensions->ex = 0;
}

__declspec(dllexport) int rsvg_handle_render_cairo(void* handle, void* context)
{
    const struct FakeHandle* picture = handle;
    const struct FakeContext* cr = context;
    // Adding 0.5 rounds to the nearest pixel: 100 * 0.32 gives 32, even if the product lands
    // slightly below it.
    const int right = (int)(picture->width * cr->sx + 0.5);
    const int bottom = (int)(picture->height * cr->sy + 0.5);
    // Drawing is clipped to the surface, so a larger picture cannot write past its data. Pixels
    // beyond the picture keep their transparent zeros.
    for (int y = 0; y < cr->surface->height && y < bottom; ++y)
        for (int x = 0; x < cr->surface->width && x < right; ++x)
        {
            unsigned char* pixel = cr->surface->data + ((size_t)y * cr->surface->width + x) * 4;
            // Bytes run blue, green, red, alpha, which a little-endian 32-bit read sees as
            // 0xFF00FF00.
            pixel[0] = 0;
            pixel[1] = 255;
            pixel[2] = 0;
            pixel[3] = 255;
        }
    return 1;
}
