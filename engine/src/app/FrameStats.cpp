/*
 * Frame times in seconds are folded into fixed-width histogram bins beside an exact count, sum and
 * maximum, so recording a frame costs the same however long the run lasts. Mean and maximum come
 * from the exact values, percentiles and threshold counts from the bins. Load frames are tallied
 * apart so that they do not distort the two main series.
 */
#include "engine/app/FrameStats.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace engine {

void FrameStats::Series::Add(double seconds) {
  // The value becomes an array index, so a negative duration counts as zero.
  seconds = std::max(0.0, seconds);
  const double bin = std::floor(seconds / kBinSeconds);
  // Clamping while still a double keeps a huge duration from overflowing the cast; the last bin
  // collects everything beyond the range.
  ++bins[static_cast<size_t>(std::min(bin, static_cast<double>(kBins - 1)))];
  ++count;
  sum += seconds;
  max = std::max(max, seconds);
}

// An interval runs from one frame start to the next, so a load's cost shows up in the interval
// after it.
void FrameStats::AddInterval(double seconds, bool afterLoad) {
  if (!afterLoad) interval_.Add(seconds);
}

void FrameStats::AddWork(double seconds, bool loadFrame) {
  if (!loadFrame) {
    work_.Add(seconds);
    return;
  }
  ++loadFrames_;
  loadMax_ = std::max(loadMax_, seconds);
}

FrameStats::Summary FrameStats::Summarise(const Series& s) {
  Summary out;
  out.count = s.count;
  if (s.count == 0) return out;
  out.mean = s.sum / static_cast<double>(s.count) * 1000.0;
  out.max = s.max * 1000.0;
  // The middle of the first bin that holds the q-th share of the frames, never past the maximum.
  auto quantile = [&](double q) {
    // The rank is rounded up: with 10 frames, p50 wants the 5th shortest and p99 (9.9) the 10th.
    const long want = std::max(1L, static_cast<long>(std::ceil(q * static_cast<double>(s.count))));
    long seen = 0;
    for (int b = 0; b < kBins; ++b) {
      seen += s.bins[static_cast<size_t>(b)];
      if (seen >= want) return std::min((b + 0.5) * kBinSeconds, s.max) * 1000.0;
    }
    return out.max;
  };
  out.p50 = quantile(0.50);
  out.p99 = quantile(0.99);
  return out;
}

long FrameStats::IntervalsOver(double ms) const {
  const double seconds = ms / 1000.0;
  long n = 0;
  // Bins that begin above the threshold (10 microseconds is well inside the noise of a frame).
  const int first = static_cast<int>(std::floor(seconds / kBinSeconds)) + 1;
  for (int b = std::max(0, first); b < kBins; ++b) n += interval_.bins[static_cast<size_t>(b)];
  return n;
}

std::string FrameStats::Report() const {
  auto line = [](const char* what, const Summary& s) {
    char buf[160];
    std::snprintf(buf, sizeof buf, "  %-8s mean %7.3f  p50 %7.3f  p99 %7.3f  max %7.3f ms  (%ld frames)\n",
                  what, s.mean, s.p50, s.p99, s.max, s.count);
    return std::string(buf);
  };
  const Summary iv = Interval();
  std::string out = "frame statistics";
  // Without recorded intervals the mean is 0 and cannot be divided by; a mean of 20 ms prints
  // 50.00 fps.
  if (iv.mean > 0) {
    char buf[64];
    std::snprintf(buf, sizeof buf, " (%.2f fps)", 1000.0 / iv.mean);
    out += buf;
  }
  out += ":\n" + line("interval", iv) + line("work", Work());
  if (late_.count > 0) out += line("late", Lateness());
  char buf[160];
  std::snprintf(buf, sizeof buf, "  intervals over 33 ms: %ld; load frames: %ld (longest %.1f ms)\n",
                IntervalsOver(33.0), loadFrames_, LoadMaxMs());
  return out + buf;
}

}  // namespace engine
