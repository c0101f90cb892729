#pragma once

#include <cstddef>
#include <cstdint>
#include <type_traits>

#include "common/events/Args.h"
#include "platform/engine/Object.h"

namespace Tarvo {

// Strict readers of the match's event argument layouts.
//
// Every reader takes its out values first and the argument array last, and returns a success flag:
// - count rule: "exactly n" readers accept only n items, "at least n" readers read the first n of a longer
//   array; when it fails every out value is empty (null, 0, the default record) and the result is false;
// - class test: an item is taken when it is of the expected class or derives from it; anything else (an
//   empty item, a destroyed object) gives an empty out value for that position without stopping the reader;
// - integer items must be boxed int32 exactly: another number type or an enumeration gives 0 and fails;
// - the result is true only when every value the reader needs is present.
//
// The readers are templates over the out types, so this library needs none of the model's classes: the
// caller's out variables name them (PlayerSO, CardElement, CardsContainer, ...) and the class test is made
// against them. The expected classes are named beside each reader.
class EventArgsParser {
 public:
  static constexpr const char* k_tag = "EventArgsParser";

  // [PlayerSO], exactly 1.
  template <class TPlayer>
  static bool ParsePlayerArg(TPlayer*& o_player, const Zelmor::Args& p_args) {
    o_player = nullptr;
    if (!Exactly(p_args, 1)) {
      return false;
    }
    o_player = RefAt<TPlayer>(p_args, 0);
    return o_player != nullptr;
  }

  // [CardsContainer, CardElement, PlayerSO], exactly 3.
  template <class TPlayer, class TCard, class TContainer>
  static bool ParseCardsContainerCardAndPlayerArgs(TPlayer*& o_player, TCard*& o_card, TContainer*& o_container,
                                                   const Zelmor::Args& p_args) {
    o_player = nullptr;
    o_card = nullptr;
    o_container = nullptr;
    if (!Exactly(p_args, 3)) {
      return false;
    }
    o_container = RefAt<TContainer>(p_args, 0);
    o_card = RefAt<TCard>(p_args, 1);
    o_player = RefAt<TPlayer>(p_args, 2);
    return o_player != nullptr && o_card != nullptr && o_container != nullptr;
  }

  // [CardsContainer, CardElement, ...], at least 2.
  template <class TCard, class TContainer>
  static bool ParseCardsContainerAndCardArgs(TCard*& o_card, TContainer*& o_container, const Zelmor::Args& p_args) {
    o_card = nullptr;
    o_container = nullptr;
    if (!AtLeast(p_args, 2)) {
      return false;
    }
    o_container = RefAt<TContainer>(p_args, 0);
    o_card = RefAt<TCard>(p_args, 1);
    return o_card != nullptr && o_container != nullptr;
  }

  // [PlayerSO, CardElement], exactly 2.
  template <class TPlayer, class TCard>
  static bool ParsePlayerAndCardArgs(TPlayer*& o_player, TCard*& o_card, const Zelmor::Args& p_args) {
    return ParseTwo(o_player, o_card, p_args);
  }

  // [PlayerSO, ObelonElement], exactly 2.
  template <class TPlayer, class TObelon>
  static bool ParsePlayerAndObelonArgs(TPlayer*& o_player, TObelon*& o_obelon, const Zelmor::Args& p_args) {
    return ParseTwo(o_player, o_obelon, p_args);
  }

  // [ScientificSymbolsContainer, ScientificSymbol, PlayerSO], exactly 3; the container may be absent.
  template <class TContainer, class TPlayer, class TSymbol>
  static bool ParseContainerPlayerAndScientificSArgs(TContainer*& o_container, TPlayer*& o_player, TSymbol*& o_symbol,
                                                     const Zelmor::Args& p_args) {
    o_container = nullptr;
    o_player = nullptr;
    o_symbol = nullptr;
    if (!Exactly(p_args, 3)) {
      return false;
    }
    o_container = RefAt<TContainer>(p_args, 0);
    o_symbol = RefAt<TSymbol>(p_args, 1);
    o_player = RefAt<TPlayer>(p_args, 2);
    return o_player != nullptr && o_symbol != nullptr;
  }

  // [ObelonsContainer, ObelonElement, ...], at least 2.
  template <class TContainer, class TObelon>
  static bool ParseObeloncontainerAndObelonArgs(TContainer*& o_container, TObelon*& o_obelon,
                                                const Zelmor::Args& p_args) {
    o_container = nullptr;
    o_obelon = nullptr;
    if (!AtLeast(p_args, 2)) {
      return false;
    }
    o_container = RefAt<TContainer>(p_args, 0);
    o_obelon = RefAt<TObelon>(p_args, 1);
    return o_container != nullptr && o_obelon != nullptr;
  }

  // [ObelonsContainer, ObelonElement, PlayerSO], exactly 3.
  template <class TContainer, class TObelon, class TPlayer>
  static bool ParseObeloncontainerPlayerAndObelonArgs(TContainer*& o_container, TObelon*& o_obelon, TPlayer*& o_player,
                                                      const Zelmor::Args& p_args) {
    return ParseThree(o_container, o_obelon, o_player, p_args);
  }

  // [ProgressContainer, ProgressElement, PlayerSO], exactly 3.
  template <class TContainer, class TProgress, class TPlayer>
  static bool ParseProgressContainerPlayerAndObelonArgs(TContainer*& o_container, TProgress*& o_progress,
                                                        TPlayer*& o_player, const Zelmor::Args& p_args) {
    return ParseThree(o_container, o_progress, o_player, p_args);
  }

  // [PlayerSO, ObelonElement, CardElement], exactly 3.
  template <class TPlayer, class TObelon, class TCard>
  static bool ParsePlayerObelonAndCardArgs(TPlayer*& o_player, TObelon*& o_obelon, TCard*& o_card,
                                           const Zelmor::Args& p_args) {
    return ParseThree(o_player, o_obelon, o_card, p_args);
  }

  // [ObelonElement, CardElement, PlayerSO], exactly 3.
  template <class TObelon, class TCard, class TPlayer>
  static bool ParseObelonCardAndPlayerArgs(TObelon*& o_obelon, TCard*& o_card, TPlayer*& o_player,
                                           const Zelmor::Args& p_args) {
    return ParseThree(o_obelon, o_card, o_player, p_args);
  }

  // [int old value, int new value, PlayerSO], exactly 3. The values are written only when both pass the
  // integer test; otherwise both are 0.
  template <class TPlayer>
  static bool ParseCounterValueChangeArgs(TPlayer*& o_player, int32_t& o_oldValue, int32_t& o_newValue,
                                          const Zelmor::Args& p_args) {
    o_player = nullptr;
    o_oldValue = 0;
    o_newValue = 0;
    if (!Exactly(p_args, 3)) {
      return false;
    }
    int32_t oldValue = 0;
    int32_t newValue = 0;
    const bool oldOk = IntAt(p_args, 0, oldValue);
    const bool newOk = IntAt(p_args, 1, newValue);
    if (oldOk && newOk) {
      o_oldValue = oldValue;
      o_newValue = newValue;
    }
    o_player = RefAt<TPlayer>(p_args, 2);
    return o_player != nullptr && oldOk && newOk;
  }

  // [PlayerSO, int value], exactly 2.
  template <class TPlayer>
  static bool ParsePlayerAndIntArgs(TPlayer*& o_player, int32_t& o_value, const Zelmor::Args& p_args) {
    o_player = nullptr;
    o_value = 0;
    if (!Exactly(p_args, 2)) {
      return false;
    }
    o_player = RefAt<TPlayer>(p_args, 0);
    const bool valueOk = IntAt(p_args, 1, o_value);
    return o_player != nullptr && valueOk;
  }

  // [PlayerSO acting, PlayerSO target, CardElement], exactly 3.
  template <class TPlayer, class TTarget, class TCard>
  static bool ParsePlayerPlayerAndCardArgs(TPlayer*& o_player, TTarget*& o_targetPlayer, TCard*& o_card,
                                           const Zelmor::Args& p_args) {
    return ParseThree(o_player, o_targetPlayer, o_card, p_args);
  }

  // [PlayerSO, ProgressElement], exactly 2.
  template <class TPlayer, class TProgress>
  static bool ParsePlayerAndProgressArgs(TPlayer*& o_player, TProgress*& o_progress, const Zelmor::Args& p_args) {
    return ParseTwo(o_player, o_progress, p_args);
  }

  // [ProgressContainer, ProgressElement, PlayerSO], exactly 3.
  template <class TContainer, class TProgress, class TPlayer>
  static bool ParseContainerPlayerAndProgressArgs(TContainer*& o_container, TProgress*& o_progress, TPlayer*& o_player,
                                                  const Zelmor::Args& p_args) {
    return ParseThree(o_container, o_progress, o_player, p_args);
  }

  // [PlayerSO, PlayerSO], exactly 2.
  template <class TFirst, class TSecond>
  static bool ParsePlayersArgs(TFirst*& o_firstPlayer, TSecond*& o_secondPlayer, const Zelmor::Args& p_args) {
    return ParseTwo(o_firstPlayer, o_secondPlayer, p_args);
  }

  // [PlayerSO, boxed Purchase], exactly 2. The purchase is the default record unless item 1 holds one;
  // the result depends on the player alone.
  template <class TPlayer, class TPurchase>
  static bool ParsePlayerAndPurchase(TPlayer*& o_player, TPurchase& o_purchase, const Zelmor::Args& p_args) {
    static_assert(!std::is_pointer_v<TPurchase>, "the purchase is a value record");
    o_player = nullptr;
    o_purchase = TPurchase{};
    if (!Exactly(p_args, 2)) {
      return false;
    }
    o_player = RefAt<TPlayer>(p_args, 0);
    TPurchase purchase{};
    if (p_args[1].TryGet(purchase)) {
      o_purchase = purchase;
    }
    return o_player != nullptr;
  }

  // [PlayerSO, CardElement, ChainLinkElement], exactly 3.
  template <class TPlayer, class TCard, class TChainLink>
  static bool ParsePlayerCardAndChainLink(TPlayer*& o_player, TCard*& o_card, TChainLink*& o_chainLink,
                                          const Zelmor::Args& p_args) {
    return ParseThree(o_player, o_card, o_chainLink, p_args);
  }

  // [CardSlot], exactly 1.
  template <class TSlot>
  static bool ParseCardSlot(TSlot*& o_slot, const Zelmor::Args& p_args) {
    o_slot = nullptr;
    if (!Exactly(p_args, 1)) {
      return false;
    }
    o_slot = RefAt<TSlot>(p_args, 0);
    return o_slot != nullptr;
  }

 private:
  static bool Exactly(const Zelmor::Args& p_args, std::size_t p_count) { return p_args.size() == p_count; }
  static bool AtLeast(const Zelmor::Args& p_args, std::size_t p_count) { return p_args.size() >= p_count; }

  // The item as a T (or a class derived from T); null for any other item or a destroyed object.
  template <class T>
  static T* RefAt(const Zelmor::Args& p_args, std::size_t p_index) {
    static_assert(std::is_base_of_v<Zelmor::Engine::Object, T>, "argument references are engine objects");
    T* value = nullptr;
    if (!p_args[p_index].TryGet(value)) {
      return nullptr;
    }
    return value;
  }

  // Only a boxed int32 passes; an enumeration or another number type gives 0 and fails.
  static bool IntAt(const Zelmor::Args& p_args, std::size_t p_index, int32_t& o_value) {
    o_value = 0;
    const Zelmor::Arg& item = p_args[p_index];
    if (!item.IsOfType<int32_t>() || !item.TryGet(o_value)) {
      o_value = 0;
      return false;
    }
    return true;
  }

  template <class T1, class T2>
  static bool ParseTwo(T1*& o_first, T2*& o_second, const Zelmor::Args& p_args) {
    o_first = nullptr;
    o_second = nullptr;
    if (!Exactly(p_args, 2)) {
      return false;
    }
    o_first = RefAt<T1>(p_args, 0);
    o_second = RefAt<T2>(p_args, 1);
    return o_first != nullptr && o_second != nullptr;
  }

  template <class T1, class T2, class T3>
  static bool ParseThree(T1*& o_first, T2*& o_second, T3*& o_third, const Zelmor::Args& p_args) {
    o_first = nullptr;
    o_second = nullptr;
    o_third = nullptr;
    if (!Exactly(p_args, 3)) {
      return false;
    }
    o_first = RefAt<T1>(p_args, 0);
    o_second = RefAt<T2>(p_args, 1);
    o_third = RefAt<T3>(p_args, 2);
    return o_first != nullptr && o_second != nullptr && o_third != nullptr;
  }
};

}  // namespace Tarvo
