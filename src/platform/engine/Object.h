#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <string>

namespace Zelmor::Engine {

// Shared between an object and every weak handle to it; cleared when the object is destroyed, so a
// handle can tell "destroyed" from "alive" without touching the (possibly freed) object.
struct LifeToken {
  std::atomic<bool> alive{true};
};

// Root of everything that can be created by type name and bound from data (objects, and the small
// polymorphic records owned by them).
class Serializable {
 public:
  virtual ~Serializable() = default;
};

// Identity and name of every engine object (scene objects, components, data assets).
class Object : public Serializable {
 public:
  Object();
  explicit Object(std::string p_name);
  Object(const Object&) = delete;
  Object& operator=(const Object&) = delete;
  ~Object() override;

  // Unique for the process, never reused; 0 is never given.
  std::int64_t GetInstanceID() const { return m_instanceId; }

  const std::string& Name() const { return m_name; }
  void SetName(std::string p_name) { m_name = std::move(p_name); }

  // False once the object has been destroyed (it may still be in memory until the frame's end).
  bool IsAlive() const { return m_token->alive.load(std::memory_order_acquire); }

  const std::shared_ptr<LifeToken>& Token() const { return m_token; }

 protected:
  // Marks the object destroyed for every handle; done by the engine when the destruction is applied.
  void MarkDestroyed() { m_token->alive.store(false, std::memory_order_release); }
  friend class ObjectAccess;

 private:
  std::int64_t m_instanceId;
  std::string m_name;
  std::shared_ptr<LifeToken> m_token;
};

// Engine-internal access to an object's destruction mark.
class ObjectAccess {
 public:
  static void MarkDestroyed(Object& p_object) { p_object.MarkDestroyed(); }
};

// Presence test for a raw pointer that is known not to dangle (a destroyed but not yet freed object
// reads as absent).
inline bool IsPresent(const Object* p_object) { return p_object != nullptr && p_object->IsAlive(); }

}  // namespace Zelmor::Engine
