#pragma once
// Splines: the path (SplineComputer, with its trigger groups) and the follower that moves an
// object along it (SplineFollower).
#include "platform/spline_computer.h"
#include "platform/spline_follower.h"
