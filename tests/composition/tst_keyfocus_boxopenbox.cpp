// A box the program shows by itself while the user works in another
// program, under openbox (running, or killed while the box stands); the
// steps in KeyFocusBoxSteps.h.
#include <QtTest>

#include "KeyFocusBoxSteps.h"  // last: Xlib's macros

using namespace keyfocus;

class KeyFocusBoxOpenboxXTest : public BoxDrawnXTestBase {
    Q_OBJECT
private slots:
    void boxDrawnKeysElsewhere_data() { addBoxRows(BoxGroup::Openbox); }
    void boxDrawnKeysElsewhere() { BoxDrawnXTestBase::boxDrawnKeysElsewhere(); }
};

int main(int argc, char** argv)
{
    return qxtest::programOrTestMain<KeyFocusBoxOpenboxXTest>(argc, argv, installProgramSide);
}
#include "tst_keyfocus_boxopenbox.moc"
