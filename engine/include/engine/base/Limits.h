#pragma once
// Engine-wide bounds on what data may make the engine build. Anything that creates objects from
// data (template expansion, scenes, generated figures) counts against the same number, so no file
// can make a load take minutes or gigabytes.
#include <cstddef>

namespace engine {

// Objects one load (a template with everything it places, a scene, a generated figure) may create.
inline constexpr std::size_t kMaxObjectsPerLoad = 50000;

// Physics one level may hold: its bodies and the joints between them (a level of 50,000 chained
// hinges once froze the game). The largest shipped level has about a dozen of each; sixty levels
// and far busier ones fit well within.
inline constexpr std::size_t kMaxBodiesPerLevel = 1000;
inline constexpr std::size_t kMaxJointsPerLevel = 500;

}  // namespace engine
