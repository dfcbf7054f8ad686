#pragma once
// The game clock, read by components. Only the app's backend reads a wall clock; it feeds the
// engine each frame's real delta (exactly 1/60 s when headless).
namespace engine {

struct Time {
  static float time();               // game seconds since start (scaled), at this frame
  static float deltaTime();          // this frame's scaled delta; the fixed delta inside fixed hooks
  static float unscaledDeltaTime();  // this frame's real delta
  static float realtimeSinceStartup();
  static float unscaledTime() { return realtimeSinceStartup(); }
  static float fixedDeltaTime();  // 0.02
  static float fixedTime();       // game time of the current or last physics step
  static float timeScale();
  static void SetTimeScale(float scale);  // >= 0
  static long frameCount();
  static bool inFixedStep();
};

struct Application {
  static int targetFrameRate();
  static void SetTargetFrameRate(int fps);  // <= 0 = as fast as the display allows
  static bool isHeadless();
  static void Quit();
  static bool quitRequested();
};

}  // namespace engine
