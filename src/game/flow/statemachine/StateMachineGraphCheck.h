/*
 * Checks a built graph for faults that loading does not look for, and prints it as an indented
 * text tree. The checks look for states that cannot be reached, events already taken by an
 * enclosing state and player moves without their guards. They walk upward through the parent links
 * kept by the graph's assets and downward through the substate lists. Results are plain texts
 * appended to the loading errors, so an empty list means that neither step found a fault.
 */
#pragma once

// Static checks of a loaded graph, and its printed tree.

#include <algorithm>
#include <functional>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "game/flow/statemachine/StateMachineGraph.h"

namespace Zelmor {

// What the guard checks need to know about a game's events. Without isTryEvent no transition is
// checked for guards.
template <class E>
struct GraphCheckRules {
  // Events through which a player tries a move; their transitions need the turn guard and a legality guard.
  std::function<bool(const E*)> isTryEvent;
  // The names of the guards that judge the move of a try event (any of them is enough).
  std::function<std::vector<std::string>(const E*)> legalityGuards;
  // When empty, the turn guard is not asked for.
  std::string turnGuard;
};

// Holds no state: each call works on the graph or machine passed in and changes neither.
template <class E, class S, class A, class T, class M>
class StateMachineGraphCheck {
 public:
  using Graph = StateMachineGraph<E, S, A, T, M>;
  using Assets = GraphAssets<E, S, A, T>;

  // A graph that failed to load has no machine to walk, so its loading errors are the whole
  // result.
  static std::vector<std::string> Check(const Graph& p_graph, const GraphCheckRules<E>& p_rules) {
    if (p_graph.Machine() == nullptr) return p_graph.Errors();
    return Check(*p_graph.Machine(), p_graph.GetAssets(), p_rules);
  }

  static std::string PrintTree(const Graph& p_graph) {
    return p_graph.Machine() == nullptr ? std::string() : PrintTree(*p_graph.Machine());
  }

  static std::vector<std::string> Check(const M& p_machine, const Assets& p_graph, const GraphCheckRules<E>& p_rules) {
    std::vector<std::string> errors = p_graph.Errors();
    const M* machine = &p_machine;
    if (machine->m_states.empty()) errors.push_back("the machine has no state");

    // Unreachable states are listed one by one, so a cut-off parent and its substates each give a
    // line.
    std::set<const S*> reached = Reachable(p_machine, p_graph);
    for (const auto& state : p_graph.States())
      if (reached.count(state.get()) == 0) errors.push_back("state " + state->Name() + " is unreachable");

    for (const auto& state : p_graph.States()) {
      for (T* transition : state->m_transitions) {
        const std::string where = "transition " + transition->Name() + " of " + state->Name();
        // The ancestor registers first and would always take the event.
        for (S* up = p_graph.ParentOf(state.get()); up != nullptr; up = p_graph.ParentOf(up)) {
          // Compares events alone: an ancestor's transition counts even if it has guards, and each
          // match adds its own error.
          for (T* other : up->m_transitions)
            if (other->m_event == transition->m_event)
              errors.push_back(where + ": its event is also taken by " + up->Name());
        }
        if (p_rules.isTryEvent && transition->m_event != nullptr && p_rules.isTryEvent(transition->m_event))
          CheckTryGuards(transition, where, p_rules, errors);
      }
    }
    return errors;
  }

  static std::string PrintTree(const M& p_machine) {
    std::ostringstream out;
    out << p_machine.Name() << '\n';
    for (S* state : p_machine.m_states) PrintState(out, state, 1);
    return out.str();
  }

 private:
  // Reports a missing turn guard and a missing legality guard separately, so one transition can
  // give two errors. Guards are matched by asset name.
  static void CheckTryGuards(T* p_transition, const std::string& p_where, const GraphCheckRules<E>& p_rules,
                             std::vector<std::string>& o_errors) {
    auto has = [&](const std::string& p_name) {
      return std::any_of(p_transition->m_guards.begin(), p_transition->m_guards.end(),
                         [&](GuardSO* g) { return g != nullptr && g->Name() == p_name; });
    };
    if (!p_rules.turnGuard.empty() && !has(p_rules.turnGuard))
      o_errors.push_back(p_where + ": a try transition needs the guard " + p_rules.turnGuard);
    std::vector<std::string> legality =
        p_rules.legalityGuards ? p_rules.legalityGuards(p_transition->m_event) : std::vector<std::string>{};
    // One match is enough. With no names given for the event nothing can match, so the transition
    // is reported; with names "A" and "B" the text ends in "A or B".
    bool legal = std::any_of(legality.begin(), legality.end(), has);
    if (!legal) {
      std::string names;
      for (const auto& name : legality) names += (names.empty() ? "" : " or ") + name;
      o_errors.push_back(p_where + ": a try transition needs its legality guard" + (names.empty() ? "" : " " + names));
    }
  }

  // The states that the machine can be in, or be inside of, starting from its construction.
  static std::set<const S*> Reachable(const M& p_machine, const Assets& p_graph) {
    // Kept apart from visitedCurrent because a state can be reached as the parent of the current
    // one without having been current itself.
    std::set<const S*> reached;
    std::set<const S*> visitedCurrent;
    std::vector<const S*> todo;
    const M* machine = &p_machine;
    if (machine->m_states.empty()) return reached;
    // The start is the first top-level state itself; the descent to first substates is applied to
    // transition targets.
    todo.push_back(machine->m_states.front());
    while (!todo.empty()) {
      const S* current = todo.back();
      todo.pop_back();
      // A state is expanded once, which ends the loop when transitions form a cycle.
      if (!visitedCurrent.insert(current).second) continue;
      // Being in a state means being inside its ancestors too, so they count as reached and their
      // transitions can fire from here. If "Match" has the first substate "Draft", a transition to
      // "Match" queues "Draft", and this walk then marks both.
      for (const S* s = current; s != nullptr; s = p_graph.ParentOf(s)) {
        reached.insert(s);
        for (T* transition : s->m_transitions) {
          if (transition->m_target == nullptr) continue;
          // Entering a state goes down its first substates; remembered substates were reached before.
          const S* leaf = transition->m_target;
          while (!leaf->m_substates.empty()) leaf = leaf->m_substates.front();
          todo.push_back(leaf);
        }
      }
    }
    return reached;
  }

  // Prints a state, its transitions and then its substates, two spaces deeper per level. At depth
  // 1 the state is indented by 2 and its transitions by 4, as in "Begin -> Play [G1, G2] : A1 A2".
  static void PrintState(std::ostringstream& p_out, const S* p_state, int p_depth) {
    std::string indent(static_cast<size_t>(p_depth) * 2, ' ');
    p_out << indent << p_state->Name();
    if (p_state->m_persistence != PersistenceType::None) p_out << " [" << ToString(p_state->m_persistence) << "]";
    if (p_state->m_enterAction != nullptr) p_out << " enter: " << p_state->m_enterAction->Name();
    if (p_state->m_exitAction != nullptr) p_out << " exit: " << p_state->m_exitAction->Name();
    p_out << '\n';
    for (const T* transition : p_state->m_transitions) {
      p_out << indent << "  " << (transition->m_event != nullptr ? transition->m_event->Name() : "?") << " -> "
            << (transition->m_target != nullptr ? transition->m_target->Name() : "(internal)");
      if (!transition->m_guards.empty()) {
        p_out << " [";
        for (size_t i = 0; i < transition->m_guards.size(); ++i)
          p_out << (i ? ", " : "") << transition->m_guards[i]->Name();
        p_out << ']';
      }
      if (!transition->m_actions.empty()) {
        p_out << " :";
        for (const A* action : transition->m_actions) p_out << ' ' << action->Name();
      }
      p_out << '\n';
    }
    for (const S* substate : p_state->m_substates) PrintState(p_out, substate, p_depth + 1);
  }
};

}  // namespace Zelmor
