/*
 * Turns asset paths into shared clips while component data is read, and writes clips back by name.
 */
#include "game/audio/AudioClipField.h"

#include <nlohmann/json.hpp>

#include "engine/audio/AudioModule.h"
#include "engine/base/Log.h"

namespace game {

engine::AudioClipPtr LoadGameClip(const std::string& assetPath) {
  engine::AudioModule* audio = engine::AudioModule::Find();
  if (!audio) {
    engine::LogError("sound: clip '" + assetPath + "' skipped: the engine has no audio module");
    return nullptr;
  }
  return audio->LoadClip(assetPath);  // logs its own error line when the file does not load
}

}  // namespace game

namespace engine {

bool FieldCodec<AudioClipPtr>::Read(const Json& j, AudioClipPtr& v, LoadContext&, const std::string&) {
  if (j.is_null()) {
    v.reset();
    return true;
  }
  if (!j.is_string()) return false;
  const std::string path = j.get<std::string>();
  // A path that fails to load still counts as read, leaving the field empty; false is kept for
  // values of the wrong type.
  v = path.empty() ? nullptr : game::LoadGameClip(path);
  return true;
}

// The name written here is what Read will later take as an asset path.
void FieldCodec<AudioClipPtr>::Write(const AudioClipPtr& v, Json& out, SaveContext&) {
  out = v ? Json(v->Name()) : Json(nullptr);
}

}  // namespace engine
