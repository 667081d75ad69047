#pragma once
// Everything game code needs to put things on screen: mesh renderers with their materials,
// the scene's look (sky, fog, light), the view, particle bursts, billboards, characters,
// trails and the ground plain. One include for scene builders.
#include "platform/billboard.h"
#include "platform/character_visual.h"
#include "platform/ground_plane.h"
#include "platform/mesh.h"
#include "platform/mesh_renderer.h"
#include "platform/particles.h"
#include "platform/render_settings.h"
#include "platform/render_view.h"
#include "platform/render_world.h"
#include "platform/trail_points.h"
