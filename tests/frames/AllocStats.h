#pragma once
// The peak of live heap bytes over a stretch of this program, from its counting operator new
// (FrameAllocTest.cpp): BeginPeak() starts at zero, EndPeak() returns the highest point since.
namespace allocstats {
void BeginPeak();
long long EndPeak();
}  // namespace allocstats
