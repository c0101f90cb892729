/*
 * Defines resources as elements with a material, split into two families that differ only in their
 * class and kind. The kind is set once by the constructor, and each class's IsKind says which
 * kinds count as that class.
 */
#pragma once

#include <string>

#include "game/model/Element.h"

namespace Tarvo {

// A resource kind. The family (raw or manufactured) is the run-time class of the asset.
class ResourceElement : public Element {
 public:
  static constexpr const char* k_tag = "ResourceElement";
  // Accepts the kinds of both families as well as its own, so a raw or manufactured resource also
  // passes as a plain resource. A new family must be added here too.
  static constexpr bool IsKind(ElementKind p_kind) {
    return p_kind == ElementKind::Resource || p_kind == ElementKind::PrimaryResource ||
           p_kind == ElementKind::ManufacturedResource;
  }

  ResourceElement() : Element(ElementKind::Resource) {}

  std::string m_uiMaterial;

  static void Describe(Zelmor::Engine::FieldList<ResourceElement>& p_fields);

  const std::string& UIMaterial() const { return m_uiMaterial; }

 protected:
  // Lets a family pass its own kind to Element instead of the general Resource kind.
  explicit ResourceElement(ElementKind p_kind) : Element(p_kind) {}
};

// Raw resources: wood, clay, stone.
class PrimaryResource : public ResourceElement {
 public:
  static constexpr const char* k_tag = "PrimaryResource";
  static constexpr bool IsKind(ElementKind p_kind) { return p_kind == ElementKind::PrimaryResource; }

  PrimaryResource() : ResourceElement(ElementKind::PrimaryResource) {}
};

// Manufactured resources: glass, papyrus.
class ManufacturedResource : public ResourceElement {
 public:
  static constexpr const char* k_tag = "ManufacturedResource";
  static constexpr bool IsKind(ElementKind p_kind) { return p_kind == ElementKind::ManufacturedResource; }

  ManufacturedResource() : ResourceElement(ElementKind::ManufacturedResource) {}
};

}  // namespace Tarvo
