#pragma once
// The UI, headless: canvases of rect transforms holding images, texts and controls, laid out in
// reference pixels and turned into a draw list for the renderer each frame.
//
// How the app drives it each frame:
//   Canvas::setScreenSize(w, h);        // drawable size in pixels
//   Input::feed...(...);                // the frame's events (app/input_sdl.h)
//   engine.frame(dt);                   // UiSystem lays out, routes pointers, builds the list
//   draw(engine.system<UiSystem>().drawList());
//
// Coordinates: canvas units are reference pixels (1080×1920 design size), y up, origin at the
// canvas's lower left; a rect transform's offset is its object's local position. The draw list
// is in screen pixels, y down. Hit-testing, press and click rules: platform/ui_system.h.
#include "platform/button.h"
#include "platform/canvas.h"
#include "platform/canvas_group.h"
#include "platform/event_system.h"
#include "platform/font.h"
#include "platform/graphic.h"
#include "platform/image.h"
#include "platform/layout_group.h"
#include "platform/pointer_area.h"
#include "platform/rect_transform.h"
#include "platform/scroll_snap.h"
#include "platform/selectable.h"
#include "platform/slider.h"
#include "platform/sprites.h"
#include "platform/text.h"
#include "platform/toggle.h"
#include "platform/ui_draw_list.h"
#include "platform/ui_builder.h"
#include "platform/ui_event.h"
#include "platform/ui_system.h"
#include "platform/ui_tween.h"
