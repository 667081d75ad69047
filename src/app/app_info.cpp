// The app shell's sources live in this folder; this file keeps the library non-empty until the
// window and renderer land beside it.
namespace flurry::app {
const char* appName() { return "Flurry"; }
}  // namespace flurry::app
