// The checks of a study's variants, made through the nests each thread has
// kept: every record, the lateral figures and every warning counted, is the
// record of its variant calculated and checked alone, on any threads.

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "params/methods.h"
#include "params/table.h"
#include "study/study.h"

namespace kerunda {
namespace {

TEST(StudyChecks, EachVariantsChecksAreItsOwnAloneWithSettingsVaried) {
  // Offsets and a solid clearance make springs and nests warn; the varied
  // seating makes the secondary springs buckle or not, and the primary
  // stage's inputs leave the secondary nests the same across variants.
  std::vector<std::string> base = DefaultParameterLines();
  base.insert(base.end(), {"pricny_posuv_sek=45", "pricny_posuv_prim=8", "min_vule_dosednuti=4",
                           "mez_pevnosti=1300", "hmotnost_dvojice_sek=auto"});
  const TStudyPlan plan = PlanStudy(base,
                                    {{"ulozeni_sek", "0.5", "2", "1.5"},
                                     {"sek_l1", "280", "320", "40"},
                                     {"prim_l1", "170", "190", "10"},
                                     {"prim_d", "220", "240", "10"},
                                     {"napeti_f8", "700", "800", "100"}},
                                    {cmWahl, cmUIC});
  std::size_t warned = 0;
  std::size_t differing_warnings = 0;
  for (unsigned threads : {1u, 3u}) {
    const auto result = RunStudy(plan, threads);
    ASSERT_FALSE(result->cancelled);
    EXPECT_GT(result->nests_reused, 0u);
    EXPECT_GT(result->nests_checked, 0u);
    for (std::size_t v = 0; v < result->records.size(); ++v) {
      SCOPED_TRACE("run on " + std::to_string(threads) + " threads, variant " + std::to_string(v));
      std::string message;
      const TVariantRecord alone = CalculateVariant(plan, v, message);
      const TVariantRecord& r = result->records[v];
      ASSERT_EQ(r.outcome, alone.outcome);
      EXPECT_EQ(result->MessageOf(r), message);
      EXPECT_EQ(r.checked, alone.checked);
      EXPECT_EQ(std::memcmp(r.figures.data(), alone.figures.data(), sizeof r.figures), 0);
      EXPECT_EQ(std::memcmp(&r.spring_mass, &alone.spring_mass, sizeof r.spring_mass), 0);
      EXPECT_EQ(r.warnings, alone.warnings);
      EXPECT_EQ(r.red_limits, alone.red_limits);
      EXPECT_EQ(r.passes, alone.passes);
      warned += alone.warnings > 0 ? 1 : 0;
      differing_warnings += v > 0 && alone.warnings != result->records[v - 1].warnings ? 1 : 0;
    }
  }
  // The variants are worth what they cover: warnings that come and go.
  EXPECT_GT(warned, 0u);
  EXPECT_GT(differing_warnings, 0u);
}

}  // namespace
}  // namespace kerunda
