#pragma once

namespace kv::process {

// What the whole process has used so far, every thread included (a software renderer draws on
// worker threads of its own): user plus system CPU seconds.
double cpuSeconds();
// The most resident memory the process has held, and what it holds now, in MiB.
double peakResidentMib();
double residentMib();
// Milliseconds since the kernel started this process (exec), to about 10 ms: the kernel keeps
// start times in clock ticks.
double millisecondsSinceExec();
// Hands the heap's free pages back to the system. The C library keeps what a freed working set
// leaves (in holes it cannot shrink), so without this the resident size follows the largest
// working set the process ever had and creeps up with every new high mark.
void returnFreeMemory();

}  // namespace kv::process
