#pragma once

#include <typeindex>
#include <typeinfo>
#include <vector>

namespace Tarvo {

class Effect;
class Element;
class IAScores;
class Power;

// How cards, monuments, progress tokens, powers and effects score themselves for the move evaluator.
// The model library sits below the evaluator and cannot reach IAScores, so each class's hook lives here
// in a table keyed by the class: a class without an entry of its own takes the entry of its nearest
// listed base, and any entry can be replaced, which keeps every class's hook one overridable unit.
// Every hook returns the record it is given; the features change it (and its simulated match) in the
// hook's fixed order.
class IAHooks {
 public:
  static constexpr const char* k_tag = "IAHooks";

  using ElementHook = IAScores& (*)(Element& p_element, IAScores& p_scores, bool p_skipPayement);
  using PowerHook = IAScores& (*)(Power& p_power, IAScores& p_scores, int p_multiplier);
  using EffectHook = IAScores& (*)(Effect& p_effect, Element* p_element, int p_count, IAScores& p_scores);

  // The evaluation of a candidate element; an element of no listed class (or none) leaves the record.
  static IAScores& GetIAScores(Element* p_element, IAScores& p_scores, bool p_skipPayement);
  // A power scored into the record with the given multiplier of its count.
  static IAScores& GetIAScores(Power* p_power, IAScores& p_scores, int p_multiplier);
  // An effect scored with the power's element and count; the base effect leaves the record.
  static IAScores& GetIAScores(Effect* p_effect, Element* p_element, int p_count, IAScores& p_scores);

  // Replaces (or adds) the hook of class T. Set up before any evaluation; main thread only.
  template <class T>
  static void SetElementHook(ElementHook p_hook) {
    Elements().Set(typeid(T), &IsA<Element, T>, p_hook);
  }
  template <class T>
  static void SetPowerHook(PowerHook p_hook) {
    Powers().Set(typeid(T), &IsA<Power, T>, p_hook);
  }
  template <class T>
  static void SetEffectHook(EffectHook p_hook) {
    Effects().Set(typeid(T), &IsA<Effect, T>, p_hook);
  }
  // Puts every hook back to the built-in one.
  static void ResetHooks();

  // The built-in hooks.
  static IAScores& CardElementScores(Element& p_element, IAScores& p_scores, bool p_skipPayement);
  static IAScores& ObelonElementScores(Element& p_element, IAScores& p_scores, bool p_skipPayement);
  static IAScores& ProgressElementScores(Element& p_element, IAScores& p_scores, bool p_skipPayement);
  static IAScores& PowerScores(Power& p_power, IAScores& p_scores, int p_multiplier);
  static IAScores& EffectScores(Effect& p_effect, Element* p_element, int p_count, IAScores& p_scores);
  static IAScores& GetEffectScores(Effect& p_effect, Element* p_element, int p_count, IAScores& p_scores);
  static IAScores& SetResourceCostScores(Effect& p_effect, Element* p_element, int p_count, IAScores& p_scores);
  static IAScores& RemoveScores(Effect& p_effect, Element* p_element, int p_count, IAScores& p_scores);
  static IAScores& BuildFromDiscardScores(Effect& p_effect, Element* p_element, int p_count, IAScores& p_scores);
  static IAScores& GetProgressFrom3OutGameScores(Effect& p_effect, Element* p_element, int p_count, IAScores& p_scores);
  static IAScores& ReplayScores(Effect& p_effect, Element* p_element, int p_count, IAScores& p_scores);
  static IAScores& EconomyScores(Effect& p_effect, Element* p_element, int p_count, IAScores& p_scores);
  static IAScores& ReduceBuildResourceScores(Effect& p_effect, Element* p_element, int p_count, IAScores& p_scores);

 private:
  // Entries are searched by exact class first, then in order by class test: derived classes come first.
  template <class TBase, class THook>
  class HookTable {
   public:
    using Test = bool (*)(const TBase* p_object);
    struct Entry {
      std::type_index type;
      Test test;
      THook hook;
    };

    void Set(const std::type_info& p_type, Test p_test, THook p_hook) {
      for (Entry& entry : m_entries) {
        if (entry.type == std::type_index(p_type)) {
          entry.hook = p_hook;
          return;
        }
      }
      m_entries.insert(m_entries.begin(), Entry{std::type_index(p_type), p_test, p_hook});
    }
    void Append(const std::type_info& p_type, Test p_test, THook p_hook) {
      m_entries.push_back(Entry{std::type_index(p_type), p_test, p_hook});
    }
    void Clear() { m_entries.clear(); }
    THook Find(const TBase& p_object) const {
      const std::type_index type(typeid(p_object));
      for (const Entry& entry : m_entries) {
        if (entry.type == type) {
          return entry.hook;
        }
      }
      for (const Entry& entry : m_entries) {
        if (entry.test(&p_object)) {
          return entry.hook;
        }
      }
      return nullptr;
    }

   private:
    std::vector<Entry> m_entries;
  };

  template <class TBase, class T>
  static bool IsA(const TBase* p_object) {
    return dynamic_cast<const T*>(p_object) != nullptr;
  }
  struct Tables;
  static Tables& AllTables();
  static void Fill(HookTable<Element, ElementHook>& p_elements, HookTable<Power, PowerHook>& p_powers,
                   HookTable<Effect, EffectHook>& p_effects);
  static HookTable<Element, ElementHook>& Elements();
  static HookTable<Power, PowerHook>& Powers();
  static HookTable<Effect, EffectHook>& Effects();
};

}  // namespace Tarvo
