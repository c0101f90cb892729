/*
 * Turns machine graphs written as nested records into linked state and transition assets. Text is
 * parsed to JSON, the JSON is read into plain records with ids resolved to asset pointers, and the
 * records are then built into assets; the records can also be built directly, without any text.
 * Building has two passes, since a transition may name a state that comes later in the graph: the
 * first makes the assets, the second links the targets. Faults from each stage gather as "path:
 * message" texts in one error list. The built assets are owned by the asset store, while the
 * machine and the states hold raw pointers to them.
 */
#pragma once

// Machine graphs written as data: nested state records, from which the state and transition
// assets of a machine are made.
//
// Record form (JSON members):
//   state:      { "name": "Idle", "enter": <action>, "exit": <action>,
//                 "persistence": "None" | "FirstSubstate" | "AllSubstates",
//                 "transitions": [ <transition>... ], "substates": [ <state>... ] }
//   transition: { "name": "...", "on": <event>, "to": "<state name>", "guards": [ <guard>... ],
//                 "do": [ <action>... ] }
// State names are unique in the machine. A transition without "to" is internal. A transition's
// origin is the state that lists it; its name defaults to "<state>.<event>".
//
// In a content file the references are {"$ref": "<asset id>"} and the records are the saved field
// of the machine asset; a stand-alone graph file (StateMachineGraph::LoadText) holds the records
// under "states", with plain asset ids resolved by a resolver.

#include <algorithm>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "game/flow/statemachine/StateMachineAssets.h"
#include "platform/engine/FieldList.h"

namespace Zelmor {

// One transition as read, before any asset is made for it. The event, guards and actions are
// already resolved pointers that the record does not own, but the target is still a name, because
// its state may not have been built yet.
template <class E, class A>
struct GraphTransitionData {
  std::string name;
  E* on = nullptr;
  std::string to;
  std::vector<GuardSO*> guards;
  std::vector<A*> actions;

  static void Describe(Engine::FieldList<GraphTransitionData>& p_fields) {
    p_fields.Field("name", &GraphTransitionData::name);
    p_fields.Field("on", &GraphTransitionData::on);
    p_fields.Field("to", &GraphTransitionData::to);
    p_fields.Field("guards", &GraphTransitionData::guards);
    // The key is "do", a C++ keyword, so the member has another name.
    p_fields.Field("do", &GraphTransitionData::actions);
  }
};

// One state as read, holding its substates by value, so that a single record carries the whole
// subtree below it. The enter and exit actions are optional, and null means none.
template <class E, class A>
struct GraphStateData {
  std::string name;
  A* enter = nullptr;
  A* exit = nullptr;
  std::string persistence;
  std::vector<GraphTransitionData<E, A>> transitions;
  std::vector<GraphStateData> substates;

  static void Describe(Engine::FieldList<GraphStateData>& p_fields) {
    p_fields.Field("name", &GraphStateData::name);
    p_fields.Field("enter", &GraphStateData::enter);
    p_fields.Field("exit", &GraphStateData::exit);
    p_fields.Field("persistence", &GraphStateData::persistence);
    p_fields.Field("transitions", &GraphStateData::transitions);
    p_fields.Field("substates", &GraphStateData::substates);
  }
};

// Turns the plain ids of a stand-alone graph file into assets. A null result is reported as an
// unknown id, and so is an id whose lookup function was not set.
template <class E, class A>
struct GraphResolver {
  std::function<E*(const std::string&)> event;
  std::function<A*(const std::string&)> action;
  std::function<GuardSO*(const std::string&)> guard;
};

// The state and transition assets made from a graph's records, and the faults found on the way.
template <class E, class S, class A, class T>
class GraphAssets {
 public:
  using StateData = GraphStateData<E, A>;
  using TransitionData = GraphTransitionData<E, A>;

  // Makes the assets and lists the top-level states in p_topLevel. Faults are added to Errors();
  // the assets are made all the same so that every fault of a graph is reported at once.
  // p_listPath names the state list in messages ("/states/2/name: ...").
  void Build(const std::vector<StateData>& p_states, std::vector<S*>& o_topLevel,
             const std::string& p_listPath = "/states") {
    // Destroys the assets of an earlier build, so pointers taken from it no longer hold. Errors()
    // is kept, and o_topLevel is appended to, not emptied.
    Clear();
    for (size_t i = 0; i < p_states.size(); ++i)
      o_topLevel.push_back(BuildState(p_states[i], p_listPath + "/" + std::to_string(i), nullptr));
    // Links targets only now that every state has its name entry, so a transition can point
    // forward, backward or to its own state. An unknown name leaves the target unset and is
    // reported at the "to" path.
    for (const PendingTarget& pending : m_targets) {
      S* target = FindState(pending.m_targetName);
      if (target == nullptr)
        Error(pending.m_path, "no state is named \"" + pending.m_targetName + "\"");
      else
        pending.m_transition->m_target = target;
    }
    m_targets.clear();
  }

  // Leaves m_errors alone: faults found before a build stay listed beside those of the build.
  void Clear() {
    m_states.clear();
    m_transitions.clear();
    m_byName.clear();
    m_parents.clear();
    m_targets.clear();
  }

  // Looks in the whole graph, nested states included, and gives null for an unknown name.
  S* FindState(const std::string& p_name) const {
    auto it = m_byName.find(p_name);
    return it == m_byName.end() ? nullptr : it->second;
  }
  // Gives null both for a top-level state and for a state that this graph did not make, so walking
  // up from a state ends at null.
  S* ParentOf(const S* p_state) const {
    auto it = m_parents.find(p_state);
    return it == m_parents.end() ? nullptr : it->second;
  }
  const std::vector<std::unique_ptr<S>>& States() const { return m_states; }
  const std::vector<std::unique_ptr<T>>& Transitions() const { return m_transitions; }
  std::vector<std::string>& Errors() { return m_errors; }
  const std::vector<std::string>& Errors() const { return m_errors; }
  void Error(const std::string& p_path, const std::string& p_message) { m_errors.push_back(p_path + ": " + p_message); }

 private:
  // A target name waiting for the second pass. The transition pointer stays good while
  // m_transitions grows, since the vector moves its unique_ptrs and not the assets they own.
  struct PendingTarget {
    T* m_transition;
    std::string m_targetName;
    std::string m_path;
  };

  // Makes one state, then its transitions, then its substates by recursion. The state is stored
  // before its children are built, so States() lists a parent ahead of its substates.
  S* BuildState(const StateData& p_data, const std::string& p_path, S* p_parent) {
    auto owned = std::make_unique<S>();
    S* state = owned.get();
    m_states.push_back(std::move(owned));
    m_parents[state] = p_parent;
    if (p_data.name.empty()) {
      Error(p_path + "/name", "a state needs a name");
    } else if (m_byName.count(p_data.name) != 0) {
      // The second state is still made and placed in the tree, but the name keeps meaning the
      // first one, so transitions to that name lead there.
      Error(p_path + "/name", "the state name \"" + p_data.name + "\" is used twice");
    } else {
      m_byName[p_data.name] = state;
    }
    // Must come before the transitions are built, because their default names are made from this
    // name.
    state->SetName(p_data.name);
    state->m_enterAction = p_data.enter;
    state->m_exitAction = p_data.exit;
    // An empty text is no fault and leaves the asset's own default in place.
    if (!p_data.persistence.empty() && !TryParsePersistence(p_data.persistence, state->m_persistence))
      Error(p_path + "/persistence", "expected None, FirstSubstate or AllSubstates");
    for (size_t i = 0; i < p_data.transitions.size(); ++i)
      state->m_transitions.push_back(
          BuildTransition(p_data.transitions[i], p_path + "/transitions/" + std::to_string(i), state));
    for (size_t i = 0; i < p_data.substates.size(); ++i)
      state->m_substates.push_back(BuildState(p_data.substates[i], p_path + "/substates/" + std::to_string(i), state));
    return state;
  }

  // Makes one transition of p_origin. A missing event is reported, but the transition is made
  // anyway, so its other faults still come to light.
  T* BuildTransition(const TransitionData& p_data, const std::string& p_path, S* p_origin) {
    auto owned = std::make_unique<T>();
    T* transition = owned.get();
    m_transitions.push_back(std::move(owned));
    transition->Origin(p_origin);
    transition->m_event = p_data.on;
    if (p_data.on == nullptr) Error(p_path + "/on", "a transition needs an event");
    // In a state "Idle", an unnamed transition on an event "Begin" becomes "Idle.Begin"; without
    // an event it becomes "Idle.?".
    transition->SetName(!p_data.name.empty() ? p_data.name
                                             : p_origin->Name() + "." + (p_data.on ? p_data.on->Name() : "?"));
    // An empty "to" queues nothing, so the transition stays internal instead of failing the name
    // lookup.
    if (!p_data.to.empty()) m_targets.push_back({transition, p_data.to, p_path + "/to"});
    for (GuardSO* guard : p_data.guards)
      if (guard != nullptr) transition->m_guards.push_back(guard);
    for (A* action : p_data.actions)
      if (action != nullptr) transition->m_actions.push_back(action);
    return transition;
  }

  std::vector<std::unique_ptr<S>> m_states;
  std::vector<std::unique_ptr<T>> m_transitions;
  std::map<std::string, S*> m_byName;
  std::map<const S*, S*> m_parents;
  std::vector<PendingTarget> m_targets;
  std::vector<std::string> m_errors;
};

// A machine asset with its graph, read from a stand-alone graph file:
//   { "machine": "<name>", "states": [ <state>... ] } with plain ids for events, actions and guards.
template <class E, class S, class A, class T, class M>
class StateMachineGraph {
 public:
  using Assets = GraphAssets<E, S, A, T>;
  using StateData = GraphStateData<E, A>;
  using TransitionData = GraphTransitionData<E, A>;

  // Null when loading found any fault, so callers must test it or IsValid() first. The graph keeps
  // ownership, and the states listed in the machine belong to its assets, so the graph must
  // outlive every use of the machine.
  M* Machine() const { return m_machine.get(); }
  const std::vector<std::string>& Errors() const { return m_assets.Errors(); }
  bool IsValid() const { return m_machine != nullptr && m_assets.Errors().empty(); }
  const Assets& GetAssets() const { return m_assets; }
  S* FindState(const std::string& p_name) const { return m_assets.FindState(p_name); }

  // Returns a graph even when loading fails; the faults are then in Errors() and Machine() is
  // null. The parser is called with exceptions turned off, so malformed text comes back as a
  // discarded value and not as a throw.
  static std::unique_ptr<StateMachineGraph> LoadText(const std::string& p_text, const GraphResolver<E, A>& p_resolver) {
    auto graph = std::unique_ptr<StateMachineGraph>(new StateMachineGraph());
    nlohmann::json json = nlohmann::json::parse(p_text, nullptr, false);
    if (json.is_discarded())
      graph->m_assets.Error("/", "the graph is not valid JSON");
    else
      graph->Read(json, p_resolver);
    return graph;
  }

 private:
  StateMachineGraph() = default;

  // Reads the JSON into records, builds the assets from them and merges the faults of both steps.
  // It goes on after most faults so that one load reports as many as it can, and drops the machine
  // at the end if there were any.
  void Read(const nlohmann::json& p_json, const GraphResolver<E, A>& p_resolver) {
    if (!p_json.is_object()) {
      m_assets.Error("/", "the graph must be an object");
      return;
    }
    m_machine = std::make_unique<M>();
    if (p_json.contains("machine") && p_json["machine"].is_string())
      m_machine->SetName(p_json["machine"].template get<std::string>());
    else
      m_assets.Error("/machine", "a machine name is required");
    std::vector<StateData> states;
    if (!p_json.contains("states") || !p_json["states"].is_array()) {
      m_assets.Error("/states", "a state list is required");
    } else {
      const auto& list = p_json["states"];
      for (size_t i = 0; i < list.size(); ++i)
        states.push_back(ReadState(list[i], "/states/" + std::to_string(i), p_resolver));
    }
    std::vector<std::string> readErrors;
    // Sets the reading faults aside and leaves the list empty, so that after the build it holds
    // the build's faults alone and the two can be compared.
    readErrors.swap(m_assets.Errors());
    m_assets.Build(states, m_machine->m_states);
    // A reference that did not resolve was reported where it was read; the build sees it missing.
    std::vector<std::string> readPaths;
    readPaths.reserve(readErrors.size());
    for (const auto& e : readErrors) readPaths.push_back(e.substr(0, e.find(": ")));
    // Both steps use the same paths. If the event at "/states/0/transitions/1/on" did not resolve,
    // the build also finds it missing and reports that path; its message is skipped and the more
    // exact one from reading stays.
    for (const auto& e : m_assets.Errors()) {
      std::string path = e.substr(0, e.find(": "));
      if (std::find(readPaths.begin(), readPaths.end(), path) == readPaths.end()) readErrors.push_back(e);
    }
    m_assets.Errors().swap(readErrors);
    // A machine with any fault is not handed out. The assets stay, so FindState can still return
    // states of a failed graph.
    if (!m_assets.Errors().empty()) m_machine.reset();
  }

  // Reports members outside p_known, so a misspelt optional member such as "entr" shows up as
  // "/states/0/entr: unknown member" and is not silently ignored.
  void CheckMembers(const nlohmann::json& p_json, const std::string& p_path,
                    std::initializer_list<const char*> p_known) {
    for (const auto& item : p_json.items()) {
      bool known = false;
      for (const char* key : p_known) known = known || item.key() == key;
      if (!known) m_assets.Error(p_path + "/" + item.key(), "unknown member");
    }
  }

  // A missing member and a null one both read as an empty text without a fault; any other type
  // that is not text is reported and then also reads as empty.
  std::string ReadString(const nlohmann::json& p_json, const char* p_key, const std::string& p_path) {
    if (!p_json.contains(p_key) || p_json[p_key].is_null()) return {};
    if (!p_json[p_key].is_string()) {
      m_assets.Error(p_path + "/" + p_key, "expected a text");
      return {};
    }
    return p_json[p_key].template get<std::string>();
  }

  // Turns one id into its asset. Each way to fail adds an error at p_path and returns null, so
  // callers need not report it again.
  template <class R>
  R* Resolve(const nlohmann::json& p_json, const std::string& p_path,
             const std::function<R*(const std::string&)>& p_find, const char* p_what) {
    if (!p_json.is_string()) {
      m_assets.Error(p_path, std::string("expected ") + p_what + " id");
      return nullptr;
    }
    std::string id = p_json.template get<std::string>();
    R* found = p_find ? p_find(id) : nullptr;
    if (found == nullptr) m_assets.Error(p_path, std::string("no ") + p_what + " \"" + id + "\"");
    return found;
  }

  // Reads an optional list of ids. Entries that fail are left out of the result, but their errors
  // carry the index from the file: if entry 1 of 3 is unknown, two pointers come back and the
  // error path ends in "/1".
  template <class R>
  std::vector<R*> ResolveList(const nlohmann::json& p_json, const char* p_key, const std::string& p_path,
                              const std::function<R*(const std::string&)>& p_find, const char* p_what) {
    std::vector<R*> out;
    if (!p_json.contains(p_key)) return out;
    const auto& list = p_json[p_key];
    if (!list.is_array()) {
      m_assets.Error(p_path + "/" + p_key, "expected a list");
      return out;
    }
    for (size_t i = 0; i < list.size(); ++i)
      if (R* found = Resolve<R>(list[i], p_path + "/" + p_key + "/" + std::to_string(i), p_find, p_what))
        out.push_back(found);
    return out;
  }

  // Reads a state and, by recursion, its substates. A faulty entry still yields a record, which
  // keeps the list positions equal to those in the file; the build makes its paths from these
  // positions, and the merge of errors relies on them matching.
  StateData ReadState(const nlohmann::json& p_json, const std::string& p_path, const GraphResolver<E, A>& p_resolver) {
    StateData data;
    if (!p_json.is_object()) {
      m_assets.Error(p_path, "a state must be an object");
      return data;
    }
    CheckMembers(p_json, p_path, {"name", "enter", "exit", "persistence", "transitions", "substates"});
    data.name = ReadString(p_json, "name", p_path);
    // Null counts as no action here and for "exit", whereas a null "on" in a transition is a
    // fault.
    if (p_json.contains("enter") && !p_json["enter"].is_null())
      data.enter = Resolve<A>(p_json["enter"], p_path + "/enter", p_resolver.action, "action");
    if (p_json.contains("exit") && !p_json["exit"].is_null())
      data.exit = Resolve<A>(p_json["exit"], p_path + "/exit", p_resolver.action, "action");
    data.persistence = ReadString(p_json, "persistence", p_path);
    if (p_json.contains("transitions")) {
      const auto& list = p_json["transitions"];
      if (!list.is_array())
        m_assets.Error(p_path + "/transitions", "expected a list");
      else
        for (size_t i = 0; i < list.size(); ++i)
          data.transitions.push_back(ReadTransition(list[i], p_path + "/transitions/" + std::to_string(i), p_resolver));
    }
    if (p_json.contains("substates")) {
      const auto& list = p_json["substates"];
      if (!list.is_array())
        m_assets.Error(p_path + "/substates", "expected a list");
      else
        for (size_t i = 0; i < list.size(); ++i)
          data.substates.push_back(ReadState(list[i], p_path + "/substates/" + std::to_string(i), p_resolver));
    }
    return data;
  }

  // Reads one transition. "to" is kept as a name and is not checked here, since the states are not
  // known until the build.
  TransitionData ReadTransition(const nlohmann::json& p_json, const std::string& p_path,
                                const GraphResolver<E, A>& p_resolver) {
    TransitionData data;
    if (!p_json.is_object()) {
      m_assets.Error(p_path, "a transition must be an object");
      return data;
    }
    CheckMembers(p_json, p_path, {"name", "on", "to", "guards", "do"});
    data.name = ReadString(p_json, "name", p_path);
    if (p_json.contains("on"))
      data.on = Resolve<E>(p_json["on"], p_path + "/on", p_resolver.event, "event");
    else
      m_assets.Error(p_path + "/on", "a transition needs an event");
    data.to = ReadString(p_json, "to", p_path);
    data.guards = ResolveList<GuardSO>(p_json, "guards", p_path, p_resolver.guard, "guard");
    data.actions = ResolveList<A>(p_json, "do", p_path, p_resolver.action, "action");
    return data;
  }

  std::unique_ptr<M> m_machine;
  Assets m_assets;
};

}  // namespace Zelmor
