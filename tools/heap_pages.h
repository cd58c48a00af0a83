#pragma once
// The process's main heap on transparent huge pages, for a program that fills its heap front to
// back in one run (the script harness): where the kernel gives huge pages only to memory that asks
// for them, every 4 KiB of fresh heap otherwise costs a fault of its own, and on a virtual machine
// those faults cost about as much as reading a large drawing.

namespace vistrel {

// Reserves room for the heap's growth at once and marks it for huge pages; blocks up to a few MiB
// then come from that room too. The room is 1 GiB, less under a limit on address space or data
// (RLIMIT_AS, RLIMIT_DATA): at most what leaves half of the limit's unused part, and at least
// 256 MiB, to the rest of the process. Only where glibc's allocator serves the heap and the kernel
// gives huge pages on request; FALSE anywhere else (a sanitizer's allocator, no huge pages, a
// kernel that gives them to all memory anyway, strict accounting of address space, too little
// left under the limits, no room to reserve), the heap then growing as before.
// Call it first thing in main, before other threads start.
bool BackHeapWithHugePages();

} // namespace vistrel
