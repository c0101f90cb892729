#pragma once

#include <string>
#include <vector>

namespace Zelmor::Engine {

class SceneObject;

// Value handle of a scene. It stays readable (name, build index) after the scene is unloaded, but is
// then no longer valid or loaded.
class Scene {
 public:
  Scene() = default;
  explicit Scene(int p_handle) : m_handle(p_handle) {}

  int Handle() const { return m_handle; }
  // The scene exists (loading or loaded).
  bool IsValid() const;
  bool IsLoaded() const;
  std::string Name() const;
  // Index in the build list; -1 for the persistent scene and scenes made at run time.
  int BuildIndex() const;
  // The scene objects kept across loads live in the persistent scene.
  bool IsPersistent() const;
  std::vector<SceneObject*> GetRootObjects() const;
  std::size_t RootCount() const;

  bool operator==(const Scene&) const = default;

 private:
  int m_handle = 0;
};

}  // namespace Zelmor::Engine
