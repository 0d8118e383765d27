// A stand-in for libheif with the thirteen entry points the HEIF reader looks up. Any input that
// begins with "FAKEHEIF" is a 3 x 2 picture whose rows are padded beyond their pixels; anything else is
// refused. Built three ways: complete, without heif_decode_image, and with decoding options of version 1.
#include <stdint.h>
#include <stdlib.h>
#include <string.h>

struct heif_error
{
    int code;
    int subcode;
    const char* message;
};

// The order and types of the fields are a binary contract with the reader. convert_hdr_to_8bit
// belongs to version 2 of the library's struct, so a caller must look at version before touching
// it.
struct heif_decoding_options
{
    uint8_t version;
    uint8_t ignore_transformations;
    void (*start_progress)(int, int, void*);
    void (*on_progress)(int, int, void*);
    void (*end_progress)(int, void*);
    void* progress_user_data;
    uint8_t convert_hdr_to_8bit;
};

struct FakeContext
{
    // Zero from calloc until a read accepts its input; asking for the primary image handle before
    // that is refused.
    int loaded;
};
struct FakeImage
{
    // Two rows of 16 bytes: 3 pixels of 4 bytes take 12, and the last 4 are padding.
    uint8_t plane[2 * 16];
};

static const struct heif_error ok = {0, 0, "Success"};
static const struct heif_error refused = {2, 0, "Not a fake HEIF picture"};

#define EXPORT __declspec(dllexport)

EXPORT void* heif_context_alloc(void)
{
    return calloc(1, sizeof(struct FakeContext));
}

EXPORT void heif_context_free(void* context)
{
    free(context);
}

EXPORT struct heif_error heif_context_read_from_memory_without_copy(void* context, const void* data, size_t size,
                                                                    const void* options)
{
    (void)options;
    // The size is tested first, so memcmp never reads beyond an input shorter than the eight-byte
    // mark.
    if (size < 8 || memcmp(data, "FAKEHEIF", 8) != 0)
        return refused;
    ((struct FakeContext*)context)->loaded = 1;
    return ok;
}

// The handle carries no data. It is an allocation of its own, which the caller gives back through
// heif_image_handle_release.
EXPORT struct heif_error heif_context_get_primary_image_handle(void* context, void** handle)
{
    if (!((struct FakeContext*)context)->loaded)
        return refused;
    *handle = malloc(1);
    return ok;
}

EXPORT void heif_image_handle_release(const void* handle)
{
    free((void*)handle);
}

EXPORT int heif_image_handle_has_alpha_channel(const void* handle)
{
    (void)handle;
    return 0;
}

EXPORT struct heif_decoding_options* heif_decoding_options_alloc(void)
{
    // Zeroed memory leaves convert_hdr_to_8bit off, so decoding succeeds only if the caller
    // switches it on.
    struct heif_decoding_options* options = calloc(1, sizeof *options);
#ifdef FAKE_OLD_VERSION
    options->version = 1;
#else
    options->version = 2;
#endif
    return options;
}

EXPORT void heif_decoding_options_free(struct heif_decoding_options* options)
{
    free(options);
}

#ifndef FAKE_WITHOUT_DECODE
// Rows of 16 bytes: red, green, blue; then white at half alpha, black, and a padding the reader skips.
EXPORT struct heif_error heif_decode_image(const void* handle, void** image, int colorspace, int chroma,
                                           const struct heif_decoding_options* options)
{
    static const uint8_t row0[12] = {255, 0, 0, 255, 0, 255, 0, 255, 0, 0, 255, 255};
    static const uint8_t row1[12] = {255, 255, 255, 128, 0, 0, 0, 255, 0, 0, 0, 0};
    struct FakeImage* result;
    (void)handle;
    // Checks the request rather than the picture. Null options are caught before the flag is read
    // through them.
    if (colorspace != 1 || chroma != 11 || options == NULL || !options->convert_hdr_to_8bit)
    {
        static const struct heif_error wrong = {5, 0, "The reader asked for other pixels"};
        return wrong;
    }
    result = malloc(sizeof *result);
    // Fills the padding with a recognisable value. A reader that took rows as packed would start
    // the second one at byte 12 and get 0xEE bytes instead of the white pixel at byte 16.
    memset(result->plane, 0xEE, sizeof result->plane);
    memcpy(result->plane, row0, 12);
    memcpy(result->plane + 16, row1, 12);
    *image = result;
    return ok;
}
#endif

EXPORT void heif_image_release(const void* image)
{
    free((void*)image);
}

EXPORT int heif_image_get_width(const void* image, int channel)
{
    (void)image;
    // Only channel 10 exists in this picture; its size is 3 x 2, and other channels report -1.
    return channel == 10 ? 3 : -1;
}

EXPORT int heif_image_get_height(const void* image, int channel)
{
    (void)image;
    return channel == 10 ? 2 : -1;
}

EXPORT const uint8_t* heif_image_get_plane_readonly(const void* image, int channel, int* stride)
{
    // The stride is 16, not 3 * 4 = 12, so the caller must step rows by it. The returned pointer
    // lies inside the image and ends with heif_image_release.
    if (channel != 10)
        return NULL;
    *stride = 16;
    return ((const struct FakeImage*)image)->plane;
}
