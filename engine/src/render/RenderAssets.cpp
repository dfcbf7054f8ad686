#include "engine/render/RenderAssets.h"

#include <map>
#include <string>

#include "engine/core/Assets.h"

namespace engine {

namespace {
std::map<std::string, std::shared_ptr<const Image>, std::less<>>& Pictures() {
  static std::map<std::string, std::shared_ptr<const Image>, std::less<>> m;
  return m;
}
std::map<std::string, std::shared_ptr<Font>, std::less<>>& Fonts() {
  static std::map<std::string, std::shared_ptr<Font>, std::less<>> m;
  return m;
}
}  // namespace

std::shared_ptr<const Image> LoadPicture(std::string_view assetPath) {
  auto& cache = Pictures();
  if (auto it = cache.find(assetPath); it != cache.end()) return it->second;
  std::filesystem::path file = Assets::Resolve(assetPath);
  if (!file.has_extension()) file += ".png";
  // Image::LoadPng logs the unreadable file; the empty result is cached so it is logged once.
  auto image = std::make_shared<const Image>(assetPath.empty() ? Image() : Image::LoadPng(file));
  cache.emplace(std::string(assetPath), image);
  return image;
}

std::shared_ptr<Font> LoadFont(std::string_view assetPath) {
  auto& cache = Fonts();
  if (auto it = cache.find(assetPath); it != cache.end()) return it->second;
  auto font = Font::Load(Assets::Resolve(assetPath));
  cache.emplace(std::string(assetPath), font);
  return font;
}

void ClearRenderAssetCache() {
  Pictures().clear();
  Fonts().clear();
}

}  // namespace engine
