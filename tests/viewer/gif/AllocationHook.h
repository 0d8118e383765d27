// Records the largest single allocation through operator new while a scope is open, so that a test
// can show that a hostile header never makes the decoder ask for its size.
#pragma once

#include <cstddef>

namespace viewer::testing_support
{

class LargestAllocation
{
public:
    LargestAllocation();
    ~LargestAllocation();
    LargestAllocation(const LargestAllocation&) = delete;
    LargestAllocation& operator=(const LargestAllocation&) = delete;
    std::size_t Bytes() const;
};

} // namespace viewer::testing_support
