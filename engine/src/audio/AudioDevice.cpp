#include "engine/audio/AudioDevice.h"

#include <SDL.h>

#include "engine/audio/AudioMixer.h"
#include "engine/base/Log.h"

namespace engine {
namespace {

class NullAudioDevice final : public IAudioDevice {
 public:
  bool IsAudible() const override { return false; }
  void SetPaused(bool) override {}
  std::string Name() const override { return "null"; }
};

class SdlAudioDevice final : public IAudioDevice {
 public:
  SdlAudioDevice(SDL_AudioDeviceID id, std::string name) : id_(id), name_(std::move(name)) {}
  ~SdlAudioDevice() override {
    // Closing comes before the subsystem is released, and once it returns the mixer is no longer
    // called.
    SDL_CloseAudioDevice(id_);  // waits for a running callback to return
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
  }
  bool IsAudible() const override { return true; }
  void SetPaused(bool paused) override { SDL_PauseAudioDevice(id_, paused ? 1 : 0); }
  std::string Name() const override { return name_; }

  // SDL gives the length in bytes; a stereo float frame takes 8, so 8192 bytes ask for 1024
  // frames.
  static void Callback(void* userdata, Uint8* stream, int len) {
    static_cast<AudioMixer*>(userdata)->Mix(reinterpret_cast<float*>(stream),
                                            static_cast<size_t>(len) / (2 * sizeof(float)));
  }

 private:
  SDL_AudioDeviceID id_;
  std::string name_;
};

}  // namespace

std::unique_ptr<IAudioDevice> CreateNullAudioDevice() {
  return std::make_unique<NullAudioDevice>();
}

std::unique_ptr<IAudioDevice> OpenSdlAudioDevice(AudioMixer& mixer, std::string& error,
                                                 const std::string& driver) {
  // A named driver only takes effect if nothing else has started SDL audio yet.
  if (!driver.empty()) SDL_SetHintWithPriority(SDL_HINT_AUDIODRIVER, driver.c_str(), SDL_HINT_OVERRIDE);
  // SDL counts these initialisations, so each success needs one matching quit: on the failed-open
  // path below, or in the device's destructor.
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    error = SDL_GetError();
    return nullptr;
  }
  SDL_AudioSpec want{};
  want.freq = mixer.SampleRate();
  want.format = AUDIO_F32SYS;
  want.channels = 2;
  want.samples = 1024;
  want.callback = &SdlAudioDevice::Callback;
  want.userdata = &mixer;
  SDL_AudioSpec have{};
  SDL_AudioDeviceID id = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);  // SDL converts if needed
  if (id == 0) {
    error = SDL_GetError();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return nullptr;
  }
  const char* driverName = SDL_GetCurrentAudioDriver();
  auto device = std::make_unique<SdlAudioDevice>(id, std::string("sdl:") + (driverName ? driverName : "?"));
  // SDL opens devices paused; the callback starts running only from here.
  SDL_PauseAudioDevice(id, 0);
  LogInfo("audio: " + device->Name() + " at " + std::to_string(have.freq) + " Hz, " +
          std::to_string(have.samples) + " frames per buffer");
  return device;
}

std::unique_ptr<IAudioDevice> OpenAudioDevice(AudioMixer& mixer, bool headless) {
  std::string reason = "headless";
  if (!headless) {
    if (auto device = OpenSdlAudioDevice(mixer, reason)) return device;
    // A failed open replaces the reason with SDL's error text, which may be empty.
    if (reason.empty()) reason = "unknown error";
  }
  LogInfo("audio: no device (" + reason + "), running silent");
  return CreateNullAudioDevice();
}

// SDL keeps per-thread data such as its error text, so this must run on the thread that is ending,
// after its last SDL call.
void EndAudioOpeningThread() {
  SDL_TLSCleanup();
}

}  // namespace engine
