// The GObject entry points the vector reader looks up.
#include <stdlib.h>

__declspec(dllexport) void g_type_init(void) {}

__declspec(dllexport) void g_object_unref(void* object)
{
    free(object);
}
