/*
 * Registers start-up's astronomy step: fill the tables through AstroInitialise, then call
 * AstroDate.
 */
#include "AstronomyHooks.h"

#include "AppHooks.h"
#include "AstroDate.h"
#include "AstroInitialise.h"

void registerAstronomyHooks(AppHooks::Hooks& hooks)
{
    hooks.initialiseAstronomy = [] {
        AstroInitialise::initialise();
        AstroDate::AstroDate();
    };
}
