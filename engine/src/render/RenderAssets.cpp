#include "engine/render/RenderAssets.h"
#include "engine/core/Engine.h"

#include <map>
#include <string>

#include "engine/base/Log.h"
#include "engine/core/Assets.h"

namespace engine {

namespace {
// Decoded pictures and fonts by asset path, owned by the engine (Engine::ContextOrProcess).
struct RenderAssetCache {
  std::map<std::string, std::shared_ptr<const Image>, std::less<>> pictures;
  std::map<std::string, std::shared_ptr<Font>, std::less<>> fonts;
};
std::map<std::string, std::shared_ptr<const Image>, std::less<>>& Pictures() {
  return Engine::ContextOrProcess<RenderAssetCache>().pictures;
}
std::map<std::string, std::shared_ptr<Font>, std::less<>>& Fonts() {
  return Engine::ContextOrProcess<RenderAssetCache>().fonts;
}
}  // namespace

std::shared_ptr<const Image> LoadPicture(std::string_view assetPath) {
  auto& cache = Pictures();
  if (auto it = cache.find(assetPath); it != cache.end()) return it->second;
  std::filesystem::path file = Assets::Resolve(assetPath);  // empty (logged) when refused
  if (!file.empty() && !file.has_extension()) file += ".png";
  // Image::LoadPng logs the unreadable file; the empty result is cached so it is logged once.
  auto image = std::make_shared<const Image>(file.empty() ? Image() : Image::LoadPng(file));
  cache.emplace(std::string(assetPath), image);
  return image;
}

namespace {
// The fonts shipped with the game; a font that cannot be used falls back to the first good one.
constexpr std::string_view kBundledFonts[] = {"fonts/DejaVuSans.ttf", "fonts/DejaVuSans-Bold.ttf"};

std::shared_ptr<Font> LoadFontFile(std::string_view assetPath) {
  auto& cache = Fonts();
  if (auto it = cache.find(assetPath); it != cache.end()) return it->second;
  const std::filesystem::path file = Assets::Resolve(assetPath);  // empty (logged) when refused
  auto font = file.empty() ? std::make_shared<Font>() : Font::Load(file);
  cache.emplace(std::string(assetPath), font);
  return font;
}
}  // namespace

std::shared_ptr<Font> LoadFont(std::string_view assetPath) {
  auto& cache = Fonts();
  if (auto it = cache.find(assetPath); it != cache.end()) return it->second;
  auto font = LoadFontFile(assetPath);
  if (font->Loaded()) return font;
  for (std::string_view other : kBundledFonts) {
    std::error_code ec;
    if (other == assetPath || !std::filesystem::exists(Assets::Resolve(other), ec)) continue;
    auto fallback = LoadFontFile(other);
    if (!fallback->Loaded()) continue;
    LogError("font '" + std::string(assetPath) + "' cannot be used; its text uses '" + std::string(other) +
             "' instead");
    cache[std::string(assetPath)] = fallback;
    return fallback;
  }
  return font;
}

void ClearRenderAssetCache() {
  Pictures().clear();
  Fonts().clear();
}

}  // namespace engine
