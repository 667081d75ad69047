/*
 * Eases the follow camera's offset up and towards lower z as the pile grows, relative to the
 * offset read by setPlayer.
 */
#include "goldrush/gold_rush_camera_manager.h"

#include <algorithm>

#include "goldrush/player_cont.h"
#include "platform/time.h"

namespace flurry {

void GoldRushCameraManager::setPlayer() {
  m_Camera = gameObject()->GetComponent<FollowCamera>();
  if (!m_Camera) return;
  defaultY = m_Camera->followOffset.y;
  defaultZ = m_Camera->followOffset.z;
}

void GoldRushCameraManager::LateUpdate() {
  PlayerCont* p = player.get();
  if (!p || !m_Camera) {
    setPlayer();
    return;
  }
  // Half the capacity counts as 1: with a maximum of 20, carrying 10 shifts z by -10 and y by +5,
  // and 20 doubles both.
  const float half = float(std::max(1, p->maxBatteryCollect)) * 0.5f;
  getValue = float(std::max(0, p->currentBatteryCollect)) / half;
  z = defaultZ - 10.0f * getValue;
  y = defaultY + 5.0f * getValue;
  // Capped at 1 so a frame longer than 0.2 s cannot overshoot the target.
  const float t = std::clamp(Time::deltaTime * 5.0f, 0.0f, 1.0f);
  Vector3& off = m_Camera->followOffset;
  off.y += (y - off.y) * t;
  off.z += (z - off.z) * t;
}

}  // namespace flurry
