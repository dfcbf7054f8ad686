#include "game/audio/AudioClipField.h"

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
