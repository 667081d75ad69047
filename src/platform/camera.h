#pragma once
// Cameras: the brain that picks what the player looks through, the follow cameras of the race
// and the orbit camera of the item shop.
#include "platform/camera_brain.h"
#include "platform/follow_camera.h"
#include "platform/orbit_camera.h"
#include "platform/virtual_camera.h"
