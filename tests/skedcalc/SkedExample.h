#pragma once
// The stations the sked text and printout tests describe.

#include "SkedRow.h"

namespace skedtest {

inline skedcalc::SkedHeader exampleHeader(bool echoWidth)
{
    return skedcalc::SkedHeader{QStringLiteral("K2XX"), QStringLiteral("FN20"), QStringLiteral("144 MHz"),
                                QStringLiteral("G4YY"), QStringLiteral("IO91"), echoWidth};
}

}  // namespace skedtest
