#pragma once
// Start-up filling of the coefficient tables the astronomy library reads.

namespace AstroInitialise {

// Fills the lunar series arrays 1 to 4 (Meeus, Astronomical Algorithms
// 2nd ed., Tables 47.A and 47.B) and the nutation table (Table 22.A), in that
// order, replacing what they held. Reads no setting, file or clock. Start-up
// calls it once, before any Moon, nutation, sidereal-time or libration
// computation; then it calls AstroDate::AstroDate().
void initialise();

}  // namespace AstroInitialise
