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

}  // namespace kv::process
