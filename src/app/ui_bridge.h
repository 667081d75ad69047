#pragma once
// Hands the UI to the render world each frame: canvases lay out for the window's drawable size,
// world-space canvases are placed with the render view's camera, and the UI's quads go on top
// of whatever the scene drew into the render world's list itself.
//
//   beginUiFrame(world);   // before engine.frame: size, projector, an empty list
//   engine.frame(dt);
//   finishUiFrame(world);  // after it: the UI's quads appended
namespace flurry {

class RenderWorld;

/// Before a frame: the screen size for canvases (world.screenWidth × screenHeight), the camera
/// for world-space canvases, and world.ui emptied for the frame.
void beginUiFrame(RenderWorld& world);
/// After a frame: appends the UI system's draw list (when there is a UI) to world.ui.
void finishUiFrame(RenderWorld& world);

}  // namespace flurry
