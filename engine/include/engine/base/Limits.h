#pragma once
// Engine-wide bounds on what data may make the engine build. Anything that creates objects from
// data (template expansion, scenes, generated figures) counts against the same number, so no file
// can make a load take minutes or gigabytes.
#include <cstddef>

namespace engine {

// Objects one load (a template with everything it places, a scene, a generated figure) may create.
inline constexpr std::size_t kMaxObjectsPerLoad = 50000;

}  // namespace engine
