#pragma once
// The design rules of the sizing: the figures the load model, the pair
// sizing, the coil count search and the balance loop aim at. The defaults
// are the rules every design was made with before they could be set, so a
// table without rule rows calculates exactly as it always did.
//
// Each value is kept in the unit its parameter row holds (MPa, mm); the
// calculation turns it into SI inside its own extended-precision expression.

namespace kerunda {

struct TDesignRules {
  double passenger_mass = 40;          // kg per seat and per standing place
  double sek_nest_mass = 100;          // kg per secondary duplex nest
  double prim_nest_mass = 100;         // kg per primary duplex nest
  double target_frequency = 1.4;       // Hz
  double stiffness_ratio_target = 2.25;
  double stiffness_ratio_min = 2;      // the band of the balance loop, both ends inclusive
  double stiffness_ratio_max = 2.5;
  double target_stress = 720;          // MPa, shear stress of the pair sizing under F8
  double target_coil_gap = 0.5;        // mm between coils under F8

  bool operator==(const TDesignRules&) const = default;
};

}  // namespace kerunda
