#pragma once
// Loading: the scene loader with its loading screen, and the timed loading bar.
#include "platform/loading_bar.h"
#include "platform/scene_loader.h"
