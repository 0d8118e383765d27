// Watches the largest single allocation of the test program while a scope is open, to show that a
// hostile archive or picture takes no more memory than its reader's cap.
#pragma once

#include <cstddef>

namespace viewer_test
{

class LargestAllocation
{
public:
    LargestAllocation();
    ~LargestAllocation();
    LargestAllocation(const LargestAllocation&) = delete;
    LargestAllocation& operator=(const LargestAllocation&) = delete;

    size_t Bytes() const noexcept;
};

} // namespace viewer_test
