// The application's menu commands and its part of the menu update.
#include "AppClass.h"

#include "Menu.h"

void AppClass::ApplicationAddMenuHandlers()
{
    // The application's command handlers are bound here, item name by item
    // name, with Menu::instance().addApplicationCommandHandler.
}

void AppClass::Event_EnableMenuItems()
{
    // The application enables, shows and hides its own items here.
}
