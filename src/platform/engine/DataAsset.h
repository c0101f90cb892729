#pragma once

#include <memory>
#include <string>

#include "platform/engine/FieldList.h"
#include "platform/engine/Object.h"

namespace Zelmor::Engine {

// Base of the data assets authored as content. The loader creates every asset, binds its saved
// fields, then runs NotifyAfterLoad on all and NotifyEnable on all; unloading runs NotifyDestroy.
// Subclasses override the protected hooks; the Notify* drivers keep each hook to its proper time
// (enable and disable alternate, destroy disables first and runs once).
class DataAsset : public Object {
 public:
  DataAsset() = default;
  ~DataAsset() override = default;

  // Path-like key of the asset in its content ("vars/Age"); empty for run-time objects.
  const std::string& Id() const { return m_id; }
  void SetId(std::string p_id) { m_id = std::move(p_id); }

  void NotifyAfterLoad() { OnAfterLoad(); }
  void NotifyEnable();
  void NotifyDisable();
  // Disables when enabled, runs OnDestroy once, and marks the asset destroyed for every Ref.
  void NotifyDestroy();
  bool IsEnabled() const { return m_enabled; }

  // A new asset of the same type with the saved fields copied (owned values deep, references
  // shared), the same name and id, run-time fields at their defaults, and no hook run. The default
  // copies through the type registry, so the type must be registered.
  virtual std::unique_ptr<DataAsset> Clone() const;

  static void Describe(FieldList<DataAsset>&) {}

 protected:
  // Right after the saved fields were bound (run-time state := saved state).
  virtual void OnAfterLoad() {}
  virtual void OnEnable() {}
  virtual void OnDisable() {}
  virtual void OnDestroy() {}

 private:
  std::string m_id;
  bool m_enabled = false;
  bool m_destroyed = false;
};

struct DataAssetDeleter {
  void operator()(DataAsset* p_asset) const;
};

// An owned run-time copy; releasing it disables and destroys the copy.
template <class T>
using AssetCopy = std::unique_ptr<T, DataAssetDeleter>;

// The run-time copy of an asset: Clone, then after-load and enable on the copy.
template <class T>
AssetCopy<T> InstantiateAsset(const T& p_asset) {
  std::unique_ptr<DataAsset> copy = p_asset.Clone();
  if (dynamic_cast<T*>(copy.get()) == nullptr) return AssetCopy<T>();
  AssetCopy<T> owned(static_cast<T*>(copy.release()));
  owned->NotifyAfterLoad();
  owned->NotifyEnable();
  return owned;
}

}  // namespace Zelmor::Engine
