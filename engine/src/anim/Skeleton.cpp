/*
 * Holds one instance of a skeleton: a pose of bones and slots over shared, constant SkeletonData.
 * Callers change local bone values and slot attachments; UpdateWorldTransform turns the bones into
 * world matrices, and BuildDrawList runs that step itself before it emits coloured, transformed
 * shapes in slot order. The setup pose serves as the starting point and as the state to return to.
 */
#include "engine/anim/Skeleton.h"

#include <cmath>

#include "engine/base/Log.h"
#include "engine/base/Trig.h"

namespace engine {

DrawItem& DrawList::Next() {
  // Items past count are reused, along with the capacity of their point lists, so the caller has
  // to set every field. The reference holds until a later call grows the list.
  if (count == items.size()) items.emplace_back();
  return items[count++];
}

Skeleton::Skeleton(std::shared_ptr<const SkeletonData> data) : data_(std::move(data)) {
  bones_.resize(data_->bones.size());
  // These pointers lead into data_, which the shared pointer keeps alive as long as the skeleton.
  for (size_t i = 0; i < bones_.size(); ++i) bones_[i].data = &data_->bones[i];
  slots_.resize(data_->slots.size());
  for (size_t i = 0; i < slots_.size(); ++i) slots_[i].data = &data_->slots[i];
  SetToSetupPose();
  UpdateWorldTransform();
}

Bone* Skeleton::FindBone(std::string_view name) {
  int i = data_->FindBone(name);
  return i < 0 ? nullptr : &bones_[i];
}

Slot* Skeleton::FindSlot(std::string_view name) {
  int i = data_->FindSlot(name);
  return i < 0 ? nullptr : &slots_[i];
}

bool Skeleton::SetSkin(std::string_view name) {
  // No skin is stored for the default one, because GetAttachment falls back to it anyway.
  if (name.empty() || name == "default") {
    skin_ = nullptr;
    return true;
  }
  const Skin* skin = data_->FindSkin(name);
  if (!skin) {
    LogError(data_->file + ": no skin named '" + std::string(name) + "'");
    return false;
  }
  skin_ = skin;
  return true;
}

std::string_view Skeleton::SkinName() const {
  return skin_ ? std::string_view(skin_->name) : "default";
}

const Attachment* Skeleton::GetAttachment(int slot) const {
  const std::string& name = slots_[slot].attachment;
  if (name.empty()) return nullptr;
  // A skin may cover just some slots; what it lacks comes from the default skin.
  if (skin_) {
    if (const Attachment* a = skin_->Find(slot, name)) return a;
  }
  const Skin* def = data_->DefaultSkin();
  return def ? def->Find(slot, name) : nullptr;
}

bool Skeleton::SetAttachment(std::string_view slot, std::string_view attachment) {
  int i = data_->FindSlot(slot);
  if (i < 0) {
    LogError(data_->file + ": no slot named '" + std::string(slot) + "'");
    return false;
  }
  // An empty name is accepted without a lookup and hides the slot. A failed lookup leaves the slot
  // unchanged.
  if (!attachment.empty()) {
    const Skin* def = data_->DefaultSkin();
    bool known = (skin_ && skin_->Find(i, attachment)) || (def && def->Find(i, attachment));
    if (!known) {
      LogError(data_->file + ": slot '" + std::string(slot) + "' has no attachment '" +
               std::string(attachment) + "' in skin '" + std::string(SkinName()) + "'");
      return false;
    }
  }
  slots_[i].attachment = attachment;
  return true;
}

void Skeleton::SetBonesToSetupPose() {
  for (Bone& b : bones_) {
    b.x = b.data->x;
    b.y = b.data->y;
    b.rotation = b.data->rotation;
    b.scaleX = b.data->scaleX;
    b.scaleY = b.data->scaleY;
  }
}

void Skeleton::SetSlotsToSetupPose() {
  for (Slot& s : slots_) {
    s.color = s.data->color;
    s.attachment = s.data->attachment;
  }
}

void Skeleton::SetToSetupPose() {
  SetBonesToSetupPose();
  SetSlotsToSetupPose();
}

void Skeleton::UpdateWorldTransform() {
  // Parents have to come before their children in the list, since a child reads the matrix its
  // parent got in this pass. A parent at x 10 with scale 2 and no rotation puts a child at x 3 to
  // 16.
  for (Bone& b : bones_) {
    float r = b.rotation * kDeg2Rad, cs = engine::Cos(r), sn = engine::Sin(r);
    // Local (la lb; lc ld) = R * S.
    float la = cs * b.scaleX, lb = -sn * b.scaleY, lc = sn * b.scaleX, ld = cs * b.scaleY;
    float pa, pb, pc, pd, px, py;
    if (b.data->parent < 0) {
      // A root takes the skeleton's own scale and position as its parent.
      pa = scaleX, pb = 0, pc = 0, pd = scaleY, px = x, py = y;
    } else {
      const Bone& p = bones_[b.data->parent];
      pa = p.a, pb = p.b, pc = p.c, pd = p.d, px = p.worldX, py = p.worldY;
    }
    b.a = pa * la + pb * lc;
    b.b = pa * lb + pb * ld;
    b.c = pc * la + pd * lc;
    b.d = pc * lb + pd * ld;
    b.worldX = pa * b.x + pb * b.y + px;
    b.worldY = pc * b.x + pd * b.y + py;
  }
}

void Skeleton::BuildDrawList(DrawList& out) {
  UpdateWorldTransform();
  out.Clear();
  for (size_t i = 0; i < slots_.size(); ++i) {
    const Attachment* att = GetAttachment(int(i));
    if (!att) continue;
    const Slot& slot = slots_[i];
    Color tint{slot.color.r * color.r, slot.color.g * color.g, slot.color.b * color.b,
               slot.color.a * color.a};
    if (tint.a <= 0.0f) continue;
    const Bone& bone = bones_[slot.data->bone];
    // Line width has one number for two axes, so the root of the area factor is used: scales of 2
    // and 8 give 4.
    float widthScale = std::sqrt(std::fabs(bone.a * bone.d - bone.b * bone.c));
    for (const Shape& shape : att->shapes) {
      DrawItem& item = out.Next();
      item.kind = shape.kind == AttachmentShape::Polyline  ? DrawKind::Polyline
                  : shape.kind == AttachmentShape::Picture ? DrawKind::Picture
                                                           : DrawKind::Polygon;
      item.points.resize(shape.points.size());
      for (size_t k = 0; k < shape.points.size(); ++k) item.points[k] = bone.LocalToWorld(shape.points[k]);
      item.width = shape.lineWidth * widthScale;
      item.closed = shape.closed;
      item.color = {shape.color.r * tint.r, shape.color.g * tint.g, shape.color.b * tint.b,
                    shape.color.a * tint.a};
      item.picture = shape.picture;
      item.slot = int(i);
    }
  }
}

}  // namespace engine
