// A stand-in for libjpeg-turbo with the five entry points the JPEG reader looks up. Input beginning with
// "FAKEJPEG" is a 2 x 1 picture, red then blue, written only in the pixel format and with the flags the
// reader must ask for; other input fails with the library's error text.
#include <stdlib.h>
#include <string.h>

#define EXPORT __declspec(dllexport)

static char error_text[64] = "";

EXPORT void* tjInitDecompress(void)
{
    return malloc(1);
}

EXPORT int tjDestroy(void* handle)
{
    free(handle);
    return 0;
}

EXPORT char* tjGetErrorStr2(void* handle)
{
    (void)handle;
    return error_text;
}

EXPORT int tjDecompressHeader3(void* handle, const unsigned char* data, unsigned long size, int* width, int* height,
                               int* subsampling, int* colourSpace)
{
    (void)handle;
    if (size < 8 || memcmp(data, "FAKEJPEG", 8) != 0)
    {
        strcpy(error_text, "Not a JPEG file");
        return -1;
    }
    *width = 2;
    *height = 1;
    *subsampling = 2;
    *colourSpace = 0;
    return 0;
}

// TJPF_BGRA (8), packed rows (pitch 0) and accurate DCT (4096).
EXPORT int tjDecompress2(void* handle, const unsigned char* data, unsigned long size, unsigned char* target, int width,
                         int pitch, int height, int pixelFormat, int flags)
{
    static const unsigned char pixels[8] = {0, 0, 255, 255, 255, 0, 0, 255};
    (void)handle;
    (void)data;
    (void)size;
    if (width != 2 || height != 1 || pitch != 0 || pixelFormat != 8 || flags != 4096)
    {
        strcpy(error_text, "Asked for other pixels");
        return -1;
    }
    memcpy(target, pixels, sizeof pixels);
    return 0;
}
