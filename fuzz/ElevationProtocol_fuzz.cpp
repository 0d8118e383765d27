// Bytes from a peer of the elevated worker, both ways. The first byte picks the side: the worker
// reading a stream of request frames, or the master reading a search batch. Whatever decodes must
// encode back to the bytes it came from, and no length may reach outside the input.
#include "filesources/filesystem/ElevationProtocol.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <span>
#include <string>

namespace
{

using namespace filesources;

void Frames(std::span<const uint8_t> stream)
{
    while (stream.size() >= kFrameHeaderSize)
    {
        const TFrameHeader header = DecodeFrameHeader(stream.first<kFrameHeaderSize>());
        stream = stream.subspan(kFrameHeaderSize);
        const TFrameAction action = ClassifyFrame(header.length);
        if (action == TFrameAction::HeaderOnly)
            continue;
        if (action == TFrameAction::Disconnect || static_cast<size_t>(header.length) > stream.size())
            return;
        const auto payload = stream.first(static_cast<size_t>(header.length));
        stream = stream.subspan(payload.size());
        if (action != TFrameAction::Process)
            continue;
        try
        {
            TWorkerRequest request;
            if (!DecodeWorkerRequest(header.code, payload, request))
                continue;
            const std::string frame = EncodeWorkerRequest(request);
            // The fields are read from the front of the payload and nothing else is.
            const size_t used = frame.size() - kFrameHeaderSize;
            if (used > payload.size() || std::memcmp(frame.data() + kFrameHeaderSize, payload.data(), used) != 0)
                std::abort();
        }
        catch (const EWorkerProtocolError&)
        {
            // The connection would be dropped here.
            return;
        }
        try
        {
            DecodeRegistration(payload);
        }
        catch (const EWorkerProtocolError&)
        {
            if (payload.size() >= 8)
                std::abort();
        }
    }
}

void Batch(std::span<const uint8_t> bytes)
{
    try
    {
        const TSearchBatch batch = DecodeSearchBatch(bytes);
        if (batch.entries.empty() || batch.entries.size() > kMaxBatchEntries)
            std::abort();
        TValueWriter writer;
        writer.Int64(batch.handle);
        for (const TSearchEntry& entry : batch.entries)
            EncodeSearchEntry(writer, entry);
        if (writer.Data().size() != bytes.size() || std::memcmp(writer.Data().data(), bytes.data(), bytes.size()) != 0)
            std::abort();
    }
    catch (const EWorkerProtocolError&)
    {
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size == 0)
        return 0;
    const std::span<const uint8_t> rest(data + 1, size - 1);
    if (data[0] & 1)
        Batch(rest);
    else
        Frames(rest);
    return 0;
}
