#pragma once
// Frame statistics of a run: the interval between frame starts and the work of each frame (from its
// start until the frame loop would sleep), as mean, median, 99th percentile and maximum. A frame in
// which a scene was switched is a load frame: its work, and the interval that ends after it, are
// counted apart so that loading a level does not hide in (or spoil) the figures of play. Recording a frame
// never allocates: times go into a fixed histogram of 10 microsecond bins up to 250 ms (anything longer lands
// in the last bin; its maximum is exact). With a window, the wake-up lateness of each frame (how long after
// it was due it began) tells a machine that lets the game run late from a game that works too long.
#include <array>
#include <cstdint>
#include <string>

namespace engine {

class FrameStats {
 public:
  struct Summary {
    long count = 0;
    double mean = 0, p50 = 0, p99 = 0, max = 0;  // milliseconds
  };

  // Seconds. `afterLoad`: the interval spans a load frame's end.
  void AddInterval(double seconds, bool afterLoad);
  void AddWork(double seconds, bool loadFrame);
  // Seconds a frame began after it was due (windowed frames only).
  void AddLateness(double seconds) { late_.Add(seconds); }

  Summary Interval() const { return Summarise(interval_); }
  Summary Work() const { return Summarise(work_); }
  Summary Lateness() const { return Summarise(late_); }
  long LoadFrames() const { return loadFrames_; }
  double LoadMaxMs() const { return loadMax_ * 1000.0; }  // the longest load frame's work
  // Intervals over `ms` milliseconds, load frames aside.
  long IntervalsOver(double ms) const;

  // A few lines for the console: frame counts, interval and work figures, wake-up lateness when there
  // was any sleeping, load frames.
  std::string Report() const;

 private:
  static constexpr int kBins = 25000;
  static constexpr double kBinSeconds = 1e-5;
  struct Series {
    std::array<uint32_t, kBins> bins{};
    long count = 0;
    double sum = 0, max = 0;
    void Add(double seconds);
  };
  static Summary Summarise(const Series& s);

  Series interval_, work_, late_;
  long loadFrames_ = 0;
  double loadMax_ = 0;
};

}  // namespace engine
