/*
 * Turns values of the design state into the texts of the grid and the summary, and judges them
 * against their limits. GridText and SummaryText share one path: fetch the value through the
 * figure's accessor or member pointer, round it with RoundAsShown, then format it. The limit
 * functions work on the number passed in, not on the rounded text, and all rest on LimitSide.
 */
#include "protocol/quantities.h"

#include <stdexcept>

#include "calc/numbers.h"
#include "messages/windows.h"

namespace kerunda {

namespace figures {

double InstalledLength(const TSuspensionDesign& s, const TSpringInfo& spring) {
  return static_cast<double>((spring.stage == TStage::Secondary ? s.sek_l1 : s.prim_l1) * 0.001L);
}

double Clearance(const TSuspensionDesign& s, const TSpringInfo& spring) {
  return spring.stage == TStage::Secondary ? s.sek_vule : s.prim_vule;
}

double EndCoils(const TSuspensionDesign& s, const TSpringInfo& spring) {
  const TSpring& p = s.*spring.member;
  return static_cast<double>(p.ncelk - static_cast<long double>(p.nc));
}

}  // namespace figures

double RoundAsShown(double value, int decimals) {
  // A negative count, kAsCalculated, passes the value through unrounded.
  if (decimals < 0) return value;
  if (decimals == 0) return static_cast<double>(RoundHalfEven(value));
  return RoundToDecimals(value, decimals);
}

const TSummaryFigure& SummaryFigure(std::string_view key) {
  if (const TSummaryFigure* f = SummaryFigureOfKey(key)) return *f;
  throw std::invalid_argument("no summary figure " + std::string(key));
}

std::string GridText(const TSpringFigure& figure, const TSuspensionDesign& s, const TSpringInfo& spring) {
  // The figure belongs to the pair, so the outer spring's cell stays empty and the value is not
  // fetched.
  if (figure.pair && spring.outer) return {};
  const double value = figure.value(s, spring);
  // Forces are kept in N and shown in kN; the product is rounded to a double
  // before its decimals are taken.
  const double shown = figure.kilo ? static_cast<double>(value * 0.001L) : value;
  return FormatNumber(RoundAsShown(shown, figure.decimals));
}

std::string SummaryText(const TSummaryFigure& figure, const TSuspensionDesign& s) {
  return FormatNumber(RoundAsShown(s.*figure.member, figure.decimals));
}

TLimitSide LimitSide(const TLimits& limits, double value) {
  // The comparisons are strict: with a high limit of 1.4, 1.4 is inside but 1.4004 is Above,
  // although three decimals show both alike. NaN fails both tests and counts as Inside.
  if (limits.low && value < *limits.low) return TLimitSide::Below;
  if (limits.high && value > *limits.high) return TLimitSide::Above;
  return TLimitSide::Inside;
}

bool Outside(const TSummaryFigure& figure, double value) {
  return LimitSide(figure.limits, value) != TLimitSide::Inside;
}

std::string LimitExplanation(const TSummaryFigure& figure, double value, char separator) {
  auto limit = [&](double x) { return FormatNumber(x, separator) + " " + figure.unit; };
  switch (LimitSide(figure.limits, value)) {
    // LimitSide answers Above only when high is set, and Below only when low is, so each
    // dereference here has a value.
    case TLimitSide::Above: return messages::AboveLimit(limit(*figure.limits.high));
    case TLimitSide::Below: return messages::BelowLimit(limit(*figure.limits.low));
    case TLimitSide::Inside: break;
  }
  return {};
}

}  // namespace kerunda
