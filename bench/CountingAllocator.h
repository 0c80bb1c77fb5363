#pragma once

#include <cstdint>

// Heap allocations made through operator new on the calling thread so far. A benchmark program
// that links CountingAllocator.cpp counts every allocation of its threads this way.
std::uint64_t ThreadAllocations();

// Heap allocations made through operator new on all threads of the process so far.
std::uint64_t ProcessAllocations();

// Where allocations come from: with the environment variable STORE_ALLOC_TRACE set (to
// anything), every allocation made while tracing is on prints the allocating thread, the size
// and a backtrace to standard error (symbols need the program linked with exported symbols;
// pipe through c++filt). Off, and without the variable, tracing costs one relaxed load.
void TraceAllocations(bool on);
