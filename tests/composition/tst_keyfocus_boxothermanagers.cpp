// A box the program shows by itself while the user works in another
// program, under metacity and fluxbox; the steps in KeyFocusBoxSteps.h.
#include <QtTest>

#include "KeyFocusBoxSteps.h"  // last: Xlib's macros

using namespace keyfocus;

class KeyFocusBoxOtherManagersXTest : public BoxDrawnXTestBase {
    Q_OBJECT
private slots:
    void boxDrawnKeysElsewhere_data() { addBoxRows(BoxGroup::OtherManagers); }
    void boxDrawnKeysElsewhere() { BoxDrawnXTestBase::boxDrawnKeysElsewhere(); }
};

int main(int argc, char** argv)
{
    return qxtest::programOrTestMain<KeyFocusBoxOtherManagersXTest>(argc, argv, installProgramSide);
}
#include "tst_keyfocus_boxothermanagers.moc"
