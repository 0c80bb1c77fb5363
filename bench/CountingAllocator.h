#pragma once

#include <cstdint>

// Heap allocations made through operator new on the calling thread so far. A benchmark program
// that links CountingAllocator.cpp counts every allocation of its threads this way.
std::uint64_t ThreadAllocations();

// Heap allocations made through operator new on all threads of the process so far.
std::uint64_t ProcessAllocations();
