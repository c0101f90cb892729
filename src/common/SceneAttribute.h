#pragma once

namespace Zelmor {

// Marks a text field that names a scene, for content tools. It changes nothing at run time.
struct SceneAttribute {};

}  // namespace Zelmor
