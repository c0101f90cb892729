/*
 * Checks the element kinds, conditions, targets, cards, monuments and progress tokens against a
 * small set of loaded assets. Each test gets its own fixture: it registers the types, loads the
 * asset folder, looks the registries up by id and hangs them on the SOManagers member. The tests
 * then take assets by id, often mix them with objects built on the stack, and compare pointers,
 * since a kind or colour is told by object identity and not by name. Most expected values depend
 * on the loaded data, so changing an asset can change a result here. The monument test also
 * records raised events and compares them in order.
 */
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "common/CommonTypes.h"
#include "common/events/Event.h"
#include "game/model/CardElement.h"
#include "game/model/ConditionManager.h"
#include "game/model/Effect.h"
#include "game/model/ElementManager.h"
#include "game/model/EventRecorder.h"
#include "game/model/GameAccessors.h"
#include "game/model/Kinds.h"
#include "game/model/ModelTypes.h"
#include "game/model/ObelonCardContainer.h"
#include "game/model/ObelonElement.h"
#include "game/model/PlayerSO.h"
#include "game/model/ProgressElement.h"
#include "game/model/CardsContainer.h"
#include "game/model/Power.h"
#include "game/model/PowerTypes.h"
#include "game/model/ResourceElement.h"
#include "game/model/SOManagers.h"
#include "game/model/ScientificSymbol.h"
#include "game/model/TargetManager.h"
#include "platform/engine/AssetDatabase.h"
#include "platform/localization/Localization.h"

namespace Tarvo {
namespace {

using Zelmor::Engine::AssetDatabase;

// The fixture content set, loaded once per test, with the registries in a live SOManagers.
class ElementsTest : public ::testing::Test {
 protected:
  // Types are registered first, then the folder is loaded, and only then are the registries looked
  // up, because each step uses what the one before it set up. The ASSERT ends SetUp on a failed
  // load, and GoogleTest then skips the test body, so no test runs on a half-filled database.
  void SetUp() override {
    Zelmor::RegisterCommonTypes();
    RegisterGameModelTypes();
    RegisterPowerAndPlayerTypes();
    const auto result = m_database.LoadFolder(std::string(ZLM_TEST_DATA_DIR) + "/game/model");
    ASSERT_TRUE(result.ok) << result.ErrorText();
    m_elements = Get<ElementManager>("registries/elements");
    m_conditions = Get<ConditionManager>("registries/conditions");
    m_targets = Get<TargetManager>("registries/targets");
    m_managers.m_elementManager = m_elements;
    m_managers.m_powerConditionsManager = m_conditions;
    m_managers.m_targetManager = m_targets;
    m_managers.m_gameAccessors = Get<GameAccessors>("registries/accessors");
  }

  template <class T>
  T* Get(const std::string& p_id) {
    // A missing id or a wrong type is reported with the id but does not stop the test, and the
    // null pointer is still returned. A test that dereferences the result straight away will
    // therefore crash after the message, so read the first failure.
    T* asset = m_database.Get<T>(p_id);
    EXPECT_NE(asset, nullptr) << p_id;
    return asset;
  }

  // The raw pointers below refer to assets found through this database, so they are valid only
  // while the fixture lives. Members are destroyed in reverse order, which means the managers go
  // before the database they point into.
  AssetDatabase m_database;
  SOManagers m_managers;
  ElementManager* m_elements = nullptr;
  ConditionManager* m_conditions = nullptr;
  TargetManager* m_targets = nullptr;
};

TEST_F(ElementsTest, ReferencesResolveToTheOneSharedKind) {
  auto* stable = Get<CardElement>("cards/stable");
  auto* breeders = Get<CardElement>("cards/horseBreeders");
  // Both sides are pointers: the link one card gives and the link the other card costs must be the
  // very same object, not two equal ones.
  EXPECT_EQ(stable->ChainLink(), breeders->LinkCost());
  EXPECT_EQ(stable->CardColor(), m_elements->RedCard());
  EXPECT_EQ(breeders->ResourcesCost().size(), 3u);
  EXPECT_EQ(breeders->ResourcesCost()[0], m_elements->ClayResource());
  EXPECT_EQ(breeders->ResourcesCost()[2], m_elements->WoodResource());
  // The fixture never installs its SOManagers anywhere, so having the member alive must be enough
  // for Instance() to return it.
  EXPECT_EQ(SOManagers::Instance(), &m_managers);
  EXPECT_EQ(m_managers.GameAccessors()->PlayerCards(), Get<CardsContainer>("player/cards"));
}

TEST_F(ElementsTest, KindTestsAreIdentityAndClassTests) {
  auto* lumber = Get<CardElement>("cards/lumberYard");
  auto* glassworks = Get<CardElement>("cards/glassworks");
  auto* stable = Get<CardElement>("cards/stable");
  auto* senate = Get<CardElement>("cards/senate");
  auto* guild = Get<CardElement>("cards/merchantsGuild");
  auto* scriptorium = Get<CardElement>("cards/scriptorium");

  // A card coloured by a look-alike colour of the same name is not of that colour.
  CardColor otherRed;
  otherRed.SetName("red");
  CardElement fakeRed;
  // The colour is set directly on the field, so this card differs from a real red card only in
  // which CardColor object it points to. The row expecting false for it below fails if colours are
  // ever compared by name.
  fakeRed.m_color = &otherRed;

  struct Row {
    const char* name;
    bool actual;
    bool expected;
  };
  // Each check runs while this list is being built, before the loop compares anything. The rows
  // with a null argument therefore also show that the tests accept null and answer false.
  const std::vector<Row> rows = {
      {"coin is coin", m_elements->IsCoin(m_elements->Coin()), true},
      {"shield is no coin", m_elements->IsCoin(Get<Element>("units/shield")), false},
      {"null is no coin", m_elements->IsCoin(nullptr), false},
      {"shield", m_elements->IsShield(Get<Element>("units/shield")), true},
      {"victory point", m_elements->IsVictoryPoint(Get<Element>("units/victoryPoint")), true},
      {"wood is a resource", m_elements->IsResource(m_elements->WoodResource()), true},
      {"wood is raw", m_elements->IsPrimaryResource(m_elements->WoodResource()), true},
      {"raw wildcard is raw", m_elements->IsPrimaryResource(m_elements->PrimaryResource()), true},
      {"glass is not raw", m_elements->IsPrimaryResource(m_elements->GlassResource()), false},
      {"glass is manufactured", m_elements->IsManufacturedResource(m_elements->GlassResource()), true},
      {"a coin is no resource", m_elements->IsResource(m_elements->Coin()), false},
      {"null is no resource", m_elements->IsResource(nullptr), false},
      {"balance is a symbol", m_elements->IsScientificSymbol(m_elements->BalanceScientificSymbol()), true},
      {"a card is no symbol", m_elements->IsScientificSymbol(lumber), false},
      {"stable is red", m_elements->IsRedCard(stable), true},
      {"look-alike red is not red", m_elements->IsRedCard(&fakeRed), false},
      {"senate is blue", m_elements->IsBlueCard(senate), true},
      {"scriptorium is green", m_elements->IsGreenCard(scriptorium), true},
      {"guild is purple", m_elements->IsPurpleCard(guild), true},
      {"glassworks is grey", m_elements->IsGreyCard(glassworks), true},
      {"lumber yard is brown", m_elements->IsBrownCard(lumber), true},
      {"the green colour is no green card", m_elements->IsGreenCard(m_elements->GreenCard()), false},
      {"brown is a resource card", m_elements->IsResourceCard(lumber), true},
      {"grey is a resource card", m_elements->IsResourceCard(glassworks), true},
      {"red is no resource card", m_elements->IsResourceCard(stable), false},
      {"the pseudo colour is no resource card", m_elements->IsResourceCard(m_elements->ResourceCard()), false},
      {"yellow of null", m_elements->IsYellowCard(nullptr), false},
  };
  // EXPECT lets the loop go on after a mismatch, so one run reports every wrong row by its name.
  for (const Row& row : rows) {
    EXPECT_EQ(row.actual, row.expected) << row.name;
  }
}

// The class tests read the kind the element's class gives it: an element reads as its own class and the
// classes above it, never as a sibling; a copy made from the asset keeps it.
TEST_F(ElementsTest, ClassTestsReadTheKindOfTheElementsClass) {
  // These objects are built in code and never loaded, so the kind they report has to come from
  // construction alone and not from asset data.
  Element plain;
  PrimaryResource raw;
  ManufacturedResource manufactured;
  ResourceElement anyResource;
  CardElement card;
  ObelonElement monument;
  ProgressElement token;
  ScientificSymbol symbol;
  CardColor colour;
  // Clone() hands back an owning pointer to the base asset type. The cast down to Element is
  // unchecked and holds because the source is itself an element; copiedWood only borrows from the
  // owner and must not outlive it.
  const std::unique_ptr<Zelmor::Engine::DataAsset> copy = m_elements->WoodResource()->Clone();
  const auto* copiedWood = static_cast<const Element*>(copy.get());

  struct Row {
    const char* name;
    bool actual;
    bool expected;
  };
  // Rows that compare with the address check that the cast gives back the same object, while rows
  // that compare with nullptr and expect false check that a foreign class gives null.
  const std::vector<Row> rows = {
      {"raw is a resource", ElementAs<ResourceElement>(&raw) == &raw, true},
      {"raw is raw", ElementAs<PrimaryResource>(&raw) == &raw, true},
      {"raw is not manufactured", ElementAs<ManufacturedResource>(&raw) != nullptr, false},
      {"manufactured is a resource", ElementAs<ResourceElement>(&manufactured) == &manufactured, true},
      {"a plain resource is neither family",
       ElementAs<PrimaryResource>(&anyResource) != nullptr || ElementAs<ManufacturedResource>(&anyResource) != nullptr,
       false},
      {"a plain element is no resource", ElementAs<ResourceElement>(&plain) != nullptr, false},
      {"every element is an element", ElementAs<Element>(&plain) == &plain && ElementAs<Element>(&card) == &card, true},
      {"a card is a card", ElementAs<CardElement>(&card) == &card, true},
      {"a card is no monument", ElementAs<ObelonElement>(&card) != nullptr, false},
      {"a monument is no card", ElementAs<CardElement>(&monument) != nullptr, false},
      {"a token is a token", ElementAs<ProgressElement>(&token) == &token, true},
      {"a symbol is no token", ElementAs<ProgressElement>(&symbol) != nullptr, false},
      {"a colour is a colour", ElementAs<CardColor>(&colour) == &colour, true},
      {"a card is no colour", ElementAs<CardColor>(&card) != nullptr, false},
      {"null is nothing", ElementAs<CardElement>(static_cast<Element*>(nullptr)) != nullptr, false},
      {"a loaded raw resource is raw", ElementAs<PrimaryResource>(m_elements->WoodResource()) != nullptr, true},
      {"a copy keeps its kind", copiedWood->Kind() == ElementKind::PrimaryResource, true},
  };
  for (const Row& row : rows) {
    EXPECT_EQ(row.actual, row.expected) << row.name;
  }

  // Effects: a class derived from an effect kind keeps that kind, as a dynamic_cast would read it.
  class BonusGain : public GetEffect {};
  // BonusGain sets no kind of its own, so it must report the one it inherits from GetEffect.
  const BonusGain bonus;
  EXPECT_EQ(bonus.Kind(), EffectKind::Get);
  EXPECT_EQ(Remove().Kind(), EffectKind::Remove);
  EXPECT_EQ(Effect().Kind(), EffectKind::Plain);
}

TEST_F(ElementsTest, ConditionTests) {
  // This condition belongs to no registry entry. Null counts as "none", but an unknown object like
  // this one does not: it simply matches no test at all.
  Condition stray;
  EXPECT_TRUE(m_conditions->IsNone(nullptr));
  EXPECT_TRUE(m_conditions->IsNone(m_conditions->None()));
  EXPECT_FALSE(m_conditions->IsNone(m_conditions->CountOf()));
  EXPECT_FALSE(m_conditions->IsNone(&stray));
  // The casts give both entries one type; with a bare nullptr beside a pointer the list type could
  // not be deduced and the loop would not compile.
  for (const Condition* empty : {static_cast<const Condition*>(nullptr), static_cast<const Condition*>(&stray)}) {
    EXPECT_FALSE(m_conditions->IsCountOf(empty));
    EXPECT_FALSE(m_conditions->IsMostOf(empty));
    EXPECT_FALSE(m_conditions->IsOnBuild(empty));
    EXPECT_FALSE(m_conditions->IsOnChain(empty));
  }
  EXPECT_TRUE(m_conditions->IsCountOf(m_conditions->CountOf()));
  EXPECT_TRUE(m_conditions->IsMostOf(m_conditions->MostOf()));
  EXPECT_TRUE(m_conditions->IsOnBuild(m_conditions->OnBuild()));
  EXPECT_TRUE(m_conditions->IsOnChain(m_conditions->OnChain()));
  EXPECT_FALSE(m_conditions->IsOnChain(m_conditions->OnBuild()));
}

TEST_F(ElementsTest, TargetsListThePlayerFirst) {
  PlayerSO player;
  PlayerSO opponent;
  // The link is set in both directions because the targets are asked for from either side below.
  player.m_opponant = &opponent;
  opponent.m_opponant = &player;
  Target stray;
  // A missing target and one the registry does not know both give an empty list, so callers need
  // no null check before looping.
  EXPECT_TRUE(m_targets->GetTargets(&player, nullptr).empty());
  EXPECT_TRUE(m_targets->GetTargets(&player, &stray).empty());
  EXPECT_EQ(m_targets->GetTargets(&player, m_targets->Self()), std::vector<PlayerSO*>{&player});
  EXPECT_EQ(m_targets->GetTargets(&player, m_targets->Opponent()), std::vector<PlayerSO*>{&opponent});
  // The order follows the player who asks: player then opponent here, and opponent then player in
  // the next check. The extra parentheses keep the macro from splitting its arguments at the comma
  // inside the braces.
  EXPECT_EQ(m_targets->GetTargets(&player, m_targets->Both()), (std::vector<PlayerSO*>{&player, &opponent}));
  EXPECT_EQ(m_targets->GetTargets(&opponent, m_targets->Both()), (std::vector<PlayerSO*>{&opponent, &player}));
}

TEST_F(ElementsTest, ContentCardsReportTheirSymbolAndShields) {
  // The symbol comes back through this reference, while the return value tells whether the card
  // gives one.
  ScientificSymbol* symbol = nullptr;
  EXPECT_TRUE(Get<CardElement>("cards/scriptorium")->DoGiveScientificSymbols(symbol));
  EXPECT_EQ(symbol, Get<ScientificSymbol>("symbols/wheel"));
  EXPECT_FALSE(Get<CardElement>("cards/stable")->DoGiveScientificSymbols(symbol));
  EXPECT_EQ(Get<CardElement>("cards/stable")->DoGiveShield(), 1);
  EXPECT_EQ(Get<CardElement>("cards/lumberYard")->DoGiveShield(), 0);
}

TEST_F(ElementsTest, CardSymbolAndShieldQueriesWalkTheGainPowers) {
  GetEffect* gain = nullptr;
  // The loop keeps the last gain effect in the loaded set; if there is none, the local one below
  // stands in, so the test does not depend on the content having one.
  for (auto* effect : m_database.All<GetEffect>()) gain = effect;
  GetEffect localGain;
  if (gain == nullptr) gain = &localGain;
  // The registry must hold the same effect object that the powers below use, because a power
  // counts as a gain by that pointer. Powers made with otherEffect must be passed over even when
  // their element would match.
  m_elements->m_getEffect = gain;
  Effect otherEffect;

  auto power = [](Effect* p_effect, Element* p_element, int p_count) {
    auto made = std::make_unique<Power>();
    made->m_effect = p_effect;
    made->m_element = p_element;
    made->m_count = p_count;
    return made;
  };
  auto* wheel = Get<ScientificSymbol>("symbols/wheel");
  auto* quill = Get<ScientificSymbol>("symbols/quill");
  Element* shield = Get<Element>("units/shield");
  // This list owns the powers while the card only stores raw pointers to them. It is declared
  // before the card, so it is destroyed after it.
  std::vector<std::unique_ptr<Power>> powers;
  powers.push_back(power(&otherEffect, quill, 1));  // not a gain
  powers.push_back(power(gain, nullptr, 1));        // no element
  powers.push_back(power(gain, shield, 1));
  powers.push_back(power(gain, wheel, 1));
  powers.push_back(power(gain, quill, 1));
  powers.push_back(power(gain, shield, 2));
  powers.push_back(power(&otherEffect, shield, 5));  // not a gain

  CardElement card;
  // A null entry comes first, so both queries have to step over it to reach anything else.
  card.m_powers.push_back(nullptr);
  for (auto& p : powers) card.m_powers.push_back(p.get());
  ScientificSymbol* symbol = nullptr;
  EXPECT_TRUE(card.DoGiveScientificSymbols(symbol));
  // The first quill is not a gain and the second comes after the wheel, so the first gained symbol
  // in list order wins.
  EXPECT_EQ(symbol, wheel);
  // The gained shields add up to 1 + 2 = 3; the 5 belongs to another effect and is left out.
  EXPECT_EQ(card.DoGiveShield(), 3);

  CardElement plain;
  // The variable starts with a symbol in it to prove that a failed query overwrites it with null
  // instead of leaving the old value.
  symbol = wheel;
  EXPECT_FALSE(plain.DoGiveScientificSymbols(symbol));
  EXPECT_EQ(symbol, nullptr);
  EXPECT_EQ(plain.DoGiveShield(), 0);
  EXPECT_TRUE(plain.Powers().empty());
  EXPECT_TRUE(plain.ResourcesCost().empty());
}

TEST_F(ElementsTest, MonumentsGetTheirOwnTuckedCardContainer) {
  auto* colossus = Get<ObelonElement>("monuments/colossus");
  auto* archive = Get<ObelonElement>("monuments/greatArchive");
  auto* tuckedTemplate = Get<ObelonCardContainer>("monuments/tuckedTemplate");
  auto* built = Get<Zelmor::Event>("events/monumentBuilt");
  auto* unbuilt = Get<Zelmor::Event>("events/monumentUnbuilt");
  ASSERT_NE(colossus->Cards(), nullptr);
  // The template is only a pattern: each monument has a container of its own, so tucking a card
  // under one cannot show up under another.
  EXPECT_NE(colossus->Cards(), tuckedTemplate);
  EXPECT_NE(colossus->Cards(), archive->Cards());
  EXPECT_EQ(colossus->Cards()->Obelon(), colossus);
  EXPECT_EQ(colossus->Cards()->EventOnAdd(), built);
  EXPECT_FALSE(colossus->IsBuild());

  TestSupport::EventRecorder recorder;
  recorder.Listen(*built);
  recorder.Listen(*unbuilt);
  PlayerSO owner;
  owner.SetName("owner");
  // The recorded lines end with the owner's name, so the owner has to be set before the first card
  // goes in.
  colossus->Cards()->SetOwner(&owner);
  auto* first = Get<CardElement>("cards/lumberYard");
  auto* second = Get<CardElement>("cards/quarry");
  colossus->Build(first, false);
  EXPECT_TRUE(colossus->IsBuild());
  // With false the limit applies: the refused card leaves the count at 1 and adds no line to the
  // record. With true, as in the next build, the limit is passed over and the count becomes 2.
  colossus->Build(second, false);  // the template's rule holds one card
  EXPECT_EQ(colossus->Cards()->Count(), 1);
  colossus->Build(second, true);
  EXPECT_EQ(colossus->Cards()->Count(), 2);
  // One call takes out both cards, the last one added first: quarry, then lumberYard, with one
  // event for each.
  colossus->Unbuild(false);
  EXPECT_FALSE(colossus->IsBuild());
  EXPECT_EQ(recorder.Lines(),
            (std::vector<std::string>{"monumentBuilt[colossus,lumberYard,owner]",
                                      "monumentBuilt[colossus,quarry,owner]", "monumentUnbuilt[colossus,quarry,owner]",
                                      "monumentUnbuilt[colossus,lumberYard,owner]"}));

  // A new match starts from a fresh, empty copy.
  colossus->Build(first, false);
  ObelonCardContainer* before = colossus->Cards();
  // Init() also drops the owner, so code that starts a new match has to set it again before
  // building. The old container pointer should not be used after this call.
  colossus->Init();
  EXPECT_NE(colossus->Cards(), nullptr);
  EXPECT_EQ(colossus->Cards()->Count(), 0);
  EXPECT_EQ(colossus->Cards()->Owner(), nullptr);
  EXPECT_FALSE(colossus->IsBuild());
  (void)before;

  EXPECT_TRUE(colossus->HasPower(nullptr) == false);
}

TEST_F(ElementsTest, AMonumentWithoutTemplateCannotBeBuilt) {
  ObelonElement monument;
  monument.Init();
  CardElement card;
  // Without a template there is no container to put the card in, so the build does nothing, even
  // with the limit switched off.
  monument.Build(&card, true);
  EXPECT_EQ(monument.Cards(), nullptr);
  EXPECT_FALSE(monument.IsBuild());
  // Nothing is checked afterwards; the point is that the call returns normally with no container.
  monument.Unbuild(true);
}

TEST_F(ElementsTest, HelpIsOneTranslatedLinePerTerm) {
  auto& localizer = Zelmor::Localization::Localizer::Instance();
  Zelmor::Localization::LanguageTable table;
  table.code = "xx";
  table.name = "Test";
  table.terms = {{"help/law", "Gives the balance."}, {"help/second", "Second line."}};
  // The table is added before its code is selected, and the ASSERT stops the test if the selection
  // fails, since the help texts below would then not be the ones expected.
  localizer.AddTable(table);
  ASSERT_TRUE(localizer.SetCurrentLanguage("xx"));

  auto* law = Get<ProgressElement>("progress/law");
  EXPECT_EQ(law->Help(), "Gives the balance.\n");
  // This changes the loaded asset itself, which is harmless to other tests because each fixture
  // loads its own database. Each term adds its text and a newline, the last one included.
  law->m_helpTerms.push_back("help/second");
  EXPECT_EQ(law->Help(), "Gives the balance.\nSecond line.\n");
  EXPECT_EQ(Get<ProgressElement>("progress/economy")->Help(), "");
  EXPECT_EQ(law->ToString(), "law");
  EXPECT_EQ(law->Tag(), "law");
}

}  // namespace
}  // namespace Tarvo
