#pragma once
// The snow trail of a racer's ball: the furrow it draws and the snow stock it measures.
#include "platform/snow_trail.h"
