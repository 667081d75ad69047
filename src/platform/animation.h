#pragma once
// Animation: the Animator component and the character state machines it plays.
#include "platform/animator.h"
#include "platform/animator_controller.h"
