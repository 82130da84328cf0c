// Heap meter of the test programs that check that every byte is freed:
// the bytes allocated and not freed, process-wide, and their peak. It
// counts through the sanitizer's allocation hooks under a sanitizer, else
// through this file's replacement of the malloc family (forwarding to the C
// library's).
#ifndef VLOXMSG_TEST_HEAP_METER_H
#define VLOXMSG_TEST_HEAP_METER_H

namespace vtest {

// Whether the meter sees the allocations.
bool heap_meter_works();
// Bytes allocated and not freed, by every thread.
long long heap_in_use();
// The highest heap_in_use() since the last heap_peak_from_now().
long long heap_peak();
void heap_peak_from_now();

} // namespace vtest

#endif
