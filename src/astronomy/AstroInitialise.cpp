#include "AstroInitialise.h"

#include "AstroMoon.h"
#include "AstroNutation.h"

namespace AstroInitialise {

// The five tables in their fixed order: lunar arrays 1 to 4, then nutation.
void initialise()
{
    AstroMoon::fillg_MoonCoefficients1();
    AstroMoon::fillg_MoonCoefficients2();
    AstroMoon::fillg_MoonCoefficients3();
    AstroMoon::fillg_MoonCoefficients4();
    AstroNutation::fillG_NutationCoefficients();
}

}  // namespace AstroInitialise
