#pragma once
// A digest of the whole world state: every object's name, active flag and transform, every
// component's own live state (Component::hashState) and every stored preference entry. Two
// runs with the same seed and inputs print the same digest.
#include <string>

namespace flurry {

/// 16 hex digits.
std::string worldHash();

}  // namespace flurry
