/*
 * Each frame computes every shown camera's view, picks the highest priority (ties go to the higher
 * shownOrder()), then copies that view or blends towards it.
 */
#include "platform/camera_brain.h"

#include <algorithm>

#include "platform/time.h"

namespace flurry {

std::uint64_t CameraBrain::addCamera(VirtualCamera* c) {
  // Removing first keeps a camera shown again from being listed twice.
  removeCamera(c);
  cameras_.push_back(Ref<VirtualCamera>(c));
  return ++shownCounter_;
}

void CameraBrain::removeCamera(VirtualCamera* c) {
  cameras_.erase(std::remove_if(cameras_.begin(), cameras_.end(),
                                [&](const Ref<VirtualCamera>& r) { return !r || r.get() == c; }),
                 cameras_.end());
}

void CameraBrain::afterLateUpdate(float dt) {
  cameras_.erase(std::remove_if(cameras_.begin(), cameras_.end(),
                                [](const Ref<VirtualCamera>& r) { return !r || !r->isActiveAndEnabled(); }),
                 cameras_.end());
  VirtualCamera* best = nullptr;
  CameraView bestView;
  // Every shown camera keeps tracking its targets, so one that takes over has no catching up to do.
  for (const auto& r : cameras_) {
    VirtualCamera* c = r.get();
    CameraView v = c->computeView(dt);
    if (!best || c->priority > best->priority ||
        (c->priority == best->priority && c->shownOrder() > best->shownOrder())) {
      best = c;
      bestView = v;
    }
  }
  if (!best) {
    // With active_ cleared, the next camera to appear is a cut.
    active_ = nullptr;
    blendLeft_ = 0.0f;
    view_ = CameraView{};
    return;
  }
  if (best != active_.get()) {
    bool first = !active_;
    active_ = best;
    // Starting from the view last produced lets a change in mid-blend continue without a jump.
    blendFrom_ = view_;
    // The first camera of a scene is a cut: there is nothing sensible to blend from.
    blendLeft_ = first || cutNext_ ? 0.0f : blendTime;
  }
  if (cutNext_) blendLeft_ = 0.0f;
  // Spent even if no camera changed; with no camera shown, the early return leaves the request
  // pending.
  cutNext_ = false;
  if (blendLeft_ > 0.0f) {
    blendLeft_ = std::max(0.0f, blendLeft_ - Time::unscaledDeltaTime);
    float u = blendTime > 0.0f ? 1.0f - blendLeft_ / blendTime : 1.0f;
    // Eases both ends: with 0.375 of 0.5 s left, u = 0.25 becomes 0.156.
    u = u * u * (3.0f - 2.0f * u);
    view_.position = Vector3::Lerp(blendFrom_.position, bestView.position, u);
    view_.rotation = Quaternion::Slerp(blendFrom_.rotation, bestView.rotation, u);
    view_.fieldOfView = Mathf::Lerp(blendFrom_.fieldOfView, bestView.fieldOfView, u);
  } else {
    view_ = bestView;
  }
}

}  // namespace flurry
