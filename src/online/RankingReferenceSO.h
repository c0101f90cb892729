#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "common/events/Delegate.h"
#include "platform/engine/DataAsset.h"
#include "platform/engine/FieldList.h"

namespace Tarvo {

// A league of the rank divisions; leagues are told apart by identity.
class RankLeagueSO : public Zelmor::Engine::DataAsset {
 public:
  static constexpr const char* k_tag = "RankLeagueSO";
  static void Describe(Zelmor::Engine::FieldList<RankLeagueSO>&) {}
};

// A rank division: a league and a number of stars.
class RankDivisionSO : public Zelmor::Engine::DataAsset {
 public:
  static constexpr const char* k_tag = "RankDivisionSO";

  RankLeagueSO* League() const { return p_league; }
  std::int32_t StarsCount() const { return p_starsCount; }

  static void Describe(Zelmor::Engine::FieldList<RankDivisionSO>& p_fields) {
    p_fields.Field("p_league", &RankDivisionSO::p_league);
    p_fields.Field("p_starsCount", &RankDivisionSO::p_starsCount);
  }

  RankLeagueSO* p_league = nullptr;
  std::int32_t p_starsCount = 0;
};

// The Elo thresholds at which the rank divisions start. Editor values first; the server's settings
// and the thresholds stored in the local preferences replace them. Main thread only.
class RankingReferenceSO : public Zelmor::Engine::DataAsset {
 public:
  static constexpr const char* k_tag = "RankingReferenceSO";

  // One division's threshold: its key in the server's settings and in the preferences, the lowest
  // Elo of the division and the division. Thresholds change only by replacing the entry.
  class EloReference {
   public:
    EloReference() = default;
    EloReference(std::string p_refKey, std::int32_t p_elo, RankDivisionSO* p_division)
        : m_refKey(std::move(p_refKey)), m_elo(p_elo), m_division(p_division) {}
    // The same key and division with another threshold.
    EloReference(const EloReference& p_other, std::int32_t p_elo)
        : m_refKey(p_other.m_refKey), m_elo(p_elo), m_division(p_other.m_division) {}

    const std::string& RefKey() const { return m_refKey; }
    std::int32_t Elo() const { return m_elo; }
    RankDivisionSO* Division() const { return m_division; }

    static void Describe(Zelmor::Engine::FieldList<EloReference>& p_fields) {
      p_fields.Field("m_refKey", &EloReference::m_refKey);
      p_fields.Field("m_elo", &EloReference::m_elo);
      p_fields.Field("m_division", &EloReference::m_division);
    }

   private:
    std::string m_refKey;
    std::int32_t m_elo = 0;
    RankDivisionSO* m_division = nullptr;
  };

  // Raised once after one or more thresholds changed.
  Zelmor::MulticastDelegate<void()> EloReferencesUpdate;

  const std::vector<EloReference>& EloReferences() const { return m_eloReferences; }
  void SetEloReferences(std::vector<EloReference> p_references) { m_eloReferences = std::move(p_references); }

  // The division of the last reference, in list order, whose threshold is not above the Elo, stopping
  // at the first threshold above it; false (and none) below the first threshold.
  bool GetDivision(std::int32_t p_elo, RankDivisionSO*& o_division) const;
  // Takes every threshold of the server's settings that parses as a 32-bit decimal integer and
  // differs, and stores it in the preferences.
  void UpdateEloReferences(const std::map<std::string, std::string>& p_settings);
  // Takes the thresholds stored in the preferences (nothing is written back).
  void LoadFromCache();
  // Deletes the stored threshold of every reference.
  void ClearEloRef();
  // Sets the threshold of the first reference of that division that differs from the Elo, and stores
  // it; false when none differs. Raises nothing.
  bool UpdateEloReference(const RankDivisionSO* p_division, std::int32_t p_elo);

  static void Describe(Zelmor::Engine::FieldList<RankingReferenceSO>& p_fields) {
    p_fields.Field("m_eloReferences", &RankingReferenceSO::m_eloReferences);
  }

 private:
  std::vector<EloReference> m_eloReferences;
};

}  // namespace Tarvo
