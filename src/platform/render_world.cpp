#include "platform/render_world.h"

#include "platform/particles.h"

namespace flurry {

void RenderWorld::install() {
  Engine::current().system<RenderWorld>();
  Engine::current().system<Particles>();
}

}  // namespace flurry
