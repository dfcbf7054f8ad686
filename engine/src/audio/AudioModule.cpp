#include "engine/audio/AudioModule.h"

#include <algorithm>
#include <chrono>
#include <filesystem>

#include "engine/audio/AudioSource.h"
#include "engine/core/Assets.h"
#include "engine/core/Time.h"

namespace engine {

AudioModule::AudioModule(bool headless, int sampleRate)
    : mixer_(sampleRate),
      device_(headless ? OpenAudioDevice(mixer_, true) : CreateNullAudioDevice()),
      openPending_(!headless) {
  RegisterAudioTypes();  // scene data can name AudioSource however the module was built
}

void AudioModule::OpenDeviceNow() {
  if (openPending_) {
    openPending_ = false;
    device_ = OpenAudioDevice(mixer_, false);
    if (mixer_.PauseAll()) device_->SetPaused(true);
  }
  if (opening_.valid()) TakeOpenedDevice();
}

void AudioModule::TakeOpenedDevice() {
  std::unique_ptr<IAudioDevice> device = opening_.get();
  if (!device) return;
  device_ = std::move(device);
  if (mixer_.PauseAll()) device_->SetPaused(true);
}

AudioModule::~AudioModule() {
  // Sources that outlive the module (engine torn down oddly) fall silent instead of dangling.
  for (AudioSource* s : sources_) {
    s->module_ = nullptr;
    s->state_ = nullptr;
  }
  if (opening_.valid()) TakeOpenedDevice();
  device_.reset();  // stops the audio thread before the mixer goes
}

AudioModule* AudioModule::Find() {
  return Engine::Exists() ? Engine::Get().GetModule<AudioModule>() : nullptr;
}

AudioClipPtr AudioModule::LoadClip(std::string_view assetPath) {
  if (auto it = clips_.find(assetPath); it != clips_.end()) return it->second;
  // The name with its extension is what is checked against the assets folder (and its links).
  std::string name(assetPath);
  if (!std::filesystem::path(name).has_extension()) name += ".wav";
  const std::filesystem::path file = Assets::Resolve(name);  // empty (logged) when refused
  AudioClipPtr clip = file.empty() ? nullptr : AudioClip::Load(file, std::string(assetPath));
  clips_.emplace(std::string(assetPath), clip);
  return clip;
}

void AudioModule::PlayOneShot(std::string_view clipPath, float volume) {
  mixer_.PlayOneShot(LoadClip(clipPath), volume);
}

void AudioModule::SetPauseAll(bool paused) {
  mixer_.SetPauseAll(paused);
  device_->SetPaused(paused);
}

void AudioModule::OnFrameBegin(float realDelta) {
  // The output device starts opening at the second frame, so opening it (which can take a while)
  // holds back neither the first picture nor any frame; sounds started before then play on from
  // where they are once it is open.
  if (openPending_ && ++framesBegun_ >= 2) {
#if defined(__EMSCRIPTEN__) && !defined(__EMSCRIPTEN_PTHREADS__)
    OpenDeviceNow();  // no threads in this build: the page's audio opens at once
#else
    openPending_ = false;
    opening_ = std::async(std::launch::async, [this] {
      std::unique_ptr<IAudioDevice> device = OpenAudioDevice(mixer_, false);
      EndAudioOpeningThread();
      return device;
    });
#endif
  }
  if (opening_.valid() && opening_.wait_for(std::chrono::seconds(0)) == std::future_status::ready)
    TakeOpenedDevice();
  const float dt = Time::deltaTime();
  const float scale = Time::timeScale();
  // The device's playback speed is the time scale; a long stall (capped game delta) does not change it.
  mixer_.Advance(dt, scale > 0.0f ? dt / scale : realDelta);
}

void AudioModule::OnAfterLateUpdate() {
  for (AudioSource* s : sources_) s->Sync();
  mixer_.Publish();
}

void AudioModule::OnComponentDestroyed(Component& c) {
  if (auto* s = dynamic_cast<AudioSource*>(&c)) Detach(*s);
}

AudioSourceState* AudioModule::Attach(AudioSource& source) {
  sources_.push_back(&source);
  return mixer_.CreateSource();
}

void AudioModule::Detach(AudioSource& source) {
  auto it = std::find(sources_.begin(), sources_.end(), &source);
  if (it == sources_.end()) return;
  sources_.erase(it);
  mixer_.DestroySource(source.state_);
  source.state_ = nullptr;
  source.module_ = nullptr;
}

void RegisterAudioTypes() {
  RegisterType<AudioSource>("AudioSource");
}

std::unique_ptr<EngineModule> CreateAudioModule(bool headless) {
  return std::make_unique<AudioModule>(headless);
}

}  // namespace engine
