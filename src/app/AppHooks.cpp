/*
 * Keeps the one Hooks set in a function-local static, built on first use; resetting assigns empty
 * hooks.
 */
#include "AppHooks.h"

namespace AppHooks {

Hooks& hooks()
{
    static Hooks instance;
    return instance;
}

void resetForTesting()
{
    hooks() = Hooks{};
}

}  // namespace AppHooks
