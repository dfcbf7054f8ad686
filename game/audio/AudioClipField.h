#pragma once
// Audio clips as fields of game components. In scene and template data a clip is its asset path,
//   "sFirework": "Sounds/Firework.wav"      (or null for no clip)
// loaded once through the audio module's clip cache when the data is read, so two fields naming
// the same file share one clip and compare equal. A clip that does not load (missing file, bad WAV,
// no audio module in the engine) leaves the field empty with one error line; the sound is skipped.
// Include this header before reflecting an engine::AudioClipPtr field.
#include <string>

#include "engine/audio/AudioClip.h"
#include "engine/core/Reflect.h"

namespace game {
// The clip at `assetPath` from the live audio module's cache; null (logged) when there is no
// module or the file does not load.
engine::AudioClipPtr LoadGameClip(const std::string& assetPath);
}  // namespace game

namespace engine {
template <>
struct FieldCodec<AudioClipPtr> {
  // A clip's asset path, or null for none.
  static bool Read(const Json& j, AudioClipPtr& v, LoadContext&, const std::string&);
  static void Write(const AudioClipPtr& v, Json& out, SaveContext&);
};
}  // namespace engine
