#include <array>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "game/model/CardsContainer.h"
#include "platform/engine/Random.h"

namespace Tarvo {
namespace {

// Upper tail of the chi-square distribution with p_degrees degrees of freedom: the regularized upper
// incomplete gamma function Q(k/2, x/2), by its series below a + 1 and its continued fraction above.
double ChiSquareUpperTail(double p_statistic, int p_degrees) {
  const double a = p_degrees / 2.0;
  const double x = p_statistic / 2.0;
  if (x <= 0.0) return 1.0;
  const double logPrefix = -x + a * std::log(x) - std::lgamma(a);
  if (x < a + 1.0) {
    double term = 1.0 / a;
    double sum = term;
    for (int n = 1; n < 1000 && term > sum * 1e-16; ++n) {
      term *= x / (a + n);
      sum += term;
    }
    return 1.0 - std::exp(logPrefix) * sum;
  }
  // Modified Lentz evaluation of the continued fraction.
  const double tiny = 1e-300;
  double b = x + 1.0 - a;
  double c = 1.0 / tiny;
  double d = 1.0 / b;
  double h = d;
  for (int i = 1; i < 1000; ++i) {
    const double an = -i * (i - a);
    b += 2.0;
    d = an * d + b;
    if (std::fabs(d) < tiny) d = tiny;
    c = b + an / c;
    if (std::fabs(c) < tiny) c = tiny;
    d = 1.0 / d;
    const double delta = d * c;
    h *= delta;
    if (std::fabs(delta - 1.0) < 1e-15) break;
  }
  return std::exp(logPrefix) * h;
}

TEST(ShuffleTest, PositionsAreUniformOverManyShuffles) {
  constexpr int k_elements = 5;
  constexpr int k_shuffles = 100000;
  Zelmor::Engine::Random::InitState(20261226u);

  std::vector<std::unique_ptr<CardElement>> cards;
  CardsContainer deck;
  for (int i = 0; i < k_elements; ++i) {
    cards.push_back(std::make_unique<CardElement>());
    cards.back()->m_id = i;
    deck.Add(cards.back().get(), true);
  }

  std::array<std::array<int, k_elements>, k_elements> counts{};  // [card][position]
  for (int s = 0; s < k_shuffles; ++s) {
    deck.Shuffle();
    for (int position = 0; position < k_elements; ++position) {
      ++counts[static_cast<size_t>(deck.Objects()[static_cast<size_t>(position)]->m_id)][static_cast<size_t>(position)];
    }
  }

  const double expected = static_cast<double>(k_shuffles) / k_elements;
  double statistic = 0.0;
  for (const auto& row : counts) {
    for (int count : row) statistic += (count - expected) * (count - expected) / expected;
  }
  // Rows and columns each sum to the number of shuffles: (5 - 1) * (5 - 1) degrees of freedom.
  const double p = ChiSquareUpperTail(statistic, (k_elements - 1) * (k_elements - 1));
  EXPECT_GE(p, 0.001) << "chi-square " << statistic;
  EXPECT_EQ(deck.Count(), k_elements);
}

TEST(ShuffleTest, TheTailFunctionSeparatesABiasedShuffle) {
  // Known points of the chi-square law with 16 degrees of freedom.
  EXPECT_NEAR(ChiSquareUpperTail(39.252, 16), 0.001, 1e-5);
  EXPECT_NEAR(ChiSquareUpperTail(15.338, 16), 0.5, 1e-3);

  // The naive shuffle (swap each position with any position) is biased: the test must catch it.
  constexpr int k_elements = 5;
  constexpr int k_shuffles = 100000;
  Zelmor::Engine::Random::InitState(7u);
  std::array<std::array<int, k_elements>, k_elements> counts{};
  for (int s = 0; s < k_shuffles; ++s) {
    std::array<int, k_elements> order{0, 1, 2, 3, 4};
    for (int i = 0; i < k_elements; ++i) {
      std::swap(order[static_cast<size_t>(i)],
                order[static_cast<size_t>(Zelmor::Engine::Random::Range(0, k_elements))]);
    }
    for (int position = 0; position < k_elements; ++position) {
      ++counts[static_cast<size_t>(order[static_cast<size_t>(position)])][static_cast<size_t>(position)];
    }
  }
  const double expected = static_cast<double>(k_shuffles) / k_elements;
  double statistic = 0.0;
  for (const auto& row : counts) {
    for (int count : row) statistic += (count - expected) * (count - expected) / expected;
  }
  EXPECT_LT(ChiSquareUpperTail(statistic, 16), 0.001);
}

TEST(ShuffleTest, ZeroOrOneElementIsLeftAsIsWithoutDraws) {
  CardsContainer deck;
  Zelmor::Engine::Random::InitState(1u);
  deck.Shuffle();
  CardElement card;
  deck.Add(&card, true);
  deck.Shuffle();
  EXPECT_EQ(deck.Objects(), std::vector<CardElement*>{&card});
  EXPECT_EQ(Zelmor::Engine::Random::DrawCount(), 0u);
}

}  // namespace
}  // namespace Tarvo
