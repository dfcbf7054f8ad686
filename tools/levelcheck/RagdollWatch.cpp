/*
 * Measures the character's ragdoll once per call and keeps the worst joint gap and the first
 * pass-through, each with a text saying where and when. Step does both: it compares every hinge's
 * anchor distance with the record, then counts for how many calls in a row each core collider has
 * sat too deep in the same solid. The counts carry over from one call to the next, so Step has to
 * run once in every physics step.
 */
#include "RagdollWatch.h"

#include <cstdio>

#include "engine/physics/Collider2D.h"
#include "engine/physics/Physics2D.h"
#include "game/gameplay/GamePlayController.h"
#include "game/gameplay/MoveOnLine.h"
#include "game/gameplay/PlayerController.h"

namespace levelcheck {

using engine::Vec2;

void RagdollWatch::Step(game::PlayerController& player, long step) {
  for (auto& h : player.physicHingeJoint2D) {
    Vec2 own, connected;
    if (!h || !h->WorldAnchors(own, connected)) continue;
    const float gap = Vec2::Distance(own, connected);
    // Strictly greater, so the text names the first step that reached the widest gap and is only
    // formatted for a new record.
    if (gap > gap_) {
      gap_ = gap;
      char buf[96];
      game::GamePlayController* gp = game::GamePlayController::instance.Get();
      game::MoveOnLine* anchor = gp ? gp->Anchor() : nullptr;
      // The loss is tested first, so it is named even if the anchor is still moving.
      const char* when = gp && gp->isLose             ? "after the loss"
                         : anchor && anchor->isMoving ? "while carried"
                                                      : "hanging or falling";
      std::snprintf(buf, sizeof buf, "%s at step %ld, %s", h->GetObject()->name.c_str(), step, when);
      gapAt_ = buf;
    }
  }
  // Built afresh in each step: a pair that is not too deep now is left out, which restarts its
  // count.
  std::map<std::pair<const void*, const void*>, int> deep;
  if (!player.isBack)
    for (size_t i = 0; i < 2 && i < player.colliders.size(); ++i) {
      engine::Collider2D* core = player.colliders[i].Get();
      if (!core || core->isTrigger || !core->IsActiveAndEnabled()) continue;
      const int layer = core->GetObject()->Layer();
      for (const engine::ColliderOverlap2D& o : engine::Physics2D::OverlapColliderAll(*core)) {
        engine::Collider2D* other = o.collider;
        if (o.depth <= kPassDepth || other->isTrigger || !other->IsActiveAndEnabled() ||
            engine::Physics2D::GetIgnoreCollision(core, other) ||
            engine::Physics2D::GetIgnoreLayerCollision(layer, other->GetObject()->Layer()))
          continue;
        // The addresses serve only as keys and are never followed, so an entry may outlive its
        // collider.
        const auto key = std::make_pair(static_cast<const void*>(core), static_cast<const void*>(other));
        auto before = deep_.find(key);
        const int steps = (before == deep_.end() ? 0 : before->second) + 1;
        deep[key] = steps;
        // With kPassSteps at 3, counts 1 to 3 are tolerated and the fourth step in a row is
        // reported.
        if (steps > kPassSteps && passThrough_.empty()) {
          char buf[224];
          std::snprintf(buf, sizeof buf, "%s %.2f deep in %s for %d steps at step %ld",
                        core->GetObject()->name.c_str(), o.depth, other->GetObject()->Path().c_str(), steps,
                        step);
          passThrough_ = buf;
        }
      }
    }
  deep_ = std::move(deep);
}

}  // namespace levelcheck
