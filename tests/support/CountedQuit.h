#pragma once
// File > Quit as the program runs it (the application quits), counted: a
// test that sends the quit key reads how many quits reached the menu.
#include "AppClass.h"
#include "Menu.h"

namespace qxtest {

inline void countQuits(int& quits)
{
    Menu::instance().addApplicationCommandHandler(QStringLiteral("FileQuit"), [&quits] {
        ++quits;
        App().quit();
        return true;
    });
}

}  // namespace qxtest
