#pragma once

#include <string>

#include "game/model/Element.h"

namespace Tarvo {

// A resource kind. The family (raw or manufactured) is the run-time class of the asset.
class ResourceElement : public Element {
 public:
  static constexpr const char* k_tag = "ResourceElement";

  std::string m_uiMaterial;

  static void Describe(Zelmor::Engine::FieldList<ResourceElement>& p_fields);

  const std::string& UIMaterial() const { return m_uiMaterial; }
};

// Raw resources: wood, clay, stone.
class PrimaryResource : public ResourceElement {
 public:
  static constexpr const char* k_tag = "PrimaryResource";
};

// Manufactured resources: glass, papyrus.
class ManufacturedResource : public ResourceElement {
 public:
  static constexpr const char* k_tag = "ManufacturedResource";
};

}  // namespace Tarvo
