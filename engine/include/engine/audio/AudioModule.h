#pragma once
// The engine module that owns the mixer, the output device and the clip cache, and drives every
// AudioSource from the game clock:
//   frame begin      every source advances by the frame's game delta (Time::deltaTime()),
//   after late hooks the AudioSource fields are applied and the voices are handed to the device.
// Headless (or when no device opens) it runs with the null device; the game-visible state
// (IsPlaying, Time) is the same either way.
#include <future>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioDevice.h"
#include "engine/audio/AudioMixer.h"
#include "engine/core/Engine.h"

namespace engine {

class AudioSource;

class AudioModule final : public EngineModule {
 public:
  // Registers the audio component types. Headless it runs on the null device; otherwise the real
  // device starts opening at the second frame on a thread of its own (off the start-up path and off
  // the frame loop: finding a sound server can take a while) and takes over at the first frame after
  // it is open; sounds play on the null device until then. OpenDeviceNow opens (or waits for) it at once.
  explicit AudioModule(bool headless, int sampleRate = AudioMixer::kDefaultSampleRate);
  void OpenDeviceNow();
  ~AudioModule() override;

  // The live module of the current engine, or null.
  static AudioModule* Find();

  AudioMixer& Mixer() { return mixer_; }
  IAudioDevice& Device() { return *device_; }

  // Loads "Sounds/Hit.wav" (or "Sounds/Hit") from the assets folder once; later calls share it.
  // Failures are logged once and cached as null.
  AudioClipPtr LoadClip(std::string_view assetPath);
  void ClearClipCache() { clips_.clear(); }

  // A sound not tied to any object, at `volume` 0..1.
  void PlayOneShot(std::string_view clipPath, float volume = 1.0f);

  // Listener volume (0..1) and app pause; see AudioMixer.
  void SetVolume(float volume) { mixer_.SetVolume(volume); }
  float Volume() const { return mixer_.Volume(); }
  void SetPauseAll(bool paused);
  bool PauseAll() const { return mixer_.PauseAll(); }

  void OnFrameBegin(float realDelta) override;
  void OnAfterLateUpdate() override;
  void OnComponentDestroyed(Component& c) override;

 private:
  friend class AudioSource;
  AudioSourceState* Attach(AudioSource& source);
  void Detach(AudioSource& source);

  AudioMixer mixer_;
  std::unique_ptr<IAudioDevice> device_;
  std::map<std::string, AudioClipPtr, std::less<>> clips_;
  std::vector<AudioSource*> sources_;
  void TakeOpenedDevice();
  bool openPending_ = false;
  int framesBegun_ = 0;
  std::future<std::unique_ptr<IAudioDevice>> opening_;  // the real device while it opens
};

// Registers AudioSource for scene data (safe to call more than once).
void RegisterAudioTypes();

// For the app's setup: the module as a plain EngineModule (null device when headless).
std::unique_ptr<EngineModule> CreateAudioModule(bool headless);

}  // namespace engine
