// A box the program shows by itself while the user works in another
// program, with no window manager running (one that ended, or one killed
// whose range of X numbers another program took over); the steps in
// KeyFocusBoxSteps.h.
#include <QtTest>

#include "KeyFocusBoxSteps.h"  // last: Xlib's macros

using namespace keyfocus;

class KeyFocusBoxNoManagerXTest : public BoxDrawnXTestBase {
    Q_OBJECT
private slots:
    void boxDrawnKeysElsewhere_data() { addBoxRows(BoxGroup::NoManager); }
    void boxDrawnKeysElsewhere() { BoxDrawnXTestBase::boxDrawnKeysElsewhere(); }
};

int main(int argc, char** argv)
{
    return qxtest::programOrTestMain<KeyFocusBoxNoManagerXTest>(argc, argv, installProgramSide);
}
#include "tst_keyfocus_boxnomanager.moc"
