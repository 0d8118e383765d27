// The UTF-8 stepping routines and the UTF-16/UCS-4 decoders over arbitrary bytes: stepping stays
// inside the buffer and always moves, forward and backward stepping agree on valid characters, the
// decoders write valid UTF-8 within their size bounds, and valid text survives a UTF-16 round trip.
#include "foundation/UnicodeUtils.h"
#include "platform/rtl/Utf8.h"

#include <cstdlib>

namespace
{

// Aborts in every build, whereas assert disappears when NDEBUG is defined.
void Check(bool condition)
{
    if (!condition)
        std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    const char* begin = bytes.data();

    for (size_t i = 0; i < size;)
    {
        size_t invalid = 0;
        const size_t length = foundation::Utf8SequenceLength(begin + i, size - i, invalid);
        // A length of at least 1 guarantees progress, and both sums keep the step inside the
        // buffer.
        Check(length >= 1 && length <= 7 && i + length <= size && invalid <= length + 6 && i + invalid <= size);
        Check(invalid == 0 || length == 1);
        // A run of invalid bytes is skipped whole: at offset 4, length 1 with invalid 3 moves to
        // 7.
        i += invalid != 0 ? invalid : length;
    }
    for (size_t end = size; end > 0;)
    {
        // Here end is one past the character to find, and also the number of bytes that may be
        // read before it.
        size_t invalid = 0;
        const size_t length = foundation::PrevUtf8SequenceLength(begin + end, end, invalid);
        Check(length >= 1 && length <= end && invalid <= end);
        if (invalid == 0)
        {
            size_t forwardInvalid = 0;
            // The forward routine gets just the bytes the backward step covered, so it must take
            // them all as one valid character.
            Check(foundation::Utf8SequenceLength(begin + end - length, length, forwardInvalid) == length);
            Check(forwardInvalid == 0);
        }
        // Unlike the forward loop, this steps by length even over invalid bytes. Since length is
        // between 1 and end, the unsigned subtraction cannot wrap.
        end -= length;
    }
    const char* next = foundation::NextValidUtf8Char(begin, size);
    Check(next == nullptr || (next >= begin && next < begin + size));
    const char* previous = foundation::PrevValidUtf8Char(begin + size, size);
    // The backward result may equal the buffer's end but not its beginning, the reverse of the
    // forward one. For empty input both checks accept only null.
    Check(previous == nullptr || (previous > begin && previous <= begin + size));

    const std::string fromLE = foundation::DecodeUtf16LEBytes(bytes);
    const std::string fromBE = foundation::DecodeUtf16BEBytes(bytes);
    // A two-byte unit needs at most three bytes of UTF-8 and a four-byte surrogate pair needs
    // four, so doubling is enough.
    Check(fromLE.size() <= 2 * size && fromBE.size() <= 2 * size);
    Check(rtl::IsValidUtf8(fromLE) && rtl::IsValidUtf8(fromBE));
    // The round trip starts from the decoded text, because arbitrary bytes may hold unpaired
    // surrogates that valid UTF-8 cannot carry.
    Check(foundation::DecodeUtf16LEBytes(foundation::EncodeUtf16LEBytes(fromLE)) == fromLE);
    Check(foundation::DecodeUtf16BEBytes(foundation::EncodeUtf16BEBytes(fromBE)) == fromBE);

    const std::string fromUcs4 = foundation::DecodeUcs4LEBytes(bytes);
    // Four input bytes make one character of at most four UTF-8 bytes, so the text cannot grow.
    Check(fromUcs4.size() <= size && rtl::IsValidUtf8(fromUcs4));
    Check(rtl::IsValidUtf8(foundation::DecodeUcs4BEBytes(bytes)));

    std::string marked(bytes);
    foundation::MarkInvalidUtf8Bytes(marked);
    // Marking must keep the length, replacing bytes one for one.
    Check(marked.size() == size && rtl::IsValidUtf8(marked));
    Check(foundation::Utf8ToUcs4Array(bytes).size() <= size);
    return 0;
}
