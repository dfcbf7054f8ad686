#pragma once
// Plays animations on a skeleton over numbered tracks. Each track has a current entry, possibly the
// entry it is crossfading from, and a queue. Higher tracks are applied after lower ones. Time is
// advanced by Update(dt) and posed into a skeleton by Apply; both run on the main thread.
//
// Timing contract (all in seconds, scaled by the state's timeScale and the entry's timeScale):
//  - an entry's trackTime starts at 0 (callers may set it right after SetAnimation to start later
//    in the animation); a looping entry shows trackTime modulo the duration, a non-looping one holds
//    its last frame once trackTime passes the duration, and stays current until replaced;
//  - completion fires once when a non-looping entry reaches its duration, and at the end of every
//    cycle of a looping one (once per cycle crossed, at most 64 per Update); the entry's handler runs
//    first, then the state's. Handlers may set or queue animations and clear tracks;
//  - delay holds an entry before it starts: its trackTime and crossfade wait, and the entry it
//    replaces keeps playing meanwhile (or its first frame shows when it replaced nothing);
//  - a queued entry (AddAnimation) takes over at the next completion of the entry before it (at once
//    if that one is non-looping and already complete), then waits its own delay;
//  - mixDuration crossfades from the replaced entry; 0 cuts. Properties the old animation keyed
//    and the new one does not return to the setup pose (blended over the mix, or at once on a cut).
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/anim/SkeletonData.h"

namespace engine {

class Skeleton;

class TrackEntry {
 public:
  const Animation& GetAnimation() const { return *animation_; }
  const std::string& Name() const { return animation_->name; }
  int TrackIndex() const { return track_; }
  bool IsComplete() const { return completions_ > 0; }  // reached its end at least once
  int Completions() const { return completions_; }
  // The time the animation shows: trackTime wrapped (looping) or clamped to the duration.
  float AnimationTime() const;

  bool loop = false;
  float trackTime = 0.0f;    // seconds played (after the delay)
  float timeScale = 1.0f;    // multiplies the state's time scale for this entry
  float delay = 0.0f;        // seconds left before the entry starts
  float mixDuration = 0.0f;  // crossfade from the replaced entry; set from the data's mixes
  float mixTime = 0.0f;      // seconds of the crossfade elapsed
  std::function<void(TrackEntry&)> onComplete;

 private:
  friend class AnimationState;
  const Animation* animation_ = nullptr;
  int track_ = 0;
  int completions_ = 0;
  int waitForCompletions_ = 0;  // queued: how many completions of the previous entry start this one
  std::unique_ptr<TrackEntry> mixingFrom_;
  std::unique_ptr<TrackEntry> next_;
};

class AnimationState {
 public:
  explicit AnimationState(std::shared_ptr<const SkeletonData> data);
  ~AnimationState();
  AnimationState(const AnimationState&) = delete;
  AnimationState& operator=(const AnimationState&) = delete;

  const SkeletonData& Data() const { return *data_; }

  // Makes `name` the current animation of `track` (clearing its queue) and returns the new entry.
  // Unknown name: one LogError, nothing changes, returns null. Entry pointers stay valid while the
  // entry is on a track and until the next Update after it leaves.
  TrackEntry* SetAnimation(int track, std::string_view name, bool loop);
  // Queues `name` after the last entry of `track` (or sets it when the track is empty) with `delay`.
  TrackEntry* AddAnimation(int track, std::string_view name, bool loop, float delay);
  TrackEntry* GetCurrent(int track);
  const TrackEntry* GetCurrent(int track) const;
  // Empties every track. The skeleton keeps its last pose.
  void ClearTracks();
  void ClearTrack(int track);

  void Update(float dt);
  // Poses `skeleton` from every track without advancing time.
  void Apply(Skeleton& skeleton);

  float timeScale = 1.0f;
  std::function<void(TrackEntry&)> onComplete;

 private:
  struct Track {
    std::unique_ptr<TrackEntry> current;
    std::vector<const Animation*> pendingReset;  // left the track since the last Apply
  };
  Track& GetTrack(int track);
  std::unique_ptr<TrackEntry> NewEntry(int track, const Animation* animation, bool loop,
                                       const Animation* from);
  void Retire(std::unique_ptr<TrackEntry> entry, Track* track);
  void UpdateTrack(int index, float dt);
  void FireComplete(TrackEntry& entry);

  std::shared_ptr<const SkeletonData> data_;
  std::vector<Track> tracks_;
  std::vector<std::unique_ptr<TrackEntry>> retired_;
};

}  // namespace engine
