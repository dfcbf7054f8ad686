/*
 * Plays skeletal animations on numbered tracks and cross-fades between them. SetAnimation replaces
 * a track's entry at once and AddAnimation chains entries behind it; Update advances the clocks,
 * raises completions and promotes queued entries, and Apply then writes the result into a
 * skeleton. The outgoing entry hangs off the new one in mixingFrom_ until the mix time is up.
 * Replaced entries move to retired_ and live until the next Update, so pointers held by callers or
 * running handlers survive the replacement.
 */
#include "engine/anim/AnimationState.h"
#include "engine/core/Guard.h"

#include <cmath>

#include "engine/anim/Skeleton.h"
#include "engine/base/Log.h"

namespace engine {

namespace {
constexpr int kMaxTracks = 16;
constexpr int kMaxCompletionsPerUpdate = 64;
}  // namespace

float TrackEntry::AnimationTime() const {
  float dur = animation_->duration;
  // A looping entry wraps into the animation: with a duration of 2, a trackTime of 5 gives 1 and
  // -0.5 gives 1.5. Without looping, 5 holds at the end, 2.
  if (loop) {
    if (dur <= 0.0f) return 0.0f;
    float t = std::fmod(trackTime, dur);
    return t < 0.0f ? t + dur : t;
  }
  return std::clamp(trackTime, 0.0f, dur);
}

AnimationState::AnimationState(std::shared_ptr<const SkeletonData> data) : data_(std::move(data)) {}
AnimationState::~AnimationState() = default;

AnimationState::Track& AnimationState::GetTrack(int track) {
  if (int(tracks_.size()) <= track) tracks_.resize(track + 1);
  return tracks_[track];
}

std::unique_ptr<TrackEntry> AnimationState::NewEntry(int track, const Animation* animation, bool loop,
                                                     const Animation* from) {
  auto e = std::make_unique<TrackEntry>();
  e->animation_ = animation;
  e->track_ = track;
  e->loop = loop;
  e->mixDuration = data_->GetMix(from, animation);
  return e;
}

// Parks the entry and whatever hangs off it in retired_. A non-null track also queues the
// animation for a return to the setup pose in the next Apply, for entries whose pose has been
// shown and must not linger.
void AnimationState::Retire(std::unique_ptr<TrackEntry> entry, Track* track) {
  if (!entry) return;
  if (track) track->pendingReset.push_back(entry->animation_);
  Retire(std::move(entry->mixingFrom_), track);
  Retire(std::move(entry->next_), nullptr);  // never shown
  retired_.push_back(std::move(entry));
}

TrackEntry* AnimationState::SetAnimation(int track, std::string_view name, bool loop) {
  const Animation* anim = data_->FindAnimation(name);
  if (!anim) {
    LogError(data_->file + ": no animation named '" + std::string(name) + "'");
    return nullptr;
  }
  if (track < 0 || track >= kMaxTracks) {
    LogError(data_->file + ": track " + std::to_string(track) + " is out of range 0.." +
             std::to_string(kMaxTracks - 1));
    return nullptr;
  }
  Track& tr = GetTrack(track);
  std::unique_ptr<TrackEntry> old = std::move(tr.current);
  auto e = NewEntry(track, anim, loop, old ? old->animation_ : nullptr);
  // The mix chain stays one entry deep: an older mix still running is cut here, and the previous
  // entry becomes the source of the new one.
  if (old) {
    Retire(std::move(old->next_), nullptr);
    Retire(std::move(old->mixingFrom_), &tr);
    e->mixingFrom_ = std::move(old);
  }
  tr.current = std::move(e);
  return tr.current.get();
}

TrackEntry* AnimationState::AddAnimation(int track, std::string_view name, bool loop, float delay) {
  const Animation* anim = data_->FindAnimation(name);
  if (!anim) {
    LogError(data_->file + ": no animation named '" + std::string(name) + "'");
    return nullptr;
  }
  if (track < 0 || track >= kMaxTracks || !GetTrack(track).current) {
    TrackEntry* e = SetAnimation(track, name, loop);
    if (e) e->delay = delay;
    return e;
  }
  TrackEntry* last = tracks_[track].current.get();
  while (last->next_) last = last->next_.get();
  auto e = NewEntry(track, anim, loop, last->animation_);
  e->delay = delay;
  // A looping predecessor finishes the pass it is in: with 3 completions so far, the new entry
  // waits for the 4th. A one-shot has to finish once.
  e->waitForCompletions_ = last->loop ? last->completions_ + 1 : 1;
  last->next_ = std::move(e);
  return last->next_.get();
}

TrackEntry* AnimationState::GetCurrent(int track) {
  if (track < 0 || track >= int(tracks_.size())) return nullptr;
  return tracks_[track].current.get();
}

const TrackEntry* AnimationState::GetCurrent(int track) const {
  if (track < 0 || track >= int(tracks_.size())) return nullptr;
  return tracks_[track].current.get();
}

void AnimationState::ClearTrack(int track) {
  if (track < 0 || track >= int(tracks_.size())) return;
  Retire(std::move(tracks_[track].current), nullptr);
  // Dropping the queued resets too leaves the skeleton in the pose it last had.
  tracks_[track].pendingReset.clear();
}

void AnimationState::ClearTracks() {
  for (int i = 0; i < int(tracks_.size()); ++i) ClearTrack(i);
}

void AnimationState::FireComplete(TrackEntry& entry) {
  // Copies: a handler may replace the handler it runs from.
  if (entry.onComplete) {
    auto handler = entry.onComplete;
    CallGuarded(HookSite::Nested("animation track completion"), [&] { handler(entry); });
  }
  if (onComplete) {
    auto handler = onComplete;
    CallGuarded(HookSite::Nested("animation completion"), [&] { handler(entry); });
  }
}

void AnimationState::Update(float dt) {
  retired_.clear();
  float d = dt * timeScale;
  // Handlers can add tracks while this runs, so the size is read again on each pass and tracks are
  // reached by index, not by reference.
  for (int i = 0; i < int(tracks_.size()); ++i) UpdateTrack(i, d);
}

void AnimationState::UpdateTrack(int index, float d) {
  TrackEntry* cur = tracks_[index].current.get();
  if (!cur) return;
  if (TrackEntry* from = cur->mixingFrom_.get()) from->trackTime += d * from->timeScale;

  float step = d;
  if (cur->delay > 0.0f) {
    // The unused part of the step carries on: a delay of 0.1 against a step of 0.25 leaves 0.15 to
    // play.
    cur->delay -= d;
    if (cur->delay > 0.0f) return;
    step = -cur->delay;
    cur->delay = 0.0f;
  }
  if (cur->mixingFrom_) {
    cur->mixTime += step;
    if (cur->mixTime >= cur->mixDuration) Retire(std::move(cur->mixingFrom_), &tracks_[index]);
  }

  float dur = cur->animation_->duration;
  float before = cur->trackTime;
  cur->trackTime += step * cur->timeScale;
  int completions = 0;
  // Counts the loop ends crossed: with duration 2, moving from 1.5 to 4.1 crosses 2 and 4, so 2
  // completions. Moving backwards gives a negative count, which the clamp below turns into 0.
  if (cur->loop) {
    if (dur > 0.0f)
      completions = int(std::floor(cur->trackTime / dur) - std::floor(before / dur));
    else
      completions = step > 0.0f ? 1 : 0;
  } else if (cur->completions_ == 0 && cur->trackTime >= dur) {
    completions = 1;
  }
  completions = std::clamp(completions, 0, kMaxCompletionsPerUpdate);
  for (int k = 0; k < completions; ++k) {
    ++cur->completions_;
    FireComplete(*cur);
    if (tracks_[index].current.get() != cur) return;  // a handler replaced or cleared it
  }

  TrackEntry* next = cur->next_.get();
  if (!next || cur->completions_ < next->waitForCompletions_) return;
  // Time the previous entry ran past its end during this step carries into the next one.
  float over = 0.0f;
  // With a duration of 1, a trackTime of 1.2 and a timeScale of 2, the entry passed its end 0.1
  // seconds ago.
  if (completions > 0 && cur->timeScale > 0.0f) {
    float past = cur->loop ? (dur > 0.0f ? std::fmod(cur->trackTime, dur) : 0.0f) : cur->trackTime - dur;
    over = std::clamp(past / cur->timeScale, 0.0f, step);
  }
  Track& tr = tracks_[index];
  std::unique_ptr<TrackEntry> prev = std::move(tr.current);
  // The queue must be detached before prev becomes the mix source, or prev would still own the
  // entry that is to own it.
  std::unique_ptr<TrackEntry> promoted = std::move(prev->next_);
  Retire(std::move(prev->mixingFrom_), &tr);
  promoted->mixingFrom_ = std::move(prev);
  tr.current = std::move(promoted);
  TrackEntry* n = tr.current.get();
  n->delay -= over;
  if (n->delay < 0.0f) {
    n->trackTime += -n->delay * n->timeScale;
    n->mixTime += -n->delay;
    n->delay = 0.0f;
  }
}

void AnimationState::Apply(Skeleton& skeleton) {
  if (skeleton.DataPtr() != data_) {
    LogError(data_->file + ": animation state applied to a skeleton of '" + skeleton.Data().file + "'");
    return;
  }
  // Resets for the tracks come first, so a pose written by a playing track is not undone by them.
  for (Track& tr : tracks_) {
    for (const Animation* a : tr.pendingReset) a->BlendToSetup(skeleton, 1.0f, nullptr);
    tr.pendingReset.clear();
  }
  for (Track& tr : tracks_) {
    TrackEntry* cur = tr.current.get();
    if (!cur) continue;
    TrackEntry* from = cur->mixingFrom_.get();
    if (cur->delay > 0.0f) {
      if (from)
        from->animation_->Apply(skeleton, from->AnimationTime(), 1.0f);
      else
        cur->animation_->Apply(skeleton, cur->AnimationTime(), 1.0f);
      continue;
    }
    if (!from) {
      cur->animation_->Apply(skeleton, cur->AnimationTime(), 1.0f);
      continue;
    }
    float alpha = cur->mixDuration > 0.0f ? math::Clamp01(cur->mixTime / cur->mixDuration) : 1.0f;
    cur->animation_->BlendToSetup(skeleton, 1.0f, from->animation_);
    // The outgoing pose goes in first at full weight so that the incoming one can be laid over it
    // with alpha.
    from->animation_->Apply(skeleton, from->AnimationTime(), 1.0f);
    cur->animation_->Apply(skeleton, cur->AnimationTime(), alpha);
    from->animation_->BlendToSetup(skeleton, alpha, cur->animation_);
  }
}

}  // namespace engine
