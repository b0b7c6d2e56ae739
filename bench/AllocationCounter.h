#pragma once

#include <cstdint>

// Counts heap allocations in the benchmark binary, which replaces the global operator new so
// that every allocation through it is seen. Libraries with allocators of their own can report
// theirs through countAllocation() from their allocation hook.
namespace kv::bench {

std::uint64_t allocationCount();
void countAllocation();

}  // namespace kv::bench
