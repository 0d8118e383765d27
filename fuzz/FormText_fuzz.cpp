// Any bytes as a plug-in's form description, text or stream. Whatever reads must write back to text
// and to a stream that read to the same tree, and a dialog built from it must be built whole or not at
// all; nothing may fail.
#include "filesources/plugins/DialogBox.h"
#include "filesources/plugins/FormText.h"

#include <cstdlib>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    using namespace filesources;
    const TFormReadResult read = ReadFormData(std::string_view(reinterpret_cast<const char*>(data), size));
    if (!read.form)
        return 0;
    const TFormReadResult text = ReadFormText(WriteFormText(*read.form));
    if (!text.form || !(*text.form == *read.form))
        std::abort();
    const TFormReadResult stream = ReadFormStream(WriteFormStream(*read.form));
    if (!stream.form || !(*stream.form == *read.form))
        std::abort();
    std::string error;
    const auto dialog = TDialogBox::Create(*read.form, nullptr, 0, nullptr, error);
    if (dialog ? !error.empty() : error.empty())
        std::abort();
    if (dialog)
    {
        char buffer[8];
        for (const auto& control : dialog->Controls())
            for (int32_t message : {6, 16, 19, 27})
                if (dialog->Message(control->Name(), message, 0, 0) == -1 && message != 19 && message != 27)
                    std::abort();
        dialog->GetProperty("", "Caption", buffer, 1, sizeof buffer);
    }
    return 0;
}
