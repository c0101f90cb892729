#pragma once

// A machine asset read from a JSON graph file, with the state and transition assets it owns.
//
// File form:
//   { "machine": "GameStep",
//     "states": [ { "name": "Idle", "enter": "<action id>", "exit": "<action id>",
//                   "persistence": "None" | "FirstSubstate" | "AllSubstates",
//                   "transitions": [ { "name": "...", "on": "<event id>", "to": "<state name>",
//                                      "guards": ["<guard id>", ...], "do": ["<action id>", ...] } ],
//                   "substates": [ ... ] } ] }
// State names are unique in the machine. A transition without "to" (or with null) is internal.
// A transition's origin is the state that lists it. Events, actions and guards are assets found
// by id through the resolver.

#include <functional>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "game/flow/statemachine/StateMachineAssets.h"

namespace Zelmor {

template <class E, class A>
struct GraphResolver {
  std::function<E*(const std::string&)> event;
  std::function<A*(const std::string&)> action;
  std::function<GuardSO*(const std::string&)> guard;
};

template <class E, class S, class A, class T, class M>
class StateMachineGraph {
 public:
  M* Machine() const { return m_machine.get(); }
  const std::vector<std::string>& Errors() const { return m_errors; }
  bool IsValid() const { return m_machine != nullptr && m_errors.empty(); }

  S* FindState(const std::string& p_name) const {
    auto it = m_statesByName.find(p_name);
    return it == m_statesByName.end() ? nullptr : it->second;
  }
  const std::vector<std::unique_ptr<S>>& StateAssets() const { return m_stateAssets; }
  const std::vector<std::unique_ptr<T>>& TransitionAssets() const { return m_transitionAssets; }
  S* ParentOf(const S* p_state) const {
    auto it = m_parents.find(p_state);
    return it == m_parents.end() ? nullptr : it->second;
  }

  // Reads a graph; on failure the errors name the JSON path of each fault and no machine is kept.
  static std::unique_ptr<StateMachineGraph> Load(const nlohmann::json& p_json, const GraphResolver<E, A>& p_resolver) {
    auto graph = std::unique_ptr<StateMachineGraph>(new StateMachineGraph());
    graph->Read(p_json, p_resolver);
    return graph;
  }

  static std::unique_ptr<StateMachineGraph> LoadText(const std::string& p_text, const GraphResolver<E, A>& p_resolver) {
    nlohmann::json json = nlohmann::json::parse(p_text, nullptr, false);
    if (json.is_discarded()) {
      auto graph = std::unique_ptr<StateMachineGraph>(new StateMachineGraph());
      graph->m_errors.push_back("the graph is not valid JSON");
      return graph;
    }
    return Load(json, p_resolver);
  }

 private:
  struct PendingTarget {
    T* m_transition;
    std::string m_targetName;
    std::string m_path;
  };

  StateMachineGraph() = default;

  void Error(const std::string& p_path, const std::string& p_message) { m_errors.push_back(p_path + ": " + p_message); }

  void Read(const nlohmann::json& p_json, const GraphResolver<E, A>& p_resolver) {
    if (!p_json.is_object()) {
      Error("/", "the graph must be an object");
      return;
    }
    m_machine = std::make_unique<M>();
    if (p_json.contains("machine") && p_json["machine"].is_string())
      m_machine->SetName(p_json["machine"].template get<std::string>());
    else
      Error("/machine", "a machine name is required");
    if (!p_json.contains("states") || !p_json["states"].is_array()) {
      Error("/states", "a state list is required");
    } else {
      const auto& states = p_json["states"];
      for (size_t i = 0; i < states.size(); ++i) {
        if (S* state = ReadState(states[i], "/states/" + std::to_string(i), nullptr, p_resolver))
          m_machine->m_states.push_back(state);
      }
    }
    for (const PendingTarget& pending : m_targets) {
      S* target = FindState(pending.m_targetName);
      if (target == nullptr)
        Error(pending.m_path, "no state is named \"" + pending.m_targetName + "\"");
      else
        pending.m_transition->m_target = target;
    }
    if (!m_errors.empty()) m_machine.reset();
  }

  S* ReadState(const nlohmann::json& p_json, const std::string& p_path, S* p_parent,
               const GraphResolver<E, A>& p_resolver) {
    if (!p_json.is_object()) {
      Error(p_path, "a state must be an object");
      return nullptr;
    }
    auto owned = std::make_unique<S>();
    S* state = owned.get();
    m_stateAssets.push_back(std::move(owned));
    m_parents[state] = p_parent;

    std::string name = p_json.value("name", std::string());
    if (name.empty()) {
      Error(p_path + "/name", "a state needs a name");
    } else if (m_statesByName.count(name) != 0) {
      Error(p_path + "/name", "the state name \"" + name + "\" is used twice");
    } else {
      m_statesByName[name] = state;
    }
    state->SetName(name);

    for (const char* key : {"enter", "exit"}) {
      if (!p_json.contains(key) || p_json[key].is_null()) continue;
      A* action = ResolveAction(p_json[key], p_path + "/" + key, p_resolver);
      if (std::string(key) == "enter")
        state->m_enterAction = action;
      else
        state->m_exitAction = action;
    }
    if (p_json.contains("persistence")) {
      PersistenceType persistence = PersistenceType::None;
      if (!p_json["persistence"].is_string() ||
          !TryParsePersistence(p_json["persistence"].template get<std::string>(), persistence))
        Error(p_path + "/persistence", "expected None, FirstSubstate or AllSubstates");
      state->m_persistence = persistence;
    }
    for (const auto& [key, value] : p_json.items()) {
      if (key != "name" && key != "enter" && key != "exit" && key != "persistence" && key != "transitions" &&
          key != "substates")
        Error(p_path + "/" + key, "unknown member");
    }
    if (p_json.contains("transitions")) {
      const auto& list = p_json["transitions"];
      if (!list.is_array()) {
        Error(p_path + "/transitions", "expected a list");
      } else {
        for (size_t i = 0; i < list.size(); ++i)
          if (T* transition = ReadTransition(list[i], p_path + "/transitions/" + std::to_string(i), state, p_resolver))
            state->m_transitions.push_back(transition);
      }
    }
    if (p_json.contains("substates")) {
      const auto& list = p_json["substates"];
      if (!list.is_array()) {
        Error(p_path + "/substates", "expected a list");
      } else {
        for (size_t i = 0; i < list.size(); ++i)
          if (S* substate = ReadState(list[i], p_path + "/substates/" + std::to_string(i), state, p_resolver))
            state->m_substates.push_back(substate);
      }
    }
    return state;
  }

  T* ReadTransition(const nlohmann::json& p_json, const std::string& p_path, S* p_origin,
                    const GraphResolver<E, A>& p_resolver) {
    if (!p_json.is_object()) {
      Error(p_path, "a transition must be an object");
      return nullptr;
    }
    auto owned = std::make_unique<T>();
    T* transition = owned.get();
    m_transitionAssets.push_back(std::move(owned));
    transition->Origin(p_origin);

    std::string eventId = p_json.value("on", std::string());
    if (eventId.empty()) {
      Error(p_path + "/on", "a transition needs an event");
    } else {
      transition->m_event = p_resolver.event ? p_resolver.event(eventId) : nullptr;
      if (transition->m_event == nullptr) Error(p_path + "/on", "no event \"" + eventId + "\"");
    }
    std::string name = p_json.value("name", std::string());
    if (name.empty()) name = p_origin->Name() + "." + eventId;
    transition->SetName(name);

    if (p_json.contains("to") && !p_json["to"].is_null()) {
      if (!p_json["to"].is_string())
        Error(p_path + "/to", "expected a state name");
      else
        m_targets.push_back({transition, p_json["to"].template get<std::string>(), p_path + "/to"});
    }
    if (p_json.contains("guards")) {
      const auto& list = p_json["guards"];
      if (!list.is_array()) {
        Error(p_path + "/guards", "expected a list");
      } else {
        for (size_t i = 0; i < list.size(); ++i) {
          std::string path = p_path + "/guards/" + std::to_string(i);
          if (!list[i].is_string()) {
            Error(path, "expected a guard id");
            continue;
          }
          std::string id = list[i].template get<std::string>();
          GuardSO* guard = p_resolver.guard ? p_resolver.guard(id) : nullptr;
          if (guard == nullptr)
            Error(path, "no guard \"" + id + "\"");
          else
            transition->m_guards.push_back(guard);
        }
      }
    }
    if (p_json.contains("do")) {
      const auto& list = p_json["do"];
      if (!list.is_array()) {
        Error(p_path + "/do", "expected a list");
      } else {
        for (size_t i = 0; i < list.size(); ++i)
          if (A* action = ResolveAction(list[i], p_path + "/do/" + std::to_string(i), p_resolver))
            transition->m_actions.push_back(action);
      }
    }
    for (const auto& [key, value] : p_json.items()) {
      if (key != "name" && key != "on" && key != "to" && key != "guards" && key != "do")
        Error(p_path + "/" + key, "unknown member");
    }
    return transition;
  }

  A* ResolveAction(const nlohmann::json& p_json, const std::string& p_path, const GraphResolver<E, A>& p_resolver) {
    if (!p_json.is_string()) {
      Error(p_path, "expected an action id");
      return nullptr;
    }
    std::string id = p_json.template get<std::string>();
    A* action = p_resolver.action ? p_resolver.action(id) : nullptr;
    if (action == nullptr) Error(p_path, "no action \"" + id + "\"");
    return action;
  }

  std::unique_ptr<M> m_machine;
  std::vector<std::unique_ptr<S>> m_stateAssets;
  std::vector<std::unique_ptr<T>> m_transitionAssets;
  std::map<std::string, S*> m_statesByName;
  std::map<const S*, S*> m_parents;
  std::vector<PendingTarget> m_targets;
  std::vector<std::string> m_errors;
};

}  // namespace Zelmor
